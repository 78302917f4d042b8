// zanpo-pages: the program the game lays its web pages out in. The layout engine is not
// safe on every page (some loop for ever, some take all memory), so it runs here, where the
// game can end it: the game starts one per web view, asks over the socket it hands down as
// a file descriptor, and kills it when an answer is late (docs/ads.md).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "desktop/freetype_text_rasterizer.h"
#include "desktop/page_protocol.h"
#include "desktop/page_server.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZANPO_PAGES_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANPO_PAGES_SANITIZED 1
#endif
#endif

namespace {

bool writeAll(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += std::size_t(n);
  }
  return true;
}

void limitMemory(long megabytes) {
  rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);  // a page that crashes the engine leaves no core behind
#ifndef ZANPO_PAGES_SANITIZED
  // Heap and other private memory: a page past it fails its allocation here, not the game.
  // (The sanitizers' shadow memory would not fit in it.)
  if (megabytes > 0) {
    rlimit data{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
    ::setrlimit(RLIMIT_DATA, &data);
  }
#else
  (void)megabytes;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  int fd = -1;
  long memoryMb = 0;
  std::string font;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i], value = argv[i + 1];
    if (key == "--fd") fd = std::atoi(value.c_str());
    else if (key == "--memory-mb") memoryMb = std::atol(value.c_str());
    else if (key == "--font") font = value;
  }
  if (fd < 0) {
    std::cerr << "zanpo-pages: the game starts this program for its web pages; it is not run by hand\n";
    return 2;
  }
  // Ends with the game, whichever way the game ends.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() == 1) return 0;
  limitMemory(memoryMb);
  if (!font.empty()) desktop::useJapaneseText(font);

  desktop::pages::PageServer server;
  desktop::pages::FrameReader reader(desktop::pages::kMaxRequestFrame);
  std::string buf(64 * 1024, '\0');
  for (;;) {
    ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;  // the game closed the socket
    reader.append(buf.data(), std::size_t(n));
    std::string message;
    bool bad = false;
    while (reader.next(message, bad)) {
      desktop::pages::Request request;
      if (!desktop::pages::decode(message, request)) return 2;
      std::string reply;
      try {
        reply = desktop::pages::frame(desktop::pages::encode(server.handle(request)));
      } catch (const std::exception&) {
        return 3;  // out of memory past the limit: the game sees the end and fails the page
      }
      if (!writeAll(fd, reply)) return 0;
    }
    if (bad) return 2;
  }
}
