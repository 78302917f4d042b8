// Stage 15, the lunch box, played through the real play scene and the real pointer path: each
// of its four endings from the first drop, the box that brings the companions, standing and
// sitting back, the outgoing kid's refusal, the items the companions hand over, the drops the
// stage refuses, taps outside the idle step and the retry.
#include <gtest/gtest.h>

#include "game/stage/STAGE_ONIGIRI.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_ONIGIRI;
// Used for the fixture and for the sticker and stage lookups. The ending test spells the number
// out once more in its trace text, "stage=15", which has to change with it.
constexpr int kStageNo = 15;

// The helpers bring the stage to a state by taps and drags, never by setting its flags. They build
// on each other: the box has to be down before a companion can be stood up, and a companion has to
// stand before he gives his item. An ASSERT that fails inside a helper leaves only that helper;
// the calling test runs on.
class OnigiriPlay : public playfix::StageItemPlay<S, kStageNo, 4> {
 protected:
  // True as soon as the last frame is reached, even if the clip is still marked as playing; where
  // it must have stopped, isPlaying is checked as well.
  bool atLast(const std::string& path) {
    auto& c = clip(path);
    return c.currentFrame() == c.totalFrames();
  }
  // Both cases count as none: no popup object yet, or one whose state is 0.
  bool noItemPopup() { return !scene->itemGetPopup() || scene->itemGetPopup()->getIsStat() == 0; }

  // The box put down and the three companions landed.
  void placeBox() {
    // The spot is free to choose, as the box is accepted anywhere; the retry test puts it down at
    // 100, 250.
    dragItemTo(S::ITEM_NO_HAKO, {320, 300});
    ASSERT_EQ(step(), S::STEP_HAKO_FALL);
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
  }
  // Stands a sitting companion up and waits until its stand clip has stopped.
  void standUp(const std::string& who, const std::string& standClip) {
    // "kidori" becomes _kidoriHitAreaMC. The stand clip is passed separately because a companion
    // has two, one with his item and one without.
    tapObject("_" + who + "HitAreaMC");
    // Both conditions are needed, since a tap on a companion who is still rising is ignored and
    // the hand-over that follows would not happen.
    ASSERT_GT(game.framesUntil([&] { return atLast(standClip) && !clip(standClip).isPlaying(); }, 60), 0);
  }
  // Two taps: the first stands him up, the second, once he stands, hands over the nori. Needs the
  // box down and the show-off sitting with his item still on him. The popup is closed so that
  // later taps reach the stage.
  void takeNori() {
    standUp("kidori", "_kidoriStandItemMC");
    tapObject("_kidoriHitAreaMC");
    closeItemPopup();
    ASSERT_GT(slotOf(S::ITEM_NO_NORI), 0);
  }
  void takeDeko() {
    standUp("gal", "_galStandItemMC");
    tapObject("_galHitAreaMC");
    closeItemPopup();
    ASSERT_GT(slotOf(S::ITEM_NO_DEKO), 0);
  }
  // The longest way to an item: the nori from the show-off goes to the kid, his crisps fall, and
  // the bag is picked up from the floor with a single tap. The kid does not have to be stood up
  // first; the drop works while he sits.
  void takePoteti() {
    takeNori();
    dropItemOn(S::ITEM_NO_NORI, "_yokyaHitAreaMC");
    ASSERT_EQ(step(), S::STEP_POTETI_FALL);
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 100), 0);
    ASSERT_TRUE(clip("_potetiHitAreaMC").visible());
    tapObject("_potetiHitAreaMC");
    closeItemPopup();
    ASSERT_GT(slotOf(S::ITEM_NO_POTETI), 0);
  }

};

// One row describes a whole route, and the parametrized test takes its branches from it. A new mix
// also needs a case in that test's switch.
struct Ending {
  const char* tag;
  int sticker;      // local sticker queued on the way
  int mix;          // what the hero is mixed with before the box
  int routeStep;    // the step the deciding action enters
  int delayStep;    // the end scene's step after the fade (0: no fade)
  const char* endScene;
};

// To read a row, take BAD2: the decoration on the hero queues sticker 2, the tap on the box enters
// STEP_DEKO_START, and after lid and fade _dekoEndMC plays in STEP_DEKO_DELAY. BAD3 has 0 there
// because the nori leads straight into its end scene, with neither lid nor fade.
const Ending kEndings[] = {
    {"BAD1", 1, S::MIX_NONE, S::STEP_NORMAL_START, S::STEP_NORMAL_DELAY, "_normalEndMC"},
    {"BAD2", 2, S::MIX_DEKO, S::STEP_DEKO_START, S::STEP_DEKO_DELAY, "_dekoEndMC"},
    {"BAD3", 3, S::MIX_NORI, S::STEP_NORI_START, 0, "_shNoriEndMC"},
    {"CLEAR1", 4, S::MIX_POTETI, S::STEP_POTETI_START, S::STEP_POTETI_DELAY, "_potetiEndMC"},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Ending.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Ending& e, std::ostream* os) { *os << e.tag; }

// The parameter comes in through WithParamInterface because OnigiriPlay already derives from
// ::testing::Test; TestWithParam would add a second Test base.
class OnigiriEnding : public OnigiriPlay, public ::testing::WithParamInterface<Ending> {};

// Follows one row from the box to the result screen: mix the hero as the row says, decide the
// ending, go through lid and fade if the route has them, then check that the end scene plays out
// and gives exactly its own ending, sticker and stage state.
TEST_P(OnigiriEnding, FromTheBoxToTheResult) {
  const Ending& e = GetParam();
  enterUnlockedBarUp();
  placeBox();

  // Brings the hero into the row's mix. MIX_NONE falls to the default and leaves him plain, which
  // leads to BAD1.
  switch (e.mix) {
    case S::MIX_DEKO:
      takeDeko();
      dropItemOn(S::ITEM_NO_DEKO, "_shHitAreaMC");
      EXPECT_TRUE(clip("_shDekoTaikiNoAnimMC").visible());
      EXPECT_FALSE(clip("_shTaikiNoAnimMC").visible());
      EXPECT_EQ(playsSinceEntry("SE_KIRAKIRA"), 1);
      // The area stays: a tap on the decorated hero plays his animation.
      tapObject("_shHitAreaMC");
      EXPECT_TRUE(clip("_shDekoTaikiAnimMC").visible());
      EXPECT_TRUE(clip("_shDekoTaikiAnimMC").isPlaying());
      EXPECT_FALSE(clip("_shDekoTaikiNoAnimMC").visible());
      break;
    case S::MIX_NORI:
      takeNori();
      // This drop decides the ending by itself: the stage leaves its idle step at once, so no tap
      // on the box follows below.
      dropItemOn(S::ITEM_NO_NORI, "_shHitAreaMC");
      break;
    case S::MIX_POTETI:
      takePoteti();
      dropItemOn(S::ITEM_NO_POTETI, "_shHitAreaMC");
      EXPECT_EQ(step(), S::STEP_POTETI_DYED);
      EXPECT_FALSE(clip("_shHitAreaMC").visible());
      EXPECT_EQ(playsSinceEntry("SE_EAT"), 1);
      // The hero has to finish eating before the box is tapped, as a tap outside the idle step is
      // lost.
      ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
      EXPECT_TRUE(atLast("_shPotetiDyedMC")) << "the dyed hero stands in his end pose";
      break;
    default:
      break;
  }
  EXPECT_EQ(stage->getMixFlg(), e.mix);
  if (e.mix != S::MIX_NONE) {
    // The sticker comes with the mix, before the ending; the bar goes down for good.
    EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, e.sticker), 0) << "not owned before the ending";
    // Unlike most waits here this one accepts 0, because the bar may already be on its way down:
    // the crisps route has run many frames since the drop.
    EXPECT_GE(game.framesUntil([&] { return scene->footerStat >= 3; }, 10), 0) << "the bar goes down";
  }

  if (e.mix != S::MIX_NORI) {
    tapObject("_hakoEmptyHitAreaMC");
    EXPECT_EQ(step(), e.routeStep);
  } else {
    EXPECT_EQ(step(), e.routeStep);
  }
  auto& end = clip(e.endScene);

  if (e.delayStep) {
    // Relies on the lid's step having the number right after the route's start step, for each
    // route with a fade. A step inserted between the two breaks this.
    ASSERT_GT(game.framesUntil([&] { return step() == e.routeStep + 1; }, 200), 0) << "the lid comes down";
    EXPECT_TRUE(clip("_bentoHutaFallMC").visible());
    EXPECT_TRUE(clip("_bentoUpMC").visible());
    EXPECT_FALSE(clip("_bentoOkuMC").visible());
    // The count is taken first and the wait looks for a rise, so a sound of the same name played
    // earlier cannot end it too soon.
    int erase = playsSinceEntry("SE_SURERU");
    ASSERT_GT(game.framesUntil([&] { return playsSinceEntry("SE_SURERU") > erase; }, 200), 0);
    // The hero's three poses in the box are all listed, though a route shows only its own; the
    // others must simply be hidden as well.
    for (const char* c : {"_yokyaStandItemMC", "_yokyaStandNoItemMC", "_kidoriStandItemMC", "_kidoriStandNoItemMC",
                          "_galStandItemMC", "_galStandNoItemMC", "_shBentoInNormalMC", "_shBentoInPotetiMC",
                          "_shBentoInDekoMC"})
      EXPECT_FALSE(clip(c).visible()) << c << ": the rice balls are wiped away";
    // The fade steps do not run in numeric order: 10000 turns the screen black, 10002 holds it,
    // 10001 clears it again.
    ASSERT_GT(game.framesUntil([&] { return step() == 10000; }, 200), 0) << "the fade starts";
    EXPECT_FALSE(end.visible());
    ASSERT_GT(game.framesUntil([&] { return end.visible(); }, 100), 0);
    EXPECT_TRUE(clip("_resultHaikeiMC").visible());
    // The end scene may only appear once the black is fully opaque, otherwise the player would see
    // the swap.
    EXPECT_EQ(clip("_fadeMC").alpha(), 1);
    EXPECT_EQ(step(), 10002) << "one delay tick";
    EXPECT_FALSE(end.isPlaying()) << "its play waits for the black to clear";
    game.frames(1);
    EXPECT_EQ(step(), 10001);
    ASSERT_GT(game.framesUntil([&] { return step() == e.delayStep; }, 40), 0);
    EXPECT_FALSE(clip("_fadeMC").visible());
    EXPECT_TRUE(end.isPlaying());
  } else {
    // Without a fade nothing covers the change, so the end scene has to be visible and running
    // right after the drop.
    EXPECT_TRUE(end.visible());
    EXPECT_TRUE(end.isPlaying());
  }

  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry(std::string("play.ending tag=") + e.tag) > 0; }, 400), 0);
  EXPECT_TRUE(atLast(e.endScene)) << "the ending comes at the end scene's last frame";
  EXPECT_EQ(step(), 0);
  // The prefix without a tag counts every ending, so a second one with another tag would fail here
  // too.
  EXPECT_EQ(tracedSinceEntry("play.ending"), 1) << "one ending per play";
  EXPECT_EQ(tracedSinceEntry("pro.ending stage=15 tag=" + std::string(e.tag)), 1);
  // Only the route's own sticker reaches 100. BAD2, for example, must give 0, 100, 0, 0.
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, k), k == e.sticker ? 100 : 0) << "local sticker " << k;
  ASSERT_TRUE(scene->result());
  EXPECT_EQ(scene->result()->endTag, e.tag);
  // Clearing the stage raises its state to 4 or more; a BAD ending leaves it at exactly 3.
  if (std::string(e.tag) == "CLEAR1") EXPECT_GE(game.main->pro->checkStageStat(kStageNo), 4);
  else EXPECT_EQ(game.main->pro->checkStageStat(kStageNo), 3);
}

// The tag becomes the end of the test's name, so each tag must be unique and made of characters
// gtest accepts in names, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Endings, OnigiriEnding, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& i) { return std::string(i.param.tag); });

// The loop checks the start twice, as a first entry and as a retry. What follows it runs on the
// stage left by the second pass, so the taps and the box are tested on a retried play.
TEST_F(OnigiriPlay, OnlyTheHeroIsThereUntilTheBoxIsPutDownAlsoOnRetry) {
  for (bool retry : {false, true}) {
    SCOPED_TRACE(retry ? "retry" : "entry");
    enterUnlocked(retry);
    EXPECT_EQ(step(), S::STEP_TAIKI) << "no opening";
    ASSERT_GT(game.framesUntil([&] { return slotOf(S::ITEM_NO_HAKO) > 0; }, 400), 0);
    EXPECT_EQ(slotOf(S::ITEM_NO_HAKO), 1);
    // The box is given without a popup, so nothing has to be closed before it can be used.
    EXPECT_EQ(tracedSinceEntry("play.item_got item=1 slot=1 popup=0"), 1);
    EXPECT_TRUE(noItemPopup());
    EXPECT_EQ(playsSinceEntry("BGM_MAIN"), 0) << "no music for the lunch box";
    EXPECT_TRUE(clip("_shTaikiNoAnimMC").visible());
    EXPECT_TRUE(clip("_shHitAreaMC").visible());
    for (const char* hidden : {"_yokyaHitAreaMC", "_kidoriHitAreaMC", "_galHitAreaMC", "_hakoEmptyHitAreaMC",
                               "_potetiHitAreaMC", "_yokyaStandItemMC", "_kidoriStandItemMC", "_galStandItemMC",
                               "_bentoOkuMC", "_potetiFallMC", "_resultHaikeiMC", "_fadeMC", "_normalEndMC"})
      EXPECT_FALSE(clip(hidden).visible()) << hidden;
  }
  ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 100), 0);

  // Where the companions will sit nobody answers yet; the hero does.
  tapObject("_kidoriHitAreaMC");
  // The tap lands on an area that is still hidden: the state must stay as it was and no tap sound
  // may play.
  EXPECT_EQ(stage->getKidoriStatFlg(), S::STAT_SIT);
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), 0);
  tapObject("_shHitAreaMC");
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), 1);
  EXPECT_TRUE(clip("_shTaikiAnimMC").visible());
  EXPECT_TRUE(clip("_shTaikiAnimMC").isPlaying());
  EXPECT_FALSE(clip("_shTaikiNoAnimMC").visible());

  // The box goes down anywhere: the companions drop in; taps are lost until the gal lands.
  dragItemTo(S::ITEM_NO_HAKO, {100, 250});
  ASSERT_EQ(step(), S::STEP_HAKO_FALL);
  EXPECT_EQ(tracedSinceEntry("play.item_used tag=ITEM_BMP_ONIGIRI_1"), 1);
  EXPECT_TRUE(clip("_bentoOkuMC").visible());
  // Two taps during the fall, one on the hero and one on the falling show-off. The count stays at
  // 1, which is the hero's tap from before the box.
  tapObject("_shHitAreaMC");
  tapObject("_kidoriFallMC");
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
  EXPECT_TRUE(atLast("_galFallMC"));
  // The labels SE_HAMARU1 to SE_HAMARU3 share one recording and are counted under its name.
  EXPECT_EQ(playsSinceEntry("SE_HAMARU"), 3) << "three landings, three sounds of one recording";
  EXPECT_EQ(playsSinceEntry("SE_PRA_OPEN"), 1) << "the box opens";
  for (const char* shown : {"_yokyaHitAreaMC", "_kidoriHitAreaMC", "_galHitAreaMC", "_hakoEmptyHitAreaMC",
                            "_yokyaStandItemMC", "_kidoriStandItemMC", "_galStandItemMC"})
    EXPECT_TRUE(clip(shown).visible()) << shown;
  for (const char* gone : {"_yokyaFallMC", "_kidoriFallMC", "_galFallMC"}) EXPECT_FALSE(clip(gone).visible()) << gone;
  // A few more frames give a tap that was stored rather than dropped the chance to show itself.
  game.frames(3);
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), 1) << "the lost taps did not act later";
}

// Follows the show-off through his whole cycle: rising, handing over, standing without his item,
// and sitting back when the gal rises, checked frame by frame. The gal then sits back as well and
// is stood up anew for her decoration.
TEST_F(OnigiriPlay, TheShowOffAndTheGalHandOverTheirItemsOnceStanding) {
  enterUnlockedBarUp();
  placeBox();
  auto& kidori = clip("_kidoriStandItemMC");
  tapObject("_kidoriHitAreaMC");
  EXPECT_EQ(stage->getKidoriStatFlg(), S::STAT_STAND);
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), 1);
  // Still standing up: a second tap does nothing.
  ASSERT_TRUE(kidori.isPlaying());
  tapObject("_kidoriHitAreaMC");
  EXPECT_TRUE(noItemPopup());
  ASSERT_GT(game.framesUntil([&] { return !kidori.isPlaying(); }, 60), 0);
  EXPECT_TRUE(atLast("_kidoriStandItemMC"));
  tapObject("_kidoriHitAreaMC");
  EXPECT_FALSE(kidori.visible());
  EXPECT_TRUE(clip("_kidoriStandNoItemMC").visible());
  // The clip without the item takes over on its last frame, so he goes on standing and does not
  // rise a second time.
  EXPECT_TRUE(atLast("_kidoriStandNoItemMC"));
  closeItemPopup();
  EXPECT_EQ(tracedSinceEntry("play.item_got item=2"), 1);
  // After that he only stands and sits: no second nori.
  tapObject("_kidoriHitAreaMC");
  game.frames(2);
  EXPECT_TRUE(noItemPopup());

  // The gal stands up: the show-off sits back, one frame a tick from SIT_START.
  auto& down = clip("_kidoriStandNoItemMC");
  // Finds the label by stepping the live clip through its frames, which moves it; it is put back
  // on its last frame below. A missing label gives 0, which the check after it rejects.
  const int sitStart = [&] {
    for (int f = 1; f <= down.totalFrames(); ++f) {
      down.gotoAndStop(f);
      if (down.currentLabel() == "SIT_START") return f;
    }
    return 0;
  }();
  ASSERT_GT(sitStart, 1);
  down.gotoAndStop(down.totalFrames());
  // Pressed and released by hand with one frame after each, so the checks see the very first tick
  // of sitting back. One frame more and the clip would already be at sitStart - 1.
  game.driver->press(centreOf(clip("_galHitAreaMC")).x, centreOf(clip("_galHitAreaMC")).y);
  game.frames(1);
  game.driver->release(centreOf(clip("_galHitAreaMC")).x, centreOf(clip("_galHitAreaMC")).y);
  game.runtime->advanceMs(2);
  game.frames(1);
  EXPECT_EQ(stage->getGalStatFlg(), S::STAT_STAND);
  EXPECT_EQ(stage->getKidoriStatFlg(), S::STAT_SIT_BACK);
  EXPECT_EQ(down.currentFrame(), sitStart);
  game.frames(1);
  EXPECT_EQ(down.currentFrame(), sitStart - 1);
  // The stage sets the frame itself on each tick; the clip does not play, as playing would carry
  // it forwards.
  EXPECT_FALSE(down.isPlaying());
  // Taps on him while he sits back are his own lost, but they still sit the gal back.
  tapObject("_kidoriHitAreaMC");
  EXPECT_EQ(stage->getKidoriStatFlg(), S::STAT_SIT_BACK);
  EXPECT_EQ(stage->getGalStatFlg(), S::STAT_SIT_BACK);
  ASSERT_GT(game.framesUntil([&] { return stage->getKidoriStatFlg() == S::STAT_SIT; }, 20), 0);
  EXPECT_EQ(down.currentFrame(), 1);
  ASSERT_GT(game.framesUntil([&] { return stage->getGalStatFlg() == S::STAT_SIT; }, 20), 0);
  // She has not handed anything over yet, so it is her clip with the item that returns to frame 1.
  EXPECT_EQ(clip("_galStandItemMC").currentFrame(), 1);

  // The gal's decoration once she stands on her last frame.
  takeDeko();
  EXPECT_TRUE(clip("_galStandNoItemMC").visible());
  EXPECT_FALSE(clip("_galStandItemMC").visible());
}

// The kid never gives his crisps by hand: a tap while he stands brings a refusal, after which he
// stands as before. Only the nori parts him from them, and it also ends the refusals for good.
TEST_F(OnigiriPlay, TheOutgoingKidRefusesUntilNoriMakesHimDropHisCrisps) {
  enterUnlockedBarUp();
  placeBox();
  auto& stand = clip("_yokyaStandItemMC");
  auto& refusal = clip("_yokyaIyagariMC");
  tapObject("_yokyaHitAreaMC");
  ASSERT_TRUE(stand.isPlaying());
  tapObject("_yokyaHitAreaMC");
  EXPECT_EQ(stage->getYokyaIyagariFlg(), 0) << "no refusal while standing up";
  ASSERT_GT(game.framesUntil([&] { return !stand.isPlaying(); }, 60), 0);
  // Counted from here because the munching repeats; the wait needs one crunch that comes after he
  // has stopped rising.
  int crunch = playsSinceEntry("SE_EAT");
  ASSERT_GT(game.framesUntil([&] { return playsSinceEntry("SE_EAT") > crunch; }, 60), 0) << "he munches standing";

  // The second round shows that the refusal puts everything back, so that it can start again.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    int grumbles = playsSinceEntry("SE_HUKUTU");
    tapObject("_yokyaHitAreaMC");
    EXPECT_EQ(stage->getYokyaIyagariFlg(), 1);
    EXPECT_TRUE(refusal.visible());
    EXPECT_FALSE(stand.visible());
    tapObject("_yokyaHitAreaMC");  // while refusing: nothing new
    ASSERT_GT(game.framesUntil([&] { return stage->getYokyaIyagariFlg() == 0; }, 60), 0);
    // Exactly one more, though he was tapped twice: the tap during the refusal must not start it
    // over.
    EXPECT_EQ(playsSinceEntry("SE_HUKUTU"), grumbles + 1);
    EXPECT_FALSE(refusal.visible());
    EXPECT_TRUE(stand.visible());
    EXPECT_TRUE(atLast("_yokyaStandItemMC"));
    // The outer clip has to come back already stopped on its last frame, while the munching clip
    // inside it keeps running. Restarting the outer one would make him stand up again.
    EXPECT_FALSE(stand.isPlaying());
    EXPECT_TRUE(clip("_yokyaStandItemMC._mc").isPlaying()) << "still munching inside";
    EXPECT_TRUE(noItemPopup());
  }

  // The nori stuck on him: the crisps fall, and he stands without them.
  takeNori();
  dropItemOn(S::ITEM_NO_NORI, "_yokyaHitAreaMC");
  ASSERT_EQ(step(), S::STEP_POTETI_FALL);
  EXPECT_EQ(stage->getYokyaNoriFlg(), 1);
  // Nori on the kid sets only his own flag. The mix belongs to the hero, whose ending is still
  // open.
  EXPECT_EQ(stage->getMixFlg(), S::MIX_NONE);
  EXPECT_TRUE(clip("_yokyaNoriMC").visible());
  EXPECT_FALSE(clip("_potetiFallMC").visible()) << "the bag shows itself at its own frame 19";
  tapObject("_potetiHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return clip("_potetiFallMC").visible(); }, 40), 0);
  EXPECT_EQ(clip("_potetiFallMC").currentFrame(), 19);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 40), 0);
  EXPECT_FALSE(clip("_yokyaNoriMC").visible());
  EXPECT_TRUE(clip("_yokyaStandNoItemMC").visible());
  EXPECT_TRUE(atLast("_yokyaStandNoItemMC"));
  EXPECT_TRUE(clip("_potetiHitAreaMC").visible());
  EXPECT_TRUE(noItemPopup()) << "the tap while the bag fell was lost";
  // No more refusals once he has the nori.
  tapObject("_yokyaHitAreaMC");
  // With the nori on him, a tap only makes him stand or sit.
  EXPECT_EQ(stage->getYokyaIyagariFlg(), 0);
  tapObject("_potetiHitAreaMC");
  EXPECT_FALSE(clip("_potetiFallMC").visible());
  EXPECT_FALSE(clip("_potetiHitAreaMC").visible());
  closeItemPopup();
  EXPECT_EQ(tracedSinceEntry("play.item_got item=3"), 1);
}

TEST_F(OnigiriPlay, DropsThatAreRefused) {
  enterUnlockedBarUp();
  // A drop outside the idle step is refused, whatever it lands on.
  auto item = ItemMC::create();
  // An item made by hand and laid where the box is accepted in the idle step, so the refusal below
  // can only come from the step.
  item->_start("ITEM_BMP_ONIGIRI_1");
  item->setPosition(320, 300);
  dragItemTo(S::ITEM_NO_HAKO, {320, 300});
  ASSERT_EQ(step(), S::STEP_HAKO_FALL);
  EXPECT_FALSE(stage->hitCheck(item));
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);

  takeNori();
  // The nori anywhere but the hero or the outgoing kid comes back to the bar.
  int returned = 0;
  for (const char* where : {"_kidoriHitAreaMC", "_galHitAreaMC", "_hakoEmptyHitAreaMC"}) {
    SCOPED_TRACE(where);
    dropItemOn(S::ITEM_NO_NORI, where);
    // The expected total goes up with each place, 1, 2, 3, so a drop that is accepted shows up at
    // the place where it happens.
    EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_ONIGIRI_2"), ++returned);
    EXPECT_EQ(step(), S::STEP_TAIKI);
    EXPECT_GT(slotOf(S::ITEM_NO_NORI), 0);
  }
  // The decoration on the kid is no mix either.
  takeDeko();
  dropItemOn(S::ITEM_NO_DEKO, "_yokyaHitAreaMC");
  EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_ONIGIRI_4"), 1);
  EXPECT_EQ(stage->getMixFlg(), S::MIX_NONE);
  // Once decorated, the companions stand and sit but give nothing more.
  dropItemOn(S::ITEM_NO_DEKO, "_shHitAreaMC");
  // The same decoration that came back from the kid is accepted on the hero, so a refused drop
  // does not use an item up.
  EXPECT_EQ(stage->getMixFlg(), S::MIX_DEKO);
  ASSERT_GT(game.framesUntil([&] { return scene->footerStat >= 3; }, 10), 0);
  standUp("yokya", "_yokyaStandItemMC");
  tapObject("_yokyaHitAreaMC");
  EXPECT_EQ(stage->getYokyaIyagariFlg(), 0);
  // Refused drops are not counted as used, which leaves two in spite of the four that came back.
  EXPECT_EQ(tracedSinceEntry("play.item_used"), 2) << "the box, then the decoration on the hero";
  item->_remove();
}

TEST_F(OnigiriPlay, NoriDuringTheRefusalEndsItAndTheKidStaysWithoutHisCrisps) {
  enterUnlockedBarUp();
  placeBox();
  // The nori has to be fetched first: standing the show-off up makes a standing kid sit back,
  // which would spoil the refusal needed below.
  takeNori();
  standUp("yokya", "_yokyaStandItemMC");
  tapObject("_yokyaHitAreaMC");
  ASSERT_EQ(stage->getYokyaIyagariFlg(), 1);
  dropItemOn(S::ITEM_NO_NORI, "_yokyaHitAreaMC");
  ASSERT_EQ(step(), S::STEP_POTETI_FALL);
  EXPECT_EQ(stage->getYokyaIyagariFlg(), 0);
  EXPECT_FALSE(clip("_yokyaIyagariMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 100), 0);
  // Waits well past the point where the refusal would have ended, since its end brings back the
  // stand clip with the crisps. If the drop had not ended the refusal, that clip would turn up
  // here.
  game.frames(40);
  EXPECT_TRUE(clip("_yokyaStandNoItemMC").visible());
  EXPECT_FALSE(clip("_yokyaStandItemMC").visible()) << "the crisps lie on the floor, not in his hands";
  EXPECT_FALSE(clip("_yokyaIyagariMC").visible());
}

// A refusal can be broken off by sitting the kid back. It stays pending while he sits, plays to
// its end when he is stood up again, and only then gives way to his normal stand clip.
TEST_F(OnigiriPlay, ARefusalSatBackByAnotherTapEndsOnceHeStandsAgain) {
  enterUnlockedBarUp();
  placeBox();
  standUp("yokya", "_yokyaStandItemMC");
  tapObject("_yokyaHitAreaMC");
  ASSERT_EQ(stage->getYokyaIyagariFlg(), 1);
  auto& refusal = clip("_yokyaIyagariMC");
  // The case needs the refusal caught early, before its SIT_START frame; later on, its grumble
  // might already have sounded.
  ASSERT_LT(refusal.currentFrame(), refusal.timeline().frameOfLabel("SIT_START"));
  int grumbles = playsSinceEntry("SE_HUKUTU");
  tapObject("_galHitAreaMC");
  EXPECT_EQ(stage->getYokyaStatFlg(), S::STAT_SIT_BACK);
  // Sitting back moves this clip's frame down tick by tick, so it must no longer play forwards by
  // itself.
  EXPECT_FALSE(refusal.isPlaying());
  ASSERT_GT(game.framesUntil([&] { return stage->getYokyaStatFlg() == S::STAT_SIT; }, 20), 0);
  EXPECT_EQ(refusal.currentFrame(), 1);
  EXPECT_EQ(playsSinceEntry("SE_HUKUTU"), grumbles) << "no grumble while sitting back";
  // Stood up again, the refusal plays out and his stand clip with the crisps comes back.
  tapObject("_yokyaHitAreaMC");
  EXPECT_EQ(stage->getYokyaStatFlg(), S::STAT_STAND);
  EXPECT_TRUE(refusal.isPlaying());
  // The flag is still set when he rises, so the refusal is carried on to its end and not dropped.
  ASSERT_GT(game.framesUntil([&] { return stage->getYokyaIyagariFlg() == 0; }, 60), 0);
  EXPECT_TRUE(clip("_yokyaStandItemMC").visible());
  EXPECT_TRUE(atLast("_yokyaStandItemMC"));
  // One grumble in all for the broken-off and resumed refusal.
  EXPECT_EQ(playsSinceEntry("SE_HUKUTU"), grumbles + 1);
}

}  // namespace
