#pragma once
// Whether a player's finger can reach a stage's tap areas and drop targets: the part of an
// area that lies on the screen, outside what covers it (the raised item bar, the header, the
// move buttons, other clips that take touches), must hold a square the size of a fingertip.
#include <memory>
#include <string>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/geometry.h"
#include "runtime/pointer_input.h"

namespace stagereach {

// Side of the square a fingertip needs, in stage units (about 5 mm on a phone held upright).
constexpr double kFinger = 48;

// The tap areas and drop targets below `root`: clips with pointer listeners and clips named
// as hit areas ("...HitArea..."), shown or not, in tree order.
std::vector<std::shared_ptr<rt::DisplayObject>> areasBelow(const std::shared_ptr<rt::DisplayObject>& root);

// One problem per area a finger cannot use, naming the area and what is in the way (empty
// when every area can be used). The area (and any hidden ancestor) is shown for the test and
// put back: a drop target or a later tap area is tested where it will be, together with the
// tap areas beside it that lie wholly inside it (shown with it, they leave it only a rim). Points
// outside `screen` (root coordinates) are out of reach. A point of a tap area is usable when
// the pick there goes to the area or into it; a point of a drop target (an area without
// listeners) when the pick does not go to `bar`, the item bar, which takes the item back.
std::vector<std::string> unreachable(const rt::PointerInput& pointer,
                                     const std::vector<std::shared_ptr<rt::DisplayObject>>& areas,
                                     const rt::Rect& screen, const rt::DisplayObject* bar = nullptr,
                                     double finger = kFinger);

}  // namespace stagereach
