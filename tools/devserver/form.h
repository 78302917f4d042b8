#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

using Fields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded: "+" is a blank, %XX a byte. A bad escape is kept as
// it stands rather than failing the whole body.
std::string formDecode(const std::string& s);
// Encodes everything but unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string formEncode(const std::string& s);
// Splits "a=1&b=2" into its pairs, decoding both sides; empty pieces are skipped.
Fields parseForm(const std::string& body);
std::string buildForm(const Fields& fields);
// First value of a name, or nullopt.
std::optional<std::string> field(const Fields& fields, const std::string& name);

// RFC 4648 Base64 (standard alphabet, padding required; line breaks are tolerated).
// nullopt on any other character or a wrong length.
std::optional<std::string> base64Decode(const std::string& text);
std::string base64Encode(const std::string& bytes);

}  // namespace devserver
