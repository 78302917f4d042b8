/*
 * Parses JSON from a stream or a string through one shared template that gives up on a document
 * nested past a limit.
 */
#include "runtime/bounded_json.h"

namespace rt {

namespace {

template <class Input>
nlohmann::json parse(Input& input, bool* tooDeep, int maxDepth) {
  bool deep = false;
  auto limit = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > maxDepth) deep = true;
    return !deep;
  };
  // The final false turns exceptions off, so malformed text comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(input, limit, false);
  if (tooDeep) *tooDeep = deep;
  return deep ? nlohmann::json(nlohmann::json::value_t::discarded) : doc;
}

}  // namespace

nlohmann::json parseBoundedJson(std::istream& in, bool* tooDeep, int maxDepth) { return parse(in, tooDeep, maxDepth); }

nlohmann::json parseBoundedJson(const std::string& text, bool* tooDeep, int maxDepth) {
  return parse(text, tooDeep, maxDepth);
}

}  // namespace rt
