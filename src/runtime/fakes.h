#pragma once
// Recording fakes of the platform services, for tests and for the headless mode.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/native_extension.h"
#include "runtime/services.h"

namespace rt {

// Plays nothing; keeps every channel with its start, gain and loops, and moves positions
// with the clock. `finish` ends a channel as a natural end would.
class FakeSoundPlayback : public SoundPlayback {
 public:
  struct Channel {
    int id = 0;
    std::string sound;
    double startMs = 0;
    double gain = 1;
    int loops = 1;
    std::int64_t startedAtUs = 0;
    bool playing = true;
    std::vector<double> gainHistory;
  };
  struct Call {
    std::string what;  // "play", "stop", "gain"
    std::string sound;
    int channel = 0;
    double value = 0;  // start position for play, gain for gain
  };

  explicit FakeSoundPlayback(const Clock& clock) : clock_(clock) {}

  int play(const std::string& sound, double startMs, double gain, int loops) override;
  void stop(int channel) override;
  void setGain(int channel, double gain) override;
  double position(int channel) const override;
  bool isPlaying(int channel) const override;
  double length(const std::string& sound) const override;
  void stopAll() override;

  void setLength(const std::string& sound, double ms) { lengths_[sound] = ms; }
  void finish(int channel);
  const Channel* channel(int id) const;
  // The newest channel of a sound, or nullptr.
  const Channel* latest(const std::string& sound) const;
  std::vector<const Channel*> playingChannels() const;
  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

 private:
  const Clock& clock_;
  std::map<int, Channel> channels_;
  std::map<std::string, double> lengths_;
  std::vector<Call> calls_;
  int next_ = 1;
};

// Keeps requests; a test answers them. Answers are delivered when `deliver` runs (the
// runtime calls it between frames), as a real client does on the frame thread.
class FakeHttpClient : public HttpClient {
 public:
  struct Pending {
    RequestId id;
    HttpRequest request;
    std::function<void(const HttpResponse&)> done;
    int redirects = 0;  // followed so far (`request.url` is the current target)
  };
  RequestId send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) override;
  void cancel(RequestId id) override;
  std::size_t inFlight() const override { return pending_.size() + ready_.size(); }
  // Nothing here comes by itself: a reply waits only when a test has answered.
  bool waitForReply(int) override { return !ready_.empty(); }

  const std::vector<HttpRequest>& sent() const { return sent_; }
  std::deque<Pending>& pending() { return pending_; }
  // Answers the oldest pending request (queued for delivery).
  bool respond(const HttpResponse& r);
  bool respond(RequestId id, const HttpResponse& r);
  // Answers the oldest pending request with a redirect to `location` (absolute, or relative to
  // the address that answered; no dot segments), as a client does: a request that follows
  // redirects stays pending for the new address (one more entry in `sent`), one that does not
  // gets the 3xx itself.
  bool redirect(const std::string& location, int status = 302);
  void deliver();

 private:
  std::vector<HttpRequest> sent_;
  std::deque<Pending> pending_;
  std::vector<std::pair<std::function<void(const HttpResponse&)>, HttpResponse>> ready_;
  RequestId next_ = 1;
};

class RecordingUrlOpener : public UrlOpener {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class MemoryClipboard : public Clipboard {
 public:
  void setText(const std::string& t) override { text_ = t; }
  std::string text() const override { return text_; }

 private:
  std::string text_;
};

class MemoryObjectStore : public ObjectStore {
 public:
  nlohmann::json load(const std::string& name) const override {
    auto it = objects_.find(name);
    return it == objects_.end() ? nlohmann::json() : it->second;
  }
  bool save(const std::string& name, const nlohmann::json& v) override {
    objects_[name] = v;
    return true;
  }

 private:
  std::map<std::string, nlohmann::json> objects_;
};


// A native extension as a test plays it: every call is recorded; answers and failures are
// set per function; the test sends the SDK's status events when it wants them to arrive.
class FakeExtensionContext : public ExtensionContext {
 public:
  struct Call {
    std::string function;
    nlohmann::json args;
  };
  nlohmann::json call(const std::string& function, const nlohmann::json& args) override;
  using ExtensionContext::call;
  void dispose() override { disposed = true; }
  // Sends a status event now (as the platform does between frames).
  void status(const std::string& code, const std::string& level = "");
  // The names of the functions called, in order.
  std::vector<std::string> functions() const;
  int count(const std::string& function) const;

  std::vector<Call> calls;
  std::map<std::string, nlohmann::json> answers;  // function -> answer (null when not set)
  std::set<std::string> failing;                  // functions that throw
  bool disposed = false;
};

// Extensions by id: a test registers a maker per id; every other id is not supported.
class FakeNativeExtensions : public NativeExtensions {
 public:
  using Maker = std::function<std::shared_ptr<ExtensionContext>()>;
  bool isSupported(const std::string& id) const override { return makers.count(id) > 0; }
  std::shared_ptr<ExtensionContext> createContext(const std::string& id) override;
  // Registers `id` with fresh FakeExtensionContexts; each one made is kept in `made[id]`.
  void provide(const std::string& id);
  // The newest context made for `id` (nullptr when none).
  FakeExtensionContext* latest(const std::string& id) const;

  std::map<std::string, Maker> makers;
  std::map<std::string, std::vector<std::shared_ptr<FakeExtensionContext>>> made;
  std::set<std::string> refused;  // ids whose creation throws
};

}  // namespace rt
