/*
 * Runs form POSTs one at a time for each store and builds the two save-transfer operations on
 * them. A request ends by reply, by the 5 s timer or by destruction; the first two meet in
 * `finish`, which frees the transport before it calls back. Sending a save chains two requests on
 * one transport: the first fetches a key pair, and its callback stores the pair, copies the save
 * and starts the upload. A generation number shared by the handlers keeps events of an ended
 * request from touching the next one.
 */
#include "game/system/MyHTTP.h"

#include "game/common/UrlVariables.h"

#include <cmath>
#include <random>

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "game/system/MySqlLite.h"
#include "runtime/log.h"
#include "runtime/runtime.h"
#include "runtime/utf8.h"

namespace {

// One transport per store for the run. Each remembers the Main it was made under, so that a
// store of a later Main (tests make several in one process) never meets a stale transport.
struct Transport {
  // Weak, so that this run-long map does not keep a finished Main alive.
  std::weak_ptr<rt::DisplayObject> main;
  std::shared_ptr<MyHTTP> http;
};
std::map<const MySqlLite*, Transport>& transports() {
  static std::map<const MySqlLite*, Transport> t;
  return t;
}

rt::Runtime* currentRuntime() {
  Main* main = Main::getInstance();
  return main ? &main->runtime() : nullptr;
}

// A refused request still answers its caller, one turn later, so that whoever waits on it
// (the dialog's overlay) is never left hanging.
void answerLater(std::function<void()> fn) {
  if (rt::Runtime* rt = currentRuntime()) rt->timers().setTimeout(0, std::move(fn));
}

std::string storedText(const MySqlLite& so, const std::string& key) {
  const StoreValue& v = so.get(key);
  return v.isNothing() ? std::string() : v.toString();
}

}  // namespace

// ---- Result

std::string MyHTTP::Result::get(const std::string& name) const {
  auto it = fields.find(name);
  return it == fields.end() ? std::string() : it->second;
}

// ---- helpers

MyHTTP::Result MyHTTP::resultOf(const rt::HttpResponse& response, bool* cleaned) {
  Result r;
  // A status outside 2xx, such as 404, counts as a failed request (9) and its body is not read. A
  // 2xx reply with an empty body is still "complete", but `ok()` is false for it because
  // `res_stat` is missing.
  if (response.error.empty() && response.status >= 200 && response.status < 300) {
    r.as_stat = 1;
    r.http_stat = "complete";
    std::string body = MyUtil::trim(response.body);
    if (!body.empty()) {
      for (auto& [name, value] : parseReply(body)) {
        if (name == "as_stat" || name == "http_stat") continue;
        // The fields reach the trace, the log and the dialog's texts: UTF-8 only.
        if (cleaned && (!rt::isUtf8(name) || !rt::isUtf8(value))) *cleaned = true;
        // Names that become equal through cleaning share one entry, and the one visited last wins.
        r.fields[rt::cleanUtf8(name)] = rt::cleanUtf8(value);
      }
    }
  } else if (response.error == "timeout") {
    r.as_stat = 8;
    r.http_stat = "timeout";
  } else {
    r.as_stat = 9;
    r.http_stat = "error";
  }
  return r;
}

std::string MyHTTP::urlEncode(const std::string& text) { return UrlVariables::encode(text); }

std::string MyHTTP::formBody(const Params& parameters) { return UrlVariables::formBody(parameters); }

std::map<std::string, std::string> MyHTTP::parseReply(const std::string& body) { return UrlVariables::decode(body); }

// Each 3 bytes become 4 letters of 6 bits: "Man" gives "TWFu". A remainder is padded with "=" to a
// full group of four, so "Ma" gives "TWE=" and "M" gives "TQ==".
std::string MyHTTP::base64Encode(const std::string& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters, the exact output
  // length.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // The step through `unsigned char` matters where `char` is signed: a byte of 0xFF would
  // otherwise widen to all one bits and spoil its neighbours in `n`.
  auto byte = [&](std::size_t k) { return unsigned(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    unsigned n = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
    out += abc[(n >> 18) & 63];
    out += abc[(n >> 12) & 63];
    out += abc[(n >> 6) & 63];
    out += abc[n & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned n = byte(i) << 16;
    if (rest == 2) n |= byte(i + 1) << 8;
    out += abc[(n >> 18) & 63];
    out += abc[(n >> 12) & 63];
    out += rest == 2 ? abc[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool MyHTTP::isCode(const std::string& text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text) {
    // Plain ASCII ranges, so the locale has no say, and a byte of a multi-byte character is
    // refused.
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

std::string MyHTTP::makeUserId() {
  static const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string id;
  // The bounds follow the table of 52 letters, where index 51 is "Z"; change both together.
  for (int i = 0; i < 16; ++i) id += letters[MyUtil::xGetRandom(0, 51)];
  return id;
}

// An empty answer makes a transport with an empty host, and `_request` then refuses every call.
std::string MyHTTP::portalBase() {
  Main* main = Main::getInstance();
  if (!main || main->domain.empty()) return "";  // offline build: no portal to ask
  return main->portalUrl("/");
}

// ---- transport

MyHTTP::MyHTTP(std::string host) : host_(std::move(host)) {}

// A request still in flight is cancelled here and its callback is dropped without being called.
MyHTTP::~MyHTTP() {
  if (!setuzokuchu_) return;
  if (rt::Runtime* rt = currentRuntime()) {
    rt->http().cancel(requestId_);
    rt->timers().cancel(timer_);
  }
}

bool MyHTTP::_request(const std::string& path, const Params& parameters, Callback callback) {
  if (setuzokuchu_) return false;
  rt::Runtime* rt = currentRuntime();
  if (!rt) return false;
  if (host_.empty()) {
    rt::logMessage("transfer: no portal host is set; nothing is sent");
    return false;
  }
  // State changes only after every refusal above, so a false return leaves a running request and
  // its callback untouched.
  setuzokuchu_ = true;
  callback_ = std::move(callback);
  // The handlers below carry this number. The first request gets 1, its `finish` moves the counter
  // to 2 and the next request gets 3, so a late event carrying 1 matches nothing.
  std::uint64_t generation = ++generation_;
  path_ = path;
  if (!path_.empty() && path_.back() == '?') path_.pop_back();

  auto wallMs = static_cast<std::int64_t>(std::floor(rt->clock().wallSeconds() * 1000.0));
  rt::HttpRequest req;
  req.method = "POST";
  req.url = host_ + path + "?xram=" + std::to_string(MyUtil::xGetRandom(1, 10000)) + "&xtime=" + std::to_string(wallMs);
  req.headers["Content-Type"] = "application/x-www-form-urlencoded";
  req.body = formBody(parameters);
  // Our own timer ends the request at 5 s; the client's limit only backs it up.
  req.timeoutMs = int(TIMEOUT_MS) + 5000;
  rt->trace().event("transfer.request", {{"path", path_}});

  // The object must be owned by a `shared_ptr`; otherwise this pointer is empty and neither
  // handler would ever finish the request. Being weak, it lets the transport be destroyed while
  // the timer or the client still holds a handler.
  std::weak_ptr<MyHTTP> weak = weak_from_this();
  timer_ = rt->timers().setTimeout(TIMEOUT_MS, [weak, generation] {
    if (auto self = weak.lock()) self->onTimeout(generation);
  });
  requestId_ = rt->http().send(req, [weak, generation](const rt::HttpResponse& r) {
    if (auto self = weak.lock()) self->onReply(generation, r);
  });
  return true;
}

void MyHTTP::onReply(std::uint64_t generation, const rt::HttpResponse& response) {
  if (!setuzokuchu_ || generation != generation_) return;  // ended already (time-out)
  if (rt::Runtime* rt = currentRuntime()) rt->timers().cancel(timer_);
  bool cleaned = false;
  Result r = resultOf(response, &cleaned);
  if (cleaned) rt::logMessage("transfer: the reply of " + path_ + " holds text that is not UTF-8; cleaned");
  if (r.as_stat == 9)
    rt::logMessage("transfer: " + path_ + " failed (" +
                   (response.error.empty() ? "status " + std::to_string(response.status) : response.error) + ")");
  finish(std::move(r));
}

void MyHTTP::onTimeout(std::uint64_t generation) {
  if (!setuzokuchu_ || generation != generation_) return;
  // Gives up the client's request too, as its own limit is 5 s longer.
  if (rt::Runtime* rt = currentRuntime()) rt->http().cancel(requestId_);
  rt::logMessage("transfer: " + path_ + " got no reply within 5 s");
  Result r;
  r.as_stat = 8;
  r.http_stat = "timeout";
  finish(std::move(r));
}

// The order matters because the callback may start the next request on this same transport, as the
// save upload does. The busy flag must be down by then or that request is refused, and the
// callback is moved to a local so that the new one can take its place while this one still runs.
// The trace comes first because a new request overwrites `path_`.
void MyHTTP::finish(Result result) {
  setuzokuchu_ = false;
  ++generation_;  // later events of this request are ignored
  auto cb = std::move(callback_);
  callback_ = nullptr;
  if (rt::Runtime* rt = currentRuntime())
    rt->trace().event("transfer.reply", {{"path", path_},
                                         {"as_stat", std::to_string(result.as_stat)},
                                         {"res_stat", result.get("res_stat")}});
  if (cb) cb(result);
}

// ---- the store's transfer operations

std::shared_ptr<MyHTTP> MyHTTP::transportFor(MySqlLite& so) {
  Main* main = Main::getInstance();
  auto& t = transports()[&so];
  // The expiry test also covers a missing Main, in which case a new transport is made on each
  // call. The host is read only here, so a transport keeps the address it was made with.
  if (!t.http || t.main.expired() || t.main.lock().get() != main) {
    t.http = std::make_shared<MyHTTP>(portalBase());
    t.main = main ? main->weak_from_this() : std::weak_ptr<rt::DisplayObject>();
  }
  return t.http;
}

// A transport that nobody else holds is destroyed here, which cancels its running request.
void MyHTTP::resetTransports() { transports().clear(); }

void MyHTTP::sendSaveData(MySqlLite& so, SendCallback callback) {
  auto http = transportFor(so);
  auto fail = [callback] {
    if (callback) callback(0, "", "");
  };
  // The callbacks below keep this bare pointer across both requests, so the store must outlive
  // them.
  MySqlLite* store = &so;

  // The old codes go first, so a send that fails before a new pair arrives leaves none behind.
  so["savekey"] = "";
  so["rand_id"] = "";
  so.flush();

  // Made once and flushed before the request, so later sends from this store show the server the
  // same id.
  std::string userId = storedText(so, "pm_user_id");
  if (userId.empty()) {
    userId = makeUserId();
    so["pm_user_id"] = userId;
    so.flush();
  }

  // The callback is stored inside the transport, so a `shared_ptr` captured here would make the
  // transport own itself while the request runs.
  std::weak_ptr<MyHTTP> weakHttp = http;
  auto afterKey = [store, weakHttp, callback, fail](const Result& r) {
    std::string savekey = r.get("savekey");
    std::string randId = r.get("rand_id");
    // "ok" alone is not enough: both codes must have their exact form before they replace anything
    // in the store.
    if (!r.ok() || !isCode(savekey, 8) || !isCode(randId, 4)) {
      if (r.ok()) rt::logMessage("transfer: the server's save key reply is malformed");
      fail();
      return;
    }
    (*store)["savekey"] = savekey;
    (*store)["rand_id"] = randId;
    // Written out before the copy below, so the uploaded save already holds its own key pair.
    store->flush();

    // The upload is the backup copy, so it must be a fresh copy of what was just written:
    // a failed copy or a frozen store would send an older save.
    store->backupEXE();
    if (store->isFrozen() || store->backupDue()) {
      rt::logMessage("transfer: the backup copy is not fresh; the save is not sent");
      fail();
      return;
    }
    auto bytes = store->readBackupFile();
    if (!bytes || bytes->empty()) {
      rt::logMessage("transfer: the backup file cannot be read; the save is not sent");
      fail();
      return;
    }
    auto http = weakHttp.lock();
    if (!http) {
      fail();
      return;
    }
    Params upload = {{"jsonStr", base64Encode(*bytes)},
                     {"savekey", savekey},
                     {"rand_id", randId},
                     {"app_id", std::to_string(Main::appID)}};
    // Accepted from inside the first request's callback because `finish` has already freed the
    // transport. If the upload fails, the caller gets 0 while the pair from the key reply stays
    // stored.
    bool sent = http->_request(PATH_UPLOAD, upload, [store, callback, fail](const Result& u) {
      std::string key = u.get("savekey");
      std::string id = u.get("rand_id");
      if (!u.ok() || !isCode(key, 8) || !isCode(id, 4)) {
        fail();
        return;
      }
      // The dialog shows the reply's codes and copies the stored ones: keep them the same.
      if (storedText(*store, "savekey") != key || storedText(*store, "rand_id") != id) {
        (*store)["savekey"] = key;
        (*store)["rand_id"] = id;
        store->flush();
      }
      if (callback) callback(1, key, id);
    });
    if (!sent) answerLater(fail);
  };

  Params getKey = {{"app_id", std::to_string(Main::appID)}, {"pm_user_id", userId}};
  // A refused request never calls `afterKey`, so the failure is answered here instead, on a later
  // turn like any other answer.
  if (!http->_request(PATH_GET_KEY, getKey, afterKey)) answerLater(fail);
}

void MyHTTP::sendSaveCan(MySqlLite& so, const std::string& savekey, const std::string& rand_id,
                         CancelCallback callback) {
  auto http = transportFor(so);
  Params params = {{"savekey", savekey}, {"rand_id", rand_id}, {"app_id", std::to_string(Main::appID)}};
  // A time-out, a failed request and a server's refusal all reach the caller as 0. The transport
  // outlives this function because the map holds it.
  bool sent = http->_request(PATH_CANCEL, params, [callback](const Result& r) {
    if (callback) callback(r.ok() ? 1 : 0);
  });
  if (!sent) answerLater([callback] {
      if (callback) callback(0);
    });
}
