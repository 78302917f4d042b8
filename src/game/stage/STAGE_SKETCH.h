#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 5: the sketching class. The hero sits with a free chair beside him; a plaster
// statue by the entrance keeps the door shut. Taking the statue frees the door, and a girl
// who comes in late sits on the free chair if it is empty (CLEAR1, sticker 3). Handing the
// hero his pencil ends the class with a drawing: of himself in the mirror (BAD1, sticker 1),
// or of the statue when it stands on the chair (BAD2, sticker 2).
class STAGE_SKETCH : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_SKETCH";

  static constexpr int ITEM_NO_ENPITU = 1;
  static constexpr int ITEM_NO_SEKIZO = 2;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_MY_WRITE = 100;
  static constexpr int STEP_SEKIZO_WRITE = 200;
  static constexpr int STEP_DOOR_OPEN = 300;
  static constexpr int STEP_GAL_IN = 301;
  static constexpr int STEP_GAL_SIT = 302;
  static constexpr int STEP_CLEAR = 303;

  // Tap numbers: the statue (either place) and the door.
  static constexpr int TAP_SEKIZO = 1;
  static constexpr int TAP_DOOR = 100;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_SKETCH> CLIPS;

  STAGE_SKETCH();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void callBackItemGet(int itemNo = 1) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getGalInFlg() const { return galInFlg; }
  int getChairRideSekizoFlg() const { return chairRideSekizoFlg; }
  const std::shared_ptr<rt::Clip>& currentHero() const { return shTaikiMC; }
  const std::shared_ptr<rt::Clip>& currentMirror() const { return mirrorTaikiMC; }
  const std::shared_ptr<rt::Clip>& currentGirl() const { return galInMC; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void tapSekizo();
  void tapDoor();
  void queueSticker(int k);
  // Bound and not yet taken down: a late call after _remove finds no clips.
  bool ready() const { return isBuilt() && shNormalMC != nullptr; }

  // The clips of the classroom.
  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shMyWriteMC;
  std::shared_ptr<rt::Clip> shSekizoWriteMC;
  std::shared_ptr<rt::Clip> shGalKidukiMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> doorMC;
  std::shared_ptr<rt::Clip> galKidukiMC;
  std::shared_ptr<rt::Clip> galKyorokyoroMC;
  std::shared_ptr<rt::Clip> galSitMC;
  std::shared_ptr<rt::Clip> galClearMC;
  std::shared_ptr<rt::Clip> mobLeftMC;
  std::shared_ptr<rt::Clip> mobRightMC;
  std::shared_ptr<rt::Clip> deskTemaeMC;
  std::shared_ptr<rt::Clip> deskOkuMC;
  std::shared_ptr<rt::Clip> deskCenterMC;
  std::shared_ptr<rt::Clip> chairTemaeMC;
  std::shared_ptr<rt::Clip> sekizoOkuMC;
  std::shared_ptr<rt::Clip> sekizoTemaeMC;
  std::shared_ptr<rt::Clip> mirrorNormalMC;
  std::shared_ptr<rt::Clip> mirrorMyWriteMC;
  // Tap and drop areas.
  std::shared_ptr<rt::Clip> sekizoHitAreaMC;
  std::shared_ptr<rt::Clip> doorHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> sekizoHaitiHitAreaMC;

  // The hero, the mirror and the girl as they stand now.
  std::shared_ptr<rt::Clip> shTaikiMC;
  std::shared_ptr<rt::Clip> mirrorTaikiMC;
  std::shared_ptr<rt::Clip> galInMC;
  // 1 once the door was opened; the girl is in the room from then on.
  int galInFlg = 0;
  // 1 while the statue stands on the free chair.
  int chairRideSekizoFlg = 0;
};
