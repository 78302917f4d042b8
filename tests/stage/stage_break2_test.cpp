// Stage 10 played through the real play scene and the real pointer path: the brush, the
// lever, the swarm flying past, the honey brush made and painted on the tree, the big beetle
// given to the hero (CLEAR1); the hive poked before the lever is pulled (BAD1); the honey
// brush on the hero (BAD2); the window's six slides and what they reveal, the locker, lost
// taps, refused drops and retry.
#include <gtest/gtest.h>

#include "game/lib/Pro.h"
#include "game/main/MainShori.h"
#include "game/mc/ItemMC.h"
#include "game/pop/ItemGetPop.h"
#include "game/pop/ResultPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/TitleScene.h"
#include "game/stage/STAGE_BREAK2.h"
#include "support/play_fixture.h"

namespace {

using playfix::Game;
using B = STAGE_BREAK2;

constexpr int kStageNo = 10;
// Stage 10's stickers follow the 26 of the stages before it.
constexpr int kFirstSticker = 27;
// The fade steps of every stage.
constexpr int kFadeIn = 10000;
constexpr int kFadeOut = 10001;

class Break2Play : public ::testing::Test {
 protected:
  // Stage 10 entered from the select after the tutorial, played once the cut-in is gone.
  void enter(bool retry = false) {
    if (!game.main) {
      game.start();
      ASSERT_TRUE(game.waitScene<TitleScene>());
      Pro& pro = *game.main->pro;
      pro.setStageSelectNo(1);
      pro.tutorialEnd();
      pro._loop();
    }
    zawazawaBefore = starts("SE_ZAWAZAWA");
    game.main->pro->setStageSelectNo(kStageNo);
    game.main->pro->setRetryFlg(retry ? 1 : 0);
    game.sc().toScene<GameScene>();
    scene = game.waitScene<GameScene>();
    ASSERT_TRUE(scene) << "the play scene did not start";
    stage = std::dynamic_pointer_cast<STAGE_BREAK2>(scene->stage());
    ASSERT_TRUE(stage) << "the play scene does not run stage 10";
    if (retry) return;
    ASSERT_GT(game.framesUntil([&] { return scene->cutInFlg == 0 && stage->getAllStopFlg() == 0; }, 400), 0);
    waitStep(B::STEP_TAIKI, 100);
    soundMark = game.sound().calls().size();
  }

  rt::Clip& clip(const std::string& name) {
    auto c = stage->find<rt::Clip>("_haikeiAnimMC._animMC." + name);
    if (!c) c = stage->find<rt::Clip>(name);
    EXPECT_TRUE(c) << name;
    static rt::Clip none;
    return c ? *c : none;
  }
  int step() const { return stage->getAnimStat(); }
  // Starts of a sound since the mark (a resumed sound is a play with an offset).
  int since(const std::string& what, const std::string& sound) {
    int n = 0;
    auto& calls = game.sound().calls();
    for (std::size_t i = soundMark; i < calls.size(); ++i)
      if (calls[i].what == what && calls[i].sound == sound && (what != "play" || calls[i].value == 0)) ++n;
    return n;
  }
  void markSound() { soundMark = game.sound().calls().size(); }
  // Starts of a sound over the whole run.
  int starts(const std::string& sound) {
    int n = 0;
    for (auto& c : game.sound().calls())
      if (c.what == "play" && c.sound == sound && c.value == 0) ++n;
    return n;
  }

  void tapAt(double x, double y) {
    game.driver->press(x, y);
    game.frames(1);
    game.driver->release(x, y);
    game.runtime->advanceMs(2);
  }
  rt::Point centreOf(const std::string& name) {
    rt::Rect b = clip(name).boundsIn(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void tapObject(const std::string& name) {
    rt::Point p = centreOf(name);
    tapAt(p.x, p.y);
  }
  // A pane is tapped low, below the hive and the tree's beetle.
  void tapPane(B::WindowPane pane) {
    rt::Rect b = clip(pane == B::WindowPane::Left ? "_windowLeftHitAreaMC" : "_windowRightHitAreaMC").boundsIn(nullptr);
    tapAt(b.x + b.width / 2, b.y + b.height - 30);
  }
  void waitStep(int s, int max = 400) {
    ASSERT_GT(game.framesUntil([&] { return step() == s; }, max), 0) << "step " << s << " not reached";
  }
  void slide(B::WindowPane pane) {
    tapPane(pane);
    game.frames(1);
    ASSERT_EQ(step(), B::STEP_WINDOW_MOVE);
    waitStep(B::STEP_TAIKI, 100);
  }
  // Closes the item popup that is opening.
  void closeItemPopup() {
    auto pop = scene->itemGetPopup();
    ASSERT_TRUE(pop);
    ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 1; }, 10), 0) << "no item popup";
    game.frames(12);
    rt::Rect cb = pop->findPath("_dialogMC._closeBtn")->boundsIn(nullptr);
    tapAt(cb.x + cb.width / 2, cb.y + cb.height / 2);
    ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 0; }, 60), 0);
    game.frames(2);
  }
  // Taps an area that gives an item and closes its popup.
  void take(const std::string& area) {
    ASSERT_TRUE(clip(area).visible()) << area;
    tapObject(area);
    game.frames(1);
    closeItemPopup();
  }
  int slotOf(int itemNo) {
    for (int i = 1; i <= 5; ++i) {
      auto& s = scene->slot(i);
      if (s && s->getStat() != 0 && s->itemTag == "ITEM_BMP_BREAK2_" + std::to_string(itemNo)) return i;
    }
    return 0;
  }
  // Drags item n from its slot so that the dragged copy (50 units above the finger) lands at p.
  void dropAt(int itemNo, rt::Point p) {
    ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 60), 0) << "item bar not up";
    const int n = slotOf(itemNo);
    ASSERT_GT(n, 0) << "item " << itemNo << " not in the bar";
    rt::Rect b = scene->slot(n)->boundsIn(nullptr);
    double sx = b.x + b.width / 2, sy = b.y + b.height / 2;
    double fx = p.x, fy = p.y + 50;
    game.driver->press(sx, sy);
    game.frames(1);
    for (int i = 1; i <= 6; ++i) {
      game.driver->move(sx + (fx - sx) * i / 6, sy + (fy - sy) * i / 6);
      game.frames(1);
    }
    game.driver->release(fx, fy);
    game.runtime->advanceMs(2);
    game.frames(1);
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
    take("_hakeHitAreaMC");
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
    take("_hatinosuHitAreaMC");
    // The second part's popup closed: the two make the honey brush, with its own popup.
    closeItemPopup();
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
    ASSERT_GT(game.framesUntil([&] { return game.traceCount("play.ending tag=" + tag) > 0; }, 600), 0) << tag;
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(game.traceCount("play.ending"), 1) << "one ending per play";
    EXPECT_EQ(game.traceCount("pro.ending stage=10 tag=" + tag), 1);
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, k), k == localSticker ? 100 : 0) << "sticker " << k;
    ASSERT_GT(game.framesUntil([&] { return bool(scene->result()); }, 60), 0);
    EXPECT_EQ(scene->result()->endTag, tag);
    EXPECT_EQ(scene->result()->stickers(), std::vector<int>{kFirstSticker + localSticker - 1});
    const std::string animation = tag == "CLEAR1" ? "ClearMC_BREAK2_1" : "BadMC_BREAK2_" + tag.substr(3);
    EXPECT_EQ(game.traceCount("animation=" + animation), 1) << "the ending's own animation";
    EXPECT_GT(game.framesUntil([&] { return scene->result()->resultStartFlg > 0; }, 60), 0);
  }

  Game game;
  std::shared_ptr<GameScene> scene;
  std::shared_ptr<STAGE_BREAK2> stage;
  std::size_t soundMark = 0;
  int zawazawaBefore = 0;
};

// --- the endings

TEST_F(Break2Play, TheBigBeetleGivenToTheHeroEndsClear1) {
  enter();
  // (The cut-in pauses it at once, so its resume may also start from 0.)
  EXPECT_GT(starts("SE_ZAWAZAWA"), zawazawaBefore) << "the classroom's murmur at the start";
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
  markSound();
  dropAt(B::ITEM_NO_HATIMITUHAKE, {(x0 + x1) / 2, (y0 + y1) / 2});
  ASSERT_EQ(step(), B::STEP_HATIMITU_NURI);
  EXPECT_EQ(stage->getKabutoDeruFlg(), 1);
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_BREAK2_4"), 1);
  EXPECT_TRUE(clip("_windowSotoMC._hakeMC").visible());
  EXPECT_TRUE(clip("_windowSotoMC._hatimituMC").isPlaying());
  EXPECT_FALSE(clip("_hakeShNuriMC").visible()) << "not the hero";
  waitStep(B::STEP_KABUTO_DERU, 100);
  EXPECT_TRUE(clip("_windowSotoMC._kabutoMC").visible());
  EXPECT_EQ(since("play", "SE_GASAGOSO_KUSA"), 1);
  waitStep(B::STEP_TAIKI, 100);
  EXPECT_TRUE(clip("_kabutoHitAreaMC").visible());

  // Shut, the beetle cannot be reached; open again, it can, until it is taken.
  slide(B::WindowPane::Right);
  EXPECT_FALSE(clip("_kabutoHitAreaMC").visible());
  slide(B::WindowPane::Right);
  EXPECT_TRUE(clip("_kabutoHitAreaMC").visible());
  take("_kabutoHitAreaMC");
  EXPECT_FALSE(clip("_windowSotoMC._kabutoMC").visible());
  slide(B::WindowPane::Right);
  slide(B::WindowPane::Right);
  EXPECT_FALSE(clip("_kabutoHitAreaMC").visible()) << "taken for good";

  // The hero shows his faded lever clip; the drop counts by his waiting clip's box.
  EXPECT_FALSE(clip("_shTaikiMC").visible());
  EXPECT_TRUE(clip("_shSenakaSwitchMC").visible());
  markSound();
  const int footerDowns = game.traceCount("play.request field=footerCheckFlg value=2");
  dropAt(B::ITEM_NO_KABUTO, centreOf("_shTaikiMC"));
  ASSERT_EQ(step(), B::STEP_KABUTO);
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_BREAK2_1"), 1);
  EXPECT_EQ(since("play", "SE_PAKA"), 1);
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
  EXPECT_EQ(since("play", "SE_EIKO"), 1);
  EXPECT_EQ(since("play", "SE_CHAR_TAP"), 1);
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
  dropAt(B::ITEM_NO_HATIMITUHAKE, centreOf("_hatimituHitAreaMC"));
  ASSERT_EQ(step(), B::STEP_HATIMITU_NURI);
  waitStep(B::STEP_TAIKI, 200);
  take("_kabutoHitAreaMC");
  const double kuwagaScale = clip("_tableMC._kuwagaMC").scaleX();
  dropAt(B::ITEM_NO_KABUTO, centreOf("_shTaikiMC"));
  ASSERT_EQ(step(), B::STEP_KABUTO);
  ASSERT_GT(game.framesUntil([&] { return clip("_kidoriKidukiMC").currentLabel() == "MUSI_STOP"; }, 300), 0);
  ASSERT_EQ(clip("_tableMC._kuwagaMC").scaleX(), -kuwagaScale);
  // Started by the stage: the resume plays the paused cheer on, which is no new start.
  auto cheers = [&] { return game.plays("SE_EIKO") - game.traceCount("sound.resumed name=SE_EIKO"); };
  ASSERT_EQ(cheers(), 1);
  MainShori::_chudan(*game.main);
  game.frames(3);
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
  markSound();
  tapObject("_hatinosuHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), B::STEP_HATI_DETEKURU);
  EXPECT_EQ(since("play", "SE_HATI"), 1);
  EXPECT_FALSE(clip("_hatinosuHitAreaMC").visible());
  EXPECT_TRUE(clip("_windowSotoMC._hatinosuMC").isPlaying());
  EXPECT_TRUE(clip("_beeGuruguruMC").visible());
  EXPECT_FALSE(clip("_shTaikiMC").visible());
  EXPECT_FALSE(clip("_shSenakaSwitchMC").visible());
  EXPECT_TRUE(clip("_shBeeMC").visible());
  EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg value=2"), 1);

  ASSERT_GT(game.framesUntil([&] { return clip("_yokyaBeeEscapeMC").visible(); }, 200), 0) << "the classmates flee";
  EXPECT_FALSE(clip("_kidoriTaikiMC").visible());
  EXPECT_EQ(since("play", "SE_CHAR_TAP"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 300), 0);
  EXPECT_EQ(clip("_shBeeMC").currentFrame(), clip("_shBeeMC").totalFrames());
  EXPECT_FALSE(clip("_fadeMC").visible()) << "no fade";
  EXPECT_GE(since("play", "SE_ZITABATA"), 1);
  expectEnding("BAD1", 1);
}

INSTANTIATE_TEST_SUITE_P(LeverUntouchedOrOnlyShown, Break2Bad1, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LeverShown" : "LeverUntouched"; });

TEST_F(Break2Play, TheHoneyBrushOnTheHeroEndsBad2) {
  enter();
  makeHoneyBrush();
  // Left side open: the tree's spot is not reached, and off the hero the brush comes back.
  dropAt(B::ITEM_NO_HATIMITUHAKE, treeOffHero());
  EXPECT_EQ(step(), B::STEP_TAIKI);
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_BREAK2_4"), 1);
  slide(B::WindowPane::Left);  // shut
  dropAt(B::ITEM_NO_HATIMITUHAKE, treeOffHero());
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_BREAK2_4"), 2);
  EXPECT_EQ(stage->getKabutoDeruFlg(), 0);

  markSound();
  dropAt(B::ITEM_NO_HATIMITUHAKE, centreOf("_shTaikiMC"));
  ASSERT_EQ(step(), B::STEP_SH_HATIMITU);
  EXPECT_EQ(since("play", "SE_PAKA"), 1);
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
  EXPECT_EQ(since("play", "SE_HATI"), 1);
  game.frames(2);
  EXPECT_TRUE(clip("_beeReturnGuruguruMC").visible()) << "it shows itself on its frame 2";
  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 300), 0);
  EXPECT_EQ(clip("_shBeeHatimituMC").currentFrame(), clip("_shBeeHatimituMC").totalFrames());
  EXPECT_GE(since("play", "SE_ZITABATA"), 1);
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
    markSound();
    tapPane(m.pane);
    game.frames(1);
    ASSERT_EQ(step(), B::STEP_WINDOW_MOVE);
    EXPECT_EQ(stage->windowStartFrame(), label(m.from));
    EXPECT_EQ(stage->windowEndFrame(), label(m.to));
    EXPECT_EQ(stage->getWindowHidariFlg(), m.left);
    EXPECT_EQ(stage->getWindowMigiFlg(), m.right);
    EXPECT_EQ(clip("_hatinosuHitAreaMC").visible(), m.hiveShown);
    EXPECT_FALSE(clip("_kabutoHitAreaMC").visible());
    EXPECT_EQ(since("play", "SE_MADO_MOVE"), 1);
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
  markSound();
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
  EXPECT_EQ(since("play", "SE_LOCKER_OPEN"), 2);
  EXPECT_EQ(since("play", "SE_LOCKER_CLOSE"), 2);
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
  markSound();
  pullLever();
  EXPECT_EQ(stage->getKageusuFlg(), 1);
  EXPECT_EQ(since("play", "SE_PAKA"), 1);
  EXPECT_EQ(since("play", "SE_KIERU_FADE"), 1);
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
  take("_hatinosuHitAreaMC");
  EXPECT_EQ(stage->getItemGetArr()[B::ITEM_NO_HATINOSU], 1);
  EXPECT_FALSE(clip("_windowSotoMC._hatinosuMC").visible());
  EXPECT_EQ(slotOf(B::ITEM_NO_HATINOSU), 1);
  EXPECT_EQ(game.traceCount("play.item_gosei"), 0) << "no brush yet";
}

TEST_F(Break2Play, HiveFirstThenBrushMakesTheHoneyBrushOnce) {
  enter();
  pullLever();
  sendSwarmPast();
  take("_hatinosuHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_gosei"), 0);
  takeBrush();
  closeItemPopup();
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
  dropAt(B::ITEM_NO_HAKE, centreOf("_shTaikiMC"));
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
  EXPECT_EQ(starts("SE_ZAWAZAWA"), zawazawaBefore) << "no murmur on retry";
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
