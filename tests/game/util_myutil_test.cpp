/*
 * Checks the text, number, random, position and link helpers of MyUtil. The pure helpers run from
 * tables of inputs and results, while those that need a stage or a portal setting use a fixture
 * with a Runtime and a Main. Links end in a recording opener, so no browser is started.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <set>

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "runtime/container.h"
#include "runtime/fakes.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

namespace {

using Table = MyUtil::Table;

// One table to parse. firstRow and firstCell are the indexes at which the first row and the first
// cell are to be stored.
struct SplitCase {
  const char* label;
  std::string text;
  int firstRow;
  int firstCell;
  Table expected;
};
// GoogleTest finds this by argument type and prints the label in place of the struct's raw
// contents.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, RowsAndCells) {
  const auto& c = GetParam();
  EXPECT_EQ(MyUtil::textFieldToArrayArray(c.text, "\t", c.firstRow, c.firstCell), c.expected) << c.label;
}

// Rows end at CR and cells at a tab. A truly empty line ends the table, but a line of spaces gives
// an empty row and reading goes on. An empty cell cuts its row: in x, CR, tab, q, CR, z the second
// row is empty and q is lost, yet z is still read. With both indexes at 1, row 0 and each cell 0
// are empty placeholders, so h1 sits at [1][1].
INSTANTIATE_TEST_SUITE_P(
    TabText, SplitTest,
    ::testing::Values(
        SplitCase{"empty text", "", 0, 0, {}},
        SplitCase{"only line ends", "\r\r\n", 0, 0, {}},
        SplitCase{"blank line ends the table", "a\tb\r\rc", 0, 0, {{"a", "b"}}},
        SplitCase{"empty cell cuts the row", "a\t\tb\rc", 0, 0, {{"a"}, {"c"}}},
        SplitCase{"trailing tab", "a\tb\t", 0, 0, {{"a", "b"}}},
        SplitCase{"leading tab gives an empty row, reading goes on", "x\r\tq\rz", 0, 0, {{"x"}, {}, {"z"}}},
        SplitCase{"spaces-only line gives an empty row", "x\r   \ry", 0, 0, {{"x"}, {}, {"y"}}},
        SplitCase{"line trimmed, inner spaces kept", "  x\ty  \rx\t y", 0, 0, {{"x", "y"}, {"x", " y"}}},
        SplitCase{"whole text trimmed first", "\r\n  a\tb\r\n", 0, 0, {{"a", "b"}}},
        SplitCase{"LF is not a row break", "a\nb\tc", 0, 0, {{"a\nb", "c"}}},
        SplitCase{"indexes from 1 keep placeholders", "h1\th2\rv1\tv2", 1, 1,
                  {{}, {"", "h1", "h2"}, {"", "v1", "v2"}}}));

struct TrimCase {
  std::string in, out;
};

// Tabs must survive at the ends, since a leading tab carries meaning when a line is split into
// cells.
TEST(MyUtilTrim, StripsOnlySpacesAndLineEnds) {
  const TrimCase cases[] = {
      {"\t a \r\n", "\t a"}, {"  a b  ", "a b"}, {"\r\n\r\n", ""}, {"", ""}, {"a\t", "a\t"}, {"\n x\ty \r", "x\ty"},
  };
  for (auto& c : cases) EXPECT_EQ(MyUtil::trim(c.in), c.out) << '"' << c.in << '"';
}

TEST(MyUtilNumberFormat, ThousandsSeparators) {
  const std::pair<double, std::string> cases[] = {
      {1234567, "1,234,567"}, {1000, "1,000"}, {999, "999"},     {0, "0"},
      {-1234, "-1,234"},      {1234.5, "1,234.5"}, {12, "12"}, {100000, "100,000"},
  };
  for (auto& [v, s] : cases) EXPECT_EQ(MyUtil::numberFormat(v), s) << v;
}

TEST(MyUtilHan2Zen, DigitsBecomeFullWidth) {
  EXPECT_EQ(MyUtil::Han2Zen("0123456789"), "０１２３４５６７８９");
  // Just the digits 1 and 2 change; the kanji, the space, the Latin letters and the mark pass
  // through.
  EXPECT_EQ(MyUtil::Han2Zen("第12話 ab!"), "第１２話 ab!");
  EXPECT_EQ(MyUtil::Han2Zen("ぼっち"), "ぼっち");
  EXPECT_EQ(MyUtil::Han2Zen(""), "");
}

TEST(MyUtilRandom, StaysWithinBothBounds) {
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(MyUtil::xGetRandom(1, 1), 1);
  std::set<int> seen;
  // With 1000 equally likely values, the chance that 100000 draws miss a given one is about e to
  // the power of -100, so the checks on both ends do not fail by chance.
  for (int i = 0; i < 100000; ++i) {
    int v = MyUtil::xGetRandom(1, 1000);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 1000);
    seen.insert(v);
  }
  // Both ends are reachable.
  EXPECT_TRUE(seen.count(1));
  EXPECT_TRUE(seen.count(1000));
  for (int i = 0; i < 1000; ++i) {
    int v = MyUtil::xGetRandom(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
  }
}

class MyUtilWithMain : public ::testing::Test {
 protected:
  rt::Runtime runtime;
  std::shared_ptr<Main> main = std::make_shared<Main>(runtime);
};

TEST_F(MyUtilWithMain, GlobalPointThroughScaledParents) {
  auto outer = std::make_shared<rt::Container>();
  auto inner = std::make_shared<rt::Container>();
  auto leaf = std::make_shared<rt::Container>();
  outer->setPosition(100, 50);
  outer->setScale(2);
  inner->setPosition(10, 20);
  leaf->setPosition(3, 4);
  outer->addChild(inner);
  inner->addChild(leaf);
  runtime.stage().addChild(outer);
  rt::Point p = MyUtil::getGlobalPoint(leaf);
  // The outer scale applies to offsets inside outer, not to its own position: x is 100 + 2 * 13 =
  // 126 and y is 50 + 2 * 24 = 98.
  EXPECT_DOUBLE_EQ(p.x, 100 + 2 * (10 + 3));
  EXPECT_DOUBLE_EQ(p.y, 50 + 2 * (20 + 4));
}

TEST_F(MyUtilWithMain, LinksGoThroughTheUrlOpener) {
  main->domain = "portal.example";
  MyUtil::webOpen(runtime.urls(), "https://example.org/x");
  MyUtil::_review(runtime.urls(), main->portal());
  MyUtil::_line_friend(runtime.urls(), main->portal());
  ASSERT_NE(runtime.fakeUrls(), nullptr);
  EXPECT_EQ(runtime.fakeUrls()->opened,
            (std::vector<std::string>{"https://example.org/x", "https://portal.example/api_v1/review.php?app_id=167",
                                      "https://portal.example/pm-friend?167-banner"}));
  // The scheme is the portal's setting, like its host.
  main->portalScheme = "http";
  // portal() is called again here, so the result reflects the scheme set one line above.
  MyUtil::_review(runtime.urls(), main->portal());
  EXPECT_EQ(runtime.fakeUrls()->opened.back(), "http://portal.example/api_v1/review.php?app_id=167");
}

// Without a portal host (the shipped settings) the portal's pages are not opened: no
// "https:///..." reaches the browser, one log line says why.
TEST_F(MyUtilWithMain, NoPortalHostOpensNothing) {
  main->domain = "";
  std::vector<std::string> logged;
  rt::setLogSink([&](const std::string& line) { logged.push_back(line); });
  MyUtil::_review(runtime.urls(), main->portal());
  MyUtil::_line_friend(runtime.urls(), main->portal());
  MyUtil::openPortalPage(runtime.urls(), main->portal(), "/pm-app", "the series page");
  // The sink refers to the local vector, so it is removed before the vector goes away. It also has
  // to come before the ASSERT lines, which leave the test at once when they fail.
  rt::setLogSink(nullptr);
  ASSERT_NE(runtime.fakeUrls(), nullptr);
  EXPECT_TRUE(runtime.fakeUrls()->opened.empty());
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_NE(logged[0].find("the review page"), std::string::npos) << logged[0];
  EXPECT_NE(logged[2].find("the series page"), std::string::npos) << logged[2];
}

// Stands in for a platform on which opening a link fails; webOpen has to swallow the exception so
// that the game goes on.
class ThrowingOpener : public rt::UrlOpener {
 public:
  void open(const std::string&) override { throw std::runtime_error("no browser"); }
};

TEST_F(MyUtilWithMain, FailingOpenerIsIgnored) {
  runtime.setUrls(std::make_shared<ThrowingOpener>());
  EXPECT_NO_THROW(MyUtil::webOpen(runtime.urls(), "http://x"));
}

}  // namespace
