#pragma once
#include <memory>
#include <string>

#include "game/pop/BasePop.h"

// Asks at most twice per install whether the game is fun, and leads those who say yes to the
// store's review page. Three panels of one dialog: the question, the review request, the end.
// Every answer goes to analytics and to the review state of the play data.
class ReviewPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "ReviewPop";

  static constexpr int BTN_OMOSIRO = 1;
  static constexpr int BTN_MADA = 2;
  static constexpr int BTN_TUMARANA = 3;
  static constexpr int BTN_REVIEW = 4;
  static constexpr int BTN_NO_REVIEW = 5;
  static constexpr int BTN_CLOSE = 6;

  // A closed popup with its buttons registered; nullptr (logged) when the art is missing.
  static std::shared_ptr<ReviewPop> create();

  ReviewPop();

  void _open();
  bool _loop() override;
  void _remove() override;

  const std::shared_ptr<rt::DisplayObject>& questionPanel() const { return questionMC; }
  const std::shared_ptr<rt::DisplayObject>& reviewPanel() const { return reviewMC; }
  const std::shared_ptr<rt::DisplayObject>& endPanel() const { return endMC; }

 private:
  void listen();
  void send(const std::string& event);
  void showOnly(const std::shared_ptr<rt::DisplayObject>& panel);

  std::shared_ptr<rt::DisplayObject> dialogMC;
  std::shared_ptr<rt::DisplayObject> questionMC;
  std::shared_ptr<rt::DisplayObject> reviewMC;
  std::shared_ptr<rt::DisplayObject> endMC;
  std::shared_ptr<rt::DisplayObject> omosiroBtn;
  std::shared_ptr<rt::DisplayObject> madaBtn;
  std::shared_ptr<rt::DisplayObject> tumaranaBtn;
  std::shared_ptr<rt::DisplayObject> reviewBtn;
  std::shared_ptr<rt::DisplayObject> noReviewBtn;
  std::shared_ptr<rt::DisplayObject> closeBtn;
};
