#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "form.h"

namespace httplib {
class Server;
}

namespace devserver {

// One request as the server saw it. `target` is the raw request target, query included, so
// tests can check an address to the character.
struct Request {
  std::string method;
  std::string path;    // the target up to the first "?"
  std::string target;  // as sent
  Fields query;        // pairs of the query (a leading extra "?" is tolerated)
  Fields form;         // pairs of a form-encoded body
  std::string body;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  std::string location;  // sent as the Location header when not empty (redirects)
};

using Handler = std::function<Reply(const Request&)>;

// How a path answers instead of its handler (tests and trying out failures by hand).
struct Override {
  enum class Kind { Fixed, Hang };
  Kind kind = Kind::Fixed;
  int status = 200;
  std::string body;
};

// A small stand-in for the maker's portal server on loopback: routes by path, records what
// it was sent, and can be told to fail. Binds 127.0.0.1 only.
class PortalServer {
 public:
  struct Options {
    int port = 0;          // 0 = any free port
    bool verbose = false;  // one line per request on stderr (method, path, status)
  };

  PortalServer();
  explicit PortalServer(Options options);
  ~PortalServer();
  PortalServer(const PortalServer&) = delete;
  PortalServer& operator=(const PortalServer&) = delete;

  // Adds a handler for a path (without query), any method.
  void route(const std::string& path, Handler handler);

  // Binds and serves on a thread of its own. Returns the port, or -1 when binding failed.
  int start();
  // Releases requests held by a Hang override, then stops serving. Safe to call twice.
  void stop();
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/"
  std::string baseUrl() const;

  void setOverride(const std::string& path, Override o);
  void clearOverrides();
  void clearOverride(const std::string& path);
  // Lets requests held by a Hang override go (they are answered 503).
  void releaseHeld();
  // Requests currently held by a Hang override.
  int heldCount() const;

  std::vector<Request> requests() const;
  void clearRequests();

  // Answers a request as if it had come over the network (recorded, overrides applied).
  Reply handle(const Request& req) { return dispatch(req); }

 private:
  Reply dispatch(const Request& req);

  Options options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;

  mutable std::mutex mutex_;
  std::condition_variable heldCv_;
  std::map<std::string, Handler> routes_;
  std::map<std::string, Override> overrides_;
  std::vector<Request> seen_;
  int held_ = 0;
  unsigned releaseGen_ = 0;
  bool stopping_ = false;
};

}  // namespace devserver
