#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "runtime/bitmap_data.h"
#include "runtime/display_object.h"
#include "runtime/geometry.h"

namespace rt {

class Library;
class TextRasterizer;

// Software compositor: draws a display tree into straight-RGBA pixels. Used for the window's
// frame (the whole stage) and for snapshots of one object (camera photo, share card).
//
// Drawing follows the tree: each object's own transform (position, scale - negative mirrors -,
// rotation), alpha multiplied down the tree, colour transforms concatenated, hidden objects
// skipped with their children. Bitmaps are sampled nearest-neighbour (the game runs at low
// quality: no smoothing). Text is rasterized once per text and style and kept.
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

  // A new bitmap of `width` x `height` with `object` drawn into it (fill behind it).
  BitmapDataPtr snapshot(const DisplayObject& object, int width, int height, const Matrix& toTarget = {},
                         std::uint32_t fill = 0x00000000);

  // Source-over of one straight-RGBA colour onto another.
  static std::uint32_t blend(std::uint32_t dst, std::uint32_t src);
  // Draws `src` through `toTarget` (source pixel space -> target pixels).
  static void drawBitmap(BitmapData& target, const BitmapData& src, const Matrix& toTarget,
                         const ColorTransform& color);
  // Fills the local rectangle `r` mapped by `toTarget`.
  static void fillRect(BitmapData& target, const Rect& r, std::uint32_t rgba, const Matrix& toTarget,
                       const ColorTransform& color);

  // Number of text images held (drawn once, reused frame after frame).
  std::size_t cachedTexts() const { return texts_.size(); }
  // How many texts were rasterized since this renderer was made.
  std::uint64_t textsRasterized() const { return rasterized_; }
  void clearCache() { texts_.clear(); }

 private:
  struct CachedText {
    BitmapDataPtr pixels;
    std::uint64_t lastUsed = 0;
  };
  void drawNode(const DisplayObject& o, BitmapData& target, const Matrix& m, const ColorTransform& ct);
  void drawOwn(const DisplayObject& o, BitmapData& target, const Matrix& m, const ColorTransform& ct);
  void drawAsChildIn(const DisplayObject& child, BitmapData& target, const Matrix& parentToTarget,
                     const ColorTransform& parentColor);
  BitmapDataPtr text(const std::string& utf8, double size, std::uint32_t color, bool wrap, double wrapWidth,
                     const std::string& align);
  void beginPass();
  void endPass();

  const Library* library_;
  std::map<std::string, CachedText> texts_;
  const TextRasterizer* rasterizer_ = nullptr;  // the one the cached texts came from
  std::uint64_t pass_ = 0;
  std::uint64_t rasterized_ = 0;
};

}  // namespace rt
