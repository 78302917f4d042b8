#pragma once
#include <string>

#include "runtime/services.h"

namespace desktop {

// The runtime's local object store as one JSON file per object in a folder.
class FileObjectStore : public rt::ObjectStore {
 public:
  explicit FileObjectStore(std::string dir);
  nlohmann::json load(const std::string& name) const override;
  bool save(const std::string& name, const nlohmann::json& value) override;

 private:
  std::string pathFor(const std::string& name) const;
  std::string dir_;
};

}  // namespace desktop
