#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/pointer_event.h"

class Main;
class PageDotMC;
namespace rt {
class Library;
}

// The footer of the paged screens: two arrows placed in its art (the owner makes them its
// buttons) and one page dot per page laid out evenly between them. A dot's tap calls the
// owner's handler, which reads the page number as the event's key.
class FooterMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "FooterMC";
  static constexpr double DOT_Y = -158;

  using Handler = std::function<void(const rt::PointerEvent&)>;

  static void registerClasses(rt::Library& lib);

  FooterMC();

  void setPageDot(int max, Handler handler);
  void dotAnimStart(int p);
  void dotAnimEnd(int p);
  void _remove();

  // Dot p (1..listMax), or nullptr.
  std::shared_ptr<PageDotMC> dot(int p) const;
  int getListMax() const { return listMax; }
  const std::shared_ptr<rt::Clip>& leftBtn() const { return _leftBtn; }
  const std::shared_ptr<rt::Clip>& rightBtn() const { return _rightBtn; }

 private:
  Main* main = nullptr;
  std::shared_ptr<rt::Clip> _leftBtn;
  std::shared_ptr<rt::Clip> _rightBtn;
  int listMax = 0;
  std::vector<std::shared_ptr<PageDotMC>> PAGE_DOT_ARR;
};
