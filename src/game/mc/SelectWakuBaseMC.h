#pragma once
#include <array>
#include <memory>
#include <string>

#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/text_field.h"

class Main;
namespace rt {
class Library;
}

// One stage frame of the stage select: number plate, title (while selected), thumbnail (grey
// while the stage cannot be played), sticker checks, new mark, clear stamp and the unlock
// animation. The four slot classes differ only in the timing of their own open and close
// timeline. The share card uses a frame too, through changeStage and _remove only.
class SelectWakuBaseMC : public rt::Clip {
 public:
  static constexpr int SEAL_STAGE_MAX = 9;
  static constexpr int SCALE_STEPS = 17;
  static constexpr int KAIHO_FRAMES = 30;

  // Binds the four slot symbols to their classes (the page and the share card place them).
  static void registerClasses(rt::Library& lib);

  SelectWakuBaseMC();
  ~SelectWakuBaseMC() override;

  void changeStage(int n);
  void animStop();
  void popOpen();
  void popClose();
  void newMarkAnimPlay();
  void newMarkAnimStop();
  void clearMarkAnimPlay();
  void clearMarkAnimStop();
  // Spelling kept from the frame's callers.
  bool checkClearMartAnimEnd();
  void kaihoAnimStart();
  bool checkKaihoMarkAnimEnd() const;
  void selectStage();
  void notSelectStage();
  void scaleChange(double scale = 0);
  int getUseFlg() const { return useFlg; }
  int getStageNo() const { return stageNo; }
  bool getIsTouch() const;
  void _loop();
  void _remove();

  int getSelectAnimFlg() const { return selectAnimFlg; }
  int getKaihoAnimFlg() const { return kaihoAnimFlg; }
  // The thumbnail bitmap shown now (tests check grey against colour).
  const std::shared_ptr<rt::Bitmap>& thumbnail() const { return samuneBmp; }
  const std::shared_ptr<rt::Bitmap>& titleBitmap() const { return titleBmp; }

  static const std::array<double, SCALE_STEPS + 1> SELECT_ANIM_SCALE_ARR;
  static const std::array<double, KAIHO_FRAMES + 1> KAIHO_ANIM_SCALE_ARR;

 protected:
  void _init(const std::shared_ptr<rt::Clip>& dialog);

 private:
  int stageState() const;
  int stickerCount() const;
  // Puts a fresh bitmap of `data`, centred, into an emptied holder.
  static std::shared_ptr<rt::Bitmap> putCentred(const std::shared_ptr<rt::Clip>& holder, rt::BitmapDataPtr data);
  void showChecks(bool shown);

  Main* main = nullptr;
  int stageNo = 0;
  int useFlg = 1;
  int selectAnimFlg = 0;
  int kaihoAnimFlg = 0;
  int scaleAnimIdx = 1;

  std::shared_ptr<rt::Clip> dialogMC;
  std::shared_ptr<rt::Clip> commonMC;
  std::shared_ptr<rt::Clip> stageNoMC;
  std::shared_ptr<rt::TextField> stageNoTxt;
  std::shared_ptr<rt::Clip> stageTitleMC;
  std::shared_ptr<rt::Clip> selectedWakuMC;
  std::shared_ptr<rt::Clip> unSelectedWakuMC;
  std::shared_ptr<rt::Clip> stageSamuneMC;
  std::shared_ptr<rt::Clip> newMarkMC;
  std::shared_ptr<rt::Clip> clearMarkMC;
  std::shared_ptr<rt::Clip> sealMarkMC;
  std::array<std::shared_ptr<rt::Clip>, SEAL_STAGE_MAX + 1> sealChecks{};
  std::shared_ptr<rt::Clip> kaihoAnimMC;
  std::shared_ptr<rt::Clip> kaihoSamuneMC;
  std::shared_ptr<rt::Clip> kaihoSamuneGreyMC;
  std::shared_ptr<rt::Clip> kaihoHikariMC;

  std::shared_ptr<rt::Bitmap> titleBmp;
  std::shared_ptr<rt::Bitmap> samuneBmp;
  std::shared_ptr<rt::Bitmap> kaihoSamuneBmp;
  std::shared_ptr<rt::Bitmap> kaihoSamuneGreyBmp;
};
