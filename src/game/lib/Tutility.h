#pragma once
#include <memory>

#include "runtime/display_object.h"

// Clip helpers used by every screen and stage: switching tap targets on and off and freezing
// or restarting whole animation trees.
class Tutility {
 public:
  Tutility() = delete;

  // Whether the clip and everything inside it take touches. A switched-off clip lets a press
  // fall through to its nearest ancestor that takes touches.
  static void toEnabled(rt::DisplayObject* clip, bool flag);
  static void toEnabled(const std::shared_ptr<rt::DisplayObject>& clip, bool flag) { toEnabled(clip.get(), flag); }

  // Plays (or stops) the object if it is a clip, then every clip inside it at any depth,
  // depth first, children from the back. Each clip goes on from the frame it stands on.
  static void _playAllMovieClips(rt::DisplayObject* container);
  static void _playAllMovieClips(const std::shared_ptr<rt::DisplayObject>& c) { _playAllMovieClips(c.get()); }
  static void _stopAllMovieClips(rt::DisplayObject* container);
  static void _stopAllMovieClips(const std::shared_ptr<rt::DisplayObject>& c) { _stopAllMovieClips(c.get()); }
};
