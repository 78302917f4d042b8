/*
 * Holds the four shared parts of a result panel: subclasses pass them in through the setters,
 * which store even a null pointer, so later uses must test for it.
 */
#include "game/mc/StageResultBase.h"

#include "game/lib/Tutility.h"
#include "game/main/Main.h"

StageResultBase::StageResultBase() : main(Main::getInstance()) {}

StageResultBase::~StageResultBase() = default;

void StageResultBase::setTitle(const std::shared_ptr<rt::Clip>& mc) {
  titleMC = mc;
  if (!mc) return;
  Tutility::toEnabled(mc, false);
  Tutility::_stopAllMovieClips(mc);
  if (mc->totalFrames() >= 2) mc->gotoAndStop(2);
}

void StageResultBase::setSh(const std::shared_ptr<rt::Clip>& mc) {
  shMC = mc;
  if (mc) Tutility::toEnabled(mc, false);
}

void StageResultBase::setAdWaku(const std::shared_ptr<rt::Clip>& mc) {
  adWakuMC = mc;
  if (mc) Tutility::toEnabled(mc, false);
}

void StageResultBase::setEffect(const std::shared_ptr<rt::Clip>& mc) {
  effectMC = mc;
  if (!mc) return;
  Tutility::toEnabled(mc, false);
  Tutility::_stopAllMovieClips(mc);
  // The subclasses' startTitleLogoAnim begins from this same frame.
  if (mc->totalFrames() >= 2) mc->gotoAndStop(2);
}

// Adds to the current y, so calls accumulate: a part at 100 moved by -253 goes to -153, and a
// second call takes it to -406.
void StageResultBase::moveY(const std::string& part, double dy) {
  if (auto p = findPath(part)) p->setY(p->y() + dy);
}

void StageResultBase::sinsaMode() {
  if (adWakuMC) adWakuMC->setVisible(false);
}

void StageResultBase::_remove() {
  titleMC.reset();
  shMC.reset();
  adWakuMC.reset();
  effectMC.reset();
  removeChildren();
}
