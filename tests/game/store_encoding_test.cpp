// The text form of stored values and the value type's conversions, without a database.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/system/OneSQL.h"
#include "game/system/StoreValue.h"

namespace {

using V = StoreValue;
using Of = StoreValue::VectorOf;

// Both results matter, because the text alone does not tell the kinds apart: an empty array and an
// empty vector of vectors both encode to nothing, with the codes A and VVB.
struct EncodeCase {
  const char* name;
  StoreValue value;
  std::string text;
  std::string type;
};

TEST(StoreEncoding, ListsEncodeToTheirTextAndTypeCode) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each element ends with a line feed and each inner element with a tab, so a last blank element
  // is not lost; a third level is joined by commas with none at the end. Int vectors cut fractions
  // and wrap at 32 bits: 3.7 becomes 3, and 4294967297, which is 2 to the 32nd plus 1, becomes 1.
  // In a uint vector -1 wraps to 4294967295.
  std::vector<EncodeCase> cases = {
      {"empty array", V::array(), "", "A"},
      {"absent, 3, true, null", V::array({V(), 3, true, nullptr}), "\n3\ntrue\nnull\n", "A"},
      {"array of arrays", V::array({V::array({1, 2}), V::array(), 5}), "1\t2\t\n\n5\n", "AA"},
      {"NaN and \"undefined\" are blank", V::array({nan, "undefined", "x"}), "\n\nx\n", "A"},
      {"third level joins with commas", V::array({V::array({1, V::array({2, 3})})}), "1\t2,3\t\n", "AA"},
      {"blank cells in inner arrays", V::array({V::array({V(), "undefined", nullptr})}), "\t\tnull\t\n", "AA"},
      {"int vector cuts and wraps", V::vector(Of::Int, {1, -2, 3.7, 4294967297.0}), "1\n-2\n3\n1\n", "VI"},
      {"uint vector wraps", V::vector(Of::UInt, {-1, 5}), "4294967295\n5\n", "VUI"},
      {"number vector blanks NaN as 0", V::vector(Of::Number, {1.5, nan}), "1.5\n0\n", "VN"},
      {"text vector", V::vector(Of::Text, {"a", nullptr, "undefined"}), "a\nnull\n\n", "VS"},
      {"boolean vector", V::vector(Of::Boolean, {true, false, "x", ""}), "true\nfalse\ntrue\nfalse\n", "VB"},
      {"vector of int vectors", V::vectorOfVectors(Of::Int, {V::vector(Of::Int, {1, 2}), V::vector(Of::Int)}),
       "1\t2\t\n\n", "VVI"},
      {"vector of text vectors", V::vectorOfVectors(Of::Text, {V::vector(Of::Text, {"a", nullptr})}), "a\tnull\t\n",
       "VVS"},
      {"empty vector of vectors", V::vectorOfVectors(Of::Boolean), "", "VVB"},
      {"vector of uint vectors", V::vectorOfVectors(Of::UInt, {V::vector(Of::UInt, {7})}), "7\t\n", "VVUI"},
      {"vector of number vectors", V::vectorOfVectors(Of::Number, {V::vector(Of::Number, {0.25})}), "0.25\t\n",
       "VVN"},
  };
  for (auto& c : cases) {
    // The encoder takes its argument by reference and may write into it, so it is given a copy and
    // the case stays as listed.
    StoreValue v = c.value;
    std::string type;
    EXPECT_EQ(OneSQL::arrayTOcsv(v, type), c.text) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
}

// Encoding writes back into the value: absent elements become empty text, in inner arrays as well,
// and NaN in a number vector becomes 0. A caller that still needs the difference between absent
// and empty has to encode a copy.
TEST(StoreEncoding, EncodingBlanksMissingElementsInTheCallersArray) {
  StoreValue v = V::array({V(), 3, V::array({V(), 1})});
  std::string type;
  OneSQL::arrayTOcsv(v, type);
  ASSERT_TRUE(v.at(0).isText());
  EXPECT_EQ(v.at(0).textValue(), "");
  EXPECT_TRUE(v.at(2).at(0).isText());
  EXPECT_TRUE(v.at(1).isNumber());  // untouched

  StoreValue n = V::vector(Of::Number, {std::numeric_limits<double>::quiet_NaN()});
  OneSQL::arrayTOcsv(n, type);
  EXPECT_TRUE(n.at(0).sameAs(V(0)));
}

struct DecodeCase {
  const char* name;
  std::string text;
  std::string type;
  StoreValue expected;
};

TEST(StoreEncoding, TextDecodesByTypeCode) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<DecodeCase> cases = {
      {"empty array", "", "A", V::array()},
      {"numbers come back as text", "3\nx\ntrue\nfalse\nnull\n\n", "A", V::array({"3", "x", true, false, "null", ""})},
      {"LF inside an element splits it", "a\nb\n", "A", V::array({"a", "b"})},
      {"inner arrays; scalar element becomes empty", "1\t2\t\n\n5\n", "AA",
       V::array({V::array({"1", "2"}), V::array(), V::array()})},
      {"int vector", "1\n-2\n3.9\nabc\n\n4294967297\n", "VI", V::vector(Of::Int, {1, -2, 3, 0, 0, 1})},
      {"uint vector", "-1\n", "VUI", V::vector(Of::UInt, {4294967295.0})},
      {"number vector", "1.5\n\nabc\n", "VN", V::vector(Of::Number, {1.5, 0, nan})},
      {"text vector keeps null", "a\nnull\nundefined\n\n", "VS", V::vector(Of::Text, {"a", nullptr, nullptr, ""})},
      {"boolean vector", "true\nfalse\nnull\nundefined\n\nyes\n", "VB",
       V::vector(Of::Boolean, {true, false, false, false, false, true})},
      {"vector of int vectors", "1\t2\t\n\n", "VVI",
       V::vectorOfVectors(Of::Int, {V::vector(Of::Int, {1, 2}), V::vector(Of::Int)})},
      {"empty vector", "", "VS", V::vector(Of::Text)},
  };
  for (auto& c : cases) {
    // The first letter of the code picks the decoder: V for typed vectors, otherwise the plain
    // array reader.
    StoreValue got = c.type[0] == 'V' ? OneSQL::csvToVector(c.text, c.type) : OneSQL::csvToArray(c.text, c.type);
    EXPECT_TRUE(got.sameAs(c.expected)) << c.name << ": got " << got.toString();
  }
}

TEST(StoreEncoding, VectorCodesMapBothWays) {
  for (std::string code : {"VI", "VUI", "VN", "VS", "VB", "VVI", "VVUI", "VVN", "VVS", "VVB"}) {
    // Neither of and nested has a starting value, so they are read only after the ASSERT has
    // confirmed that the code was recognised.
    StoreValue::VectorOf of;
    bool nested;
    ASSERT_TRUE(OneSQL::getVectorClass(code, of, nested)) << code;
    StoreValue v = nested ? V::vectorOfVectors(of) : V::vector(of);
    EXPECT_EQ(OneSQL::getVectorPrefix(v), code);
    EXPECT_TRUE(OneSQL::isArray(v));
  }
  StoreValue::VectorOf of;
  bool nested;
  // A and AA are valid codes for plain arrays, but they are refused here as well, so the lookup
  // also tells vectors from arrays.
  for (std::string code : {"P", "A", "AA", "VX", "V", "", "ZZ"}) EXPECT_FALSE(OneSQL::getVectorClass(code, of, nested));
  EXPECT_FALSE(OneSQL::isArray(V("1")));
  EXPECT_TRUE(OneSQL::isArray(V::array()));
}

TEST(StoreValueConversions, IntegerConversionAsTheReadersUseIt) {
  struct C {
    StoreValue v;
    int expected;
  };
  // Text must be a number as a whole: blanks around it, hex and exponents are accepted, but 3px
  // gives 0 and not 3. Fractions are cut toward zero, so -3.9 gives -3. Large values wrap to 32
  // bits, so 2147483648 gives -2147483648, and NaN and Infinity give 0.
  std::vector<C> cases = {{V("3"), 3},      {V(3), 3},          {V("-3.9"), -3},  {V(""), 0},     {V("abc"), 0},
                          {V(), 0},         {V(nullptr), 0},    {V(true), 1},     {V(false), 0},  {V(" 12 "), 12},
                          {V("0x10"), 16},  {V("1e3"), 1000},   {V("4294967297"), 1}, {V(2147483648.0), -2147483648},
                          {V::nan(), 0},    {V("Infinity"), 0}, {V("3px"), 0}};
  for (auto& c : cases) EXPECT_EQ(c.v.toInt(), c.expected) << c.v.toString();
}

TEST(StoreValueConversions, LooseEqualityOfScalars) {
  struct C {
    StoreValue a, b;
    bool equal;
  };
  // Two texts compare as text, so 3 and 03 differ, while a number and a text compare as numbers,
  // so 3 equals 3.0. True counts as 1, which the text "true" cannot match because it is not a
  // number. Null and absent match each other, but neither 0 nor empty text.
  std::vector<C> cases = {
      {V(3), V("3"), true},         {V(3), V("3.0"), true},      {V(3), V("x"), false},
      {V(0), V(""), true},          {V("a"), V("a"), true},      {V("a"), V("A"), false},
      {V(true), V(1), true},        {V(true), V("1"), true},     {V(true), V("true"), false},
      {V(false), V(""), true},      {V(nullptr), V(), true},     {V(nullptr), V(0), false},
      {V(), V(""), false},          {V::nan(), V::nan(), false}, {V(1), V(1), true},
      {V("3"), V("03"), false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(StoreValue::looseEquals(c.a, c.b), c.equal) << c.a.toString() << " vs " << c.b.toString();
    // Checked with the sides swapped too, since the result must not depend on the order of the
    // operands.
    EXPECT_EQ(StoreValue::looseEquals(c.b, c.a), c.equal) << c.b.toString() << " vs " << c.a.toString();
  }
}

// Kind, element type and length count as well as the values. Unlike in the loose comparison, NaN
// equals NaN here, which the decoding table needs for its number vector.
TEST(StoreValueConversions, ExactComparisonTellsKindsApart) {
  EXPECT_FALSE(V::array({1}).sameAs(V::array({"1"})));
  EXPECT_FALSE(V::array({1}).sameAs(V::vector(Of::Int, {1})));
  EXPECT_FALSE(V::vector(Of::Int, {1}).sameAs(V::vector(Of::UInt, {1})));
  EXPECT_FALSE(V::array({V()}).sameAs(V::array({nullptr})));
  EXPECT_FALSE(V::array({1}).sameAs(V::array({1, 1})));
  EXPECT_TRUE(V::array({V::nan()}).sameAs(V::array({V::nan()})));
  EXPECT_TRUE(V::array({V::array({"a", true})}).sameAs(V::array({V::array({"a", true})})));
}

TEST(StoreValueConversions, WritingPastTheEndGrowsReadingDoesNot) {
  StoreValue a = V::array();
  EXPECT_TRUE(a.at(5).isAbsent());
  EXPECT_EQ(a.size(), 0u);
  // Writing at index 2 of an empty array makes three elements, the first two absent. A vector
  // fills the gap with the default of its type instead: 0 for Int, null for Text.
  a[2] = 7;
  ASSERT_EQ(a.size(), 3u);
  EXPECT_TRUE(a.at(0).isAbsent());
  StoreValue v = V::vector(Of::Int);
  v[1] = 4;
  EXPECT_TRUE(v.sameAs(V::vector(Of::Int, {0, 4})));
  StoreValue s = V::vector(Of::Text);
  s.resize(1);
  EXPECT_TRUE(s.at(0).isNull());
}

TEST(StoreValueConversions, NumberTexts) {
  EXPECT_EQ(storeNumberToText(3), "3");
  // Minus zero loses its sign in the text, so it reads the same as plain 0.
  EXPECT_EQ(storeNumberToText(-0.0), "0");
  EXPECT_EQ(storeNumberToText(1.5), "1.5");
  EXPECT_EQ(storeNumberToText(1e20), "100000000000000000000");
  EXPECT_EQ(storeNumberToText(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(V(12).toString(), "12");
  // Here absent and null both become blank, whereas the encoder writes null out as a word. This
  // text is therefore no substitute for the stored form.
  EXPECT_EQ(V::array({1, V(), nullptr, "a"}).toString(), "1,,,a");
}

}  // namespace
