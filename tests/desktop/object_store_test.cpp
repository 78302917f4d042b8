// The runtime's object store on disk: a write never throws and leaves no temporary file, a
// text that is not UTF-8 is kept cleaned with one log line, and a file that is no object
// reads as nothing. The memory store of the tests keeps what the file store would read back.
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/file_object_store.h"
#include "runtime/fakes.h"
#include "runtime/log.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// U+FFFD, the Unicode replacement character, as its three UTF-8 bytes.
const std::string kReplacement = "\xEF\xBF\xBD";

// The sink holds this object's address, so a capture must stay where it was made. Its destructor
// removes the sink altogether and does not bring back an earlier one, so captures cannot be
// nested.
struct LogCapture {
  LogCapture() {
    rt::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~LogCapture() { rt::setLogSink(nullptr); }
  std::vector<std::string> lines;
};

bool temporaryFilesIn(const fs::path& dir) {
  // With the error code, a folder that cannot be opened yields an empty walk and so false, where
  // the other overload would throw.
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".tmp") return true;
  return false;
}

TEST(FileObjectStore, AWriteNeverThrowsAndLeavesNoTemporaryFile) {
  struct Case {
    const char* name;
    std::string text;   // stored as the list's one entry
    bool stored;
    // A byte that fits no sequence becomes one replacement, and ASCII next to it is kept: 83 51 81
    // 5b 83 80 reads back as replacement, Q, replacement, [, and two replacements. A sequence cut
    // short, e3 81, gives one replacement for both bytes.
    std::string readBack;  // the entry read back (when stored)
    int logged;
  } cases[] = {
      {"plain", "a.example", true, "a.example", 0},
      {"Shift-JIS", "\x83\x51\x81\x5b\x83\x80", true, kReplacement + "Q" + kReplacement + "[" + kReplacement + kReplacement, 1},
      {"Latin-1", "caf\xe9", true, "caf" + kReplacement, 1},
      {"a cut sequence", "\xe3\x81", true, kReplacement, 1},
      {"larger than an object may be", std::string(desktop::FileObjectStore::kMaxObjectBytes, 'a'), false, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("objects");
    desktop::FileObjectStore store(dir.path.string());
    // Saved before the log is captured, so its lines are not counted. It gives a refused write
    // something to lose: the oversized text alone fills the limit, the JSON around it goes past,
    // and the load below must still find "earlier".
    ASSERT_TRUE(store.save("ng_ad_string", json{{"ngArray", {"earlier"}}}));
    LogCapture log;
    bool saved = true;
    EXPECT_NO_THROW(saved = store.save("ng_ad_string", json{{"ngArray", {c.text}}}));
    EXPECT_EQ(saved, c.stored);
    EXPECT_EQ(log.lines.size(), std::size_t(c.logged));
    EXPECT_FALSE(temporaryFilesIn(dir.path));
    EXPECT_EQ(store.load("ng_ad_string"), (json{{"ngArray", {c.stored ? c.readBack : "earlier"}}}));
  }
}

TEST(FileObjectStore, AFolderThatCannotBeWrittenRefusesTheWrite) {
  TempDir dir("objects");
  // A plain file in the folder's place stops the write even for a user whom permissions would not
  // stop. The stream is a temporary, so the file is closed before the store is made.
  std::ofstream(dir.path / "objects") << "a file where the folder should be";
  desktop::FileObjectStore store((dir.path / "objects").string());
  LogCapture log;
  bool saved = true;
  EXPECT_NO_THROW(saved = store.save("ng_ad_string", json{{"ngArray", json::array()}}));
  EXPECT_FALSE(saved);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_FALSE(temporaryFilesIn(dir.path));
}

TEST(FileObjectStore, AFileThatIsNoObjectReadsAsNothing) {
  struct Case {
    const char* name;
    // Gets the very path the store reads for this key: the key with .json added, directly in the
    // folder.
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"missing", [](const fs::path&) {}},
      {"empty", [](const fs::path& p) { std::ofstream(p) << ""; }},
      {"cut short", [](const fs::path& p) { std::ofstream(p) << "{\"ngArray\":[\"a.exa"; }},
      {"not UTF-8", [](const fs::path& p) { std::ofstream(p) << "{\"ngArray\":[\"caf\xe9\"]}"; }},
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
      {"nested too deep",
       [](const fs::path& p) { std::ofstream(p) << std::string(100000, '[') << std::string(100000, ']'); }},
      {"too large",
       [](const fs::path& p) {
         // The brackets and quotes put the file four bytes past the limit.
         std::ofstream(p) << "[\"" << std::string(desktop::FileObjectStore::kMaxObjectBytes, 'a') << "\"]";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("objects");
    c.make(dir.path / "ng_ad_string.json");
    desktop::FileObjectStore store(dir.path.string());
    // Null is the answer for a missing file and a damaged one alike, so a caller cannot tell them
    // apart.
    EXPECT_TRUE(store.load("ng_ad_string").is_null());
  }
}

TEST(MemoryObjectStore, KeepsWhatTheFileStoreWouldReadBack) {
  rt::MemoryObjectStore store;
  LogCapture log;
  EXPECT_TRUE(store.save("ng_ad_string", json{{"ngArray", {"caf\xe9"}}}));
  // The single bad byte comes back as one replacement, and the save logs one line, just as in the
  // Latin-1 case on disk.
  EXPECT_EQ(store.load("ng_ad_string"), (json{{"ngArray", {"caf" + kReplacement}}}));
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
