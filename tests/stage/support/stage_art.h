#pragma once
// Walks of the timeline data behind the stages' asset checks: where a clip can stand still,
// whether it stands on its last frame, and where a sound label would be heard over and over.
#include <set>
#include <string>
#include <vector>

#include "runtime/library.h"

namespace stageart {

// The symbol placed at a dotted instance path below `symbol`; empty when a step is missing.
std::string symbolAt(const rt::Library& lib, const std::string& symbol, const std::string& path);

// Frames on which the clip stops by its own actions (stop, stop and hide, jump-and-stop
// targets).
std::set<int> stopFrames(const rt::Timeline& t);

// Frames on which a clip can stand still: its stop frames, frame 1 (where code parks a clip
// that waits for later) and its last frame (where code puts set poses).
std::set<int> standingFrames(const rt::Timeline& t);

// True when the clip's last frame stops it (so a stage waiting for the last frame sees it on
// every later tick).
bool standsOnLastFrame(const rt::Library& lib, const std::string& symbol);

// Every symbol reachable from `root` through placements, root included.
std::vector<std::string> reachable(const rt::Library& lib, const std::string& root);

// "symbol: label at frame N" for each sound label (one of `soundLabels`) that sits on a frame
// where its clip can stand still, in any symbol reachable from root.
std::vector<std::string> soundLabelsOnStandingFrames(const rt::Library& lib, const std::string& root,
                                                     const std::set<std::string>& soundLabels);

// The frame carrying `label` in the symbol, 0 when none.
int labelFrame(const rt::Library& lib, const std::string& symbol, const std::string& label);

// Whether the symbol's frame has an action of the kind (and child path, for child actions).
bool hasAction(const rt::Library& lib, const std::string& symbol, int frame, rt::FrameAction::Kind kind,
               const std::string& path = "");

}  // namespace stageart
