// The item bar through the real pointer path: arrival with and without the popup, five
// held, drops accepted and refused at the point 50 units above the finger, combining, the
// shift after a use, the bar's rise and fall, and the faults of drags that meet other events.
#include "support/play_fixture.h"

#include "game/mc/ItemMC.h"
#include "game/pop/ItemGetPop.h"
#include "game/scenes/GameScene.h"

using namespace playtest;

namespace {

// The item numbers the bar shows, slot 1 first, stopping at the first empty slot.
std::vector<int> barItems(const GameScene& s) {
  std::vector<int> out;
  for (int i = 1; i <= GameScene::ITEM_MAX; ++i) {
    // Stopping at the first gap means a comparison with the expected list also checks that the
    // held items sit together from slot 1, with no hole before them.
    if (s.slot(i)->getStat() == 0) break;
    out.push_back(s.slot(i)->itemNo());
  }
  return out;
}

// Drives a whole game through its stage and pointer. Each test calls enterWith() first, because
// scene is null until then and points into the game the fixture owns.
class ItemBar : public ::testing::Test {
 protected:
  // A retry entry (no cut-in) with items given silently at the start; the bar is up after.
  void enterWith() {
    // The second argument asks for a retry, so no cut-in delays the stage's ticks.
    game.start();
    GameScene& s = *game.enter(1, 1);
    scene = &s;
    game.frames(10);
  }
  void give(std::function<void(PlayTestStage&)> f) {
    // The callback runs inside the next stage tick, and the scene reads the stage's requests right
    // after that tick, so one frame is enough for both the request and its effect on the bar.
    game.stage().once = std::move(f);
    game.frames(1);
  }
  // Closes the item-got popup and waits for its end.
  void closeItemPopup() {
    std::string err;
    // The popup ignores a close while its opening still plays, so the tap has to wait until the
    // animation has stopped.
    game.frames(10);
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(game.driver().tap("_dialogMC._closeBtn", 1, err)) << err;
    // Leaves room for the ten-frame close animation and for the callback that follows it.
    game.frames(14);
  }
  // x and y are the finger's position; the stage judges the point 50 units higher.
  void drag(int slotNo, double x, double y) { game.dragItem(slotNo, x, y); }

  PlayGame game;
  GameScene* scene = nullptr;
};

}  // namespace

TEST_F(ItemBar, ArrivalWithAndWithoutThePopup) {
  enterWith();
  EXPECT_EQ(scene->footerStat, 0);
  EXPECT_FALSE(scene->footer()->visible());
  give([](PlayTestStage& st) { st.getNoPopItem(1); });
  EXPECT_EQ(barItems(*scene), (std::vector<int>{1}));
  EXPECT_FALSE(scene->itemGetPopup()) << "no popup for a silent item";
  EXPECT_EQ(game.stage().getAllStopFlg(), 0);
  EXPECT_EQ(scene->footerStat, 1);
  // The first step of the rise is taken in the frame of the arrival itself.
  EXPECT_DOUBLE_EQ(scene->footer()->y(), scene->footerBottomY - scene->footerMoveSpeed) << "rises from below";

  give([](PlayTestStage& st) { st.getItem(2); });
  ASSERT_TRUE(scene->itemGetPopup());
  EXPECT_EQ(scene->itemGetPopup()->getIsStat(), 1);
  EXPECT_EQ(scene->itemGetPopup()->icon()->itemTag, "ITEM_BMP_PLAYTEST_2");
  EXPECT_EQ(game.stage().getAllStopFlg(), 1) << "paused under the popup";
  EXPECT_EQ(barItems(*scene), (std::vector<int>{1, 2}));
  // Taken while the popup holds the stage paused, so a higher count after the close shows that
  // ticks have resumed.
  int ticks = game.stage().ticks;
  closeItemPopup();
  // Only the announced item calls back; silent item 1 does not, though both leave an item_got
  // trace.
  EXPECT_EQ(game.stage().itemCallbacks, (std::vector<int>{2}));
  EXPECT_EQ(scene->itemGetPopup()->getItemNo(), 0);
  EXPECT_GT(game.stage().ticks, ticks);
  EXPECT_EQ(game.stage().getAllStopFlg(), 0);
  EXPECT_EQ(game.traced("play.item_got").size(), 2u);
}

TEST_F(ItemBar, RisesAndFallsInEightFrames) {
  enterWith();
  give([](PlayTestStage& st) { st.getNoPopItem(1); });
  EXPECT_DOUBLE_EQ(scene->footer()->y(), scene->footerBottomY - scene->footerMoveSpeed);
  // The arrival frame was step one, so six more make seven and the bar is still rising; the next
  // frame completes the eighth step.
  game.frames(6);
  EXPECT_EQ(scene->footerStat, 1);
  game.frames(1);
  EXPECT_EQ(scene->footerStat, 2) << "up on the 8th frame";
  EXPECT_DOUBLE_EQ(scene->footer()->y(), scene->footerTopY);
  give([](PlayTestStage& st) { st.endFooterDown(); });
  EXPECT_EQ(scene->footerStat, 3);
  // The fall counts the same way: the request's own frame, then six, then the last one.
  game.frames(6);
  EXPECT_EQ(scene->footerStat, 3);
  game.frames(1);
  EXPECT_EQ(scene->footerStat, 4);
  EXPECT_FALSE(scene->footer()->visible());
  // An item while it falls turns it round where it is.
  give([](PlayTestStage& st) { st.getNoPopItem(2); });
  give([](PlayTestStage& st) { st.endFooterDown(); });
  game.frames(2);
  double y = scene->footer()->y();
  give([](PlayTestStage& st) { st.getNoPopItem(3); });
  EXPECT_EQ(scene->footerStat, 1);
  // y grows downwards, so a smaller value means the bar has moved up again.
  EXPECT_LT(scene->footer()->y(), y);
}

TEST_F(ItemBar, FiveHeldAndASixthIsDropped) {
  enterWith();
  give([](PlayTestStage& st) {
    // Silent items are collected in a list, so five requests made in one tick all arrive, in
    // order.
    for (int n = 1; n <= 5; ++n) st.getNoPopItem(n);
  });
  EXPECT_EQ(barItems(*scene), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(scene->itemNum, 5);
  give([](PlayTestStage& st) { st.getItem(6); });
  EXPECT_EQ(scene->itemNum, 5);
  EXPECT_FALSE(scene->itemGetPopup()) << "no popup and no pause for a sixth item";
  EXPECT_EQ(game.stage().getAllStopFlg(), 0);
  // The stage's record of items got is separate from the bar: a full bar refuses the item, the
  // record does not.
  EXPECT_TRUE(game.stage().getHaveItem(6)) << "it still counts as got";
}

TEST_F(ItemBar, DropsAreJudgedAtThePointAboveTheFinger) {
  // The drop area spans x 380..580, y 400..600 in root units.
  struct Case {
    const char* what;
    double fingerX, fingerY;
    // Finger y 640 gives a point at 590, inside 400..600; finger y 420 gives 370, above it.
    bool used;
  } cases[] = {
      {"finger below the area, point inside", 480, 640, true},
      {"finger inside, point above the area", 480, 420, false},
      {"far away", 100, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh game for each case keeps a used item or an earlier hit count from reaching the next
    // one.
    PlayGame g;
    g.start();
    g.enter(1, 1);
    g.stage().once = [](PlayTestStage& st) {
      st.getNoPopItem(1);
      st.getNoPopItem(2);
    };
    g.frames(12);
    GameScene& s = *g.scene();
    // The bar must have finished rising before the drag starts; 12 frames cover the eight-frame
    // rise.
    ASSERT_EQ(s.footerStat, 2);
    g.dragItem(1, c.fingerX, c.fingerY);
    // hits counts drops judged, not drops accepted, so it is 1 for the refused cases too.
    EXPECT_EQ(g.stage().hits, 1);
    EXPECT_DOUBLE_EQ(g.stage().lastDrop.x, c.fingerX);
    EXPECT_DOUBLE_EQ(g.stage().lastDrop.y, c.fingerY - 50);
    EXPECT_EQ(g.stage().lastDropTag, "ITEM_BMP_PLAYTEST_1");
    EXPECT_EQ(s.dragItem()->getStat(), 0);
    // Accepted or not, the drag icon ends empty and parked off to the side.
    EXPECT_DOUBLE_EQ(s.dragItem()->x(), 2000);
    if (c.used) {
      EXPECT_EQ(barItems(s), (std::vector<int>{2})) << "the rest moves up";
      EXPECT_EQ(s.itemNum, 1);
    } else {
      EXPECT_EQ(barItems(s), (std::vector<int>{1, 2})) << "back in its slot, order kept";
      EXPECT_EQ(s.itemNum, 2);
    }
  }
}

TEST_F(ItemBar, TheShiftAfterAUseAndTheNextArrival) {
  enterWith();
  give([](PlayTestStage& st) {
    st.getNoPopItem(1);
    st.getNoPopItem(2);
    st.getNoPopItem(3);
  });
  game.frames(10);
  // The finger at y 550 puts the judged point at 500, inside the drop area.
  drag(2, 480, 550);
  EXPECT_EQ(barItems(*scene), (std::vector<int>{1, 3}));
  give([](PlayTestStage& st) { st.getNoPopItem(4); });
  EXPECT_EQ(barItems(*scene), (std::vector<int>{1, 3, 4}));
  // Using slot 2 moved item 3 down into it, so the next arrival takes slot 3 and leaves no hole.
  EXPECT_EQ(scene->slot(3)->itemNo(), 4);
}

TEST_F(ItemBar, TheLastItemUsedWhileANewOneIsAnnouncedKeepsTheBarUp) {
  enterWith();
  give([](PlayTestStage& st) { st.getNoPopItem(1); });
  game.frames(10);
  // The new item is requested while the drop is being judged, after the bar's last item has been
  // used but before the next tick delivers the new one. Without such a request, using the last
  // item starts the bar's fall.
  game.stage().onHit = [](PlayTestStage& st) { st.getItem(2); };
  drag(1, 480, 550);
  EXPECT_EQ(scene->footerStat, 2) << "the bar stays up";
  EXPECT_EQ(barItems(*scene), (std::vector<int>{2})) << "the new item came after the next tick";
}

TEST_F(ItemBar, CombiningRemovesThePartsAndAnnouncesTheResult) {
  enterWith();
  give([](PlayTestStage& st) {
    st.getNoPopItem(2);
    st.getNoPopItem(1);
    st.getNoPopItem(3);
  });
  // The first number is the result and the rest are the parts: 2 and 3 leave the bar, 1 moves up
  // to slot 1, and 4 takes slot 2.
  give([](PlayTestStage& st) { st.GOSEI_ARR = std::vector<int>{4, 2, 3}; });
  EXPECT_EQ(barItems(*scene), (std::vector<int>{1, 4}));
  ASSERT_TRUE(scene->itemGetPopup());
  EXPECT_EQ(scene->itemGetPopup()->getItemNo(), 4);
  closeItemPopup();
  EXPECT_EQ(game.stage().itemCallbacks, (std::vector<int>{4}));
}

// A release and a press on another slot inside one frame: the latch keeps only the press.
TEST_F(ItemBar, AReleaseAndAPressInOneFrameKeepTheDraggedItem) {
  enterWith();
  give([](PlayTestStage& st) {
    st.getNoPopItem(1);
    st.getNoPopItem(2);
  });
  game.frames(10);
  rt::Point p1, p2;
  std::string err;
  ASSERT_TRUE(game.driver().centre("_footerMC._itemMC1", p1, err)) << err;
  ASSERT_TRUE(game.driver().centre("_footerMC._itemMC2", p2, err)) << err;
  game.driver().press(p1.x, p1.y);
  game.frames(1);
  // The icon has to be in the hand before the release, so the move gets frames of its own.
  game.driver().move(300, 300);
  game.frames(2);
  ASSERT_EQ(scene->dragItem()->itemTag, "ITEM_BMP_PLAYTEST_1");
  game.driver().release(300, 300);
  // No frame runs between the release and this press, so the scene meets both at once.
  game.driver().press(p2.x, p2.y);
  game.frames(1);
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_PLAYTEST_1") << "the held item went home";
  EXPECT_EQ(scene->dragItem()->itemTag, "ITEM_BMP_PLAYTEST_2");
  game.driver().release(p2.x, p2.y);
  game.frames(2);
  EXPECT_EQ(barItems(*scene), (std::vector<int>{1, 2}));
  // List and count together show that neither item was lost or doubled by the swap.
  EXPECT_EQ(scene->itemNum, 2);
}

TEST_F(ItemBar, ADragIsCancelledWhenTheItemPopupOpens) {
  enterWith();
  give([](PlayTestStage& st) { st.getNoPopItem(1); });
  game.frames(10);
  rt::Point p;
  std::string err;
  ASSERT_TRUE(game.driver().centre("_footerMC._itemMC1", p, err)) << err;
  game.driver().press(p.x, p.y);
  game.frames(1);
  game.driver().move(300, 300);
  game.frames(1);
  // Confirms that a drag is really under way; otherwise the cancellation below would prove
  // nothing.
  ASSERT_EQ(scene->dragItem()->getStat(), 1);
  give([](PlayTestStage& st) { st.getItem(3); });
  EXPECT_EQ(scene->dragItem()->getStat(), 0);
  // The dragged item is back in slot 1, so the new one lands behind it in slot 2.
  EXPECT_EQ(barItems(*scene), (std::vector<int>{1, 3}));
  // This spot would be an accepted drop, its point being at y 500, so zero hits can only mean the
  // drag had already ended.
  game.driver().release(480, 550);
  closeItemPopup();
  EXPECT_EQ(game.stage().hits, 0) << "the release under the popup judged nothing";
  EXPECT_EQ(barItems(*scene), (std::vector<int>{1, 3}));
}

TEST_F(ItemBar, ADragIsCancelledWhenItsPartIsCombined) {
  enterWith();
  give([](PlayTestStage& st) {
    st.getNoPopItem(1);
    st.getNoPopItem(2);
  });
  game.frames(10);
  rt::Point p;
  std::string err;
  ASSERT_TRUE(game.driver().centre("_footerMC._itemMC2", p, err)) << err;
  game.driver().press(p.x, p.y);
  game.frames(1);
  game.driver().move(300, 300);
  game.frames(1);
  ASSERT_EQ(scene->dragItem()->itemTag, "ITEM_BMP_PLAYTEST_2");
  // Item 2 is in the hand, not resting in its slot, when it is named as a part. The drag has to
  // end with the combination, or the later release could bring the used part back.
  give([](PlayTestStage& st) { st.GOSEI_ARR = std::vector<int>{5, 1, 2}; });
  EXPECT_EQ(scene->dragItem()->getStat(), 0) << "no part outlives the combination";
  EXPECT_EQ(barItems(*scene), (std::vector<int>{5}));
  // Two parts out and one result in: 2 - 2 + 1 = 1.
  EXPECT_EQ(scene->itemNum, 1);
  game.driver().release(300, 300);
}

TEST_F(ItemBar, AnItemArrivingAtAnEmptyBarClearsAPendingShift) {
  enterWith();
  give([](PlayTestStage& st) { st.getNoPopItem(1); });
  game.frames(10);
  drag(1, 480, 550);  // the last item is used: the bar falls, the shift waits for it
  ASSERT_EQ(scene->footerStat, 3);
  give([](PlayTestStage& st) {
    st.getNoPopItem(2);
    st.getNoPopItem(3);
  });
  // useItemListNo holds the slot whose shift is still waiting. The arrival has to clear it,
  // because a shift left over from the used item would act on the new items at the next fall.
  EXPECT_EQ(scene->useItemListNo, 0);
  game.frames(10);
  // A second, complete fall is the moment at which a leftover shift would run, so the slots are
  // checked after it.
  give([](PlayTestStage& st) { st.endFooterDown(); });
  game.frames(10);
  EXPECT_EQ(scene->footerStat, 4);
  EXPECT_EQ(barItems(*scene), (std::vector<int>{2, 3})) << "both items kept their slots";
}
