#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 12: dodgeball. After the opening the hero faces the fat kid and his two followers.
// Tapping an opponent starts a throw, and the fat kid's return throw hits the hero at body
// height, high or low (BAD1; sticker 1 for the fat kid, 2 for either pupil). One of the
// flags at the edge of the court hides a scroll: on the hero it summons two clones of him,
// and the three of them win the game (CLEAR1, sticker 3).
class STAGE_DODGE : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_DODGE";

  static constexpr int ITEM_NO_MAKIMONO = 1;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_OP = 2;
  static constexpr int STEP_BAD = 100;
  static constexpr int STEP_MAKIMONO_USE = 200;
  static constexpr int STEP_AVATAR_ATACK = 201;

  // Tap numbers: the flag with the scroll, and the three opponents.
  static constexpr int TAP_HATA = 1;
  static constexpr int TAP_DEBU = 100;
  static constexpr int TAP_SEITO_A = 101;
  static constexpr int TAP_SEITO_B = 102;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_DODGE> CLIPS;

  STAGE_DODGE();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace: the throw chosen by the opponent tapped.
  const std::shared_ptr<rt::Clip>& chosenHeroBad() const { return shBadMC; }
  const std::shared_ptr<rt::Clip>& chosenDebuBad() const { return debuBadMC; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void tapHata();
  // The three opponent taps share the return throw; the tap picks the pair and the sticker.
  void returnThrow(int tap);
  void startClearScene();
  void queueSticker(int k);
  // Bound and not yet taken down: a late call after _remove finds no clips.
  bool ready() const { return isBuilt() && shOpMC != nullptr; }

  std::shared_ptr<rt::Clip> shOpMC;
  std::shared_ptr<rt::Clip> shBadCenterMC;
  std::shared_ptr<rt::Clip> shBadUpMC;
  std::shared_ptr<rt::Clip> shBadDownMC;
  std::shared_ptr<rt::Clip> shAvatarComeMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> shTypeMComeMC;
  std::shared_ptr<rt::Clip> shTypeMClearMC;
  std::shared_ptr<rt::Clip> shTypeBComeMC;
  std::shared_ptr<rt::Clip> shTypeBClearMC;
  std::shared_ptr<rt::Clip> kidoriOpMC;
  std::shared_ptr<rt::Clip> kidoriClearMC;
  std::shared_ptr<rt::Clip> yokyaOpMC;
  std::shared_ptr<rt::Clip> yokyaClearMC;
  std::shared_ptr<rt::Clip> galNormalMC;
  std::shared_ptr<rt::Clip> galClearMC;
  std::shared_ptr<rt::Clip> debuOpMC;
  std::shared_ptr<rt::Clip> debuBadCenterMC;
  std::shared_ptr<rt::Clip> debuBadUpMC;
  std::shared_ptr<rt::Clip> debuBadDownMC;
  std::shared_ptr<rt::Clip> debuAvatarComeMC;
  std::shared_ptr<rt::Clip> debuClearMC;
  std::shared_ptr<rt::Clip> seitoANormalMC;
  std::shared_ptr<rt::Clip> seitoAAvatarComeMC;
  std::shared_ptr<rt::Clip> seitoAClearMC;
  std::shared_ptr<rt::Clip> seitoBNormalMC;
  std::shared_ptr<rt::Clip> seitoBAvatarComeMC;
  std::shared_ptr<rt::Clip> seitoBClearMC;
  std::shared_ptr<rt::Clip> mobOkuMC;
  std::shared_ptr<rt::Clip> mobTemaeMC;
  std::shared_ptr<rt::Clip> hataMakimonoMC;
  std::shared_ptr<rt::Clip> hataNoMakimonoMC;
  std::shared_ptr<rt::Clip> hataOtherMC;
  std::shared_ptr<rt::Clip> makimonoUseMC;
  // Tap and drop areas.
  std::shared_ptr<rt::Clip> hataHitAreaMC;
  std::shared_ptr<rt::Clip> debuHitAreaMC;
  std::shared_ptr<rt::Clip> seitoAHitAreaMC;
  std::shared_ptr<rt::Clip> seitoBHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;

  // The hero's BAD clip and the fat kid's return throw chosen by the opponent tapped.
  std::shared_ptr<rt::Clip> shBadMC;
  std::shared_ptr<rt::Clip> debuBadMC;
};
