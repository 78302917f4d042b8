#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "runtime/services.h"

namespace rt {

// Files under two real folders. Paths are relative and may not climb out of their root
// ("..", absolute paths and empty paths are refused). Free space and write failures can be
// injected, so storage faults can be tested with real files.
class DirectoryFileSystem : public FileSystem {
 public:
  DirectoryFileSystem(std::string installDir, std::string storageDir);
  ~DirectoryFileSystem() override;
  DirectoryFileSystem(const DirectoryFileSystem&) = delete;
  DirectoryFileSystem& operator=(const DirectoryFileSystem&) = delete;

  std::optional<std::string> read(FileRoot root, const std::string& path) const override;
  bool write(FileRoot root, const std::string& path, const std::string& bytes) override;
  bool exists(FileRoot root, const std::string& path) const override;
  bool remove(FileRoot root, const std::string& path) override;
  bool rename(FileRoot root, const std::string& from, const std::string& to) override;
  std::optional<double> modifiedTime(FileRoot root, const std::string& path) const override;
  std::optional<std::int64_t> size(FileRoot root, const std::string& path) const override;
  std::int64_t freeSpace(FileRoot root) const override;
  std::string nativePath(FileRoot root, const std::string& path) const override;
  // An advisory lock (flock) on the file, created when missing; the process's death frees it.
  Lock holdLock(FileRoot root, const std::string& path) override;

  const std::string& installDir() const { return install_; }
  const std::string& storageDir() const { return storage_; }

  // Fault injection for tests.
  void setFreeSpaceOverride(std::optional<std::int64_t> bytes) { freeOverride_ = bytes; }
  // Called before every write or rename with the target path; returning false fails it.
  void setWriteFilter(std::function<bool(const std::string&)> filter) { writeFilter_ = std::move(filter); }

  static bool isSafeRelativePath(const std::string& path);

 private:
  std::string dir(FileRoot root) const { return root == FileRoot::Install ? install_ : storage_; }
  std::string install_;
  std::string storage_;
  std::optional<std::int64_t> freeOverride_;
  std::function<bool(const std::string&)> writeFilter_;
  std::map<std::string, int> locks_;  // native path -> descriptor holding the lock
};

}  // namespace rt
