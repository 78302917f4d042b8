// The name=value form text of the maker's servers.
#include <gtest/gtest.h>

#include "game/common/UrlVariables.h"

TEST(UrlVariablesTest, EncodeAndFormBodyKeepOrderAndEscapeAllButUnreserved) {
  // The three UTF-8 bytes of ザ are escaped one by one, and a space becomes %20, not +.
  EXPECT_EQ(UrlVariables::encode("a b&c=ザ~"), "a%20b%26c%3D%E3%82%B6~");
  // Pairs stay in the order given: z comes before a, unsorted.
  EXPECT_EQ(UrlVariables::formBody({{"z", "1"}, {"a", "x y"}}), "z=1&a=x%20y");
}

TEST(UrlVariablesTest, LenientAndStrictReadings) {
  struct Case {
    // Strict reading refuses a piece without = and a malformed escape, but skips empty pieces
    // between separators.
    const char* body;
    bool strictOk;
  } cases[] = {{"a=1&b=%41", true}, {"a=1&b", false}, {"a=%zz", false}, {"&&a=1&", true}, {"", true}};
  for (auto& c : cases) EXPECT_EQ(UrlVariables::decodeStrict(c.body).has_value(), c.strictOk) << c.body;
  // Lenient reading keeps + as it stands, while strict reading turns it into a space.
  auto lenient = UrlVariables::decode("a=1&b&c=%zz&d=x+y");
  EXPECT_EQ(lenient["b"], "");
  EXPECT_EQ(lenient["c"], "%zz");
  EXPECT_EQ(lenient["d"], "x+y");
  EXPECT_EQ((*UrlVariables::decodeStrict("d=x+y&e=%41"))["d"], "x y");
}
