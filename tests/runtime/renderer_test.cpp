#include "runtime/renderer.h"

#include <gtest/gtest.h>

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
