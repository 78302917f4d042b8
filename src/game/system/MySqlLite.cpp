#include "game/system/MySqlLite.h"

#include <utility>
#include <vector>

#include "game/main/Main.h"
#include "game/system/OneSQL.h"
#include "runtime/log.h"

namespace {

std::map<std::string, std::shared_ptr<MySqlLite>> g_stores;
std::shared_ptr<MySqlLite> g_first;

// The prefix names the table and the files; only letters, digits and '_' are taken, so it
// can never change the statements.
bool isSafePrefix(const std::string& prefix) {
  if (prefix.empty()) return false;
  for (char c : prefix)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

const StoreValue& absentValue() {
  static const StoreValue v;
  return v;
}

// Whether a value differs from what the table holds.
bool changed(const StoreValue& previous, const StoreValue& current) {
  if (previous.isList() != current.isList()) return true;
  if (previous.isList()) return !previous.sameAs(current);
  return !StoreValue::looseEquals(previous, current);
}

}  // namespace

namespace {
// A store left from an earlier run (a Main that is gone) is dropped, never used.
void dropStaleRun() {
  auto engine = OneSQL::current();
  if ((engine && !engine->belongsToCurrentRun()) || (!engine && !g_stores.empty())) MySqlLite::shutdown();
}
}  // namespace

std::shared_ptr<MySqlLite> MySqlLite::getLocal(const std::string& prefix) {
  dropStaleRun();
  auto found = g_stores.find(prefix);
  if (found != g_stores.end()) return found->second;
  if (!isSafePrefix(prefix)) rt::logMessage("save store: refusing a store prefix that is not a plain name");
  std::shared_ptr<MySqlLite> store(new MySqlLite(prefix, OneSQL::getInstance(isSafePrefix(prefix) ? prefix : Main::appPrefix)));
  g_stores[prefix] = store;
  if (!g_first) g_first = store;
  if (isSafePrefix(prefix)) store->load();
  return store;
}

std::shared_ptr<MySqlLite> MySqlLite::getInstance() {
  dropStaleRun();
  return g_first;
}

void MySqlLite::shutdown() {
  g_stores.clear();
  g_first.reset();
  OneSQL::shutdown();
}

MySqlLite::MySqlLite(std::string prefix, std::shared_ptr<OneSQL> engine)
    : appPrefix_(std::move(prefix)), engine_(std::move(engine)) {
  tableName_ = "etc_data_" + appPrefix_;
  insertSql_ = "INSERT INTO " + tableName_ + " (key,value,type) VALUES (:key,:value,:type)";
  updateSql_ = "UPDATE " + tableName_ + " SET value = :value, type = :type WHERE key = :key";
  deleteSql_ = "DELETE FROM " + tableName_ + " WHERE key = :key";
  if (!isSafePrefix(appPrefix_)) tableName_.clear();
}

MySqlLite::~MySqlLite() = default;

const StoreValue& MySqlLite::get(const std::string& key) const {
  auto it = data.find(key);
  return it == data.end() ? absentValue() : it->second;
}

bool MySqlLite::backupDue() const { return engine_->backUpupdFlg != 0; }

bool MySqlLite::isFrozen() const { return engine_->isFrozen(); }

void MySqlLite::backupEXE() { engine_->backupEXE(); }

std::optional<std::string> MySqlLite::readBackupFile() const { return engine_->readBackupFile(); }

void MySqlLite::load() {
  data.clear();
  dataLast_.clear();
  if (engine_->isFrozen() || tableName_.empty()) return;
  if (!engine_->execute_in(OneSQL::Conn::Write, "CREATE TABLE IF NOT EXISTS " + tableName_ +
                                                    " (key  TEXT NOT NULL, value  TEXT, type  TEXT, "
                                                    "PRIMARY KEY (key ASC))"))
    return;
  if (!engine_->execute_in(OneSQL::Conn::Read, "select * from " + tableName_)) return;
  while (auto row = engine_->fetch()) {
    auto column = [&](const char* name) -> std::optional<std::string> {
      auto it = row->find(name);
      return it == row->end() ? std::nullopt : it->second;
    };
    auto key = column("key");
    if (!key) continue;
    std::string value = column("value").value_or("");
    std::string type = column("type").value_or("");
    StoreValue loaded;
    StoreValue::VectorOf of;
    bool nested;
    if (type == "P") {
      if (value == "true") loaded = StoreValue(true);
      else if (value == "false") loaded = StoreValue(false);
      else loaded = StoreValue(value);
    } else if (type == "A" || type == "AA") {
      loaded = OneSQL::csvToArray(value, type);
    } else if (OneSQL::getVectorClass(type, of, nested)) {
      loaded = OneSQL::csvToVector(value, type);
    } else {
      // A type code this game does not know: keep the row's text rather than dropping it,
      // so that the key is known to exist (the next write updates instead of inserting).
      loaded = StoreValue(value);
    }
    dataLast_[*key] = loaded;
    data[*key] = std::move(loaded);
  }
}

void MySqlLite::flush() {
  if (!engine_->isWriteOpen() || engine_->isFrozen() || tableName_.empty()) return;
  if (!engine_->beginFlush()) return;

  std::vector<std::pair<std::string, StoreValue>> snapshots;
  for (auto& [key, current] : data) {
    // Absent means "not set": a key only read through operator[] has no row to touch.
    if (current.isAbsent()) continue;

    std::string text, type = "P";
    if (OneSQL::isArray(current)) {
      text = OneSQL::arrayTOcsv(current, type);
    } else if (current.isBool()) {
      text = current.boolValue() ? "true" : "false";
    } else if (!current.isNull()) {
      text = current.toString();
    }

    auto last = dataLast_.find(key);
    const StoreValue& previous = last == dataLast_.end() ? absentValue() : last->second;

    bool ok = true;
    if (previous.isNothing() && !current.isNothing()) {
      ok = engine_->flushWrite(insertSql_, key, &text, &type);
      snapshots.emplace_back(key, current);
    } else if (current.isNothing()) {
      ok = engine_->flushWrite(deleteSql_, key, nullptr, nullptr);
      snapshots.emplace_back(key, StoreValue(nullptr));
    } else if (changed(previous, current)) {
      ok = engine_->flushWrite(updateSql_, key, &text, &type);
      snapshots.emplace_back(key, current);
    }
    // A failed write has rolled the whole flush back and frozen the store: what the table
    // holds is still what dataLast says.
    if (!ok) return;
  }
  if (!engine_->commitFlush()) return;
  for (auto& [key, snapshot] : snapshots) dataLast_[key] = std::move(snapshot);
  if (!snapshots.empty()) engine_->backUpupdFlg = 1;
}
