// Stage 29, the gym, played through the real play scene and the real pointer path over its
// two tiles: the CD knocked off the bike, the CD player carried between its two spots, the
// gym music that comes and goes with the CD, each of the four endings outside the gym's door
// with its sticker, the drops that make the kid and the show-off react, the music left
// behind when the stage is left, and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/lib/SoundMaster.h"
#include "game/mc/ItemMC.h"
#include "game/scenes/GameScene.h"
#include "game/stage/STAGE_MUSCLE.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_MUSCLE;

constexpr int kStage = 29;
constexpr int kFadeIn = 10000;
constexpr int kFadeDelay = 10002;
constexpr int kFadeOut = 10001;

class MusclePlay : public playfix::StageItemPlay<S, kStage, 4> {
 protected:
  const std::string& music() { return game.main->soundMaster->sm->nowBGM; }
  // On tile 2: the pedal knocks the CD off the bike; the CD is picked up.
  void takeCdFromBike() {
    tapObject("_pedalHitAreaMC");
    EXPECT_EQ(step(), S::STEP_FALL_CD);
    EXPECT_FALSE(clip("_pedalHitAreaMC").visible()) << "once only";
    EXPECT_TRUE(clip("_electricBikeCdMC").isPlaying());
    EXPECT_EQ(playsSinceEntry("SE_KINZOKU_HAZUSU"), 1);
    game.frames(1);
    EXPECT_FALSE(shown("_leftBtn")) << "no slide while the CD falls";
    // A tap on the CD while it falls is lost.
    tapObject("_cdHitAreaMC");
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 60), 0);
    EXPECT_TRUE(clip("_cdHitAreaMC").visible());
    game.frames(2);
    EXPECT_TRUE(shown("_leftBtn"));
    EXPECT_EQ(slotOf(S::ITEM_NO_CD), 0);
    tapObject("_cdHitAreaMC");
    closeItemPopup();
    EXPECT_FALSE(clip("_electricBikeCdMC").visible());
    EXPECT_FALSE(clip("_cdHitAreaMC").visible());
    EXPECT_GT(slotOf(S::ITEM_NO_CD), 0);
  }
  // On tile 2, the player at the right spot: the CD goes in, the auntie dances to the gym.
  void cdIntoRightPlayer() {
    dropItemOn(S::ITEM_NO_CD, "_cdPlayerRightHitAreaMC");
    EXPECT_EQ(step(), S::STEP_TAIKI);
    EXPECT_EQ(slotOf(S::ITEM_NO_CD), 0);
    EXPECT_EQ(stage->getCdRightSetFlg(), 1);
    EXPECT_FALSE(clip("_cdPlayerRightMC").visible());
    EXPECT_TRUE(clip("_cdPlayerRightPlayingMC").visible());
    EXPECT_FALSE(clip("_obachanNormalMC").visible());
    EXPECT_TRUE(clip("_obachanRightDanceMC").visible());
    EXPECT_TRUE(clip("_obachanRightDanceMC").isPlaying());
    EXPECT_EQ(music(), "BGM_GYM");
    EXPECT_EQ(stage->bgmChangeFlg, 1);
  }
  // A route has begun: the hero off his bench, the move buttons gone.
  void expectRouteStarted(int routeStep, const std::string& heroClip) {
    game.frames(1);
    EXPECT_EQ(step(), routeStep);
    EXPECT_FALSE(clip("_shNormalMC").visible());
    EXPECT_TRUE(clip(heroClip).visible());
    EXPECT_TRUE(clip(heroClip).isPlaying());
    EXPECT_FALSE(shown("_leftBtn"));
    EXPECT_FALSE(shown("_rightBtn"));
  }
  // From the hero's "FADE_START" through the black to the door scene of the route.
  void fadeToTheDoor(const std::string& heroClip, int resultStep, const std::string& door) {
    ASSERT_GT(game.framesUntil([&] { return step() == kFadeIn; }, 400), 0);
    EXPECT_EQ(clip(heroClip).currentLabel(), "FADE_START");
    EXPECT_EQ(stage->getOldAnimStat(), resultStep - 1);
    // To black, a second held (counting the tick it turned black), the swap, one more second.
    EXPECT_EQ(game.framesUntil([&] { return step() == kFadeDelay; }, 80), 20 + 24 - 1);
    EXPECT_TRUE(clip("_gymSotoHaikeiMC").visible());
    EXPECT_TRUE(clip(door).visible());
    EXPECT_FALSE(clip(door).isPlaying()) << "the door scene waits under the black";
    EXPECT_FALSE(clip("_yokyaNormalMC").visible());
    EXPECT_FALSE(clip("_kidoriNormalMC").visible());
    EXPECT_FALSE(clip(heroClip).isPlaying()) << "the gym stands still behind the backdrop";
    EXPECT_EQ(game.framesUntil([&] { return step() == kFadeOut; }, 80), 24);
    EXPECT_EQ(game.framesUntil([&] { return step() == resultStep; }, 40), 20);
    EXPECT_FALSE(clip("_fadeMC").visible());
    EXPECT_TRUE(clip(door).isPlaying());
    EXPECT_TRUE(music().empty()) << "the music faded with the black";
  }
  // The door scene of a BAD ending shows this hero alone.
  void expectDoorHero(const std::string& hero) {
    for (auto* h : {"_doorBadMC._shGessoriMC", "_doorBadMC._shUdedakeMC", "_doorBadMC._shAsidakeMC"})
      EXPECT_EQ(clip(h).visible(), hero == h) << h;
    EXPECT_TRUE(clip("_yokyaBadMC").visible());
    EXPECT_TRUE(clip("_kidoriBadMC").visible());
  }
};

TEST_F(MusclePlay, Bad3TheTreadmill) {
  enter();
  EXPECT_EQ(game.traceCount("play.music name=BGM_MAIN fade=0"), 1);
  EXPECT_EQ(stage->getTileNowNo(), 1);
  EXPECT_TRUE(shown("_rightBtn"));
  EXPECT_FALSE(shown("_leftBtn"));
  for (auto* off : {"_shProteinMC", "_shRoomRunnerMC", "_cdPlayerLeftMC", "_cdPlayerLeftHitAreaMC", "_cdHitAreaMC",
                    "_shHitAreaMC", "_gymSotoHaikeiMC", "_doorBadMC", "_doorClearMC", "_fadeMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  EXPECT_EQ(clip("_cdPlayerRightMC").currentFrame(), clip("_cdPlayerRightMC").totalFrames())
      << "the player stands at the right spot";
  EXPECT_TRUE(clip("_shNormalMC").isPlaying());
  tapObject("_roomRunnerHitAreaMC");
  expectRouteStarted(S::STEP_ROOMRUNNER_START, "_shRoomRunnerMC");
  EXPECT_FALSE(clip("_roomRunnerMC").visible());
  fadeToTheDoor("_shRoomRunnerMC", S::STEP_ROOMRUNNER_RESULT, "_doorBadMC");
  expectDoorHero("_doorBadMC._shAsidakeMC");
  EXPECT_EQ(playsSinceEntry("SE_ROOM_RUNNER"), 1);
  waitEnding("BAD3");
  EXPECT_GE(playsSinceEntry("SE_AUTO_DOOR"), 1);
  expectEnding("BAD3", {1});
}

TEST_F(MusclePlay, Bad1TheProteinAfterTheKidAndTheShowOffReacted) {
  enter();
  tapObject("_proteinHitAreaMC");
  closeItemPopup();
  EXPECT_EQ(clip("_proteinMC").currentFrame(), 2);
  EXPECT_FALSE(clip("_proteinHitAreaMC").visible());
  // On the kid: he reacts, the protein flies back.
  clip("_yokyaNormalMC").gotoAndStop(10);
  dropItemOn(S::ITEM_NO_PROTEIN, "_yokyaHitAreaMC");
  EXPECT_EQ(slotOf(S::ITEM_NO_PROTEIN), 1);
  EXPECT_TRUE(clip("_yokyaNormalMC").isPlaying());
  EXPECT_LE(clip("_yokyaNormalMC").currentFrame(), 3) << "from the start of his reaction";
  slide("_rightBtn", 2);
  dropItemOn(S::ITEM_NO_PROTEIN, "_kidoriHitAreaMC");
  EXPECT_EQ(slotOf(S::ITEM_NO_PROTEIN), 1);
  EXPECT_TRUE(clip("_kidoriNormalMC").isPlaying());
  slide("_leftBtn", 1);
  dropItemOn(S::ITEM_NO_PROTEIN, "_shHitAreaMC");
  EXPECT_EQ(slotOf(S::ITEM_NO_PROTEIN), 0);
  expectRouteStarted(S::STEP_PROTEIN_DRINK, "_shProteinMC");
  EXPECT_GE(scene->footerStat, 3);
  fadeToTheDoor("_shProteinMC", S::STEP_PROTEIN_RESULT, "_doorBadMC");
  expectDoorHero("_doorBadMC._shGessoriMC");
  EXPECT_EQ(playsSinceEntry("SE_NOMU"), 3);
  EXPECT_EQ(playsSinceEntry("SE_HUKUTU"), 1);
  waitEnding("BAD1");
  expectEnding("BAD1", {3});
}

TEST_F(MusclePlay, Bad2TheDumbbellWithItsLabelsSilent) {
  enter();
  tapObject("_dumbbellHitAreaMC");
  closeItemPopup();
  EXPECT_EQ(clip("_dumbbellHolderMC").currentFrame(), 2);
  dropItemOn(S::ITEM_NO_DUMBBELL, "_shHitAreaMC");
  expectRouteStarted(S::STEP_DUMBBELL_START, "_shDumbbellMC");
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeIn; }, 200), 0);
  EXPECT_EQ(playsSinceEntry("SE_KIME_POSE"), 0) << "the dumbbell's own labels play nothing";
  EXPECT_EQ(playsSinceEntry("SE_SHOGEKI"), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_DUMBBELL_RESULT; }, 120), 0);
  expectDoorHero("_doorBadMC._shUdedakeMC");
  waitEnding("BAD2");
  expectEnding("BAD2", {2});
}

// The whole road: the CD off the bike, into the right player and out again, the player carried
// to the hero's bench, the CD into it there.
TEST_F(MusclePlay, Clear1AerobicsWithTheAuntie) {
  enter();
  slide("_rightBtn", 2);
  takeCdFromBike();
  cdIntoRightPlayer();
  // Tapped while the CD plays in it, the player gives back the CD and stays.
  tapObject("_cdPlayerRightHitAreaMC");
  closeItemPopup();
  EXPECT_GT(slotOf(S::ITEM_NO_CD), 0);
  EXPECT_EQ(slotOf(S::ITEM_NO_CD_PLAYER), 0);
  EXPECT_EQ(stage->getCdRightSetFlg(), 0);
  EXPECT_EQ(stage->getCdPlayerRightPlacedFlg(), 1);
  EXPECT_TRUE(clip("_cdPlayerRightMC").visible());
  EXPECT_FALSE(clip("_cdPlayerRightPlayingMC").visible());
  EXPECT_TRUE(clip("_obachanNormalMC").visible());
  EXPECT_FALSE(clip("_obachanRightDanceMC").visible());
  EXPECT_EQ(music(), "BGM_MAIN");
  EXPECT_EQ(stage->bgmChangeFlg, 0);
  // A second tap gives the player.
  tapObject("_cdPlayerRightHitAreaMC");
  closeItemPopup();
  EXPECT_GT(slotOf(S::ITEM_NO_CD_PLAYER), 0);
  EXPECT_FALSE(clip("_cdPlayerRightMC").visible());
  EXPECT_FALSE(clip("_cdPlayerRightHitAreaMC").visible());
  EXPECT_EQ(stage->getCdPlayerRightPlacedFlg(), 0);
  // The CD on the empty right spot: refused, the music stays.
  dropItemOn(S::ITEM_NO_CD, "_cdPlayerRightHitAreaMC");
  EXPECT_GT(slotOf(S::ITEM_NO_CD), 0);
  EXPECT_EQ(music(), "BGM_MAIN");
  slide("_leftBtn", 1);
  // Nor on the left spot before the player stands there.
  dropItemOn(S::ITEM_NO_CD, "_cdPlayerLeftHitAreaMC");
  EXPECT_GT(slotOf(S::ITEM_NO_CD), 0);
  dropItemOn(S::ITEM_NO_CD_PLAYER, "_cdPlayerLeftHitAreaMC");
  EXPECT_EQ(slotOf(S::ITEM_NO_CD_PLAYER), 0);
  EXPECT_EQ(stage->getCdPlayerLeftPlacedFlg(), 1);
  EXPECT_TRUE(clip("_cdPlayerLeftMC").visible());
  EXPECT_TRUE(clip("_cdPlayerLeftMC").isPlaying()) << "being put down";
  EXPECT_TRUE(clip("_cdPlayerLeftHitAreaMC").visible());
  // Tapped while it is being put down: ignored.
  tapObject("_cdPlayerLeftHitAreaMC");
  EXPECT_EQ(stage->getCdPlayerLeftPlacedFlg(), 1);
  ASSERT_GT(game.framesUntil([&] { return !clip("_cdPlayerLeftMC").isPlaying(); }, 30), 0);
  dropItemOn(S::ITEM_NO_CD, "_cdPlayerLeftHitAreaMC");
  expectRouteStarted(S::STEP_CLEAR_AEROBICS, "_shClearMC");
  EXPECT_FALSE(clip("_obachanNormalMC").visible());
  EXPECT_TRUE(clip("_obachanClearMC").visible());
  EXPECT_FALSE(clip("_cdPlayerLeftMC").visible());
  EXPECT_TRUE(clip("_cdPlayerLeftPlayingMC").visible());
  EXPECT_EQ(music(), "BGM_GYM");
  EXPECT_EQ(stage->bgmChangeFlg, 1);
  EXPECT_GE(scene->footerStat, 3);
  fadeToTheDoor("_shClearMC", S::STEP_CLEAR_RESULT, "_doorClearMC");
  EXPECT_TRUE(clip("_yokyaClearMC").visible());
  EXPECT_TRUE(clip("_kidoriClearMC").visible());
  EXPECT_FALSE(clip("_doorBadMC").visible());
  EXPECT_GE(playsSinceEntry("SE_KIME_POSE"), 3) << "the hero's two poses and the auntie's";
  waitEnding("CLEAR1");
  EXPECT_GE(playsSinceEntry("SE_EIKO"), 1);
  expectEnding("CLEAR1", {4});
  EXPECT_EQ(stage->bgmChangeFlg, 1) << "the ending keeps the flag";
}

// The player carried back and forth; where both spots would take it, the left one does; the
// CD put into the right player while it is still being put down.
TEST_F(MusclePlay, ThePlayerCarriedBetweenTheSpots) {
  enter();
  slide("_rightBtn", 2);
  takeCdFromBike();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    tapObject("_cdPlayerRightHitAreaMC");
    closeItemPopup();
    slide("_leftBtn", 1);
    dropItemOn(S::ITEM_NO_CD_PLAYER, "_cdPlayerLeftHitAreaMC");
    ASSERT_EQ(stage->getCdPlayerLeftPlacedFlg(), 1);
    ASSERT_GT(game.framesUntil([&] { return !clip("_cdPlayerLeftMC").isPlaying(); }, 30), 0);
    tapObject("_cdPlayerLeftHitAreaMC");
    closeItemPopup();
    EXPECT_EQ(stage->getCdPlayerLeftPlacedFlg(), 0);
    EXPECT_FALSE(clip("_cdPlayerLeftMC").visible());
    slide("_rightBtn", 2);
    dropItemOn(S::ITEM_NO_CD_PLAYER, "_cdPlayerRightHitAreaMC");
    ASSERT_EQ(stage->getCdPlayerRightPlacedFlg(), 1);
    EXPECT_TRUE(clip("_cdPlayerRightHitAreaMC").visible());
    if (round == 0) {
      ASSERT_GT(game.framesUntil([&] { return !clip("_cdPlayerRightMC").isPlaying(); }, 30), 0);
    }
  }
  // Still being put down: the CD goes in at once.
  ASSERT_TRUE(clip("_cdPlayerRightMC").isPlaying());
  cdIntoRightPlayer();
  // The hidden player still being put down keeps off taps; then the CD comes back, then
  // the player.
  tapObject("_cdPlayerRightHitAreaMC");
  EXPECT_EQ(stage->getCdRightSetFlg(), 1);
  ASSERT_GT(game.framesUntil([&] { return !clip("_cdPlayerRightMC").isPlaying(); }, 30), 0);
  tapObject("_cdPlayerRightHitAreaMC");
  closeItemPopup();
  EXPECT_EQ(stage->getCdRightSetFlg(), 0);
  tapObject("_cdPlayerRightHitAreaMC");
  closeItemPopup();
  ASSERT_GT(slotOf(S::ITEM_NO_CD_PLAYER), 0);
  // The player's drop test on its own, with the left area laid over the right one.
  auto left = stage->findPath("_cdPlayerLeftHitAreaMC");
  auto right = stage->findPath("_cdPlayerRightHitAreaMC");
  left->setPosition(right->x(), right->y());
  auto item = ItemMC::create();
  rt::Point p = centreOf("_cdPlayerRightHitAreaMC");
  item->_start("ITEM_BMP_MUSCLE_3");
  item->setPosition(p.x, p.y);
  EXPECT_TRUE(stage->hitCheck(item));
  EXPECT_EQ(stage->getCdPlayerLeftPlacedFlg(), 1);
  EXPECT_EQ(stage->getCdPlayerRightPlacedFlg(), 0);
}

// The play scene reads the music flag when the stage is left: the gym music fades, the main
// music is left playing.
TEST_F(MusclePlay, LeavingFadesTheGymMusicOnly) {
  struct Case {
    const char* name;
    bool cdBackOut;
    int fades;
  } cases[] = {{"the gym music playing", false, 1}, {"the CD put in and taken out", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enter();
    slide("_rightBtn", 2);
    takeCdFromBike();
    cdIntoRightPlayer();
    if (c.cdBackOut) {
      tapObject("_cdPlayerRightHitAreaMC");
      closeItemPopup();
      EXPECT_EQ(music(), "BGM_MAIN");
    }
    int before = game.traceCount("play.music_fade ms=500");
    game.tap("_headerMC._menuBtn");
    game.frames(12);
    game.tap("_dialogMC._stageBtn");
    game.frames(2);
    EXPECT_EQ(game.traceCount("play.music_fade ms=500") - before, c.fades);
    if (c.cdBackOut) {
      EXPECT_EQ(music(), "BGM_MAIN");
    }
    scene.reset();
    stage.reset();
    game.frames(60);
  }
}

// A BAD ending reached while the CD played at the right spot keeps the flag: leaving the
// result screen by retry fades its music.
TEST_F(MusclePlay, ABadEndingWithTheGymMusicOnFadesTheResultsMusicOnRetry) {
  enter();
  slide("_rightBtn", 2);
  takeCdFromBike();
  cdIntoRightPlayer();
  slide("_leftBtn", 1);
  tapObject("_roomRunnerHitAreaMC");
  waitEnding("BAD3", 600);
  EXPECT_EQ(stage->bgmChangeFlg, 1);
  ASSERT_GT(game.framesUntil([&] { return game.traceCount("result.phase phase=buttons") > 0; }, 400), 0);
  int before = game.traceCount("play.music_fade ms=500");
  game.tap("_retryBtn");
  game.frames(2);
  EXPECT_EQ(game.traceCount("play.music_fade ms=500") - before, 1);
}

// No opening to skip: a retry starts like a first play, only its music comes at once.
TEST_F(MusclePlay, RetryStartsLikeAFirstPlay) {
  enter();
  tapObject("_proteinHitAreaMC");
  closeItemPopup();
  enter(true);
  EXPECT_EQ(game.traceCount("play.music name=BGM_MAIN fade=0"), 2);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getTileNowNo(), 1);
  EXPECT_EQ(clip("_proteinMC").currentFrame(), 1) << "a new stage: the protein is back";
  EXPECT_TRUE(clip("_proteinHitAreaMC").visible());
  EXPECT_EQ(slotOf(S::ITEM_NO_PROTEIN), 0);
  tapObject("_dumbbellHitAreaMC");
  closeItemPopup();
  EXPECT_EQ(slotOf(S::ITEM_NO_DUMBBELL), 1);
}

// The drop test on its own, with dragged copies made as the play scene makes them.
TEST_F(MusclePlay, DropsRefused) {
  enter();
  auto item = ItemMC::create();
  auto at = [&](int n, const std::string& path) {
    rt::Point p = centreOf(path);
    item->_start("ITEM_BMP_MUSCLE_" + std::to_string(n));
    item->setPosition(p.x, p.y);
    return item;
  };
  EXPECT_FALSE(stage->hitCheck(at(3, "_shHitAreaMC"))) << "the player has no place on the hero";
  EXPECT_FALSE(stage->hitCheck(at(4, "_shHitAreaMC")));
  EXPECT_FALSE(stage->hitCheck(at(5, "_shHitAreaMC"))) << "no such item";
  EXPECT_FALSE(stage->hitCheck(at(1, "_cdPlayerRightHitAreaMC")));
  EXPECT_EQ(step(), S::STEP_TAIKI);
  tapObject("_roomRunnerHitAreaMC");
  ASSERT_EQ(step(), S::STEP_ROOMRUNNER_START);
  EXPECT_FALSE(stage->hitCheck(at(1, "_shHitAreaMC"))) << "nor during a scene";
  EXPECT_EQ(step(), S::STEP_ROOMRUNNER_START);
}

// The art against what the steps wait for.
TEST(MuscleArt, StandsWhereTheStepsWait) {
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  using K = rt::FrameAction::Kind;
  EXPECT_TRUE(stageart::hasAction(lib, at("_shRoomRunnerMC"), 21, K::PlayChild, "roomrunner"));
  EXPECT_EQ(lib.timeline(at("_shRoomRunnerMC"))->frames, 145);
  EXPECT_TRUE(stageart::hasAction(lib, at("_shProteinMC"), 142, K::PlayChild, "hukutuu"));
  EXPECT_TRUE(stageart::hasAction(lib, at("_shProteinMC"), 142, K::PlayChild, "donyori"));
  EXPECT_EQ(lib.timeline(at("_shProteinMC"))->frames, 231);
  for (auto [frame, child] : {std::pair{85, "kirari1"}, {122, "kirari2"}, {157, "kirari3"}})
    EXPECT_TRUE(stageart::hasAction(lib, at("_doorClearMC"), frame, K::PlayChild, child)) << child;
  EXPECT_EQ(lib.timeline(at("_doorClearMC"))->frames, 208);
  EXPECT_TRUE(stageart::hasAction(lib, at("_kidoriClearMC"), 96, K::PlayChild, "uooo"));
  for (auto* still : {"_dumbbellHolderMC", "_proteinMC"})
    for (int f : {1, 2}) EXPECT_TRUE(stageart::hasAction(lib, at(still), f, K::Stop)) << still << " " << f;
  std::set<std::string> sounds;
  for (auto& [label, _] : S::SOUND_TABLE) sounds.insert(label);
  for (auto& e : stageart::soundLabelsOnStandingFrames(lib, S::SYMBOL, sounds)) ADD_FAILURE() << e;
  for (auto* end : {"ClearMC_MUSCLE_1", "BadMC_MUSCLE_1", "BadMC_MUSCLE_2", "BadMC_MUSCLE_3"})
    EXPECT_TRUE(stageart::standsOnLastFrame(lib, end)) << end;
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(lib.hasBitmap("ITEM_BMP_MUSCLE_" + std::to_string(n)));
}

}  // namespace
