/*
 * Runs the play progress in memory and copies it to the save store. createPlayData prepares the
 * store and reads the screen flags; addToPlayData, which needs the stage table, brings in the
 * stage, hint and sticker states and numbers the stickers. During play, setStickerStatGameScene
 * queues stickers, and setEndFlg books the clear, the next unlock and the queued stickers. Changes
 * that can wait raise savePending_, and _loop writes them out together. Stage numbers are turned
 * by saveNoOf into the save numbers that index the arrays.
 */
#include "game/lib/Pro.h"

#include <algorithm>
#include <cstdio>

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Tables.h"
#include "game/main/Main.h"
#include "game/system/MyFireBase.h"
#include "game/system/MySqlLite.h"
#include "runtime/log.h"

namespace {

const char* const kStageStatArr = "stageStatArr";
const char* const kHintKaihoArr = "hintKaihoArr";
const char* const kStickerKaihoArr = "stickerKaihoArr";
const char* const kInitDataFlgArr = "initDataFlgArr";
const char* const kStock = "kaihoStageNoStock";
// Room for the sticker states a new stage entry is created with.
constexpr int kNewStickerSlots = 10;
// Stages open on a fresh save.
constexpr int kFirstOpenStages = 5;

void trace(const std::string& name, std::initializer_list<rt::Trace::Field> fields = {}) {
  if (Main* m = Main::getInstance()) m->runtime().trace().event(name, fields);
}

// A list with elements 1..count at 0 (element 0 is never used and stays unset).
StoreValue zeroList(int count) {
  StoreValue v = StoreValue::array();
  for (int k = 1; k <= count; ++k) v[std::size_t(k)] = 0;
  return v;
}

}  // namespace

MySqlLite* Pro::store() {
  Main* m = Main::getInstance();
  return m ? m->so.get() : nullptr;
}

Tables* Pro::tables() {
  Main* m = Main::getInstance();
  return m ? m->_tables.get() : nullptr;
}

int Pro::saveNoOf(int n) {
  Tables* t = tables();
  // 0 stands for a stage whose progress cannot be stored; callers test for it before indexing, as
  // slot 0 holds no stage.
  if (!t || n < 1 || n > STAGE_MAX) return 0;
  int save = t->getSaveKanriNo(n);
  return validSave(save) ? save : 0;
}

int Pro::stickerState(int save, int local) const {
  if (!validSave(save) || local < 1) return 0;
  const auto& v = stickerStat_[save];
  return std::size_t(local) < v.size() ? v[std::size_t(local)] : 0;
}

void Pro::setStickerState(int save, int local, int state) {
  if (!validSave(save) || local < 1) return;
  auto& v = stickerStat_[save];
  // Element 0 stays unused, so local number 12 needs 13 elements.
  if (v.size() <= std::size_t(local)) v.resize(std::size_t(local) + 1, 0);
  v[std::size_t(local)] = state;
  // The store gets the value at once but is not flushed here; that is left to the caller or to
  // _loop.
  if (MySqlLite* so = store()) (*so)[kStickerKaihoArr][std::size_t(save)][std::size_t(local)] = state;
}

void Pro::send(const std::string& event) {
  Main* m = Main::getInstance();
  if (m && m->myFireBase) m->myFireBase->send(event);
}

// ---------------------------------------------------------------- first run and loading

void Pro::createPlayData() {
  MySqlLite* so = store();
  if (!so) {
    rt::logMessage("Pro: no save store; play data lives in memory only");
    return;
  }
  // An "ini" of 0 marks a save that was never set up. Later runs must skip this block, which
  // replaces the progress lists with empty ones.
  if (so->get("ini").toInt() == 0) {
    (*so)["ini"] = 1;
    (*so)["soundFlg"] = 0;
    (*so)["tutorial"] = 0;
    (*so)["reviewFlg"] = 0;
    (*so)["kokutiFlg"] = 0;
    (*so)["lastStageNo"] = 0;
    (*so)["apudeMaeFlg"] = 1;
    (*so)[kStageStatArr] = StoreValue::array();
    (*so)[kHintKaihoArr] = StoreValue::array();
    (*so)[kStickerKaihoArr] = StoreValue::array();
    (*so)[kInitDataFlgArr] = StoreValue::array();
    (*so)[kStock] = StoreValue::array();
    so->flush();
    trace("pro.first_run");
  }
  tutorial_ = so->get("tutorial").toInt();
  reviewFlg_ = so->get("reviewFlg").toInt();
  kokutiFlg_ = so->get("kokutiFlg").toInt();
  lastStageNo_ = so->get("lastStageNo").toInt();
}

void Pro::addToPlayData() {
  if (loaded_) return;
  Tables* t = tables();
  // Leaving before loaded_ is set lets a later call try again once there is a table.
  if (!t) return;
  loaded_ = true;
  // The state arrays have SLOT_MAX + 1 slots, so a longer table is cut to 100 stages.
  STAGE_MAX = std::clamp(t->getStageNum(), 0, int(SLOT_MAX));
  MySqlLite* so = store();

  if (so) {
    auto& data = *so;
    for (int i = 1; i <= STAGE_MAX; ++i) {
      int s = saveNoOf(i);
      if (!s) continue;
      // A stage with its flag set keeps its stored states; without this skip they would be reset
      // on the next start.
      if (data.get(kInitDataFlgArr).at(std::size_t(s)).toInt() > 0) continue;
      // A stage this save has not seen yet.
      data[kInitDataFlgArr][std::size_t(s)] = 1;
      int state = Tables::STEP_MIKAIHO;
      const auto& owedList = data.get(kStock).items();
      auto owed = std::find_if(owedList.begin(), owedList.end(), [&](const StoreValue& v) { return v.toInt() == i; });
      // An unlock owed by newStageKaiho is paid here: with 21 in the stock, a table that now has
      // stage 21 starts it at STEP_KAIHO_TAIKI instead of STEP_MIKAIHO. The entry is erased so
      // that it pays once.
      if (data.get(kStock).isList() && owed != owedList.end()) {
        state = Tables::STEP_KAIHO_TAIKI;
        auto& items = data[kStock].items();
        items.erase(items.begin() + (owed - owedList.begin()));
        trace("pro.unlock", {{"stage", std::to_string(i)}, {"from", "stock"}});
      }
      data[kStageStatArr][std::size_t(s)] = state;
      data[kHintKaihoArr][std::size_t(s)] = zeroList(3);
      data[kStickerKaihoArr][std::size_t(s)] = zeroList(std::max(kNewStickerSlots, t->getStickerNum(i)));
    }
    // This must follow the loop above, which gives new stages STEP_MIKAIHO and would overwrite the
    // states set here. "iniStage" keeps later runs from putting the first stages back to
    // STEP_TAIKI.
    if (data.get("iniStage").toInt() == 0) {
      data["iniStage"] = 1;
      for (int i = 1; i <= std::min(kFirstOpenStages, STAGE_MAX); ++i)
        if (int s = saveNoOf(i)) data[kStageStatArr][std::size_t(s)] = Tables::STEP_TAIKI;
    }
    so->flush();
  }

  // The model, from the store (values read back as text after a restart).
  const StoreValue none;
  const StoreValue& stages = so ? so->get(kStageStatArr) : none;
  const StoreValue& hints = so ? so->get(kHintKaihoArr) : none;
  const StoreValue& stickers = so ? so->get(kStickerKaihoArr) : none;
  for (int i = 1; i <= STAGE_MAX; ++i) {
    int s = saveNoOf(i);
    if (!s) continue;
    stageStat_[s] = stages.at(std::size_t(s)).toInt();
    for (int k = 1; k <= 3; ++k) hintFlg_[s][k] = hints.at(std::size_t(s)).at(std::size_t(k)).toInt();
    int count = t->getStickerNum(i);
    // The size follows the current table, so stored states beyond its sticker count are not
    // loaded.
    stickerStat_[s].assign(std::size_t(count) + 1, 0);
    for (int k = 1; k <= count; ++k)
      stickerStat_[s][std::size_t(k)] = stickers.at(std::size_t(s)).at(std::size_t(k)).toInt();
  }

  // Sticker index in play order; the same walk as the sticker numbering of the tables.
  stickerIndex_.assign(1, StickerEntry{});
  for (int i = 1; i <= STAGE_MAX; ++i) {
    // A stage without a valid save number still takes up its sticker numbers, with save 0, so
    // later stickers keep theirs. With 3 stickers in stage 1 and 2 in stage 2, sticker 4 is stage
    // 2, local 1.
    int count = t->getStickerNum(i);
    for (int k = 1; k <= count; ++k)
      stickerIndex_.push_back({BitmapDataMaster::stickerTag + t->getStageTag(i) + "_" + std::to_string(k), saveNoOf(i), k});
  }
  STICKER_MAX_ = int(stickerIndex_.size()) - 1;
  trace("pro.loaded", {{"stages", std::to_string(STAGE_MAX)}, {"stickers", std::to_string(STICKER_MAX_)}});
}

// ---------------------------------------------------------------- stages

int Pro::checkStageStat(int n) {
  int s = saveNoOf(n);
  return s ? stageStat_[s] : Tables::STEP_MIKAIHO;
}

void Pro::changeStageStat(int n, int to) {
  int s = saveNoOf(n);
  if (s) {
    int from = stageStat_[s];
    // States move forward along this list, and other requests are dropped silently.
    // setStageSelectNo relies on that: choosing a stage at STEP_CLEAR asks for STEP_TAIKI and
    // changes nothing.
    bool allowed = (from == Tables::STEP_MIKAIHO && to == Tables::STEP_KAIHO_TAIKI) ||
                   (from == Tables::STEP_KAIHO_TAIKI && (to == Tables::STEP_NEW || to == Tables::STEP_TAIKI)) ||
                   (from == Tables::STEP_NEW && to == Tables::STEP_TAIKI) ||
                   (from == Tables::STEP_TAIKI && to == Tables::STEP_CLEAR_TAIKI) ||
                   (from == Tables::STEP_CLEAR_TAIKI && to == Tables::STEP_CLEAR);
    if (allowed) stageStat_[s] = to;
  }
  savePending_ = 1;
}

void Pro::setStageSelectNo(int n) {
  stageSelectNo_ = n;
  lastStageNo_ = n;
  if (MySqlLite* so = store()) (*so)["lastStageNo"] = n;
  changeStageStat(n, Tables::STEP_TAIKI);
  savePending_ = 1;
}

void Pro::setNextStageSelectNo() {
  if (stageSelectNo_ < STAGE_MAX) setStageSelectNo(stageSelectNo_ + 1);
}

void Pro::setEndFlg(const std::string& tag) {
  std::string kind = Tables::endingKind(tag);
  int n = stageSelectNo_;
  trace("pro.ending", {{"stage", std::to_string(n)}, {"tag", tag}});
  if (kind == "CLEAR") {
    // Set when a cleared stage is replayed too, unlike the unlock below.
    interClearFlg_ = 1;
    // The state test makes the event and the unlock happen once per stage, since the change to
    // STEP_CLEAR_TAIKI closes this branch for later clears.
    if (checkStageStat(n) == Tables::STEP_TAIKI) {
      send("stage_clear_" + std::to_string(n));
      changeStageStat(n, Tables::STEP_CLEAR_TAIKI);
      newStageKaiho();
      savePending_ = 1;
    }
  }
  // Stickers are booked for endings of other kinds as well, so this stands outside the CLEAR
  // branch.
  if (RESULT_STICKER_ARR.empty()) return;
  int save = saveNoOf(n);
  for (int s : RESULT_STICKER_ARR) {
    if (s < 1 || s > STICKER_MAX_ || !save) continue;
    int local = stickerIndex_[std::size_t(s)].local;
    // Skipping owned stickers keeps their event from being sent again. The queue is not emptied
    // here; stickerArrReset does that.
    if (stickerState(save, local) == Tables::STICKER_STEP_KAIHO) continue;
    send("sticker_get_" + std::to_string(s));
    setStickerState(save, local, Tables::STICKER_STEP_KAIHO);
    trace("pro.sticker_get", {{"sticker", std::to_string(s)}});
  }
  savePending_ = 1;
}

void Pro::newStageKaiho() {
  for (int i = 1; i <= STAGE_MAX; ++i) {
    // A stage whose progress cannot be kept cannot take the unlock either.
    if (!saveNoOf(i)) continue;
    // One call opens one stage, the lowest-numbered one still at STEP_MIKAIHO.
    if (checkStageStat(i) == Tables::STEP_MIKAIHO) {
      changeStageStat(i, Tables::STEP_KAIHO_TAIKI);
      trace("pro.unlock", {{"stage", std::to_string(i)}});
      return;
    }
  }
  // Every stage is open: owe the unlock to the next stage a later table brings.
  if (MySqlLite* so = store()) {
    StoreValue& stock = (*so)[kStock];
    if (!stock.isList()) stock = StoreValue::array();
    // Owed stage numbers lie above the stage count; a damaged entry must not owe an unlock to
    // a stage that exists already (nor overflow).
    long long next = STAGE_MAX + 1;
    // With 20 stages the first owed number is 21 and the next 22. A stored 5 would give 6, which
    // max lifts to 21. Widening before the + 1 keeps the largest int from overflowing.
    if (!stock.empty()) next = std::max<long long>(next, (long long)stock.at(stock.size() - 1).toInt() + 1);
    next = std::min<long long>(next, SLOT_MAX + 1000000LL);
    stock.push(int(next));
    trace("pro.unlock_owed", {{"stage", std::to_string(next)}});
  }
  savePending_ = 1;
}

bool Pro::checkInterConditions(int limit) {
  int cleared = 0;
  for (int i = 1; i <= STAGE_MAX; ++i) {
    int st = checkStageStat(i);
    if (st == Tables::STEP_CLEAR_TAIKI || st == Tables::STEP_CLEAR) ++cleared;
  }
  return cleared >= limit;
}

// ---------------------------------------------------------------- stickers

void Pro::setStickerStatGameScene(int k) {
  int save = saveNoOf(stageSelectNo_);
  if (!save || k < 1) return;
  if (stickerState(save, k) == Tables::STICKER_STEP_KAIHO) return;
  // The caller names the sticker by its place in the current stage, while the queue holds numbers
  // that run across all stages, so the index is searched for the matching pair.
  for (int s = 1; s <= STICKER_MAX_; ++s) {
    const auto& e = stickerIndex_[std::size_t(s)];
    if (e.save == save && e.local == k) {
      RESULT_STICKER_ARR.push_back(s);
      // With 3 and 7 queued, adding 3 again sorts to 3, 3, 7, and unique then drops the repeat.
      std::sort(RESULT_STICKER_ARR.begin(), RESULT_STICKER_ARR.end());
      RESULT_STICKER_ARR.erase(std::unique(RESULT_STICKER_ARR.begin(), RESULT_STICKER_ARR.end()),
                               RESULT_STICKER_ARR.end());
      break;
    }
  }
  savePending_ = 1;
}

std::string Pro::getStickerTag(int s) const {
  return s >= 1 && s <= STICKER_MAX_ ? stickerIndex_[std::size_t(s)].tag : std::string();
}

int Pro::getStickerStat(int s) const {
  if (s < 1 || s > STICKER_MAX_) return 0;
  const auto& e = stickerIndex_[std::size_t(s)];
  return stickerState(e.save, e.local);
}

int Pro::getStickerStatLocal(int n, int k) {
  Tables* t = tables();
  int save = saveNoOf(n);
  if (!t || !save || k < 1 || k > t->getStickerNum(n)) return 0;
  return stickerState(save, k);
}

int Pro::getStickerGetMAX() {
  Tables* t = tables();
  if (!t) return 0;
  int owned = 0;
  for (int n = 1; n <= t->MAXIMUM_STAGE_NUM(); ++n)
    for (int k = 1; k <= t->getStickerNum(n); ++k)
      if (getStickerStatLocal(n, k) == Tables::STICKER_STEP_KAIHO) ++owned;
  return owned;
}

void Pro::setStickerHintKaiho(int s) {
  if (s < 1 || s > STICKER_MAX_) return;
  const auto& e = stickerIndex_[std::size_t(s)];
  if (!validSave(e.save)) return;
  setStickerState(e.save, e.local, Tables::STICKER_STEP_HINT_KAIHO);
  savePending_ = 1;
  // Paid for with a reward video, and the album never runs the deferred save: write it now.
  if (MySqlLite* so = store()) so->flush();
}

std::string Pro::hoseiStickerNo(int s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "No.%03d", s);
  return buf;
}

// ---------------------------------------------------------------- hints

int Pro::getHintKaihoFlg(int save, int k) const {
  if (!validSave(save) || k < 1 || k > 3) return 0;
  // Stored values other than 1 read as not unlocked.
  return hintFlg_[save][k] == 1 ? 1 : 0;
}

void Pro::setHintKaihoFlg(int save, int k) {
  if (!validSave(save) || k < 1 || k > 3) return;
  // The memory copy must change along with the store, because _loop later writes hintFlg_ over the
  // stored flags.
  hintFlg_[save][k] = 1;
  if (MySqlLite* so = store()) {
    (*so)[kHintKaihoArr][std::size_t(save)][std::size_t(k)] = 1;
    so->flush();
  }
}

// ---------------------------------------------------------------- deferred save

void Pro::_loop() {
  // Setters just raise the flag, so several changes between two calls cost one flush.
  if (!savePending_) return;
  MySqlLite* so = store();
  if (!so) {
    // With nowhere to write, the request is dropped instead of being retried on later calls.
    savePending_ = 0;
    return;
  }
  // Before the progress is loaded there is nothing of ours to copy; a stage table that could
  // not be read must never overwrite stored states.
  if (loaded_) {
    Tables* t = tables();
    for (int i = 1; i <= STAGE_MAX; ++i) {
      int s = saveNoOf(i);
      if (!s) continue;
      (*so)[kStageStatArr][std::size_t(s)] = stageStat_[s];
      for (int k = 1; k <= 3; ++k) (*so)[kHintKaihoArr][std::size_t(s)][std::size_t(k)] = hintFlg_[s][k];
      int count = t ? t->getStickerNum(i) : 0;
      for (int k = 1; k <= count; ++k)
        (*so)[kStickerKaihoArr][std::size_t(s)][std::size_t(k)] = stickerState(s, k);
    }
  }
  // Flags such as "tutorial" were put in the store by their setters, so the flush is needed even
  // when loaded_ is false.
  so->flush();
  savePending_ = 0;
}

// ---------------------------------------------------------------- top offset

int Pro::getStdY() const {
  Main* m = Main::getInstance();
  int h = m ? m->displayHeight : Main::stageHeight;
  // A display taller than the stage gives a negative y: with a stage height of 1120 and a display
  // height of 1200, (1120 - 1200) / 2 = -40. The max below stops this at the value for
  // displayHeightMax.
  int y = (Main::stageHeight - h) / 2;
  return std::max(y, (Main::stageHeight - Main::displayHeightMax) / 2);
}

// ---------------------------------------------------------------- screen flags

void Pro::tutorialEnd() {
  // The guard lets the tutorial's end run the ending path below just once per save.
  if (tutorial_ != 0) return;
  tutorial_ = 1;
  if (MySqlLite* so = store()) (*so)["tutorial"] = 1;
  setEndFlg("CLEAR");
  savePending_ = 1;
}

bool Pro::getReviewTiming() {
  // Flag 0 asks from 5 cleared stages, flag 1 from 8, and other values, such as 100, do not ask.
  if (reviewFlg_ == 0) return checkInterConditions(5);
  if (reviewFlg_ == 1) return checkInterConditions(8);
  return false;
}

void Pro::setReviewFlg(int f) {
  // 100 ends the asking. From flag 0 with 5 stages cleared, passing 1 stores 1; passing 1 again,
  // or passing any value with 8 cleared, stores 100.
  if (f == reviewFlg_ || checkInterConditions(8)) f = 100;
  reviewFlg_ = f;
  if (MySqlLite* so = store()) (*so)["reviewFlg"] = f;
  savePending_ = 1;
}

bool Pro::getKokutiTiming() {
  // The latch lives in memory, so the answer is true at most once per run. Before loading,
  // STAGE_MAX is still 100 and the stored states are not known.
  if (kokutiLatch_ || !loaded_) return false;
  if (!checkInterConditions(STAGE_MAX)) return false;
  kokutiLatch_ = true;
  return true;
}

void Pro::firstEndKokutiFlg() {
  kokutiFlg_ = 1;
  if (MySqlLite* so = store()) (*so)["kokutiFlg"] = 1;
  savePending_ = 1;
}

int Pro::getLastStageNo() {
  // A stored number that names no stage (never chosen, or out of range) reads as stage 1.
  Tables* t = tables();
  int limit = t && t->MAXIMUM_STAGE_NUM() > 0 ? t->MAXIMUM_STAGE_NUM() : SLOT_MAX;
  // The correction stays in memory; the store keeps its old number until a stage is chosen.
  if (lastStageNo_ < 1 || lastStageNo_ > limit) lastStageNo_ = 1;
  return lastStageNo_;
}
