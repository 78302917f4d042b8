// Two tiles stacked one above the other, on the test stage: what the stage sees of a slide up
// and down on each of its ticks, the up and down buttons it hides and asks back on each tile,
// a screen shake on the lower tile, and taps and drops on the lower tile through the pointer
// path.
#include <vector>

#include "game/mc/ItemMC.h"
#include "game/scenes/GameScene.h"
#include "runtime/bitmap.h"
#include "support/result_fixture.h"

using namespace resulttest;

namespace {

// Two stacked tiles, play beginning on the lower one (tile 2).
constexpr int kStacked = 4;
constexpr double kLowerY = -1420;

struct Tick {
  std::uint64_t frame;
  int tile;
  int moving;
  double y;
};

bool shownBtn(GameScene& s, const char* path) { return s.findPath(path)->visible(); }

// Taps a move button of the play scene and runs until the slide has come to rest.
void slideWith(PlayGame& g, const char* button) {
  std::string err;
  ASSERT_TRUE(g.driver().tap(button, 1, err)) << err;
  g.frames(2);
  for (int i = 0; i < 40 && g.scene()->tileMoveFlg; ++i) g.frames(1);
  ASSERT_EQ(g.scene()->tileMoveFlg, 0);
  g.frames(1);
}

// The ticks of one slide: the last still tick before it, then every tick with the slide on,
// then the first still tick after it.
void expectSlideSeen(const std::vector<Tick>& ticks, long slideFrame, int from, int to, double fromY, double toY) {
  std::size_t first = 0;
  while (first < ticks.size() && ticks[first].moving == 0) ++first;
  ASSERT_LT(first, ticks.size()) << "no tick saw the slide";
  ASSERT_GT(first, 0u);
  EXPECT_EQ(ticks[first - 1].tile, from);
  EXPECT_DOUBLE_EQ(ticks[first - 1].y, fromY);
  // The first tick after the button's frame already knows where the slide goes.
  EXPECT_EQ(long(ticks[first].frame), slideFrame + 1);
  EXPECT_EQ(ticks[first].tile, to);
  EXPECT_GT(std::abs(ticks[first].y - fromY), 0.0) << "the view has begun to move";
  EXPECT_GT(std::abs(ticks[first].y - toY), 0.0) << "and has not arrived";
  std::size_t end = first;
  while (end < ticks.size() && ticks[end].moving == 1) {
    EXPECT_EQ(ticks[end].tile, to);
    ++end;
  }
  ASSERT_LT(end, ticks.size()) << "the slide never ended";
  EXPECT_EQ(ticks[end].tile, to);
  EXPECT_DOUBLE_EQ(ticks[end].y, toY);
}

}  // namespace

TEST(StackedTiles, TheStageSeesTheTargetTileFromTheSlidesFirstTick) {
  PlayGame g;
  g.start();
  g.enter(kStacked, 1);
  g.frames(30);
  std::vector<Tick> ticks;
  PlayGame* game = &g;
  g.stage().every = [&ticks, game](PlayTestStage& s) {
    ticks.push_back({game->frameNo(), s.tileNowNo, s.tileMoveFlg, s.y()});
  };
  g.frames(2);
  std::uint64_t from = g.frameNo();
  slideWith(g, "_upBtn");
  expectSlideSeen(ticks, g.frameOf("play.tile", from), 2, 1, kLowerY, 0);

  ticks.clear();
  g.frames(2);
  from = g.frameNo();
  slideWith(g, "_downBtn");
  expectSlideSeen(ticks, g.frameOf("play.tile", from), 1, 2, 0, kLowerY);
  EXPECT_DOUBLE_EQ(g.stage().x(), 0) << "a vertical slide keeps the view's x";
}

// Hidden by the stage and asked back, the buttons that fit the tile return: up on the lower
// tile, down on the upper one, never left or right.
TEST(StackedTiles, MoveButtonsAskedBackFitTheTile) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(kStacked, 1);
  g.frames(30);
  struct Expect {
    bool up, down;
  };
  auto hideThenAskBack = [&](Expect back) {
    g.stage().once = [](PlayTestStage& st) { st.moveBtnVisible(false); };
    g.frames(2);
    EXPECT_FALSE(shownBtn(s, "_upBtn"));
    EXPECT_FALSE(shownBtn(s, "_downBtn"));
    g.stage().once = [](PlayTestStage& st) { st.moveBtnVisible(true); };
    g.frames(2);
    EXPECT_EQ(shownBtn(s, "_upBtn"), back.up);
    EXPECT_EQ(shownBtn(s, "_downBtn"), back.down);
    EXPECT_FALSE(shownBtn(s, "_leftBtn"));
    EXPECT_FALSE(shownBtn(s, "_rightBtn"));
  };
  {
    SCOPED_TRACE("lower tile");
    hideThenAskBack({true, false});
  }
  slideWith(g, "_upBtn");
  {
    SCOPED_TRACE("upper tile");
    hideThenAskBack({false, true});
  }
}

// A shake on the lower tile starts from the view's place there and ends back on it.
TEST(StackedTiles, AShakeOnTheLowerTileRestsWhereItBegan) {
  PlayGame g;
  g.start();
  g.enter(kStacked, 1);
  g.frames(30);
  ASSERT_DOUBLE_EQ(g.stage().y(), kLowerY);
  std::vector<rt::Point> seen;
  g.stage().every = [&seen](PlayTestStage& st) {
    st.shakeAnimLoop();
    seen.push_back({st.x(), st.y()});
  };
  g.stage().once = [](PlayTestStage& st) { st.startShakeScreen(); };
  g.frames(7);
  const rt::Point offsets[] = {{0.45, -8.5}, {4, 3}, {1, -7}, {0.5, -3.5}, {0, 0}, {0, 0}};
  ASSERT_GE(seen.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(seen[i].x, offsets[i].x) << "tick " << i;
    EXPECT_DOUBLE_EQ(seen[i].y, kLowerY + offsets[i].y) << "tick " << i;
  }
}

// Areas placed on the lower tile answer taps and drops where the screen shows them.
TEST(StackedTiles, TapsAndDropsReachTheLowerTile) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(kStacked, 1);
  g.frames(30);
  PlayTestStage& st = g.stage();
  // The lower tile's own picture under everything, as a stage's art has on each tile.
  auto lower = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(640, 1120, 0xe0e0f0ff));
  lower->setY(-kLowerY);
  st.addChildAt(lower, 0);
  auto tapArea = st.findPath("_tapHitAreaMC");
  auto dropArea = st.findPath("_dropHitAreaMC");
  tapArea->setY(tapArea->y() - kLowerY);
  dropArea->setY(dropArea->y() - kLowerY);
  rt::Rect t = tapArea->boundsIn(nullptr);
  EXPECT_DOUBLE_EQ(t.y, 400) << "the lower tile's y 1820 is the screen's 400";
  g.driver().press(t.x + t.width / 2, t.y + t.height / 2);
  g.frames(1);
  g.driver().release(t.x + t.width / 2, t.y + t.height / 2);
  g.runtime->advanceMs(2);
  g.frames(2);
  EXPECT_EQ(st.taps, 1);

  st.once = [](PlayTestStage& x) { x.getNoPopItem(1); };
  g.frames(20);
  ASSERT_FALSE(s.slot(1)->itemTag.empty());
  rt::Rect d = dropArea->boundsIn(nullptr);
  double cx = d.x + d.width / 2, cy = d.y + d.height / 2;
  // The dragged item stands 50 units above the finger.
  g.dragItem(1, cx, cy + 50);
  EXPECT_EQ(st.hits, 1);
  EXPECT_NEAR(st.lastDrop.y, cy, 1) << "the drop point in screen terms";
  EXPECT_TRUE(s.slot(1)->itemTag.empty()) << "taken on the lower tile";
}
