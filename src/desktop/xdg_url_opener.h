#pragma once
#include <string>
#include <vector>

#include "runtime/services.h"

namespace desktop {

// Opens web addresses in the player's browser through xdg-open, started directly (no shell),
// with the address as its one argument. Only http:// and https:// addresses are passed on;
// anything else (file:, javascript:, custom schemes, text with spaces or control characters)
// is refused and logged, so a link from a server can never start another program.
class XdgUrlOpener : public rt::UrlOpener {
 public:
  explicit XdgUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  void open(const std::string& url) override;

  // Addresses handed on and refused (for tests and the trace).
  const std::vector<std::string>& opened() const { return opened_; }
  int refusedCount() const { return refused_; }

 private:
  std::string program_;
  std::vector<std::string> opened_;
  int refused_ = 0;
};

}  // namespace desktop
