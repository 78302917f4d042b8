#pragma once
#include <memory>

#include "game/pop/BasePop.h"

// The invitation to the maker's official LINE account: an add-friend button that opens the
// friend page in the browser and a close button. Made by its owner on first use (the title
// or the result screen), placed on top of it at (0, 0) and ticked once a frame.
class LineAtPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "LineAtPop";

  static constexpr int BTN_TUIKA = 1;
  static constexpr int BTN_CLOSE = 2;

  // A closed popup with its buttons registered; nullptr (logged) when the art is missing.
  static std::shared_ptr<LineAtPop> create();

  LineAtPop();

  // Opens it (nothing while it is open).
  void _open();
  // False while closed; while open acts on the latched button and answers true.
  bool _loop() override;
  void _remove() override;

 private:
  void listen();

  std::shared_ptr<rt::DisplayObject> tuikaBtn;
  std::shared_ptr<rt::DisplayObject> closeBtn;
};
