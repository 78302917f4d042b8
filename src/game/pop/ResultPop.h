#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/bitmap.h"

class StageResultBase;
class StickerPop;
class LineAtPop;
class MyMove;
class Main;
namespace rt {
class Library;
}

// The result screen after an ending. The play scene makes it on the ending's frame (_set),
// opens it fps frames later (_open) and steps it every frame. It runs its own timeline: the
// intro, the title animation, a delay, then the panel's buttons. Side popups (hints, share,
// add-friend, sticker viewer) are asked for through openFlg or hosted on the screen itself.
// It is never opened or closed like the other popups, so it keeps no popup timeline.
class ResultPop : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "ResultPop";
  inline static const std::string CLEAR_PREFIX = "ClearMC_";
  inline static const std::string BAD_PREFIX = "BadMC_";
  inline static const std::string BAD_DEFAULT = "BadMC_DEFAULT";
  static constexpr int STOP_FRAME = 40;
  static constexpr double STICKER_SLIDE_X = 356;

  // Press codes.
  static constexpr int BTN_RETRY = 1;
  static constexpr int BTN_STAGE = 2;
  static constexpr int BTN_NEXT = 3;
  static constexpr int BTN_LINE_AT = 10;
  static constexpr int BTN_SHARE = 11;
  static constexpr int BTN_HINT = 12;
  static constexpr int BTN_STICKER = 13;

  // Phases (animStat).
  static constexpr int ANIM_BUTTONS = 0;
  static constexpr int ANIM_INTRO = 1;
  static constexpr int ANIM_TITLE = 2;
  static constexpr int ANIM_DELAY = 3;

  // Binds the screen, its panels and its sticker viewer to their classes.
  static void registerClasses(rt::Library& lib);
  // The ending animation's symbol for a stage tag and an ending tag ("" when it has none:
  // the kind is neither CLEAR nor BAD, which plays as a bare BAD).
  static std::string animationSymbol(const std::string& stageTag, const std::string& endTag);

  ResultPop();
  ~ResultPop() override;

  void _set(const std::string& tag);
  void _open();
  // The result screen always takes the frame; it answers nothing.
  bool _loop();
  void closeCallBack();
  void _remove();
  // Stickers the stage queued after _set took the list (a photo's callback between the ending
  // and the screen's open): they join the screen's list while the sticker frame has not yet
  // come in.
  void addLateStickers(const std::vector<int>& stickers);

  int getAnimStat() const { return animStat; }
  int getButtonDelayMax() const { return BUTTON_DELAY_MAX; }
  bool clear() const { return isClear == 1; }
  const std::vector<int>& stickers() const { return resultStickerArr; }
  const std::shared_ptr<StageResultBase>& panel() const { return panelMC; }
  const std::shared_ptr<rt::Clip>& animation() const { return endAnimMC; }
  const std::shared_ptr<StickerPop>& stickerPop() const { return stickerPopMC; }
  const std::shared_ptr<LineAtPop>& lineAtPop() const { return lineAtPopMC; }
  const std::shared_ptr<rt::Clip>& stickerFrame() const { return stickerWakuMC; }

  std::string stageTag;
  int isClear = 0;
  int isBad = 0;
  int resultStartFlg = 0;
  // 1 hint popup, 2 share of the ending, 100 + n share of sticker n.
  int openFlg = 0;
  int getIsStat() const { return stat; }
  std::string endTag;
  double stickerEndPosX = 0;
  double stickerEndPosY = 0;

 private:
  void showStickerFrame();

  Main* main = nullptr;
  int stat = 0;
  int btnFlg = 0;
  void button(const std::shared_ptr<rt::DisplayObject>& b, int code, const std::string& sound);
  void leave(int code);
  void startRectangle();
  void stopRectangle();
  void trace(const std::string& event, std::initializer_list<std::pair<std::string, std::string>> fields = {});

  int animStat = ANIM_INTRO;
  int delayCnt = 0;
  int BUTTON_DELAY_MAX = 24;
  int stageNo = 0;
  std::vector<int> resultStickerArr;
  bool stickerFrameIn = false;

  std::shared_ptr<rt::Clip> dialogMC;
  std::shared_ptr<rt::DisplayObject> adDummy;
  std::shared_ptr<StageResultBase> panelMC;
  std::shared_ptr<rt::Clip> shMC;
  std::shared_ptr<rt::Clip> endAnimMC;
  std::shared_ptr<rt::Clip> titleMC;
  std::shared_ptr<rt::Clip> stickerWakuMC;
  std::shared_ptr<rt::Bitmap> stickerBmp;
  std::shared_ptr<StickerPop> stickerPopMC;
  std::shared_ptr<LineAtPop> lineAtPopMC;
  std::vector<std::shared_ptr<rt::DisplayObject>> buttons_;
  std::unique_ptr<MyMove> myMove;
};
