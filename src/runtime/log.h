#pragma once
#include <functional>
#include <string>

namespace rt {

// Developer log: one line per message. Tests can capture it; the app prints it to stderr.
// Never log save keys, ids or user ids.
void logMessage(const std::string& line);
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace rt
