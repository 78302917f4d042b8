#pragma once
// Whether the art reads: a caption fits its box at the size it is drawn, the parts of a
// popup or screen drawn later do not cover its texts or its buttons, and an outline (a tap
// area's box) is drawn only while its area takes touches.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/library.h"

namespace artlayout {

// Smallest caption a player can read, in stage units as drawn (scales included): 10 pixels
// high in the smallest window the game allows (404 x 708, 0.63 pixels a unit), where kanji
// strokes still stand apart.
constexpr double kSmallestText = 16;

// WCAG 2 contrast ratio of two colours (0xRRGGBBAA, alpha ignored), 1 to 21.
double contrastRatio(std::uint32_t a, std::uint32_t b);
// What WCAG 2 AA asks of a text drawn `size` high: 4.5 : 1, or 3 : 1 from 24 units up.
double contrastNeeded(double size);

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
// which pictures carry a caption of their own. With `inner`, only texts and buttons inside it,
// not hidden whole by its own later parts, that parts outside it cover (a stage's texts under
// the play scene's header).
std::vector<std::string> coveredTextsAndButtons(const rt::DisplayObject& root, const rt::Library& lib,
                                                const rt::DisplayObject* inner = nullptr);

// Every caption and text of the library whose colour stands below contrastNeeded against its
// box, one line each ("SYMBOL: ..."): a caption against its box's fill laid over the boxes of
// the same symbol beneath it, a text against the boxes of its clip beneath it, what lies
// beneath all of them taken as a white page.
std::vector<std::string> captionsBelowContrast(const rt::Library& lib);

// Every caption of the library that a later box of its own clip covers on a frame they share
// (a box at least half opaque, a picture, or another caption), one line each: the lunch box
// in a kid's hands over his words.
std::vector<std::string> captionsCoveredInTheirClip(const rt::Library& lib);

// Every caption and text of the library set smaller than kSmallestText, one line each.
std::vector<std::string> captionsTooSmall(const rt::Library& lib);

// Texts below `root`, as they are shown now and not hidden whole by a later part, whose
// colour stands below contrastNeeded against everything drawn under them there (boxes,
// pictures, their opacity and colour changes) and the faint boxes drawn over them.
std::vector<std::string> textsBelowContrast(const rt::DisplayObject& root, const rt::Library& lib);

// Texts below `root`, as they are shown now, that a part drawn after them below `root` covers
// in part (a stage's own art over its captions; a text hidden whole is not seen), one line each. `onPurpose` lists the pairs of
// instance names (the text's clip, the clip over it) where the cover hides the thing until
// the player moves it (a phone under a pillow).
std::vector<std::string> textsCoveredWithin(const rt::DisplayObject& root, const rt::Library& lib,
                                            const std::vector<std::pair<std::string, std::string>>& onPurpose = {});

// A text as it is shown: where its letters lie (root coordinates) and what it is.
struct ShownText {
  rt::Rect box;
  std::string what;
};
// Every text below `root`, as shown now, in drawing order.
std::vector<ShownText> shownTexts(const rt::DisplayObject& root, const rt::Library& lib);

// Texts below `root`, as they are shown now and not hidden whole by a later part, drawn
// smaller than kSmallestText.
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
