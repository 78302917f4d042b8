#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/services.h"
#include "runtime/timers.h"

class MySqlLite;

// The transport of the save-data transfer: one form POST at a time to the maker's portal
// server, with a 5 s limit, its reply read as form pairs. The store's two transfer
// operations (send a save, cancel a sent save) live here beside it.
class MyHTTP : public std::enable_shared_from_this<MyHTTP> {
 public:
  // What the callback of a request gets.
  struct Result {
    // 1 a reply came, 8 no reply within the limit, 9 the request failed.
    int as_stat = 0;
    // "complete", "timeout" or "error", to match.
    std::string http_stat;
    // The reply's pairs. The two transport fields above are the transport's own: a reply
    // pair of either name does not change them.
    std::map<std::string, std::string> fields;

    // A reply pair, or the empty text.
    std::string get(const std::string& name) const;
    // The server said yes: a reply came and its res_stat is exactly "ok".
    bool ok() const { return as_stat == 1 && get("res_stat") == "ok"; }
  };
  using Callback = std::function<void(const Result&)>;
  using Params = std::vector<std::pair<std::string, std::string>>;

  static constexpr double TIMEOUT_MS = 5000;
  // Request paths below the portal's root (each already ends in "?").
  inline static const std::string PATH_GET_KEY = "ikou_ver2/get_savekey.php?";
  inline static const std::string PATH_UPLOAD = "ikou_ver2/save_json.php?";
  inline static const std::string PATH_CANCEL = "ikou_ver2/save_can.php?";

  // `host` is the portal's base address with its scheme ("https://host/").
  explicit MyHTTP(std::string host);
  ~MyHTTP();
  MyHTTP(const MyHTTP&) = delete;
  MyHTTP& operator=(const MyHTTP&) = delete;

  // Sends a POST of `parameters` as form fields to host + path + the random/time query.
  // False, and nothing else happens (the callback is never called), while another request
  // is in flight or when there is no portal host. Otherwise the callback gets the result exactly once, on the frame thread.
  bool _request(const std::string& path, const Params& parameters, Callback callback);
  // True while a request is in flight.
  bool setuzokuchu() const { return setuzokuchu_; }
  const std::string& host() const { return host_; }

  // --- the store's transfer operations
  using SendCallback = std::function<void(int ok, const std::string& savekey, const std::string& rand_id)>;
  using CancelCallback = std::function<void(int ok)>;
  // Sends the save (the freshly copied backup file) and answers (1, key, id) or (0, "", "").
  static void sendSaveData(MySqlLite& so, SendCallback callback);
  // Cancels a sent save; answers 1 or 0. The store's keys are left to the caller.
  static void sendSaveCan(MySqlLite& so, const std::string& savekey, const std::string& rand_id,
                          CancelCallback callback);
  // The store's transport, made at its first transfer request and kept for the run.
  static std::shared_ptr<MyHTTP> transportFor(MySqlLite& so);
  // Forgets every store's transport (tests start each case afresh).
  static void resetTransports();

  // The portal's root address from Main's settings (scheme + "://" + domain + "/"; https
  // unless the settings say otherwise). Empty when no portal host is set (offline).
  static std::string portalBase();

  // --- helpers (also used by the dialog and the tests)
  // Percent-encoding of a form value (UTF-8 bytes; unreserved characters stay).
  static std::string urlEncode(const std::string& text);
  static std::string formBody(const Params& parameters);
  // Reply body to pairs: "a=1&b=2", percent-decoded; a "+" stays a "+".
  static std::map<std::string, std::string> parseReply(const std::string& body);
  // What a request's callback gets for an answer of the client: a reply (2xx) read as its
  // pairs, a time-out, or an error. Names and values that are not UTF-8 are cleaned (their
  // bad bytes replaced by U+FFFD) and `cleaned` is set.
  static Result resultOf(const rt::HttpResponse& response, bool* cleaned = nullptr);
  static std::string base64Encode(const std::string& bytes);
  // A save key (8) or id (4) as the server hands them out: letters and digits only.
  static bool isCode(const std::string& text, std::size_t length);
  // 16 letters a-z A-Z, each drawn uniformly.
  static std::string makeUserId();

 private:
  void finish(Result result);
  void onReply(std::uint64_t generation, const rt::HttpResponse& response);
  void onTimeout(std::uint64_t generation);

  std::string host_;
  bool setuzokuchu_ = false;
  Callback callback_;
  std::uint64_t generation_ = 0;
  rt::HttpClient::RequestId requestId_ = 0;
  rt::TimerQueue::TimerId timer_ = 0;
  std::string path_;  // of the request in flight, for the trace
};
