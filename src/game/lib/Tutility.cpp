#include "game/lib/Tutility.h"

#include <vector>

#include "runtime/clip.h"
#include "runtime/container.h"

namespace {

void walk(rt::DisplayObject* o, bool play) {
  if (!o) return;
  if (auto* clip = dynamic_cast<rt::Clip*>(o)) {
    if (play) clip->play();
    else clip->stop();
  }
  auto* c = o->asContainer();
  if (!c) return;
  // A copy keeps every child alive and the walk stable even if a child's state change
  // makes its parent rearrange.
  std::vector<rt::DisplayObjectPtr> kids = c->children();
  for (auto& k : kids)
    if (k->asContainer()) walk(k.get(), play);
}

}  // namespace

void Tutility::toEnabled(rt::DisplayObject* clip, bool flag) {
  if (!clip) return;
  clip->setMouseEnabled(flag);
  if (auto* c = clip->asContainer()) c->setMouseChildren(flag);
}

void Tutility::_playAllMovieClips(rt::DisplayObject* container) { walk(container, true); }

void Tutility::_stopAllMovieClips(rt::DisplayObject* container) { walk(container, false); }
