/*
 * Runs HTTP transfers on one worker thread over a curl multi handle and hands the replies to
 * whichever thread calls deliver(). send() files the callback and queues a job; run() turns jobs
 * into transfers and drives them, and finishTransfer() queues each result for deliver() to match
 * with its callback. `mutex_` guards the queues, the cancelled ids, the stop flag and the wake
 * function. `callbacks_` is used without it, so send(), cancel() and deliver() belong on one
 * thread. `transfers_` is the worker's until the destructor has joined it.
 */
#include "desktop/CurlHttpClient.h"

#include <utility>

#include "desktop/curl_library.h"
#include "runtime/event_guard.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

namespace desktop {

namespace {

// Scheme, host and path of an address, without the query: enough to tell which request
// failed, and never the ids that some requests carry in their query.
std::string addressForLog(const std::string& url) {
  auto cut = url.find_first_of("?#");
  return cut == std::string::npos ? url : url.substr(0, cut);
}

// `status` is the last status line curl read (0 when none was).
std::string errorName(CURLcode code, bool tooLarge, bool following, const std::string& url, long status) {
  // Curl reports a refused chunk as a plain write error, which would fall through to "io", so the
  // flag is checked first.
  if (tooLarge) return "too_large";
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      if (!rt::UrlOpener::isWebAddress(url)) return "bad_url";
      // The caller's address was http or https: a scheme refused now is either a redirect's
      // target (refused with the 3xx that named it, and never fetched) or a reply that is no
      // HTTP at all (curl takes a garbage status line for HTTP/0.9, which it refuses).
      return following && status >= 300 && status < 400 ? "bad_redirect" : "bad_reply";
    case CURLE_WEIRD_SERVER_REPLY:
      return "bad_reply";
    case CURLE_PARTIAL_FILE:
      return "short_body";
    case CURLE_TOO_MANY_REDIRECTS:
      return "too_many_redirects";
    case CURLE_OPERATION_TIMEDOUT:
      return "timeout";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return "connect";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return "security";
    case CURLE_URL_MALFORMAT:
      return "bad_url";
    default:
      return "io";
  }
}

}  // namespace

// A request under way. Curl holds its address as the write callback's user data, so it lives
// behind a unique_ptr and stays put while the transfer runs.
struct CurlHttpClient::Transfer {
  const CurlApi* curl = nullptr;
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string url;
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
  bool following = false;

  // The easy handle still refers to the header list, so it goes first; by then it must be out of
  // the multi handle.
  ~Transfer() {
    if (easy) curl->easy_cleanup(easy);
    if (headers) curl->slist_free_all(headers);
  }

  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // A body may reach the limit but not pass it: with a limit of 1000 and 900 bytes held, 100
    // more are kept and 101 end the transfer.
    if (t->body.size() + n > t->limit) {
      t->tooLarge = true;
      return 0;  // makes curl end the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(std::move(options)) {
  if (!options_.library) options_.library = CurlLibrary::system();
}

// The worker is joined before `transfers_` is touched, since until then the map is its own. Each
// easy handle then leaves the multi handle before clear() frees it, and the multi handle goes
// last. Callbacks still waiting are dropped unrun.
CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
  if (worker_.joinable()) worker_.join();
  for (auto& [easy, t] : transfers_) curl_->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
  transfers_.clear();
  if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

bool CurlHttpClient::start() {
  // The first outcome stands: after a failure, later calls return false without trying again.
  if (started_) return multi_ != nullptr;
  started_ = true;
  const CurlApi* curl = options_.library->api();
  if (!curl) return false;  // the library said why
  multi_ = curl->multi_init();
  if (!multi_) {
    rt::logMessage("http: cannot start transfers, requests fail");
    return false;
  }
  // Set before the thread that reads it exists, and together with a non-null `multi_`, so `multi_`
  // alone tells other methods whether `curl_` may be used.
  curl_ = curl;
  worker_ = std::thread([this] { run(); });
  return true;
}

void CurlHttpClient::queueReply(RequestId id, rt::HttpResponse response) {
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.push_back(Done{id, std::move(response)});
    // Copied out and called after unlocking, so a wake function that calls back into the client
    // does not deadlock.
    wake = wake_;
  }
  readyCv_.notify_all();
  if (wake) wake();
}

std::shared_ptr<CurlHttpClient> CurlHttpClient::install(rt::Runtime& runtime) { return install(runtime, Options{}); }

std::shared_ptr<CurlHttpClient> CurlHttpClient::install(rt::Runtime& runtime, Options options) {
  auto client = std::make_shared<CurlHttpClient>(std::move(options));
  runtime.setHttp(client);
  client->attach(runtime);
  return client;
}

void CurlHttpClient::attach(rt::Runtime& runtime) {
  // Weak, so the event source does not keep the client alive. The client must already be held by a
  // shared_ptr, or the pointer is empty and nothing is delivered.
  std::weak_ptr<CurlHttpClient> weak = weak_from_this();
  runtime.addEventSource([weak] {
    if (auto self = weak.lock()) self->deliver();
  });
}

rt::HttpClient::RequestId CurlHttpClient::send(const rt::HttpRequest& request,
                                               std::function<void(const rt::HttpResponse&)> done) {
  RequestId id = next_++;
  callbacks_[id] = std::move(done);
  if (!start()) {
    // Answered on the runtime's next turn, as any failed request is.
    queueReply(id, rt::HttpResponse{0, "", "no_http_library"});
    return id;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(Job{id, request});
  }
  curl_->multi_wakeup(static_cast<CURLM*>(multi_));
  return id;
}

void CurlHttpClient::cancel(RequestId id) {
  // An id that is unknown or already answered stops here. Erasing the callback is what silences
  // the request: a reply already queued finds no callback in deliver().
  if (callbacks_.erase(id) == 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.insert(id);
  }
  if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
}

std::size_t CurlHttpClient::deliver() {
  std::deque<Done> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken whole so that handlers run unlocked and may call send() or cancel(); replies that
    // arrive meanwhile wait for the next call.
    batch.swap(ready_);
  }
  std::size_t ran = 0;
  for (auto& d : batch) {
    auto it = callbacks_.find(d.id);
    if (it == callbacks_.end()) continue;  // cancelled meanwhile
    // Moved out and erased before the call, because the handler may change `callbacks_` by sending
    // again.
    auto fn = std::move(it->second);
    callbacks_.erase(it);
    // One reply's handler that fails must not lose the replies after it.
    if (fn) rt::guardEvent("an HTTP reply", [&] { fn(d.response); });
    ++ran;
  }
  return ran;
}

bool CurlHttpClient::waitForReply(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  return readyCv_.wait_for(lock, limit, [this] { return !ready_.empty(); });
}

void CurlHttpClient::setWakeup(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(mutex_);
  wake_ = std::move(wake);
}

// ---- worker thread

void CurlHttpClient::startJob(Job job) {
  auto t = std::make_unique<Transfer>();
  t->curl = curl_;
  t->id = job.id;
  t->url = job.request.url;
  t->limit = options_.maxBodyBytes;
  t->following = job.request.maxRedirects > 0;
  CURL* e = curl_->easy_init();
  t->easy = e;
  if (!e) {
    queueReply(job.id, rt::HttpResponse{0, "", "io"});
    return;
  }
  curl_->easy_setopt(e, CURLOPT_URL, job.request.url.c_str());
  curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Redirects only when the request asks: the game's own services must see the server's answer.
  curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->following ? 1L : 0L);
  if (t->following) curl_->easy_setopt(e, CURLOPT_MAXREDIRS, long(job.request.maxRedirects));
  curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, options_.verifyTls ? 1L : 0L);
  curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, options_.verifyTls ? 2L : 0L);
  if (!options_.caFile.empty()) curl_->easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
  curl_->easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
  curl_->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (job.request.timeoutMs > 0) {
    curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, long(job.request.timeoutMs));
    long connect = options_.connectTimeoutMs;
    // The connect limit is held within the whole request's: with a request timeout of 3000, a
    // setting of 10000 or 0 becomes 3000 and 2000 stays.
    if (connect <= 0 || connect > job.request.timeoutMs) connect = job.request.timeoutMs;
    curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connect);
  } else if (options_.connectTimeoutMs > 0) {
    curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  }
  bool expectGiven = false;
  for (auto& [name, value] : job.request.headers) {
    std::string line = name + ": " + value;
    t->headers = curl_->slist_append(t->headers, line.c_str());
    if (curl_->strequal(name.c_str(), "Expect")) expectGiven = true;
  }
  // No "Expect: 100-continue" handshake before larger bodies (a save upload): some servers
  // never answer it, and it costs a round trip or a second of waiting.
  if (job.request.method == "POST" && !expectGiven) t->headers = curl_->slist_append(t->headers, "Expect:");
  // Curl does not copy the list, so the Transfer owns it until the easy handle is gone.
  if (t->headers) curl_->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (job.request.method == "POST") {
    curl_->easy_setopt(e, CURLOPT_POST, 1L);
    // The size has to come before the copy: curl then copies that many bytes instead of stopping
    // at the first zero byte. A copy is needed because `job` ends with this method.
    curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(job.request.body.size()));
    curl_->easy_setopt(e, CURLOPT_COPYPOSTFIELDS, job.request.body.c_str());
  } else {
    curl_->easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
  curl_->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_->easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_->multi_add_handle(static_cast<CURLM*>(multi_), e);
  transfers_[e] = std::move(t);
}

void CurlHttpClient::finishTransfer(void* easy, int code) {
  auto it = transfers_.find(easy);
  if (it == transfers_.end()) return;
  Transfer& t = *it->second;
  rt::HttpResponse r;
  auto cc = static_cast<CURLcode>(code);
  if (cc == CURLE_OK) {
    long status = 0;
    curl_->easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    r.body = std::move(t.body);
    // The address as the caller wrote it unless a redirect moved it (curl's own spelling of
    // an address may differ from the caller's).
    long hops = 0;
    char* answered = nullptr;
    curl_->easy_getinfo(static_cast<CURL*>(easy), CURLINFO_REDIRECT_COUNT, &hops);
    curl_->easy_getinfo(static_cast<CURL*>(easy), CURLINFO_EFFECTIVE_URL, &answered);
    r.url = hops > 0 && answered ? answered : t.url;
  } else {
    long status = 0;
    curl_->easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &status);
    r.error = errorName(cc, t.tooLarge, t.following, t.url, status);
    rt::logMessage("http: " + addressForLog(t.url) + " failed: " + r.error + " (" + curl_->easy_strerror(cc) + ")");
  }
  // Erasing the entry destroys `t` and frees the easy handle, so the id is saved first and the
  // handle taken out of the multi handle.
  RequestId id = t.id;
  curl_->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
  transfers_.erase(it);
  queueReply(id, std::move(r));
}

// Ends a transfer without queueing a reply; an id that already finished is simply not found.
void CurlHttpClient::dropTransfer(RequestId id) {
  for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
    if (it->second->id == id) {
      curl_->multi_remove_handle(static_cast<CURLM*>(multi_), it->first);
      transfers_.erase(it);
      return;
    }
  }
}

void CurlHttpClient::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::deque<Job> jobs;
    std::set<RequestId> cancels;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      jobs.swap(incoming_);
      cancels.swap(cancelled_);
    }
    for (auto& job : jobs) {
      // A request cancelled before the worker saw it is never started.
      if (cancels.erase(job.id)) continue;
      startJob(std::move(job));
    }
    for (RequestId id : cancels) dropTransfer(id);

    int running = 0;
    curl_->multi_perform(multi, &running);
    int left = 0;
    // finishTransfer() removes the handle, which invalidates `msg`, so both values are read for
    // the call and `msg` is not used after it.
    while (CURLMsg* msg = curl_->multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) finishTransfer(msg->easy_handle, int(msg->data.result));
    }
    // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent before the
    // poll starts still ends it, so a job queued since the swap above does not wait.
    curl_->multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace desktop
