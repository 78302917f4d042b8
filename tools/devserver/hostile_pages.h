#pragma once
#include <cstddef>
#include <string>

namespace devserver {

// Pages and pictures a hostile portal could send, for the ad modes that serve them and for
// the web view's tests. Each is what once took the desktop web view down.
namespace hostile {

// A page that is `prefix` followed by `count` nested `open` tags (never closed).
std::string nested(const std::string& prefix, const std::string& open, int count);
// `depth` tables each inside a cell of the one around it.
std::string nestedTables(const std::string& prefix, int depth);
// One cell spanning 2147483647 columns and 99999999 rows.
std::string hugeSpan(const std::string& prefix);
// A table made by style sheets (any element can be a cell): `side` rows of one cell below a
// row of `side` cells.
std::string styleTable(const std::string& prefix, int side);
// A style sheet whose comment is never closed (litehtml loops for ever on it).
std::string openComment(const std::string& prefix);
// A media query litehtml throws on.
std::string brokenMedia(const std::string& prefix);
// `rules` sibling selectors over `count` siblings: style matching that runs for seconds.
std::string siblingSelectors(const std::string& prefix, int rules, int count);

// A picture of w x h in one colour, deflated: 2048 x 2048 decodes to 16 MiB from ~20 KB.
std::string flatPng(int w, int h, unsigned rgb);
// A 1 x 1 picture whose image data inflates to `zeroBytes` of zeros: all but the first row
// is data the header never asked for.
std::string bombPng(std::size_t zeroBytes);
// A 1 x 1 picture with a zTXt and an iCCP chunk whose data each inflate to `zeroBytes`.
std::string chunkBombPng(std::size_t zeroBytes);

}  // namespace hostile
}  // namespace devserver
