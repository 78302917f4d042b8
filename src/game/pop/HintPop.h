#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/pop/BasePop.h"

class KaihoPop;
class NoAdPop;
namespace rt {
class Library;
}

// The hints of the stage being played. Unlocked hints show their text; the first locked one
// is a buy button that unlocks it by a reward video, through the unlock dialog (or the
// no-video notice when no video can play).
class HintPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "HintPop";
  static constexpr int HINT_MAX = 3;
  static constexpr int BTN_CLOSE = 4;

  static void registerClasses(rt::Library& lib);

  HintPop();
  void _open();
  bool _loop() override;
  void adCallBack(const std::string& result);
  void _remove() override;

  int getSelectHintNo() const { return selectHintNo; }
  int getHintNum() const { return hintNum; }
  const std::shared_ptr<KaihoPop>& kaihoPop() const { return kaihoPopMC; }
  const std::shared_ptr<NoAdPop>& noAdPop() const { return noAdPopMC; }
  const std::shared_ptr<rt::Clip>& hintButton(int i) const { return hintBtns[std::size_t(i)]; }

 private:
  void layout();
  void openNoAd();

  int stageNo = 0;
  int hintNum = 0;
  int saveKanriNo = 0;
  int selectHintNo = 0;
  std::array<int, HINT_MAX + 1> hintFlg{};
  std::array<std::shared_ptr<rt::Clip>, HINT_MAX + 1> hintBtns{};
  std::shared_ptr<KaihoPop> kaihoPopMC;
  std::shared_ptr<NoAdPop> noAdPopMC;
};
