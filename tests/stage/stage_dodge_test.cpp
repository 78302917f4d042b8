// Stage 12, dodgeball, played through the real play scene and the real pointer path to each
// of its endings: a tap on the fat kid, pupil A or pupil B and the return throw that hits the
// hero (BAD1, sticker 1 or 2), and the scroll from the flag dropped on the hero, whose clones
// win the game (CLEAR1, sticker 3). Also the opening, taps outside the idle step, the drops
// the stage refuses, the sounds that overlap and the retry start.
#include <gtest/gtest.h>

#include "game/stage/STAGE_DODGE.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_DODGE;

constexpr int kStageNo = 12;

class DodgePlay : public playfix::StageItemPlay<S, kStageNo, 3> {
 protected:
  // Entered and through the opening.
  void enterIdle() {
    enter();
    waitStep(S::STEP_TAIKI);
  }
  // Picks the scroll up from the bar and lets it go with the dragged copy over (x, y).
  void dragScroll(double x, double y) {
    const int n = slotOf(1);
    ASSERT_GT(n, 0) << "the scroll is not in the bar";
    dropSlotAt(n, x, y);
  }
  void dragScrollOnto(const std::string& path) { dropItemOn(1, path); }
  // Taps the flag, closes the scroll's popup and waits for the bar to stand up.
  void takeScroll() {
    tapObject("_hataHitAreaMC");
    EXPECT_EQ(game.traceCount("play.item_got item=1 slot=1 popup=1"), 1) << "the scroll, with its popup";
    auto pop = scene->itemGetPopup();
    ASSERT_TRUE(pop);
    ASSERT_EQ(pop->getIsStat(), 1);
    game.frames(12);
    // The popup holds the court still; the tick after it closed moves it again.
    EXPECT_FALSE(clip("_hataOtherMC").isPlaying());
    EXPECT_FALSE(clip("_mobOkuMC").isPlaying());
    rt::Rect cb = pop->findPath("_dialogMC._closeBtn")->boundsIn(nullptr);
    tapAt(cb.x + cb.width / 2, cb.y + cb.height / 2);
    ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 0; }, 60), 0);
    ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 60), 0);
    EXPECT_TRUE(clip("_hataOtherMC").isPlaying());
    EXPECT_TRUE(clip("_mobOkuMC").isPlaying());
  }
  // Waits for the ending and checks what was recorded for it.
  void expectEnding(const std::string& tag, int localSticker, int max = 600) {
    waitEnding(tag, max);
    ASSERT_TRUE(scene->result()) << "the result screen comes with the ending";
    StageItemPlay::expectEnding(tag, {localSticker});
    EXPECT_EQ(scene->result()->stickers(), std::vector<int>{stickerNo(localSticker)});
    expectResultPicture(tag, tag == "CLEAR1" ? "ClearMC_DODGE_1" : "BadMC_DODGE_1");
  }
};

TEST_F(DodgePlay, OpeningPlaysOutAndTapsDuringItAreLost) {
  enter();
  ASSERT_EQ(step(), S::STEP_OP);
  EXPECT_TRUE(clip("_kidoriOpMC").visible());
  EXPECT_TRUE(clip("_yokyaOpMC").visible());
  EXPECT_TRUE(clip("_shOpMC").isPlaying());
  EXPECT_FALSE(clip("_shHitAreaMC").visible()) << "the hero is a drop area only";
  EXPECT_FALSE(clip("_hataNoMakimonoMC").visible());
  for (const char* area : {"_hataHitAreaMC", "_debuHitAreaMC", "_seitoAHitAreaMC", "_seitoBHitAreaMC"})
    EXPECT_TRUE(clip(area).visible()) << area;

  // The fat kid and the flag tapped while the opening plays: lost, now and later.
  tapObject("_debuHitAreaMC");
  tapObject("_hataHitAreaMC");
  EXPECT_EQ(step(), S::STEP_OP);
  waitStep(S::STEP_TAIKI);
  EXPECT_EQ(clip("_shOpMC").currentFrame(), clip("_shOpMC").totalFrames());
  EXPECT_FALSE(clip("_kidoriOpMC").visible()) << "gone with the opening";
  EXPECT_FALSE(clip("_yokyaOpMC").visible());
  EXPECT_TRUE(clip("_debuOpMC").visible());
  game.frames(5);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(game.traceCount("play.item_got"), 0);
  EXPECT_TRUE(queued().empty());
  EXPECT_TRUE(clip("_hataMakimonoMC").visible());
  // The opening is heard through its labels, once each.
  for (const char* se : {"SE_NAGERU", "SE_KOSOKU_MOVE", "SE_TOMERU", "SE_HORINAGE"})
    EXPECT_EQ(playsSinceEntry(se), 1) << se;
}

// The three opponents: the same ending, the return throw by the one tapped.
struct Opponent {
  const char* area;
  const char* heroClip;
  const char* debuClip;
  const char* hit;
  int sticker;
};

class DodgeOpponent : public DodgePlay, public ::testing::WithParamInterface<Opponent> {};

TEST_P(DodgeOpponent, TappedThrowsBackBad1) {
  const Opponent& c = GetParam();
  enterIdle();
  tapObject(c.area);
  ASSERT_EQ(step(), S::STEP_BAD);
  EXPECT_EQ(stage->chosenHeroBad(), ref(c.heroClip));
  EXPECT_EQ(stage->chosenDebuBad(), ref(c.debuClip));
  for (const char* area : {"_debuHitAreaMC", "_seitoAHitAreaMC", "_seitoBHitAreaMC"})
    EXPECT_FALSE(clip(area).visible()) << area;
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_FALSE(clip("_debuOpMC").visible());
  for (const char* shown : {c.heroClip, c.debuClip}) {
    EXPECT_TRUE(clip(shown).visible()) << shown;
    EXPECT_TRUE(clip(shown).isPlaying()) << shown;
  }
  EXPECT_EQ(queued(), std::vector<int>{stickerNo(c.sticker)}) << "queued at the tap";
  EXPECT_EQ(playsSinceEntry("SE_START_BTN"), 1);
  EXPECT_GT(game.traceCount("play.request field=footerCheckFlg value=2"), 0) << "the bar goes down";

  // The flag cannot be taken any more.
  tapObject("_hataHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_got"), 0);

  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 300), 0);
  EXPECT_EQ(clip(c.heroClip).currentFrame(), clip(c.heroClip).totalFrames()) << "reported at its last frame";
  EXPECT_EQ(playsSinceEntry(c.hit), 1) << "the hit";
  EXPECT_GE(playsSinceEntry("SE_TOMERU"), 2) << "the fat kid catches, in the opening and now";
  expectEnding("BAD1", c.sticker);
}

INSTANTIATE_TEST_SUITE_P(Court, DodgeOpponent,
                         ::testing::Values(Opponent{"_debuHitAreaMC", "_shBadCenterMC", "_debuBadCenterMC",
                                                    "SE_TUYO_ATTACK", 1},
                                           Opponent{"_seitoAHitAreaMC", "_shBadDownMC", "_debuBadDownMC",
                                                    "SE_YOWA_ATTACK", 2},
                                           Opponent{"_seitoBHitAreaMC", "_shBadUpMC", "_debuBadUpMC", "SE_ATTACK",
                                                    2}));

TEST_F(DodgePlay, ScrollFromTheFlagSummonsTheClonesClear1) {
  enterIdle();
  takeScroll();
  EXPECT_FALSE(clip("_hataHitAreaMC").visible());
  EXPECT_FALSE(clip("_hataMakimonoMC").visible());
  EXPECT_FALSE(clip("_hataMakimonoMC").isPlaying());
  EXPECT_TRUE(clip("_hataNoMakimonoMC").visible());
  EXPECT_EQ(slotHolding("ITEM_BMP_DODGE_1"), 1);
  // The flag is tapped only once.
  tapObject("_hataNoMakimonoMC");
  game.frames(2);
  EXPECT_EQ(game.traceCount("play.item_got"), 1);

  // Long sounds, so the two attacks can be seen overlapping.
  game.runtime->fakeSound()->setLength("SE_ATTACK", 5000);
  dragScrollOnto("_shHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_DODGE_1"), 1);
  ASSERT_EQ(step(), S::STEP_MAKIMONO_USE);
  EXPECT_EQ(queued(), std::vector<int>{stickerNo(3)}) << "queued at the drop";
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_FALSE(clip("_debuOpMC").visible());
  EXPECT_FALSE(clip("_seitoANormalMC").visible());
  EXPECT_FALSE(clip("_seitoBNormalMC").visible());
  for (const char* shown : {"_makimonoUseMC", "_shAvatarComeMC", "_shTypeMComeMC", "_shTypeBComeMC",
                            "_debuAvatarComeMC", "_seitoAAvatarComeMC", "_seitoBAvatarComeMC"}) {
    EXPECT_TRUE(clip(shown).visible()) << shown;
    EXPECT_TRUE(clip(shown).isPlaying()) << shown;
  }
  // The clones start one frame ahead of the hero: from their frame 2.
  EXPECT_EQ(clip("_shTypeMComeMC").currentFrame(), clip("_shAvatarComeMC").currentFrame() + 1);
  EXPECT_EQ(clip("_shTypeBComeMC").currentFrame(), clip("_shAvatarComeMC").currentFrame() + 1);
  // The scroll leaves the bar for good and the empty bar goes down by itself.
  EXPECT_EQ(stage->footerCheckFlg, 0) << "no request of the stage's own";
  ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 4; }, 60), 0);
  EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg"), 0);

  waitStep(S::STEP_AVATAR_ATACK, 200);
  EXPECT_EQ(playsSinceEntry("SE_DORON"), 2) << "two puffs, the second over the first";
  EXPECT_EQ(playsSinceEntry("SE_SHOCK"), 1) << "the fat kid's surprise";
  for (const char* gone : {"_shAvatarComeMC", "_shTypeMComeMC", "_shTypeBComeMC", "_galNormalMC",
                           "_debuAvatarComeMC", "_seitoAAvatarComeMC", "_seitoBAvatarComeMC"})
    EXPECT_FALSE(clip(gone).visible()) << gone;
  for (const char* shown : {"_shClearMC", "_shTypeMClearMC", "_shTypeBClearMC", "_kidoriClearMC", "_yokyaClearMC",
                            "_galClearMC", "_debuClearMC", "_seitoAClearMC", "_seitoBClearMC"}) {
    EXPECT_TRUE(clip(shown).visible()) << shown;
    EXPECT_TRUE(clip(shown).isPlaying()) << shown;
  }

  // The hero and his first clone strike on one tick: two copies of the attack at once.
  ASSERT_GT(game.framesUntil([&] { return playsSinceEntry("SE_ATTACK") >= 2; }, 100), 0);
  EXPECT_EQ(playsSinceEntry("SE_ATTACK"), 2);
  int attacking = 0;
  for (auto* ch : game.runtime->fakeSound()->playingChannels())
    if (ch->sound == "SE_ATTACK") ++attacking;
  EXPECT_EQ(attacking, 2) << "overlapping";
  // The second clone's attack restarts the hero's copy (same entry), not the clone's.
  ASSERT_GT(game.framesUntil([&] { return playsSinceEntry("SE_ATTACK") >= 3; }, 100), 0);
  attacking = 0;
  for (auto* ch : game.runtime->fakeSound()->playingChannels())
    if (ch->sound == "SE_ATTACK") ++attacking;
  EXPECT_EQ(attacking, 2) << "still two: one entry was restarted";

  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 200), 0);
  EXPECT_EQ(clip("_shClearMC").currentFrame(), clip("_shClearMC").totalFrames());
  EXPECT_EQ(playsSinceEntry("SE_EIKO"), 1);
  expectEnding("CLEAR1", 3);
}

TEST_F(DodgePlay, OpponentTappedWithTheScrollHeldEndsBad1WithTheScrollInTheBar) {
  enterIdle();
  takeScroll();
  tapObject("_seitoBHitAreaMC");
  ASSERT_EQ(step(), S::STEP_BAD);
  EXPECT_EQ(stage->chosenHeroBad(), ref("_shBadUpMC"));
  EXPECT_GT(game.traceCount("play.request field=footerCheckFlg value=2"), 0);
  ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 4; }, 60), 0) << "down, scroll and all";
  EXPECT_EQ(slotHolding("ITEM_BMP_DODGE_1"), 1);
  expectEnding("BAD1", 2);
}

TEST_F(DodgePlay, ScrollAnywhereButOnTheHeroGoesBack) {
  enterIdle();
  takeScroll();
  int returned = 0;
  for (const char* where : {"_debuHitAreaMC", "_seitoAHitAreaMC", "_galNormalMC", "_hataNoMakimonoMC", "_mobOkuMC"}) {
    SCOPED_TRACE(where);
    dragScrollOnto(where);
    EXPECT_EQ(game.traceCount("play.item_returned"), ++returned);
    EXPECT_EQ(step(), S::STEP_TAIKI);
    EXPECT_EQ(slotHolding("ITEM_BMP_DODGE_1"), 1);
  }
  EXPECT_TRUE(queued().empty());
  EXPECT_TRUE(clip("_shOpMC").visible());
  dragScrollOnto("_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_MAKIMONO_USE);
}

// The drop test on its own, with a dragged copy made as the play scene makes it: the hero's
// area is hidden and still answers by its box; nothing is taken outside the idle step.
TEST_F(DodgePlay, DropTestByTheBoundingBoxOfTheHiddenHero) {
  enterIdle();
  rt::Rect hero = clip("_shHitAreaMC").boundsIn(nullptr);
  ASSERT_FALSE(clip("_shHitAreaMC").visible());
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_DODGE_1", hero.x - 3, hero.y + 5))) << "just beside the hero";
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_DODGE_2", hero.x + 5, hero.y + 5))) << "no such item";
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_TRUE(stage->hitCheck(itemAt("ITEM_BMP_DODGE_1", hero.x + hero.width - 2, hero.y + hero.height - 2)));
  EXPECT_EQ(step(), S::STEP_MAKIMONO_USE);
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_DODGE_1", hero.x + 5, hero.y + 5))) << "not outside the idle step";
  dragged->_remove();
}

TEST_F(DodgePlay, TapsDuringTheThrowAndTheClonesAreLost) {
  enterIdle();
  takeScroll();
  dragScrollOnto("_shHitAreaMC");
  ASSERT_EQ(step(), S::STEP_MAKIMONO_USE);
  tapObject("_debuHitAreaMC");
  game.frames(2);
  EXPECT_NE(step(), S::STEP_BAD);
  EXPECT_EQ(stage->chosenHeroBad(), nullptr);
  EXPECT_EQ(queued(), std::vector<int>{stickerNo(3)});
  waitStep(S::STEP_AVATAR_ATACK, 200);
  tapObject("_seitoAHitAreaMC");
  EXPECT_EQ(step(), S::STEP_AVATAR_ATACK);
  expectEnding("CLEAR1", 3);
}

TEST_F(DodgePlay, RetryStartsIdleOnTheCourtAsTheOpeningLeftIt) {
  enterIdle();
  enter(true);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(game.traceCount("play.cutin_start"), 1) << "no cut-in on retry";
  EXPECT_EQ(step(), S::STEP_TAIKI);
  for (const char* path : {"_shOpMC", "_debuOpMC", "_kidoriOpMC", "_yokyaOpMC"}) {
    EXPECT_EQ(clip(path).currentFrame(), clip(path).totalFrames()) << path;
    EXPECT_FALSE(clip(path).isPlaying()) << path;
  }
  EXPECT_TRUE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_debuOpMC").visible());
  EXPECT_FALSE(clip("_kidoriOpMC").visible());
  EXPECT_FALSE(clip("_yokyaOpMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_NAGERU"), 0) << "no opening to hear";
  // The first tap already counts.
  tapObject("_debuHitAreaMC");
  EXPECT_EQ(step(), S::STEP_BAD);
  expectEnding("BAD1", 1);
}

}  // namespace
