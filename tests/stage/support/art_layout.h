#pragma once
// Whether the art reads: a caption fits its box at the size it is drawn, the parts of a
// popup or screen drawn later do not cover its texts or its buttons, and an outline (a tap
// area's box) is drawn only while its area takes touches.
#include <string>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/library.h"

namespace artlayout {

// Smallest caption a player can read, in stage units as drawn (scales included).
constexpr double kSmallestText = 12;

// Why a caption of `size` does not fit a box of w x h ("" when it does). A name or a label
// must stand on its lines (wrapped, "カブトムシ" breaks inside the word; a line break put in
// by hand is kept); a sentence (it has 。！？、) may wrap but must fit the box's height. The block caption drawing
// keeps 2 units clear on each side.
std::string captionMisfit(const std::string& caption, double size, double w, double h);

// Every caption in the library's boxes and placeholder bitmaps that does not fit, one line
// each ("SYMBOL: ...").
std::vector<std::string> captionsThatDoNotFit(const rt::Library& lib);

// Texts and buttons below `root`, as they are shown now, that a part drawn after them covers
// (a box of at least half opacity, a picture, or another text), one line each. `lib` tells
// which pictures carry a caption of their own. With `inner`, only texts and buttons inside it
// that parts outside it cover (a stage's texts under the play scene's header).
std::vector<std::string> coveredTextsAndButtons(const rt::DisplayObject& root, const rt::Library& lib,
                                                const rt::DisplayObject* inner = nullptr);

// Texts below `root`, as they are shown now, drawn smaller than kSmallestText.
std::vector<std::string> textsTooSmall(const rt::DisplayObject& root, const rt::Library& lib);

// The parts of `area` (root coordinates) that nothing drawn below `root`, as shown now, covers:
// boxes at least `minAlpha` opaque, pictures and filled shapes that are not turned. Empty when
// the whole area is covered.
std::vector<rt::Rect> bareParts(const rt::DisplayObject& root, const rt::Rect& area, unsigned minAlpha = 0x80);

// The parts of `area` that none of `covers` covers, as horizontal bands.
std::vector<rt::Rect> bareParts(const rt::Rect& area, const std::vector<rt::Rect>& covers);

// "x 0..640, y 1120..1195" for a part of the plane.
std::string span(const rt::Rect& r);

// One line ("SYMBOL frame N leaves ... bare") for each symbol of the library whose boxes (of any
// opacity) on one of its frames together cover the whole design stage `design` but not all of
// each of `shown`: the areas a display the game lays out for shows of the same plane. Such a
// box fills the screen (a backdrop, a dim, a fade), so it must fill every display.
std::vector<std::string> screenFillsThatStopShort(const rt::Library& lib, const rt::Rect& design,
                                                  const std::vector<rt::Rect>& shown);

// Tap-area outlines below `root` that are shown while their area takes no touches (no
// listener, touch switched off on the way, or the area never answers a tap), one line each.
std::vector<std::string> outlinesWithoutTouch(const rt::DisplayObject& root);

}  // namespace artlayout
