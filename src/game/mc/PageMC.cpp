/*
 * Steps four stage frames through _loop, which serves one concern at a time: running clear stamps
 * first, then unlocks, then the open or close movement, and touches last. Pointer handlers store
 * an event in touchFlg, and it waits there until _loop gets as far as the touch switch. Results
 * are left in public fields such as touchNo and touchUpFlg, which the page sets but does not
 * reset. A page gets its touches through create, its stages through setWaku, and must be taken
 * down with _remove.
 */
#include "game/mc/PageMC.h"

#include <cmath>

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/main/Main.h"
#include "game/mc/SelectWakuBaseMC.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = PageMC::SYMBOL,
    .paths = {"_stageMC1", "_stageMC2", "_stageMC3", "_stageMC4"},
    .labels = {},
    .bitmaps = {},
    .sounds = {"SE_BUTTON", "SE_STAGE_IN"},
    .owner = "PageMC",
}};
}  // namespace

void PageMC::registerClasses(rt::Library& lib) {
  SelectWakuBaseMC::registerClasses(lib);
  lib.registerClass<PageMC>(SYMBOL);
}

std::shared_ptr<PageMC> PageMC::create() {
  Main* m = Main::getInstance();
  if (!m) return nullptr;
  rt::Library& lib = m->runtime().library();
  if (!lib.hasSymbol(SYMBOL)) {
    rt::logMessage("PageMC: the library has no symbol " + SYMBOL);
    return nullptr;
  }
  // The slot classes are bound before the page is built, because the constructor looks its frames
  // up as SelectWakuBaseMC.
  registerClasses(lib);
  auto page = lib.createAs<PageMC>(SYMBOL);
  // Only create calls listen; a page built straight from the library receives no touches.
  if (page) page->listen();
  return page;
}

PageMC::PageMC() : main(Main::getInstance()) {
  // Slots count from 1, so entry 0 of WAKU_ARR stays null and loops over the whole array must test
  // for null.
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    WAKU_ARR[std::size_t(i)] = find<SelectWakuBaseMC>("_stageMC" + std::to_string(i));
    if (auto& w = WAKU_ARR[std::size_t(i)]) w->animStop();
  }
}

PageMC::~PageMC() = default;

void PageMC::listen() {
  if (!main || !main->myClickManager) return;
  auto to = [this](void (PageMC::*fn)(const rt::PointerEvent&)) { return MyClick::handler(this, fn); };
  main->myClickManager->addEventListenerDownUp(this, to(&PageMC::onDown), to(&PageMC::onUp));
  main->myClickManager->addEventListenerOut(this, to(&PageMC::onOut));
}

void PageMC::onDown(const rt::PointerEvent& e) {
  touchFlg = TOUCH_DOWN;
  touchPos = {e.stageX, e.stageY};
}

std::shared_ptr<SelectWakuBaseMC> PageMC::waku(int slot) const {
  if (slot < 1 || slot > HITOWAKU_MAX) return nullptr;
  return WAKU_ARR[std::size_t(slot)];
}

int PageMC::stageState(int slot) const {
  auto w = waku(slot);
  // Anything missing reads as a locked stage, which wakuSelectAnim refuses to select.
  if (!w || !main || !main->pro) return Tables::STEP_MIKAIHO;
  return main->pro->checkStageStat(w->getStageNo());
}

void PageMC::setWaku(int p) {
  // Pages count from 1: page 3 gives slot 1 stage (3 - 1) * 4 + 1 = 9 and slot 4 stage 12.
  for (int i = 1; i <= HITOWAKU_MAX; ++i)
    if (auto& w = WAKU_ARR[std::size_t(i)]; w && w->getUseFlg() == 1) w->changeStage((p - 1) * HITOWAKU_MAX + i);
}

// Starts the movement only. _loop moves animStat on to ANIM_DONE, and touches stay blocked until
// animEnd puts it back to ANIM_REST.
void PageMC::wakuAnimSet(int n) {
  animStat = n;
  for (auto& w : WAKU_ARR) {
    if (!w) continue;
    w->newMarkAnimStop();
    if (n == ANIM_CLOSE) w->popClose();
    else if (n == ANIM_OPEN) w->popOpen();
  }
}

// Puts the marks back after a page movement, since wakuAnimSet halted the new marks: cleared
// stages show the finished stamp and new ones play their mark again.
void PageMC::animEnd() {
  animStat = ANIM_REST;
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    auto& w = WAKU_ARR[std::size_t(i)];
    if (!w || w->getUseFlg() != 1) continue;
    const int st = stageState(i);
    if (st == Tables::STEP_CLEAR) w->clearMarkAnimStop();
    else if (st == Tables::STEP_NEW) w->newMarkAnimPlay();
  }
}

// Starts the waiting stamps together and records the last slot. With slots 2 and 4 waiting,
// selectSceneClearTaikiNo ends as 4, and _loop watches slot 4 alone.
bool PageMC::clearTaikiCheck() {
  bool any = false;
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    auto& w = WAKU_ARR[std::size_t(i)];
    if (!w || w->getUseFlg() != 1 || stageState(i) != Tables::STEP_CLEAR_TAIKI) continue;
    selectSceneClearTaikiFlg = 1;
    selectSceneClearTaikiNo = i;
    w->clearMarkAnimPlay();
    // The new state is stored as the stamp starts, not when it ends, so a second check does not
    // start it again.
    if (main && main->pro) main->pro->changeStageStat(w->getStageNo(), Tables::STEP_CLEAR);
    if (main) main->runtime().trace().event("select.stamp", {{"stage", std::to_string(w->getStageNo())}});
    any = true;
  }
  return any;
}

bool PageMC::kaihoTaikiCheck() {
  bool any = false;
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    auto& w = WAKU_ARR[std::size_t(i)];
    if (!w || w->getUseFlg() != 1 || stageState(i) != Tables::STEP_KAIHO_TAIKI) continue;
    touchUpFlg = 1;
    // This runs again for a later slot, but wakuAllStop passes over frames whose unlock is
    // running, so those started earlier in the loop go on.
    wakuAllStop();
    selectSceneKaihoTaikiFlg = 1;
    selectSceneKaihoTaikiNo = i;
    // The first slot is kept for selection and the last for waiting: with slots 2 and 3 unlocking,
    // _loop waits for 3 and then selects 2.
    if (firstKaihoNo == 0) firstKaihoNo = i;
    w->kaihoAnimStart();
    raise(i);
    if (main && main->pro) main->pro->changeStageStat(w->getStageNo(), Tables::STEP_NEW);
    if (main) main->runtime().trace().event("select.unlock", {{"stage", std::to_string(w->getStageNo())}});
    any = true;
  }
  return any;
}

void PageMC::raise(int slot) {
  // Adding the frame again brings it in front of its neighbours, which matters while it is scaled
  // up. The parent test keeps a frame that is no longer on this page from being pulled back.
  if (auto w = waku(slot); w && w->parent() == this) addChild(w);
}

void PageMC::_loop() {
  if (selectSceneClearTaikiFlg) {
    auto w = waku(selectSceneClearTaikiNo);
    // This poll also plays the stamp's sound, so it has to run on every turn of the wait.
    if (!w || w->checkClearMartAnimEnd()) {
      selectSceneClearTaikiFlg = 0;
      selectSceneClearTaikiNo = 0;
    }
    return;
  }
  if (selectSceneKaihoTaikiFlg) {
    for (auto& w : WAKU_ARR)
      if (w && w->getUseFlg() == 1) w->_loop();
    auto last = waku(selectSceneKaihoTaikiNo);
    if (!last || last->checkKaihoMarkAnimEnd()) {
      const int first = firstKaihoNo;
      raise(first);
      // The unlock ends with the first unlocked stage selected, so one tap on it is then enough to
      // enter.
      wakuSelectAnim(first);
      selectSceneKaihoTaikiFlg = 0;
      selectSceneKaihoTaikiNo = 0;
      firstKaihoNo = 0;
    }
    return;
  }
  for (auto& w : WAKU_ARR)
    if (w) w->_loop();

  // Slot 1 stands for the whole page when the movement is timed; if it is missing, the movement
  // counts as done at once.
  auto slot1 = waku(1);
  switch (animStat) {
    case ANIM_CLOSE:
      if (!slot1 || slot1->currentFrame() >= slot1->totalFrames()) animStat = ANIM_DONE;
      return;
    case ANIM_OPEN:
      if (!slot1 || slot1->currentLabel() == "OPEN_END") animStat = ANIM_DONE;
      return;
    case ANIM_DONE:
      return;
    default:
      break;
  }
  switch (touchFlg) {
    case TOUCH_DOWN:
      touchCheck();
      break;
    case TOUCH_UP:
      touchKakutei();
      break;
    case TOUCH_OUT:
      // Leaving cancels the press: the size is restored, and with touchStock at 0 a later release
      // does nothing.
      if (auto w = waku(touchStock)) w->scaleChange(1);
      touchStock = 0;
      break;
    default:
      break;
  }
  touchFlg = TOUCH_NONE;
}

void PageMC::touchCheck() {
  // Frame positions are in page coordinates, so the stored stage point is converted first. The
  // test box is centred on the frame's origin: a frame at x 100 and 80 wide takes 60 to 140, edges
  // included.
  const rt::Point local = globalToLocal(touchPos);
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    auto& w = WAKU_ARR[std::size_t(i)];
    if (!w || w->getUseFlg() != 1 || !w->getIsTouch()) continue;
    if (std::abs(local.x - w->x()) <= w->width() / 2 && std::abs(local.y - w->y()) <= w->height() / 2) {
      touchStock = i;
      w->scaleChange(0.9);
      return;
    }
  }
}

// The release goes to the pressed slot. With nothing selected, a tap on slot 2 differs from
// touchOld 0 and selects it, which sets touchOld to 2; the next tap matches and puts the stage
// number in touchNo.
void PageMC::touchKakutei() {
  const int slot = touchStock;
  touchStock = 0;
  auto w = waku(slot);
  if (!w) return;
  w->scaleChange(1);
  if (slot != touchOld) {
    if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
    wakuSelectAnim(slot);
  } else {
    if (main && main->soundMaster) main->soundMaster->playSE("SE_STAGE_IN");
    touchOld = 0;
    touchNo = w->getStageNo();
  }
}

void PageMC::wakuSelectAnim(int slot) {
  touchUpFlg = 1;
  auto w = waku(slot);
  if (!w || w->getUseFlg() != 1 || stageState(slot) == Tables::STEP_MIKAIHO) return;
  // This must come before selectStage, because it returns the chosen frame to the unselected look
  // too.
  wakuAllStop(slot);
  w->selectStage();
  raise(slot);
  if (main) main->runtime().trace().event("select.select", {{"stage", std::to_string(w->getStageNo())}});
}

void PageMC::wakuAllStop(int slot) {
  // The slot is only remembered, not spared; the default of -1 leaves nothing selected.
  touchOld = slot > 0 ? slot : 0;
  for (auto& w : WAKU_ARR)
    if (w && w->getUseFlg() == 1 && w->getKaihoAnimFlg() == 0) w->animStop();
}

void PageMC::_remove() {
  if (main && main->myClickManager) {
    // Listeners go first, while the frames that serve as their keys are still held.
    main->myClickManager->removeEventListener(this);
    for (auto& w : WAKU_ARR)
      if (w) main->myClickManager->removeEventListenerAll(w.get());
  }
  for (auto& w : WAKU_ARR)
    if (w) w->_remove();
  WAKU_ARR = {};
  removeChildren();
}
