#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime.h"

// A runtime on the manual clock at 24 fps with the fixture library loaded.
struct RuntimeFixture {
  std::unique_ptr<rt::Runtime> runtime = std::make_unique<rt::Runtime>();
  std::vector<std::string> loadErrors;
  RuntimeFixture();
  rt::Runtime& rt() { return *runtime; }
  // A clip of the symbol, attached to the stage.
  rt::ClipPtr place(const std::string& symbol);
};
