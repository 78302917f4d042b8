/*
 * Stores JSON values in a folder, one file per name, with writes replacing a file only once the
 * new text is complete. Both directions go through the same name mapping and size limit. Failures
 * are logged and come back as a null value or false rather than as exceptions.
 */
#include "desktop/file_object_store.h"

#include <filesystem>
#include <fstream>

#include "runtime/bounded_json.h"
#include "runtime/log.h"

namespace fs = std::filesystem;

namespace desktop {

FileObjectStore::FileObjectStore(std::string dir) : dir_(std::move(dir)) {}

std::string FileObjectStore::pathFor(const std::string& name) const {
  // Object names are the game's own constants; anything else is kept to a safe file name.
  std::string safe;
  // Different names can share a file: "a/b" and "a b" both become "a_b.json". The cast matters
  // because `isalnum` is undefined for a negative char.
  for (char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
  return (fs::path(dir_) / (safe + ".json")).string();
}

nlohmann::json FileObjectStore::load(const std::string& name) const {
  const std::string path = pathFor(name);
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) return nullptr;  // absent (or not a file)
  if (size > kMaxObjectBytes) {
    rt::logMessage("objects: " + path + " is larger than " + std::to_string(kMaxObjectBytes / 1024) +
                   " KiB; it is not read");
    return nullptr;
  }
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    bool tooDeep = false;
    auto j = rt::parseBoundedJson(in, &tooDeep);
    if (tooDeep) rt::logMessage("objects: " + path + " is nested deeper than any object; it is not read");
    // Text that does not parse gives null, as an absent file does, so a caller cannot tell the two
    // apart.
    return j.is_discarded() ? nlohmann::json() : j;
  } catch (const std::exception& e) {
    rt::logMessage("objects: " + path + " cannot be read: " + e.what());
    return nullptr;
  }
}

bool FileObjectStore::save(const std::string& name, const nlohmann::json& value) {
  const std::string path = pathFor(name), tmp = path + ".tmp";
  try {
    // The text is made before any file is touched: a value that cannot be written leaves
    // the stored one as it was.
    std::string text = encode(name, value);
    // The same limit as in `load`, so a file written here is not refused for its size later.
    if (text.size() > kMaxObjectBytes) {
      rt::logMessage("objects: " + name + " is larger than " + std::to_string(kMaxObjectBytes / 1024) +
                     " KiB; it is not stored");
      return false;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    bool written = false;
    {
      // The inner scope closes the stream before the rename, which needs the complete file.
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      written = out && out.write(text.data(), std::streamsize(text.size())) && out.flush();
    }
    if (written) fs::rename(tmp, path, ec);
    if (written && !ec) return true;
    rt::logMessage("objects: " + name + " cannot be stored in " + dir_);
  } catch (const std::exception& e) {
    rt::logMessage("objects: " + name + " cannot be stored: " + e.what());
  }
  // Reached by a failed write, a failed rename and an exception alike; having no temporary file to
  // remove is fine.
  std::error_code ec;
  fs::remove(tmp, ec);
  return false;
}

}  // namespace desktop
