/*
 * Loads short videos, described in JSON as timed coloured pictures with captions, and plays them
 * in an overlay on the stage. load() fills the slot of a kind through fetch() and parse(), show()
 * empties it into the overlay, tickOverlay() advances the pictures, and closeOverlay() sends the
 * last reports. Both kinds share the one overlay, so one video plays at a time. Callbacks hold a
 * weak pointer to `self_` and do nothing once the object is gone.
 */
#include "desktop/video_ads.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "runtime/pointer_event.h"
#include "runtime/shape.h"
#include "runtime/text_field.h"
#include "runtime/utf8.h"

namespace desktop {

namespace {

constexpr int kMaxSeconds = 60;
constexpr int kMaxFrames = 200;
constexpr double kTickMs = 100;
constexpr double kPictureY = 380, kPictureH = 360;

// Gives the colour as 0xRRGGBBAA, fully opaque: "#ff8000" becomes 0xff8000ff.
std::optional<std::uint32_t> colour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t v = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    char c = text[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    v = v * 16 + std::uint32_t(d);
  }
  return (v << 8) | 0xffu;
}

std::string percentEncode(const std::string& s) {
  std::string out;
  // Unsigned, because isalnum is undefined for negative values. Each byte is escaped by itself, so
  // a space becomes %20 and a UTF-8 character several escapes.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::shared_ptr<rt::TextField> text(double x, double y, double width, double size, std::uint32_t rgba) {
  auto t = std::make_shared<rt::TextField>();
  t->setPosition(x, y);
  t->setFieldWidth(width);
  t->setSize(size);
  t->setColor(rgba);
  t->setAlign("center");
  t->setMouseEnabled(false);
  return t;
}

}  // namespace

std::optional<StandInVideo> StandInVideo::parse(const std::string& body, std::string& error) {
  // With exceptions off, broken JSON gives a discarded value, which is not an object either, so
  // both end in the same error.
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  StandInVideo v;
  if (auto it = j.find("title"); it != j.end() && it->is_string()) v.title = it->get<std::string>();
  auto seconds = j.find("seconds");
  // The type is tested before the range, and the range before get<int>(): 4294967297 is refused
  // here instead of being narrowed to 1.
  if (seconds == j.end() || !seconds->is_number_integer() || *seconds < 1 || *seconds > kMaxSeconds) {
    error = "\"seconds\" must be a whole number from 1 to 60";
    return std::nullopt;
  }
  v.seconds = seconds->get<int>();
  if (auto it = j.find("frameMs"); it != j.end()) {
    // The lower bound equals one tick, and also keeps tickOverlay() from dividing by zero. A
    // missing "frameMs" leaves the default in place.
    if (!it->is_number_integer() || *it < 100 || *it > 10000) {
      error = "\"frameMs\" must be a whole number from 100 to 10000";
      return std::nullopt;
    }
    v.frameMs = it->get<int>();
  }
  auto frames = j.find("frames");
  // An empty list is refused because tickOverlay() takes a remainder by the number of frames.
  if (frames == j.end() || !frames->is_array() || frames->empty() || frames->size() > kMaxFrames) {
    error = "\"frames\" must be a list of 1 to 200 pictures";
    return std::nullopt;
  }
  for (auto& f : *frames) {
    Frame fr;
    if (!f.is_object() || !f.contains("color") || !f["color"].is_string()) {
      error = "every picture needs a \"color\" (#rrggbb)";
      return std::nullopt;
    }
    auto c = colour(f["color"].get<std::string>());
    if (!c) {
      error = "a picture's \"color\" is not #rrggbb";
      return std::nullopt;
    }
    fr.rgba = *c;
    if (f.contains("caption") && f["caption"].is_string()) fr.caption = rt::cutUtf8(f["caption"].get<std::string>(), 200);
    v.frames.push_back(std::move(fr));
  }
  return v;
}

VideoAds::VideoAds(rt::Runtime& runtime, std::string videoBase)
    : runtime_(runtime), videoBase_(std::move(videoBase)), self_(std::make_shared<VideoAds*>(this)) {}

// The shared pointer is cleared first, so a callback that runs during or after the cancelling
// finds no owner. The check for null matters as well as lock(), since a callback under way may
// still hold the cell.
VideoAds::~VideoAds() {
  *self_ = nullptr;
  for (Slot* s : {&reward_, &inter_}) {
    if (s->loading && s->request) runtime_.http().cancel(s->request);
    if (s->waitTimer) runtime_.timers().cancel(s->waitTimer);
  }
  if (tickTimer_) runtime_.timers().cancel(tickTimer_);
  if (overlay_ && overlay_->parent()) overlay_->parent()->removeChild(overlay_.get());
}

std::string VideoAds::videoAddress(const std::string& unit) const {
  return videoBase_.empty() ? std::string() : videoBase_ + "/api_v1/max_video.php?unit=" + percentEncode(unit);
}

// Runs `fn` from a timer, so a report comes after load() or show() has returned, not inside the
// caller's own call.
void VideoAds::later(std::function<void()> fn) {
  std::weak_ptr<VideoAds*> weak = self_;
  runtime_.timers().setTimeout(0, [weak, fn = std::move(fn)] {
    auto p = weak.lock();
    if (p && *p) fn();
  });
}

void VideoAds::load(Kind kind, const std::string& unit, Report report) {
  Slot& s = slot(kind);
  // A new unit drops the video held for the old one, and its failures no longer delay the next
  // load.
  if (s.unit != unit) {
    s.video.reset();
    s.failures = 0;
  }
  s.unit = unit;
  if (s.loading || s.waitTimer) return;  // one load at a time; its report will come
  if (s.video) {
    later([report, kind, unit] { report(kind, unit, "loaded"); });
    return;
  }
  if (s.failures == 0) {
    fetch(kind, std::move(report));
    return;
  }
  // The wait doubles with each failure in a row: 2000 ms after the first, 4000 after the second,
  // and 60000 from the sixth on, where 64000 is cut. The inner min keeps the shift at 5 or less.
  double waitMs = std::min(60000.0, 2000.0 * double(1u << std::min(s.failures - 1, 5)));
  std::weak_ptr<VideoAds*> weak = self_;
  // `waitTimer` is zeroed before fetch(), as load() turns away calls while it is set.
  s.waitTimer = runtime_.timers().setTimeout(waitMs, [weak, kind, report] {
    auto p = weak.lock();
    if (!p || !*p) return;
    (*p)->slot(kind).waitTimer = 0;
    (*p)->fetch(kind, report);
  });
}

void VideoAds::fetch(Kind kind, Report report) {
  Slot& s = slot(kind);
  // Read when the fetch starts, so a unit asked for during the wait is the one fetched.
  std::string unit = s.unit;
  std::string url = videoAddress(unit);
  // Without a base address nothing is sent, yet it counts as a failure, so the next load waits
  // like any other.
  if (url.empty()) {
    ++s.failures;
    later([report, kind, unit] { report(kind, unit, "loadFailed"); });
    return;
  }
  s.loading = true;
  rt::HttpRequest req;
  req.url = url;
  req.timeoutMs = 10000;
  std::weak_ptr<VideoAds*> weak = self_;
  s.request = runtime_.http().send(req, [weak, kind, unit, report](const rt::HttpResponse& r) {
    auto p = weak.lock();
    if (!p || !*p) return;
    VideoAds& self = **p;
    Slot& s = self.slot(kind);
    // The slot is free again before any report goes out, so a report may call load() straight
    // away.
    s.loading = false;
    s.request = 0;
    if (s.unit != unit) return;  // another unit was asked for meanwhile
    std::string error = r.error;
    std::optional<StandInVideo> video;
    // Each step runs only when the one before left no error, so `error` keeps the first cause:
    // transport, status, then content.
    if (error.empty() && r.status != 200) error = "status " + std::to_string(r.status);
    if (error.empty()) video = StandInVideo::parse(r.body, error);
    if (!video) {
      ++s.failures;
      self.runtime_.trace().event("video.load", {{"ok", "0"}, {"why", error.substr(0, 80)}});
      report(kind, unit, "loadFailed");
      return;
    }
    s.failures = 0;
    // Stored before the report, so that isReady() and show() already work inside it.
    s.video = std::move(video);
    self.runtime_.trace().event("video.load", {{"ok", "1"}});
    report(kind, unit, "loaded");
  });
}

bool VideoAds::isReady(Kind kind) const { return bool(slot(kind).video) && !overlay_; }

void VideoAds::show(Kind kind, Report report) {
  Slot& s = slot(kind);
  std::string unit = s.unit;
  if (!s.video || overlay_) {
    later([report, kind, unit] { report(kind, unit, "displayFailed"); });
    return;
  }
  StandInVideo video = std::move(*s.video);
  s.video.reset();  // a video plays once; the next one is loaded anew
  // These are set before openOverlay(), which draws the first tick at once and reads the kind for
  // its countdown.
  showingKind_ = kind;
  showingUnit_ = unit;
  showingReport_ = std::move(report);
  openOverlay(kind, video);
  // A copy, because closeOverlay() moves the member away and may do so before this timer runs.
  auto r = showingReport_;
  later([r, kind, unit] {
    r(kind, unit, "displayed");
    if (kind == Kind::Reward) r(kind, unit, "started");
  });
}

void VideoAds::openOverlay(Kind kind, const StandInVideo& video) {
  showingVideo_ = video;
  elapsedMs_ = 0;
  overlay_ = std::make_shared<rt::Container>();
  overlay_->setName(OVERLAY_NAME);
  // A black screen over everything the window shows; it takes every touch.
  auto backdrop = std::make_shared<rt::Shape>();
  // Covers x from -2000 to 2640 and y from -1000 to 2120, far beyond the 640-wide picture.
  backdrop->fillRect({-2000, -1000, 4640, 3120}, 0x000000ffu);
  overlay_->addChild(backdrop);
  picture_ = std::make_shared<rt::Shape>();
  overlay_->addChild(picture_);
  auto title = text(20, 300, 600, 28, 0xffffffffu);
  title->setText(video.title.empty() ? "広告" : video.title);
  overlay_->addChild(title);
  caption_ = text(40, kPictureY + kPictureH / 2 - 24, 560, 36, 0xffffffffu);
  overlay_->addChild(caption_);
  count_ = text(20, kPictureY + kPictureH + 40, 600, 32, 0xffffffffu);
  count_->setName(COUNT_NAME);
  overlay_->addChild(count_);
  auto close = std::make_shared<rt::Container>();
  close->setName(CLOSE_NAME);
  close->setPosition(540, 20);
  auto closeBox = std::make_shared<rt::Shape>();
  closeBox->fillRect({0, 0, 80, 80}, 0x555555ffu);
  close->addChild(closeBox);
  auto cross = text(0, 14, 80, 44, 0xffffffffu);
  cross->setText("×");
  close->addChild(cross);
  std::weak_ptr<VideoAds*> weak = self_;
  // Closing this way earns nothing. A second release may queue a second close, which then finds no
  // overlay and does nothing.
  close->addPointerListener(rt::PointerEventType::Release, [weak](const rt::PointerEvent&) {
    auto p = weak.lock();
    if (!p || !*p) return;
    // Closed between frames, not inside the pointer's own dispatch.
    (*p)->later([self = *p] {
      if (self->overlay_) self->closeOverlay(false);
    });
  });
  overlay_->addChild(close);
  runtime_.stage().addChild(overlay_);
  runtime_.trace().event("video.overlay.show", {{"kind", kind == Kind::Reward ? "reward" : "interstitial"},
                                                 {"seconds", std::to_string(video.seconds)}});
  // Draws the first picture now instead of one tick later. It cannot close the overlay before the
  // timer exists, since a video lasts at least 1000 ms.
  tickOverlay();
  // Time is counted in ticks, not read from a clock.
  tickTimer_ = runtime_.timers().setInterval(kTickMs, [weak] {
    auto p = weak.lock();
    if (!p || !*p) return;
    (*p)->elapsedMs_ += kTickMs;
    (*p)->tickOverlay();
  });
}

void VideoAds::tickOverlay() {
  if (!overlay_) return;
  const StandInVideo& v = showingVideo_;
  double totalMs = v.seconds * 1000.0;
  if (elapsedMs_ >= totalMs) {
    closeOverlay(true);
    return;
  }
  // The pictures repeat until the time is up: with 3 frames of 1000 ms, 4200 ms gives 4 % 3 = 1,
  // the second picture.
  std::size_t n = std::size_t(elapsedMs_ / v.frameMs) % v.frames.size();
  picture_->clear();
  picture_->fillRect({0, kPictureY, 640, kPictureH}, v.frames[n].rgba);
  caption_->setText(v.frames[n].caption);
  // Rounds up, so the countdown does not show 0 while the video plays: 4900 of 5000 ms gives 1099
  // / 1000 = 1.
  int left = int((totalMs - elapsedMs_ + 999) / 1000);
  count_->setText(showingKind_ == Kind::Reward ? "あと " + std::to_string(left) + " 秒で報酬"
                                               : "あと " + std::to_string(left) + " 秒");
  redraw();
}

// Reports come last, from local copies, after the overlay and its timer are gone. So a report may
// show the next video at once without its state being wiped here.
void VideoAds::closeOverlay(bool earned) {
  if (tickTimer_) runtime_.timers().cancel(tickTimer_);
  tickTimer_ = 0;
  if (overlay_ && overlay_->parent()) overlay_->parent()->removeChild(overlay_.get());
  overlay_.reset();
  picture_.reset();
  caption_.reset();
  count_.reset();
  redraw();
  runtime_.trace().event("video.overlay.close", {{"earned", earned ? "1" : "0"}});
  Report r = std::move(showingReport_);
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  showingReport_ = nullptr;
  Kind kind = showingKind_;
  std::string unit = showingUnit_;
  if (!r) return;
  // A reward video played to its end reports "completed", "reward" and "hidden", in that order;
  // otherwise only "hidden" is sent.
  if (earned && kind == Kind::Reward) {
    r(kind, unit, "completed");
    r(kind, unit, "reward");
  }
  r(kind, unit, "hidden");
}

void VideoAds::redraw() { runtime_.requestRedraw(); }

}  // namespace desktop
