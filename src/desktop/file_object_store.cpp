#include "desktop/file_object_store.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace desktop {

FileObjectStore::FileObjectStore(std::string dir) : dir_(std::move(dir)) {}

std::string FileObjectStore::pathFor(const std::string& name) const {
  // Object names are the game's own constants; anything else is kept to a safe file name.
  std::string safe;
  for (char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
  return (fs::path(dir_) / (safe + ".json")).string();
}

nlohmann::json FileObjectStore::load(const std::string& name) const {
  std::ifstream in(pathFor(name));
  if (!in) return nullptr;
  auto j = nlohmann::json::parse(in, nullptr, false);
  return j.is_discarded() ? nlohmann::json() : j;
}

bool FileObjectStore::save(const std::string& name, const nlohmann::json& value) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  std::string path = pathFor(name), tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    if (!out) return false;
    out << value.dump();
    if (!out.flush()) return false;
  }
  fs::rename(tmp, path, ec);
  return !ec;
}

}  // namespace desktop
