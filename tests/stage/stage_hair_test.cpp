// Stage 7, the hair salon, played through the real play scene and the real pointer path: each
// of its four endings from the first tap, what the hero starts with, the wagon and the photo
// that must be reached first, the drops the hairdresser alone takes, taps outside the idle
// step and the retry.
#include <gtest/gtest.h>

#include "game/stage/STAGE_HAIR.h"
#include "support/stage_items.h"

namespace {

constexpr int kStageNo = 7;

class HairPlay : public playfix::StageItemPlay<STAGE_HAIR, kStageNo, 5> {
 protected:
  void giveToHairdresser(int item) { dragItemTo(item, fingerFor("_oityanHitAreaMC")); }

  void takePhoto() {
    tapObject("_shHitAreaMC");
    tapObject("_photoHitAreaMC");
    closeItemPopup();
  }
  void takeAhuro() {
    tapObject("_ahuroHairCatalogHitAreaMC");
    closeItemPopup();
  }
  void takeMohikan() {
    tapObject("_casterHitAreaMC");
    ASSERT_GT(game.framesUntil([&] { return clip("_casterMC").currentFrame() >= 20; }, 100), 0);
    tapObject("_mohikanHairCatalogHitAreaMC");
    closeItemPopup();
  }

};

struct Ending {
  const char* tag;
  int item;
  int sticker;  // local sticker queued at the drop
  int routeStep;
  int resultStep;
  const char* endScene;
};

const Ending kEndings[] = {
    {"CLEAR1", STAGE_HAIR::ITEM_NO_PHOTO, 4, STAGE_HAIR::STEP_PHOTO_SANPATU, STAGE_HAIR::STEP_PHOTO_KEKKA,
     "_clearEndMC"},
    {"BAD1", STAGE_HAIR::ITEM_NO_CATALOG_LONG, 3, STAGE_HAIR::STEP_LONGHAIR_BUBBLE, STAGE_HAIR::STEP_LONGHAIR_KEKKA,
     "_longHairEndMC"},
    {"BAD2", STAGE_HAIR::ITEM_NO_CATALOG_MOHIKAN, 1, STAGE_HAIR::STEP_MOHIKAN_KEGARI,
     STAGE_HAIR::STEP_MOHIKAN_KEGARI_KEKKA, "_mohikanEndMC"},
    {"BAD3", STAGE_HAIR::ITEM_NO_CATALOG_AHURO, 2, STAGE_HAIR::STEP_AHURO_MACHINE_ZENHAN, STAGE_HAIR::STEP_AHURO_KEKKA,
     "_ahuroEndMC"},
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.tag; }

class HairEnding : public HairPlay, public ::testing::WithParamInterface<Ending> {};

TEST_P(HairEnding, FromTheFirstTapToTheResult) {
  const Ending& e = GetParam();
  enterUnlockedBarUp();
  // The clippers' sound is long enough to be still buzzing when the screen goes black.
  game.sound().setLength("SE_BARIKAN", 60000);
  switch (e.item) {
    case STAGE_HAIR::ITEM_NO_PHOTO: takePhoto(); break;
    case STAGE_HAIR::ITEM_NO_CATALOG_AHURO: takeAhuro(); break;
    case STAGE_HAIR::ITEM_NO_CATALOG_MOHIKAN: takeMohikan(); break;
    default: break;
  }
  ASSERT_EQ(step(), STAGE_HAIR::STEP_TAIKI);

  giveToHairdresser(e.item);
  ASSERT_EQ(step(), e.routeStep);
  EXPECT_EQ(tracedSinceEntry("play.item_used tag=ITEM_BMP_HAIR_" + std::to_string(e.item)), 1);
  EXPECT_FALSE(clip("_oityanNormalMC").visible()) << "the hairdresser set to work";
  EXPECT_GE(game.framesUntil([&] { return scene->footerStat >= 3; }, 5), 0) << "the bar goes down";
  // The hero keeps his cape until the black, except when his hair grows.
  EXPECT_EQ(clip("_shTaikiMC").visible(), e.item != STAGE_HAIR::ITEM_NO_CATALOG_LONG);

  auto& end = clip(e.endScene);
  auto& fade = clip("_fadeMC");
  ASSERT_GT(game.framesUntil([&] { return step() == 10000; }, 400), 0) << "the fade starts";
  EXPECT_FALSE(end.visible());
  // The swap at full black: the end scene shows, everything stands still, one delay tick.
  ASSERT_GT(game.framesUntil([&] { return end.visible(); }, 100), 0);
  EXPECT_EQ(fade.alpha(), 1);
  EXPECT_TRUE(fade.visible());
  EXPECT_EQ(step(), 10002);
  EXPECT_FALSE(clip(std::string(e.endScene) + "._shMC").isPlaying()) << "its play waits for the black to clear";
  if (e.item == STAGE_HAIR::ITEM_NO_CATALOG_MOHIKAN) {
    EXPECT_EQ(callsSinceEntry("stop", "SE_BARIKAN"), 1) << "the clippers stop at black";
    auto* ch = game.sound().latest("SE_BARIKAN");
    ASSERT_TRUE(ch);
    EXPECT_FALSE(ch->playing);
  } else {
    EXPECT_EQ(callsSinceEntry("stop", "SE_BARIKAN"), 0);
  }
  game.frames(1);
  EXPECT_EQ(step(), 10001);

  int murmur = callsSinceEntry("play", "SE_ZAWAZAWA");
  ASSERT_GT(game.framesUntil([&] { return step() == e.resultStep; }, 40), 0);
  EXPECT_FALSE(fade.visible());
  EXPECT_EQ(fade.alpha(), 1) << "ready for another fade";
  EXPECT_EQ(callsSinceEntry("play", "SE_ZAWAZAWA"), murmur + 1) << "the salon's murmur as the black clears";
  EXPECT_TRUE(clip(std::string(e.endScene) + "._shMC").isPlaying());

  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry(std::string("play.ending tag=") + e.tag) > 0; }, 200), 0);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(tracedSinceEntry("play.ending"), 1) << "one ending per play";
  EXPECT_EQ(tracedSinceEntry("pro.ending stage=7 tag=" + std::string(e.tag)), 1);
  EXPECT_GE(callsSinceEntry("play", "SE_CHAR_TAP"), 1) << "the end scene's own sound label";
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, k), k == e.sticker ? 100 : 0) << "local sticker " << k;
  ASSERT_TRUE(scene->result());
  EXPECT_EQ(scene->result()->endTag, e.tag);
  EXPECT_GT(game.framesUntil([&] { return scene->result()->resultStartFlg > 0; }, game.main->fps + 2), 0);
  // The first clear of the stage is recorded as cleared; a BAD leaves it unlocked.
  if (std::string(e.tag) == "CLEAR1") EXPECT_GE(game.main->pro->checkStageStat(kStageNo), 4);
  else EXPECT_EQ(game.main->pro->checkStageStat(kStageNo), 3);
}

INSTANTIATE_TEST_SUITE_P(Endings, HairEnding, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& i) { return std::string(i.param.tag); });

TEST_F(HairPlay, TheHeroBringsTheLongHairCatalogueWithoutAPopupAlsoOnRetry) {
  for (bool retry : {false, true}) {
    SCOPED_TRACE(retry ? "retry" : "entry");
    enterUnlocked(retry);
    EXPECT_EQ(step(), STAGE_HAIR::STEP_TAIKI) << "no opening: the idle step from the start";
    ASSERT_GT(game.framesUntil([&] { return slotOf(STAGE_HAIR::ITEM_NO_CATALOG_LONG) > 0; }, 400), 0);
    EXPECT_EQ(slotOf(STAGE_HAIR::ITEM_NO_CATALOG_LONG), 1);
    EXPECT_EQ(tracedSinceEntry("play.item_got item=3 slot=1 popup=0"), 1);
    EXPECT_TRUE(!scene->itemGetPopup() || scene->itemGetPopup()->getIsStat() == 0) << "no item popup";
    EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
    // The salon as the player finds it.
    EXPECT_EQ(clip("_shTaikiMC").currentFrame(), 1);
    EXPECT_EQ(clip("_rackMC").currentFrame(), 1);
    EXPECT_FALSE(clip("_ikumoBubbleMC").visible());
    EXPECT_FALSE(clip("_photoHitAreaMC").visible());
    EXPECT_FALSE(clip("_oityanHitAreaMC").visible());
    EXPECT_FALSE(clip("_casterMC").isPlaying());
    EXPECT_FALSE(clip("_fadeMC").visible());
    for (const char* end : {"_longHairEndMC", "_mohikanEndMC", "_ahuroEndMC", "_clearEndMC"})
      EXPECT_FALSE(clip(end).visible()) << end;
  }
}

TEST_F(HairPlay, TheMohawkCatalogueAnswersOnlyOnceTheWagonHasRolledAside) {
  enterUnlockedBarUp();
  auto& area = clip("_mohikanHairCatalogHitAreaMC");
  // The wagon never moved: nothing, and the area stays.
  tapObject("_mohikanHairCatalogHitAreaMC");
  game.frames(2);
  EXPECT_TRUE(area.visible());
  EXPECT_TRUE(clip("_fallingCatalogMC").visible());
  EXPECT_EQ(slotOf(STAGE_HAIR::ITEM_NO_CATALOG_MOHIKAN), 0);

  // The casters: the wagon rolls once, the casters' area goes.
  tapObject("_casterHitAreaMC");
  EXPECT_FALSE(clip("_casterHitAreaMC").visible());
  EXPECT_EQ(callsSinceEntry("play", "SE_CASTER_MOVE"), 1);
  EXPECT_TRUE(clip("_casterMC").isPlaying());
  // Still rolling, short of frame 20: nothing yet.
  ASSERT_LT(clip("_casterMC").currentFrame(), 15);
  tapObject("_mohikanHairCatalogHitAreaMC");
  EXPECT_LT(clip("_casterMC").currentFrame(), STAGE_HAIR::CASTER_OPEN_FRAME);
  EXPECT_TRUE(area.visible());
  EXPECT_EQ(slotOf(STAGE_HAIR::ITEM_NO_CATALOG_MOHIKAN), 0);

  // The wagon stands aside on its last frame; the same tap now takes the catalogue.
  ASSERT_GT(game.framesUntil([&] { return !clip("_casterMC").isPlaying(); }, 100), 0);
  EXPECT_EQ(clip("_casterMC").currentFrame(), clip("_casterMC").totalFrames());
  tapObject("_mohikanHairCatalogHitAreaMC");
  EXPECT_FALSE(area.visible());
  EXPECT_FALSE(clip("_fallingCatalogMC").visible());
  closeItemPopup();
  EXPECT_EQ(slotOf(STAGE_HAIR::ITEM_NO_CATALOG_MOHIKAN), 2);
}

TEST_F(HairPlay, ThePhotoComesOnlyFromUnderTheCapeAndTheHeroIsTappedOnce) {
  enterUnlockedBarUp();
  // The photo's place under the cape takes no tap before the cape is lifted.
  rt::Point photo = centreOf(clip("_photoHitAreaMC"));
  EXPECT_FALSE(clip("_photoHitAreaMC").visible());
  tapObject("_shHitAreaMC");
  EXPECT_EQ(clip("_shTaikiMC").currentFrame(), 2);
  EXPECT_FALSE(clip("_shHitAreaMC").visible());
  EXPECT_TRUE(clip("_photoHitAreaMC").visible());
  EXPECT_EQ(callsSinceEntry("play", "SE_HUKU_MEKURU"), 1);
  // The hero again (away from the photo): nothing more.
  rt::Rect hero = clip("_shTaikiMC").boundsIn(nullptr);
  tapAt({hero.x + hero.width / 2, hero.y + 30});
  EXPECT_EQ(callsSinceEntry("play", "SE_HUKU_MEKURU"), 1);
  EXPECT_EQ(clip("_shTaikiMC").currentFrame(), 2);

  EXPECT_TRUE(clip("_barberMC").isPlaying());
  tapAt(photo);
  EXPECT_EQ(clip("_shTaikiMC").currentFrame(), 3);
  EXPECT_FALSE(clip("_photoHitAreaMC").visible());
  // The item popup holds the salon: the barber's pole stands still until it closes.
  game.frames(1);
  EXPECT_FALSE(clip("_barberMC").isPlaying());
  closeItemPopup();
  game.frames(1);
  EXPECT_TRUE(clip("_barberMC").isPlaying());
  EXPECT_EQ(slotOf(STAGE_HAIR::ITEM_NO_PHOTO), 2);
  EXPECT_EQ(tracedSinceEntry("play.item_got item=4 slot=2 popup=1"), 1);

  // The afro catalogue from the rack.
  tapObject("_ahuroHairCatalogHitAreaMC");
  EXPECT_EQ(clip("_rackMC").currentFrame(), 2);
  EXPECT_FALSE(clip("_ahuroHairCatalogHitAreaMC").visible());
  closeItemPopup();
  EXPECT_EQ(slotOf(STAGE_HAIR::ITEM_NO_CATALOG_AHURO), 3);
}

TEST_F(HairPlay, OnlyTheHairdresserTakesAnItem) {
  enterUnlockedBarUp();
  takePhoto();
  for (int item : {STAGE_HAIR::ITEM_NO_CATALOG_LONG, STAGE_HAIR::ITEM_NO_PHOTO}) {
    int returned = 0;
    for (const char* where : {"_shTaikiMC", "_chairMC", "_rackMC", "_casterMC", "_barberMC"}) {
      SCOPED_TRACE(std::string(where) + " item " + std::to_string(item));
      rt::Point c = centreOf(clip(where));
      dragItemTo(item, {c.x, c.y + 50});
      EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_HAIR_" + std::to_string(item)), ++returned);
      EXPECT_EQ(step(), STAGE_HAIR::STEP_TAIKI);
      EXPECT_GT(slotOf(item), 0);
      EXPECT_TRUE(clip("_oityanNormalMC").visible());
    }
  }
  EXPECT_EQ(tracedSinceEntry("play.item_used"), 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, k), 0);
}

TEST_F(HairPlay, TapsAndDropsOutsideTheIdleStepAreLost) {
  enterUnlockedBarUp();
  giveToHairdresser(STAGE_HAIR::ITEM_NO_CATALOG_LONG);
  ASSERT_EQ(step(), STAGE_HAIR::STEP_LONGHAIR_BUBBLE);
  // The afro catalogue and the casters while the tonic goes on: lost, then and later.
  tapObject("_ahuroHairCatalogHitAreaMC");
  tapObject("_casterHitAreaMC");
  game.frames(3);
  EXPECT_EQ(clip("_rackMC").currentFrame(), 1);
  EXPECT_TRUE(clip("_ahuroHairCatalogHitAreaMC").visible());
  EXPECT_FALSE(clip("_casterMC").isPlaying());
  EXPECT_TRUE(!scene->itemGetPopup() || scene->itemGetPopup()->getIsStat() == 0);
  EXPECT_EQ(callsSinceEntry("play", "SE_CASTER_MOVE"), 0);

  // A drop outside the idle step is refused, whatever it lands on.
  auto item = ItemMC::create();
  item->_start("ITEM_BMP_HAIR_4");
  rt::Point on = centreOf(clip("_oityanHitAreaMC"));
  item->setPosition(on.x, on.y);
  EXPECT_FALSE(stage->hitCheck(item));
  EXPECT_EQ(step(), STAGE_HAIR::STEP_LONGHAIR_BUBBLE);
  // The foam shows itself on its own frame 25.
  ASSERT_GT(game.framesUntil([&] { return clip("_ikumoBubbleMC").visible(); }, 60), 0);
  EXPECT_EQ(clip("_ikumoBubbleMC").currentFrame(), 25);
  EXPECT_EQ(callsSinceEntry("play", "SE_IKUMOU_SPLAY"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 600), 0);
  EXPECT_FALSE(stage->hitCheck(item)) << "nor after the ending";
  item->_remove();
  EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, 4), 0);
}

TEST_F(HairPlay, ThePhotoCutReadsItsInnerHairdresserOnlyFromFrame26) {
  enterUnlockedBarUp();
  takePhoto();
  giveToHairdresser(STAGE_HAIR::ITEM_NO_PHOTO);
  ASSERT_EQ(step(), STAGE_HAIR::STEP_PHOTO_SANPATU);
  auto& cut = clip("_oityanPhotoMC");
  while (cut.currentFrame() < STAGE_HAIR::PHOTO_OITYAN_FRAME - 1 && step() == STAGE_HAIR::STEP_PHOTO_SANPATU) {
    EXPECT_FALSE(cut.find<rt::Clip>("_oityanMC")) << "frame " << cut.currentFrame();
    game.frames(1);
  }
  EXPECT_EQ(callsSinceEntry("play", "SE_SANPATU"), 0);
  ASSERT_GT(game.framesUntil([&] { return callsSinceEntry("play", "SE_SANPATU") > 0; }, 60), 0);
  EXPECT_GE(cut.currentFrame(), STAGE_HAIR::PHOTO_OITYAN_FRAME);
  // The inner clip's three cuts ("SE_SANPATU", "_1", "_2") all play the scissors.
  ASSERT_GT(game.framesUntil([&] { return step() == 10000; }, 200), 0);
  EXPECT_EQ(callsSinceEntry("play", "SE_SANPATU"), 3);
}

TEST_F(HairPlay, TheAfroRunsItsTwoHalvesAndFadesAtTheSecondsLastFrame) {
  enterUnlockedBarUp();
  takeAhuro();
  giveToHairdresser(STAGE_HAIR::ITEM_NO_CATALOG_AHURO);
  ASSERT_EQ(step(), STAGE_HAIR::STEP_AHURO_MACHINE_ZENHAN);
  auto& first = clip("_oityanAhuroZenhanMC");
  auto& second = clip("_oityanAhuroKohanMC");
  EXPECT_TRUE(first.visible());
  EXPECT_FALSE(second.visible());
  ASSERT_GT(game.framesUntil([&] { return step() == STAGE_HAIR::STEP_AHURO_MACHINE_KOHAN; }, 200), 0);
  EXPECT_EQ(first.currentFrame(), first.totalFrames());
  EXPECT_FALSE(first.visible());
  EXPECT_TRUE(second.visible());
  EXPECT_TRUE(second.isPlaying());
  ASSERT_GT(game.framesUntil([&] { return step() == 10000; }, 200), 0);
  EXPECT_EQ(second.currentFrame(), second.totalFrames());
  EXPECT_EQ(callsSinceEntry("play", "SE_PARM_KUDO"), 1);
}

}  // namespace
