#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Text from outside is bytes: a server may answer in Shift-JIS or Latin-1, or send garbage.
// JSON, the trace and the text fields need UTF-8, so such text is checked or cleaned before
// it goes on.

// Whether the text is well-formed UTF-8 (no stray continuation bytes, overlong forms,
// surrogates or code points past U+10FFFF).
bool isUtf8(std::string_view text);
// The text with every ill-formed part replaced by U+FFFD: a stray byte, or a sequence cut
// short or broken off (one U+FFFD for the bytes of it that were right, as JSON writers do).
std::string cleanUtf8(std::string_view text);
// The code points of the text; each byte that does not start a well-formed sequence (a stray
// continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF) becomes one U+FFFD,
// so a broken text still shows as many marks as it has bad bytes.
std::u32string decodeUtf8(std::string_view text);
// At most `maxBytes` of the text, cut before a sequence rather than through it.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace rt
