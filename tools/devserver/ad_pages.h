#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "portal_server.h"

namespace devserver {

// The ad and own-app pages of the portal: the banner, the 600 x 500 rectangle (also shown by
// the static interstitial), the full-screen promotion, the app wall and the recommended apps'
// pages. Each is a small real page with a title, a picture served beside it and a link out.
// A mode makes every one of them answer differently, so each branch of the game can be played.
class AdPages : public std::enable_shared_from_this<AdPages> {
 public:
  enum class Mode {
    Normal,    // proper pages
    Error,     // a 404 error page titled "404 Not Found"
    Untitled,  // pages without a title
    Silent,    // no answer: the request is held until the mode changes or the server stops
    // The pages have moved: 302 to kMovedPrefix + "go/" + the page's file name, which
    // answers 307 to "../" + that name (resolved there: kMovedPrefix + name), the page,
    // whose picture is the relative "moved.png".
    Redirect,
    RedirectLoop,  // 302 to kLoopPath, which redirects to itself for ever
    RedirectFile,  // 302 to kFileTarget, a local file
    // Hostile pages (hostile_pages.h), titled as the proper ones:
    DeepTags,      // 40,000 nested tags (about 200 KB)
    DeepDivs,      // 8,000 nested divs
    NestedTables,  // 20 nested tables (about 380 bytes)
    DeepTables,    // a nest of tables 1,000 deep
    HugeSpan,      // a cell with colspan 2147483647 and rowspan 99999999
    StyleTable,    // a table of 660 x 660 cells made by style sheets
    OpenComment,   // a style sheet whose comment is never closed
    BrokenMedia,   // a media query the layout engine throws on
    SlowStyle,     // sibling selectors that take seconds to match
    BigPictures,   // the proper page with 16 pictures of 2048 x 2048 (16 MiB each, ~17 KB files)
    PngBomb,       // the proper page with a 1 x 1 picture hiding 600 MB of zeros (~600 KB)
  };
  // The hostile modes by the names `--ads` takes, in the order above.
  static std::vector<std::pair<std::string, Mode>> hostileModes();

  // Adds the routes to `server`; the routes keep the pages alive.
  static std::shared_ptr<AdPages> add(PortalServer& server, const std::string& appPrefix);
  explicit AdPages(PortalServer& server) : server_(server) {}

  void setMode(Mode mode);
  Mode mode() const { return mode_; }
  static bool parseMode(const std::string& text, Mode& out);

  // Every page path (without query).
  const std::vector<std::string>& paths() const { return paths_; }
  // Where the pages' links lead: off the portal and off the exclusion list, yet on this
  // machine (a loopback address nothing listens on), so a test's click reaches nobody.
  static constexpr const char* kLinkTarget = "http://127.0.0.2/zanpo/store";
  static constexpr const char* kPicturePath = "/ad/img/ad.png";
  static constexpr const char* kMovedPrefix = "/ad/moved/";
  static constexpr const char* kMovedPicturePath = "/ad/moved/moved.png";
  static constexpr const char* kLoopPath = "/ad/moved/loop";
  static constexpr const char* kFileTarget = "file:///etc/hostname";
  static constexpr const char* kHostilePrefix = "/ad/hostile/";

 private:
  void addRoutes(const std::string& appPrefix);
  struct Page {
    std::string path, title, label, width, height, colour;
  };
  // A page's answer in the current mode.
  Reply answer(const Page& p) const;
  Reply page(const Page& p, const std::string& picture, const std::string& more = {}) const;
  Reply hostilePage(const Page& p, Mode m) const;

  PortalServer& server_;
  std::vector<std::string> paths_;
  std::atomic<Mode> mode_{Mode::Normal};
};

// A small PNG picture (stored, uncompressed) of `w` x `h` in two colours.
std::string makePng(int w, int h, unsigned rgbA, unsigned rgbB);

}  // namespace devserver
