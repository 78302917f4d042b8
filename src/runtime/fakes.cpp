/*
 * Stands in for sound, HTTP and native extensions with in-memory state that a test can read and
 * steer. Sound channels stay in their map after they end, and their positions are computed from
 * the clock when asked for. An HTTP request waits in pending_ until it is answered, moves to
 * ready_, and has its callback run by deliver, so answering and delivering are separate steps.
 * Extension contexts come from makers registered by id and log each call before deciding whether
 * to answer or throw.
 */
#include "runtime/fakes.h"

#include <cmath>

namespace rt {

// Ids rise by one per play and channels are not erased, which latest relies on. The starting gain
// opens gainHistory, so playing at 0.5 and then setting 0.2 leaves 0.5, 0.2.
int FakeSoundPlayback::play(const std::string& sound, double startMs, double gain, int loops) {
  Channel c;
  c.id = next_++;
  c.sound = sound;
  c.startMs = startMs;
  c.gain = gain;
  c.loops = loops;
  c.startedAtUs = clock_.nowMicros();
  c.gainHistory.push_back(gain);
  channels_[c.id] = c;
  calls_.push_back({"play", sound, c.id, startMs});
  return c.id;
}

void FakeSoundPlayback::stop(int channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  // Logged only while the channel still plays, so stopping it twice records one stop.
  if (it->second.playing) calls_.push_back({"stop", it->second.sound, channel, 0});
  it->second.playing = false;
}

void FakeSoundPlayback::setGain(int channel, double gain) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  it->second.gain = gain;
  it->second.gainHistory.push_back(gain);
  calls_.push_back({"gain", it->second.sound, channel, gain});
}

double FakeSoundPlayback::position(int channel) const {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return 0;
  const Channel& c = it->second;
  double elapsed = double(clock_.nowMicros() - c.startedAtUs) / 1000.0;
  double pos = c.startMs + elapsed;
  double len = length(c.sound);
  // With startMs 200, 1500 ms elapsed and a length of 1000, 1700 wraps to 700. A length of zero
  // skips the wrap, as fmod by zero gives NaN.
  if (len > 0) pos = std::fmod(pos, len);
  return pos;
}

bool FakeSoundPlayback::isPlaying(int channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.playing;
}

double FakeSoundPlayback::length(const std::string& sound) const {
  auto it = lengths_.find(sound);
  return it == lengths_.end() ? 1000.0 : it->second;
}

void FakeSoundPlayback::stopAll() {
  // stop changes entries but erases none, so the map can be walked while it is called.
  for (auto& [id, c] : channels_) stop(id);
}

void FakeSoundPlayback::finish(int channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end() || !it->second.playing) return;
  // Cleared before the callback, which therefore sees the channel as ended; a second finish
  // returns early. Unlike stop, this adds nothing to calls_.
  it->second.playing = false;
  if (onComplete) onComplete(channel);
}

const FakeSoundPlayback::Channel* FakeSoundPlayback::channel(int id) const {
  auto it = channels_.find(id);
  return it == channels_.end() ? nullptr : &it->second;
}

const FakeSoundPlayback::Channel* FakeSoundPlayback::latest(const std::string& sound) const {
  const Channel* found = nullptr;
  // The map is ordered by id, so the last match is the newest.
  for (auto& [id, c] : channels_)
    if (c.sound == sound) found = &c;
  return found;
}

std::vector<const FakeSoundPlayback::Channel*> FakeSoundPlayback::playingChannels() const {
  std::vector<const Channel*> out;
  for (auto& [id, c] : channels_)
    if (c.playing) out.push_back(&c);
  return out;
}

HttpClient::RequestId FakeHttpClient::send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
  RequestId id = next_++;
  // Two copies: this one is the history, while the pending one has its url rewritten by redirect.
  sent_.push_back(request);
  pending_.push_back({id, request, std::move(done)});
  return id;
}

void FakeHttpClient::cancel(RequestId id) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it)
    if (it->id == id) {
      pending_.erase(it);
      return;
    }
}

bool FakeHttpClient::respond(const HttpResponse& r) {
  if (pending_.empty()) return false;
  return respond(pending_.front().id, r);
}

bool FakeHttpClient::respond(RequestId id, const HttpResponse& r) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it)
    if (it->id == id) {
      HttpResponse answer = r;
      // After a redirect this is the new target. Status 0, which redirect uses for its failures,
      // gets no address.
      if (answer.status != 0 && answer.url.empty()) answer.url = it->request.url;
      ready_.emplace_back(std::move(it->done), std::move(answer));
      pending_.erase(it);
      return true;
    }
  return false;
}

namespace {

std::string resolveLocation(const std::string& base, const std::string& ref) {
  auto colon = ref.find(':');
  // A colon after a slash, ? or # is not a scheme mark, so /a?t=1:2 stays relative.
  if (colon != std::string::npos && ref.find_first_of("/?#") > colon) return ref;  // has a scheme
  auto schemeEnd = base.find("://");
  if (schemeEnd == std::string::npos) return ref;
  if (ref.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + ref;
  auto pathStart = base.find('/', schemeEnd + 3);
  std::string origin = base.substr(0, pathStart);
  if (!ref.empty() && ref[0] == '/') return origin + ref;
  // The query is cut off before the last slash is sought: base path /x/y?q=/z with ref n gives
  // /x/n.
  std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart, base.find_first_of("?#", pathStart) - pathStart);
  return origin + path.substr(0, path.rfind('/') + 1) + ref;
}

}  // namespace

bool FakeHttpClient::redirect(const std::string& location, int status) {
  if (pending_.empty()) return false;
  Pending& p = pending_.front();
  if (p.request.maxRedirects <= 0) return respond(p.id, HttpResponse{status, "", "", p.request.url});
  std::string target = resolveLocation(p.request.url, location);
  if (target.rfind("http://", 0) != 0 && target.rfind("https://", 0) != 0)
    return respond(p.id, HttpResponse{0, "", "bad_redirect"});
  // With maxRedirects 2, two redirects are followed and the third ends in this error.
  if (p.redirects >= p.request.maxRedirects) return respond(p.id, HttpResponse{0, "", "too_many_redirects"});
  ++p.redirects;
  p.request.url = target;
  sent_.push_back(p.request);
  return true;
}

void FakeHttpClient::deliver() {
  // Taken out first, so a callback may send and answer further requests without disturbing this
  // loop; those answers wait for the next deliver.
  auto ready = std::move(ready_);
  ready_.clear();
  for (auto& [fn, r] : ready)
    if (fn) fn(r);
}


nlohmann::json FakeExtensionContext::call(const std::string& function, const nlohmann::json& args) {
  // Recorded before the checks, so calls that throw are counted too.
  calls.push_back({function, args});
  if (disposed) throw ExtensionError("context disposed");
  if (failing.count(function)) throw ExtensionError(function + " failed");
  auto it = answers.find(function);
  return it == answers.end() ? nlohmann::json() : it->second;
}

void FakeExtensionContext::status(const std::string& code, const std::string& level) {
  // Runs a copy, so the handler may replace onStatus while it runs.
  if (auto h = onStatus) h(code, level);
}

std::vector<std::string> FakeExtensionContext::functions() const {
  std::vector<std::string> out;
  for (auto& c : calls) out.push_back(c.function);
  return out;
}

int FakeExtensionContext::count(const std::string& function) const {
  int n = 0;
  for (auto& c : calls) n += c.function == function;
  return n;
}

std::shared_ptr<ExtensionContext> FakeNativeExtensions::createContext(const std::string& id) {
  // Tested before the makers, so a refused id throws even when it was provided.
  if (refused.count(id)) throw ExtensionError("cannot create " + id);
  auto it = makers.find(id);
  return it == makers.end() ? nullptr : it->second();
}

void FakeNativeExtensions::provide(const std::string& id) {
  // The maker captures this and must not be used after this object is gone. Storing the context in
  // made keeps the raw pointer from latest valid.
  makers[id] = [this, id] {
    auto c = std::make_shared<FakeExtensionContext>();
    made[id].push_back(c);
    return c;
  };
}

FakeExtensionContext* FakeNativeExtensions::latest(const std::string& id) const {
  auto it = made.find(id);
  return it == made.end() || it->second.empty() ? nullptr : it->second.back().get();
}

}  // namespace rt
