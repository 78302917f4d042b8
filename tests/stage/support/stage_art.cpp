/*
 * Answers questions about library timelines by reading their placements, labels and actions,
 * without playing a clip. Two walks go from symbol to symbol, one along a named path, one over the
 * whole tree; the sound check joins the second with each found symbol's standing frames. A symbol
 * without a timeline gives an empty, false or zero answer.
 */
#include "support/stage_art.h"

#include <algorithm>

namespace stageart {

std::string symbolAt(const rt::Library& lib, const std::string& symbol, const std::string& path) {
  std::string at = symbol, rest = path;
  while (!rest.empty()) {
    auto t = lib.timeline(at);
    if (!t) return {};
    // For "a.b" the first round looks up "a" and leaves "b"; the second finds no dot, so the rest
    // becomes empty and the loop ends.
    auto dot = rest.find('.');
    std::string part = rest.substr(0, dot);
    rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
    std::string next;
    for (auto& p : t->placements)
      if (p.name == part) next = p.symbol;
    if (next.empty()) return {};
    at = next;
  }
  return at;
}

std::set<int> stopFrames(const rt::Timeline& t) {
  using K = rt::FrameAction::Kind;
  std::set<int> out;
  for (auto& [frame, list] : t.actions)
    for (auto& a : list) {
      if (a.kind == K::Stop || a.kind == K::StopHide) out.insert(frame);
      // A jump counts by its target: one on frame 5 that stops at frame 12 adds 12, not 5.
      if (a.kind == K::GotoAndStop) out.insert(a.label.empty() ? a.frame : t.frameOfLabel(a.label));
    }
  return out;
}

std::set<int> standingFrames(const rt::Timeline& t) {
  auto out = stopFrames(t);
  out.insert(1);
  out.insert(t.frames);
  return out;
}

bool standsOnLastFrame(const rt::Library& lib, const std::string& symbol) {
  auto t = lib.timeline(symbol);
  return t && stopFrames(*t).count(t->frames) > 0;
}

std::vector<std::string> reachable(const rt::Library& lib, const std::string& root) {
  std::vector<std::string> out;
  std::vector<std::string> todo{root};
  while (!todo.empty()) {
    std::string s = todo.back();
    todo.pop_back();
    // A symbol placed twice can be queued twice; this lists it once and ends the walk even if
    // placements form a loop.
    if (std::find(out.begin(), out.end(), s) != out.end()) continue;
    auto t = lib.timeline(s);
    if (!t) continue;
    out.push_back(s);
    for (auto& p : t->placements)
      if (!p.symbol.empty()) todo.push_back(p.symbol);
  }
  return out;
}

std::vector<std::string> soundLabelsOnStandingFrames(const rt::Library& lib, const std::string& root,
                                                     const std::set<std::string>& soundLabels) {
  std::vector<std::string> out;
  for (auto& s : reachable(lib, root)) {
    auto t = lib.timeline(s);
    // Not null here, as reachable lists only symbols with a timeline.
    auto standing = standingFrames(*t);
    for (auto& [frame, label] : t->labels)
      if (soundLabels.count(label) && standing.count(frame))
        out.push_back(s + ": " + label + " at frame " + std::to_string(frame));
  }
  return out;
}

int labelFrame(const rt::Library& lib, const std::string& symbol, const std::string& label) {
  auto t = lib.timeline(symbol);
  return t ? t->frameOfLabel(label) : 0;
}

bool hasAction(const rt::Library& lib, const std::string& symbol, int frame, rt::FrameAction::Kind kind,
               const std::string& path) {
  auto t = lib.timeline(symbol);
  if (!t) return false;
  auto it = t->actions.find(frame);
  if (it == t->actions.end()) return false;
  for (auto& a : it->second)
    if (a.kind == kind && (path.empty() || a.path == path)) return true;
  return false;
}

}  // namespace stageart
