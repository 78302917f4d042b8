#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// How big a page may be before the layout engine sees it. The engine (litehtml) recurses
// once per level of the tree, looks styles up through every ancestor, gives every word
// and space a box of its own and lays a table out again for every table around it, so
// each of these grows its time or memory faster than the page's bytes do (docs/ads.md).
struct PageBounds {
  // Start tags the source can hold at most ("<" and a letter, counted before the parser
  // runs: the parser's own work grows with tags times depth).
  int maxTags = 4000;
  // Elements of the parsed tree, the parser's implied and repeated ones included.
  int maxElements = 2000;
  // Levels of elements from the root.
  int maxDepth = 128;
  // Words, white-space characters and ideographs of the text: each is a box of its own.
  int maxWords = 20000;
  // Tables inside tables.
  int maxTableNesting = 4;
  // Cells of the grids of all tables (rows x columns, spans counted).
  int maxTableCells = 20000;
  // Bytes of style sheets and style attributes.
  std::size_t maxStyleBytes = 64 * 1024;
};

struct PageCheck {
  // The bound the page passes, empty when it is within them all ("depth", "elements", ...).
  std::string exceeded;
  // The page as the engine is to get it: cut at a NUL (the engine reads a C string), each
  // colspan clamped to 1..1000 and each rowspan to 0..65534 as a browser reads them, and a
  // style sheet's unclosed comment closed at the sheet's end.
  std::string page;
};

// Parses the page with the HTML parser the engine uses (gumbo), measures its tree against
// the bounds and makes the engine's copy. No page past a bound is cut to fit: a caller
// fails it.
PageCheck checkPage(const std::string& html, const PageBounds& bounds);

// The cells of a table's grid, its rows given as the (colspan, rowspan) of their cells:
// rows x columns, a cell taking colspan columns and, by its rowspan, the same columns of the
// rows below (0: to the last row). Counting stops once past `budget`.
long tableGridCells(const std::vector<std::vector<std::pair<int, int>>>& rows, long budget);

// The value a colspan or rowspan attribute has for a browser: the rules for parsing
// non-negative integers, then 1..1000 (a failure 1) and 0..65534 (a failure 1).
int clampedColspan(const std::string& value);
int clampedRowspan(const std::string& value);

}  // namespace desktop
