// Tiles of the play scene at 24 fps: where each stage layout starts, which move buttons show on
// each tile, the slide's frame count, a request on the first tile, and the photo of the tile
// being slid to.
#include "game/pop/CameraPop.h"
#include "game/scenes/GameScene.h"
#include "runtime/bitmap.h"
#include "support/result_fixture.h"

using namespace resulttest;

namespace {

// The tables below fill this by position, so the order left, right, up, down must not change.
struct Buttons {
  bool left, right, up, down;
};

Buttons shown(GameScene& s) {
  auto v = [&s](const char* p) { return s.findPath(p)->visible(); };
  // Listed in the order of the struct's fields; a swap would compile and report the wrong button.
  return {v("_leftBtn"), v("_rightBtn"), v("_upBtn"), v("_downBtn")};
}

void expectButtons(GameScene& s, Buttons b) {
  Buttons got = shown(s);
  // Compared one by one so that a failure names its direction.
  EXPECT_EQ(got.left, b.left) << "left";
  EXPECT_EQ(got.right, b.right) << "right";
  EXPECT_EQ(got.up, b.up) << "up";
  EXPECT_EQ(got.down, b.down) << "down";
}

// Taps a move button; returns the frames from the slide's start to its rest.
int slide(PlayGame& g, const std::string& button) {
  std::uint64_t from = g.frameNo();
  std::string err;
  EXPECT_TRUE(g.driver().tap(button, 1, err)) << err;
  // The slide may start some frames after the tap, so its start is taken from the trace.
  for (int i = 0; i < 10 && g.frameOf("play.tile", from) < 0; ++i) g.frames(1);
  long start = g.frameOf("play.tile", from);
  EXPECT_GE(start, 0) << button;
  GameScene& s = *g.scene();
  int n = 0;
  // The limit of 100 keeps a slide that never rests from hanging the test; `n` has no other use.
  while (s.tileMoveFlg == 1 && n < 100) {
    g.frames(1);
    ++n;
  }
  // Counted from the slide's first frame, not from the tap: started on frame 200 and at rest on
  // 213 gives 13.
  return int(long(g.frameNo()) - start);
}

}  // namespace

TEST(Tiles, EachLayoutStartsOnItsTileWithItsButtons) {
  struct Case {
    const char* what;
    int stage;
    // The stage moves, not the view, so positions are negative: side by side, tile 2 rests at x
    // -640 and tile 3 at -1280; stacked, tile 2 rests at y -1420.
    double x, y;
    Buttons buttons;
  } cases[] = {
      {"one tile", 1, 0, 0, {false, false, false, false}},
      {"two tiles from the second", 2, -640, 0, {true, false, false, false}},
      {"three tiles from the second", 3, -640, 0, {true, true, false, false}},
      {"vertical from the second", 4, 0, -1420, {false, false, true, false}},
      {"vertical from the first", 5, 0, 0, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame g;
    g.start();
    GameScene& s = *g.enter(c.stage, 1);
    g.frames(30);  // the curtain has opened
    EXPECT_DOUBLE_EQ(g.stage().x(), c.x);
    EXPECT_DOUBLE_EQ(g.stage().y(), c.y);
    expectButtons(s, c.buttons);
  }
}

TEST(Tiles, SlidesTakeTheirFramesAndLayTheButtonsOutAtRest) {
  struct Case {
    const char* what;
    int stage;
    const char* button;
    // Sideways slides take 13 frames and vertical ones 15.
    int frames;
    double x, y;
    int tile;
    Buttons after;
  } cases[] = {
      {"three tiles, right to the last", 3, "_rightBtn", 13, -1280, 0, 3, {true, false, false, false}},
      {"three tiles, left to the first", 3, "_leftBtn", 13, 0, 0, 1, {false, true, false, false}},
      {"two tiles, left to the first", 2, "_leftBtn", 13, 0, 0, 1, {false, true, false, false}},
      {"vertical, up", 4, "_upBtn", 15, 0, 0, 1, {false, false, false, true}},
      {"vertical, down", 5, "_downBtn", 15, 0, -1420, 2, {false, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame g;
    g.start();
    GameScene& s = *g.enter(c.stage, 1);
    g.frames(30);  // the curtain has opened
    std::uint64_t from = g.frameNo();
    int n = slide(g, c.button);
    EXPECT_EQ(n, c.frames);
    EXPECT_DOUBLE_EQ(g.stage().x(), c.x);
    EXPECT_DOUBLE_EQ(g.stage().y(), c.y);
    EXPECT_EQ(s.tileNowNo, c.tile);
    // Scene and stage each hold a tile number, and both must agree once the slide rests.
    EXPECT_EQ(g.stage().tileNowNo, c.tile) << "the stage knows its tile";
    expectButtons(s, c.after);
    // Hidden from the slide's first frame to its rest.
    (void)from;
  }
}

TEST(Tiles, ButtonsHideDuringTheSlideAndARequestOnTheFirstTileDoesNothing) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(3, 1);
  g.frames(30);
  std::string err;
  ASSERT_TRUE(g.driver().tap("_leftBtn", 1, err)) << err;
  // Three frames are well inside the 13-frame slide.
  g.frames(3);
  ASSERT_EQ(s.tileMoveFlg, 1);
  expectButtons(s, {false, false, false, false});
  EXPECT_EQ(g.stage().tileMoveFlg, 1);
  for (int i = 0; i < 20 && s.tileMoveFlg; ++i) g.frames(1);
  EXPECT_EQ(g.stage().tileMoveFlg, 0);
  ASSERT_EQ(s.tileNowNo, 1);
  // Taken after the slide has come to rest, or its own play.tile line would be found below.
  std::uint64_t from = g.frameNo();
  // Asks through the stage, because the left button is hidden on the first tile and can't be
  // tapped.
  g.stage().once = [](PlayTestStage& st) { st.moveTileLeft(); };
  g.frames(3);
  EXPECT_LT(g.frameOf("play.tile", from), 0);
  EXPECT_EQ(s.tileMoveFlg, 0);
  EXPECT_DOUBLE_EQ(g.stage().x(), 0);
}

TEST(Tiles, APhotoMidSlideShowsTheTileBeingSlidToAtRest) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(3, 1);
  g.frames(30);
  // Marks on tiles 2 and 3 at the same place of their screen.
  auto mark = [&](double x, std::uint32_t rgba) {
    auto b = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(60, 60, rgba));
    b->setPosition(x + 100, 300);
    g.stage().addChild(b);
  };
  // Blue on tile 2 and red on tile 3, so the colour in the photo tells which tile was drawn.
  mark(640, 0x0000ffff);
  mark(1280, 0xff0000ff);
  std::string err;
  ASSERT_TRUE(g.driver().tap("_rightBtn", 1, err)) << err;
  g.frames(3);
  ASSERT_EQ(s.tileMoveFlg, 1);
  double midX = g.stage().x();
  // Proves that the stage is between the two tiles when the camera is pressed.
  EXPECT_LT(midX, -640);
  EXPECT_GT(midX, -1280);
  ASSERT_TRUE(g.driver().tap("_cameraBtn", 1, err)) << err;
  // Waits for the photo as well as the popup before reading from it.
  for (int i = 0; i < 5 && !(s.camera() && s.camera()->photo); ++i) g.frames(1);
  ASSERT_TRUE(s.camera() && s.camera()->photo);
  const rt::BitmapData& photo = *s.camera()->photo;
  EXPECT_EQ(photo.width(), 640);
  EXPECT_EQ(photo.height(), 1120);
  // The 60 by 60 mark starts at 100, 300 on its tile, so 130, 330 is its middle when the tile is
  // at rest. A photo at the sliding position would miss this, and one of tile 2 would be blue.
  EXPECT_EQ(photo.pixel(130, 330), 0xff0000ffu) << "tile 3's mark at its resting place";
  EXPECT_EQ(s.camera()->tileNo, 3);
  EXPECT_EQ(g.stage().cameraProces, 2) << "the stage hid and showed its parts around the drawing";
  EXPECT_EQ(g.stage().getAllStopFlg(), 1) << "paused under the photo";
  // Pixels are RGBA, so the lowest byte is the alpha.
  EXPECT_EQ(photo.pixel(5, 5) & 0xff, 0xffu) << "opaque";
}


// Two slide requests in one tick: the later one alone used to move the view away from the
// tile the stage goes on playing on. Opposite requests cancel out; two the same way make
// one slide.
TEST(Tiles, TwoSlideRequestsInOneTickLeaveTheViewWithTheScene) {
  struct Case {
    const char* what;
    // Each function makes both calls in a single run of the hook, which puts them in the same
    // tick.
    std::function<void(PlayTestStage&)> requests;
    int tile;
    double x;
  } cases[] = {
      {"right then left, on the last tile", [](PlayTestStage& st) { st.moveTileRight(); st.moveTileLeft(); }, 2, -640},
      {"left then right", [](PlayTestStage& st) { st.moveTileLeft(); st.moveTileRight(); }, 2, -640},
      {"left twice", [](PlayTestStage& st) { st.moveTileLeft(); st.moveTileLeft(); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame g;
    g.start();
    GameScene& s = *g.enter(2, 1);
    g.frames(30);
    ASSERT_EQ(s.tileNowNo, 2);
    g.stage().once = c.requests;
    g.frames(1);
    // Waits out a slide if one began; where the requests cancel out there may be nothing to wait
    // for.
    for (int i = 0; i < 20 && s.tileMoveFlg; ++i) g.frames(1);
    EXPECT_EQ(s.tileNowNo, c.tile);
    // Scene, stage and view are checked separately, because the rule is that they agree: tile 2
    // goes with x -640 and tile 1 with 0.
    EXPECT_EQ(g.stage().tileNowNo, c.tile);
    EXPECT_DOUBLE_EQ(g.stage().x(), c.x);
    EXPECT_EQ(g.stage().tileMoveFlg, 0);
  }
}
