/*
 * Keeps transfer records in a map keyed by savekey and, when a folder is given, mirrors them there
 * as an index plus one blob per upload. A record is opened by issue, filled by upload and erased
 * by cancel; the last two first need key, rand id and app id to match. Public methods take the
 * mutex, which is not recursive, so the private helpers don't lock and rely on the caller holding
 * it, or on running inside the constructor.
 */
#include "transfer_store.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace devserver {

namespace fs = std::filesystem;

namespace {
// Letters a player can read back without confusing 0/O or 1/I.
const std::string kKeyChars = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// The bytes go to a sibling .tmp file that is then renamed over the target, so a failed open or
// write leaves the previous file as it was. The inner block closes the stream before the rename.
bool writeAtomically(const fs::path& path, const std::string& bytes) {
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}
}  // namespace

TransferStore::TransferStore(std::string dir) : dir_(std::move(dir)), rng_(std::random_device{}()) {
  if (!dir_.empty()) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    load();
  }
}

TransferStore::Codes TransferStore::issue(const std::string& appId) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::uniform_int_distribution<std::size_t> pick(0, kKeyChars.size() - 1);
  std::uniform_int_distribution<int> digit(0, 9);
  Codes c;
  // Draws again while the key is taken, so an open record is never overwritten.
  do {
    c.savekey.clear();
    for (int i = 0; i < 8; ++i) c.savekey += kKeyChars[pick(rng_)];
  } while (records_.count(c.savekey));
  for (int i = 0; i < 4; ++i) c.randId += char('0' + digit(rng_));
  records_[c.savekey] = Record{c.randId, appId, false, ""};
  saveIndex();
  return c;
}

bool TransferStore::matches(const std::string& savekey, const std::string& randId, const std::string& appId) const {
  auto it = records_.find(savekey);
  return it != records_.end() && it->second.randId == randId && it->second.appId == appId;
}

bool TransferStore::upload(const std::string& savekey, const std::string& randId, const std::string& appId,
                           const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!matches(savekey, randId, appId)) return false;
  Record& r = records_[savekey];
  // The blob is written before the record changes: if this fails, memory and index still describe
  // the earlier state. A repeated upload replaces the earlier bytes.
  if (!dir_.empty() && !writeAtomically(blobPath(savekey), bytes)) return false;
  r.uploaded = true;
  r.bytes = bytes;
  saveIndex();
  return true;
}

bool TransferStore::cancel(const std::string& savekey, const std::string& randId, const std::string& appId) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!matches(savekey, randId, appId)) return false;
  records_.erase(savekey);
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove(blobPath(savekey), ec);
  }
  saveIndex();
  return true;
}

std::optional<TransferStore::Record> TransferStore::find(const std::string& savekey) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = records_.find(savekey);
  if (it == records_.end()) return std::nullopt;
  // Hands back a copy, which stays valid after the lock is released.
  return it->second;
}

std::size_t TransferStore::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_.size();
}

std::string TransferStore::blobPath(const std::string& savekey) const {
  // Only keys this store made reach here (upload/cancel look them up first), so the name is
  // always eight safe characters.
  return (fs::path(dir_) / (savekey + ".db")).string();
}

void TransferStore::load() {
  std::ifstream in(fs::path(dir_) / "transfers.json");
  if (!in) return;
  // With exceptions off, broken text gives a discarded value, which is not an object either.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) {
    std::fprintf(stderr, "devserver: %s/transfers.json is not readable; starting empty\n", dir_.c_str());
    return;
  }
  for (auto& [key, v] : doc.items()) {
    // The key becomes a file name in blobPath, so it must have the shape issue produces.
    // "../../ab" is eight characters long but is skipped for its dots and slashes.
    if (key.size() != 8 || key.find_first_not_of(kKeyChars) != std::string::npos || !v.is_object()) continue;
    Record r;
    r.randId = v.value("rand_id", "");
    r.appId = v.value("app_id", "");
    r.uploaded = v.value("uploaded", false);
    if (r.uploaded) {
      std::ifstream blob(blobPath(key), std::ios::binary);
      std::stringstream ss;
      ss << blob.rdbuf();
      r.bytes = ss.str();
    }
    records_[key] = std::move(r);
  }
}

// Rewrites the whole index on each change. Its "bytes" entry is only a length; load takes the
// content from the blob.
void TransferStore::saveIndex() const {
  if (dir_.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, r] : records_)
    doc[key] = {{"rand_id", r.randId}, {"app_id", r.appId}, {"uploaded", r.uploaded}, {"bytes", r.bytes.size()}};
  if (!writeAtomically(fs::path(dir_) / "transfers.json", doc.dump(2)))
    std::fprintf(stderr, "devserver: could not write the transfer index in %s\n", dir_.c_str());
}

}  // namespace devserver
