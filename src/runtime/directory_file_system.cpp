/*
 * Maps an install root and a storage root to real folders and does file work below them. Each path
 * passes through nativePath, which returns an empty string for a refused one, and the callers turn
 * that into their own failure value. Changes and locks under the install root are refused.
 * Failures are reported through return values, with std::error_code keeping the filesystem calls
 * from throwing. Locks live in a map of open descriptors until the object is destroyed.
 */
#include "runtime/directory_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "runtime/log.h"

namespace fs = std::filesystem;

namespace rt {

DirectoryFileSystem::DirectoryFileSystem(std::string installDir, std::string storageDir)
    : install_(std::move(installDir)), storage_(std::move(storageDir)) {
  std::error_code ec;
  if (!storage_.empty()) fs::create_directories(storage_, ec);
}

DirectoryFileSystem::~DirectoryFileSystem() {
  // Closing the descriptor releases its flock.
  for (auto& [path, fd] : locks_) ::close(fd);
}

FileSystem::Lock DirectoryFileSystem::holdLock(FileRoot root, const std::string& path) {
  const Lock unavailable{Lock::State::Unavailable};
  if (root == FileRoot::Install) return unavailable;
  std::string p = nativePath(root, path);
  if (p.empty()) return unavailable;
  // Already held by this object, which counts as success. Opening the file again would give a
  // second open file description, and its flock would clash with our own.
  if (locks_.count(p)) return {};
  int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    logMessage("files: cannot open the lock file " + p + ": " + std::strerror(errno));
    return unavailable;
  }
  // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of blocking the
  // caller.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close may overwrite errno.
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return {Lock::State::InUse};
    logMessage("files: cannot lock " + p + ": " + std::strerror(err));
    return unavailable;
  }
  // The descriptor has to stay open, since the lock lasts only as long as it does.
  locks_[p] = fd;
  return {};
}

// Compares whole path components, so "a/../b" is refused while "a..b" passes. A NUL byte is
// refused because the system calls would end the path there.
bool DirectoryFileSystem::isSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
  for (auto& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

std::string DirectoryFileSystem::nativePath(FileRoot root, const std::string& path) const {
  if (!isSafeRelativePath(path)) return {};
  return (fs::path(dir(root)) / path).string();
}

std::optional<std::string> DirectoryFileSystem::read(FileRoot root, const std::string& path) const {
  std::string p = nativePath(root, path);
  if (p.empty()) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  // Tests the input stream, not s: copying an empty file sets the fail bit on s, yet it is a valid
  // read that returns an empty string.
  if (in.bad()) return std::nullopt;
  return s.str();
}

bool DirectoryFileSystem::write(FileRoot root, const std::string& path, const std::string& bytes) {
  if (root == FileRoot::Install) return false;
  std::string p = nativePath(root, path);
  if (p.empty()) return false;
  if (writeFilter_ && !writeFilter_(path)) return false;
  std::error_code ec;
  // An error here is not checked, because opening the file below then fails and reports it.
  fs::create_directories(fs::path(p).parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Flushed before the state is tested, so an error in writing the buffered bytes makes the result
  // false.
  out.flush();
  return bool(out);
}

bool DirectoryFileSystem::exists(FileRoot root, const std::string& path) const {
  std::string p = nativePath(root, path);
  std::error_code ec;
  return !p.empty() && fs::exists(p, ec);
}

bool DirectoryFileSystem::remove(FileRoot root, const std::string& path) {
  if (root == FileRoot::Install) return false;
  std::string p = nativePath(root, path);
  std::error_code ec;
  // Also false when there was nothing to remove.
  return !p.empty() && fs::remove(p, ec);
}

bool DirectoryFileSystem::rename(FileRoot root, const std::string& from, const std::string& to) {
  if (root == FileRoot::Install) return false;
  std::string a = nativePath(root, from), b = nativePath(root, to);
  if (a.empty() || b.empty()) return false;
  // The filter sees the relative target path, as in write, and not the native one.
  if (writeFilter_ && !writeFilter_(to)) return false;
  std::error_code ec;
  fs::rename(a, b, ec);
  return !ec;
}

std::optional<double> DirectoryFileSystem::modifiedTime(FileRoot root, const std::string& path) const {
  std::string p = nativePath(root, path);
  std::error_code ec;
  if (p.empty() || !fs::exists(p, ec)) return std::nullopt;
  auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  // Converted by the clocks' fixed relation, never by reading them: two files with one time
  // must compare equal, whenever each is asked.
  auto sys = fs::file_time_type::clock::to_sys(t);
  // Fractional seconds since 1970.
  return std::chrono::duration<double>(sys.time_since_epoch()).count();
}

std::optional<std::int64_t> DirectoryFileSystem::size(FileRoot root, const std::string& path) const {
  std::string p = nativePath(root, path);
  std::error_code ec;
  if (p.empty()) return std::nullopt;
  auto n = fs::file_size(p, ec);
  if (ec) return std::nullopt;
  return std::int64_t(n);
}

std::int64_t DirectoryFileSystem::freeSpace(FileRoot root) const {
  if (freeOverride_) return *freeOverride_;
  std::error_code ec;
  auto info = fs::space(dir(root), ec);
  if (ec) {
    logMessage("files: cannot tell the free space of " + dir(root) + ": " + ec.message());
    // Tells "unknown" apart from 0, a full disk.
    return -1;
  }
  return std::int64_t(info.available);
}

}  // namespace rt
