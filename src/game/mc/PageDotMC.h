#pragma once
#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/text_field.h"

// One page dot of the footer: a button keyed by its page number; the current page's dot
// shows its number and plays a highlight.
class PageDotMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "PageDotMC";

  PageDotMC();

  void setNumber(int p);
  void showNumber(bool shown);
  bool numberShown() const;
  // The highlight of the current page, and the resting look.
  void animStart();
  void animEnd();

 private:
  std::shared_ptr<rt::Clip> suziMC;
  std::shared_ptr<rt::TextField> suziTxt;
};
