/*
 * Runs the review question as three panels of one dialog, one shown at a time. create builds the
 * popup and hooks up its buttons, _open starts it at the question, and _loop turns each press into
 * a panel change, an update of the review state and an analytics event. Missing parts of the art
 * are tolerated throughout.
 */
#include "game/pop/ReviewPop.h"

#include "game/common/MyUtil.h"
#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/main/Main.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyFireBase.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"

namespace {
// These are the paths the constructor looks up; keep the two lists in step.
const rt::AssetNeeds kNeeds{{
    .symbol = ReviewPop::SYMBOL,
    .paths = {"_dialogMC", "_dialogMC._questionMC", "_dialogMC._questionMC._omosiroBtn",
              "_dialogMC._questionMC._madaBtn", "_dialogMC._questionMC._tumaranaBtn", "_dialogMC._reviewMC",
              "_dialogMC._reviewMC._reviewBtn", "_dialogMC._reviewMC._noReviewBtn", "_dialogMC._endMC",
              "_dialogMC._endMC._closeBtn"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "ReviewPop",
}};
}  // namespace

// The class is bound to the symbol before createAs, which asks for that type. The buttons are
// hooked up by listen afterwards and not by the constructor, so an instance made any other way has
// none.
std::shared_ptr<ReviewPop> ReviewPop::create() {
  Main* m = Main::getInstance();
  if (!m) return nullptr;
  rt::Library& lib = m->runtime().library();
  if (!lib.hasSymbol(SYMBOL)) {
    rt::logMessage("ReviewPop: the library has no symbol " + SYMBOL);
    return nullptr;
  }
  lib.registerClass<ReviewPop>(SYMBOL);
  auto pop = lib.createAs<ReviewPop>(SYMBOL);
  if (pop) pop->listen();
  return pop;
}

ReviewPop::ReviewPop() {
  dialogMC = findPath("_dialogMC");
  questionMC = findPath("_dialogMC._questionMC");
  reviewMC = findPath("_dialogMC._reviewMC");
  endMC = findPath("_dialogMC._endMC");
  omosiroBtn = findPath("_dialogMC._questionMC._omosiroBtn");
  madaBtn = findPath("_dialogMC._questionMC._madaBtn");
  tumaranaBtn = findPath("_dialogMC._questionMC._tumaranaBtn");
  reviewBtn = findPath("_dialogMC._reviewMC._reviewBtn");
  noReviewBtn = findPath("_dialogMC._reviewMC._noReviewBtn");
  closeBtn = findPath("_dialogMC._endMC._closeBtn");
  setVisible(false);
}

void ReviewPop::listen() {
  if (main && main->buttonManager) {
    ButtonManager& bm = *main->buttonManager;
    // Holds pointers to the members, so the table copies no shared_ptr.
    const std::pair<std::shared_ptr<rt::DisplayObject>*, int> buttons[] = {
        {&omosiroBtn, BTN_OMOSIRO}, {&madaBtn, BTN_MADA}, {&tumaranaBtn, BTN_TUMARANA},
        {&reviewBtn, BTN_REVIEW},   {&noReviewBtn, BTN_NO_REVIEW}};
    for (auto& [b, code] : buttons) {
      if (!*b) continue;
      bm.addEventListenerDownUp(*b, latch(code), 0.9);
      bm.changeSoundEfect(*b, "SE_BUTTON");
    }
  }
  // The close button goes through addCloseButton, which is why _remove leaves it out of its own
  // loop.
  if (closeBtn) addCloseButton(closeBtn, latch(BTN_CLOSE), 0.9);
}

void ReviewPop::send(const std::string& event) {
  if (main && main->myFireBase) main->myFireBase->send(event);
}

// With a null panel every panel that exists is hidden.
void ReviewPop::showOnly(const std::shared_ptr<rt::DisplayObject>& panel) {
  for (auto* p : {questionMC.get(), reviewMC.get(), endMC.get()})
    if (p) p->setVisible(p == panel.get());
}

void ReviewPop::_open() {
  openCommon();
  if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  // The last use may have ended on another panel, so each opening starts over at the question.
  showOnly(questionMC);
  send("open_review");
}

bool ReviewPop::_loop() {
  if (stat == 0) return false;
  const int flg = btnFlg;
  // Taken once per step, so one press gives one answer.
  btnFlg = 0;
  Pro* pro = main ? main->pro.get() : nullptr;
  switch (flg) {
    case BTN_OMOSIRO:
      showOnly(reviewMC);
      if (pro) pro->setReviewFlg(100);
      send("review_omosiro");
      break;
    case BTN_MADA:
      // The state is read back after it is set, and the event goes out unless it then reads 1.
      // Without play data it is sent too.
      showOnly(endMC);
      if (pro) pro->setReviewFlg(1);
      // Reported only as the final refusal; a first "not sure yet" asks again later.
      if (!pro || pro->getReviewFlg() != 1) send("review_wakaranai");
      break;
    case BTN_TUMARANA:
      showOnly(endMC);
      if (pro) pro->setReviewFlg(100);
      send("review_tumaranai");
      break;
    case BTN_REVIEW:
      // The end panel is already up when the store page is asked for, so the player comes back to
      // it.
      showOnly(endMC);
      if (main) MyUtil::_review(main->runtime().urls(), main->portal());
      if (!pro || pro->getReviewFlg() != 1) send("review_ok");
      break;
    case BTN_NO_REVIEW:
      showOnly(endMC);
      if (!pro || pro->getReviewFlg() != 1) send("review_no");
      break;
    case BTN_CLOSE:
      closeCommon();
      break;
    default:
      break;
  }
  // Codes 1 to 5 are answers; 0 is no press and 6 is the close button. The state is read after the
  // switch, so the trace shows the updated value.
  if (flg >= BTN_OMOSIRO && flg <= BTN_NO_REVIEW && main)
    main->runtime().trace().event("review.answer", {{"answer", std::to_string(flg)},
                                                    {"state", std::to_string(pro ? pro->getReviewFlg() : 0)}});
  // Stays true while the popup is open, even on the step that handles the close press.
  return true;
}

// Listeners go first, while the button pointers still hold; the base class cleans up last.
void ReviewPop::_remove() {
  if (main && main->buttonManager)
    for (auto* b : {&omosiroBtn, &madaBtn, &tumaranaBtn, &reviewBtn, &noReviewBtn})
      if (*b) main->buttonManager->removeEventListenerAll(*b);
  for (auto* p : {&dialogMC, &questionMC, &reviewMC, &endMC, &omosiroBtn, &madaBtn, &tumaranaBtn, &reviewBtn,
                  &noReviewBtn, &closeBtn})
    p->reset();
  BasePop::_remove();
}
