// Checking, cleaning and cutting UTF-8 text from outside.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/utf8.h"

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, TellsWellFormedTextAndCleansTheRest) {
  // A literal is split, as in "\x80" "b", because a hex escape takes in every hex digit that
  // follows it. The NUL case passes its length, as a plain literal would end at the NUL.
  struct Case {
    const char* name;
    std::string text;
    bool valid;
    // One mark stands for the longest start of a possible sequence: E3 81 cut short gives one,
    // while C0 AF gives two, since C0 can begin nothing.
    std::string cleaned;
  } cases[] = {
      {"ASCII", "a.example", true, "a.example"},
      {"Japanese", "ゲーム", true, "ゲーム"},
      {"four bytes", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
      {"empty", "", true, ""},
      {"Shift-JIS", "\x83\x51\x81\x5b", false, R + "Q" + R + "["},
      {"Latin-1", "caf\xe9", false, "caf" + R},
      {"stray continuation", "a\x80" "b", false, "a" + R + "b"},
      {"cut at the end", "a\xe3\x81", false, "a" + R},
      {"broken off", "\xe3\x81" "a", false, R + "a"},
      {"overlong", "\xC0\xAF", false, R + R},
      {"overlong of three", "\xE0\x80\xAF", false, R + R + R},
      {"surrogate", "\xED\xA0\x80", false, R + R + R},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, R + R + R + R},
      {"NUL is text", std::string("a\0b", 3), true, std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::isUtf8(c.text), c.valid) << c.name;
    EXPECT_EQ(rt::cleanUtf8(c.text), c.cleaned) << c.name;
    EXPECT_TRUE(rt::isUtf8(rt::cleanUtf8(c.text))) << c.name;
    // Cleaned as a JSON writer cleans it, so a text reads the same whichever cleaned it.
    if (c.text.find('\0') == std::string::npos) {
      // The replace handler puts in marks where the default would throw, and ensure_ascii is false
      // so that Japanese stays as raw bytes.
      std::string dumped = nlohmann::json(c.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      EXPECT_EQ(dumped, "\"" + c.cleaned + "\"") << c.name;
    }
  }
}

TEST(Utf8, ACutNeverSplitsASequence) {
  EXPECT_EQ(rt::cutUtf8("abcdef", 4), "abcd");
  EXPECT_EQ(rt::cutUtf8("ab", 4), "ab");
  EXPECT_EQ(rt::cutUtf8("aゲ", 2), "a");  // ゲ takes three bytes
  EXPECT_EQ(rt::cutUtf8("aゲ", 4), "aゲ");
  // Two characters fill six bytes; the seventh would be the first of ム, so it is dropped.
  EXPECT_EQ(rt::cutUtf8("ゲーム", 7), "ゲー");
}

}  // namespace
