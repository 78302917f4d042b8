#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "app/headless/HeadlessDriver.h"

namespace app {

// Runs a play script (docs/script.md), one command a line. The first failing `expect` or a
// bad line ends the run; the message names the file and line.
class ScriptRunner {
 public:
  // A script file longer than this is refused rather than read (a device file such as
  // /dev/zero never ends).
  static constexpr std::size_t kMaxScriptBytes = 4000000;

  explicit ScriptRunner(HeadlessDriver& driver) : d_(driver) {}

  // Returns 0 when every line ran and held, 1 otherwise. Output of `dump` and `print` goes to
  // `out`; failures to `err`.
  int run(const std::string& script, const std::string& fileName, std::ostream& out, std::ostream& err);
  int runFile(const std::string& path, std::ostream& out, std::ostream& err);

 private:
  bool line(const std::string& text, std::ostream& out, std::string& error);
  bool command(const std::vector<std::string>& w, std::ostream& out, std::string& error);
  HeadlessDriver& d_;
};

}  // namespace app
