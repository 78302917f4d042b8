// The desktop's share sheet keeps each share as a text file and a PNG beside the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/file_share_sheet.h"
#include "desktop/png_io.h"

namespace fs = std::filesystem;

// Follows two shares through one sheet: `open` writes the files at once, while the "closed" notice
// waits until the runtime's clock is advanced. The second share shows that numbering goes on
// within a sheet and that the picture is optional.
TEST(FileShareSheetTest, WritesTextAndPictureAndClosesOnTheNextTurn) {
  fs::path dir = fs::temp_directory_path() / ("zanpo_share_" + std::to_string(::getpid()));
  // Removes leftovers of an earlier process with the same id. The folder is not made again here,
  // so the sheet has to create it.
  fs::remove_all(dir);
  rt::Runtime runtime;
  runtime.trace().setRecording(true);
  app::FileShareSheet sheet(runtime, dir.string());
  std::vector<std::string> notices;
  sheet.onNotice = [&](const std::string& n) { notices.push_back(n); };
  auto picture = std::make_shared<rt::BitmapData>(795, 565, 0x336699ffu);
  ASSERT_TRUE(sheet.open("ザンポトベル #ザンポトベル", picture, "https://example.org/app"));
  EXPECT_TRUE(notices.empty()) << "the close comes after the call that opened it";
  runtime.advanceMs(1);
  EXPECT_EQ(notices, (std::vector<std::string>{"closed"}));
  std::ifstream text(dir / "share-1.txt");
  std::stringstream s;
  s << text.rdbuf();
  // The text and the link each end with a newline.
  EXPECT_EQ(s.str(), "ザンポトベル #ザンポトベル\nhttps://example.org/app\n");
  auto back = desktop::loadPng((dir / "share-1.png").string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 795);
  EXPECT_EQ(back->pixel(10, 10), 0x336699ffu);
  EXPECT_EQ(sheet.savedPlace(), (dir / "share-1.png").string()) << "the game names the picture";
  EXPECT_EQ(sheet.failedPlace(), "");
  // With neither picture nor link, the share still takes number 2, and the saved place falls back
  // to the text file.
  ASSERT_TRUE(sheet.open("second", nullptr, ""));
  EXPECT_TRUE(fs::exists(dir / "share-2.txt"));
  EXPECT_EQ(sheet.savedPlace(), (dir / "share-2.txt").string());
  EXPECT_FALSE(fs::exists(dir / "share-2.png"));
  fs::remove_all(dir);
}

// The game tells the player the card was not saved, naming the folder.
TEST(FileShareSheetTest, AFolderThatCannotBeWrittenFailsTheShareAndNamesTheFolder) {
  // On Linux, /proc accepts no new folders even from root, so the failure does not depend on who
  // runs the tests.
  rt::Runtime runtime;
  app::FileShareSheet sheet(runtime, "/proc/zanpo-cannot-write-here");
  bool closed = false;
  sheet.onNotice = [&](const std::string&) { closed = true; };
  EXPECT_FALSE(sheet.open("text", nullptr, ""));
  // The same step delivers the notice in the test above, so a close wrongly queued by a failed
  // share would show up here.
  runtime.advanceMs(1);
  EXPECT_FALSE(closed);
  EXPECT_EQ(sheet.failedPlace(), "/proc/zanpo-cannot-write-here");
  EXPECT_EQ(sheet.savedPlace(), "");
}
