/*
 * Turns three tab-separated text files into rows and answers lookups by stage or sticker number. A
 * stage getter starts the stage parse, which checks the rows, then builds the sticker lists and
 * lets Pro extend the play data. Hints are parsed separately on demand, after the stage table,
 * because their slots are sized from it. The parsed flags stop repeated work and also end the
 * recursion when loading code calls the getters. The text itself comes from the loaders held by
 * Main's text manager, so a parse asked for too early leaves its flag unset and is tried again.
 */
#include "game/lib/Tables.h"

#include <set>

#include "game/common/MyUtil.h"
#include "game/lib/Pro.h"
#include "game/lib/TextManager.h"
#include "game/main/Main.h"
#include "game/system/StoreValue.h"
#include "runtime/log.h"

namespace {

// Columns of the stage table.
constexpr int kNo = 0, kTag = 1, kTitle = 2, kTile = 3, kFirstTile = 4, kMoveBtn = 5, kUpDownBtn = 6,
              kStartBtn = 7, kClearX = 8, kClearY = 9;
// One more than the highest column index. A row with fewer cells is logged but still used, because
// stageCell answers "" for a missing cell.
constexpr int kStageCells = 10;

// Only these two spellings mean "no stickers"; "None" would be looked up as an ordinary tag.
bool isNoStickerTag(const std::string& tag) { return tag == "none" || tag == "NONE"; }

// Without a Main there is no runtime to trace to, so the event is dropped.
void trace(const std::string& name, std::initializer_list<rt::Trace::Field> fields) {
  if (Main* m = Main::getInstance()) m->runtime().trace().event(name, fields);
}

}  // namespace

const std::regex Tables::numberExp{"[0-9]"};

// Only the first digit counts: "CLEAR12" gives 1, not 12.
int Tables::endingNumber(const std::string& tag) {
  std::smatch m;
  if (!std::regex_search(tag, m, numberExp)) return 0;
  return m.str(0)[0] - '0';
}

// Only one character is removed, so "CLEAR12" becomes "CLEAR2". A first digit of 0 counts as no
// number, so "END0" comes back unchanged.
std::string Tables::endingKind(const std::string& tag) {
  int n = endingNumber(tag);
  if (n <= 0) return tag;
  std::string out = tag;
  out.erase(out.find(char('0' + n)), 1);
  return out;
}

int Tables::toInt(const std::string& text) {
  // The same number reading as the save store's values, so a cell and a stored value agree.
  return storeToInt32(storeTextToNumber(text));
}

// Clears rows, flags and error text together, so the next stage getter parses again. The text held
// by the text manager is not read from disk again.
void Tables::resetForTest() { *this = Tables(); }

// Writes out only when the answer is Ready. A failed loader is Missing, which is final for the
// caller, while an absent Main, text manager or loader is NotReady.
Tables::FileState Tables::fileText(const std::string& name, std::string& out) const {
  Main* main = Main::getInstance();
  if (!main || !main->textManager) return FileState::NotReady;
  const TextLoader* l = main->textManager->loader(name);
  if (!l) return FileState::NotReady;
  if (l->hasFailed()) return FileState::Missing;
  if (!l->isLoaded()) return FileState::NotReady;
  out = l->getText();
  return FileState::Ready;
}

// Keeps the reason for stageTableError() and also logs and traces it. The caller has already set
// stageParsed_, so the failure stands until resetForTest.
void Tables::reportStageError(const std::string& why) {
  stageError_ = why;
  rt::logMessage("Tables: the stage table cannot be used: " + why + "; no progress is created or changed");
  trace("tables.stage_error", {{"reason", why}});
}

void Tables::loadStageData() {
  if (stageParsed_) return;
  std::string text;
  FileState fs = fileText(STAGE_FILE, text);
  if (fs == FileState::NotReady) {
    // Asked before the file was added: try again at the next call rather than playing on an
    // empty table for the rest of the run.
    if (!notReadyLogged_) rt::logMessage("Tables: stage table asked for before " + STAGE_FILE + " was loaded");
    notReadyLogged_ = true;
    return;
  }
  // Set first: calls made while the play data loads below read the rows already stored.
  stageParsed_ = true;
  if (fs == FileState::Missing) {
    reportStageError(STAGE_FILE + " is missing or unreadable");
    return;
  }
  stageRows_ = MyUtil::textFieldToArrayArray(text, "\t", 0, 0);
  // Row 0 is the header, hence the + 1. A file with 120 stages has 121 rows; 101 are kept, which
  // leaves stages 1 to 100.
  if (stageRows_.size() > std::size_t(MAX_SAVE_NO) + 1) {
    rt::logMessage("Tables: " + STAGE_FILE + " has " + std::to_string(stageRows_.size() - 1) +
                   " stages; only the first " + std::to_string(MAX_SAVE_NO) + " are used");
    stageRows_.resize(std::size_t(MAX_SAVE_NO) + 1);
  }
  int count = stageRows_.empty() ? 0 : int(stageRows_.size()) - 1;
  if (count < MIN_PLAYABLE_STAGES) {
    // Cleared rows make the stage getters answer as for an unknown stage, so no half-usable table
    // is ever read.
    stageRows_.clear();
    reportStageError(STAGE_FILE + " has " + std::to_string(count) + " stages, at least " +
                     std::to_string(MIN_PLAYABLE_STAGES) + " are needed to play");
    return;
  }
  std::set<int> seen;
  for (int n = 1; n <= count; ++n) {
    const Row& r = stageRows_[std::size_t(n)];
    int save = toInt(r.empty() ? std::string() : r[0]);
    // The first run opens these stages by their save numbers; without them a save would be
    // set up with stages that can never be opened again.
    if (n <= MIN_PLAYABLE_STAGES && (save < 1 || save > MAX_SAVE_NO || seen.count(save))) {
      stageRows_.clear();
      reportStageError("stage " + std::to_string(n) + " of " + STAGE_FILE + " has no usable save number");
      return;
    }
    if (int(r.size()) < kStageCells)
      rt::logMessage("Tables: stage " + std::to_string(n) + " has " + std::to_string(r.size()) + " of " +
                     std::to_string(kStageCells) + " cells");
    if (save < 1 || save > MAX_SAVE_NO)
      rt::logMessage("Tables: stage " + std::to_string(n) + " has save number " + std::to_string(save) +
                     " outside 1.." + std::to_string(MAX_SAVE_NO) + "; its progress is not kept");
    else if (!seen.insert(save).second)
      rt::logMessage("Tables: stage " + std::to_string(n) + " repeats save number " + std::to_string(save));
  }
  // Runs after the rows are cut and checked, since the sticker lists are sized and numbered from
  // them. A rejected table never gets here, so stickerMax_ stays 0.
  loadStickerNameData();
  if (Main* main = Main::getInstance(); main && main->pro) main->pro->addToPlayData();
  // Only now: while the play data loaded, the stage count still read 0.
  maximumStageNum_ = count;
}

void Tables::loadStickerNameData() {
  if (stickerParsed_) return;
  stickerParsed_ = true;
  std::string text;
  if (fileText(STICKER_FILE, text) != FileState::Ready)
    rt::logMessage("Tables: " + STICKER_FILE + " is missing or unreadable; no stickers this run");
  stickerRows_ = MyUtil::textFieldToArrayArray(text, "\t", 0, 0);
  int stages = stageRows_.empty() ? 0 : int(stageRows_.size()) - 1;
  // Slot 0 is a filler in these lists, so stage and sticker numbers index them directly.
  stickerNumOfStage_.assign(std::size_t(stages) + 1, 0);
  stickerStageNo_.assign(1, 0);
  stickerName_.assign(1, "");
  stickerHint_.assign(1, "");
  stickerRarity_.assign(1, 0);
  int s = 0;
  // Walking stages outside and sticker rows inside gives play order, whatever the file order. With
  // stage 1 tagged A, stage 2 tagged B and sticker rows B, A, A, stickers 1 and 2 belong to stage
  // 1 and sticker 3 to stage 2.
  for (int n = 1; n <= stages; ++n) {
    std::string tag = stageCell(n, kTag);
    if (tag.empty() || isNoStickerTag(tag)) continue;
    for (std::size_t i = 1; i < stickerRows_.size(); ++i) {
      const Row& r = stickerRows_[i];
      if (r.size() < 2 || r[1] != tag) continue;
      ++s;
      // The four lists grow together, even for short rows, so that index s means the same sticker
      // in each.
      stickerStageNo_.push_back(n);
      stickerName_.push_back(r.size() > 2 ? r[2] : "");
      stickerHint_.push_back(r.size() > 3 ? r[3] : "");
      stickerRarity_.push_back(r.size() > 4 ? toInt(r[4]) : 0);
      ++stickerNumOfStage_[std::size_t(n)];
    }
  }
  // Set last, to the final index of the lists; the sticker getters rely on it as their only upper
  // bound.
  stickerMax_ = s;
}

void Tables::loadHintData() {
  if (hintParsed_) return;
  // Its slots are sized from the stage table.
  loadStageData();
  // The stage table is not ready yet; hintParsed_ stays false so that a later call tries again.
  if (!stageParsed_) return;
  std::string text;
  FileState fs = fileText(HINT_FILE, text);
  if (fs == FileState::NotReady) return;
  hintParsed_ = true;
  if (fs == FileState::Missing) rt::logMessage("Tables: " + HINT_FILE + " is missing or unreadable; no hints this run");
  auto rows = MyUtil::textFieldToArrayArray(text, "\t", 0, 0);
  // One slot per stage row, header included. Stages beyond the end of the hint file keep an empty
  // row and count no hints.
  hintRows_.assign(stageRows_.size(), Row());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i >= hintRows_.size()) {
      rt::logMessage("Tables: " + HINT_FILE + " has more rows than the stage table; the rest are ignored");
      break;
    }
    hintRows_[i] = std::move(rows[i]);
  }
  int slots = Tables::MAX_SAVE_NO;
  if (Main* main = Main::getInstance(); main && main->pro) slots = std::max(0, std::min(main->pro->STAGE_MAX, MAX_SAVE_NO));
  // Takes the larger size so that the loop below can write at any hint row index. With 60 slots
  // and 31 rows it holds 61 entries; with 10 slots and 31 rows it holds 31.
  hintCount_.assign(std::size_t(std::max<std::size_t>(std::size_t(slots) + 1, hintRows_.size())), 0);
  for (std::size_t i = 1; i < hintRows_.size(); ++i) {
    const Row& r = hintRows_[i];
    if (r.empty()) continue;
    int c = 0;
    // Hints sit in columns 2 to 4 and counting stops at the first "none" or missing cell: "a",
    // "none", "c" counts 1. An empty cell still counts.
    for (std::size_t k = 2; k <= 4; ++k) {
      if (k >= r.size() || r[k] == "none") break;
      ++c;
    }
    hintCount_[i] = c;
  }
}

// The common way into the stage rows. It starts the parse when needed, and a bad stage number or a
// short row gives "".
std::string Tables::stageCell(int n, int cell) {
  loadStageData();
  if (!stageRowValid(n)) return "";
  const Row& r = stageRows_[std::size_t(n)];
  return std::size_t(cell) < r.size() ? r[std::size_t(cell)] : std::string();
}

// Unlike MAXIMUM_STAGE_NUM() this starts the parse, and it already gives the real count while the
// play data is loading.
int Tables::getStageNum() {
  loadStageData();
  return stageRows_.empty() ? 0 : int(stageRows_.size()) - 1;
}
int Tables::getSaveKanriNo(int n) { return stageInt(n, kNo); }
std::string Tables::getStageTag(int n) { return stageCell(n, kTag); }
std::string Tables::getStageName(int n) { return stageCell(n, kTitle); }
int Tables::getStageTile(int n) { return stageInt(n, kTile); }
int Tables::getStageTileStandard(int n) { return stageInt(n, kFirstTile); }
bool Tables::getStageIsMoveBtn(int n) { return stageInt(n, kMoveBtn) > 0; }
int Tables::getStageIsUpDownBtn(int n) { return stageInt(n, kUpDownBtn); }
int Tables::getStageIsStartBtn(int n) { return stageInt(n, kStartBtn); }
int Tables::getClearPosX(int n) { return stageInt(n, kClearX); }
int Tables::getClearPosY(int n) { return stageInt(n, kClearY); }

int Tables::getHintNum(int n) {
  loadHintData();
  int save = getSaveKanriNo(n);
  if (save < 0 || std::size_t(save) >= hintCount_.size() || !stageRowValid(n)) return 0;
  return hintCount_[std::size_t(save)];
}

std::string Tables::getHintContent(int n, int k) {
  if (k < 1 || k > 3) return "";
  loadHintData();  // normally parsed by getHintNum already; a direct ask must not read an empty table
  std::string tag = getStageTag(n);
  if (tag.empty()) return "";
  // Matched by tag, not by row position; the first row with the tag wins. Hint k is in column k +
  // 1, so hint 1 is read from r[2].
  for (std::size_t i = 1; i < hintRows_.size(); ++i) {
    const Row& r = hintRows_[i];
    if (r.size() > 1 && r[1] == tag) return std::size_t(k + 1) < r.size() ? r[std::size_t(k + 1)] : std::string();
  }
  return "";
}

// Does not start a parse: before the sticker lists are built the vector is empty and the answer is
// 0.
int Tables::getStickerNum(int n) const {
  return n >= 1 && std::size_t(n) < stickerNumOfStage_.size() ? stickerNumOfStage_[std::size_t(n)] : 0;
}
int Tables::getStickerStageNo(int s) const {
  return s >= 1 && s <= stickerMax_ ? stickerStageNo_[std::size_t(s)] : 0;
}
std::string Tables::getStickerName(int s) const {
  return s >= 1 && s <= stickerMax_ ? stickerName_[std::size_t(s)] : std::string();
}
std::string Tables::getStickerHint(int s) const {
  return s >= 1 && s <= stickerMax_ ? stickerHint_[std::size_t(s)] : std::string();
}
int Tables::getStickerRarity(int s) const {
  return s >= 1 && s <= stickerMax_ ? stickerRarity_[std::size_t(s)] : 0;
}
