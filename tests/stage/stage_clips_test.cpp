// Each stage declares its clips once, and both its binding and its asset needs come from that
// declaration: a clip renamed in the art but not in the code is caught by the asset check
// (before anyone plays the stage), and the stage build misses the very same path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/main/Main.h"
#include "game/stage/STAGE_BREAK.h"
#include "game/stage/StageKit.h"
#include "game/stage/StageRegistry.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"
#include "runtime/runtime.h"
#include "support/stage_art.h"

namespace {

std::string libraryDir() { return (std::filesystem::path(ZANPO_ASSET_DIR) / "library").string(); }

// The needs of every registered stage, as its clip list registered them.
std::vector<rt::AssetNeed> stageNeeds() {
  std::vector<rt::AssetNeed> out;
  for (auto& n : rt::AssetNeeds::all())
    if (n.owner.rfind("STAGE_", 0) == 0 && n.symbol == n.owner && StageRegistry::has(n.owner.substr(6)))
      out.push_back(n);
  return out;
}

// Renames the placement at the end of `path` below `symbol` (every placement of that name in
// its parent symbol) and gives back the parent's timeline as it was; empty when the path
// does not lead to a placement.
std::optional<rt::Timeline> renameInArt(rt::Library& lib, const std::string& symbol, const std::string& path) {
  auto dot = path.rfind('.');
  std::string parent = dot == std::string::npos ? symbol : stageart::symbolAt(lib, symbol, path.substr(0, dot));
  std::string rest = dot == std::string::npos ? path : path.substr(dot + 1);
  auto t = parent.empty() ? nullptr : lib.timeline(parent);
  if (!t) return std::nullopt;
  rt::Timeline renamed = *t;
  bool found = false;
  for (auto& p : renamed.placements)
    if (p.name == rest) {
      p.name += "Renamed";
      found = true;
    }
  if (!found) return std::nullopt;
  rt::Timeline original = *t;
  lib.addSymbol(renamed);
  return original;
}

bool names(const std::vector<std::string>& errors, const std::string& path) {
  for (auto& e : errors)
    if (e.find(path) != std::string::npos) return true;
  return false;
}

TEST(StageClips, EveryDeclaredClipRenamedInTheArtIsCaughtByTheAssetCheck) {
  rt::Library lib;
  lib.loadDirectory(libraryDir());
  auto needs = stageNeeds();
  EXPECT_EQ(needs.size(), StageRegistry::tags().size()) << "every registered stage declares its clips";
  int renamed = 0;
  for (auto& need : needs) {
    SCOPED_TRACE(need.owner);
    EXPECT_FALSE(need.paths.empty());
    ASSERT_TRUE(rt::AssetNeeds::check(lib, {need}).empty()) << "the stage's own art meets its needs";
    for (auto& path : need.paths) {
      SCOPED_TRACE(path);
      auto original = renameInArt(lib, need.symbol, path);
      ASSERT_TRUE(original) << "the declared path leads to a placement";
      ++renamed;
      EXPECT_TRUE(names(rt::AssetNeeds::check(lib, {need}), path)) << "the check names the renamed clip";
      lib.addSymbol(*original);
    }
  }
  EXPECT_GT(renamed, 500);
}

TEST(StageClips, WaitedEndsAndLabelsAreCheckedInTheClipTheyAreDeclaredOn) {
  rt::Library lib;
  lib.loadDirectory(libraryDir());
  rt::AssetNeed need;
  for (auto& n : stageNeeds())
    if (n.owner == STAGE_BREAK::SYMBOL) need = n;
  const std::string window = "_haikeiAnimMC._animMC._windowMC";
  const std::string hero = "_haikeiAnimMC._animMC._shKabutoMC";
  ASSERT_NE(std::find(need.ends.begin(), need.ends.end(), window), need.ends.end()) << "a step waits for its end";
  ASSERT_NE(std::find(need.labels.begin(), need.labels.end(), hero + ":MUSIC_START"), need.labels.end());

  // The window's clip no longer stops on its last frame: the step waiting for it would wait
  // for ever.
  std::string windowSymbol;
  for (auto& p : lib.timeline("BreakAnimMC")->placements)
    if (p.name == "_windowMC") windowSymbol = p.symbol;
  rt::Timeline looping = *lib.timeline(windowSymbol);
  looping.actions.erase(looping.frames);
  lib.addSymbol(looping);
  EXPECT_TRUE(names(rt::AssetNeeds::check(lib, {need}), window + ") needs to stop on its last frame"));

  // The hero's music cue renamed.
  std::string heroSymbol;
  for (auto& p : lib.timeline("BreakAnimMC")->placements)
    if (p.name == "_shKabutoMC") heroSymbol = p.symbol;
  rt::Timeline relabelled = *lib.timeline(heroSymbol);
  for (auto& [frame, label] : relabelled.labels)
    if (label == "MUSIC_START") label = "MUSIC_BEGIN";
  lib.addSymbol(relabelled);
  EXPECT_TRUE(names(rt::AssetNeeds::check(lib, {need}), "needs label MUSIC_START"));
}

TEST(StageClips, AClipRenamedInTheArtIsMissedByTheBuildUnderTheNameTheCheckGave) {
  rt::Runtime runtime;
  auto main = std::make_shared<Main>(runtime);
  runtime.stage().addChild(main);
  runtime.library().loadDirectory(libraryDir());
  rt::AssetNeed need;
  for (auto& n : stageNeeds())
    if (n.owner == STAGE_BREAK::SYMBOL) need = n;

  ASSERT_TRUE(StageKit::make<STAGE_BREAK>()) << "the classroom builds from its own art";
  const std::string path = "_haikeiAnimMC._animMC._windowMC";
  auto original = renameInArt(runtime.library(), STAGE_BREAK::SYMBOL, path);
  ASSERT_TRUE(original);
  EXPECT_TRUE(names(rt::AssetNeeds::check(runtime.library(), {need}), path));

  std::vector<std::string> lines;
  rt::setLogSink([&](const std::string& l) { lines.push_back(l); });
  auto stage = StageKit::make<STAGE_BREAK>();
  rt::setLogSink(nullptr);
  EXPECT_EQ(stage, nullptr) << "the stage is not built";
  EXPECT_TRUE(names(lines, "lacks: " + path)) << "the build misses the same clip first";
}

}  // namespace
