#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/geometry.h"
#include "runtime/web_view.h"

namespace rt {
class DisplayObject;
}
class Main;

// One web view of the platform floating above the whole game. Its users place it in stage
// units; it turns them into screen pixels, keeps ad views off screen while a full-screen ad
// overlay shows, and passes loading, title, address and the view's events through.
class NativeWebViewPackage {
 public:
  static constexpr const char* TYPE_AD = "ad";
  static constexpr const char* TYPE_ADHOUCHI = "ad_houchi";
  static constexpr const char* TYPE_ZENGAMEN = "zengamen";
  static constexpr const char* TYPE_WALL = "wall";
  // Event kinds a user subscribes by.
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* LOCATION_CHANGE = "locationChange";
  static constexpr const char* LOCATION_CHANGING = "locationChanging";
  static constexpr const char* ERROR = "error";

  NativeWebViewPackage();
  ~NativeWebViewPackage();
  NativeWebViewPackage(const NativeWebViewPackage&) = delete;
  NativeWebViewPackage& operator=(const NativeWebViewPackage&) = delete;

  void setType(const std::string& type) { view_type = type; }
  // Places the view at a rectangle in stage units (a negative y parks it off screen).
  void viewPort(const rt::Rect& stageRect);
  // False when the load cannot start.
  bool loadURL(const std::string& url);
  void stop();
  std::string title() const;
  std::string location() const;

  using Handler = std::function<void(rt::WebViewEvent&)>;
  using HandlerId = rt::WebView::HandlerId;
  HandlerId subscribe(const std::string& kind, Handler h);
  void unsubscribe(const std::string& kind, HandlerId id);

  // Opens a link target of a page in the system browser: web addresses only (http and https,
  // rt::UrlOpener::isWebAddress); anything else a page may carry (file:, javascript:, ...) is
  // refused with one log line, and false returned.
  static bool openOutside(const std::string& target);
  static bool canOpenOutside(const std::string& target);
  // Logs that a page's link was refused (naming only its scheme).
  static void refuseLink(const std::string& target);

  // What the conversion to screen pixels reads.
  struct Screen {
    double width = 0, height = 0;        // the screen in pixels
    double dpi = 0;                      // its density
    double displayWidth = 640, displayHeight = 1120;  // the displayed area in stage units
    double windowWidth = 0, windowHeight = 0;         // the app window in pixels (Android)
    bool android = false;
  };
  // A rectangle in stage units to screen pixels.
  static rt::Rect toPixels(const rt::Rect& r, const Screen& screen);
  // The screen as this run's device and start-up report it.
  static Screen currentScreen(const Main& main);

  rt::DisplayObject* stage = nullptr;
  std::string view_type = TYPE_AD;
  bool isAndroid = false;

  rt::WebView* view() { return webview_.get(); }

 private:
  std::shared_ptr<rt::WebView> webview_;
  Main* main_ = nullptr;
};
