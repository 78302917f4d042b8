// Stage 1 played through the real play scene and the real pointer path: a normal play to
// CLEAR1, a retry, drops that miss the hero, and the first launch from the title through the
// tutorial's bands and finger hints to the title overlay and the stage select.
#include <gtest/gtest.h>

#include "game/lib/Pro.h"
#include "game/main/MainShori.h"
#include "game/mc/ItemMC.h"
#include "game/mc/TitleMC.h"
#include "game/pop/ItemGetPop.h"
#include "game/pop/ResultPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/TitleScene.h"
#include "game/stage/STAGE_BREAK.h"
#include "runtime/log.h"
#include "support/stage_items.h"

namespace {

using playfix::Game;

class BreakPlay : public playfix::StageItemPlay<STAGE_BREAK, 1, 3> {
 protected:
  BreakPlay() { tapFrames = 0; }
  // The game as the player finds it after the tutorial: stage 1 entered from the select.
  void enterAfterTutorial(bool retry = false) {
    startAfterTutorial();
    enterStage(retry);
  }
  // The classroom's clips live in its background scene.
  std::shared_ptr<rt::Clip> ref(const std::string& name) override {
    auto c = stage->find<rt::Clip>("_haikeiAnimMC._animMC." + name);
    return c ? c : stage->find<rt::Clip>(name);
  }
  // Picks the item of bar slot 1 up and lets it go with the finger at (x, y).
  void dragSlot(double x, double y) { dragSlotTo(1, {x, y}); }

  // Opens the window and takes the beetle; the item popup is closed again and the bar, whose
  // items take touches once it has risen, is up.
  void takeBeetle() {
    tapObject("_windowHitAreaMC");
    ASSERT_GT(game.framesUntil([&] { return clip("_kabutoHitAreaMC").visible(); }, 100), 0);
    tapObject("_kabutoHitAreaMC");
    closeItemPopup();
  }
};

TEST_F(BreakPlay, NormalPlayReachesClear1WithSticker1) {
  enterAfterTutorial();
  EXPECT_EQ(callsSinceEntry("play", "SE_ZAWAZAWA"), 1) << "the classroom murmur";
  waitStep(STAGE_BREAK::STEP_TAIKI);
  EXPECT_FALSE(clip("_tutoroal1MC").visible()) << "no bands after the tutorial";
  EXPECT_EQ(stage->getTutorialObiStat(), 0);
  EXPECT_FALSE(clip("_kabutoHitAreaMC").visible());
  // Six idle seconds: no finger hint either.
  game.frames(game.main->fps * 6);
  EXPECT_FALSE(clip("_tutorialFinger1MC").visible());
  EXPECT_FALSE(clip("_tutorialFinger2MC").visible());
  EXPECT_EQ(stage->getTutorialNoTouchCnt(), 0);

  takeBeetle();
  EXPECT_GE(callsSinceEntry("play", "SE_MADO_MOVE"), 1);
  EXPECT_FALSE(clip("_windowMC._kabutoMC").visible()) << "the beetle left the sill";
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_BREAK_1");

  int bgm = callsSinceEntry("play", "BGM_MAIN");
  dragSlot(centreOf("_shTaikiMC").x, centreOf("_shTaikiMC").y);
  EXPECT_EQ(step(), STAGE_BREAK::STEP_KABUTO);
  EXPECT_FALSE(clip("_shTaikiMC").visible());
  EXPECT_TRUE(clip("_shKabutoMC").visible());
  EXPECT_TRUE(clip("_yokyaKidukiMC").visible());
  EXPECT_FALSE(clip("_yokyaTaikiMC").visible());
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_BREAK_1"), 1);

  ASSERT_GT(game.framesUntil([&] { return game.traceCount("play.ending tag=CLEAR1") > 0; }, 400), 0);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(game.main->pro->getStickerStatLocal(1, 1), 100) << "local sticker 1 owned";
  EXPECT_EQ(game.traceCount("pro.ending stage=1 tag=CLEAR1"), 1);
  EXPECT_GE(callsSinceEntry("play", "SE_CHAR_TAP"), 1);
  EXPECT_GE(callsSinceEntry("play", "SE_EIKO"), 1);
  EXPECT_EQ(callsSinceEntry("play", "BGM_MAIN"), bgm) << "the cue does nothing after the tutorial";
  EXPECT_EQ(clip("_tableMC._kuwagaMC").scaleX(), -1) << "the stag beetle turned round";
  ASSERT_TRUE(scene->result()) << "the result screen is on its way";
  EXPECT_EQ(scene->result()->endTag, "CLEAR1");
  int opened = game.framesUntil([&] { return scene->result()->resultStartFlg > 0; }, 60);
  EXPECT_GT(opened, 0) << "and opens about a second later";
  EXPECT_LE(opened, game.main->fps + 1);
}

// The app sent to the background and back while the show-off stands on his turning cue: the
// cue is acted on once, the stag beetle stays turned round and "SE_EIKO" sounds once.
TEST_F(BreakPlay, ASuspendOnTheShowOffsTurnDoesNotTurnTheBeetleBack) {
  enterAfterTutorial();
  waitStep(STAGE_BREAK::STEP_TAIKI);
  takeBeetle();
  dragSlot(centreOf("_shTaikiMC").x, centreOf("_shTaikiMC").y);
  ASSERT_EQ(step(), STAGE_BREAK::STEP_KABUTO);
  ASSERT_GT(game.framesUntil([&] { return clip("_kidoriKidukiMC").currentLabel() == "MUSI_STOP"; }, 300), 0);
  ASSERT_EQ(clip("_tableMC._kuwagaMC").scaleX(), -1);
  // Started by the stage: the resume after the pause plays the paused cheer on, which is no
  // new start.
  auto cheers = [&] { return game.plays("SE_EIKO") - game.traceCount("sound.resumed name=SE_EIKO"); };
  ASSERT_EQ(cheers(), 1);
  MainShori::_chudan(*game.main);
  game.runtime->advanceMs(125);  // away for three frames' time: a suspended game ticks none
  MainShori::_active(*game.main);
  game.frames(2);
  EXPECT_EQ(clip("_tableMC._kuwagaMC").scaleX(), -1) << "still turned round";
  EXPECT_EQ(cheers(), 1) << "the cheer once";
  ASSERT_GT(game.framesUntil([&] { return game.traceCount("play.ending tag=CLEAR1") > 0; }, 400), 0);
  EXPECT_EQ(clip("_tableMC._kuwagaMC").scaleX(), -1);
  EXPECT_EQ(cheers(), 1);
}

TEST_F(BreakPlay, RetryStartsIdleWithTheClassroomStanding) {
  enterAfterTutorial();
  waitStep(STAGE_BREAK::STEP_TAIKI);
  enterStage(true);
  auto& room = clip("_haikeiAnimMC");
  EXPECT_EQ(room.currentFrame(), room.totalFrames());
  EXPECT_FALSE(room.isPlaying());
  EXPECT_EQ(callsSinceEntry("play", "SE_ZAWAZAWA"), 0) << "no murmur on retry";
  // The curtain has opened: the stage's first tick brings the idle step.
  ASSERT_GT(game.framesUntil([&] { return step() == STAGE_BREAK::STEP_TAIKI; }, 2), 0);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
}

TEST_F(BreakPlay, ADropAnywhereButOnTheHeroReturnsTheBeetle) {
  enterAfterTutorial();
  waitStep(STAGE_BREAK::STEP_TAIKI);
  takeBeetle();
  int n = 0;
  for (const char* where : {"_tableMC", "_windowMC", "_yokyaTaikiMC", "_kidoriTaikiMC", "_mobSitMC"}) {
    SCOPED_TRACE(where);
    rt::Point p = centreOf(where);
    dragSlot(p.x, p.y);
    EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_BREAK_1"), ++n);
    EXPECT_EQ(step(), STAGE_BREAK::STEP_TAIKI);
    EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_BREAK_1");
    EXPECT_TRUE(clip("_shTaikiMC").visible());
  }
  // And then on the hero it is taken.
  dragSlot(centreOf("_shTaikiMC").x, centreOf("_shTaikiMC").y);
  EXPECT_EQ(step(), STAGE_BREAK::STEP_KABUTO);
}

TEST_F(BreakPlay, TapsOutsideTheIdleStepAreLost) {
  enterAfterTutorial();
  // During the opening (after the cut-in) a tap on the window does nothing, then or later.
  ASSERT_GT(game.framesUntil([&] { return stage->getAllStopFlg() == 0 && step() == STAGE_BREAK::STEP_OP; }, 400), 0);
  tapObject("_windowHitAreaMC");
  waitStep(STAGE_BREAK::STEP_TAIKI);
  game.frames(3);
  EXPECT_EQ(stage->getWindowOpenFlg(), 0);
  EXPECT_TRUE(clip("_windowHitAreaMC").visible());
  EXPECT_EQ(clip("_windowMC").currentFrame(), 1);
}

TEST_F(BreakPlay, ArtMissingAClipSendsThePlayerBackToTheSelect) {
  game.start();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  // The classroom without its window.
  rt::Library& lib = game.runtime->library();
  rt::Timeline anim = *lib.timeline("BreakAnimMC");
  std::erase_if(anim.placements, [](const rt::Placement& p) { return p.name == "_windowMC"; });
  lib.addSymbol(anim);
  std::vector<std::string> lines;
  rt::setLogSink([&](const std::string& l) { lines.push_back(l); });
  game.main->pro->setStageSelectNo(1);
  game.sc().toScene<GameScene>();
  auto select = game.waitScene<SelectScene>(600);
  rt::setLogSink(nullptr);
  EXPECT_TRUE(select) << "the player is back on the stage select";
  bool named = false;
  for (auto& l : lines) named |= l.find("STAGE_BREAK") != std::string::npos && l.find("_windowMC") != std::string::npos;
  EXPECT_TRUE(named) << "the log names the missing clip";
  EXPECT_EQ(game.traceCount("stage.unbuilt stage=STAGE_BREAK"), 1);
}

// The drop test on its own, with a dragged copy made as the play scene makes it.
TEST(BreakDrop, OnlyTheBeetleOnTheHeroInTheIdleStepEvenWhileBand2ComesIn) {
  Game game;
  game.start();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  game.tap("_startBtn._animMC");
  auto scene = game.waitScene<GameScene>(300);
  ASSERT_TRUE(scene);
  auto stage = std::dynamic_pointer_cast<STAGE_BREAK>(scene->stage());
  ASSERT_TRUE(stage);
  auto anim = [&](const std::string& n) { return stage->find<rt::Clip>("_haikeiAnimMC._animMC." + n); };
  rt::Rect hero = anim("_shTaikiMC")->boundsIn(nullptr);
  auto item = ItemMC::create();
  auto at = [&](const std::string& tag, double x, double y) {
    item->_start(tag);
    item->setPosition(x, y);
    return item;
  };
  const double hx = hero.x + hero.width / 2, hy = hero.y + hero.height / 2;

  // Not in the opening.
  ASSERT_EQ(stage->getAnimStat(), STAGE_BREAK::STEP_OP);
  EXPECT_FALSE(stage->hitCheck(at("ITEM_BMP_BREAK_1", hx, hy)));
  ASSERT_GT(game.framesUntil([&] { return stage->getTutorialObiStat() == 1; }, 200), 0);
  // Band 2 coming in (as after the beetle's tap): the drop is still taken.
  game.tap("_windowHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return anim("_kabutoHitAreaMC")->visible(); }, 60), 0);
  game.tap("_kabutoHitAreaMC");
  game.frames(1);
  auto pop = scene->itemGetPopup();
  ASSERT_TRUE(pop);
  game.frames(12);
  game.tap("_dialogMC._closeBtn");
  ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 0; }, 60), 0);
  game.frames(2);
  ASSERT_EQ(stage->getTutorialObiStat(), 2) << "band 2 is still coming in";
  ASSERT_TRUE(anim("_tutoroal2MC")->visible());

  EXPECT_FALSE(stage->hitCheck(at("ITEM_BMP_BREAK_2", hx, hy))) << "an item number the stage has no area for";
  EXPECT_FALSE(stage->hitCheck(at("ITEM_BMP_BREAK_1", hero.x - 30, hy))) << "just beside the hero";
  // Inside the hero's bounding box, at its corner.
  EXPECT_TRUE(stage->hitCheck(at("ITEM_BMP_BREAK_1", hero.x + 2, hero.y + 2)));
  EXPECT_EQ(stage->getAnimStat(), STAGE_BREAK::STEP_KABUTO);
  EXPECT_FALSE(anim("_tutoroal2MC")->visible());
  EXPECT_FALSE(anim("_tutoroal2MC")->isPlaying());
  EXPECT_EQ(stage->tutorialStat, 1) << "asks the play scene for its title overlay";
  EXPECT_FALSE(stage->hitCheck(at("ITEM_BMP_BREAK_1", hx, hy))) << "one drop per play";
  item->_remove();
}

// The first launch, from an empty storage folder, through the title and the tutorial.
TEST(BreakFirstLaunch, TutorialFromTheTitleToTheSelect) {
  Game game;
  game.start();
  auto title = game.waitScene<TitleScene>();
  ASSERT_TRUE(title);
  ASSERT_TRUE(game.main->pro->getTutorialFlg());
  game.tap("_startBtn._animMC");
  auto scene = game.waitScene<GameScene>(300);
  ASSERT_TRUE(scene);
  auto stage = std::dynamic_pointer_cast<STAGE_BREAK>(scene->stage());
  ASSERT_TRUE(stage);
  const int fps = game.main->fps;
  auto clip = [&](const std::string& n) { return stage->find<rt::Clip>("_haikeiAnimMC._animMC." + n); };
  auto band1 = clip("_tutoroal1MC"), band2 = clip("_tutoroal2MC");
  auto finger1 = clip("_tutorialFinger1MC"), finger2 = clip("_tutorialFinger2MC");
  auto tapClip = [&](const std::shared_ptr<rt::Clip>& c) {
    rt::Rect b = c->boundsIn(nullptr);
    game.driver->press(b.x + b.width / 2, b.y + b.height / 2);
    game.frames(1);
    game.driver->release(b.x + b.width / 2, b.y + b.height / 2);
    game.runtime->advanceMs(2);
  };
  // A touch on the wall above the blackboard: a touch the stage has no area for.
  auto touchNothing = [&] {
    game.driver->press(600, 20);
    game.frames(1);
    game.driver->release(600, 20);
    game.runtime->advanceMs(2);
  };

  // The opening ends, then band 1 comes in; a touch meanwhile does nothing, even on the window.
  ASSERT_GT(game.framesUntil([&] { return stage->getAnimStat() == STAGE_BREAK::STEP_TAIKI; }, 200), 0);
  EXPECT_EQ(stage->getTutorialObiStat(), 0);
  game.frames(2);
  EXPECT_TRUE(band1->visible());
  tapClip(clip("_windowHitAreaMC"));
  game.frames(1);
  EXPECT_EQ(stage->getWindowOpenFlg(), 0) << "the tap while band 1 comes in is lost";
  ASSERT_GT(game.framesUntil([&] { return stage->getTutorialObiStat() == 1; }, 60), 0);
  EXPECT_EQ(band1->currentLabel(), "ANIM_END");

  // The first touch after it stood sends it away, and the same touch opens the window.
  tapClip(clip("_windowHitAreaMC"));
  game.frames(1);
  EXPECT_EQ(stage->getTutorialObiStat(), 2);
  EXPECT_TRUE(band1->isPlaying());
  EXPECT_EQ(stage->getWindowOpenFlg(), 1);

  // Hint 1 shows five seconds after band 1 left; touches meanwhile do not delay it.
  game.frames(fps * 2);
  touchNothing();
  int shown = game.framesUntil([&] { return finger1->visible(); }, fps * 5);
  ASSERT_GT(shown, 0);
  EXPECT_NEAR(stage->getTutorialNoTouchCnt(), fps * 5, 0);
  EXPECT_TRUE(finger1->isPlaying());
  game.frames(fps * 2);
  EXPECT_TRUE(finger1->visible()) << "hint 1 stays until the beetle is taken";

  // The beetle: hint 1 and band 1 go, band 2 comes in after the item popup.
  ASSERT_TRUE(clip("_kabutoHitAreaMC")->visible());
  tapClip(clip("_kabutoHitAreaMC"));
  game.frames(1);
  EXPECT_FALSE(finger1->visible());
  EXPECT_FALSE(finger1->isPlaying());
  EXPECT_FALSE(band1->visible());
  auto pop = scene->itemGetPopup();
  ASSERT_TRUE(pop && pop->getIsStat() == 1);
  game.frames(12);
  rt::Rect cb = pop->findPath("_dialogMC._closeBtn")->boundsIn(nullptr);
  game.driver->press(cb.x + cb.width / 2, cb.y + cb.height / 2);
  game.frames(1);
  game.driver->release(cb.x + cb.width / 2, cb.y + cb.height / 2);
  game.runtime->advanceMs(2);
  ASSERT_GT(game.framesUntil([&] { return stage->getTutorialObiStat() == 3; }, 120), 0);
  EXPECT_TRUE(band2->visible());
  ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 60), 0);

  // Picking the beetle up is the touch that sends band 2 away; dropped back on the bar.
  auto& slot = scene->slot(1);
  rt::Rect sb = slot->boundsIn(nullptr);
  double sx = sb.x + sb.width / 2, sy = sb.y + sb.height / 2;
  game.driver->press(sx, sy);
  game.frames(2);
  EXPECT_EQ(stage->getTutorialObiStat(), 4);
  EXPECT_TRUE(band2->isPlaying());
  game.driver->release(sx, sy);
  game.runtime->advanceMs(2);
  game.frames(1);

  // Hint 2 after five seconds without a touch, again five seconds later, and a touch hides it.
  int first = game.framesUntil([&] { return finger2->visible(); }, fps * 6);
  EXPECT_GE(first, fps * 5 - 3);
  EXPECT_LE(first, fps * 5 + 1);
  EXPECT_TRUE(finger2->isPlaying());
  touchNothing();
  game.frames(1);
  EXPECT_FALSE(finger2->visible());
  EXPECT_FALSE(finger2->isPlaying());
  int again = game.framesUntil([&] { return finger2->visible(); }, fps * 6);
  EXPECT_GE(again, fps * 5 - 3);
  EXPECT_LE(again, fps * 5 + 1);
  EXPECT_EQ(finger2->currentFrame() <= 2, true) << "a hidden hint starts over from frame 1";

  // The drop on the hero; the title overlay is prepared hidden.
  rt::Rect hb = clip("_shTaikiMC")->boundsIn(nullptr);
  game.driver->press(sx, sy);
  game.frames(1);
  for (int i = 1; i <= 6; ++i) {
    game.driver->move(sx + (hb.x + hb.width / 2 - sx) * i / 6, sy + (hb.y + hb.height / 2 - sy) * i / 6);
    game.frames(1);
  }
  game.driver->release(hb.x + hb.width / 2, hb.y + hb.height / 2);
  game.runtime->advanceMs(2);
  game.frames(1);
  ASSERT_EQ(stage->getAnimStat(), STAGE_BREAK::STEP_KABUTO);
  EXPECT_FALSE(band2->visible());
  game.frames(1);
  std::shared_ptr<TitleMC> overlay;
  for (auto& c : scene->children())
    if (auto t = std::dynamic_pointer_cast<TitleMC>(c)) overlay = t;
  ASSERT_TRUE(overlay) << "the play scene lays a title clip over the stage";
  EXPECT_FALSE(overlay->visible());

  // The hero's cue ends the tutorial: music, "CLEAR" recorded once, no ending tag.
  int bgm = game.plays("BGM_MAIN");
  ASSERT_GT(game.framesUntil([&] { return stage->getAnimStat() == STAGE_BREAK::STEP_TUTORIAL_END; }, 300), 0);
  EXPECT_EQ(game.plays("BGM_MAIN"), bgm + 1) << "the first music of the game";
  EXPECT_FALSE(game.main->pro->getTutorialFlg());
  ASSERT_GT(game.framesUntil([&] { return stage->getAnimStat() == 0; }, 100), 0);
  ASSERT_GT(game.framesUntil([&] { return overlay->visible(); }, 5), 0) << "the title fades in over the stage";
  EXPECT_LT(overlay->find<rt::Clip>("_shMC")->alpha(), 0.2);
  // Faded in over main.fps frames, then the title's own steps until it waits for the start.
  int fadeIn = game.framesUntil([&] { return overlay->getAnimStat() == TitleMC::STEP_TUTO_DELAY; }, 100);
  EXPECT_GE(fadeIn, fps - 2);
  EXPECT_LE(fadeIn, fps);
  EXPECT_EQ(overlay->find<rt::Clip>("_shMC")->alpha(), 1);
  ASSERT_GT(game.framesUntil([&] { return overlay->getAnimStat() == TitleMC::STEP_TAIKI; }, 400), 0);
  EXPECT_EQ(game.traceCount("pro.ending stage=1 tag=CLEAR"), 1);
  EXPECT_EQ(game.traceCount("play.ending"), 0) << "the tutorial reports no ending tag";
  EXPECT_FALSE(scene->result());
  EXPECT_EQ(game.main->pro->getStickerStatLocal(1, 1), 100);

  // The overlay's start leads to the stage select; the progress is on disk.
  rt::Rect st = overlay->findPath("_startBtn._animMC")->boundsIn(nullptr);
  game.driver->press(st.x + st.width / 2, st.y + st.height / 2);
  game.frames(1);
  game.driver->release(st.x + st.width / 2, st.y + st.height / 2);
  game.runtime->advanceMs(2);
  ASSERT_TRUE(game.waitScene<SelectScene>(300));
  overlay.reset();
  stage.reset();
  scene.reset();
  title.reset();
  game.restart();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  EXPECT_FALSE(game.main->pro->getTutorialFlg());
  EXPECT_GE(game.main->pro->checkStageStat(1), 4);
  EXPECT_EQ(game.main->pro->getStickerStatLocal(1, 1), 100);
}

}  // namespace
