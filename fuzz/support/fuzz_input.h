#pragma once
// What every fuzz target takes apart: the input as text, and its first byte as a choice.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The first byte picks one of `n` cases; `rest` is what follows it. False for an empty input.
inline bool choose(const std::uint8_t* data, std::size_t size, std::size_t n, std::size_t& pick, std::string& rest) {
  if (size == 0 || n == 0) return false;
  pick = data[0] % n;
  rest = text(data + 1, size - 1);
  return true;
}

// A property the decoder promised does not hold: a crash, so that libFuzzer keeps the input.
[[noreturn]] inline void broken() { __builtin_trap(); }

}  // namespace fuzz
