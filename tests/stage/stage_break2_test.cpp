// Stage 10 played through the real play scene and the real pointer path: the brush, the
// lever, the swarm flying past, the honey brush made and painted on the tree, the big beetle
// given to the hero (CLEAR1); the hive poked before the lever is pulled (BAD1); the honey
// brush on the hero (BAD2); the window's six slides and what they reveal, the locker, lost
// taps, refused drops and retry.
#include <gtest/gtest.h>

#include "game/main/MainShori.h"
#include "game/stage/STAGE_BREAK2.h"
#include "support/stage_items.h"

namespace {

using B = STAGE_BREAK2;

constexpr int kStageNo = 10;
// Stage 10's stickers follow the 26 of the stages before it.
constexpr int kFirstSticker = 27;
// The fade steps of every stage.
constexpr int kFadeIn = 10000;
constexpr int kFadeOut = 10001;

class Break2Play : public playfix::StageItemPlay<STAGE_BREAK2, kStageNo, 3> {
 protected:
  Break2Play() { tapFrames = 0; }
  // Stage 10 entered from the select after the tutorial, played once the cut-in is gone; the
  // sounds are counted from then.
  void enter(bool retry = false) {
    if (!game.main) startAfterTutorial();
    enterStage(retry);
    if (retry) return;
    ASSERT_GT(game.framesUntil([&] { return scene->cutInFlg == 0 && stage->getAllStopFlg() == 0; }, 400), 0);
    waitStep(B::STEP_TAIKI, 100);
    murmurs = playsSinceEntry("SE_ZAWAZAWA");
    markNow();
  }
  // The classroom's clips live in its background scene.
  std::shared_ptr<rt::Clip> ref(const std::string& name) override {
    auto c = stage->find<rt::Clip>("_haikeiAnimMC._animMC." + name);
    return c ? c : stage->find<rt::Clip>(name);
  }
  // A pane is tapped low, below the hive and the tree's beetle.
  void tapPane(B::WindowPane pane) {
    rt::Rect b = clip(pane == B::WindowPane::Left ? "_windowLeftHitAreaMC" : "_windowRightHitAreaMC").boundsIn(nullptr);
    tapAt(b.x + b.width / 2, b.y + b.height - 30);
  }
  void slide(B::WindowPane pane) {
    tapPane(pane);
    game.frames(1);
    ASSERT_EQ(step(), B::STEP_WINDOW_MOVE);
    waitStep(B::STEP_TAIKI, 100);
  }

  // --- the road, step by step
  // The locker is tapped low, below the brush inside it.
  void tapLocker() {
    rt::Rect b = clip("_lockerHitAreaMC").boundsIn(nullptr);
    tapAt(b.x + b.width / 2, b.y + b.height - 30);
  }
  void takeBrush() {
    tapLocker();
    game.frames(1);
    takeFrom("_hakeHitAreaMC");
  }
  void pullLever() {
    tapObject("_shTaikiMC");
    game.frames(1);
    ASSERT_TRUE(clip("_shSwitchHitAreaMC").visible());
    tapObject("_shSwitchHitAreaMC");
    game.frames(1);
    ASSERT_EQ(step(), B::STEP_SH_SWITCH);
    waitStep(B::STEP_TAIKI, 100);
  }
  // With the lever pulled: the swarm flies past and the classmates come back.
  void sendSwarmPast() {
    slide(B::WindowPane::Left);
    tapObject("_hatinosuHitAreaMC");
    game.frames(1);
    ASSERT_EQ(step(), B::STEP_HATI_DETEKURU_THROUGH);
    waitStep(B::STEP_FRIEND_RETURN, 200);
    waitStep(B::STEP_TAIKI, 100);
  }
  // Brush, lever, swarm past and the hive: the honey brush is in the bar, the left side open.
  void makeHoneyBrush() {
    takeBrush();
    pullLever();
    sendSwarmPast();
    takeFrom("_hatinosuHitAreaMC");
    // The second part's popup closed: the two make the honey brush, with its own popup.
    closeItemPopupOnceOpen();
    ASSERT_EQ(slotOf(B::ITEM_NO_HATIMITUHAKE), 1);
  }
  // A point on the tree's spot that lies off the hero.
  rt::Point treeOffHero() {
    rt::Rect t = clip("_hatimituHitAreaMC").boundsIn(nullptr);
    rt::Rect h = clip("_shTaikiMC").boundsIn(nullptr);
    rt::Point p{t.x + 10, t.y + 10};
    EXPECT_FALSE(p.x >= h.x && p.x <= h.x + h.width && p.y >= h.y && p.y <= h.y + h.height);
    return p;
  }

  // Plays on to the ending; checks the tag, the sticker owned and the result screen.
  void expectEnding(const std::string& tag, int localSticker) {
    waitEnding(tag, 600);
    StageItemPlay::expectEnding(tag, {localSticker});
    EXPECT_EQ(scene->result()->stickers(), std::vector<int>{kFirstSticker + localSticker - 1});
    const std::string animation = tag == "CLEAR1" ? "ClearMC_BREAK2_1" : "BadMC_BREAK2_" + tag.substr(3);
    EXPECT_EQ(game.traceCount("animation=" + animation), 1) << "the ending's own animation";
    EXPECT_GT(game.framesUntil([&] { return scene->result()->resultStartFlg > 0; }, 60), 0);
  }

  int murmurs = 0;
};

// --- the endings

TEST_F(Break2Play, TheBigBeetleGivenToTheHeroEndsClear1) {
  enter();
  // (The cut-in pauses it at once, so its resume may also start from 0.)
  EXPECT_GT(murmurs, 0) << "the classroom's murmur at the start";
  makeHoneyBrush();
  EXPECT_EQ(game.traceCount("play.item_gosei result=4"), 1);
  EXPECT_EQ(slotOf(B::ITEM_NO_HAKE), 0);
  EXPECT_EQ(slotOf(B::ITEM_NO_HATINOSU), 0);
  EXPECT_FALSE(clip("_windowSotoMC._hatinosuMC").visible());

  slide(B::WindowPane::Right);
  EXPECT_FALSE(clip("_kabutoHitAreaMC").visible()) << "no beetle before the honey";
  EXPECT_FALSE(clip("_hatinosuHitAreaMC").visible());
  // Where the tree's spot and the hero overlap, the tree is painted.
  rt::Rect t = clip("_hatimituHitAreaMC").boundsIn(nullptr);
  rt::Rect h = clip("_shTaikiMC").boundsIn(nullptr);
  const double x0 = std::max(t.x, h.x), x1 = std::min(t.x + t.width, h.x + h.width);
  const double y0 = std::max(t.y, h.y), y1 = std::min(t.y + t.height, h.y + h.height);
  ASSERT_LT(x0, x1) << "the art lets the tree's spot and the hero overlap";
  ASSERT_LT(y0, y1);
  markNow();
  dropOnceBarUp(B::ITEM_NO_HATIMITUHAKE, {(x0 + x1) / 2, (y0 + y1) / 2});
  ASSERT_EQ(step(), B::STEP_HATIMITU_NURI);
  EXPECT_EQ(stage->getKabutoDeruFlg(), 1);
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_BREAK2_4"), 1);
  EXPECT_TRUE(clip("_windowSotoMC._hakeMC").visible());
  EXPECT_TRUE(clip("_windowSotoMC._hatimituMC").isPlaying());
  EXPECT_FALSE(clip("_hakeShNuriMC").visible()) << "not the hero";
  waitStep(B::STEP_KABUTO_DERU, 100);
  EXPECT_TRUE(clip("_windowSotoMC._kabutoMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_GASAGOSO_KUSA"), 1);
  waitStep(B::STEP_TAIKI, 100);
  EXPECT_TRUE(clip("_kabutoHitAreaMC").visible());

  // Shut, the beetle cannot be reached; open again, it can, until it is taken.
  slide(B::WindowPane::Right);
  EXPECT_FALSE(clip("_kabutoHitAreaMC").visible());
  slide(B::WindowPane::Right);
  EXPECT_TRUE(clip("_kabutoHitAreaMC").visible());
  takeFrom("_kabutoHitAreaMC");
  EXPECT_FALSE(clip("_windowSotoMC._kabutoMC").visible());
  slide(B::WindowPane::Right);
  slide(B::WindowPane::Right);
  EXPECT_FALSE(clip("_kabutoHitAreaMC").visible()) << "taken for good";

  // The hero shows his faded lever clip; the drop counts by his waiting clip's box.
  EXPECT_FALSE(clip("_shTaikiMC").visible());
  EXPECT_TRUE(clip("_shSenakaSwitchMC").visible());
  markNow();
  const int footerDowns = game.traceCount("play.request field=footerCheckFlg value=2");
  dropOnceBarUp(B::ITEM_NO_KABUTO, centreOf("_shTaikiMC"));
  ASSERT_EQ(step(), B::STEP_KABUTO);
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_BREAK2_1"), 1);
  EXPECT_EQ(playsSinceEntry("SE_PAKA"), 1);
  EXPECT_FALSE(clip("_shSenakaSwitchMC").visible());
  EXPECT_TRUE(clip("_shKabutoMC").visible());
  EXPECT_TRUE(clip("_kabutoMotasareMC").visible());
  EXPECT_FALSE(clip("_yokyaTaikiMC").visible());
  EXPECT_FALSE(clip("_kidoriTaikiMC").isPlaying());
  EXPECT_TRUE(clip("_yokyaKidukiMC").isPlaying());
  EXPECT_TRUE(clip("_kidoriKidukiMC").isPlaying());

  // The show-off turns: the insects stop on their first frame and the stag beetle turns round.
  const double kuwagaScale = clip("_tableMC._kuwagaMC").scaleX();
  waitStep(kFadeIn, 300);
  EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg value=2"), footerDowns) << "the bar goes down by itself";
  EXPECT_EQ(playsSinceEntry("SE_EIKO"), 1);
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), 1);
  EXPECT_EQ(clip("_tableMC._kabutoMC").currentFrame(), 1);
  EXPECT_EQ(clip("_tableMC._kuwagaMC").scaleX(), -kuwagaScale);
  EXPECT_EQ(clip("_shKabutoMC").currentFrame(), clip("_shKabutoMC").totalFrames());

  // The single-route fade: the CLEAR scene starts at the end of the hold at black.
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeOut; }, 100), 0);
  EXPECT_TRUE(clip("_clearMC").visible());
  EXPECT_TRUE(clip("_clearMC").isPlaying());
  EXPECT_DOUBLE_EQ(clip("_fadeMC").alpha(), 1.0);
  EXPECT_FALSE(clip("_shKabutoMC").isPlaying());
  waitStep(B::STEP_CLEAR_DELAY, 40);
  EXPECT_FALSE(clip("_fadeMC").visible());
  const int wait = game.framesUntil([&] { return step() == 0; }, 200);
  EXPECT_EQ(wait, game.main->fps * 3) << "three seconds after the black cleared";
  expectEnding("CLEAR1", 3);
}

// The app sent to the background and back while the show-off stands on his turning cue: the
// cue is acted on once, the stag beetle stays turned round and "SE_EIKO" starts once.
TEST_F(Break2Play, ASuspendOnTheShowOffsTurnDoesNotTurnTheBeetleBack) {
  enter();
  makeHoneyBrush();
  slide(B::WindowPane::Right);
  dropOnceBarUp(B::ITEM_NO_HATIMITUHAKE, centreOf("_hatimituHitAreaMC"));
  ASSERT_EQ(step(), B::STEP_HATIMITU_NURI);
  waitStep(B::STEP_TAIKI, 200);
  takeFrom("_kabutoHitAreaMC");
  const double kuwagaScale = clip("_tableMC._kuwagaMC").scaleX();
  dropOnceBarUp(B::ITEM_NO_KABUTO, centreOf("_shTaikiMC"));
  ASSERT_EQ(step(), B::STEP_KABUTO);
  ASSERT_GT(game.framesUntil([&] { return clip("_kidoriKidukiMC").currentLabel() == "MUSI_STOP"; }, 300), 0);
  ASSERT_EQ(clip("_tableMC._kuwagaMC").scaleX(), -kuwagaScale);
  // Started by the stage: the resume plays the paused cheer on, which is no new start.
  auto cheers = [&] { return game.plays("SE_EIKO") - game.traceCount("sound.resumed name=SE_EIKO"); };
  ASSERT_EQ(cheers(), 1);
  MainShori::_chudan(*game.main);
  game.runtime->advanceMs(125);  // away for three frames' time: a suspended game ticks none
  MainShori::_active(*game.main);
  waitStep(kFadeIn, 300);
  EXPECT_EQ(clip("_tableMC._kuwagaMC").scaleX(), -kuwagaScale) << "still turned round";
  EXPECT_EQ(cheers(), 1) << "the cheer once";
}

class Break2Bad1 : public Break2Play, public ::testing::WithParamInterface<bool> {};

TEST_P(Break2Bad1, PokingTheHiveWhileTheHeroIsSeenEndsBad1) {
  const bool leverShown = GetParam();
  enter();
  if (leverShown) {
    tapObject("_shTaikiMC");
    game.frames(1);
    ASSERT_TRUE(clip("_shSwitchHitAreaMC").visible());
  }
  slide(B::WindowPane::Left);
  ASSERT_TRUE(clip("_hatinosuHitAreaMC").visible());
  markNow();
  tapObject("_hatinosuHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), B::STEP_HATI_DETEKURU);
  EXPECT_EQ(playsSinceEntry("SE_HATI"), 1);
  EXPECT_FALSE(clip("_hatinosuHitAreaMC").visible());
  EXPECT_TRUE(clip("_windowSotoMC._hatinosuMC").isPlaying());
  EXPECT_TRUE(clip("_beeGuruguruMC").visible());
  EXPECT_FALSE(clip("_shTaikiMC").visible());
  EXPECT_FALSE(clip("_shSenakaSwitchMC").visible());
  EXPECT_TRUE(clip("_shBeeMC").visible());
  EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg value=2"), 1);

  ASSERT_GT(game.framesUntil([&] { return clip("_yokyaBeeEscapeMC").visible(); }, 200), 0) << "the classmates flee";
  EXPECT_FALSE(clip("_kidoriTaikiMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 300), 0);
  EXPECT_EQ(clip("_shBeeMC").currentFrame(), clip("_shBeeMC").totalFrames());
  EXPECT_FALSE(clip("_fadeMC").visible()) << "no fade";
  EXPECT_GE(playsSinceEntry("SE_ZITABATA"), 1);
  expectEnding("BAD1", 1);
}

INSTANTIATE_TEST_SUITE_P(LeverUntouchedOrOnlyShown, Break2Bad1, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LeverShown" : "LeverUntouched"; });

TEST_F(Break2Play, TheHoneyBrushOnTheHeroEndsBad2) {
  enter();
  makeHoneyBrush();
  // Left side open: the tree's spot is not reached, and off the hero the brush comes back.
  dropOnceBarUp(B::ITEM_NO_HATIMITUHAKE, treeOffHero());
  EXPECT_EQ(step(), B::STEP_TAIKI);
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_BREAK2_4"), 1);
  slide(B::WindowPane::Left);  // shut
  dropOnceBarUp(B::ITEM_NO_HATIMITUHAKE, treeOffHero());
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_BREAK2_4"), 2);
  EXPECT_EQ(stage->getKabutoDeruFlg(), 0);

  markNow();
  dropOnceBarUp(B::ITEM_NO_HATIMITUHAKE, centreOf("_shTaikiMC"));
  ASSERT_EQ(step(), B::STEP_SH_HATIMITU);
  EXPECT_EQ(playsSinceEntry("SE_PAKA"), 1);
  EXPECT_TRUE(clip("_hakeShNuriMC").visible());
  EXPECT_TRUE(clip("_shBeeHatimituMC").visible());
  EXPECT_FALSE(clip("_shBeeHatimituMC").isPlaying());
  game.frames(4);
  EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg value=2"), 1);
  EXPECT_GT(clip("_shBeeHatimituMC").alpha(), 0.1) << "the smeared hero shows through";
  EXPECT_TRUE(clip("_shSenakaSwitchMC").visible()) << "the hero stays until the brush is done";
  // Taps on the route are lost: the locker stays as it was, the window shut.
  const int lockerFrame = clip("_lockerMC").currentFrame();
  tapLocker();
  tapPane(B::WindowPane::Right);
  game.frames(2);
  EXPECT_EQ(clip("_lockerMC").currentFrame(), lockerFrame);
  EXPECT_EQ(stage->getWindowMigiFlg(), 0);

  waitStep(B::STEP_HATI_RETURN, 100);
  EXPECT_FALSE(clip("_hakeShNuriMC").visible());
  EXPECT_FALSE(clip("_shSenakaSwitchMC").visible());
  EXPECT_DOUBLE_EQ(clip("_shBeeHatimituMC").alpha(), 1.0);
  EXPECT_TRUE(clip("_shBeeHatimituMC").isPlaying());
  EXPECT_TRUE(clip("_beeReturnGuruguruMC").isPlaying());
  EXPECT_EQ(playsSinceEntry("SE_HATI"), 1);
  game.frames(2);
  EXPECT_TRUE(clip("_beeReturnGuruguruMC").visible()) << "it shows itself on its frame 2";
  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 300), 0);
  EXPECT_EQ(clip("_shBeeHatimituMC").currentFrame(), clip("_shBeeHatimituMC").totalFrames());
  EXPECT_GE(playsSinceEntry("SE_ZITABATA"), 1);
  expectEnding("BAD2", 2);
}

// --- the window

TEST_F(Break2Play, WindowSlidesThroughItsSixMovesAndRevealsTheHive) {
  enter();
  auto& window = clip("_windowMC");
  EXPECT_EQ(window.currentFrame(), 1);
  EXPECT_FALSE(window.isPlaying());
  auto label = [&](const char* l) { return stage->windowLabelFrame(l); };
  ASSERT_GT(label("HIDARI_CLOSE"), 0);
  const int last = window.totalFrames();

  struct Move {
    B::WindowPane pane;
    const char* from;
    const char* to;
    int left, right;
    bool hiveShown;
  };
  const Move moves[] = {
      {B::WindowPane::Left, "HIDARI_OPEN", "HIDARI_CLOSE", 1, 0, true},
      {B::WindowPane::Right, "HIDARI_CLOSE", "MIGI_CLOSE", 0, 1, false},
      {B::WindowPane::Left, "MIGI_CLOSE", "HIDARI_CLOSE", 1, 0, true},
      {B::WindowPane::Left, "HIDARI_CLOSE", "MIGI_OPEN", 0, 0, false},
      {B::WindowPane::Right, "MIGI_OPEN", "MIGI_CLOSE", 0, 1, false},
      {B::WindowPane::Right, "MIGI_CLOSE", "HIDARI_OPEN", 0, 0, false},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.from) + " -> " + m.to);
    markNow();
    tapPane(m.pane);
    game.frames(1);
    ASSERT_EQ(step(), B::STEP_WINDOW_MOVE);
    EXPECT_EQ(stage->windowStartFrame(), label(m.from));
    EXPECT_EQ(stage->windowEndFrame(), label(m.to));
    EXPECT_EQ(stage->getWindowHidariFlg(), m.left);
    EXPECT_EQ(stage->getWindowMigiFlg(), m.right);
    EXPECT_EQ(clip("_hatinosuHitAreaMC").visible(), m.hiveShown);
    EXPECT_FALSE(clip("_kabutoHitAreaMC").visible());
    EXPECT_EQ(playsSinceEntry("SE_MADO_MOVE"), 1);
    const int start = label(m.from), end = label(m.to);
    const int expected = end > start ? end - start : last - start + end;
    const int ticks = game.framesUntil([&] { return step() == B::STEP_TAIKI; }, 100);
    EXPECT_EQ(ticks, expected) << "one tick per frame from the start frame";
    EXPECT_EQ(window.currentFrame(), end);
    EXPECT_FALSE(window.isPlaying());
  }
  EXPECT_EQ(window.currentFrame(), 1);
}

// --- the locker, the swarm flying past and lost taps

TEST_F(Break2Play, TheLockerOpensAndShutsOnEveryTap) {
  enter();
  auto& locker = clip("_lockerMC");
  EXPECT_EQ(locker.currentFrame(), 1);
  EXPECT_FALSE(clip("_lockerMC._hakeMC").visible());
  markNow();
  for (int round = 0; round < 2; ++round) {
    tapLocker();
    game.frames(1);
    EXPECT_EQ(locker.currentFrame(), 2);
    EXPECT_TRUE(clip("_lockerMC._hakeMC").visible());
    EXPECT_TRUE(clip("_hakeHitAreaMC").visible());
    tapLocker();
    game.frames(1);
    EXPECT_EQ(locker.currentFrame(), 1);
    EXPECT_FALSE(clip("_lockerMC._hakeMC").visible());
    EXPECT_FALSE(clip("_hakeHitAreaMC").visible());
  }
  EXPECT_EQ(playsSinceEntry("SE_LOCKER_OPEN"), 2);
  EXPECT_EQ(playsSinceEntry("SE_LOCKER_CLOSE"), 2);
  takeBrush();
  EXPECT_EQ(locker.currentFrame(), 2) << "the locker stays open";
  EXPECT_FALSE(clip("_lockerMC._hakeMC").visible());
  tapLocker();
  game.frames(1);
  tapLocker();
  game.frames(1);
  EXPECT_EQ(locker.currentFrame(), 2);
  EXPECT_FALSE(clip("_lockerMC._hakeMC").visible()) << "the brush was taken";
  EXPECT_FALSE(clip("_hakeHitAreaMC").visible());
}

TEST_F(Break2Play, TheFadedHeroLetsTheSwarmPastAndTapsMeanwhileAreLost) {
  enter();
  markNow();
  pullLever();
  EXPECT_EQ(stage->getKageusuFlg(), 1);
  EXPECT_EQ(playsSinceEntry("SE_PAKA"), 1);
  EXPECT_EQ(playsSinceEntry("SE_KIERU_FADE"), 1);
  EXPECT_FALSE(clip("_shSwitchHitAreaMC").visible());
  EXPECT_EQ(clip("_shSenakaSwitchMC").currentFrame(), clip("_shSenakaSwitchMC").totalFrames());

  slide(B::WindowPane::Left);
  tapObject("_hatinosuHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), B::STEP_HATI_DETEKURU_THROUGH);
  EXPECT_TRUE(clip("_beeThroughMC").visible());
  EXPECT_FALSE(clip("_hatinosuHitAreaMC").visible());
  EXPECT_EQ(stage->getItemGetArr()[B::ITEM_NO_HATINOSU], 0);
  // Taps on the locker and a pane during the swarm and the return are lost.
  tapLocker();
  tapPane(B::WindowPane::Right);
  ASSERT_GT(game.framesUntil([&] { return clip("_kidoriBeeEscapeMC").visible(); }, 120), 0);
  EXPECT_FALSE(clip("_yokyaTaikiMC").visible());
  waitStep(B::STEP_FRIEND_RETURN, 200);
  EXPECT_FALSE(clip("_kidoriBeeEscapeMC").visible());
  EXPECT_TRUE(clip("_kidoriReturnMC").visible());
  tapLocker();
  waitStep(B::STEP_TAIKI, 100);
  EXPECT_EQ(stage->getBeeEscapeFlg(), 1);
  EXPECT_TRUE(clip("_hatinosuHitAreaMC").visible());
  EXPECT_TRUE(clip("_yokyaTaikiMC").isPlaying());
  EXPECT_FALSE(clip("_kidoriReturnMC").visible());
  game.frames(3);
  EXPECT_EQ(clip("_lockerMC").currentFrame(), 1);
  EXPECT_EQ(stage->getWindowHidariFlg(), 1);
  EXPECT_EQ(game.traceCount("play.ending"), 0);
  // The next tap takes the hive.
  takeFrom("_hatinosuHitAreaMC");
  EXPECT_EQ(stage->getItemGetArr()[B::ITEM_NO_HATINOSU], 1);
  EXPECT_FALSE(clip("_windowSotoMC._hatinosuMC").visible());
  EXPECT_EQ(slotOf(B::ITEM_NO_HATINOSU), 1);
  EXPECT_EQ(game.traceCount("play.item_gosei"), 0) << "no brush yet";
}

TEST_F(Break2Play, HiveFirstThenBrushMakesTheHoneyBrushOnce) {
  enter();
  pullLever();
  sendSwarmPast();
  takeFrom("_hatinosuHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_gosei"), 0);
  takeBrush();
  closeItemPopupOnceOpen();
  EXPECT_EQ(game.traceCount("play.item_gosei result=4"), 1);
  EXPECT_EQ(slotOf(B::ITEM_NO_HATIMITUHAKE), 1);
  EXPECT_EQ(slotOf(B::ITEM_NO_HAKE), 0);
  EXPECT_EQ(slotOf(B::ITEM_NO_HATINOSU), 0);
  game.frames(30);
  EXPECT_EQ(game.traceCount("play.item_gosei"), 1) << "once only";
  EXPECT_FALSE(scene->slot(2) && scene->slot(2)->getStat() != 0);
}

// --- drops and retry

TEST_F(Break2Play, DropsOffTheAreasOrOffTheIdleStepAreRefused) {
  enter();
  takeBrush();
  // The brush has no drop area, not even the hero.
  dropOnceBarUp(B::ITEM_NO_HAKE, centreOf("_shTaikiMC"));
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_BREAK2_2"), 1);
  EXPECT_EQ(step(), B::STEP_TAIKI);

  auto item = ItemMC::create();
  const rt::Point hero = centreOf("_shTaikiMC");
  for (const char* tag : {"ITEM_BMP_BREAK2_3", "ITEM_BMP_BREAK2_9"}) {
    item->_start(tag);
    item->setPosition(hero.x, hero.y);
    EXPECT_FALSE(stage->hitCheck(item)) << tag;
  }
  // The beetle off the hero.
  item->_start("ITEM_BMP_BREAK2_1");
  const rt::Point desk = centreOf("_tableMC");
  item->setPosition(desk.x, desk.y);
  EXPECT_FALSE(stage->hitCheck(item));
  // The beetle on the hero during a slide.
  tapPane(B::WindowPane::Right);
  game.frames(1);
  ASSERT_EQ(step(), B::STEP_WINDOW_MOVE);
  item->setPosition(hero.x, hero.y);
  EXPECT_FALSE(stage->hitCheck(item));
  item->_start("ITEM_BMP_BREAK2_4");
  item->setPosition(hero.x, hero.y);
  EXPECT_FALSE(stage->hitCheck(item));
  waitStep(B::STEP_TAIKI, 100);
  item->_remove();
  EXPECT_EQ(game.traceCount("play.ending"), 0);
  EXPECT_TRUE(clip("_shTaikiMC").visible());
}

TEST_F(Break2Play, RetryStartsIdleWithoutTheMurmur) {
  enter();
  slide(B::WindowPane::Left);
  tapLocker();
  game.frames(1);
  enter(true);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(scene->cutInFlg, 0) << "no cut-in on retry";
  EXPECT_EQ(playsSinceEntry("SE_ZAWAZAWA"), 0) << "no murmur on retry";
  auto& haikei = clip("_haikeiAnimMC");
  EXPECT_EQ(haikei.currentFrame(), haikei.totalFrames());
  EXPECT_FALSE(haikei.isPlaying());
  game.frames(1);
  EXPECT_EQ(step(), B::STEP_TAIKI);
  EXPECT_EQ(stage->getWindowHidariFlg(), 0);
  EXPECT_EQ(clip("_windowMC").currentFrame(), 1);
  EXPECT_EQ(clip("_lockerMC").currentFrame(), 1);
  EXPECT_FALSE(clip("_hatinosuHitAreaMC").visible());
  slide(B::WindowPane::Left);
  EXPECT_TRUE(clip("_hatinosuHitAreaMC").visible());
}

}  // namespace
