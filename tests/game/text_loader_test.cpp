// The shipped data files' text as the tab splitter gets it: every line end one CR, both ends
// trimmed, whatever line ends the file was saved with.
#include <gtest/gtest.h>

#include "game/lib/TextLoader.h"

namespace {

TEST(TextLoader, EveryLineEndBecomesOneCarriageReturn) {
  struct Case {
    const char* raw;
    const char* text;
  };
  const Case cases[] = {
      {"a\tb\r\nc\td", "a\tb\rc\td"},     // Windows
      {"a\tb\nc\td", "a\tb\rc\td"},       // Unix
      {"a\tb\rc\td", "a\tb\rc\td"},       // old Mac
      {"a\r\n\r\nb", "a\r\rb"},           // an empty line stays a line
      {"a\n\nb", "a\r\rb"},
      {"a\r\r\nb", "a\r\rb"},             // CR, then CR LF
      {"a\n\r\nb", "a\r\rb"},
      {"  a\tb\r\n\r\n", "a\tb"},         // trimmed at both ends
      {"\r\n", ""},
      {"", ""},
      {"日本語\r\nテキスト", "日本語\rテキスト"},
      {"last\r", "last"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLoader::normalise(c.raw), c.text) << "raw: " << c.raw;
}

}  // namespace
