/*
 * Collects the asset needs declared across the code and compares them with a library, returning a
 * message for each mismatch. AssetNeeds objects add to one shared list, and check goes through
 * each need's symbol, frames, paths, labels and leads, then its bitmaps and sounds. Paths, child
 * labels and leads are all resolved by symbolAt, which follows the placements from clip to clip.
 */
#include "runtime/asset_needs.h"

#include "runtime/library.h"

namespace rt {

namespace {
std::vector<AssetNeed>& registry() {
  // Built on first use, so static AssetNeeds objects in other source files can register whatever
  // order they are initialised in.
  static std::vector<AssetNeed> r;
  return r;
}

// The symbol placed at `path` inside `symbol`, or empty when a step is missing.
std::string symbolAt(const Library& lib, const std::string& symbol, const std::string& path, bool& found) {
  // Each round takes one name off the front: "a.b" looks for a in symbol, then for b in the symbol
  // placed as a. An empty path gives symbol itself. A path ending on a bitmap or text gives an
  // empty result with found true, so a caller that needs a clip must test both.
  std::string at = symbol, rest = path;
  found = true;
  while (!rest.empty()) {
    auto t = lib.timeline(at);
    if (!t) {
      found = false;
      return {};
    }
    auto dot = rest.find('.');
    std::string part = rest.substr(0, dot);
    rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
    const Placement* p = nullptr;
    // There is no early exit, so of several placements with the same name the last one counts.
    for (auto& pl : t->placements)
      if (pl.name == part) p = &pl;
    if (!p) {
      found = false;
      return {};
    }
    at = p->symbol;  // empty for bitmaps and text: fine at the end of a path only
    if (at.empty() && !rest.empty()) {
      found = false;
      return {};
    }
  }
  return at;
}
}  // namespace

AssetNeeds::AssetNeeds(AssetNeed need) { registry().push_back(std::move(need)); }

const std::vector<AssetNeed>& AssetNeeds::all() { return registry(); }

std::vector<std::string> AssetNeeds::check(const Library& library) { return check(library, registry()); }

std::vector<std::string> AssetNeeds::check(const Library& lib, const std::vector<AssetNeed>& needs) {
  std::vector<std::string> errors;
  for (auto& n : needs) {
    std::string who = (n.owner.empty() ? std::string("code") : n.owner) + ": ";
    if (!n.symbol.empty()) {
      auto t = lib.timeline(n.symbol);
      if (!t) {
        errors.push_back(who + "needs symbol " + n.symbol);
        // Nothing inside a missing symbol can be looked up; this also skips the need's bitmaps and
        // sounds.
        continue;
      }
      if (t->frames < n.minFrames)
        errors.push_back(who + n.symbol + " needs " + std::to_string(n.minFrames) + " frames, has " + std::to_string(t->frames));
      for (auto& p : n.paths) {
        bool found;
        symbolAt(lib, n.symbol, p, found);
        if (!found) errors.push_back(who + n.symbol + " needs child " + p);
      }
      for (auto& l : n.labels) {
        // "a.b:GO" asks for label GO on the clip at a.b, while plain "GO" is looked up on the
        // need's own symbol.
        auto colon = l.find(':');
        std::string sym = n.symbol, label = l;
        if (colon != std::string::npos) {
          bool found;
          sym = symbolAt(lib, n.symbol, l.substr(0, colon), found);
          label = l.substr(colon + 1);
          if (!found || sym.empty()) {
            errors.push_back(who + n.symbol + " needs a clip at " + l.substr(0, colon));
            continue;
          }
        }
        auto st = lib.timeline(sym);
        if (!st || st->frameOfLabel(label) == 0) errors.push_back(who + sym + " needs label " + label);
      }
      for (auto& lead : n.leads) {
        bool foundLabel = true, foundLast = true;
        std::string labelSym = lead.path.empty() ? n.symbol : symbolAt(lib, n.symbol, lead.path, foundLabel);
        std::string lastSym = symbolAt(lib, n.symbol, lead.lastOf, foundLast);
        auto lt = foundLabel ? lib.timeline(labelSym) : nullptr;
        auto et = foundLast ? lib.timeline(lastSym) : nullptr;
        // Frame 0 stands for a label that is not there, as in the label check above.
        int at = lt ? lt->frameOfLabel(lead.label) : 0;
        if (!lt || !et || at == 0) {
          errors.push_back(who + n.symbol + " needs label " + lead.label + " at " + lead.path + " and a clip at " +
                           lead.lastOf);
          continue;
        }
        // With the label at frame 10 and a lastOf clip of 30 frames, 20 frames remain: a lead of
        // 20 passes, one of 21 is reported.
        if (et->frames - at < lead.frames)
          errors.push_back(who + lead.label + " of " + labelSym + " stands at frame " + std::to_string(at) + ", " +
                           std::to_string(et->frames - at) + " frames before the last frame of " + lastSym +
                           "; it needs " + std::to_string(lead.frames));
      }
    }
    for (auto& b : n.bitmaps)
      if (!lib.hasBitmap(b)) errors.push_back(who + "needs bitmap " + b);
    for (auto& s : n.sounds)
      if (!lib.hasSound(s)) errors.push_back(who + "needs sound " + s);
  }
  return errors;
}

}  // namespace rt
