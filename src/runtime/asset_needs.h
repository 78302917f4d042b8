#pragma once
#include <string>
#include <vector>

namespace rt {

class Library;

// What the code keys on in the asset library, declared next to the code that uses it, so the
// asset check (tools/assetcheck, run by ./test) proves that every symbol, instance path,
// label, frame, bitmap and sound the code waits for exists: no step can wait for ever on a
// name the art lacks.
// A label that must come early enough: after the frame carrying `label` (at `path`, "" for
// the need's symbol), the clip at `lastOf`, started in the same tick, still runs at least
// `frames` frames before reaching its last frame (time for something the label starts, such
// as a slide of the view, to end first).
struct AssetLead {
  std::string path;
  std::string label;
  std::string lastOf;
  int frames = 0;
};

struct AssetNeed {
  std::string symbol;               // a clip symbol that must exist (may be empty)
  std::vector<std::string> paths;   // instance paths inside it (dotted)
  std::vector<std::string> labels;  // labels on the symbol itself, "path:LABEL" for a child's symbol
  int minFrames = 0;                // the symbol has at least this many frames
  std::vector<std::string> bitmaps; // library bitmaps
  std::vector<std::string> sounds;  // library sounds
  std::string owner;                // who needs it (for the report)
  std::vector<AssetLead> leads;     // labels that must come early enough (paths inside symbol)
};

// Registers needs at static initialisation: `static rt::AssetNeeds needs{{...}};`
class AssetNeeds {
 public:
  explicit AssetNeeds(AssetNeed need);
  static const std::vector<AssetNeed>& all();
  // Every unmet need, one message each.
  static std::vector<std::string> check(const Library& library);
  static std::vector<std::string> check(const Library& library, const std::vector<AssetNeed>& needs);
};

}  // namespace rt
