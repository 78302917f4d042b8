#pragma once
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

// JSON read from a file or a server, with a bound on its nesting. Parsing is iterative, but
// writing, comparing or describing a value recurses once a level: a document a hundred
// thousand levels deep would run the stack out long after it was read. The game's own
// documents are a few levels deep.
inline constexpr int kMaxJsonDepth = 64;

// The document, or a discarded value when it is no JSON or nested deeper than `maxDepth`
// (then `tooDeep` is set).
nlohmann::json parseBoundedJson(std::istream& in, bool* tooDeep = nullptr, int maxDepth = kMaxJsonDepth);
nlohmann::json parseBoundedJson(const std::string& text, bool* tooDeep = nullptr, int maxDepth = kMaxJsonDepth);

}  // namespace rt
