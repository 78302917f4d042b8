#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/container.h"
#include "runtime/runtime.h"

namespace rt {
class Shape;
class TextField;
}  // namespace rt

namespace desktop {

// A stand-in video as the portal describes it (JSON): how long it runs and the pictures it
// shows in turn, each a colour and a caption.
struct StandInVideo {
  struct Frame {
    std::uint32_t rgba = 0x335577ff;
    std::string caption;
  };
  std::string title;
  int seconds = 5;
  int frameMs = 500;
  std::vector<Frame> frames;

  // nullopt for anything that is not such a description (with the reason in `error`).
  static std::optional<StandInVideo> parse(const std::string& body, std::string& error);
};

// The desktop's mediation SDK: loads a unit's video from the portal, answers whether one is
// ready, and plays it as a full-screen overlay on top of the stage (window and headless
// alike). The overlay counts down; at zero the reward is earned and the video closes by
// itself; the close button ends it early. Reports go to the `report` handler of each play.
class VideoAds : public std::enable_shared_from_this<VideoAds> {
 public:
  enum class Kind { Reward, Interstitial };
  // What a video reports: "loaded", "loadFailed", "displayed", "started", "reward",
  // "completed", "hidden", "displayFailed".
  using Report = std::function<void(Kind kind, const std::string& unit, const std::string& what)>;

  VideoAds(rt::Runtime& runtime, std::string videoBase);
  ~VideoAds();

  // Loads the unit's video for the kind; the report "loaded" or "loadFailed" follows. After a
  // failed load the next one waits a little longer each time (2 s, 4 s, ... up to 60 s), as a
  // real SDK paces itself, so a missing video is not asked for in a tight loop.
  void load(Kind kind, const std::string& unit, Report report);
  bool isReady(Kind kind) const;
  // Shows the ready video; without one "displayFailed" follows.
  void show(Kind kind, Report report);
  bool showing() const { return bool(overlay_); }
  // The address of a unit's video.
  std::string videoAddress(const std::string& unit) const;

  // The overlay's parts, by instance name, for scripts and tests.
  static constexpr const char* OVERLAY_NAME = "_videoAdMC";
  static constexpr const char* CLOSE_NAME = "_videoCloseBtn";
  static constexpr const char* COUNT_NAME = "_videoCountTxt";

 private:
  struct Slot {
    std::string unit;
    std::optional<StandInVideo> video;
    bool loading = false;
    std::uint64_t request = 0;
    int failures = 0;
    std::uint64_t waitTimer = 0;
  };
  Slot& slot(Kind k) { return k == Kind::Reward ? reward_ : inter_; }
  const Slot& slot(Kind k) const { return k == Kind::Reward ? reward_ : inter_; }
  void fetch(Kind kind, Report report);
  void later(std::function<void()> fn);
  void openOverlay(Kind kind, const StandInVideo& video);
  void tickOverlay();
  void closeOverlay(bool earned);
  void redraw();

  rt::Runtime& runtime_;
  std::string videoBase_;
  Slot reward_, inter_;
  std::shared_ptr<VideoAds*> self_;

  // The video on screen.
  std::shared_ptr<rt::Container> overlay_;
  std::shared_ptr<rt::Shape> picture_;
  std::shared_ptr<rt::TextField> caption_, count_;
  Kind showingKind_ = Kind::Reward;
  std::string showingUnit_;
  Report showingReport_;
  StandInVideo showingVideo_;
  double elapsedMs_ = 0;
  std::uint64_t tickTimer_ = 0;
};

}  // namespace desktop
