#include "game/mc/SogankyoUpMC.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"

namespace {

std::vector<std::string> neededPaths() {
  std::vector<std::string> paths = {"_haikeiMC", "_buttonAnimMC._closeBtnMC", "_coinMC", "_kanransyaMC",
                                    "_kanransyaMC._hasiraMC"};
  for (int i = 1; i <= SogankyoUpMC::WAGON_MAX; ++i) {
    std::string wagon = "_kanransyaMC._wagon" + std::to_string(i) + "MC";
    paths.push_back(wagon);
    paths.push_back(wagon + "._mc._hitAreaMC");
  }
  return paths;
}

// What the view keys on in its art.
const rt::AssetNeeds kNeeds{{
    .symbol = SogankyoUpMC::SYMBOL,
    .paths = neededPaths(),
    .labels = {"POP_OPEN", "POP_CLOSE", "_coinMC:SE_OKANE_IN"},
    .minFrames = SogankyoUpMC::FRAME_CLOSED,
    .sounds = {"SE_OKANE_IN", "SE_BUTTON"},
    .owner = SogankyoUpMC::SYMBOL,
    // The coin dropped into the slot plays to its end and stays there.
    .ends = {"_coinMC"},
}};

// Angles move in steps of 0.5 from multiples of 22.5, so one decimal writes them exactly.
std::string angleKey(double angle) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", angle);
  return text;
}

std::string wagonName(int i) { return "_wagon" + std::to_string(i) + "MC"; }

// Shown only near angle 0: the binoculars see the right edge of the wheel.
bool inView(double angle) { return angle < 30 || angle > 330; }

}  // namespace

void SogankyoUpMC::registerClasses(rt::Library& lib) { lib.registerClass<SogankyoUpMC>(SYMBOL); }

SogankyoUpMC::SogankyoUpMC() {
  main = Main::getInstance();

  // 1. The open pose and the closed end of the view's own timeline.
  addFrameScript(FRAME_OPEN, [this] { stop(); });
  addFrameScript(FRAME_CLOSED, [this] {
    stop();
    setVisible(false);
  });

  // 2. Closed: hidden, waiting at the start of the opening. The view is not owned yet, so it
  // cannot jump itself here (a jump runs the frame's actions on a held reference); it stands
  // on its first frame, and every opening jumps to "POP_OPEN" anyway.
  setVisible(false);
  stop();

  // 3. The empty coin slot; no wheel until a coin is in.
  coinMC = find<rt::Clip>("_coinMC");
  kanransyaMC = find<rt::Clip>("_kanransyaMC");
  hasiraMC = kanransyaMC ? kanransyaMC->find<rt::Clip>("_hasiraMC") : nullptr;
  closeBtnMC = findPath("_buttonAnimMC._closeBtnMC");
  if (coinMC) coinMC->gotoAndStop(coinMC->totalFrames());
  if (kanransyaMC) kanransyaMC->setVisible(false);
  Tutility::toEnabled(hasiraMC, false);

  int missing = 0;
  for (int i = 1; i <= WAGON_MAX; ++i) {
    wagonMCArr[std::size_t(i)] = kanransyaMC ? kanransyaMC->find<rt::Clip>(wagonName(i)) : nullptr;
    if (!wagonMCArr[std::size_t(i)]) ++missing;
  }
  if (!coinMC || !kanransyaMC || !hasiraMC || !closeBtnMC || missing > 0)
    rt::logMessage("SogankyoUpMC: the art lacks part of the view (" + std::to_string(missing) +
                   " wagons missing); what is missing stays still");

  // 4. The radius as placed: the hub to wagon 1.
  auto& first = wagonMCArr[1];
  if (hasiraMC && first) kanranHankei = std::hypot(first->x() - hasiraMC->x(), first->y() - hasiraMC->y());

  // 5. Wagon i starts at 360 - (i - 1) x 22.5: wagon 1 at angle 0 (written 360), right of the hub.
  for (int i = 1; i <= WAGON_MAX; ++i) {
    wagonRotationArr[std::size_t(i)] = 360.0 - (i - 1) * (360.0 / WAGON_MAX);
    storePosition(wagonRotationArr[std::size_t(i)]);
    placeWagon(i);
  }
  // The wagons wait still, so the wheel shows nothing out of view when it first appears.
  playWagons(false);

  // 6. Taps: the close button and the rabbit's wagon.
  auto& rabbitWagon = wagonMCArr[std::size_t(usagiWagonNo)];
  usagiMC = rabbitWagon ? rabbitWagon->find<rt::Clip>("_mc") : nullptr;
  usagiHitAreaMC = usagiMC ? usagiMC->findPath("_hitAreaMC") : nullptr;
  if (main && main->myClickManager) {
    std::weak_ptr<int> cell = buttonFlg;
    auto latchTo = [cell](int code) {
      return [cell, code](const rt::PointerEvent&) {
        if (auto c = cell.lock()) *c = code;
      };
    };
    if (usagiHitAreaMC) main->myClickManager->addEventListener(usagiHitAreaMC, latchTo(BTN_USAGI));
    if (closeBtnMC) main->myClickManager->addEventListener(closeBtnMC, latchTo(BTN_CLOSE));
  }
}

SogankyoUpMC::~SogankyoUpMC() = default;

double SogankyoUpMC::wagonRotation(int i) const {
  if (i < 1 || i > WAGON_MAX) return 0;
  return wagonRotationArr[std::size_t(i)];
}

void SogankyoUpMC::storePosition(double angle) {
  std::string key = angleKey(angle);
  if (wagonPosXArr.count(key)) return;
  double hubX = hasiraMC ? hasiraMC->x() : 0, hubY = hasiraMC ? hasiraMC->y() : 0;
  double rad = angle * std::numbers::pi / 180.0;
  wagonPosXArr[key] = hubX + kanranHankei * std::cos(rad);
  wagonPosYArr[key] = hubY + kanranHankei * std::sin(rad);
}

void SogankyoUpMC::placeWagon(int i) {
  auto& w = wagonMCArr[std::size_t(i)];
  if (!w) return;
  double angle = wagonRotationArr[std::size_t(i)];
  storePosition(angle);
  std::string key = angleKey(angle);
  w->setPosition(wagonPosXArr[key], wagonPosYArr[key]);
  w->setVisible(inView(angle));
}

void SogankyoUpMC::playWagons(bool play) {
  for (int i = 1; i <= WAGON_MAX; ++i)
    if (auto& w = wagonMCArr[std::size_t(i)]) play ? w->play() : w->stop();
}

void SogankyoUpMC::kakudaiStart() {
  if (stat != 0) return;
  // The view opens fresh: nothing tapped before counts.
  *buttonFlg = 0;
  if (hasLabel("POP_OPEN")) gotoAndPlay("POP_OPEN");
  else play();
  stat = 1;
  setVisible(true);
  if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  if (coinInFlg != 0) playWagons(true);
}

bool SogankyoUpMC::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!item || !coinMC) return false;
  rt::Point at{item->x(), item->y()};
  if (item->parent()) at = item->parent()->localToGlobal(at);
  if (!coinMC->hitTestPoint(at.x, at.y)) return false;
  coinMC->gotoAndStop(2);
  Tutility::_playAllMovieClips(coinMC);
  coinInFlg = 1;
  return true;
}

void SogankyoUpMC::play_loop() {
  const int tap = *buttonFlg;
  *buttonFlg = 0;
  // A tap on the view while it closes (or stays closed) is dropped: kept, it would act at
  // the next opening.
  if (stat == 0) return;

  if (coinInFlg == 1) {
    // The coin goes in; at the slot clip's end the wheel comes into view.
    if (coinMC && coinMC->currentLabel() == "SE_OKANE_IN" && main && main->soundMaster)
      main->soundMaster->playSE("SE_OKANE_IN");
    if (!coinMC || coinMC->currentFrame() == coinMC->totalFrames()) {
      if (coinMC) coinMC->setVisible(false);
      if (kanransyaMC) kanransyaMC->setVisible(true);
      coinInFlg = 2;
      playWagons(true);
    }
  } else if (coinInFlg == 2) {
    // Half a degree a tick, anticlockwise on the screen; the hub stays within one turn.
    if (hasiraMC) {
      double r = hasiraMC->rotation() - kanranRotation;
      if (r <= 0) r += 360;
      hasiraMC->setRotation(r);
    }
    for (int i = 1; i <= WAGON_MAX; ++i) {
      double& angle = wagonRotationArr[std::size_t(i)];
      angle -= kanranRotation;
      storePosition(angle);
      if (angle <= 0) angle += 360;
      placeWagon(i);
    }
  }

  if (tap == BTN_CLOSE) {
    stat = 0;
    if (hasLabel("POP_CLOSE")) gotoAndPlay("POP_CLOSE");
    else gotoAndPlay(FRAME_CLOSED);
    if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
    playWagons(false);
    popCloseFlg = 1;
  } else if (tap == BTN_USAGI) {
    // The rabbit leaves the wheel for good; its wagon turns on empty.
    Tutility::toEnabled(usagiHitAreaMC, false);
    if (usagiMC) usagiMC->gotoAndStop(2);
    getItemNo = 1;
  }
}

void SogankyoUpMC::_remove() {
  if (main && main->myClickManager) {
    if (closeBtnMC) main->myClickManager->removeEventListener(closeBtnMC);
    if (usagiHitAreaMC) main->myClickManager->removeEventListener(usagiHitAreaMC);
  }
  *buttonFlg = 0;
  wagonMCArr.fill(nullptr);
  wagonRotationArr.fill(0);
  wagonPosXArr.clear();
  wagonPosYArr.clear();
  coinMC.reset();
  kanransyaMC.reset();
  hasiraMC.reset();
  closeBtnMC.reset();
  usagiMC.reset();
  usagiHitAreaMC.reset();
  stat = 0;
  removeChildren();
}
