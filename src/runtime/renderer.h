#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/bitmap_data.h"
#include "runtime/display_object.h"
#include "runtime/geometry.h"

namespace rt {

class Library;
class TextRasterizer;

// How a 32-bit pixel holds its channels, named from the high byte down: Rgba is the
// runtime's own 0xRRGGBBAA; the others are the layouts windows and GPUs take natively.
enum class PixelLayout { Rgba, Argb, Abgr, Bgra };

// Pixels drawn into in place (a window's streaming texture): rows `stride` pixels apart.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;
  PixelLayout layout = PixelLayout::Rgba;
};

// A rectangle of whole pixels, [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool contains(const PixelBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
};

// Software compositor: draws a display tree into straight-RGBA pixels. Used for the window's
// frame (the whole stage) and for snapshots of one object (camera photo, share card).
//
// Drawing follows the tree: each object's own transform (position, scale - negative mirrors -,
// rotation), alpha multiplied down the tree, colour transforms concatenated, hidden objects
// skipped with their children. Bitmaps are sampled nearest-neighbour (the game runs at low
// quality: no smoothing) unless smoothing is asked for. Text is rasterized once per text,
// style and shown size and kept; where the target is not rotated it is laid out at exactly
// the size shown and put on whole pixels, so that no stroke is lost to resampling. Box
// borders are whole pixels wide, at least one.
class Renderer {
 public:
  // `library` resolves bitmaps named by clip drawings; it may be null (such drawings fall back
  // to their fill box).
  explicit Renderer(const Library* library = nullptr) : library_(library) {}

  // Draws the content of `object` into `target`, with `toTarget` mapping the object's own
  // coordinates to target pixels. The object's own transform, alpha and shown flag are not
  // applied (a snapshot of what it contains); those of its descendants are.
  void draw(const DisplayObject& object, BitmapData& target, const Matrix& toTarget = {},
            const ColorTransform& color = {});

  // Draws `object` as it sits in the tree under its parent: its own transform, alpha, colour
  // and shown flag applied after `parentToTarget`.
  void drawAsChild(const DisplayObject& object, BitmapData& target, const Matrix& parentToTarget,
                   const ColorTransform& color = {});

  // Draws a whole opaque frame: the content of `root` as draw() does, inside `clip` only;
  // the part of `clip` that no opaque drawing covers is first filled with the opaque
  // `background` (straight RGBA). Drawings wholly under a later opaque one are skipped.
  void drawFrame(const DisplayObject& root, const PixelTarget& target, const Matrix& toTarget, PixelBox clip,
                 std::uint32_t background);

  // A new bitmap of `width` x `height` with `object` drawn into it (fill behind it).
  BitmapDataPtr snapshot(const DisplayObject& object, int width, int height, const Matrix& toTarget = {},
                         std::uint32_t fill = 0x00000000);

  // Source-over of one straight-RGBA colour onto another.
  static std::uint32_t blend(std::uint32_t dst, std::uint32_t src);
  // Draws `src` through `toTarget` (source pixel space -> target pixels).
  static void drawBitmap(BitmapData& target, const BitmapData& src, const Matrix& toTarget,
                         const ColorTransform& color);
  static void drawBitmap(const PixelTarget& target, const BitmapData& src, const Matrix& toTarget,
                         const ColorTransform& color);
  // Fills the local rectangle `r` mapped by `toTarget`.
  static void fillRect(BitmapData& target, const Rect& r, std::uint32_t rgba, const Matrix& toTarget,
                       const ColorTransform& color);

  // Bitmaps smoothed (bilinear) instead of sampled nearest: for photos and share cards made
  // at high quality; the window's frame is drawn without smoothing (the game's low quality).
  void setSmoothing(bool on) { smoothing_ = on; }

  // How many drawings the last pass skipped because a later opaque one covered them.
  std::size_t lastSkipped() const { return skipped_; }

  // Number of text images held (drawn once, reused frame after frame).
  std::size_t cachedTexts() const { return texts_.size(); }
  // How many texts were rasterized since this renderer was made.
  std::uint64_t textsRasterized() const { return rasterized_; }
  // Bytes of the text images held.
  std::size_t cachedTextBytes() const { return textBytes_; }
  void clearCache() {
    texts_.clear();
    textBytes_ = 0;
  }
  // Text images not shown by the last pass are let go, oldest first, while those held weigh
  // more than `bytes` (4 MiB unless set), so that a scene left behind does not stay in memory
  // at the window's size; those unused for many passes go anyway.
  void setTextCacheBudget(std::size_t bytes) { textBudget_ = bytes; }

 private:
  struct CachedText {
    BitmapDataPtr pixels;
    std::uint64_t lastUsed = 0;
  };
  // One drawing of the pass, collected in drawing order and then drawn (or skipped).
  struct Op {
    bool image = false;          // a bitmap, else a filled rectangle
    bool skip = false;
    PixelBox box;                // the pixels it may touch (inside the clip)
    PixelBox cover;              // the pixels it makes opaque (empty: none)
    std::uint32_t color = 0;     // fill: the colour, transform applied
    Rect rect;                   // fill: local rectangle
    Matrix m;                    // local (fill) or source pixels (image) -> target
    BitmapDataPtr src;           // image
    ColorTransform ct;           // image
  };
  void collect(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
  void collectOwn(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
  void collectChild(const DisplayObject& child, const Matrix& parentToTarget, const ColorTransform& parentColor);
  void addFill(const Rect& r, std::uint32_t rgba, const Matrix& m, const ColorTransform& ct);
  void addImage(const BitmapDataPtr& src, const Matrix& m, const ColorTransform& ct);
  // A bitmap: its pixels, or a placeholder's look drawn at the size shown.
  void addBitmap(const BitmapDataPtr& art, const Matrix& m, const ColorTransform& ct);
  // A placeholder box: fill, border (alpha 0: none) and a caption laid out at the size shown.
  void addLook(const Rect& r, std::uint32_t fill, std::uint32_t border, const std::string& caption,
               std::uint32_t captionColor, double captionSize, const Matrix& m, const ColorTransform& ct);
  void addText(const BitmapDataPtr& px, double k, double ox, double oy, const Matrix& m, const ColorTransform& ct);
  void run(const PixelTarget& target, PixelBox clip, bool opaqueFrame, const std::uint32_t* background);
  BitmapDataPtr text(const std::string& utf8, double size, std::uint32_t color, bool wrap, double wrapWidth,
                     const std::string& align);
  void beginPass();
  void endPass();

  const Library* library_;
  std::vector<Op> ops_;
  PixelBox clip_;
  bool smoothing_ = false;
  std::size_t skipped_ = 0;
  std::map<std::string, CachedText> texts_;
  std::size_t textBytes_ = 0;
  std::size_t textBudget_ = std::size_t(4) << 20;
  const TextRasterizer* rasterizer_ = nullptr;  // the one the cached texts came from
  std::uint64_t pass_ = 0;
  std::uint64_t rasterized_ = 0;
};

}  // namespace rt
