/*
 * Sends each log line to one replaceable sink shared by the whole process, which starts as a
 * writer to stderr; setting an empty function silences the log.
 */
#include "runtime/log.h"

#include <iostream>

#include "runtime/event_guard.h"

namespace rt {
namespace {
// Built on first use, so logging also works from other files' static initializers.
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> s = [](const std::string& line) {
    std::cerr << line << '\n';
  };
  return s;
}
}  // namespace

void logMessage(const std::string& line) {
  if (sink()) sink()(line);
}

void setLogSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

void logDroppedEvent(const char* what, const char* why) {
  logMessage(std::string("runtime: ") + what + " failed and was dropped: " + why);
}

}  // namespace rt
