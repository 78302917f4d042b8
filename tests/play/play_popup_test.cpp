// The popup base on a menu popup of its own, the item icon's missing picture, the ripple, and
// the menu's retry and stage select in a whole game.
#include "support/play_fixture.h"

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/mc/ItemMC.h"
#include "game/mc/TapMC.h"
#include "game/pop/MenuPop.h"
#include "game/pop/NoAdPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "game/system/SceneController.h"

using namespace playtest;

namespace {

// A root with only the touch registry and the buttons, and the shipped library.
struct Bare {
  rt::Runtime runtime;
  std::shared_ptr<Main> main;
  explicit Bare(bool withLibrary = true) {
    if (withLibrary) runtime.library().loadDirectory(std::string(ZANPO_ASSET_DIR) + "/library");
    main = std::make_shared<Main>(runtime);
    main->myClickManager = std::make_shared<MyClickManager>(0);
    main->buttonManager = std::make_shared<ButtonManager>();
    main->bitmapDataMaster = std::make_shared<BitmapDataMaster>(main.get());
    runtime.stage().addChild(main);
    GameScene::registerClasses(runtime.library());
  }
  std::shared_ptr<MenuPop> menu() {
    auto pop = runtime.library().createAs<MenuPop>(MenuPop::SYMBOL);
    main->addChild(pop);
    return pop;
  }
};

}  // namespace

TEST(PopupBase, OpensToItsStopFrame) {
  Bare b;
  auto pop = b.menu();
  ASSERT_TRUE(pop);
  b.runtime.advanceFrames(1);
  EXPECT_EQ(pop->currentFrame(), 1);
  EXPECT_FALSE(pop->isPlaying()) << "closed, stopped at frame 1";
  pop->setX(2000);
  pop->_open();
  EXPECT_EQ(pop->getIsStat(), 1);
  EXPECT_DOUBLE_EQ(pop->x(), 0) << "shown at (0, 0) whatever its parked place";
  b.runtime.advanceFrames(20);
  EXPECT_EQ(pop->currentFrame(), BasePop::FRAME_OPEN);
  EXPECT_FALSE(pop->isPlaying());
  EXPECT_EQ(pop->getIsStat(), 1);
  // A second open changes nothing.
  pop->_open();
  EXPECT_EQ(pop->currentFrame(), BasePop::FRAME_OPEN);
}

TEST(PopupBase, IgnoresACloseWhileItsTimelinePlays) {
  Bare b;
  auto pop = b.menu();
  pop->_open();
  b.runtime.advanceFrames(3);
  pop->closeCommon();
  b.runtime.advanceFrames(20);
  EXPECT_EQ(pop->currentFrame(), BasePop::FRAME_OPEN) << "the close during the open was lost";
  EXPECT_EQ(pop->getIsStat(), 1);
  // The forced close acts during an animation.
  pop->_open();
  pop->dogaCloseCommon();
  b.runtime.advanceFrames(3);
  pop->closeCommon();  // during the close: ignored, the close runs on
  b.runtime.advanceFrames(20);
  EXPECT_EQ(pop->getIsStat(), 0);
  EXPECT_FALSE(pop->visible());
  EXPECT_DOUBLE_EQ(pop->x(), 2000);
}

TEST(PopupBase, CallsItsCloseCallbackBetweenFramesAtTheEndOfItsClose) {
  Bare b;
  auto pop = b.menu();
  std::vector<std::string> order;
  b.runtime.frames().addHandler([&] {
    order.push_back("owner " + std::to_string(b.runtime.frameNumber()) + " open=" + (pop->_loop() ? "1" : "0"));
  });
  pop->setCallBackFunction([&] {
    order.push_back("callback " + std::to_string(b.runtime.frameNumber()) + " stat=" + std::to_string(pop->getIsStat()));
  });
  pop->_open();
  b.runtime.advanceFrames(12);
  order.clear();
  std::uint64_t f = b.runtime.frameNumber();
  pop->closeCommon();
  b.runtime.advanceFrames(12);
  // The close runs frames 11 to 21: the callback comes after the owner's handler of the
  // frame that reached 21, and the owner sees the popup closed from the next frame on.
  auto at = [&](std::uint64_t n, const std::string& what) { return what + " " + std::to_string(n); };
  std::uint64_t end = f + 10;
  auto it = std::find(order.begin(), order.end(), at(end, "callback") + " stat=0");
  ASSERT_NE(it, order.end());
  ASSERT_NE(it, order.begin());
  EXPECT_EQ(*(it - 1), at(end, "owner") + " open=1");
  EXPECT_EQ(*(it + 1), at(end + 1, "owner") + " open=0");
  EXPECT_EQ(std::count_if(order.begin(), order.end(), [](auto& s) { return s.rfind("callback", 0) == 0; }), 1);
  // Without a callback the popup just closes.
  pop->delateCallBackFunction();
  pop->_open();
  b.runtime.advanceFrames(12);
  pop->closeCommon();
  b.runtime.advanceFrames(12);
  EXPECT_EQ(pop->getIsStat(), 0);
}

// The notice registers its close button in its constructor, before any shared pointer holds
// it, as most popups do. Through the pointer: a press latches the close, a second press while
// that close is running does nothing, a press once the popup is open again closes it again;
// a latch that fires after its popup is gone touches nothing.
TEST(PopupBase, ButtonsRegisteredWhileThePopupIsBuiltLatchTheirPresses) {
  Bare b;
  b.runtime.library().registerClass<NoAdPop>(NoAdPop::SYMBOL);
  auto pop = b.runtime.library().createAs<NoAdPop>(NoAdPop::SYMBOL);
  ASSERT_TRUE(pop);
  b.main->addChild(pop);
  b.runtime.frames().addHandler([&] { pop->_loop(); });
  auto closeBtn = pop->findPath("_dialogMC._closeBtn");
  ASSERT_TRUE(closeBtn);
  auto tap = [&] {
    rt::Rect r = closeBtn->boundsIn(nullptr);
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    b.runtime.pointer().press(x, y);
    b.runtime.advanceFrames(1);
    b.runtime.pointer().release(x, y);
    b.runtime.advanceMs(2);  // the click handler runs 1 ms after the release
  };
  int closes = 0;
  pop->setCallBackFunction([&] { ++closes; });
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    pop->_open();
    b.runtime.advanceFrames(12);
    ASSERT_EQ(pop->currentFrame(), BasePop::FRAME_OPEN);
    tap();
    b.runtime.advanceFrames(1);
    EXPECT_TRUE(pop->isPlaying()) << "the latched close runs";
    EXPECT_GT(pop->currentFrame(), BasePop::FRAME_OPEN);
    tap();  // while the close runs
    b.runtime.advanceFrames(14);
    EXPECT_EQ(pop->getIsStat(), 0);
    EXPECT_EQ(closes, round) << "one close for each round";
    EXPECT_EQ(pop->currentFrame(), BasePop::FRAME_END) << "the second press did not start the close again";
  }
  struct Probe : NoAdPop {
    using BasePop::latch;
  };
  auto probe = std::make_shared<Probe>();
  auto handler = probe->latch(NoAdPop::BTN_CLOSE);
  probe.reset();
  handler(rt::PointerEvent{});  // a press delivered after the popup went
}

TEST(ItemIcon, AMissingPictureGivesAnEmptyPicture) {
  Bare b(false);  // no library at all: not even the placeholder
  auto item = ItemMC::create();
  ASSERT_TRUE(item->picture());
  item->_start("ITEM_BMP_NOWHERE_1", 2);
  EXPECT_EQ(item->getStat(), 1);
  EXPECT_EQ(item->itemNo(), 1);
  EXPECT_EQ(item->itemListNo, 2);
  ASSERT_TRUE(item->picture()->bitmapData());
  EXPECT_EQ(item->picture()->bitmapData()->width(), 0);
  item->_close();
  EXPECT_EQ(item->getStat(), 0);
  EXPECT_EQ(item->itemTag, "");
}

TEST(ItemIcon, OnlyAShownIconReportsATouch) {
  Bare b;
  auto item = ItemMC::create();
  b.main->addChild(item);
  item->setPosition(300, 300);
  item->_close();
  item->setVisible(true);  // shown but empty
  b.runtime.pointer().press(300, 300);
  b.runtime.pointer().release(300, 300);
  b.runtime.advanceMs(5);
  EXPECT_EQ(item->touchFlg, 0);
  item->_start("BMP_ITEM_SAMPLE");
  b.runtime.pointer().press(300, 300);
  b.runtime.advanceMs(5);
  EXPECT_EQ(item->touchFlg, 1);
}

TEST(TapRipple, GrowsFadesAndGoesIdle) {
  Bare b;
  auto tap = std::make_shared<TapMC>();
  EXPECT_FALSE(tap->visible());
  tap->_start();
  for (int i = 0; i < 24; ++i) tap->_loop();
  EXPECT_NEAR(tap->scaleX(), 0.7, 1e-9);
  EXPECT_LE(tap->alpha(), 1e-9);
  EXPECT_TRUE(tap->isStat());
  tap->_loop();
  EXPECT_FALSE(tap->isStat());
  EXPECT_FALSE(tap->visible());
  // Restart while running: back to the start.
  tap->_start();
  for (int i = 0; i < 13; ++i) tap->_loop();
  tap->_start();
  EXPECT_DOUBLE_EQ(tap->scaleX(), 0.2);
  EXPECT_DOUBLE_EQ(tap->alpha(), 1);
}

TEST(MenuPopup, RetryAndStageSelectSwitchScenesWithTheFlagsSet) {
  struct Case {
    const char* button;
    int retry;
    const char* scene;
  } cases[] = {{"_retryBtn", 1, GameScene::CLASS_NAME}, {"_stageBtn", 0, SelectScene::CLASS_NAME}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    PlayGame g;
    g.start();
    GameScene& s = *g.enter(1, 1);
    g.frames(26);
    std::string err;
    ASSERT_TRUE(g.driver().tap("_headerMC._menuBtn", 1, err)) << err;
    g.frames(2);
    ASSERT_TRUE(s.menu());
    EXPECT_EQ(s.menu()->getIsStat(), 1);
    EXPECT_EQ(g.stage().getAllStopFlg(), 1) << "the stage is paused under the menu";
    int ticks = g.stage().ticks;
    g.frames(10);
    EXPECT_EQ(g.stage().ticks, ticks) << "the menu takes the frames";
    ASSERT_TRUE(g.driver().tap(std::string("_dialogMC.") + c.button, 1, err)) << err;
    g.frames(1);
    EXPECT_EQ(g.main->pro->getSceneChangeTimingFlg(), "menu");
    EXPECT_EQ(g.main->pro->getRetryFlg(), c.retry);
    EXPECT_TRUE(g.main->sceneController->curtainOnScreen()) << "the switch has begun";
    std::uint64_t from = g.frameNo();
    for (int i = 0; i < 200 && g.main->sceneController->curtainOnScreen(); ++i) g.frames(1);
    auto running = g.main->sceneController->runningScene();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->className(), c.scene);
    if (c.retry) {
      EXPECT_NE(running.get(), &s);
      EXPECT_GE(g.frameOf("play.stage_enter", from), 0);
      EXPECT_EQ(static_cast<GameScene*>(running.get())->cutInFlg, 0) << "a retry has no cut-in";
      EXPECT_EQ(g.main->pro->getRetryFlg(), 0);
    }
  }
}

TEST(MenuPopup, HintAndShareOpenAboveTheMenu) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(1, 1);
  g.frames(26);
  std::string err;
  ASSERT_TRUE(g.driver().tap("_headerMC._menuBtn", 1, err)) << err;
  g.frames(2);
  ASSERT_TRUE(s.menu());
  // Hint, pressed during the menu's open animation (past the buttons' 100 ms guard), opens
  // at once.
  g.frames(2);
  ASSERT_LT(s.menu()->currentFrame(), BasePop::FRAME_OPEN);
  ASSERT_TRUE(g.driver().tap("_dialogMC._hintBtn", 1, err)) << err;
  g.frames(1);
  auto hintPop = std::dynamic_pointer_cast<BasePop>(s.childAt(s.numChildren() - 1));
  ASSERT_TRUE(hintPop);
  EXPECT_EQ(hintPop->symbolName(), "HintPop") << "the topmost child";
  EXPECT_EQ(hintPop->getIsStat(), 1);
  EXPECT_EQ(s.menu()->getIsStat(), 1) << "the menu stays open under it";
  EXPECT_EQ(s.menu()->openFlg, 0);
  // Closed again, the menu takes the frames once more; then share.
  g.frames(12);
  ASSERT_TRUE(g.driver().tap("HintPop._dialogMC._closeBtn", 1, err)) << err;
  g.frames(14);
  EXPECT_EQ(hintPop->getIsStat(), 0);
  ASSERT_TRUE(g.driver().tap("MenuPop._dialogMC._shareBtn", 1, err)) << err;
  g.frames(1);
  auto sharePop = std::dynamic_pointer_cast<BasePop>(s.childAt(s.numChildren() - 1));
  ASSERT_TRUE(sharePop);
  EXPECT_EQ(sharePop->symbolName(), "SharePop");
  EXPECT_EQ(sharePop->getIsStat(), 1);
  int ticks = g.stage().ticks;
  g.frames(5);
  EXPECT_EQ(g.stage().ticks, ticks) << "the menu under the share dialog still takes the frames";
}

TEST(MenuPopup, LeavingReadsTheStagesMusicFlag) {
  // Stage 5 is tagged MUSCLE: its music fades on leaving only when the stage changed it.
  struct Case {
    int stageNo;
    int bgm;
    const char* button;
    int fades;
  } cases[] = {{5, 1, "_stageBtn", 1}, {5, 0, "_stageBtn", 0}, {5, 1, "_retryBtn", 1}, {1, 1, "_stageBtn", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stageNo) + " bgm " + std::to_string(c.bgm) + " " + c.button);
    PlayGame g;
    g.start();
    g.enter(c.stageNo, 1);
    g.frames(26);
    g.stage().bgmChangeFlg = c.bgm;
    std::string err;
    ASSERT_TRUE(g.driver().tap("_headerMC._menuBtn", 1, err)) << err;
    g.frames(10);
    ASSERT_TRUE(g.driver().tap(std::string("_dialogMC.") + c.button, 1, err)) << err;
    g.frames(1);
    EXPECT_EQ(int(g.traced("play.music_fade").size()), c.fades);
  }
}
