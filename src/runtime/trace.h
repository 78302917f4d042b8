#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// The stream of notable events (docs/trace.md): one event a line, "<frame> <event> k=v ...".
// Values with spaces are quoted. Save keys, ids and user ids are never traced.
class Trace {
 public:
  using Field = std::pair<std::string, std::string>;
  using Sink = std::function<void(const std::string& line)>;

  void setFrameSource(std::function<std::uint64_t()> f) { frame_ = std::move(f); }
  void addSink(Sink s) { sinks_.push_back(std::move(s)); }
  void clearSinks() { sinks_.clear(); }
  // Keeps every line in memory as well (tests).
  void setRecording(bool on) { recording_ = on; }
  const std::vector<std::string>& lines() const { return lines_; }
  void clearLines() { lines_.clear(); }

  void event(const std::string& name, std::initializer_list<Field> fields = {});
  void event(const std::string& name, const std::vector<Field>& fields);
  bool active() const { return recording_ || !sinks_.empty(); }

  static std::string quote(const std::string& v);

 private:
  std::function<std::uint64_t()> frame_;
  std::vector<Sink> sinks_;
  std::vector<std::string> lines_;
  bool recording_ = false;
};

}  // namespace rt
