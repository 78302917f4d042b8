#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace devserver {

// The saves handed over for another device: keys given out, the uploaded bytes, cancels.
// In memory, or in a folder (an index file and one file per upload) when one is given.
class TransferStore {
 public:
  struct Record {
    std::string randId;
    std::string appId;
    bool uploaded = false;
    std::string bytes;
  };
  struct Codes {
    std::string savekey;
    std::string randId;
  };

  // `dir` empty = memory only. An existing index in the folder is read.
  explicit TransferStore(std::string dir = "");

  Codes issue(const std::string& appId);
  // False unless the pair was issued for that app and is still open.
  bool upload(const std::string& savekey, const std::string& randId, const std::string& appId,
              const std::string& bytes);
  bool cancel(const std::string& savekey, const std::string& randId, const std::string& appId);
  std::optional<Record> find(const std::string& savekey) const;
  std::size_t size() const;

 private:
  bool matches(const std::string& savekey, const std::string& randId, const std::string& appId) const;
  void load();
  void saveIndex() const;
  std::string blobPath(const std::string& savekey) const;

  std::string dir_;
  mutable std::mutex mutex_;
  std::map<std::string, Record> records_;
  std::mt19937 rng_;
};

}  // namespace devserver
