/*
 * Serves the portal's ad and app pages, with one switch that changes how they answer. The routes
 * are added once and hold the object by shared pointer; each request for a page path goes to
 * answer, which reads the current mode and returns an error, a redirect, a hostile page or the
 * proper page. Silent works differently: setMode lays a hanging override over each page path in
 * the server. The moved pages, the loop and the pictures have routes of their own, which no
 * override touches.
 */
#include "ad_pages.h"

#include "hostile_pages.h"


namespace devserver {

std::shared_ptr<AdPages> AdPages::add(PortalServer& server, const std::string& appPrefix) {
  // Two steps, because addRoutes calls shared_from_this, which throws unless a shared pointer
  // already owns the object.
  auto pages = std::make_shared<AdPages>(server);
  pages->addRoutes(appPrefix);
  return pages;
}

void AdPages::addRoutes(const std::string& appPrefix) {
  PortalServer& server = server_;
  auto self = shared_from_this();
  // The prefix is both folder and start of the file name: "abc" gives "/ad/abc/abc_fotter.php" for
  // the banner.
  const std::string ad = "/ad/" + appPrefix + "/" + appPrefix;
  std::vector<Page> pages = {
      {ad + "_fotter.php", "ローカル広告", "ローカル広告（バナー）", "100%", "100%", "#ffe9a8"},
      {ad + "_600_500.php", "ローカル広告", "ローカル広告（レクタングル）", "100%", "100%", "#d8f0ff"},
      {"/app_cm/300x250_disp_ver2.php", "おすすめアプリ", "ザンポトベルの仲間たち", "100%", "100%", "#e8ffd8"},
      {"/prof/index_ver3.php", "おすすめアプリ一覧", "おすすめアプリ", "100%", "1400px", "#fff0f8"},
  };
  // The recommended apps the cross-promotion popup links to.
  for (const char* slug : {"pm-vesk", "pm-quen", "pm-pirra", "pm-tovel", "pm-tovel2", "pm-tovel3"})
    pages.push_back({std::string("/") + slug, std::string("おすすめアプリ ") + slug, slug, "100%", "100%", "#f4f4f4"});
  for (const Page& p : pages) {
    paths_.push_back(p.path);
    // Captures the page by value, since `pages` is gone when addRoutes returns, and `self` to keep
    // the object alive as long as the route.
    server.route(p.path, [self, p](const Request&) { return self->answer(p); });
    // Where the page has moved to (the redirect modes).
    std::string name = p.path.substr(p.path.rfind('/') + 1);
    // The moved pages share one folder and are told apart by file name alone, so two page paths
    // must not end in the same name. From "/ad/moved/go/pm-vesk", the location "../pm-vesk" leads
    // to "/ad/moved/pm-vesk". The brackets make "go/" + name a string first; two plain literals
    // cannot be added.
    server.route(kMovedPrefix + ("go/" + name), [name](const Request&) {
      Reply r{307, "", "text/html; charset=utf-8"};
      r.location = "../" + name;
      return r;
    });
    // Calls page directly, so a redirect mode does not redirect the moved page again. Its relative
    // picture is found only by a client that resolves it against the address after the redirects.
    server.route(kMovedPrefix + name, [self, p](const Request&) { return self->page(p, "moved.png"); });
  }
  server.route(kLoopPath, [](const Request&) {
    Reply r{302, "", "text/html; charset=utf-8"};
    // Relative to kLoopPath this is the same address again.
    r.location = "loop";
    return r;
  });
  // Static, so the handlers can use the pictures without capturing them and they are drawn once
  // however many servers are set up.
  static const std::string picture = makePng(120, 60, 0xc09030, 0xfff4d0);
  static const std::string movedPicture = makePng(120, 60, 0x3060c0, 0xd0e4ff);
  server.route(kPicturePath, [](const Request&) { return Reply{200, picture, "image/png"}; });
  server.route(kMovedPicturePath, [](const Request&) { return Reply{200, movedPicture, "image/png"}; });
  // The hostile pictures, made when first asked for: 16 addresses of one picture.
  for (int i = 0; i < 16; ++i)
    server.route(kHostilePrefix + ("big-" + std::to_string(i) + ".png"), [](const Request&) {
      // The loop creates one lambda type, so all 16 routes share this one static and the picture
      // is built once, by whichever request comes first.
      static const std::string big = hostile::flatPng(2048, 2048, 0x336699);
      return Reply{200, big, "image/png"};
    });
  server.route(kHostilePrefix + std::string("bomb.png"), [](const Request&) {
    // 600 << 20 is 629,145,600 bytes; the first request for it pays for building the file.
    static const std::string bomb = hostile::bombPng(std::size_t(600) << 20);
    return Reply{200, bomb, "image/png"};
  });
}

// parseMode looks names up here, so a new hostile mode needs an entry to be selectable.
std::vector<std::pair<std::string, AdPages::Mode>> AdPages::hostileModes() {
  return {{"deep-tags", Mode::DeepTags},       {"deep-divs", Mode::DeepDivs},       {"nested-tables", Mode::NestedTables},
          {"deep-tables", Mode::DeepTables},   {"huge-span", Mode::HugeSpan},       {"style-table", Mode::StyleTable},
          {"open-comment", Mode::OpenComment}, {"broken-media", Mode::BrokenMedia}, {"slow-style", Mode::SlowStyle},
          {"big-pictures", Mode::BigPictures}, {"png-bomb", Mode::PngBomb}};
}

// Most modes only fill `body` and share the reply at the end. The two picture modes return early,
// since they are the proper page with extra images.
Reply AdPages::hostilePage(const Page& p, Mode m) const {
  const std::string head = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + p.title + "</title></head><body>";
  std::string body;
  switch (m) {
    case Mode::DeepTags: body = hostile::nested(head, "<div>", 40000); break;
    case Mode::DeepDivs: body = hostile::nested(head, "<div>", 8000); break;
    case Mode::NestedTables: body = hostile::nestedTables(head, 20); break;
    case Mode::DeepTables: body = hostile::nestedTables(head, 1000); break;
    case Mode::HugeSpan: body = hostile::hugeSpan(head); break;
    case Mode::StyleTable: body = hostile::styleTable(head, 660); break;
    case Mode::OpenComment: body = hostile::openComment(head); break;
    case Mode::BrokenMedia: body = hostile::brokenMedia(head); break;
    case Mode::SlowStyle: body = hostile::siblingSelectors(head, 100, 1990); break;
    case Mode::BigPictures: {
      std::string pictures;
      // The count must match the 16 "big-" routes in addRoutes. Each image has its own address but
      // is laid out at 16 x 16.
      for (int i = 0; i < 16; ++i)
        pictures += "<img src=\"" + std::string(kHostilePrefix) + "big-" + std::to_string(i) +
                    ".png\" width=\"16\" height=\"16\" alt=\"\">";
      return page(p, kPicturePath, pictures);
    }
    case Mode::PngBomb:
      return page(p, kPicturePath, "<img src=\"" + std::string(kHostilePrefix) + "bomb.png\" width=\"8\" height=\"8\" alt=\"\">");
    default: break;
  }
  return Reply{200, body, "text/html; charset=utf-8"};
}

Reply AdPages::answer(const Page& p) const {
  // One read for the whole choice, so a setMode from another thread cannot switch branches
  // halfway.
  Mode m = mode_;
  if (m == Mode::Error)
    return Reply{404,
                 "<!DOCTYPE html><html><head><title>404 Not Found</title></head><body><h1>Not Found</h1>"
                 "<p>The requested URL was not found on this server.</p></body></html>",
                 "text/html; charset=utf-8"};
  if (m == Mode::Redirect || m == Mode::RedirectLoop || m == Mode::RedirectFile) {
    Reply r{302, "", "text/html; charset=utf-8"};
    if (m == Mode::Redirect) r.location = kMovedPrefix + ("go/" + p.path.substr(p.path.rfind('/') + 1));
    else if (m == Mode::RedirectLoop) r.location = kLoopPath;
    else r.location = kFileTarget;
    return r;
  }
  // Relies on the enum's order: the hostile modes come last, starting with DeepTags. A plain mode
  // added after it would be taken for a hostile one.
  if (m >= Mode::DeepTags) return hostilePage(p, m);
  return page(p, kPicturePath);
}

// `more` is markup placed after the ad link. The title is dropped here in Untitled mode, so that
// mode needs no branch in answer.
Reply AdPages::page(const Page& p, const std::string& picture, const std::string& more) const {
  std::string head = mode_ == Mode::Untitled ? "" : "<title>" + p.title + "</title>";
  return Reply{200,
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + head +
                   "<style>html,body{height:100%;margin:0;font-family:sans-serif}"
                   "a.ad{display:block;box-sizing:border-box;width:" + p.width + ";height:" + p.height +
                   ";background:" + p.colour +
                   ";border:4px solid #c09030;color:#503000;text-decoration:none;padding:6px;"
                   "font-size:26px;text-align:center}"
                   "img{vertical-align:middle;margin-right:12px}</style></head><body>"
                   "<a class=\"ad\" href=\"" + std::string(kLinkTarget) + "\"><img src=\"" + picture +
                   "\" width=\"120\" height=\"60\" alt=\"\">" + p.label + "</a>" + more + "</body></html>",
               "text/html; charset=utf-8"};
}

void AdPages::setMode(Mode mode) {
  // exchange stores the new mode and yields the old one in one step. The new mode is thus in place
  // before any override is lifted, and the overrides are cleared only when Silent is really being
  // left.
  Mode old = mode_.exchange(mode);
  if (mode == Mode::Silent) {
    for (auto& p : paths_) server_.setOverride(p, Override{Override::Kind::Hang});
  } else if (old == Mode::Silent) {
    for (auto& p : paths_) server_.clearOverride(p);
    server_.releaseHeld();
  }
}

// Writes `out` only when the name is known; otherwise it keeps its value and the result is false.
bool AdPages::parseMode(const std::string& text, Mode& out) {
  if (text == "ok") out = Mode::Normal;
  else if (text == "error") out = Mode::Error;
  else if (text == "untitled") out = Mode::Untitled;
  else if (text == "silent") out = Mode::Silent;
  else if (text == "redirect") out = Mode::Redirect;
  else if (text == "redirect-loop") out = Mode::RedirectLoop;
  else if (text == "redirect-file") out = Mode::RedirectFile;
  else {
    for (auto& [name, mode] : hostileModes())
      if (text == name) {
        out = mode;
        return true;
      }
    return false;
  }
  return true;
}

}  // namespace devserver
