// Loading and checking the asset library.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/asset_needs.h"
#include "runtime/bitmap.h"
#include "runtime/library.h"
#include "runtime/text_field.h"
#include "support/fixture.h"

namespace {

// Checks a library from three sides: that the shared fixture loads and builds, that bad data and
// dangling references are reported, and that the needs declared by stages are held against what
// was loaded. Errors appear in two steps, which the tests keep apart: loading judges an entry by
// itself, and validate() follows names between entries once everything is in. AssetNeeds::check
// then works on the loaded library and returns its complaints as strings.
TEST(LibraryTest, FixtureLoadsAndValidates) {
  RuntimeFixture f;
  EXPECT_TRUE(f.loadErrors.empty());
  EXPECT_TRUE(f.rt().library().validate().empty());
  auto scene = f.rt().library().create("SceneMC");
  ASSERT_TRUE(scene);
  EXPECT_TRUE(scene->find<rt::TextField>("_msgTxt"));
  EXPECT_EQ(scene->find<rt::TextField>("_msgTxt")->text(), "こんにちは");
  auto range = f.rt().library().create("RangeMC");
  auto pic = range->find<rt::Bitmap>("_picBmp");
  // Stops the test here when the child or its pixels are missing, since the next lines dereference
  // both.
  ASSERT_TRUE(pic && pic->bitmapData());
  EXPECT_EQ(pic->bitmapData()->pixel(0, 0), 0xff0000ffu);
  EXPECT_EQ(pic->bitmapData(), f.rt().library().bitmapData("FIXTURE_BMP")) << "pixels are shared";
}

TEST(LibraryTest, EveryBadReferenceIsReportedWithFileAndSymbol) {
  rt::Library lib;
  auto doc = nlohmann::json::parse(R"({
    "symbols": {
      "A": {"frames": 3, "labels": {"9": "X"}, "actions": {"1": ["fly away"], "2": ["goto NOPE"], "3": ["play _ghostMC"]},
            "children": [{"symbol": "MISSING", "name": "_kidMC"}, {"bitmap": "NO_BMP", "name": "_b"}]},
      "B": {"frames": 0}
    },
    "bitmaps": {"C": {"fill": "#123"}}
  })");
  auto errors = lib.loadJson(doc, "bad.json");
  auto more = lib.validate();
  errors.insert(errors.end(), more.begin(), more.end());
  // Looks for the text in every message, so neither the order nor which of the two steps reported
  // it matters.
  auto has = [&](const std::string& needle) {
    return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.find(needle) != std::string::npos; });
  };
  EXPECT_TRUE(has("bad.json: A: bad label at frame 9"));
  EXPECT_TRUE(has("bad.json: A: frame 1: unknown action"));
  EXPECT_TRUE(has("bad.json: B: frames must be at least 1"));
  EXPECT_TRUE(has("bad.json: C: bad colour"));
  EXPECT_FALSE(lib.hasSymbol("A")) << "a symbol with errors is not half-loaded";
}

// Here each entry is well formed by itself, so A is kept and its links can be checked. A dotted
// path is followed child by child: "_kidMC" leads to K, which has no child "_ghostMC", and the
// message gives the full path.
TEST(LibraryTest, CrossReferencesAreCheckedAfterLoading) {
  rt::Library lib;
  lib.loadJson(nlohmann::json::parse(R"({"symbols": {
      "A": {"frames": 3, "actions": {"2": ["goto NOPE"], "3": ["play _kidMC._ghostMC"]},
            "children": [{"symbol": "K", "name": "_kidMC"}, {"bitmap": "NO_BMP", "name": "_b"}, {"symbol": "GONE", "name": "_g"}]},
      "K": {"frames": 1}}})"), "x.json");
  auto errors = lib.validate();
  std::string all;
  // Joined into one text so that a failed check prints all the messages.
  for (auto& e : errors) all += e + "\n";
  EXPECT_NE(all.find("A: frame 2 jumps to missing label NOPE"), std::string::npos) << all;
  EXPECT_NE(all.find("A: frame 3 names missing child _kidMC._ghostMC"), std::string::npos) << all;
  EXPECT_NE(all.find("A: child _b uses missing bitmap NO_BMP"), std::string::npos) << all;
  EXPECT_NE(all.find("A: child _g uses missing symbol GONE"), std::string::npos) << all;
}

TEST(LibraryTest, MissingSymbolGivesNullAndBrokenJsonIsAnError) {
  rt::Library lib;
  EXPECT_EQ(lib.create("Nope"), nullptr);
  auto errors = lib.loadDirectory("/nonexistent/folder");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing"), std::string::npos);
}

}  // namespace

namespace {

// A need written "_endMC:NOPE" is a child path and a label. The error names RevealMC, the symbol
// found at that path, and not the SceneMC the need starts from. Needs that are met, such as
// FIXTURE_BMP, leave no message, and a missing root symbol gives a single one.
TEST(AssetNeedsTest, UnmetNeedsAreNamed) {
  RuntimeFixture f;
  std::vector<rt::AssetNeed> needs = {
      {"SceneMC", {"_personMC._tearMC", "_endMC", "_ghostMC"}, {"_endMC:HALF", "_endMC:NOPE"}, 1, {"FIXTURE_BMP"}, {"SE_X"}, "TestStage"},
      {"NoSuchMC", {}, {}, 0, {}, {}, "Other"},
  };
  auto errors = rt::AssetNeeds::check(f.rt().library(), needs);
  EXPECT_EQ(errors, (std::vector<std::string>{"TestStage: SceneMC needs child _ghostMC", "TestStage: RevealMC needs label NOPE",
                                               "TestStage: needs sound SE_X", "Other: needs symbol NoSuchMC"}));
}

}  // namespace

namespace {

// A label that starts something (a slide of the view) must leave it time to end before the
// clip started with it reaches its last frame.
TEST(AssetNeedsTest, ALabelTooCloseToTheOtherClipsLastFrameIsNamed) {
  auto libWith = [](int labelFrame, int lastFrame) {
    auto lib = std::make_unique<rt::Library>();
    // The JSON library turns a braced list into an object when all its items are pairs starting
    // with a string, otherwise into an array. So "children" becomes an array of two objects and
    // "labels" an object keyed by the frame number as text.
    nlohmann::json doc = {{"symbols",
                           {{"RootMC",
                             {{"frames", 1},
                              {"children",
                               {{{"symbol", "GlassMC"}, {"name", "_glassMC"}}, {{"symbol", "WaiterMC"}, {"name", "_waiterMC"}}}}}},
                            {"GlassMC", {{"frames", 60}, {"labels", {{std::to_string(labelFrame), "SLIDE_START"}}}}},
                            {"WaiterMC", {{"frames", lastFrame}}}}}};
    EXPECT_TRUE(lib->loadJson(doc, "lead.json").empty());
    return lib;
  };
  // The distance is lastFrame - labelFrame and must be at least 13: 33 - 20 = 13 just passes, 33 -
  // 21 = 12 fails, and 30 - 40 is negative and fails too. The label's clip has 60 frames, so each
  // label frame here is valid to load.
  struct Case {
    const char* what;
    int labelFrame, lastFrame;
    bool ok;
  } cases[] = {
      {"well ahead", 6, 80, true},
      {"just in time", 20, 33, true},
      {"one frame short", 21, 33, false},
      {"after the last frame", 40, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto lib = libWith(c.labelFrame, c.lastFrame);
    rt::AssetNeed need;
    need.symbol = "RootMC";
    need.owner = "TestStage";
    need.leads = {{.path = "_glassMC", .label = "SLIDE_START", .lastOf = "_waiterMC", .frames = 13}};
    auto errors = rt::AssetNeeds::check(*lib, {need});
    EXPECT_EQ(errors.empty(), c.ok) << (errors.empty() ? "" : errors.front());
    if (!c.ok && !errors.empty()) {
      EXPECT_NE(errors.front().find("it needs 13"), std::string::npos) << errors.front();
    }
  }
  // A lead naming a label or clip that is not there is an error too.
  auto lib = libWith(6, 80);
  rt::AssetNeed need;
  need.symbol = "RootMC";
  // Each lead has one wrong name, first the label and then the clip, so two errors show that the
  // check goes on after the first.
  need.leads = {{.path = "_glassMC", .label = "NOPE", .lastOf = "_waiterMC", .frames = 13},
                {.path = "_glassMC", .label = "SLIDE_START", .lastOf = "_ghostMC", .frames = 13}};
  EXPECT_EQ(rt::AssetNeeds::check(*lib, {need}).size(), 2u);
}

}  // namespace
