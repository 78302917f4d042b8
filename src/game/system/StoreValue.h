#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// One value of the save store: absent (never set), null, Boolean, number, text, an array
// (whose elements may themselves be arrays), or a typed vector of int, uint, number, text or
// Boolean (or a vector of such vectors).
//
// What a reader must know: after a restart every stored scalar comes back as text, except
// "true" and "false", which come back as Booleans. So read numbers with toInt() (text of a
// number gives that number cut toward zero; absent, null, empty or other text gives 0).
class StoreValue {
 public:
  enum class Kind { Absent, Null, Boolean, Number, Text, Array, Vector };
  // Element type of a typed vector.
  enum class VectorOf { Int, UInt, Number, Text, Boolean };

  // --- making values
  StoreValue() = default;  // absent
  StoreValue(std::nullptr_t) : kind_(Kind::Null) {}
  StoreValue(bool b) : kind_(Kind::Boolean), bool_(b) {}
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  StoreValue(T n) : kind_(Kind::Number), num_(static_cast<double>(n)) {}
  StoreValue(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
  StoreValue(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
  StoreValue(std::string_view s) : kind_(Kind::Text), text_(s) {}

  static StoreValue absent() { return {}; }
  static StoreValue null() { return StoreValue(nullptr); }
  static StoreValue nan();
  static StoreValue array(std::vector<StoreValue> items = {});
  // A one-level typed vector; the items are converted to the element type.
  static StoreValue vector(VectorOf of, std::vector<StoreValue> items = {});
  // A vector of typed vectors of `of`; every item is converted to such an inner vector.
  static StoreValue vectorOfVectors(VectorOf of, std::vector<StoreValue> inner = {});

  // --- what it is
  Kind kind() const { return kind_; }
  bool isAbsent() const { return kind_ == Kind::Absent; }
  bool isNull() const { return kind_ == Kind::Null; }
  // Null or absent: the two "nothing" values, equal to each other.
  bool isNothing() const { return kind_ == Kind::Null || kind_ == Kind::Absent; }
  bool isBool() const { return kind_ == Kind::Boolean; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isText() const { return kind_ == Kind::Text; }
  bool isPlainArray() const { return kind_ == Kind::Array; }
  bool isVector() const { return kind_ == Kind::Vector; }
  // An array or a typed vector (anything stored with a list type code).
  bool isList() const { return kind_ == Kind::Array || kind_ == Kind::Vector; }
  bool isScalar() const { return !isList(); }
  // Vector facts (meaningful only for vectors).
  VectorOf vectorOf() const { return vectorOf_; }
  bool isNestedVector() const { return kind_ == Kind::Vector && nested_; }

  // --- scalar reads, converting as the game's readers do
  // Integer conversion: a number or the text of a number cut toward zero and wrapped to
  // 32 bits; true is 1; absent, null, false, empty or other text give 0.
  int toInt() const;
  // Number conversion: empty text and null give 0; absent and text that is no number give NaN.
  double toNumber() const;
  // The value's text form: numbers as decimal text (integers without a point), "true",
  // "false", "null", "undefined" for absent; arrays as their elements joined with commas.
  std::string toString() const;
  // Truth value: non-empty text, a number other than 0 and NaN, true, any list.
  bool truthy() const;
  // Raw access for a kind the caller has checked (others give false, 0, "").
  bool boolValue() const { return kind_ == Kind::Boolean && bool_; }
  double numberValue() const { return kind_ == Kind::Number ? num_ : 0; }
  const std::string& textValue() const;

  // --- lists (arrays and vectors)
  std::size_t size() const { return isList() ? items_.size() : 0; }
  bool empty() const { return size() == 0; }
  // Element i, or absent past the end (never grows the list).
  const StoreValue& at(std::size_t i) const;
  // Element i for writing: grows the list up to i as an assignment past the end does
  // (arrays fill with absent elements, vectors with their element type's default).
  // Turns a non-list into an empty array first. Use at() to read without growing.
  StoreValue& operator[](std::size_t i);
  void push(StoreValue v);
  void resize(std::size_t n);
  const std::vector<StoreValue>& items() const { return items_; }
  std::vector<StoreValue>& items() { return items_; }

  // Converts a scalar to the element type of a vector (int/uint wrap, NaN, null texts...).
  static StoreValue toElement(VectorOf of, const StoreValue& v);

  // --- comparisons
  // The loose equality the store's change test uses for scalars: texts compare exactly,
  // a number against a text compares as numbers (empty text is 0, other text equals
  // nothing), a Boolean counts as 1 or 0 against a number or text, null and absent equal
  // each other and nothing else, NaN equals nothing.
  static bool looseEquals(const StoreValue& a, const StoreValue& b);
  // Exact deep equality: same kinds (list kind, vector type, nesting) and same values
  // everywhere; 1 and "1" differ; NaN equals NaN. This is the change test for lists.
  bool sameAs(const StoreValue& other) const;
  bool operator==(const StoreValue& other) const { return sameAs(other); }

 private:
  Kind kind_ = Kind::Absent;
  bool bool_ = false;
  double num_ = 0;
  std::string text_;
  std::vector<StoreValue> items_;
  VectorOf vectorOf_ = VectorOf::Int;
  bool nested_ = false;
};

// Number conversion of a text as the game's scripts do it: blanks around are ignored, empty
// is 0, decimal, exponent and 0x hexadecimal forms are numbers, "Infinity" too; else NaN.
double storeTextToNumber(std::string_view text);
// Decimal text of a number: integers without a point, "NaN", "Infinity", "-Infinity".
std::string storeNumberToText(double n);
// 32-bit integer wrap of a number (NaN and infinities give 0).
std::int32_t storeToInt32(double n);
