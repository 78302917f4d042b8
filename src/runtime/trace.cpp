/*
 * Builds one line of text per event for the sinks, and for lines_ while recording; with neither,
 * event returns before building anything.
 */
#include "runtime/trace.h"

namespace rt {

std::string Trace::quote(const std::string& v) {
  // An empty value is quoted, so it shows as k="".
  bool plain = !v.empty();
  for (char c : v)
    if (c == ' ' || c == '"' || c == '=' || c == '\n' || c == '\t') plain = false;
  if (plain) return v;
  std::string out = "\"";
  for (char c : v) {
    // A backslash alone does not force quotes: a\b stays as it is, and is doubled only inside a
    // quoted value.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

void Trace::event(const std::string& name, std::initializer_list<Field> fields) {
  event(name, std::vector<Field>(fields));
}

void Trace::event(const std::string& name, const std::vector<Field>& fields) {
  if (!active()) return;
  std::string line = std::to_string(frame_ ? frame_() : 0) + " " + name;
  for (auto& [k, v] : fields) line += " " + k + "=" + quote(v);
  if (recording_) lines_.push_back(line);
  for (auto& s : sinks_) s(line);
}

}  // namespace rt
