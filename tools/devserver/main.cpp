// A local stand-in for the maker's portal server, for playing and testing without the
// real one. Listens on 127.0.0.1 only.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "endpoints.h"
#include "pending_save.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

void usage() {
  std::fprintf(stderr,
               "usage: zanpo-devserver [--port N] [--data DIR] [--pending-save STORAGE] [--fail|--garbage|--silent PATH]...\n"
               "                       [--no-videos] [--ads MODE] [--ng-list ENCODING] [--quiet] [--stop-on-eof]\n"
               "  --port N                port on 127.0.0.1 (default 8080; 0 = any free port)\n"
               "  --data DIR              keep the transfers in DIR (default: in memory only)\n"
               "  --pending-save STORAGE  open a transfer and mark the game's save in STORAGE as\n"
               "                          waiting for it (the game must not be running)\n"
               "  --fail PATH             PATH answers 500 (repeatable)\n"
               "  --garbage PATH          PATH answers 200 with a body that is no answer\n"
               "  --silent PATH           PATH never answers (held until the server stops)\n"
               "  --no-videos             the video unit ids say there are none\n"
               "  --ads MODE              how the ad and own-app pages answer: ok (default), error\n"
               "                          (a 404 page), untitled (no title), silent (no answer),\n"
               "                          redirect (moved pages), redirect-loop, redirect-file, or a\n"
               "                          hostile page: deep-tags, deep-divs, nested-tables,\n"
               "                          deep-tables, huge-span, style-table, open-comment,\n"
               "                          broken-media, slow-style, big-pictures, png-bomb\n"
               "  --ng-list ENCODING      the ad exclusion list is not UTF-8: shift-jis, latin-1 or\n"
               "                          random (bytes)\n"
               "  --quiet                 no line per request\n"
               "  --stop-on-eof           stop when standard input reaches its end (the game that\n"
               "                          started the server holds the other end of a pipe)\n");
}
}  // namespace

int main(int argc, char** argv) {
  devserver::PortalServer::Options opts;
  opts.port = 8080;
  opts.verbose = true;
  std::string dataDir;
  std::string pendingSave;
  bool stopOnEof = false;
  devserver::AdPages::Mode adMode = devserver::AdPages::Mode::Normal;
  std::vector<std::pair<std::string, devserver::Override>> overrides;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      char* end = nullptr;
      long p = std::strtol(argv[++i], &end, 10);
      if (!end || *end || p < 0 || p > 65535) {
        usage();
        return 2;
      }
      opts.port = int(p);
    } else if (a == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (a == "--pending-save" && i + 1 < argc) {
      pendingSave = argv[++i];
    } else if (a == "--ads" && i + 1 < argc) {
      if (!devserver::AdPages::parseMode(argv[++i], adMode)) {
        usage();
        return 2;
      }
    } else if ((a == "--fail" || a == "--garbage" || a == "--silent") && i + 1 < argc) {
      // Failures on purpose, per path: a server error, a body that is no answer, no answer.
      devserver::Override o;
      if (a == "--fail") o = {devserver::Override::Kind::Fixed, 500, "server error"};
      else if (a == "--garbage") o = {devserver::Override::Kind::Fixed, 200, "\x01%%&&==<html>garbage"};
      else o = {devserver::Override::Kind::Hang, 0, ""};
      overrides.emplace_back(argv[++i], o);
    } else if (a == "--ng-list" && i + 1 < argc) {
      std::string body;
      if (!devserver::hostileNgList(argv[++i], body)) {
        usage();
        return 2;
      }
      overrides.emplace_back(devserver::kNgListPath, devserver::Override{devserver::Override::Kind::Fixed, 200, body});
    } else if (a == "--no-videos") {
      overrides.emplace_back("/api_v1/get_max.php", devserver::Override{devserver::Override::Kind::Fixed, 200, "&chd=0"});
    } else if (a == "--quiet") {
      opts.verbose = false;
    } else if (a == "--stop-on-eof") {
      stopOnEof = true;
    } else {
      usage();
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }

  // Before the address is printed: whoever reads it may stop the server at once. The two
  // signals stay blocked (in the server's threads too) except inside sigsuspend below, so
  // none can slip in between the check and the wait.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  sigset_t stopSignals, waitMask;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, &waitMask);

  if (!dataDir.empty()) {
    // One server at a time keeps its files in a folder (two would overwrite each other's
    // index). The lock goes with the process.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string lockPath = (std::filesystem::path(dataDir) / "devserver.lock").string();
    int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
      std::fprintf(stderr, "devserver: %s\n",
                   lock < 0 ? ("cannot use the folder " + dataDir).c_str()
                            : ("another server keeps its files in " + dataDir).c_str());
      return 1;
    }
  }
  devserver::TransferStore transfers(dataDir);
  devserver::PortalServer server(opts);
  devserver::addTransferEndpoints(server, transfers);
  devserver::addPortalPageEndpoints(server, "zanpo")->setMode(adMode);
  devserver::addServiceEndpoints(server);
  for (auto& [path, o] : overrides) server.setOverride(path, o);
  if (!pendingSave.empty()) {
    auto codes = transfers.issue("167");
    std::string error;
    if (!transfers.upload(codes.savekey, codes.randId, "167", "seeded by --pending-save") ||
        !devserver::markPendingSave(pendingSave, codes.savekey, codes.randId, error)) {
      std::fprintf(stderr, "devserver: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "devserver: the save in %s now waits for a transfer; the game shows it at its first scene change\n",
                 pendingSave.c_str());
  }
  if (server.start() < 0) {
    std::fprintf(stderr, "devserver: cannot listen on 127.0.0.1:%d\n", opts.port);
    return 1;
  }
  // The first line of standard output is the address, for scripts that start it on port 0.
  std::printf("%s\n", server.baseUrl().c_str());
  std::fflush(stdout);

  // With --stop-on-eof the server also ends when its input does: the process that started it
  // holds the pipe's other end, which closes however that process ends (even killed).
  while (!g_stop) {
    if (!stopOnEof) {
      sigsuspend(&waitMask);
      continue;
    }
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (ppoll(&in, 1, nullptr, &waitMask) <= 0) continue;  // a signal (or EINTR)
    char buf[256];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
  }
  server.stop();
  return 0;
}
