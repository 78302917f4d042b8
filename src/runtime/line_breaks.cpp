#include "runtime/line_breaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <utility>

#include "runtime/log.h"

namespace rt {

std::u32string decodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    unsigned char c = p[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    char32_t cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool ok = len > 0 && len <= n - i;
    for (std::size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

namespace {

using Span = std::pair<std::size_t, std::size_t>;  // code points [first, second) of a paragraph

std::unique_ptr<icu::BreakIterator> lineBreaker(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
  if (U_FAILURE(status) || !it) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true))
      logMessage(std::string("text: no ICU line breaker for ") + locale + " (" + u_errorName(status) +
                 "); lines break between any two characters");
    it.reset();
  }
  return it;
}

// ICU's iterators are dear to make and may not be shared between threads: each thread that
// lays text out makes its pair once.
struct Breakers {
  std::unique_ptr<icu::BreakIterator> phrase = lineBreaker("ja@lb=strict;lw=phrase");
  std::unique_ptr<icu::BreakIterator> strict = lineBreaker("ja@lb=strict");
};

Breakers& breakers() {
  thread_local Breakers b;
  return b;
}

// The places a line may end in `text` (code point offsets after the first, ascending, the last
// is the text's end). Without a breaker, every place.
std::vector<std::size_t> breakPlaces(icu::BreakIterator* it, const std::u32string& text) {
  std::vector<std::size_t> out;
  const std::size_t n = text.size();
  if (!it || n > std::size_t(std::numeric_limits<int32_t>::max() / 2)) {
    for (std::size_t i = 1; i <= n; ++i) out.push_back(i);
    return out;
  }
  icu::UnicodeString s = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()), int32_t(n));
  it->setText(s);
  std::size_t cp = 0;
  int32_t u16 = 0;
  for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
    while (u16 < b && cp < n) {
      u16 += text[cp] > 0xFFFF ? 2 : 1;
      ++cp;
    }
    if (cp > 0 && (out.empty() || out.back() < cp)) out.push_back(cp);
  }
  if (out.empty() || out.back() != n) out.push_back(n);
  return out;
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

class Paragraph {
 public:
  Paragraph(const std::u32string& text, const RunWidth& runWidth) : text_(text), runWidth_(runWidth) {}

  double width(Span s) const { return runWidth_(text_.data() + s.first, s.second - s.first); }
  bool fitsOneLine(double maxWidth) const { return width({0, text_.size()}) <= maxWidth; }

  void findBreaks(Breakers& b) {
    places_ = breakPlaces(b.strict.get(), text_);
    phrases_ = breakPlaces(b.phrase.get(), text_);
  }

  // Greedy from `first` on: each line takes as many whole phrases as fit. A phrase wider than
  // any line breaks inside, at the places the line rules allow: on a line of its own, or on
  // the line before when that would be left less than half full.
  std::vector<Span> fill(double maxWidth, std::size_t first = 0) const {
    std::vector<Span> lines;
    auto furthest = [&](const std::vector<std::size_t>& ends) {
      std::size_t best = 0;
      for (auto it = std::upper_bound(ends.begin(), ends.end(), first); it != ends.end(); ++it) {
        if (width(line(first, *it)) > maxWidth) break;
        best = *it;
      }
      return best;
    };
    while (first < text_.size()) {
      std::size_t end = furthest(phrases_);
      bool longNext = end != 0 && end < text_.size() && width(line(end, nextPhrase(end))) > maxWidth &&
                      width(line(first, end)) < maxWidth / 2;
      if (end == 0 || longNext) end = furthest(places_);
      if (end == 0) end = furthestCharacter(first, maxWidth);
      lines.push_back(line(first, end));
      // Spaces at a break belong to neither line.
      for (first = end; first < text_.size() && isSpace(text_[first]);) ++first;
    }
    return lines;
  }

  // How many of the lines end inside a phrase.
  std::size_t phrasesBroken(const std::vector<Span>& lines) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      n += std::binary_search(phrases_.begin(), phrases_.end(), lines[i + 1].first) ? 0 : 1;
    return n;
  }

  // Characters that show (spaces do not).
  std::size_t shown(Span s) const {
    std::size_t n = 0;
    for (std::size_t i = s.first; i < s.second; ++i) n += isSpace(text_[i]) ? 0 : 1;
    return n;
  }

 private:
  // The line [first, end) as drawn: a wrapped line leaves its closing spaces out.
  Span line(std::size_t first, std::size_t end) const {
    if (end < text_.size())
      while (end > first && isSpace(text_[end - 1])) --end;
    return {first, end};
  }
  std::size_t nextPhrase(std::size_t from) const { return *std::upper_bound(phrases_.begin(), phrases_.end(), from); }
  // A piece with no place to break that is wider than a line breaks where it must, so that it
  // keeps inside its box; at least one character goes on each line.
  std::size_t furthestCharacter(std::size_t first, double maxWidth) const {
    std::size_t end = first + 1;
    while (end < text_.size() && width({first, end + 1}) <= maxWidth) ++end;
    return end;
  }

  const std::u32string& text_;
  const RunWidth& runWidth_;
  std::vector<std::size_t> places_, phrases_;
};

constexpr std::size_t kShortLastLine = 2;

// A last line of one or two characters takes more from the lines above: the last two lines
// laid out again at the narrowest width that keeps them two, else the last three, ..., else
// the whole paragraph; the first that leaves a longer last line and breaks no more phrases
// is taken.
void balanceLastLine(const Paragraph& p, double maxWidth, std::vector<Span>& lines) {
  for (std::size_t k = 2; k <= lines.size() && p.shown(lines.back()) <= kShortLastLine; ++k) {
    std::size_t from = lines[lines.size() - k].first;
    double lo = 0, hi = maxWidth;
    for (int i = 0; i < 24 && hi - lo > 0.25; ++i) {
      double mid = (lo + hi) / 2;
      if (p.fill(mid, from).size() <= k) hi = mid;
      else lo = mid;
    }
    std::vector<Span> tail = p.fill(hi, from), before(lines.end() - std::ptrdiff_t(k), lines.end());
    if (tail.size() == k && p.shown(tail.back()) > p.shown(lines.back()) &&
        p.phrasesBroken(tail) <= p.phrasesBroken(before))
      std::copy(tail.begin(), tail.end(), lines.end() - std::ptrdiff_t(k));
  }
}

void layParagraph(const std::u32string& text, double maxWidth, const RunWidth& runWidth,
                  std::vector<std::u32string>& out) {
  Paragraph p(text, runWidth);
  // Most texts fit on one line: no breaker is asked.
  if (text.empty() || maxWidth <= 0 || p.fitsOneLine(maxWidth)) {
    out.push_back(text);
    return;
  }
  p.findBreaks(breakers());
  std::vector<Span> lines = p.fill(maxWidth);
  if (lines.size() >= 2) balanceLastLine(p, maxWidth, lines);
  for (Span s : lines) out.push_back(text.substr(s.first, s.second - s.first));
}

}  // namespace

std::vector<std::u32string> breakLines(std::string_view utf8, double width, const RunWidth& runWidth) {
  std::vector<std::u32string> out;
  std::u32string all = decodeUtf8(utf8), paragraph;
  for (char32_t c : all) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      layParagraph(paragraph, width, runWidth, out);
      paragraph.clear();
      continue;
    }
    paragraph.push_back(c);
  }
  layParagraph(paragraph, width, runWidth, out);
  return out;
}

}  // namespace rt
