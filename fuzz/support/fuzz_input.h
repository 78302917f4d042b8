#pragma once
// What every fuzz target takes apart: the input as text, and its first byte as a choice.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/log.h"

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

// A folder of its own for a target that works on files, for the whole run and removed at its
// end. Its first use also silences the log: a decoder's one line per input would only slow
// the run.
inline const std::filesystem::path& folder(const char* tag) {
  struct Folder {
    std::filesystem::path path;
    explicit Folder(const char* t)
        : path(std::filesystem::temp_directory_path() / ("zanpo-fuzz-" + std::string(t) + "-" + std::to_string(::getpid()))) {
      std::filesystem::create_directories(path);
      rt::setLogSink([](const std::string&) {});
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static Folder f(tag);
  return f.path;
}

// A property the decoder promised does not hold: a crash, so that libFuzzer keeps the input.
[[noreturn]] inline void broken() { __builtin_trap(); }

}  // namespace fuzz
