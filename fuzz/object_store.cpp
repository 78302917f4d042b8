// The runtime's local object store on disk. Whatever a file of it holds (cut short, garbage,
// written by hand), loading it never throws, and what loaded is written back and read again
// unchanged. Whatever text a value holds (a server's reply in Shift-JIS), writing it never
// throws and leaves no temporary file.
#include <filesystem>
#include <fstream>

#include "desktop/file_object_store.h"
#include "support/fuzz_input.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& folder = fuzz::folder("objects");
  desktop::FileObjectStore store(folder.string());
  std::size_t pick;
  std::string bytes;
  if (!fuzz::choose(data, size, 2, pick, bytes)) return 0;
  if (pick == 0) {
    // The bytes as a value's text.
    store.save("ng_ad_string", nlohmann::json{{"ngArray", {bytes}}});
    if (fs::exists(folder / "ng_ad_string.json.tmp")) fuzz::broken();
    nlohmann::json back = store.load("ng_ad_string");
    if (!back.is_null() && !back.is_object()) fuzz::broken();
    return 0;
  }
  // The bytes as the object's file.
  {
    std::ofstream out(folder / "ng_ad_string.json", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  nlohmann::json loaded = store.load("ng_ad_string");
  if (loaded.is_null()) return 0;
  if (!store.save("ng_ad_string", loaded)) fuzz::broken();
  if (store.load("ng_ad_string") != loaded) fuzz::broken();
  return 0;
}
