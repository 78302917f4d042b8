#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

// Sound playback of library sounds. Channel ids are > 0; 0 means nothing played.
// `onComplete` is called on the frame thread when a channel ends by itself (never on stop).
class SoundPlayback {
 public:
  virtual ~SoundPlayback() = default;
  // Starts `sound` at `startMs` into it, with gain (1 = as recorded; above 1 is louder) and
  // `loops` plays in all (1 = once; large numbers loop).
  virtual int play(const std::string& sound, double startMs, double gain, int loops) = 0;
  virtual void stop(int channel) = 0;
  virtual void setGain(int channel, double gain) = 0;
  // Position in ms within the sound (of the current loop).
  virtual double position(int channel) const = 0;
  virtual bool isPlaying(int channel) const = 0;
  // Length in ms of a library sound (0 when unknown).
  virtual double length(const std::string& sound) const = 0;
  // Stops every channel (no completions).
  virtual void stopAll() = 0;

  std::function<void(int channel)> onComplete;
};

// Files in the app's install directory (read only) and storage directory (read-write).
enum class FileRoot { Install, Storage };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::optional<std::string> read(FileRoot root, const std::string& path) const = 0;
  virtual bool write(FileRoot root, const std::string& path, const std::string& bytes) = 0;
  virtual bool exists(FileRoot root, const std::string& path) const = 0;
  virtual bool remove(FileRoot root, const std::string& path) = 0;
  virtual bool rename(FileRoot root, const std::string& from, const std::string& to) = 0;
  // Modification time, seconds since 1970; nullopt when the file is missing.
  virtual std::optional<double> modifiedTime(FileRoot root, const std::string& path) const = 0;
  virtual std::optional<std::int64_t> size(FileRoot root, const std::string& path) const = 0;
  // Bytes free where the storage directory lives; -1 when that cannot be told.
  virtual std::int64_t freeSpace(FileRoot root) const = 0;
  // Takes a lock on a file of the root, held until this object ends, so that two copies of
  // the game never work on one storage folder. False when another process holds it.
  virtual bool holdLock(FileRoot root, const std::string& path) { return true; }
  // The file's path on disk (for libraries such as SQLite that open files themselves).
  virtual std::string nativePath(FileRoot root, const std::string& path) const = 0;
};

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::map<std::string, std::string> headers;
  std::string body;            // POST body as given (form-encoded by the caller)
  int timeoutMs = 10000;
  // Redirects followed, to http and https addresses only (a relative Location is resolved
  // against the address that answered); one more ends the request with "too_many_redirects",
  // a target of another scheme with "bad_redirect". 0: the server's own 3xx is the reply.
  int maxRedirects = 0;
};

struct HttpResponse {
  int status = 0;              // HTTP status; 0 when no answer came
  std::string body;
  std::string error;           // transport error ("timeout", "connect", ...), empty on an answer
  std::string url;             // the address that answered (after redirects), empty when none did
};

// HTTP requests; the reply is delivered on the frame thread (between frames).
class HttpClient {
 public:
  using RequestId = std::uint64_t;
  virtual ~HttpClient() = default;
  virtual RequestId send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) = 0;
  // Drops a request: its callback is never called.
  virtual void cancel(RequestId id) = 0;
  // Requests sent whose callback has not run yet (and that were not cancelled).
  virtual std::size_t inFlight() const { return 0; }
  // Blocks until a reply waits to be delivered or `limitMs` of real time has passed; true when
  // one waits. For drivers on a manual clock, which must wait for the real network.
  virtual bool waitForReply(int limitMs) { return false; }
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(const std::string& url) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(const std::string& text) = 0;
  virtual std::string text() const = 0;
};

// The runtime's small local object store (named objects of JSON values).
class ObjectStore {
 public:
  virtual ~ObjectStore() = default;
  virtual nlohmann::json load(const std::string& name) const = 0;  // null when absent
  virtual bool save(const std::string& name, const nlohmann::json& value) = 0;
};

// Facts about the device; settings on the desktop so tests can play each platform.
struct DeviceFacts {
  std::string os = "Linux";
  std::string manufacturer = "Desktop";
  int screenWidth = 640;
  int screenHeight = 1120;
  int screenDpi = 96;  // dots per inch of the screen
  std::string language = "ja";
  std::string appVersion = "1.0.0";
  std::string pushEnvironment = "production";
};

// App lifecycle notices from the platform (background, foreground, exit).
class Lifecycle {
 public:
  using Handler = std::function<void()>;
  void onDeactivate(Handler h) { deactivate_.push_back(std::move(h)); }
  void onActivate(Handler h) { activate_.push_back(std::move(h)); }
  void onExit(Handler h) { exit_.push_back(std::move(h)); }
  void clear() {
    deactivate_.clear();
    activate_.clear();
    exit_.clear();
  }
  void deactivate() { run(deactivate_); }
  void activate() { run(activate_); }
  void exit() { run(exit_); }

 private:
  static void run(const std::vector<Handler>& hs) {
    auto copy = hs;
    for (auto& h : copy) h();
  }
  std::vector<Handler> deactivate_, activate_, exit_;
};

}  // namespace rt
