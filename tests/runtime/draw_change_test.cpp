// The window draws a frame only when the display tree says something drawn changed. A change
// that does not mark the tree would freeze the picture, so every kind of change is tried here:
// each must mark the root and each must indeed change the picture drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/renderer.h"
#include "runtime/shape.h"
#include "runtime/text_field.h"
#include "runtime/text_rasterizer.h"

namespace {

// Colours are packed as red, green, blue, alpha from the high byte down, so both of these are
// fully opaque.
constexpr std::uint32_t kRed = 0xff0000ff;
constexpr std::uint32_t kBlue = 0x0000ffff;

// Each character a solid block of the text's colour, 8 x 8.
class BlockRasterizer : public rt::TextRasterizer {
 public:
  // A third of the size for each character: at size 24, "AB" measures 16 x 8. Characters are
  // counted, not bytes.
  rt::TextMetrics measure(const std::string& s, const rt::TextStyle& st) override {
    return {st.size / 3 * double(rt::utf8Length(s)), st.size / 3};
  }
  rt::BitmapDataPtr render(const std::string& s, const rt::TextStyle& st) override {
    int w = int(st.size / 3 * double(rt::utf8Length(s))), h = int(st.size / 3);
    // Wrapping is imitated by a narrower block of double height: "AB" at size 24 with a wrap width
    // of 10 becomes 10 x 16.
    if (st.wrap && w > st.wrapWidth) {
      h *= 2;
      w = int(st.wrapWidth);
    }
    // At least 1 x 1, so an empty text still yields a bitmap.
    auto b = std::make_shared<rt::BitmapData>(std::max(1, w), std::max(1, h), st.color);
    // A solid block looks the same however it is aligned, so one cleared corner pixel makes right
    // alignment visible.
    if (st.align == "right") b->setPixel(0, 0, 0);
    return b;
  }
};

// A tree of every kind of drawn object, nested one level below the root.
struct Tree {
  Tree() {
    // The rasterizer is set for the whole process, so each tree installs its own before any text
    // is drawn.
    rt::setTextRasterizer(std::make_shared<BlockRasterizer>());
    root.addChild(group);
    group->setPosition(10, 10);
    shape->fillRect({0, 0, 20, 20}, kRed);
    group->addChild(shape);
    auto t = std::make_shared<rt::Timeline>();
    t->frames = 3;
    rt::Drawing d;
    d.rect = {0, 0, 10, 10};
    d.fill = kBlue;
    // The first drawing ends with frame 1. The second starts on frame 2 and its toFrame of 0
    // leaves it open-ended, so frames 2 and 3 look alike; the tests below rely on both facts.
    d.toFrame = 1;
    t->drawings.push_back(d);
    d.rect = {0, 0, 30, 5};
    d.fromFrame = 2;
    d.toFrame = 0;
    t->drawings.push_back(d);
    clip = std::make_shared<rt::Clip>(t);
    clip->stop();
    clip->setPosition(40, 0);
    group->addChild(clip);
    text->setText("AB");
    text->setSize(24);
    text->setFieldWidth(40);
    text->setPosition(0, 40);
    group->addChild(text);
    pixels = std::make_shared<rt::BitmapData>(6, 6, 0x00ff00ff);
    bitmap->setBitmapData(pixels);
    bitmap->setPosition(60, 40);
    group->addChild(bitmap);
  }
  // Draws on a new white canvas and, as the tests check, leaves the tree clean. The renderer is
  // kept from one draw to the next, so a stale picture it held on to would show in the
  // comparisons.
  std::vector<std::uint32_t> draw() {
    rt::BitmapData frame(120, 120, 0xffffffff);
    renderer.draw(root, frame);
    return frame.pixels();
  }

  rt::Container root;
  std::shared_ptr<rt::Container> group = std::make_shared<rt::Container>();
  std::shared_ptr<rt::Shape> shape = std::make_shared<rt::Shape>();
  std::shared_ptr<rt::Clip> clip;
  std::shared_ptr<rt::TextField> text = std::make_shared<rt::TextField>();
  std::shared_ptr<rt::Bitmap> bitmap = std::make_shared<rt::Bitmap>();
  rt::BitmapDataPtr pixels;
  rt::Renderer renderer;
};

// `apply` runs on two separate trees, so it must work from the tree it is given and carry nothing
// over between calls.
struct Change {
  const char* what;
  std::function<void(Tree&)> apply;
};

TEST(DrawChange, EveryKindOfChangeMarksTheFrameAndChangesThePicture) {
  const std::vector<Change> changes = {
      {"x", [](Tree& t) { t.shape->setX(3); }},
      {"y", [](Tree& t) { t.shape->setY(3); }},
      {"position of a parent", [](Tree& t) { t.group->setPosition(0, 0); }},
      {"scale x", [](Tree& t) { t.shape->setScaleX(2); }},
      {"scale y", [](Tree& t) { t.shape->setScaleY(-1); }},
      {"scale", [](Tree& t) { t.group->setScale(0.5); }},
      {"width", [](Tree& t) { t.shape->setWidth(35); }},
      {"height", [](Tree& t) { t.shape->setHeight(35); }},
      {"rotation", [](Tree& t) { t.shape->setRotation(45); }},
      {"alpha", [](Tree& t) { t.shape->setAlpha(0.5); }},
      {"hidden", [](Tree& t) { t.shape->setVisible(false); }},
      {"hidden clip", [](Tree& t) { t.clip->setVisible(false); }},
      {"colour transform", [](Tree& t) { t.shape->setColorTransform({0.5, 1, 1, 1, 0, 0, 0}); }},
      {"child added", [](Tree& t) {
         auto s = std::make_shared<rt::Shape>();
         s->fillRect({0, 0, 5, 5}, kBlue);
         t.group->addChild(s);
       }},
      {"child removed", [](Tree& t) { t.group->removeChild(t.shape.get()); }},
      {"children removed", [](Tree& t) { t.group->removeChildren(); }},
      {"child raised", [](Tree& t) {
         // Moved to x 40, the shape spans 40 to 60 and lies under the clip at 40 to 50; without
         // the overlap a new order would not show. The draw clears the mark of the move, so only
         // the raise to index 3, the top of four children, is left to mark the tree.
         t.shape->setX(40);
         t.draw();
         t.group->setChildIndex(t.shape.get(), 3);
       }},
      {"shape filled", [](Tree& t) { t.shape->fillRect({0, 0, 40, 2}, kBlue); }},
      {"shape cleared", [](Tree& t) { t.shape->clear(); }},
      {"clip frame with other drawings", [](Tree& t) { t.clip->gotoAndStop(2); }},
      {"clip playing into other drawings", [](Tree& t) {
         t.clip->play();
         // The tree has no runtime to tick it, so the clip is stepped by hand from frame 1 to 2.
         t.clip->advanceFrame();
       }},
      {"text", [](Tree& t) { t.text->setText("ABC"); }},
      {"text colour", [](Tree& t) { t.text->setColor(kRed); }},
      {"text size", [](Tree& t) { t.text->setSize(12); }},
      {"text width", [](Tree& t) {
         // Width matters only with wrapping on. At 40 the 16 wide text still fits on one line, and
         // the draw clears the mark of the wrap; narrowing to 10 then breaks it.
         t.text->setWordWrap(true);
         t.draw();
         t.text->setFieldWidth(10);
       }},
      {"text wrap", [](Tree& t) {
         // The reverse order: the narrow width is drawn first, so the switch to wrapping alone
         // must mark the tree.
         t.text->setFieldWidth(10);
         t.draw();
         t.text->setWordWrap(true);
       }},
      {"text alignment", [](Tree& t) { t.text->setAlign("right"); }},
      {"bitmap", [](Tree& t) { t.bitmap->setBitmapData(std::make_shared<rt::BitmapData>(3, 3, kRed)); }},
  };
  for (const Change& c : changes) {
    Tree t;
    auto before = t.draw();
    ASSERT_FALSE(t.root.drawChanged()) << c.what << ": drawn, the tree is clean";
    c.apply(t);
    EXPECT_TRUE(t.root.drawChanged()) << c.what << " did not mark the frame";
    auto shown = t.draw();
    // A second tree takes the same change and serves as the reference. It must differ from the
    // picture before, or the case shows nothing, and must equal the first tree's picture, which
    // would fail if anything from before the change were reused.
    Tree fresh;
    c.apply(fresh);
    EXPECT_NE(before, fresh.draw()) << c.what << ": the change is not visible, the case proves nothing";
    EXPECT_EQ(shown, fresh.draw()) << c.what;
    EXPECT_FALSE(t.root.drawChanged()) << c.what << ": drawing it cleans the tree";
  }
}

TEST(DrawChange, BitmapPixelsChangedCountAsAChange) {
  Tree t;
  t.draw();
  // The counter belongs to the class, not to one bitmap, so a change of pixels anywhere can be
  // noticed without walking the tree.
  auto seen = rt::BitmapData::generation();
  t.pixels->setPixel(1, 1, kRed);
  EXPECT_NE(rt::BitmapData::generation(), seen);
  // Read again, or the change made by setPixel would let the check on fill pass by itself.
  seen = rt::BitmapData::generation();
  t.pixels->fill(kBlue);
  EXPECT_NE(rt::BitmapData::generation(), seen);
}

TEST(DrawChange, WhatChangesNothingDrawnLeavesTheFrameClean) {
  Tree t;
  t.draw();
  // The same values again, a clip moving between frames with the same drawings, a change
  // inside a hidden subtree.
  t.shape->setPosition(0, 0);
  t.shape->setAlpha(1);
  t.text->setText("AB");
  t.clip->gotoAndStop(2);
  t.draw();
  // Frames 2 and 3 share a drawing. The draw just before cleared the mark left by moving from
  // frame 1 to 2, which does change the picture.
  t.clip->gotoAndStop(3);
  EXPECT_FALSE(t.root.drawChanged());
  t.group->setVisible(false);
  // Hiding the group is itself a visible change, so it is drawn first; what follows tests only the
  // move beneath it.
  t.draw();
  t.shape->setX(5);
  EXPECT_FALSE(t.root.drawChanged()) << "under a hidden object";
  // Shown again, the change made meanwhile is drawn.
  t.group->setVisible(true);
  EXPECT_TRUE(t.root.drawChanged());
}

TEST(DrawChange, AChangeUnderAHiddenObjectIsDrawnWhenItIsShownAgain) {
  Tree t;
  t.group->setVisible(false);
  t.draw();
  t.shape->setX(7);      // marks up to the hidden group, which stays marked
  t.shape->setY(7);
  t.group->setVisible(true);
  ASSERT_TRUE(t.root.drawChanged());
  // This draw has to clear the mark the group kept while hidden, or the next change could stop at
  // the group and never reach the root.
  t.draw();
  t.shape->setX(9);
  EXPECT_TRUE(t.root.drawChanged()) << "after the group was drawn, a new change reaches the root again";
}

}  // namespace

namespace {

TEST(DrawChange, ReplacingABitmapsPixelsCountsAsAChange) {
  rt::BitmapData shown(4, 4, 0xff0000ff);
  // Read after the first bitmap exists, so building that one cannot account for the difference.
  auto seen = rt::BitmapData::generation();
  // Assignment swaps the pixels without setPixel or fill, so it has to advance the counter by
  // itself.
  shown = rt::BitmapData(0, 0);
  EXPECT_NE(rt::BitmapData::generation(), seen);
  EXPECT_EQ(shown.width(), 0);
  // A test that looks for a transparent pixel finds none in an empty bitmap, so zero size needs
  // its own answer.
  EXPECT_FALSE(shown.opaque()) << "no pixels: nothing it could cover";
}

}  // namespace
