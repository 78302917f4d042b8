/*
 * Converts between strings and the two encodings used for form bodies: percent-encoded pairs and
 * base64. parseForm splits a body and decodes each part, buildForm is its counterpart, and field
 * looks a name up in the result. Broken percent escapes are kept as text, whereas broken base64 is
 * refused as a whole.
 */
#include "form.h"

namespace devserver {

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// A character's position is its 6-bit value.
const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::string formDecode(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // An escape cut short or with a wrong digit stays as it is: "%4" and "%zz" come out
      // unchanged, while "%41+b" becomes "A b".
      int hi = i + 1 < s.size() ? hexValue(s[i + 1]) : -1;
      int lo = i + 2 < s.size() ? hexValue(s[i + 2]) : -1;
      if (hi >= 0 && lo >= 0) {
        out += char(hi * 16 + lo);
        i += 2;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

std::string formEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15. A space becomes "%20", not
  // "+"; formDecode reads both.
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

Fields parseForm(const std::string& body) {
  Fields out;
  std::size_t pos = 0;
  // When no '&' is left, amp is the body's size and pos ends one past it, which stops the loop.
  // "a=1&&b" gives (a, 1) and (b, empty).
  while (pos <= body.size()) {
    std::size_t amp = body.find('&', pos);
    if (amp == std::string::npos) amp = body.size();
    std::string item = body.substr(pos, amp - pos);
    if (!item.empty()) {
      // Split before decoding and at the first '=', so an encoded "%3D" or a later '=' stays part
      // of the value.
      std::size_t eq = item.find('=');
      if (eq == std::string::npos)
        out.emplace_back(formDecode(item), "");
      else
        out.emplace_back(formDecode(item.substr(0, eq)), formDecode(item.substr(eq + 1)));
    }
    pos = amp + 1;
  }
  return out;
}

std::string buildForm(const Fields& fields) {
  std::string out;
  for (auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    out += formEncode(k) + "=" + formEncode(v);
  }
  return out;
}

// With repeated names the first one wins.
std::optional<std::string> field(const Fields& fields, const std::string& name) {
  for (auto& [k, v] : fields)
    if (k == name) return v;
  return std::nullopt;
}

std::optional<std::string> base64Decode(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    clean += c;
  }
  // Counted without line breaks. Empty text passes and decodes to an empty string, not to nullopt.
  if (clean.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (std::size_t i = 0; i < clean.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int j = 0; j < 4; ++j) {
      char c = clean[i + j];
      if (c == '=') {
        // Padding only at the very end, at most two.
        if (i + 4 != clean.size() || j < 2) return std::nullopt;
        v[j] = 0;
        ++pad;
        continue;
      }
      // A character after padding, as in "AB=C", spoils the text.
      if (pad) return std::nullopt;
      const char* p = nullptr;
      for (const char* q = kB64; *q; ++q)
        if (*q == c) p = q;
      if (!p) return std::nullopt;
      v[j] = int(p - kB64);
    }
    // "TWFu" has the values 19, 22, 5 and 46, which join into 0x4D616E, the bytes of "Man".
    unsigned n = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
    out += char((n >> 16) & 255);
    // Each '=' drops one byte: "TQ==" yields just "M".
    if (pad < 2) out += char((n >> 8) & 255);
    if (pad < 1) out += char(n & 255);
  }
  return out;
}

std::string base64Encode(const std::string& bytes) {
  std::string out;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The unsigned char casts keep bytes from 0x80 up from spreading sign bits over their
    // neighbours.
    unsigned n = (unsigned((unsigned char)bytes[i]) << 16) | (unsigned((unsigned char)bytes[i + 1]) << 8) |
                 unsigned((unsigned char)bytes[i + 2]);
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += kB64[(n >> 6) & 63];
    out += kB64[n & 63];
  }
  // One or two bytes left over still make four characters: "M" gives 19 and 16, so "TQ==".
  std::size_t rest = bytes.size() - i;
  if (rest) {
    unsigned n = unsigned((unsigned char)bytes[i]) << 16;
    if (rest == 2) n |= unsigned((unsigned char)bytes[i + 1]) << 8;
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += rest == 2 ? kB64[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace devserver
