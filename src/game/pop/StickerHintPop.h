#pragma once
#include <memory>
#include <string>

#include "game/pop/BasePop.h"
#include "runtime/text_field.h"

class KaihoPop;
class NoAdPop;
namespace rt {
class Library;
}

// The album's popup for a sticker not owned yet: its number and, until bought, a hint button.
// The hint is bought with one reward video through the unlock dialog (or the no-video notice
// when none can play); once bought it shows the hint, the stage's episode and a button that
// enters that stage when it is playable.
class StickerHintPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "StickerHintPop";
  static constexpr int BTN_HINT = 1;
  static constexpr int BTN_CLOSE = 2;
  static constexpr int BTN_GOTO = 3;

  static void registerClasses(rt::Library& lib);

  StickerHintPop();
  ~StickerHintPop() override;

  void _open(int n);
  bool _loop() override;
  void adCallBack(const std::string& result);
  void _remove() override;

  int getStickerNo() const { return stickerNo; }
  int getStageNo() const { return stageNo; }
  const std::shared_ptr<KaihoPop>& getKaihoPop() const { return kaihoPop; }
  const std::shared_ptr<NoAdPop>& getNoAdPop() const { return noAdPop; }
  const std::shared_ptr<rt::Clip>& hintBtn() const { return _hintBtn; }
  const std::shared_ptr<rt::Clip>& gotoStickerBtn() const { return _gotoStickerBtn; }
  const std::shared_ptr<rt::TextField>& noTxt() const { return _noTxt; }
  const std::shared_ptr<rt::TextField>& hintTxt() const { return _hintTxt; }
  const std::shared_ptr<rt::TextField>& stageTxt() const { return _stageTxt; }

 private:
  void refresh();
  void openKaiho();
  void openNoAd();
  void trace(const std::string& event, const std::string& key, const std::string& value);

  std::shared_ptr<rt::Clip> _dialogMC;
  std::shared_ptr<rt::Clip> _hintBtn;
  std::shared_ptr<rt::Clip> _gotoStickerBtn;
  std::shared_ptr<rt::TextField> _noTxt;
  std::shared_ptr<rt::TextField> _hintTxt;
  std::shared_ptr<rt::TextField> _stageTxt;
  std::shared_ptr<KaihoPop> kaihoPop;
  std::shared_ptr<NoAdPop> noAdPop;
  int stickerNo = 0;
  int stageNo = 0;
};
