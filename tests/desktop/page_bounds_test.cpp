// A page's tree measured before the layout engine sees it: each bound stops the page it
// names and lets a page just within it through; spans are clamped as a browser reads them
// and a style sheet's open comment is closed, in the engine's copy only.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "desktop/page_bounds.h"

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Bounds low enough for short pages to reach them. The cases below are counted against these
// numbers, so changing one means recounting its pages.
desktop::PageBounds small() {
  desktop::PageBounds b;
  // The textarea case passes this with 61: the textarea's own tag and the 60 inside it, which
  // never become elements.
  b.maxTags = 60;
  // With html, head and body counted, 37 paragraphs make exactly 40 elements and the 38th goes
  // past.
  b.maxElements = 40;
  // Only html and body lie above a div in the page, so 14 nested divs reach 16 and the 15th goes
  // past.
  b.maxDepth = 16;
  // Gaps count as well as words: "ab " fifteen times makes 30, and the single "c" after it is the
  // 31st. Ideographs need no gap, so 31 in a row are enough.
  b.maxWords = 30;
  b.maxTableNesting = 2;
  // Cells are counted on the grid after spans. Four rows of three make 12 and pass. In the rowspan
  // case the first row is 1 + 3 columns wide and there are four rows, so 16 cells come from only
  // five tags.
  b.maxTableCells = 12;
  b.maxStyleBytes = 100;
  // One sibling selector over 36 paragraphs stays within this and four do not, so the cost grows
  // with selectors and siblings together.
  b.maxStyleSteps = 5000;
  return b;
}

TEST(PageBounds, EachBoundStopsThePageItNamesAndNoneStopsAPageJustWithin) {
  // html, head and body are the parser's own: three levels and elements before the page's.
  struct Case {
    const char* what;
    std::string page;
    const char* exceeded;
  } cases[] = {
      {"an ordinary page", "<title>t</title><p>hello <b>there</b></p>", ""},
      {"start tags in the source", repeat("<i>", 61), "tags"},
      {"start tags, also in text the parser keeps as text", "<textarea>" + repeat("<i>", 60) + "</textarea>", "tags"},
      {"elements at the bound", repeat("<p></p>", 37), ""},
      {"one element more", repeat("<p></p>", 38), "elements"},
      {"elements the parser repeats (formatting reopened in every paragraph)",
       "<p><b><i><u>x" + repeat("<p>x", 12), "elements"},
      {"depth at the bound", repeat("<div>", 14), ""},
      {"one level more", repeat("<div>", 15), "depth"},
      {"words at the bound", "<p>" + repeat("ab ", 15), ""},
      {"one word more", "<p>" + repeat("ab ", 15) + "c", "words"},
      {"ideographs are a box each", "<p>" + repeat("漢", 31), "words"},
      {"tables in a table at the bound", "<table><tr><td><table><tr><td>x</table></table>", ""},
      {"one table deeper", "<table><tr><td><table><tr><td><table><tr><td>x</table></table></table>", "table_nesting"},
      {"cells at the bound", "<table>" + repeat("<tr><td>a<td>b<td>c", 4) + "</table>", ""},
      {"one row more", "<table>" + repeat("<tr><td>a<td>b<td>c", 5) + "</table>", "table_cells"},
      {"a span makes the cells", "<table><tr><td colspan=13>x</table>", "table_cells"},
      {"a span down covers the rows below", "<table><tr><td rowspan=4>a<td colspan=3>b" + repeat("<tr><td>c", 3) + "</table>",
       "table_cells"},
      {"style bytes", "<style>" + std::string(101, ' ') + "</style>", "style"},
      {"style attributes count too", "<p style=\"" + std::string(101, ' ') + "\">x</p>", "style"},
      {"a sibling selector over siblings", "<style>.a~p{color:red}</style>" + repeat("<p></p>", 36), ""},
      {"four sibling selectors over the same siblings",
       "<style>.a~p{color:red}.b~p{color:red}.c~p{color:red}.d~p{color:red}</style>" + repeat("<p></p>", 36),
       "style_steps"},
  };
  for (const Case& c : cases) {
    desktop::PageCheck check = desktop::checkPage(c.page, small());
    EXPECT_EQ(check.exceeded, c.exceeded) << c.what;
    // The page text comes back only when no bound was passed, so a caller has to look at the
    // reason before using it.
    EXPECT_EQ(check.page.empty(), !std::string(c.exceeded).empty()) << c.what << ": a page past a bound is not cut to fit";
  }
}

TEST(PageBounds, TheEngineGetsSpansClampedAndOpenCommentsClosedAndNothingPastANul) {
  struct Case {
    // The case with a NUL gives its length, 8 + 1 + 7 = 16, because a string made from the bare
    // literal would end at the NUL and test nothing.
    std::string page;
    // Only a span that needs it is rewritten, and its quotes stay as they were: 5 and 2 pass
    // through untouched. Character references are resolved before clamping, so four times &#57;
    // reads as 9999 and becomes 1000.
    std::string engine;
  } cases[] = {
      {"<table><td colspan=\"2147483647\" rowspan=\"99999999\">", "<table><td colspan=\"1000\" rowspan=\"65534\">"},
      {"<table><td colspan=0 rowspan='-3'>", "<table><td colspan=1 rowspan='1'>"},
      {"<table><td colspan=\" +7px\" rowspan=0>", "<table><td colspan=\"7\" rowspan=0>"},
      {"<table><td colspan=\"&#57;&#57;&#57;&#57;\">", "<table><td colspan=\"1000\">"},
      {"<table><td colspan>", "<table><td colspan=1>"},
      {"<table><td colspan=5 rowspan=2>", "<table><td colspan=5 rowspan=2>"},
      {"<div colspan=99999>", "<div colspan=1000>"},  // the engine reads spans of any cell, styled ones too
      {"<style></*</style>x", "<style></**/</style>x"},
      {"<style>a{} /* done */ b{}</style>", "<style>a{} /* done */ b{}</style>"},
      {"<style>/* a */ /* b", "<style>/* a */ /* b*/"},
      {std::string("<p>a</p>\0<table>", 16), "<p>a</p>"},
  };
  for (const Case& c : cases) {
    // The default bounds are used so that only the rewriting is under test.
    desktop::PageCheck check = desktop::checkPage(c.page, desktop::PageBounds{});
    EXPECT_EQ(check.exceeded, "") << c.page;
    EXPECT_EQ(check.page, c.engine) << c.page;
  }
}

TEST(PageBounds, SpansReadAsABrowserReadsThem) {
  struct Case {
    const char* value;
    // A colspan ends up in 1 to 1000 and a rowspan in 0 to 65534. Zero is kept for rowspan alone,
    // where it means down to the last row. Text without a leading number and negative values give
    // 1, and the twenty-digit value must stop at the limits, not overflow.
    int colspan, rowspan;
  } cases[] = {
      {"3", 3, 3},        {"  +12abc", 12, 12},  {"0", 1, 0},       {"-4", 1, 1},          {"", 1, 1},
      {"x9", 1, 1},       {"1000", 1000, 1000},  {"1001", 1000, 1001}, {"65535", 1000, 65534},
      {"99999999999999999999", 1000, 65534},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::clampedColspan(c.value), c.colspan) << c.value;
    EXPECT_EQ(desktop::clampedRowspan(c.value), c.rowspan) << c.value;
  }
}

TEST(PageBounds, SelectorsAreCountedByTheWalkTheyCost) {
  desktop::SelectorCounts n;
  desktop::countSelectors(
      "a, .b, #c, p.d { color: red } /* e f { } */ div p, ul > li {}"
      " li + li, p ~ p, tr:nth-child(2n+1), li:last-child {} @media screen { q {} }",
      n);
  // These are a, .b, #c, p.d, and the q inside the @media block. The "e f" in the comment counts
  // nowhere.
  EXPECT_EQ(n.plain, 5);
  // "div p" and "ul > li": a child selector is counted with the descendant ones.
  EXPECT_EQ(n.ancestors, 2);
  // "li + li" and "p ~ p", and also :nth-child and :last-child, since a position among siblings
  // has to be found by walking them.
  EXPECT_EQ(n.siblings, 4);
}

TEST(PageBounds, GridsCountTheirSpans) {
  using Rows = std::vector<std::vector<std::pair<int, int>>>;
  EXPECT_EQ(desktop::tableGridCells(Rows{}, 100), 0);
  // Each pair is colspan, then rowspan. The result is widest row times rows, with gaps included:
  // three cells in a two by two grid count 4. In the next case the second row's cells move to
  // columns two and three, so the grid is 3 by 2.
  EXPECT_EQ(desktop::tableGridCells(Rows{{{1, 1}, {1, 1}}, {{1, 1}}}, 100), 4);
  // A cell two rows down pushes the next row's cell one column on.
  EXPECT_EQ(desktop::tableGridCells(Rows{{{1, 2}, {1, 1}}, {{1, 1}, {1, 1}}}, 100), 6);
  // Rowspan 0 reaches the last row; a span past it is cut there.
  EXPECT_EQ(desktop::tableGridCells(Rows{{{2, 0}}, {{1, 1}}, {{1, 1}}}, 100), 9);
  // The span is cut to the two rows there are, and the second row's cell moves to column two: 2 by
  // 2 gives 4.
  EXPECT_EQ(desktop::tableGridCells(Rows{{{1, 65534}}, {{1, 1}}}, 100), 4);
  // Counting stops past the budget rather than making the grid.
  EXPECT_GT(desktop::tableGridCells(Rows{{{1000, 65534}}, {{1000, 1}}}, 100), 100);
}

}  // namespace
