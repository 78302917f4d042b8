/*
 * Drives the scene curtain by frame scripts: parked and hidden on frame 1, shown on frame 2,
 * stopped and detached on frame 18. `create` ensures the library has the symbol, binds it to this
 * class and then makes the clip.
 */
#include "game/system/Loading.h"

#include "runtime/container.h"
#include "runtime/library.h"
#include "runtime/asset_needs.h"
#include "runtime/log.h"

namespace {
// The switch waits on curtain frames 10, 11 and 18 and sets the frame of `_in`.
rt::AssetNeeds curtainNeeds{{"Loading", {"_in"}, {}, 18, {}, {}, "SceneController curtain"}};
rt::AssetNeeds curtainInNeeds{{"LoadingIn", {}, {}, 2, {}, {}, "SceneController curtain"}};
}  // namespace

Loading::Loading() {
  addFrameScript(1, [this] {
    stop();
    setVisible(false);
    setX(-3000);
  });
  addFrameScript(2, [this] {
    setVisible(true);
    setPosition(320, 560);
  });
  addFrameScript(18, [this] {
    stop();
    // Kept last because the parent may hold the final reference to this clip.
    if (parent()) parent()->removeChild(this);
  });
}

std::shared_ptr<Loading> Loading::create(rt::Library& library) {
  if (!library.hasSymbol(SYMBOL)) {
    rt::logMessage("asset library has no curtain clip \"Loading\"; using a plain one");
    rt::Timeline in;
    in.symbol = "LoadingIn";
    in.frames = 2;
    rt::FrameAction stopHere;
    stopHere.kind = rt::FrameAction::Kind::Stop;
    // Without this stop the child would run on through its two looks by itself.
    in.actions[1].push_back(stopHere);
    library.addSymbol(in);
    rt::Timeline t;
    t.symbol = SYMBOL;
    // Has to reach 18, or the script that detaches the curtain would never run.
    t.frames = 18;
    rt::Placement p;
    p.name = "_in";
    p.symbol = "LoadingIn";
    t.placements.push_back(p);
    library.addSymbol(t);
  }
  library.registerClass<Loading>(SYMBOL);
  auto made = library.createAs<Loading>(SYMBOL);
  return made ? made : std::make_shared<Loading>();
}

std::shared_ptr<rt::Clip> Loading::inClip() const { return find<rt::Clip>("_in"); }
