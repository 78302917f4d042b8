/*
 * Keeps the bookkeeping that concrete stages build on: the item list, the pausing of clips, the
 * screen shake and the step number. animStat is the shared state of the step machine, and
 * gotoResult and fadeStart move it through changeAnimStat. pushAnimMC has to register a clip
 * before mcAllStop can find it, and mcMove restarts what that pause stopped. startShakeScreen
 * plans a shake, which then advances by one position per call of shakeAnimLoop.
 */
#include "game/stage/STAGE_BASE.h"

#include <algorithm>

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

STAGE_BASE::STAGE_BASE() : main(Main::getInstance()) {
  // Without Main, its tables or its Pro the field keeps the 0 from its declaration, which stands
  // for no start button.
  if (main && main->_tables && main->pro) isStartBtn = main->_tables->getStageIsStartBtn(main->pro->getStageSelectNo());
  // The shake: a jolt up, a bounce right, two smaller jolts, back to rest.
  ZIKO_ANIM_X = {0.45, 4, 1, 0.5, 0};
  // Both lists pair up by index, and the closing 0, 0 brings the stage back to the spot where the
  // shake began.
  ZIKO_ANIM_Y = {-8.5, 3, -7, -3.5, 0};
}

STAGE_BASE::~STAGE_BASE() = default;

void STAGE_BASE::_loop() { itemGetCloseFlg = 0; }

void STAGE_BASE::onActivate() {
  // Coming back from the background resumes every sound; a paused stage stays silent.
  if (allStopFlg > 0 && main && main->soundMaster) main->soundMaster->chudanSEAll();
}

// --- hand-over

void STAGE_BASE::setHeaderMC(const std::shared_ptr<rt::Container>& header) {
  headerMC = header;
  soundBtn = header ? header->find<rt::Container>("_soundBtn") : nullptr;
  menuBtn = header ? header->find<rt::Container>("_menuBtn") : nullptr;
}

void STAGE_BASE::setHeaderFooter(const std::shared_ptr<rt::Container>& header,
                                 const std::shared_ptr<rt::Container>& footer) {
  headerMC = header;
  footerMC = footer;
}

void STAGE_BASE::setUpDownBtn(const std::shared_ptr<rt::DisplayObject>& up,
                              const std::shared_ptr<rt::DisplayObject>& down) {
  upButton = up;
  downButton = down;
}

void STAGE_BASE::setStartBtn(const std::shared_ptr<rt::Container>& btn) {
  startBtn = btn;
  // The face must exist by now: when setStartBtnBmp has not run, the button keeps its own child 0
  // instead of swapping it.
  if (!btn || !startBtnBmp) return;
  if (btn->numChildren() > 0) btn->removeChild(btn->childAt(0).get());
  btn->addChildAt(startBtnBmp, 0);
}

// --- items

void STAGE_BASE::initItemArr(int n) {
  // Slot 0 stays unused so that item numbers index directly: n = 2 gives three slots, with 1 and 2
  // in use. A negative n counts as 0.
  ITEM_NUM = std::max(0, n);
  ITEM_GET_ARR.assign(std::size_t(ITEM_NUM) + 1, 0);
}

void STAGE_BASE::getItem(int n) {
  if (n >= 1 && n <= ITEM_NUM) ITEM_GET_ARR[std::size_t(n)] = 1;
  getItemNo = n;
}

void STAGE_BASE::getNoPopItem(int n) {
  if (n >= 1 && n <= ITEM_NUM) ITEM_GET_ARR[std::size_t(n)] = 1;
  // Several items got in one tick pile up in this list, while getItemNo holds just the latest
  // number.
  if (!getNoPopItemNoArr) getNoPopItemNoArr.emplace();
  getNoPopItemNoArr->push_back(n);
}

bool STAGE_BASE::getHaveItem(int n) const {
  if (n < 1 || n > ITEM_NUM) return false;
  return ITEM_GET_ARR[std::size_t(n)] > 0;
}

// --- start button

void STAGE_BASE::setStartBtnBmp(const std::string& name) {
  if (startBtnBmp) return;
  rt::BitmapDataPtr data;
  if (main && main->bitmapDataMaster) data = main->bitmapDataMaster->getOtherBmpTag(name);
  // A name the library lacks gives an empty face: the button then shows nothing.
  if (!data) data = std::make_shared<rt::BitmapData>(0, 0);
  startBtnBmp = std::make_shared<rt::Bitmap>(data);
  // Centres the face on the button's origin: a 100 by 40 bitmap goes to -50, -20.
  startBtnBmp->setPosition(-data->width() / 2.0, -data->height() / 2.0);
}

void STAGE_BASE::startBtnVisible(bool visible) {
  if (startBtn) startBtn->setVisible(visible);
}

// --- tiles and buttons

void STAGE_BASE::moveBtnVisible(bool visible, int no) {
  if (no == 2)
    moveBtnCheckFlg = 2;
  else
    moveBtnCheckFlg = visible ? 3 : 1;
}

void STAGE_BASE::endFooterDown() {
  footerCheckFlg = 2;
  moveBtnVisible(false);
}

// --- steps

void STAGE_BASE::changeAnimStat(int step) {
  oldAnimStat = animStat;
  animStat = step;
}

void STAGE_BASE::gotoResult(const std::string& tag) {
  endTag = tag;
  changeAnimStat(STEP_END);
}

void STAGE_BASE::fadeStart() {
  if (!fadeMC) return;
  fadeMC->setVisible(true);
  fadeMC->setAlpha(0);
  changeAnimStat(STEP_FADE_IN);
}

// --- pause registry

void STAGE_BASE::pushAnimMC(const std::shared_ptr<rt::Clip>& clip) {
  if (!clip) return;
  // A second clip under a known name takes over that entry, so a name is held once. The weak
  // pointers do not keep clips alive.
  for (auto& entry : ANIM_MC_ARR) {
    if (entry.first == clip->name()) {
      entry.second = clip;
      return;
    }
  }
  ANIM_MC_ARR.emplace_back(clip->name(), clip);
}

void STAGE_BASE::stopWalk(rt::Container* parent) {
  for (const auto& child : parent->children()) {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(child);
    if (!clip) continue;
    // The walk goes on below a stopped clip too, since its nested clips may be running by
    // themselves.
    stopWalk(clip.get());
    if (clip->isPlaying()) {
      MOVE_ANIM_MC_ARR.push_back(clip);
      clip->stop();
    }
  }
}

void STAGE_BASE::mcAllStop() {
  // A second pause must not get past this: it would clear the resume list and find the clips
  // already stopped, so mcMove would restart nothing.
  if (allStopFlg > 0) return;
  if (main && main->soundMaster) main->soundMaster->chudanSEAll();
  allStopFlg = 1;
  MOVE_ANIM_MC_ARR.clear();
  for (auto& entry : ANIM_MC_ARR) {
    auto clip = entry.second.lock();
    if (!clip) continue;
    if (clip->isPlaying()) {
      MOVE_ANIM_MC_ARR.push_back(clip);
      clip->stop();
    }
    stopWalk(clip.get());
  }
}

void STAGE_BASE::mcMove() {
  if (allStopFlg == 0) return;
  if (main && main->soundMaster) main->soundMaster->rePlaySEAll();
  allStopFlg = 0;
  for (auto& weak : MOVE_ANIM_MC_ARR)
    if (auto clip = weak.lock()) clip->play();
  MOVE_ANIM_MC_ARR.clear();
}

// --- shake

void STAGE_BASE::startShakeScreen() {
  // Starting again in mid-shake would take a displaced position as the resting point and leave the
  // stage off its place.
  if (zikoFlg > 0) return;
  zikoFlg = 1;
  zikoCnt = 0;
  zikoAnimPos.clear();
  // With the stage at 10, 20 the plan is 10.45, 11.5, then 14, 23, then 11, 13, then 10.5, 16.5
  // and last 10, 20.
  for (std::size_t i = 0; i < ZIKO_ANIM_X.size() && i < ZIKO_ANIM_Y.size(); ++i)
    zikoAnimPos.push_back({x() + ZIKO_ANIM_X[i], y() + ZIKO_ANIM_Y[i]});
}

void STAGE_BASE::shakeAnimLoop() {
  if (zikoFlg == 0) return;
  ++zikoCnt;
  if (std::size_t(zikoCnt) <= zikoAnimPos.size()) {
    const rt::Point& p = zikoAnimPos[std::size_t(zikoCnt) - 1];
    setPosition(p.x, p.y);
  }
  // The tick that sets the last position also ends the shake, the fifth with the default lists; an
  // empty plan ends on the first tick.
  if (std::size_t(zikoCnt) >= zikoAnimPos.size()) {
    zikoFlg = 0;
    zikoCnt = 0;
  }
}

// --- sound

void STAGE_BASE::soundControler(const std::string& label) {
  static const char* const kBaseSounds[] = {"SE_CHAR_TAP",    "SE_CAMERA",    "SE_ITEM_GET",
                                            "SE_STAGE_KAIHO", "SE_START_BTN", "SE_BUTTON"};
  if (label.empty() || !main || !main->soundMaster) return;
  for (const char* name : kBaseSounds)
    if (label == name) {
      main->soundMaster->playSE(label);
      return;
    }
}

// --- teardown

void STAGE_BASE::_remove() {
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
  Tutility::_stopAllMovieClips(this);
  ANIM_MC_ARR.clear();
  MOVE_ANIM_MC_ARR.clear();
  if (startBtnBmp && startBtn) {
    startBtn->removeChild(startBtnBmp.get());
    startBtn->removeChildren();
  }
  startBtnBmp.reset();
  startBtn.reset();
  addToButton.reset();
  upButton.reset();
  downButton.reset();
  soundBtn.reset();
  menuBtn.reset();
  headerMC.reset();
  footerMC.reset();
  ZIKO_ANIM_X.clear();
  ZIKO_ANIM_Y.clear();
  zikoAnimPos.clear();
  zikoFlg = 0;
  GOSEI_ARR.reset();
  fadeMC.reset();
  removeChildren();
}
