#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The name=value&name=value text that the maker's servers take and answer.
class UrlVariables {
 public:
  UrlVariables() = delete;
  using Params = std::vector<std::pair<std::string, std::string>>;

  // Percent-encodes everything but letters, digits and "-._~".
  static std::string encode(const std::string& text);
  // The form body of the pairs, in their order.
  static std::string formBody(const Params& parameters);
  // Reads an answer leniently: a piece without "=" is a name with an empty value, a broken
  // escape stays as it is.
  static std::map<std::string, std::string> decode(const std::string& body);
  // Reads an answer strictly: nullopt when a piece has no "=" or an escape is broken, so a
  // garbage answer is told apart from a proper one. "+" reads as a space.
  static std::optional<std::map<std::string, std::string>> decodeStrict(const std::string& body);
};
