/*
 * Implements the save store's value type, whose conversions follow script rules instead of C++
 * ones. Text, number and 32-bit forms pass through three free functions that toInt, toNumber and
 * toString build on, and looseEquals uses toNumber for mixed kinds. Typed vectors keep their
 * element type because vector, vectorOfVectors, push and resize convert what they store. Writes
 * through operator[] or items() are not converted, so the caller must supply an element of the
 * right type.
 */
#include "game/system/StoreValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const StoreValue& absentValue() {
  static const StoreValue v;
  return v;
}

const std::string& emptyText() {
  static const std::string s;
  return s;
}

}  // namespace

double storeTextToNumber(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);
  if (s.empty()) return 0;
  const double nan = std::numeric_limits<double>::quiet_NaN();

  bool negative = false;
  std::string_view body = s;
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body == "Infinity") return negative ? -INFINITY : INFINITY;
  // Hexadecimal integers (the scripts' number conversion accepts them, unsigned only).
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    // The prefix is looked for in the text with its sign still on: "0x1F" gives 1 * 16 + 15 = 31,
    // while "-0x1F" goes to the decimal scan, stops at the x and gives NaN.
    double v = 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
      char c = s[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return nan;
      v = v * 16 + d;
    }
    return v;
  }
  // Decimal: digits, optional fraction, optional exponent; at least one digit.
  std::size_t i = 0, digits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return nan;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return nan;
  }
  // strtod alone would accept a leading part and read "12px" as 12; here the scan stops after 2 of
  // 4 characters and the result is NaN. The copy supplies the terminating zero that a string_view
  // may lack.
  if (i != body.size()) return nan;
  std::string copy(s);
  return std::strtod(copy.c_str(), nullptr);
}

std::string storeNumberToText(double n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
  if (n == 0) return "0";  // also -0
  // Below 1e21 a whole number is written out in full, at most 21 digits, which fits the buffer.
  // Larger numbers and fractions get the shortest text that reads back as the same number.
  if (n == std::trunc(n) && std::fabs(n) < 1e21) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.0f", n);
    return buf;
  }
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, r.ptr);
}

// Folds the value into 0 to 4294967295 first, since casting an out-of-range double is undefined.
// So 4294967295 becomes -1, and -1.5 is cut to -1, folded to 4294967295 and read back as -1.
std::int32_t storeToInt32(double n) {
  if (std::isnan(n) || std::isinf(n)) return 0;
  double t = std::trunc(n);
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  auto u = static_cast<std::uint32_t>(m);
  return static_cast<std::int32_t>(u);
}

StoreValue StoreValue::nan() { return StoreValue(std::numeric_limits<double>::quiet_NaN()); }

StoreValue StoreValue::array(std::vector<StoreValue> items) {
  StoreValue v;
  v.kind_ = Kind::Array;
  v.items_ = std::move(items);
  return v;
}

StoreValue StoreValue::vector(VectorOf of, std::vector<StoreValue> items) {
  StoreValue v;
  v.kind_ = Kind::Vector;
  v.vectorOf_ = of;
  v.nested_ = false;
  v.items_.reserve(items.size());
  for (auto& it : items) v.items_.push_back(toElement(of, it));
  return v;
}

StoreValue StoreValue::vectorOfVectors(VectorOf of, std::vector<StoreValue> inner) {
  StoreValue v;
  v.kind_ = Kind::Vector;
  v.vectorOf_ = of;
  v.nested_ = true;
  v.items_.reserve(inner.size());
  for (auto& it : inner) {
    // A flat vector of the right type is copied unchanged, another list is converted element by
    // element, and a scalar or nothing becomes an empty inner vector, losing its value.
    if (it.isVector() && !it.nested_ && it.vectorOf_ == of) {
      v.items_.push_back(it);
    } else if (it.isList()) {
      v.items_.push_back(vector(of, it.items_));
    } else {
      v.items_.push_back(vector(of));
    }
  }
  return v;
}

StoreValue StoreValue::toElement(VectorOf of, const StoreValue& v) {
  switch (of) {
    case VectorOf::Int:
      return StoreValue(v.toInt());
    case VectorOf::UInt:
      // Goes through the signed wrap and back: 3000000000 becomes -1294967296 and then 3000000000
      // again, and -1 becomes 4294967295.
      return StoreValue(static_cast<std::uint32_t>(v.toInt()));
    case VectorOf::Number:
      if (v.isAbsent()) return StoreValue(0);  // a number vector holds no "undefined"
      return StoreValue(v.toNumber());
    case VectorOf::Text:
      if (v.isNothing()) return StoreValue(nullptr);
      if (v.isText()) return v;
      return StoreValue(v.toString());
    case VectorOf::Boolean:
      return StoreValue(v.truthy());
  }
  return v;
}

int StoreValue::toInt() const {
  switch (kind_) {
    case Kind::Boolean: return bool_ ? 1 : 0;
    case Kind::Number: return storeToInt32(num_);
    case Kind::Text: return storeToInt32(storeTextToNumber(text_));
    default: return 0;
  }
}

double StoreValue::toNumber() const {
  switch (kind_) {
    case Kind::Absent: return std::numeric_limits<double>::quiet_NaN();
    case Kind::Null: return 0;
    case Kind::Boolean: return bool_ ? 1 : 0;
    case Kind::Number: return num_;
    case Kind::Text: return storeTextToNumber(text_);
    // Lists convert through their joined text: a single element 7 gives 7, an empty list gives 0,
    // and the elements 1 and 2 give NaN. toInt returns 0 for lists whatever they hold.
    default: return storeTextToNumber(toString());
  }
}

std::string StoreValue::toString() const {
  switch (kind_) {
    case Kind::Absent: return "undefined";
    case Kind::Null: return "null";
    case Kind::Boolean: return bool_ ? "true" : "false";
    case Kind::Number: return storeNumberToText(num_);
    case Kind::Text: return text_;
    case Kind::Array:
    case Kind::Vector: {
      // Lists join their elements with commas; nothing elements are empty.
      std::string out;
      for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ',';
        if (!items_[i].isNothing()) out += items_[i].toString();
      }
      return out;
    }
  }
  return {};
}

bool StoreValue::truthy() const {
  switch (kind_) {
    case Kind::Boolean: return bool_;
    case Kind::Number: return num_ != 0 && !std::isnan(num_);
    // The texts "0" and "false" are not empty, so they count as true.
    case Kind::Text: return !text_.empty();
    case Kind::Array:
    case Kind::Vector: return true;
    default: return false;
  }
}

const std::string& StoreValue::textValue() const { return kind_ == Kind::Text ? text_ : emptyText(); }

const StoreValue& StoreValue::at(std::size_t i) const {
  if (!isList() || i >= items_.size()) return absentValue();
  return items_[i];
}

// A scalar held here is discarded in favour of an empty array. Use the returned reference before
// the list grows again, since growth may move the elements.
StoreValue& StoreValue::operator[](std::size_t i) {
  if (!isList()) *this = array();
  if (i >= items_.size()) resize(i + 1);
  return items_[i];
}

void StoreValue::push(StoreValue v) {
  if (!isList()) *this = array();
  if (isVector()) {
    if (nested_) {
      items_.push_back(vectorOfVectors(vectorOf_, {std::move(v)}).items_.front());
    } else {
      items_.push_back(toElement(vectorOf_, v));
    }
    return;
  }
  items_.push_back(std::move(v));
}

void StoreValue::resize(std::size_t n) {
  if (!isList()) *this = array();
  if (isVector()) {
    // New slots hold 0, false, null or an empty inner vector, depending on the vector's type; a
    // smaller n drops elements from the end.
    StoreValue fill = nested_ ? vector(vectorOf_) : toElement(vectorOf_, StoreValue());
    if (!nested_ && vectorOf_ == VectorOf::Text) fill = StoreValue(nullptr);
    items_.resize(n, fill);
  } else {
    items_.resize(n);
  }
}

bool StoreValue::looseEquals(const StoreValue& a, const StoreValue& b) {
  // Tested first because null converts to 0 and would otherwise equal the number 0.
  if (a.isNothing() || b.isNothing()) return a.isNothing() && b.isNothing();
  // Two lists match here only if they are the same object; sameAs compares contents.
  if (a.isList() || b.isList()) return a.isList() && b.isList() && &a == &b;
  if (a.kind_ == b.kind_) {
    switch (a.kind_) {
      case Kind::Boolean: return a.bool_ == b.bool_;
      case Kind::Number: return a.num_ == b.num_;  // NaN equals nothing
      case Kind::Text: return a.text_ == b.text_;
      default: return false;
    }
  }
  // Mixed scalar kinds compare as numbers.
  double x = a.toNumber(), y = b.toNumber();
  // So true equals "1" and 0 equals blank text, yet "1.0" and "1" differ as texts although both
  // equal the number 1.
  return x == y;
}

bool StoreValue::sameAs(const StoreValue& o) const {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Absent:
    case Kind::Null: return true;
    case Kind::Boolean: return bool_ == o.bool_;
    case Kind::Number: return num_ == o.num_ || (std::isnan(num_) && std::isnan(o.num_));
    case Kind::Text: return text_ == o.text_;
    case Kind::Vector:
      // An empty int vector and an empty text vector therefore differ.
      if (vectorOf_ != o.vectorOf_ || nested_ != o.nested_) return false;
      [[fallthrough]];
    case Kind::Array:
      if (items_.size() != o.items_.size()) return false;
      for (std::size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].sameAs(o.items_[i])) return false;
      return true;
  }
  return false;
}
