#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <vector>

namespace rt {

// The code points of UTF-8 text; each byte that does not start a well-formed sequence
// (a stray continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF)
// becomes U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

// The width of `count` code points from `first`, set on one line as the rasterizer draws them.
using RunWidth = std::function<double(const char32_t* first, std::size_t count)>;

// Lays text out in lines, the same way for every rasterizer. Lines break at '\n' ('\r' is
// dropped); when `width` > 0, also where a line would grow wider than `width`, at the places
// ICU's line breaker allows for Japanese (UAX #14 with the strict Japanese rules: no small kana,
// long vowel mark or closing punctuation at a line's start, no opening bracket at its end;
// Latin words stay whole). Phrases stay whole where they fit (ICU's phrase breaking, `lw=phrase`):
// a line breaks inside one only when it alone is wider than a line. A paragraph whose last line
// would hold only one or two characters is balanced: laid out at the narrowest width that keeps
// its number of lines. Spaces at a wrapped line's end are left out. A piece with no place to
// break that is wider than `width` (a long number or word) breaks between characters.
std::vector<std::u32string> breakLines(std::string_view utf8, double width, const RunWidth& runWidth);

}  // namespace rt
