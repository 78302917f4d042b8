/*
 * Turns text into tables, numbers into display text, and portal paths into addresses handed to the
 * system. Table parsing builds on trim and splitAll. Both portal pages go through openPortalPage,
 * which needs a host, and then webOpen, which swallows exceptions. The random engine is the only
 * state kept between calls.
 */
#include "game/common/MyUtil.h"

#include <charconv>
#include <cmath>
#include <random>

#include "runtime/log.h"

namespace {

bool isTrimmed(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Returns at least one piece, and adjacent separators give an empty one: "a,,b" becomes "a", "",
// "b".
std::vector<std::string> splitAll(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  // find would match an empty separator at the same place again and again, so the loop below would
  // never end.
  if (sep.empty()) {
    out.push_back(text);
    return out;
  }
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find(sep, from);
    if (at == std::string::npos) {
      out.push_back(text.substr(from));
      return out;
    }
    out.push_back(text.substr(from, at - from));
    from = at + sep.size();
  }
}

std::mt19937& randomEngine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

MyUtil::Table MyUtil::textFieldToArrayArray(const std::string& text, const std::string& separator, int firstRow,
                                            int firstCell) {
  // With the default indices, "a,b\rc,,d" split at "," gives an empty row 0, then "", "a", "b" as
  // row 1 and "", "c" as row 2.
  Table table;
  firstRow = std::max(0, firstRow);
  firstCell = std::max(0, firstCell);
  auto lines = splitAll(trim(text), "\r");
  for (const auto& line : lines) {
    if (line.empty()) break;  // a blank line ends the table
    // The placeholder rows are added only once a real row exists, so an empty text returns an
    // empty table.
    if (table.size() < std::size_t(firstRow)) table.resize(std::size_t(firstRow));
    std::vector<std::string> row(static_cast<std::size_t>(firstCell));
    // Splitting at CR leaves the LF of a CR LF pair at the front of the next line; trim removes it
    // here.
    for (auto& cell : splitAll(trim(line), separator)) {
      if (cell.empty()) break;  // an empty cell ends the row
      row.push_back(std::move(cell));
    }
    table.push_back(std::move(row));
  }
  return table;
}

std::string MyUtil::trim(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isTrimmed(text[b])) ++b;
  while (e > b && isTrimmed(text[e - 1])) --e;
  return text.substr(b, e - b);
}

int MyUtil::xGetRandom(int lowest, int highest) {
  std::uniform_real_distribution<double> dist(0.0, 1.0);
  double r = dist(randomEngine());
  if (r >= 1.0) r = std::nextafter(1.0, 0.0);  // some library versions can round up to 1
  // 64-bit arithmetic keeps distant bounds from overflowing. For 1 to 3 the span is 3, so r = 0.7
  // gives 2.1, cut to 2, and adding 1 makes 3.
  double span = double(std::int64_t(highest) - std::int64_t(lowest) + 1);
  return int(std::int64_t(std::trunc(r * span)) + lowest);
}

void MyUtil::webOpen(rt::UrlOpener& urls, const std::string& url) {
  try {
    urls.open(url);
  } catch (...) {
    // Opening a page is best effort; the game expects no answer.
  }
}

void MyUtil::openPortalPage(rt::UrlOpener& urls, const Portal& portal, const std::string& path,
                            const std::string& what) {
  if (portal.host.empty()) {
    rt::logMessage("no portal host is set; " + what + " is not opened");
    return;
  }
  webOpen(urls, portal.url(path));
}

std::string MyUtil::numberFormat(double value) {
  std::string s;
  if (std::isnan(value)) {
    s = "NaN";
  } else if (std::isinf(value)) {
    s = value < 0 ? "-Infinity" : "Infinity";
  } else {
    char buf[400];
    if (value == 0) value = 0;  // no "-0"
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the end of the text comes from res.ptr.
    s.assign(buf, res.ptr);
  }
  // A comma after every digit followed by a whole number of three-digit groups and then a
  // non-digit or the end.
  std::string out;
  out.reserve(s.size() + s.size() / 3);
  for (std::size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    if (!isDigit(s[i])) continue;
    // Counts the digits right after this one: in 1234567 the 1 has six and the 4 has three, which
    // gives 1,234,567.
    std::size_t run = 0;
    while (i + 1 + run < s.size() && isDigit(s[i + 1 + run])) ++run;
    if (run > 0 && run % 3 == 0) out.push_back(',');
  }
  return out;
}

std::string MyUtil::Han2Zen(const std::string& text) {
  // ASCII bytes never occur inside a UTF-8 multi-byte sequence, so a byte walk is safe.
  std::string out;
  // Room for the longest result, a text of digits only, where each byte becomes three.
  out.reserve(text.size() * 3);
  for (char c : text) {
    if (isDigit(c)) {
      out.push_back(char(0xEF));
      out.push_back(char(0xBC));
      out.push_back(char(0x90 + (c - '0')));  // U+FF10 + digit
    } else {
      out.push_back(c);
    }
  }
  return out;
}

rt::Point MyUtil::getGlobalPoint(const rt::DisplayObject* obj) {
  if (!obj) return {};
  return obj->localToGlobal({0, 0});
}

void MyUtil::_review(rt::UrlOpener& urls, const Portal& portal) {
  openPortalPage(urls, portal, "/api_v1/review.php?app_id=" + std::to_string(portal.appID), "the review page");
}

// For app number 12 the path is "/pm-friend?12-banner".
void MyUtil::_line_friend(rt::UrlOpener& urls, const Portal& portal) {
  openPortalPage(urls, portal, "/pm-friend?" + std::to_string(portal.appID) + "-banner", "the official account page");
}
