#pragma once
// A bare runtime for the art checks' small fixtures: a library symbol made from JSON and put on
// the stage.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "runtime/clip.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace artlayout {

class ArtFixture : public ::testing::Test {
 protected:
  // The symbols of `json` loaded, and one of them, `root`, made and put on the stage.
  std::shared_ptr<rt::Clip> make(const char* json, const char* root) {
    EXPECT_TRUE(runtime.library().loadJson(nlohmann::json::parse(json), "fixture.json").empty());
    auto c = runtime.library().create(root);
    runtime.stage().addChild(c);
    return c;
  }
  rt::Runtime runtime;
};

}  // namespace artlayout
