#pragma once
#include <string>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/geometry.h"
#include "runtime/services.h"

// Small text, number and link helpers shared by the data tables, the server requests and the
// outer popups.
class MyUtil {
 public:
  MyUtil() = delete;

  // Rows of cells. Entries below the first row index and, in each row, below the first cell
  // index are empty placeholders.
  using Table = std::vector<std::vector<std::string>>;

  // Splits a text into rows (at CR) and cells (at `separator`). A blank line ends the table;
  // an empty cell ends its row.
  static Table textFieldToArrayArray(const std::string& text, const std::string& separator, int firstRow = 1,
                                     int firstCell = 1);
  // Strips spaces, CR and LF at both ends (tabs stay).
  static std::string trim(const std::string& text);
  // Uniform random integer in [lowest, highest].
  static int xGetRandom(int lowest, int highest);
  // Where the maker's app portal answers (scheme "https" and host) and the app's number there.
  // No host means no portal: its pages are not opened.
  struct Portal {
    std::string scheme;
    std::string host;
    int appID = 0;
    std::string url(const std::string& path) const { return scheme + "://" + host + path; }
  };

  // Asks the system to open the address; a failure is ignored.
  static void webOpen(rt::UrlOpener& urls, const std::string& url);
  // Opens a page of the portal; without a portal host it opens nothing and logs one line
  // naming `what`.
  static void openPortalPage(rt::UrlOpener& urls, const Portal& portal, const std::string& path,
                             const std::string& what);
  // Shortest decimal text with "," between groups of three digits.
  static std::string numberFormat(double value);
  // ASCII digits to full-width digits; everything else unchanged.
  static std::string Han2Zen(const std::string& text);
  // The object's origin in root coordinates.
  static rt::Point getGlobalPoint(const rt::DisplayObject* obj);
  static rt::Point getGlobalPoint(const std::shared_ptr<rt::DisplayObject>& obj) { return getGlobalPoint(obj.get()); }
  // The store-review redirect page and the friend-registration page of the official account,
  // on the portal.
  static void _review(rt::UrlOpener& urls, const Portal& portal);
  static void _line_friend(rt::UrlOpener& urls, const Portal& portal);
};
