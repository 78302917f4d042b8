/*
 * Builds and reads form-encoded text. Writing goes from formBody through encode, so a name or
 * value cannot bring in a raw '&' or '='. Reading goes through split, which cuts the body into
 * pieces and has unescape restore the bytes of names and values. decode and decodeStrict differ in
 * the strict flag they pass down and in whether a failure reaches the caller.
 */
#include "game/common/UrlVariables.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding; false on a broken escape when `strict`.
bool unescape(const std::string& s, bool strict, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A lenient read keeps '+' as a plus sign: "a+b" stays "a+b" there and becomes "a b" in a
    // strict one.
    if (strict && s[i] == '+') {
      out += ' ';
      continue;
    }
    if (s[i] == '%') {
      // The bound keeps both digits inside the string: "%4" at the end counts as broken, while
      // "%41" gives 4 * 16 + 1 = 65, the letter A.
      int hi = i + 2 < s.size() ? hexValue(s[i + 1]) : -1;
      int lo = hi >= 0 ? hexValue(s[i + 2]) : -1;
      if (hi >= 0 && lo >= 0) {
        out += char(hi * 16 + lo);
        i += 2;
        continue;
      }
      if (strict) return false;
    }
    out += s[i];
  }
  return true;
}

// Splits at '&'; false when `strict` and a piece lacks '=' or has a broken escape.
bool split(const std::string& body, bool strict, std::map<std::string, std::string>& out) {
  std::size_t pos = 0;
  while (pos <= body.size()) {
    std::size_t amp = body.find('&', pos);
    if (amp == std::string::npos) amp = body.size();
    std::string item = body.substr(pos, amp - pos);
    // Empty pieces, as from an empty body, "a=1&&b=2" or a trailing '&', are skipped in both modes
    // and are no error.
    if (!item.empty()) {
      std::size_t eq = item.find('=');
      if (eq == std::string::npos && strict) return false;
      std::string name, value;
      if (!unescape(eq == std::string::npos ? item : item.substr(0, eq), strict, name)) return false;
      if (eq != std::string::npos && !unescape(item.substr(eq + 1), strict, value)) return false;
      // A repeated name keeps its last value.
      out[name] = value;
    }
    pos = amp + 1;
  }
  return true;
}

}  // namespace

std::string UrlVariables::encode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // unsigned char keeps bytes above 127 from becoming a negative index into hex.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string UrlVariables::formBody(const Params& parameters) {
  std::string out;
  for (auto& [name, value] : parameters) {
    if (!out.empty()) out += '&';
    out += encode(name) + "=" + encode(value);
  }
  return out;
}

std::map<std::string, std::string> UrlVariables::decode(const std::string& body) {
  std::map<std::string, std::string> out;
  split(body, false, out);
  return out;
}

std::optional<std::map<std::string, std::string>> UrlVariables::decodeStrict(const std::string& body) {
  std::map<std::string, std::string> out;
  if (!split(body, true, out)) return std::nullopt;
  return out;
}
