// The stage kit: waits in frames, the sound table, binding by path, tap areas and the fade
// sequence with its variants, on a small stage made in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/lib/SoundMaster.h"
#include "game/main/Main.h"
#include "game/stage/STAGE_BREAK.h"
#include "game/stage/StageKit.h"
#include "game/system/MyClickManager.h"
#include "runtime/fakes.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

#include <nlohmann/json.hpp>

namespace {

// A stage with a person, a tap area and a fade clip; three faded routes and a single-route
// stage mode. Events are logged with the tick they came on.
class KitStage : public StageKit {
 public:
  // The route numbers and STEP_AFTER need only differ from each other and from the kit's fade
  // steps, since the switch in _loop and the route table tell them apart by value.
  static constexpr const char* SYMBOL = "STAGE_KITTEST";
  static constexpr int ROUTE_STRAIGHT = 100;
  static constexpr int ROUTE_DELAY_TICK = 200;
  static constexpr int ROUTE_BLACK_PAUSE = 300;
  static constexpr int STEP_AFTER = 900;
  static constexpr int FADE_IN = STEP_FADE_IN;
  static constexpr int FADE_OUT = STEP_FADE_OUT;

  // Only declared here. The definition follows the class, where pointers to its members can be
  // formed.
  static const StageClips<KitStage> CLIPS;

  std::string stageName() const override { return SYMBOL; }
  // Gives the kit the three bound clips, so it must run after they are bound. The 7 is the value
  // takeTap later returns for a tap on the area.
  void _start() override {
    setWaiting(personMC);
    addTapArea(hitMC, 7, true);
    setFade(fade);
  }
  void _loop() override {
    // Counted before anything else, so events carry tick numbers from 1: black@43 means the 43rd
    // call of _loop.
    ++tick;
    mcMove();
    // Taken on each tick, whatever the step. Taking empties the latch, so lastTap falls back to 0
    // on the next tick without a new tap.
    lastTap = takeTap();
    switch (animStat) {
      case STEP_FADE_IN:
      case STEP_FADE_OUT:
      case STEP_FADE_DELAY:
        // The single form is given its callbacks directly and needs no route number. The other
        // form looks up the route in the table by the step the fade was started from.
        if (single)
          fadeTickSingle([this] { log("black"); }, [this] { log("cleared"); changeAnimStat(STEP_AFTER); });
        else
          fadeTick(routes());
        return;
      default:
        return;
    }
  }
  // The three routes share their callbacks and differ only in kind, so the logged ticks compare
  // the kinds alone. The cleared callback itself moves the stage on to STEP_AFTER; a Straight
  // route never logs a delay.
  std::vector<FadeRoute> routes() {
    auto black = [this] { log("black"); };
    auto delayed = [this] { log("delay"); };
    auto cleared = [this] { log("cleared"); changeAnimStat(STEP_AFTER); };
    return {{ROUTE_STRAIGHT, FadeKind::Straight, black, delayed, cleared},
            {ROUTE_DELAY_TICK, FadeKind::DelayTick, black, delayed, cleared},
            {ROUTE_BLACK_PAUSE, FadeKind::BlackPause, black, delayed, cleared}};
  }
  // The order matters: the route step is set first, because the fade then keeps it in oldAnimStat,
  // and the starting count is in place before the fade begins.
  void beginRoute(int route, int delay, bool withoutHold = false) {
    changeAnimStat(route);
    delayCnt = delay;
    if (withoutHold)
      fadeStartWithoutHold();
    else
      fadeStart();
  }
  void setFadeForTest() { setFade(nullptr); }
  void log(const std::string& what) { events.push_back(what + "@" + std::to_string(tick)); }

  int step() const { return animStat; }
  int oldStep() const { return oldAnimStat; }
  int delay() const { return delayCnt; }
  int steps() const { return fadeSteps(); }
  int wait(double k) const { return waitFrames(k); }

  std::shared_ptr<rt::Clip> personMC, hitMC, fade;
  std::vector<std::string> events;
  int tick = 0;
  int lastTap = 0;
  // Chooses between the two fade forms in _loop. It has to be set before a route begins, so that
  // one fade is not ticked by both.
  bool single = false;
};

// Ties each member to the name of its placement in the stage symbol. A name that is not found
// there makes StageKit::make return null.
const StageClips<KitStage> KitStage::CLIPS{{
    {&KitStage::personMC, "_personMC"},
    {&KitStage::hitMC, "_personHitAreaMC"},
    {&KitStage::fade, "_fadeMC"},
}};

// Makes a symbol holding one rectangle from the origin. The size matters for the tap area, because
// a pointer has to land inside it.
rt::Timeline box(const std::string& name, int frames, double w, double h) {
  rt::Timeline t;
  t.symbol = name;
  t.frames = frames;
  rt::Drawing d;
  d.rect = {0, 0, w, h};
  t.drawings.push_back(d);
  return t;
}

rt::Placement place(const std::string& name, const std::string& symbol, double x, double y) {
  rt::Placement p;
  p.name = name;
  p.symbol = symbol;
  p.x = x;
  p.y = y;
  return p;
}

// Builds a runtime with just enough art and sound for the kit. The stage symbol is registered
// before any test builds a stage, because binding looks its paths up in the library.
class StageKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.stage().addChild(main);
    main->myClickManager = std::make_shared<MyClickManager>(0);
    auto errors = runtime.library().loadJson(nlohmann::json::parse(R"({"sounds": {
        "SE_EAT": {"tone": 400, "ms": 200}, "SE_BALL": {"tone": 500, "ms": 200},
        "BGM_MAIN": {"tone": 262, "ms": 2000, "music": true}}})"),
                                             "kit.json");
    ASSERT_TRUE(errors.empty());
    main->soundMaster = std::make_shared<SoundMaster>(main.get());
    runtime.library().addSymbol(box("KitPersonMC", 8, 100, 200));
    runtime.library().addSymbol(box("KitHitMC", 1, 100, 200));
    runtime.library().addSymbol(box("KitFadeMC", 1, 640, 1120));
    rt::Timeline stage;
    stage.symbol = KitStage::SYMBOL;
    // The person and the tap area share one spot: 100 by 200 placed at 100, 300 has its centre at
    // 150, 400, the point that the tap test presses.
    stage.placements = {place("_personMC", "KitPersonMC", 100, 300), place("_personHitAreaMC", "KitHitMC", 100, 300),
                        place("_fadeMC", "KitFadeMC", 0, 0)};
    runtime.library().addSymbol(stage);
  }

  // Returns null when the clips can't be bound, so tests check the result before use. A built
  // stage is added to main first and started afterwards.
  std::shared_ptr<KitStage> build() {
    auto s = StageKit::make<KitStage>();
    if (s) {
      main->addChild(s);
      s->_start();
    }
    return s;
  }
  // One tick of the stage as the play scene gives it.
  void ticks(KitStage& s, int n) {
    // Calls _loop directly instead of advancing the runtime, so the tick count is exact.
    for (int i = 0; i < n; ++i) s._loop();
  }

  // Declared before main, which is constructed from it and so must be destroyed first.
  rt::Runtime runtime;
  std::shared_ptr<Main> main = std::make_shared<Main>(runtime);
};

TEST(StageKitWaits, FramesAreWholeMultiplesOrCutTowardZero) {
  // The cut shows in 24 x 1.8 = 43.2, which gives 43, and 24 x 0.3 = 7.2, which gives 7. The case
  // 100 x 0.57 guards whole results: in doubles the product falls just below 57, and a bare cast
  // would make it 56.
  struct Case {
    int fps;
    double k;
    int frames;
  } cases[] = {{24, 1, 24}, {24, 5, 120}, {24, 1.8, 43}, {24, 2.5, 60}, {24, 0.3, 7},
               {24, 1.5, 36}, {30, 0.5, 15}, {100, 0.57, 57}, {24, 0, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " x " + std::to_string(c.k));
    EXPECT_EQ(fpsFrames(c.fps, c.k), c.frames);
  }
}

TEST_F(StageKitTest, SoundTablePlaysStopsAndLeavesUnknownLabelsAlone) {
  StageSoundTable table = {
      {"SE_EAT_1", {StageSound::play("SE_EAT")}},
      {"STOP_SE_BALL", {StageSound::stop("SE_BALL")}},
      {"STOP_ALL", {StageSound::stop("SE_EAT"), StageSound::stop("SE_BALL")}},
  };
  auto* fake = runtime.fakeSound();
  ASSERT_NE(fake, nullptr);
  SoundMaster& sm = *main->soundMaster;
  EXPECT_TRUE(runStageSound(table, "SE_EAT_1", sm));
  ASSERT_NE(fake->latest("SE_EAT"), nullptr);
  EXPECT_TRUE(fake->latest("SE_EAT")->playing);
  // SE_EAT is a real sound but not a label in this table, so nothing runs and the call returns
  // false.
  EXPECT_FALSE(runStageSound(table, "SE_EAT", sm)) << "the table decides, not the form of the name";
  EXPECT_FALSE(runStageSound(table, "", sm));
  runStageSound(table, "SE_EAT_1", sm);
  sm.playSE("SE_BALL");
  // One label may carry several actions, and both must run: the two sounds were started just above
  // so that each stop has something to end.
  EXPECT_TRUE(runStageSound(table, "STOP_ALL", sm));
  EXPECT_FALSE(fake->latest("SE_EAT")->playing);
  EXPECT_FALSE(fake->latest("SE_BALL")->playing);
}

TEST_F(StageKitTest, UsualFormsFillTheTableWithoutOverridingIt) {
  StageSoundTable table = {{"SE_EAT_2", {StageSound::stop("SE_BALL")}}};
  addSoundCopies(table, "SE_EAT", 3);
  addSoundStop(table, "SE_BALL");
  // Three copies and one stop make four entries, because SE_EAT_2 was there already and is counted
  // once.
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table.at("SE_EAT_1").front().kind, StageSound::Kind::PlaySE);
  EXPECT_EQ(table.at("SE_EAT_3").front().name, "SE_EAT");
  EXPECT_EQ(table.at("SE_EAT_2").front().kind, StageSound::Kind::StopSE) << "the table's own entry stays";
  EXPECT_EQ(table.at("STOP_SE_BALL").front().kind, StageSound::Kind::StopSE);
  EXPECT_EQ(table.count("SE_EAT_4"), 0u);
}

TEST_F(StageKitTest, MissingPathMeansTheStageIsNotBuiltAndTheLogNamesIt) {
  rt::Timeline broken;
  broken.symbol = KitStage::SYMBOL;
  broken.placements = {place("_personMC", "KitPersonMC", 0, 0)};
  // Replace the stage's art with one that lacks the tap area and the fade clip.
  std::vector<std::string> lines;
  // The sink writes into a local vector, so it is taken off again before the first assertion that
  // could leave the test early.
  rt::setLogSink([&](const std::string& l) { lines.push_back(l); });
  runtime.library().addSymbol(broken);
  auto s = StageKit::make<KitStage>();
  rt::setLogSink(nullptr);
  EXPECT_EQ(s, nullptr);
  ASSERT_FALSE(lines.empty());
  // Both missing names must stand in the same last line, so binding has to go through the whole
  // list and not give up at the first gap.
  EXPECT_NE(lines.back().find("_personHitAreaMC"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("_fadeMC"), std::string::npos) << lines.back();
}

// Made with make_shared instead of StageKit::make, so no clip is bound. Each call the play scene
// might still give must then return without touching one, and the step stays where it began.
TEST_F(StageKitTest, AStageMadeWithoutTheKitStaysIdleInsteadOfCrashing) {
  auto s = std::make_shared<STAGE_BREAK>();
  main->addChild(s);
  EXPECT_FALSE(s->isBuilt());
  s->_start();
  s->_loop();
  s->tutorialTouch();
  EXPECT_FALSE(s->hitCheck(nullptr));
  EXPECT_EQ(s->getAnimStat(), STAGE_BREAK::STEP_OP);
  s->_remove();
}

TEST_F(StageKitTest, StartingStatesAndTapLatch) {
  auto s = build();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isBuilt());
  EXPECT_TRUE(s->personMC->visible());
  EXPECT_TRUE(s->personMC->isPlaying());
  EXPECT_FALSE(s->personMC->mouseEnabled());
  EXPECT_FALSE(s->fade->visible());
  // A tap on the area reaches the stage's latch through the real pointer path, and the tick
  // takes it once.
  runtime.pointer().press(150, 400);
  runtime.pointer().release(150, 400);
  runtime.advanceMs(2);
  s->_loop();
  EXPECT_EQ(s->lastTap, 7);
  s->_loop();
  EXPECT_EQ(s->lastTap, 0);
}

// Fade timing at 24 fps: twenty rising ticks, the hold, the swap, twenty falling ticks.
TEST_F(StageKitTest, FadeVariantsTickByTick) {
  // The numbers add up from the swap. Straight clears at 43 + 20 = 63; the delay tick adds one, so
  // 44 + 20 = 64; the black pause adds 24, so 43 + 24 = 67 and 67 + 20 = 87. Without the hold the
  // swap is at 20, whatever count was passed in, even 30.
  struct Case {
    const char* what;
    int route;
    int delay;
    bool withoutHold;
    std::vector<std::string> events;
  } cases[] = {
      // Alpha reaches 1 on tick 20 (delayCnt 1); held until delayCnt is 24: tick 43.
      {"plain", KitStage::ROUTE_STRAIGHT, 0, false, {"black@43", "cleared@63"}},
      // Entered with delayCnt 10: held 14 black ticks.
      {"entered with a count", KitStage::ROUTE_STRAIGHT, 10, false, {"black@33", "cleared@53"}},
      // Without the hold the swap comes on the first black tick.
      {"without the hold", KitStage::ROUTE_STRAIGHT, 0, true, {"black@20", "cleared@40"}},
      {"delay tick", KitStage::ROUTE_DELAY_TICK, 0, false, {"black@43", "delay@44", "cleared@64"}},
      // A black pause holds fps ticks in STEP_FADE_DELAY.
      {"black pause", KitStage::ROUTE_BLACK_PAUSE, 0, false, {"black@43", "delay@67", "cleared@87"}},
      {"black pause without the hold", KitStage::ROUTE_BLACK_PAUSE, 30, true, {"black@20", "delay@44", "cleared@64"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = build();
    ASSERT_NE(s, nullptr);
    s->beginRoute(c.route, c.delay, c.withoutHold);
    EXPECT_TRUE(s->fade->visible());
    EXPECT_EQ(s->fade->alpha(), 0);
    // The limit of 120 lies above the longest case, 87 ticks, so a sequence that never ends fails
    // the checks below instead of hanging.
    for (int i = 0; i < 120 && s->step() != KitStage::STEP_AFTER; ++i) {
      s->_loop();
      if (s->step() == KitStage::FADE_IN && s->steps() == FADE_STEPS) {
        // Compared exactly, because a sum of twenty steps of a twentieth can miss 1 by a rounding
        // error and leave the stage faintly visible.
        EXPECT_EQ(s->fade->alpha(), 1.0) << "exactly black, not nearly";
      }
      if (s->events.size() == 1 && s->events[0].rfind("black", 0) == 0 && s->step() != KitStage::STEP_AFTER) {
        // Throughout the sequence oldAnimStat names the route.
        EXPECT_EQ(s->oldStep(), c.route);
      }
    }
    EXPECT_EQ(s->events, c.events);
    EXPECT_EQ(s->step(), KitStage::STEP_AFTER);
    EXPECT_FALSE(s->fade->visible());
    EXPECT_EQ(s->fade->alpha(), 1) << "the fade clip is left at alpha 1, hidden";
    // The count must be back at 0, or the next wait that uses it would start partway through.
    EXPECT_EQ(s->delay(), 0);
    s->_remove();
    main->removeChild(s.get());
  }
}

TEST_F(StageKitTest, SwapStopsTheWholeStageTree) {
  auto s = build();
  ASSERT_NE(s, nullptr);
  s->beginRoute(KitStage::ROUTE_STRAIGHT, 0);
  // Stops one tick short of the swap at 43, so the next tick alone must account for the person's
  // clip standing still.
  ticks(*s, 42);
  EXPECT_TRUE(s->personMC->isPlaying());
  ticks(*s, 1);
  EXPECT_EQ(s->events, std::vector<std::string>{"black@43"});
  EXPECT_FALSE(s->personMC->isPlaying());
  EXPECT_EQ(s->step(), KitStage::FADE_OUT);
}

TEST_F(StageKitTest, SingleRouteFadeChangesStepsThroughChangeAnimStat) {
  auto s = build();
  ASSERT_NE(s, nullptr);
  s->single = true;
  s->beginRoute(KitStage::ROUTE_STRAIGHT, 0);
  ticks(*s, 43);
  EXPECT_EQ(s->step(), KitStage::FADE_OUT);
  // The single form goes through changeAnimStat, so oldAnimStat holds the previous fade step here
  // and no longer the route, unlike in the table form.
  EXPECT_EQ(s->oldStep(), KitStage::FADE_IN);
  ticks(*s, 20);
  EXPECT_EQ(s->events, (std::vector<std::string>{"black@43", "cleared@63"}));
  EXPECT_EQ(s->oldStep(), KitStage::FADE_OUT);
}

TEST_F(StageKitTest, WithoutAFadeClipTheRouteStepStays) {
  auto s = build();
  ASSERT_NE(s, nullptr);
  // _start has already handed the clip to the kit, so clearing the member is not enough; setFade
  // has to be called again with null.
  s->fade.reset();
  s->setFadeForTest();
  s->beginRoute(KitStage::ROUTE_STRAIGHT, 0);
  EXPECT_EQ(s->step(), KitStage::ROUTE_STRAIGHT);
}

}  // namespace
