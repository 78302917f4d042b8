#include "portal_server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

namespace devserver {

PortalServer::PortalServer() : PortalServer(Options{}) {}

PortalServer::PortalServer(Options options) : options_(options), server_(std::make_unique<httplib::Server>()) {
  // Uploads carry a whole save database as Base64.
  server_->set_payload_max_length(64u * 1024u * 1024u);
  // Short keep-alive so that stopping never waits long for an idle client.
  server_->set_keep_alive_timeout(1);
  // A reply's head and body go out at once: with Nagle's algorithm a reused connection waits
  // for the client's delayed acknowledgement, some 40 ms a request.
  server_->set_tcp_nodelay(true);
  // A connection keeps its thread while it is kept alive: enough threads for every picture of
  // every view at once, as a real server has.
  server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
  auto handle = [this](const httplib::Request& hr, const std::string& body, httplib::Response& res) {
    Request req;
    req.method = hr.method;
    req.target = hr.target;
    auto q = hr.target.find('?');
    req.path = q == std::string::npos ? hr.target : hr.target.substr(0, q);
    if (q != std::string::npos) {
      std::string query = hr.target.substr(q + 1);
      // The game's addresses end their path in "?" and then add "?xram=...".
      while (!query.empty() && query.front() == '?') query.erase(0, 1);
      req.query = parseForm(query);
    }
    req.body = body;
    auto type = hr.get_header_value("Content-Type");
    if (type.empty() || type.find("application/x-www-form-urlencoded") != std::string::npos)
      req.form = parseForm(body);
    Reply r = dispatch(req);
    res.status = r.status;
    res.set_content(r.body, r.contentType.c_str());
    if (!r.location.empty()) res.set_header("Location", r.location);
    if (options_.verbose) std::fprintf(stderr, "devserver: %s %s -> %d\n", req.method.c_str(), req.path.c_str(), r.status);
  };
  server_->Get(".*", [handle](const httplib::Request& hr, httplib::Response& res) { handle(hr, std::string(), res); });
  // Bodies are read here rather than by the library, which caps form bodies at 8 KB (an
  // upload is a whole save database).
  server_->Post(".*", [handle](const httplib::Request& hr, httplib::Response& res, const httplib::ContentReader& read) {
    std::string body;
    read([&body](const char* data, size_t n) {
      body.append(data, n);
      return true;
    });
    handle(hr, body, res);
  });
}

PortalServer::~PortalServer() { stop(); }

void PortalServer::route(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[path] = std::move(handler);
}

int PortalServer::start() {
  if (thread_.joinable()) return port_;
  int port = options_.port;
  if (port == 0) {
    port = server_->bind_to_any_port("127.0.0.1");
  } else if (!server_->bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) return port_ = -1;
  port_ = port;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Serving starts on that thread; a stop() before it runs would be lost and the join would
  // wait for ever, so wait for it here (the socket is bound, so this is quick).
  for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void PortalServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  heldCv_.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string PortalServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void PortalServer::setOverride(const std::string& path, Override o) {
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_[path] = std::move(o);
}

void PortalServer::clearOverrides() {
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_.clear();
}

void PortalServer::clearOverride(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_.erase(path);
}

void PortalServer::releaseHeld() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++releaseGen_;
  }
  heldCv_.notify_all();
}

int PortalServer::heldCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

std::vector<Request> PortalServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

void PortalServer::clearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  seen_.clear();
}

Reply PortalServer::dispatch(const Request& req) {
  Handler handler;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    seen_.push_back(req);
    auto o = overrides_.find(req.path);
    if (o != overrides_.end()) {
      if (o->second.kind == Override::Kind::Fixed) return Reply{o->second.status, o->second.body};
      // Hang: hold the request until released or the server stops.
      ++held_;
      unsigned gen = releaseGen_;
      heldCv_.wait(lock, [&] { return stopping_ || releaseGen_ != gen; });
      --held_;
      return Reply{503, ""};
    }
    auto it = routes_.find(req.path);
    if (it == routes_.end()) return Reply{404, "not found"};
    handler = it->second;
  }
  return handler(req);
}

}  // namespace devserver
