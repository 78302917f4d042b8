#pragma once
#include <string>

#include "runtime/services.h"

namespace desktop {

// The runtime's local object store as one JSON file per object in a folder. A write goes to
// a temporary file that is renamed over the object, so an object is whole or as it was; no
// temporary file stays behind, also when the write fails.
class FileObjectStore : public rt::ObjectStore {
 public:
  // The game's objects are small (the ad exclusion list): a larger file is not one of them.
  static constexpr std::size_t kMaxObjectBytes = 1024 * 1024;

  explicit FileObjectStore(std::string dir);
  nlohmann::json load(const std::string& name) const override;
  bool save(const std::string& name, const nlohmann::json& value) override;

 private:
  std::string pathFor(const std::string& name) const;
  std::string dir_;
};

}  // namespace desktop
