// A stage's own art is read when the stage is first entered: loading it later must give the
// same library, and a broken file read late must still say what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/log.h"

namespace {

namespace fs = std::filesystem;

// Builds a small library folder on disk for each test: shell.json, which is read at once, and two
// files whose "stage_" prefix puts off their reading. The tests then ask the library for names and
// watch deferredFiles() fall, which shows when a file was read. Errors of a late read have no load
// call to return them, so the fixture also gathers the log lines.
class LazyLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random number in the folder's name keeps test processes running side by side out of each
    // other's files.
    std::random_device rd;
    dir = fs::temp_directory_path() / ("zanpo_lazy_" + std::to_string(rd()));
    fs::create_directories(dir);
    write("shell.json", R"({"symbols": {"ShellMC": {"frames": 1}}})");
    write("stage_alpha.json", R"({"symbols": {"STAGE_ALPHA": {"frames": 2, "children": [
                                    {"name": "_partMC", "symbol": "AlphaPartMC"}]},
                                  "AlphaPartMC": {"frames": 1}}})");
    write("stage_beta.json", R"({"symbols": {"STAGE_BETA": {"frames": 1}, "BetaOnlyMC": {"frames": 1}},
                                 "bitmaps": {"BETA_BMP": {"width": 4, "height": 4}}})");
    rt::setLogSink([this](const std::string& line) { logged.push_back(line); });
  }
  void TearDown() override {
    // The sink holds `this`, so it must go before the fixture does.
    rt::setLogSink(nullptr);
    // With an error code, remove_all reports a folder it can't delete instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // library reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  fs::path dir;
  std::vector<std::string> logged;
};

TEST_F(LazyLibrary, AStagesFileIsReadWhenItsSymbolIsFirstNeeded) {
  rt::Library lib;
  EXPECT_TRUE(lib.loadDirectoryDeferring(dir.string(), "stage_").empty());
  EXPECT_EQ(lib.deferredFiles(), 2u);
  EXPECT_TRUE(lib.hasSymbol("ShellMC"));
  EXPECT_EQ(lib.deferredFiles(), 2u) << "what is there already reads nothing";
  auto stage = lib.create("STAGE_ALPHA");
  ASSERT_TRUE(stage);
  EXPECT_TRUE(stage->childByName("_partMC")) << "its own child symbols came with it";
  EXPECT_EQ(lib.deferredFiles(), 1u) << "only the stage's own file was read";
}

TEST_F(LazyLibrary, AnyOtherNameNotFoundReadsEveryFileStillUnread) {
  rt::Library lib;
  lib.loadDirectoryDeferring(dir.string(), "stage_");
  // BETA_BMP matches no file's name, so nothing tells which file holds it: both are read and the
  // count goes from 2 to 0.
  EXPECT_TRUE(lib.hasBitmap("BETA_BMP"));
  EXPECT_EQ(lib.deferredFiles(), 0u);
  EXPECT_TRUE(lib.hasSymbol("BetaOnlyMC"));
  EXPECT_TRUE(lib.hasSymbol("STAGE_ALPHA"));
  EXPECT_FALSE(lib.hasSymbol("NoSuchMC"));

  rt::Library all;
  all.loadDirectoryDeferring(dir.string(), "stage_");
  // The five are ShellMC, STAGE_ALPHA, AlphaPartMC, STAGE_BETA and BetaOnlyMC; the bitmap is not a
  // symbol and doesn't count.
  EXPECT_EQ(all.symbolNames().size(), 5u) << "listing names reads everything";
}

TEST_F(LazyLibrary, ABrokenStageFileReadLateIsLoggedWithItsName) {
  write("stage_gamma.json", "{ not json");
  write("stage_delta.json", R"({"symbols": {"STAGE_DELTA": {"frames": 1, "children": [
                                  {"name": "_x", "symbol": "Missing"}]}}})");
  rt::Library lib;
  EXPECT_TRUE(lib.loadDirectoryDeferring(dir.string(), "stage_").empty());
  EXPECT_FALSE(lib.hasSymbol("STAGE_GAMMA"));
  bool named = false;
  for (auto& l : logged) named = named || l.find("stage_gamma.json: not valid JSON") != std::string::npos;
  EXPECT_TRUE(named) << "the broken file is named";
  // The whole check still covers every file, the late ones too.
  bool missing = false;
  // "Missing" is placed by STAGE_DELTA, a symbol this test never asks for by name.
  for (auto& e : lib.validate()) missing = missing || e.find("Missing") != std::string::npos;
  EXPECT_TRUE(missing);
  rt::Library eager;
  auto errors = eager.loadDirectory(dir.string());
  ASSERT_FALSE(errors.empty()) << "read at once, the same file is an error of the load";
}

TEST_F(LazyLibrary, ASecondFolderKeepsTheFirstFoldersFilesDeferred) {
  fs::path more = dir / "more";
  fs::create_directories(more);
  std::ofstream(more / "extra.json") << R"({"symbols": {"ExtraMC": {"frames": 1}}})";
  rt::Library lib;
  lib.loadDirectoryDeferring(dir.string(), "stage_");
  lib.loadDirectoryDeferring(more.string(), "stage_");
  // extra.json lacks the prefix and is read at once; STAGE_BETA can only come from the first
  // folder, so the second call must not replace the list of files put off.
  EXPECT_TRUE(lib.hasSymbol("ExtraMC"));
  EXPECT_TRUE(lib.hasSymbol("STAGE_BETA"));
}

}  // namespace
