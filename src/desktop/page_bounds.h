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
  int maxDepth = 256;
  // Words, white-space characters and ideographs of the text: each is a box of its own.
  int maxWords = 20000;
  // Tables inside tables.
  int maxTableNesting = 4;
  // Cells of the grids of all tables (rows x columns, spans counted).
  int maxTableCells = 20000;
  // Bytes of style sheets and style attributes.
  std::size_t maxStyleBytes = 64 * 1024;
  // Steps the engine's style matching takes at most: every selector is tried on every
  // element, one with a descendant combinator walks up the element's ancestors, one with a
  // sibling combinator or an nth-... class walks along its siblings, and inherited values
  // are looked up through the ancestors (so it bounds depth times elements as well).
  long maxStyleSteps = 2'000'000;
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
// `baseSheet` is the browser's own style sheet, which applies to every page as well.
PageCheck checkPage(const std::string& html, const PageBounds& bounds, const std::string& baseSheet = {});

// The selectors of a style sheet by the walk each costs an element (the comments skipped,
// at-rules' preludes not counted). A rough reading, for the bound above.
struct SelectorCounts {
  long plain = 0;       // matched on the element alone
  long ancestors = 0;   // a descendant or child combinator: up the ancestors
  long siblings = 0;    // a sibling combinator or a structural class: along the siblings
};
void countSelectors(const std::string& sheet, SelectorCounts& counts);

// The cells of a table's grid, its rows given as the (colspan, rowspan) of their cells:
// rows x columns, a cell taking colspan columns and, by its rowspan, the same columns of the
// rows below (0: to the last row). Counting stops once past `budget`.
long tableGridCells(const std::vector<std::vector<std::pair<int, int>>>& rows, long budget);

// The value a colspan or rowspan attribute has for a browser: the rules for parsing
// non-negative integers, then 1..1000 (a failure 1) and 0..65534 (a failure 1).
int clampedColspan(const std::string& value);
int clampedRowspan(const std::string& value);

}  // namespace desktop
