// The runtime's local object store on disk: whatever a file of it holds (cut short, garbage,
// written by hand), loading it never throws, and what loaded is written back and read again
// unchanged.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop/file_object_store.h"
#include "support/fuzz_input.h"

namespace fs = std::filesystem;

namespace {

// One folder for the whole run, removed at its end.
struct Folder {
  fs::path path = fs::temp_directory_path() / ("zanpo-fuzz-objects-" + std::to_string(::getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  desktop::FileObjectStore store(folder.path.string());
  {
    std::ofstream out(folder.path / "ng_ad_string.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  nlohmann::json loaded = store.load("ng_ad_string");
  if (loaded.is_null()) return 0;
  if (!store.save("ng_ad_string", loaded)) fuzz::broken();
  if (store.load("ng_ad_string") != loaded) fuzz::broken();
  return 0;
}
