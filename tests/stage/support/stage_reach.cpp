/*
 * Measures, with real pointer picks, whether a finger-sized square of each tap or drop area is
 * free. areasBelow walks the display tree and gathers the areas; unreachable then takes them one
 * at a time, shows the area through Revealed, samples it on a grid of 4-unit cells and searches
 * the grid for a full square. Revealed changes the live display tree, so its lifetime sets what
 * each pick can see, and the tree is back as it was before the next area is tested.
 */
#include "support/stage_reach.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "runtime/container.h"

namespace stagereach {

namespace {

// Adds a parent before its children. `self` is false just for the starting object, which is thus
// never listed itself; the recursion passes true.
void collect(const std::shared_ptr<rt::DisplayObject>& o, std::vector<std::shared_ptr<rt::DisplayObject>>& out,
             bool self) {
  if (self && (o->hasPointerListeners() || o->name().find("HitArea") != std::string::npos)) out.push_back(o);
  if (auto* c = o->asContainer())
    for (auto& child : c->children()) collect(child, out, true);
}

// Shows the area and its hidden ancestors and lets it take touches; puts all back when gone.
class Revealed {
 public:
  // mouse_ takes the old setting in the initialiser list, before the body overwrites it.
  explicit Revealed(rt::DisplayObject& area) : area_(area), mouse_(area.mouseEnabled()) {
    area.setMouseEnabled(true);
    for (rt::DisplayObject* o = &area; o; o = o->parent())
      if (!o->visible()) {
        hidden_.push_back(o);
        o->setVisible(true);
      }
  }
  ~Revealed() {
    for (auto* o : hidden_) o->setVisible(false);
    area_.setMouseEnabled(mouse_);
  }
  // A copy would put the area back a second time, and while the other is still in use.
  Revealed(const Revealed&) = delete;
  Revealed& operator=(const Revealed&) = delete;

 private:
  rt::DisplayObject& area_;
  bool mouse_;
  // Holds just the objects that were hidden, so the destructor leaves visible ancestors alone. The
  // pointers are plain: the objects must outlive this one.
  std::vector<rt::DisplayObject*> hidden_;
};

// Builds a dotted path from the leaf upwards, skipping unnamed objects and the root, and stops
// climbing once it exceeds 80 characters.
std::string describe(const rt::DisplayObject* o) {
  if (!o) return "nothing";
  std::string path;
  for (const rt::DisplayObject* p = o; p && p->parent(); p = p->parent()) {
    if (!p->name().empty()) path = path.empty() ? p->name() : p->name() + "." + path;
    if (path.size() > 80) break;
  }
  return path.empty() ? o->debugName() : path;
}

}  // namespace

std::vector<std::shared_ptr<rt::DisplayObject>> areasBelow(const std::shared_ptr<rt::DisplayObject>& root) {
  std::vector<std::shared_ptr<rt::DisplayObject>> out;
  if (root) collect(root, out, false);
  return out;
}

std::vector<std::string> unreachable(const rt::PointerInput& pointer,
                                     const std::vector<std::shared_ptr<rt::DisplayObject>>& areas,
                                     const rt::Rect& screen, const rt::DisplayObject* bar, double finger) {
  constexpr double kStep = 4;
  // Side of the square in grid cells, rounded up: 48 / 4 = 12.
  const int need = int(std::ceil(finger / kStep));
  std::vector<std::string> problems;
  for (auto& area : areas) {
    Revealed shown(*area);
    // A tap area beside it that lies inside it (a costume hanging in a doorway) comes with it.
    rt::Rect outer = area->boundsIn(nullptr);
    // Declared after `shown`, so these are put back first, while the area's ancestors are still
    // visible.
    std::vector<std::unique_ptr<Revealed>> nested;
    for (auto& other : areas) {
      if (other == area || other->parent() != area->parent() || !other->hasPointerListeners()) continue;
      rt::Rect r = other->boundsIn(nullptr);
      // Shared edges count as inside.
      if (r.x >= outer.x && r.y >= outer.y && r.right() <= outer.right() && r.bottom() <= outer.bottom())
        nested.push_back(std::make_unique<Revealed>(*other));
    }
    // A drop is judged by where the item is let go, whatever takes touches there; only the
    // item bar takes it back.
    const bool dropOnly = !area->hasPointerListeners();
    rt::Rect b = area->boundsIn(nullptr);
    if (b.width < finger || b.height < finger) {
      problems.push_back(describe(area.get()) + ": " + std::to_string(int(b.width)) + " x " +
                         std::to_string(int(b.height)) + " is smaller than a fingertip");
      continue;
    }
    const int cols = int(b.width / kStep), rows = int(b.height / kStep);
    // Usable points, and a running count of them to find a full square.
    std::vector<int> sum(std::size_t((cols + 1) * (rows + 1)), 0);
    // One extra row and column of zeros lead the table: at(c, r) is the number of usable points in
    // the first c columns and r rows.
    auto at = [&](int c, int r) -> int& { return sum[std::size_t(r * (cols + 1) + c)]; };
    std::map<std::string, int> blockers;
    int underBar = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // The middle of the cell: the first point lies 2 units in from the left and top.
        double x = b.x + (c + 0.5) * kStep, y = b.y + (r + 0.5) * kStep;
        bool ok = false;
        if (screen.contains(x, y)) {
          auto target = pointer.pick(x, y);
          ok = target && (target->isInside(area.get()) || (dropOnly && !(bar && target->isInside(bar))));
          if (!ok && target) {
            if (bar && target->isInside(bar))
              ++underBar;
            else
              ++blockers[describe(target.get())];
          }
        }
        // The block above and to the left is in both neighbours' counts, so it is taken off once.
        at(c + 1, r + 1) = (ok ? 1 : 0) + at(c, r + 1) + at(c + 1, r) - at(c, r);
      }
    bool fits = false;
    for (int r = need; r <= rows && !fits; ++r)
      for (int c = need; c <= cols && !fits; ++c)
        fits = at(c, r) - at(c - need, r) - at(c, r - need) + at(c - need, r - need) == need * need;
    if (fits) continue;
    std::string why;
    if (underBar > 0) why = "the raised item bar";
    // Names just the clip that blocks the most points; on a tie, the first in name order.
    auto most = std::max_element(blockers.begin(), blockers.end(),
                                 [](auto& a, auto& b2) { return a.second < b2.second; });
    if (most != blockers.end()) why += (why.empty() ? "" : " and ") + most->first;
    if (why.empty()) why = "the edge of the screen";
    problems.push_back(describe(area.get()) + ": no fingertip of it is left free of " + why);
  }
  return problems;
}

}  // namespace stagereach
