#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 3: the school trip, lunch in the park, on two tiles. The hero sits on tile 2 with his
// rucksack; the cheerful kid eats with classmates on tile 1, and the hero walks to whichever
// tile the player slides to. Taking the lunch box out of the rucksack, handing it to the hero
// and, while he holds it, tapping the kid gets him noticed (CLEAR1). The toilet (BAD1) or the
// box given straight to the kid, who eats it (BAD2), end badly.
class STAGE_ENSOKU : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_ENSOKU";

  // The lunch box, the stage's only item.
  static constexpr int ITEM_NO_BENTO = 1;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_MOVE = 2;
  static constexpr int STEP_TOIRE_GO_ZENHAN = 100;
  static constexpr int STEP_TOIRE_GO_KOHAN = 101;
  static constexpr int STEP_TOIRE_DELAY = 102;
  static constexpr int STEP_YOKYA_BENTO_EAT = 200;
  static constexpr int STEP_YOKYA_BENTO_DELAY = 201;
  static constexpr int STEP_SH_KIDUKU = 300;
  static constexpr int STEP_SH_TUKAMARE = 301;
  static constexpr int STEP_CLEAR_DELAY = 302;

  static constexpr int TAP_TOIRE = 1;
  static constexpr int TAP_KABAN = 2;
  static constexpr int TAP_SH = 3;
  static constexpr int TAP_YOKYA = 4;

  // Frames of the rucksack's inner clip.
  static constexpr int KABAN_SHUT = 1;
  static constexpr int KABAN_WITH_BENTO = 2;
  static constexpr int KABAN_EMPTY = 3;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_ENSOKU> CLIPS;

  STAGE_ENSOKU();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getHaveBentoFlg() const { return haveBentoFlg; }
  int getYokoShMoveFlg() const { return yokoShMoveFlg; }
  const std::shared_ptr<rt::Clip>& currentSeat() const { return shSitMC; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // Both seats' hero holds the box, or not; the kid takes taps only while he holds it.
  void applyBentoState();
  // The first tick of a walk: the hero and his rucksack come up on the tile slid to.
  void setUpWalk();
  bool seatPlaying() const { return shSitMC && shSitMC->isPlaying(); }
  void queueSticker(int local);

  void tapToire();
  void tapKaban();
  void tapSh();
  void tapYokya();

  std::shared_ptr<rt::Clip> shSitMigiMC;
  std::shared_ptr<rt::Clip> shSitMigiShMC;
  std::shared_ptr<rt::Clip> shSitHidariMC;
  std::shared_ptr<rt::Clip> shSitHidariShMC;
  std::shared_ptr<rt::Clip> kabanMigiMC;
  std::shared_ptr<rt::Clip> kabanMigiKabanMC;
  std::shared_ptr<rt::Clip> kabanHidariMC;
  std::shared_ptr<rt::Clip> kabanHidariKabanMC;
  std::shared_ptr<rt::Clip> shToireGoZenhanMC;
  std::shared_ptr<rt::Clip> shToireGoKohanMC;
  std::shared_ptr<rt::Clip> shBentoOkuMC;
  std::shared_ptr<rt::Clip> shYokyaKidukiMC;
  std::shared_ptr<rt::Clip> shTaberaretaMC;
  std::shared_ptr<rt::Clip> yokyaTaikiMC;
  std::shared_ptr<rt::Clip> yokyaDirectBentoMC;
  std::shared_ptr<rt::Clip> yokyaOnakaIppaiMC;
  std::shared_ptr<rt::Clip> yokyaClearMC;
  std::shared_ptr<rt::Clip> mobuHidariMC;
  std::shared_ptr<rt::Clip> mobuOkuMC;
  std::shared_ptr<rt::Clip> mobuCenterMC;
  std::shared_ptr<rt::Clip> bentoYokyaMC;
  std::shared_ptr<rt::Clip> kirikabuHidariMC;
  std::shared_ptr<rt::Clip> toireEndMC;
  std::shared_ptr<rt::Clip> toireEndDoorMC;
  std::shared_ptr<rt::Clip> toireEndShMC;
  std::shared_ptr<rt::Clip> clearEndMC;
  std::shared_ptr<rt::Clip> toireHitAreaMC;
  std::shared_ptr<rt::Clip> kabanHitAreaMC;
  std::shared_ptr<rt::Clip> shMigiHitAreaMC;
  std::shared_ptr<rt::Clip> shHidariHitAreaMC;
  std::shared_ptr<rt::Clip> yokyaHitAreaMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  // 1 while the hero holds the lunch box.
  int haveBentoFlg = 0;
  // 1 from the start of a tile slide until the hero's walk has been set up.
  int yokoShMoveFlg = 0;
  // The seat the hero sits on (or walks onto); none once he left for the toilet.
  std::shared_ptr<rt::Clip> shSitMC;
};
