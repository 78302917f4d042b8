// Stage 8, hide and seek in the park, played through the real play scene and the real
// pointer path: the opening on every entry (retry included), each of the four hiding places
// to its ending with the seeker's run, the fade and the crows, the statue that needs two
// taps, the two tree areas, taps lost outside the idle step and the drops it refuses.
#include <gtest/gtest.h>

#include "game/pop/CameraPop.h"
#include "game/stage/STAGE_KAKURENBO.h"
#include "support/stage_items.h"

namespace {

using K = STAGE_KAKURENBO;
constexpr int kStageNo = 8;
constexpr int FADE_IN = 10000, FADE_OUT = 10001, FADE_DELAY = 10002;

class KakurenboPlay : public playfix::StageItemPlay<K, kStageNo, 4> {
 protected:
  // The game after the tutorial, stage 8 entered as from the select (or by retry). Returns
  // once the play scene has settled: on a normal entry the cut-in is over.
  void enter(bool retry = false) {
    if (!game.main) startAfterTutorial(true);
    // The run's sound is longer than the runs, so its stops are heard.
    game.sound().setLength("SE_AZE_RUN", 20000);
    enterPastCutIn(retry);
  }
  // Entered and played through the opening to the idle step.
  void enterIdle(bool retry = false) {
    enter(retry);
    ASSERT_GT(game.framesUntil([&] { return step() == K::STEP_TAIKI; }, 400), 0) << "the opening ends";
  }

  long indexOf(const std::string& name) { return stage->childIndex(stage->findPath(name).get()); }

  // The statue's first tap, played to the end of the head's tumble.
  void knockStatue() {
    tapObject("_sekizoHitAreaMC");
    ASSERT_EQ(stage->getSekizoTapFlg(), 1);
    ASSERT_GT(game.framesUntil([&] { return !clip("_sekizoUeMC").isPlaying(); }, 100), 0);
  }
};

struct Ending {
  const char* name;
  const char* tag;
  const char* area;  // the tap that hides the hero (the statue's second tap)
  bool statueFirst;  // the statue's head knocked aside first
  int sticker;
  int routeStep;
  int delayStep;
  const char* hiding;
  const char* endScene;
};

const Ending kEndings[] = {
    {"Ditch", "BAD1", "_mizoHitAreaMC", false, 1, K::STEP_SH_MIZOGAKURE, K::STEP_SH_MIZOGAKURE_DELAY,
     "_shMizoKakureMC", "_mizoEndMC"},
    {"Statue", "BAD2", "_sekizoHitAreaMC", true, 2, K::STEP_SH_SEKIZOGAKURE, K::STEP_SH_SEKIZOGAKURE_DELAY,
     "_shSekizoKakureMC", "_sekizoEndMC"},
    {"TreeTrunk", "BAD3", "_kiHitAreaMC", false, 3, K::STEP_SH_KIGAKURE, K::STEP_SH_KIGAKURE_DELAY, "_shKiKakureMC",
     "_kiEndMC"},
    {"TreeLeaves", "BAD3", "_ki2HitAreaMC", false, 3, K::STEP_SH_KIGAKURE, K::STEP_SH_KIGAKURE_DELAY,
     "_shKiKakureMC", "_kiEndMC"},
    {"Seeker", "CLEAR1", "_yokyaHitAreaMC", false, 4, K::STEP_SH_YOKYAGAKURE, K::STEP_SH_YOKYAGAKURE_DELAY,
     "_shYokyaKakureMC", "_clearEndMC"},
    // The knocked statue does not bind the player to it.
    {"DitchAfterStatue", "BAD1", "_mizoHitAreaMC", true, 1, K::STEP_SH_MIZOGAKURE, K::STEP_SH_MIZOGAKURE_DELAY,
     "_shMizoKakureMC", "_mizoEndMC"},
    {"SeekerAfterStatue", "CLEAR1", "_yokyaHitAreaMC", true, 4, K::STEP_SH_YOKYAGAKURE,
     K::STEP_SH_YOKYAGAKURE_DELAY, "_shYokyaKakureMC", "_clearEndMC"},
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class KakurenboEnding : public KakurenboPlay, public ::testing::WithParamInterface<Ending> {};

TEST_P(KakurenboEnding, FromTheHidingPlaceToTheResult) {
  const Ending& e = GetParam();
  const bool clear = std::string(e.tag) == "CLEAR1";
  const bool statueRaised = e.routeStep == K::STEP_SH_MIZOGAKURE || e.routeStep == K::STEP_SH_SEKIZOGAKURE;
  enterIdle();
  const int fps = game.main->fps;
  if (e.statueFirst) knockStatue();
  ASSERT_EQ(step(), K::STEP_TAIKI);
  EXPECT_TRUE(queued().empty()) << "the statue's first tap queues nothing";

  tapObject(e.area);
  ASSERT_EQ(step(), e.routeStep);
  EXPECT_EQ(queued(), std::vector<int>{20 + e.sticker}) << "the hiding place's sticker, at the tap";
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip(e.hiding).visible());
  EXPECT_TRUE(clip(e.hiding).isPlaying());
  EXPECT_TRUE(clip("_yokyaOpMC").visible()) << "the seeker still counts";
  EXPECT_EQ(clip("_sekizoHitAreaMC").visible(), e.routeStep != K::STEP_SH_SEKIZOGAKURE);
  if (e.routeStep == K::STEP_SH_MIZOGAKURE) {
    // The cover comes off with the hero's hands, not at the tap.
    EXPECT_TRUE(clip("_mizoNormalMC").visible());
    ASSERT_GT(game.framesUntil([&] { return !clip("_mizoNormalMC").visible(); }, 60), 0);
    EXPECT_EQ(clip(e.hiding).currentLabel(), "MIZO_HAZUSU");
    EXPECT_EQ(playsSinceEntry("SE_KINZOKU_HAZUSU"), 1);
  }

  // He is in place: the seeker runs off, with or without him.
  const std::string run = clear ? "_yokyaClearRunMC" : "_yokyaBadRunMC";
  const std::string other = clear ? "_yokyaBadRunMC" : "_yokyaClearRunMC";
  int runs = playsSinceEntry("SE_AZE_RUN");
  int runStops = callsSinceEntry("stop", "SE_AZE_RUN");
  ASSERT_GT(game.framesUntil([&] { return step() == K::STEP_YOKYA_RUN_MATI; }, 200), 0);
  EXPECT_EQ(clip(e.hiding).currentFrame(), clip(e.hiding).totalFrames());
  EXPECT_FALSE(clip("_yokyaOpMC").visible());
  EXPECT_TRUE(clip(run).visible());
  EXPECT_TRUE(clip(run).isPlaying());
  EXPECT_FALSE(clip(other).visible());
  EXPECT_EQ(clip(e.hiding).visible(), !clear) << "behind the seeker he runs inside the seeker's clip";
  ASSERT_GT(game.framesUntil([&] { return playsSinceEntry("SE_AZE_RUN") > runs; }, 20), 0) << "the run's own sound label";

  // The run ends: the fade starts in the same tick and the running stops.
  ASSERT_GT(game.framesUntil([&] { return step() == FADE_IN; }, 200), 0);
  EXPECT_EQ(clip(run).currentFrame(), clip(run).totalFrames());
  EXPECT_EQ(callsSinceEntry("stop", "SE_AZE_RUN"), runStops + 1);
  auto& end = clip(e.endScene);
  auto& fade = clip("_fadeMC");
  EXPECT_TRUE(fade.visible());
  EXPECT_FALSE(end.visible());

  // Twenty ticks up to black, then the hold of fps ticks; the swap on the last of them.
  int ticks = game.framesUntil([&] { return end.visible(); }, 200);
  EXPECT_EQ(ticks, 20 + fps - 1);
  EXPECT_EQ(step(), FADE_DELAY);
  EXPECT_EQ(fade.alpha(), 1);
  for (const char* still : {"_shOpMC", "_yokyaOpMC", "_kidoriOpMC", "_galOpMC"})
    EXPECT_FALSE(clip(still).isPlaying()) << still << " stopped at black";
  EXPECT_TRUE(clip("_shOpMC").isInside(stage.get())) << "nothing is hidden but by the end scene";
  EXPECT_FALSE(clip(e.endScene).isPlaying()) << "its play waits for the black to clear";
  // The black stays over the art (only the play scene's hidden start button may lie above it).
  for (std::size_t i = std::size_t(indexOf("_fadeMC")) + 1; i < stage->numChildren(); ++i)
    EXPECT_EQ(stage->childAt(i)->name(), "_startBtn");
  if (statueRaised) {
    // The statue stands in front of the end scene, its base over its head.
    EXPECT_GT(indexOf("_sekizoUeMC"), indexOf(e.endScene));
    EXPECT_EQ(indexOf("_sekizoShitaMC"), indexOf("_sekizoUeMC") + 1);
    EXPECT_EQ(indexOf("_fadeMC"), indexOf("_sekizoShitaMC") + 1);
  } else {
    EXPECT_LT(indexOf("_sekizoUeMC"), indexOf(e.endScene));
  }
  game.frames(1);
  EXPECT_EQ(step(), FADE_OUT) << "one delay tick";

  int crows = playsSinceEntry("SE_KARASU");
  int leaves = playsSinceEntry("SE_KUSA_KAKIWAKE");
  ASSERT_GT(game.framesUntil([&] { return step() == e.delayStep; }, 40), 0);
  EXPECT_FALSE(fade.visible());
  EXPECT_EQ(fade.alpha(), 1);
  EXPECT_TRUE(clip(e.endScene).isPlaying());

  if (clear) {
    EXPECT_EQ(playsSinceEntry("SE_KARASU"), crows) << "no crows over the found hero";
    EXPECT_TRUE(clip("_clearEndMC._shMC").isPlaying()) << "the end scene's hero plays with it";
    int shocks = playsSinceEntry("SE_SHOGEKI");
    ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=CLEAR1") > 0; }, 200), 0);
    EXPECT_EQ(clip("_clearEndMC._shMC").currentLabel(), "RESULT_START");
    EXPECT_EQ(playsSinceEntry("SE_SHOGEKI"), shocks + 1) << "the end scene hero's sound label";
  } else {
    EXPECT_EQ(playsSinceEntry("SE_KARASU"), crows + 1) << "the first crow as the black clears";
    EXPECT_EQ(playsSinceEntry("SE_KUSA_KAKIWAKE"), leaves + (e.delayStep == K::STEP_SH_KIGAKURE_DELAY ? 1 : 0));
    // A crow every second; the ending with the fourth.
    for (int t = 1; t <= 3 * fps; ++t) {
      game.frames(1);
      ASSERT_EQ(playsSinceEntry("SE_KARASU"), crows + 1 + t / fps) << "tick " << t;
      if (t < 3 * fps) {
        ASSERT_EQ(step(), e.delayStep) << "tick " << t;
      }
    }
    EXPECT_EQ(tracedSinceEntry(std::string("play.ending tag=") + e.tag), 1);
  }
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(tracedSinceEntry("play.ending"), 1) << "one ending per play";
  EXPECT_EQ(tracedSinceEntry("pro.ending stage=8 tag=" + std::string(e.tag)), 1);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, k), k == e.sticker ? 100 : 0) << "local sticker " << k;
  ASSERT_TRUE(scene->result());
  EXPECT_EQ(scene->result()->endTag, e.tag);
  EXPECT_GT(game.framesUntil([&] { return scene->result()->resultStartFlg > 0; }, fps + 2), 0);
  if (clear) EXPECT_GE(game.main->pro->checkStageStat(kStageNo), 4);
  else EXPECT_EQ(game.main->pro->checkStageStat(kStageNo), 3);
  EXPECT_NE(scene->footerStat, 2) << "the item bar never came up";
}

INSTANTIATE_TEST_SUITE_P(Endings, KakurenboEnding, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& i) { return std::string(i.param.name); });

TEST_F(KakurenboPlay, TheOpeningPlaysOnEveryEntryAndItsTapsAreLost) {
  for (bool retry : {false, true}) {
    SCOPED_TRACE(retry ? "retry" : "entry");
    enter(retry);
    EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
    ASSERT_EQ(step(), K::STEP_OP) << "the others still run off to hide";
    EXPECT_LT(clip("_galOpMC").currentFrame(), clip("_galOpMC").totalFrames());
    for (const char* shown : {"_shOpMC", "_yokyaOpMC", "_kidoriOpMC", "_galOpMC", "_treeHaMC", "_sekizoShitaMC",
                              "_sekizoUeMC", "_mizoNormalMC", "_sekizoHitAreaMC", "_mizoHitAreaMC", "_kiHitAreaMC",
                              "_ki2HitAreaMC", "_yokyaHitAreaMC"})
      EXPECT_TRUE(clip(shown).visible()) << shown;
    for (const char* hidden : {"_shMizoKakureMC", "_shSekizoKakureMC", "_shKiKakureMC", "_shYokyaKakureMC",
                               "_yokyaBadRunMC", "_yokyaClearRunMC", "_mizoEndMC", "_sekizoEndMC", "_kiEndMC",
                               "_clearEndMC", "_fadeMC"})
      EXPECT_FALSE(clip(hidden).visible()) << hidden;
    EXPECT_FALSE(clip("_sekizoUeMC").isPlaying());
    EXPECT_EQ(clip("_sekizoUeMC").currentFrame(), 1);

    // Every hiding place tapped while they run: lost, then and later.
    for (const char* area : {"_mizoHitAreaMC", "_sekizoHitAreaMC", "_kiHitAreaMC", "_yokyaHitAreaMC"})
      tapObject(area);
    EXPECT_EQ(stage->getSekizoTapFlg(), 0);
    int stopsBefore = callsSinceEntry("stop", "SE_AZE_RUN");
    ASSERT_GT(game.framesUntil([&] { return step() == K::STEP_TAIKI; }, 300), 0);
    EXPECT_EQ(clip("_galOpMC").currentFrame(), clip("_galOpMC").totalFrames());
    EXPECT_EQ(callsSinceEntry("stop", "SE_AZE_RUN"), stopsBefore + 1) << "the running stops with the opening";
    EXPECT_EQ(playsSinceEntry("SE_AZE_RUN"), 1) << "the show-off's run";
    game.frames(5);
    EXPECT_EQ(step(), K::STEP_TAIKI);
    EXPECT_TRUE(clip("_shOpMC").visible());
    EXPECT_FALSE(clip("_sekizoUeMC").isPlaying());
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(clip("_shOpMC").isPlaying()) << "the hero fidgets while the player chooses";
    EXPECT_TRUE(clip("_yokyaOpMC").isPlaying());
  }
}

TEST_F(KakurenboPlay, TheStatuesFirstTapOnlyKnocksItsHeadAside) {
  enterIdle();
  auto& head = clip("_sekizoUeMC");
  tapObject("_sekizoHitAreaMC");
  EXPECT_EQ(step(), K::STEP_TAIKI) << "the stage stays idle";
  EXPECT_EQ(stage->getSekizoTapFlg(), 1);
  EXPECT_TRUE(head.isPlaying());
  EXPECT_TRUE(clip("_shOpMC").visible());
  EXPECT_FALSE(clip("_shSekizoKakureMC").visible());
  EXPECT_TRUE(queued().empty());

  // A tap while the head tumbles is lost.
  tapObject("_sekizoHitAreaMC");
  EXPECT_EQ(step(), K::STEP_TAIKI);
  EXPECT_FALSE(clip("_shSekizoKakureMC").visible());
  EXPECT_TRUE(clip("_sekizoHitAreaMC").visible());

  ASSERT_GT(game.framesUntil([&] { return !head.isPlaying(); }, 100), 0);
  EXPECT_EQ(head.currentFrame(), head.totalFrames()) << "the head rests where it fell";
  EXPECT_EQ(playsSinceEntry("SE_SHOGEKI"), 1) << "its thud, passed on by the idle step";
  game.frames(3);
  EXPECT_EQ(playsSinceEntry("SE_SHOGEKI"), 1);
  EXPECT_EQ(step(), K::STEP_TAIKI);

  // The next tap takes the statue's place.
  tapObject("_sekizoHitAreaMC");
  EXPECT_EQ(step(), K::STEP_SH_SEKIZOGAKURE);
  EXPECT_FALSE(clip("_sekizoHitAreaMC").visible());
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_shSekizoKakureMC").visible());
  EXPECT_EQ(queued(), std::vector<int>{22});
  EXPECT_FALSE(head.isPlaying()) << "the head stays down";
}

TEST_F(KakurenboPlay, TapsOutsideTheIdleStepAreLostToTheEnd) {
  enterIdle();
  tapObject("_kiHitAreaMC");
  ASSERT_EQ(step(), K::STEP_SH_KIGAKURE);
  auto tapAll = [&] {
    for (const char* area : {"_mizoHitAreaMC", "_sekizoHitAreaMC", "_ki2HitAreaMC", "_yokyaHitAreaMC"})
      if (clip(area).visible()) tapObject(area);
  };
  // While he climbs, while the seeker runs, in the black and over the end scene.
  tapAll();
  ASSERT_GT(game.framesUntil([&] { return step() == K::STEP_YOKYA_RUN_MATI; }, 200), 0);
  tapAll();
  EXPECT_TRUE(clip("_yokyaBadRunMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == FADE_IN; }, 200), 0);
  tapAll();
  ASSERT_GT(game.framesUntil([&] { return step() == K::STEP_SH_KIGAKURE_DELAY; }, 200), 0);
  tapAll();
  EXPECT_EQ(stage->getSekizoTapFlg(), 0);
  EXPECT_FALSE(clip("_shMizoKakureMC").visible());
  EXPECT_FALSE(clip("_shYokyaKakureMC").visible());
  EXPECT_FALSE(clip("_sekizoUeMC").isPlaying());
  EXPECT_EQ(queued(), std::vector<int>{23});
  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 200), 0);
  EXPECT_EQ(tracedSinceEntry("play.ending tag=BAD3"), 1);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, k), k == 3 ? 100 : 0);
}

TEST_F(KakurenboPlay, EveryDropIsRefused) {
  enterIdle();
  EXPECT_TRUE(stage->getItemGetArr().size() == 2u) << "one item slot declared, none ever got";
  auto item = ItemMC::create();
  item->_start("ITEM_BMP_KAKURENBO_1");
  for (const char* where : {"_sekizoHitAreaMC", "_mizoHitAreaMC", "_kiHitAreaMC", "_ki2HitAreaMC", "_yokyaHitAreaMC",
                            "_shOpMC"}) {
    SCOPED_TRACE(where);
    rt::Rect b = clip(where).boundsIn(nullptr);
    item->setPosition(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_FALSE(stage->hitCheck(item));
    EXPECT_EQ(step(), K::STEP_TAIKI);
  }
  tapObject("_yokyaHitAreaMC");
  ASSERT_EQ(step(), K::STEP_SH_YOKYAGAKURE);
  rt::Rect b = clip("_yokyaHitAreaMC").boundsIn(nullptr);
  item->setPosition(b.x + b.width / 2, b.y + b.height / 2);
  EXPECT_FALSE(stage->hitCheck(item));
  EXPECT_EQ(step(), K::STEP_SH_YOKYAGAKURE);
  item->_remove();
  EXPECT_EQ(stage->getItemGetArr(), (std::vector<int>{0, 0}));
  EXPECT_EQ(tracedSinceEntry("play.item_got"), 0);
  EXPECT_NE(scene->footerStat, 1);
  EXPECT_NE(scene->footerStat, 2);
}

TEST_F(KakurenboPlay, APhotoShowsTheParkAsItIsAndQueuesNoSticker) {
  enterIdle();
  auto shownFlags = [&] {
    std::vector<bool> v;
    for (std::size_t i = 0; i < stage->numChildren(); ++i) v.push_back(stage->childAt(i)->visible());
    return v;
  };
  const auto before = shownFlags();
  std::string err;
  ASSERT_TRUE(game.driver->tap("_cameraBtn", 1, err)) << err;
  ASSERT_GT(game.framesUntil([&] { return scene->camera() && scene->camera()->photo; }, 10), 0);
  EXPECT_EQ(shownFlags(), before) << "the stage hides nothing for the photo";
  EXPECT_EQ(stage->getAllStopFlg(), 1) << "paused under the photo";
  EXPECT_EQ(step(), K::STEP_TAIKI);
  EXPECT_TRUE(queued().empty());
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, k), 0);
}

}  // namespace
