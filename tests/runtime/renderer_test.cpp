#include "runtime/renderer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/library.h"
#include "runtime/shape.h"
#include "runtime/text_field.h"
#include "runtime/text_rasterizer.h"

namespace {

constexpr std::uint32_t kWhite = 0xffffffff;
constexpr std::uint32_t kRed = 0xff0000ff;
constexpr std::uint32_t kBlue = 0x0000ffff;
constexpr std::uint32_t kGreen = 0x00ff00ff;

std::shared_ptr<rt::Shape> box(double x, double y, double w, double h, std::uint32_t rgba) {
  auto s = std::make_shared<rt::Shape>();
  s->fillRect({x, y, w, h}, rgba);
  return s;
}

int channel(std::uint32_t px, int shift) { return int((px >> shift) & 0xff); }

// Counts renders and draws each text as a solid block of its colour, 10 x 10 per character.
class CountingRasterizer : public rt::TextRasterizer {
 public:
  rt::TextMetrics measure(const std::string& s, const rt::TextStyle&) override {
    return {10.0 * double(rt::utf8Length(s)), 10};
  }
  rt::BitmapDataPtr render(const std::string& s, const rt::TextStyle& st) override {
    ++renders;
    lastSize = st.size;
    return std::make_shared<rt::BitmapData>(10 * int(rt::utf8Length(s)), 10, st.color);
  }
  int renders = 0;
  double lastSize = 0;
};

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raster = std::make_shared<CountingRasterizer>();
    rt::setTextRasterizer(raster);
  }
  rt::BitmapData canvas{100, 100, kWhite};
  rt::Container root;
  rt::Renderer renderer;
  std::shared_ptr<CountingRasterizer> raster;
};

TEST_F(RendererTest, FillsRectanglesAtTheirPlaceAndNothingElse) {
  root.addChild(box(10, 20, 30, 5, kRed));
  renderer.draw(root, canvas);
  EXPECT_EQ(canvas.pixel(10, 20), kRed);
  EXPECT_EQ(canvas.pixel(39, 24), kRed);
  EXPECT_EQ(canvas.pixel(40, 24), kWhite);
  EXPECT_EQ(canvas.pixel(10, 25), kWhite);
  EXPECT_EQ(canvas.pixel(9, 20), kWhite);
}

TEST_F(RendererTest, AlphaMultipliesDownTheTreeAndBlendsSourceOver) {
  auto parent = std::make_shared<rt::Container>();
  parent->setAlpha(0.5);
  auto child = box(0, 0, 10, 10, kRed);
  child->setAlpha(0.5);
  parent->addChild(child);
  root.addChild(parent);
  renderer.draw(root, canvas);
  std::uint32_t p = canvas.pixel(5, 5);
  // A quarter red over white: red stays full, green and blue keep three quarters.
  EXPECT_EQ(channel(p, 24), 255);
  EXPECT_NEAR(channel(p, 16), 191, 1);
  EXPECT_NEAR(channel(p, 8), 191, 1);
  EXPECT_EQ(channel(p, 0), 255);
}

TEST_F(RendererTest, BitmapsFadeAndTintWithTheirAncestors) {
  auto half = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(10, 10, kRed));
  half->setAlpha(0.5);
  root.addChild(half);
  auto tinted = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(10, 10, kRed));
  tinted->setX(20);
  rt::ColorTransform ct;
  ct.redMult = 0;
  ct.blueOffset = 255;
  ct.alphaMult = 0.5;
  tinted->setColorTransform(ct);
  root.addChild(tinted);
  renderer.draw(root, canvas);
  std::uint32_t p = canvas.pixel(5, 5);
  EXPECT_EQ(channel(p, 24), 255);
  EXPECT_NEAR(channel(p, 16), 127, 1);
  std::uint32_t q = canvas.pixel(25, 5);  // half blue over white
  EXPECT_NEAR(channel(q, 24), 127, 1);
  EXPECT_NEAR(channel(q, 8), 255, 1);
}

TEST_F(RendererTest, BlendTable) {
  struct Case {
    std::uint32_t dst, src, want;
  };
  const Case cases[] = {
      {kWhite, 0xff000000, kWhite},     // transparent source leaves the target
      {kWhite, kRed, kRed},             // opaque source replaces
      {0x00000000, 0x0000ff80, 0x0000ff80},  // onto nothing: the source as it is
      {kBlue, 0xff000080, 0x80007fff},  // half red over opaque blue
  };
  for (auto& c : cases) EXPECT_EQ(rt::Renderer::blend(c.dst, c.src), c.want) << std::hex << c.src;
}

TEST_F(RendererTest, NegativeScaleMirrorsABitmap) {
  auto data = std::make_shared<rt::BitmapData>(2, 1);
  data->setPixel(0, 0, kRed);
  data->setPixel(1, 0, kBlue);
  auto bmp = std::make_shared<rt::Bitmap>(data);
  bmp->setScaleX(-10);
  bmp->setScaleY(10);
  bmp->setPosition(20, 0);  // mirrored about x = 20: it covers 0..20
  root.addChild(bmp);
  renderer.draw(root, canvas);
  EXPECT_EQ(canvas.pixel(2, 5), kBlue);
  EXPECT_EQ(canvas.pixel(17, 5), kRed);
  EXPECT_EQ(canvas.pixel(21, 5), kWhite);
}

// Draws each text as a block twice as wide as its size, its left half red and its right half
// blue, so that a mirrored text shows.
class HandedRasterizer : public rt::TextRasterizer {
 public:
  rt::TextMetrics measure(const std::string&, const rt::TextStyle& st) override { return {2 * st.size, st.size}; }
  rt::BitmapDataPtr render(const std::string&, const rt::TextStyle& st) override {
    const int h = int(st.size);
    auto b = std::make_shared<rt::BitmapData>(2 * h, h, kRed);
    b->fillRect(h, 0, h, h, kBlue);
    return b;
  }
};

TEST_F(RendererTest, AMirroredClipsCaptionsAndTextsReadTheRightWayRound) {
  rt::setTextRasterizer(std::make_shared<HandedRasterizer>());
  rt::Library lib;
  rt::Library::BitmapDef card;
  card.name = "Card";
  card.width = 40;
  card.height = 20;
  card.fill = kWhite;
  card.caption = "クワガタ";
  card.captionSize = 10;
  lib.addBitmap(card);
  auto tl = std::make_shared<rt::Timeline>();
  tl->symbol = "Beetle";
  rt::Drawing d;
  d.rect = {0, 0, 40, 20};
  d.fill = kGreen;
  d.caption = "クワガタ";
  d.captionSize = 10;
  tl->drawings.push_back(d);
  struct Case {
    const char* what;
    double scaleX, scaleY;
  };
  for (Case c : {Case{"mirrored left to right", -1, 1}, Case{"mirrored and scaled", -2, 2}, Case{"upside down", 1, -1}}) {
    SCOPED_TRACE(c.what);
    rt::Container stage;
    // Each placed so that its w x h box, mirrored, covers the same place as unmirrored.
    const double k = std::abs(c.scaleX);
    auto place = [&](const rt::DisplayObjectPtr& o, double w, double h, double y) {
      o->setScaleX(c.scaleX);
      o->setScaleY(c.scaleY);
      o->setPosition(c.scaleX < 0 ? w * k : 0, (c.scaleY < 0 ? h * k : 0) + y);
      stage.addChild(o);
    };
    place(std::make_shared<rt::Clip>(tl, &lib), 40, 20, 0);
    place(std::make_shared<rt::Bitmap>(lib.bitmapData("Card")), 40, 20, 50);
    auto label = std::make_shared<rt::TextField>();
    label->setText("ヨーキャ");
    label->setSize(10);
    label->setFieldWidth(20);
    place(label, 20, 10, 100);
    rt::BitmapData out(100, 160, kWhite);
    rt::Renderer(&lib).draw(stage, out);
    // The captions' blocks lie centred in their boxes, the text in its field; red on the left.
    struct Text {
      double midX, midY;
    };
    for (Text t : {Text{20 * k, 10 * k}, Text{20 * k, 50 + 10 * k}, Text{10 * k, 100 + 5 * k}}) {
      EXPECT_EQ(out.pixel(int(t.midX - 5 * k), int(t.midY)), kRed) << "at y " << t.midY;
      EXPECT_EQ(out.pixel(int(t.midX + 5 * k), int(t.midY)), kBlue) << "at y " << t.midY;
    }
  }
}

TEST_F(RendererTest, HiddenObjectsHideTheirChildren) {
  auto parent = std::make_shared<rt::Container>();
  parent->addChild(box(0, 0, 10, 10, kRed));
  parent->setVisible(false);
  root.addChild(parent);
  auto shown = box(20, 0, 10, 10, kBlue);
  root.addChild(shown);
  auto hidden = box(40, 0, 10, 10, kGreen);
  hidden->setVisible(false);
  root.addChild(hidden);
  renderer.draw(root, canvas);
  EXPECT_EQ(canvas.pixel(5, 5), kWhite);
  EXPECT_EQ(canvas.pixel(25, 5), kBlue);
  EXPECT_EQ(canvas.pixel(45, 5), kWhite);
}

TEST_F(RendererTest, NestedTransformsCompose) {
  auto outer = std::make_shared<rt::Container>();
  outer->setPosition(50, 10);
  outer->setScale(2);
  auto inner = std::make_shared<rt::Container>();
  inner->setPosition(5, 5);
  inner->setRotation(90);  // (x, y) -> (-y, x)
  inner->addChild(box(0, 0, 10, 2, kRed));
  outer->addChild(inner);
  root.addChild(outer);
  renderer.draw(root, canvas);
  // The 10 x 2 bar turns into a 2 x 10 bar at inner (-2..0, 0..10), i.e. outer (3..5, 5..15),
  // i.e. root (56..60, 20..40).
  EXPECT_EQ(canvas.pixel(57, 21), kRed);
  EXPECT_EQ(canvas.pixel(59, 39), kRed);
  EXPECT_EQ(canvas.pixel(61, 30), kWhite);
  EXPECT_EQ(canvas.pixel(55, 30), kWhite);
  EXPECT_EQ(canvas.pixel(58, 41), kWhite);
}

TEST_F(RendererTest, ColourTransformTintsChildren) {
  auto parent = std::make_shared<rt::Container>();
  rt::ColorTransform ct;
  ct.redMult = 0;
  ct.greenOffset = 255;
  parent->setColorTransform(ct);
  parent->addChild(box(0, 0, 10, 10, kRed));
  root.addChild(parent);
  renderer.draw(root, canvas);
  EXPECT_EQ(canvas.pixel(5, 5), kGreen);
}

TEST_F(RendererTest, ClipDrawingsShowFillBorderCaptionAndLibraryBitmap) {
  rt::Library lib;
  rt::Library::BitmapDef art;
  art.name = "Art";
  art.width = 4;
  art.height = 4;
  art.fill = kBlue;
  lib.addBitmap(art);
  auto tl = std::make_shared<rt::Timeline>();
  tl->symbol = "Box";
  tl->frames = 2;
  rt::Drawing d;
  d.rect = {0, 0, 60, 40};
  d.fill = kRed;
  d.border = kGreen;
  d.caption = "あ";
  d.captionColor = 0x000000ff;
  d.toFrame = 1;
  tl->drawings.push_back(d);
  rt::Drawing pic;
  pic.rect = {0, 50, 20, 20};
  pic.bitmap = "Art";
  tl->drawings.push_back(pic);
  auto clip = std::make_shared<rt::Clip>(tl, &lib);
  root.addChild(clip);
  rt::Renderer withLib(&lib);
  withLib.draw(root, canvas);
  EXPECT_EQ(canvas.pixel(0, 20), kGreen);       // border
  EXPECT_EQ(canvas.pixel(5, 5), kRed);          // fill
  EXPECT_EQ(canvas.pixel(30, 20), 0x000000ffu);  // caption, centred
  EXPECT_EQ(canvas.pixel(19, 69), kBlue);       // bitmap stretched to its box
  EXPECT_EQ(canvas.pixel(21, 60), kWhite);

  clip->gotoAndStop(2);  // the box is drawn on frame 1 only
  canvas.fill(kWhite);
  withLib.draw(root, canvas);
  EXPECT_EQ(canvas.pixel(5, 5), kWhite);
  EXPECT_EQ(canvas.pixel(10, 60), kBlue);
}

TEST_F(RendererTest, APlaceholderBitmapShownScaledIsDrawnAgainAtThatSizeUntilItsPixelsAreWritten) {
  rt::Library lib;
  rt::Library::BitmapDef def;
  def.name = "Title";
  def.width = 80;
  def.height = 40;
  def.fill = kRed;
  def.caption = "ab";
  def.captionColor = kBlue;
  def.captionSize = 20;
  lib.addBitmap(def);
  auto title = lib.bitmapData("Title");
  ASSERT_TRUE(title && title->look());
  auto shown = std::make_shared<rt::Bitmap>(title);
  shown->setScale(0.5);
  root.addChild(shown);
  rt::Renderer withLib(&lib);
  withLib.draw(root, canvas);
  // The caption is laid out at the size shown (10), one pixel for one: its 20 x 10 block
  // stands whole in the middle of the 40 x 20 box, not as a halved copy of the pixels.
  EXPECT_EQ(raster->lastSize, 10);
  EXPECT_EQ(canvas.pixel(10, 5), kBlue);
  EXPECT_EQ(canvas.pixel(29, 14), kBlue);
  EXPECT_EQ(canvas.pixel(5, 5), kRed);
  EXPECT_EQ(canvas.pixel(41, 5), kWhite);

  // Drawn into, it is a picture like any other: its pixels are what is shown.
  title->fillRect(0, 0, 80, 40, kGreen);
  EXPECT_EQ(title->look(), nullptr);
  canvas.fill(kWhite);
  withLib.draw(root, canvas);
  EXPECT_EQ(canvas.pixel(20, 10), kGreen);
  EXPECT_EQ(canvas.pixel(5, 5), kGreen);
}

// A placeholder's own pixels (box, border, caption) are drawn only when something reads them;
// until then a frame draws it from its look, and it answers `opaque` as its pixels will.
TEST_F(RendererTest, APlaceholderIsPaintedOnlyWhenItsPixelsAreRead) {
  struct Case {
    std::uint32_t fill, border;
    bool opaque;
  };
  const Case cases[] = {
      {kRed, 0, true},                   // opaque box, no border
      {kRed, kBlue, true},               // opaque border too
      {kRed, 0x0000ff80, false},         // a translucent border replaces the box's edge pixels
      {0xff000080, 0, false},            // translucent box
      {0xff000080, kBlue, false},
  };
  for (const Case& c : cases) {
    rt::Library lib;
    rt::Library::BitmapDef def;
    def.name = "Box";
    def.width = 40;
    def.height = 20;
    def.fill = c.fill;
    def.border = c.border;
    def.caption = "a";
    def.captionColor = kGreen;
    def.captionSize = 10;
    lib.addBitmap(def);
    raster->renders = 0;
    auto bmp = lib.bitmapData("Box");
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(bmp->paintPending());
    EXPECT_EQ(raster->renders, 0) << "the caption was laid out before anything needed it";
    EXPECT_EQ(bmp->opaque(), c.opaque);
    EXPECT_TRUE(bmp->paintPending()) << "asking whether it is opaque painted it";

    std::uint64_t generation = rt::BitmapData::generation();
    std::uint32_t corner = bmp->pixel(0, 0);
    EXPECT_FALSE(bmp->paintPending());
    EXPECT_EQ(raster->renders, 1);
    EXPECT_EQ(corner, (c.border & 0xff) ? c.border : c.fill);
    EXPECT_EQ(bmp->pixel(20, 10), kGreen);  // the caption's 10 x 10 block in the middle
    EXPECT_EQ(bmp->pixel(5, 10), c.fill);
    EXPECT_EQ(bmp->opaque(), c.opaque) << "the answer before painting was not the pixels' answer";
    EXPECT_EQ(rt::BitmapData::generation(), generation) << "painting counted as a change";
    EXPECT_NE(bmp->look(), nullptr) << "painting dropped the look";

    // A copy taken before painting paints its own pixels the same.
    auto again = lib.bitmapData("Box");
    EXPECT_EQ(again, bmp);
    rt::BitmapData copy = *std::make_shared<rt::BitmapData>(*bmp);
    EXPECT_EQ(copy.pixels(), bmp->pixels());
  }
}

TEST_F(RendererTest, TextIsRasterizedOncePerTextAndStyle) {
  auto tf = std::make_shared<rt::TextField>();
  tf->setText("ab");
  tf->setColor(kBlue);
  tf->setFieldWidth(60);
  tf->setAlign("center");
  root.addChild(tf);
  for (int i = 0; i < 5; ++i) renderer.draw(root, canvas);
  EXPECT_EQ(raster->renders, 1);
  EXPECT_EQ(canvas.pixel(20, 5), kBlue);   // centred: 20 wide in 60 -> 20..40
  EXPECT_EQ(canvas.pixel(19, 5), kWhite);
  EXPECT_EQ(canvas.pixel(41, 5), kWhite);

  tf->setText("abc");
  renderer.draw(root, canvas);
  tf->setColor(kRed);
  renderer.draw(root, canvas);
  EXPECT_EQ(raster->renders, 3);
  EXPECT_EQ(renderer.textsRasterized(), 3u);
}

// Kept text images have a byte budget: over it, those the last pass did not show go first,
// while the shown ones stay (drawn again without rasterizing).
TEST_F(RendererTest, TextImagesOverTheBudgetThatAreNoLongerShownAreLetGo) {
  renderer.setTextCacheBudget(100 * 10 * 4 * 10);  // ten images of 10 characters
  auto scene = [&](const std::string& tag) {
    root.removeChildren();
    for (int i = 0; i < 8; ++i) {
      auto tf = std::make_shared<rt::TextField>();
      tf->setText(tag + std::to_string(i) + "23456789");
      tf->setY(i * 10);
      root.addChild(tf);
    }
  };
  scene("a");
  renderer.draw(root, canvas);
  EXPECT_EQ(renderer.cachedTexts(), 8u);
  EXPECT_EQ(renderer.cachedTextBytes(), 8u * 100 * 10 * 4);
  scene("b");  // another scene: its eight and the first scene's would be sixteen
  renderer.draw(root, canvas);
  EXPECT_LE(renderer.cachedTextBytes(), 100u * 10 * 4 * 10);
  EXPECT_EQ(raster->renders, 16);
  renderer.draw(root, canvas);
  EXPECT_EQ(raster->renders, 16) << "the shown texts were let go";
  scene("a");
  renderer.draw(root, canvas);
  EXPECT_GE(raster->renders, 16 + 6) << "the first scene's texts were kept over the budget";
}

TEST_F(RendererTest, TextUnderAScaleIsLaidOutAtTheSizeItIsShown) {
  auto holder = std::make_shared<rt::Container>();
  holder->setScale(2);
  auto tf = std::make_shared<rt::TextField>();
  tf->setText("a");
  tf->setSize(24);
  tf->setColor(kBlue);
  holder->addChild(tf);
  root.addChild(holder);
  renderer.draw(root, canvas);
  EXPECT_EQ(raster->lastSize, 48);
  // The 10 x 10 image is of the shown size, so it covers 10 x 10 pixels, not 20 x 20.
  EXPECT_EQ(canvas.pixel(9, 9), kBlue);
  EXPECT_EQ(canvas.pixel(11, 11), kWhite);
}

TEST_F(RendererTest, SnapshotDrawsContentWithoutTheObjectsOwnPlacement) {
  auto holder = std::make_shared<rt::Container>();
  holder->setPosition(500, 500);  // where it sits on screen does not matter to a photo
  holder->setVisible(false);
  holder->addChild(box(0, 0, 4, 4, kRed));
  root.addChild(holder);
  auto photo = renderer.snapshot(*holder, 8, 8, rt::Matrix::translation(2, 2));
  ASSERT_EQ(photo->width(), 8);
  EXPECT_EQ(photo->pixel(2, 2), kRed);
  EXPECT_EQ(photo->pixel(5, 5), kRed);
  EXPECT_EQ(photo->pixel(6, 6), 0u);
  EXPECT_EQ(photo->pixel(1, 1), 0u);
}

TEST_F(RendererTest, DrawingOutsideTheTargetIsClipped) {
  root.addChild(box(-50, -50, 300, 60, kRed));
  auto far = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(10, 10, kBlue));
  far->setPosition(95, 95);
  root.addChild(far);
  renderer.draw(root, canvas);
  EXPECT_EQ(canvas.pixel(0, 0), kRed);
  EXPECT_EQ(canvas.pixel(99, 9), kRed);
  EXPECT_EQ(canvas.pixel(99, 10), kWhite);
  EXPECT_EQ(canvas.pixel(99, 99), kBlue);
}

}  // namespace

namespace {

// A scene of every kind of drawing: opaque and translucent fills, a rotated box, a bitmap with
// soft edges, a faded and tinted child, a text; widths that are no multiple of four.
void busyScene(rt::Container& root) {
  root.addChild(box(0, 0, 33, 27, 0x204060ff));
  root.addChild(box(3, 2, 25, 21, 0xff808080));
  root.addChild(box(1, 5, 31, 3, 0x10ff2033));
  auto turned = box(10, 10, 9, 5, 0x00ff00c0);
  turned->setRotation(30);
  root.addChild(turned);
  auto art = std::make_shared<rt::BitmapData>(7, 5, 0x3366ccff);
  art->setPixel(0, 0, 0xff000040);
  art->setPixel(6, 4, 0x00000000);
  auto bmp = std::make_shared<rt::Bitmap>(art);
  bmp->setPosition(4.5, 6.25);
  bmp->setScale(1.7);
  root.addChild(bmp);
  auto faded = box(5, 15, 17, 9, 0xc0c0c0ff);
  faded->setAlpha(0.4);
  faded->setColorTransform({1, 0.5, 0.25, 1, 10, 0, 0});
  root.addChild(faded);
  auto tf = std::make_shared<rt::TextField>();
  tf->setText("ab");
  tf->setColor(0x102030c0);
  tf->setPosition(2, 20);
  root.addChild(tf);
}

std::uint32_t toRgba(std::uint32_t p, rt::PixelLayout l) {
  auto rotl8 = [](std::uint32_t v) { return (v << 8) | (v >> 24); };
  switch (l) {
    case rt::PixelLayout::Rgba: return p;
    case rt::PixelLayout::Argb: return rotl8(p);
    case rt::PixelLayout::Abgr: return __builtin_bswap32(p);
    case rt::PixelLayout::Bgra: return rotl8(__builtin_bswap32(p));
  }
  return p;
}

}  // namespace

TEST_F(RendererTest, FramesInEveryWindowLayoutHoldTheSamePicture) {
  busyScene(root);
  const int w = 37, h = 31;
  rt::BitmapData want(w, h, 0x000000ff);
  rt::Renderer().draw(root, want);
  for (auto layout : {rt::PixelLayout::Rgba, rt::PixelLayout::Argb, rt::PixelLayout::Abgr, rt::PixelLayout::Bgra}) {
    // Rows with room at their end, as a texture's pitch has.
    std::vector<std::uint32_t> px(std::size_t(w + 3) * h, 0x12345678);
    rt::Renderer r;
    r.drawFrame(root, {px.data(), w, h, w + 3, layout}, {}, {0, 0, w, h}, 0x000000ff);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(toRgba(px[std::size_t(y) * (w + 3) + x], layout), want.pixel(x, y))
            << "layout " << int(layout) << " at " << x << "," << y;
    EXPECT_EQ(px[std::size_t(w)], 0x12345678u) << "nothing beyond the row's width is written";
  }
}

TEST_F(RendererTest, DrawingsUnderALaterOpaqueOneAreSkippedWithoutChangingThePicture) {
  busyScene(root);
  auto cover = box(0, 0, 29, 25, kBlue);
  root.addChild(cover);
  rt::BitmapData skipped(37, 31, kWhite), all(37, 31, kWhite);
  renderer.draw(root, skipped);
  EXPECT_GE(renderer.lastSkipped(), 4u) << "the boxes, the bitmap and the faded box lie under the opaque one";
  // The same picture drawn piece by piece, nothing skipped.
  for (auto& c : root.children()) renderer.drawAsChild(*c, all, {});
  EXPECT_EQ(std::as_const(skipped).pixels(), std::as_const(all).pixels());
}

TEST_F(RendererTest, AFrameIsNotClearedWhereAnOpaqueDrawingCoversItAndClearedElsewhere) {
  root.addChild(box(0, 0, 10, 10, kRed));
  std::vector<std::uint32_t> px(100, 0x11111111);
  renderer.drawFrame(root, {px.data(), 10, 10, 10, rt::PixelLayout::Rgba}, {}, {0, 0, 10, 10}, 0x000000ff);
  EXPECT_EQ(px[55], kRed);
  root.removeChildren();
  root.addChild(box(0, 0, 5, 10, kRed));
  renderer.drawFrame(root, {px.data(), 10, 10, 10, rt::PixelLayout::Rgba}, {}, {0, 0, 10, 10}, 0x000000ff);
  EXPECT_EQ(px[2], kRed);
  EXPECT_EQ(px[7], 0x000000ffu) << "the uncovered half is cleared to the background";
}

TEST_F(RendererTest, TextAtAWindowsScaleIsDrawnPixelForPixelOnWholePixels) {
  // The small window's scale: the text laid out at its shown size and copied one to one, so
  // a 10 x 10 image makes exactly 100 pixels (no column doubled or dropped by resampling).
  auto holder = std::make_shared<rt::Container>();
  holder->setScale(404.0 / 640);
  holder->setPosition(3.3, 4.6);
  auto tf = std::make_shared<rt::TextField>();
  tf->setText("a");
  tf->setColor(kBlue);
  tf->setPosition(7.7, 9.1);
  holder->addChild(tf);
  root.addChild(holder);
  renderer.draw(root, canvas);
  EXPECT_NEAR(raster->lastSize, 24 * 404.0 / 640, 24.0 / 256);
  int blue = 0;
  for (auto p : std::as_const(canvas).pixels()) blue += p == kBlue;
  EXPECT_EQ(blue, 100);
}

TEST_F(RendererTest, BoxBordersStayAtLeastOnePixelWideWhenScaledDown) {
  auto tl = std::make_shared<rt::Timeline>();
  rt::Drawing d;
  d.rect = {0, 0, 200, 100};
  d.fill = kWhite;
  d.border = kRed;
  tl->drawings.push_back(d);
  auto clip = std::make_shared<rt::Clip>(tl);
  clip->setScale(0.3);  // a 2-unit border is 0.6 pixels here
  root.addChild(clip);
  canvas.fill(kGreen);
  renderer.draw(root, canvas);
  for (int x = 1; x < 59; x += 7) {
    EXPECT_EQ(canvas.pixel(x, 0), kRed) << "top edge at " << x;
    EXPECT_EQ(canvas.pixel(x, 29), kRed) << "bottom edge at " << x;
  }
  for (int y = 1; y < 29; y += 5) {
    EXPECT_EQ(canvas.pixel(0, y), kRed) << "left edge at " << y;
    EXPECT_EQ(canvas.pixel(59, y), kRed) << "right edge at " << y;
  }
  EXPECT_EQ(canvas.pixel(30, 15), kWhite);
}

TEST_F(RendererTest, SmoothingBlendsNeighbouringPixelsOnlyWhenAskedFor) {
  auto art = std::make_shared<rt::BitmapData>(2, 1, kRed);
  art->setPixel(1, 0, kBlue);
  auto bmp = std::make_shared<rt::Bitmap>(art);
  bmp->setScale(10);
  root.addChild(bmp);
  renderer.draw(root, canvas);
  EXPECT_EQ(canvas.pixel(9, 5), kRed) << "low quality: nearest pixel";
  rt::Renderer smooth;
  smooth.setSmoothing(true);
  smooth.draw(root, canvas);
  std::uint32_t mid = canvas.pixel(10, 5);
  EXPECT_GT(channel(mid, 24), 60);
  EXPECT_GT(channel(mid, 8), 60) << "half red, half blue at the seam";
}
