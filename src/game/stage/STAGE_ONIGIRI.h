#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 15: the lunch box, where everyone is a rice ball. The hero holds the box; once it is
// put down, his three companions drop in and sit. A tap makes one stand (the others sit back
// down), a second tap asks for what it holds: the show-off gives his nori, the gal her
// decoration, the outgoing kid only refuses his crisps until nori stuck on him makes him drop
// them. Whatever the hero is mixed with first decides how he ends: plain into the box (BAD1),
// decorated (BAD2), nori on him at once (BAD3), or dyed with the crisps' flavour (CLEAR1).
class STAGE_ONIGIRI : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_ONIGIRI";

  static constexpr int ITEM_NO_HAKO = 1;
  static constexpr int ITEM_NO_NORI = 2;
  static constexpr int ITEM_NO_POTETI = 3;
  static constexpr int ITEM_NO_DEKO = 4;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_HAKO_FALL = 2;
  static constexpr int STEP_POTETI_FALL = 3;
  static constexpr int STEP_NORMAL_START = 100;
  static constexpr int STEP_NORMAL_UP = 101;
  static constexpr int STEP_NORMAL_DELAY = 102;
  static constexpr int STEP_POTETI_DYED = 200;
  static constexpr int STEP_POTETI_START = 201;
  static constexpr int STEP_POTETI_UP = 202;
  static constexpr int STEP_POTETI_DELAY = 203;
  static constexpr int STEP_NORI_START = 300;
  static constexpr int STEP_DEKO_START = 400;
  static constexpr int STEP_DEKO_UP = 401;
  static constexpr int STEP_DEKO_DELAY = 402;

  static constexpr int TAP_YOKYA = 1;
  static constexpr int TAP_KIDORI = 2;
  static constexpr int TAP_GAL = 3;
  static constexpr int TAP_HAKO_EMPTY = 4;
  static constexpr int TAP_SH = 5;
  static constexpr int TAP_POTETI = 6;

  // What the hero has been mixed with (mixFlg).
  static constexpr int MIX_NONE = 0;
  static constexpr int MIX_POTETI = 1;
  static constexpr int MIX_NORI = 2;
  static constexpr int MIX_DEKO = 3;

  // A companion's state.
  static constexpr int STAT_SIT = 0;
  static constexpr int STAT_STAND = 1;
  static constexpr int STAT_SIT_BACK = 2;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_ONIGIRI> CLIPS;

  STAGE_ONIGIRI();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  int getMixFlg() const { return mixFlg; }
  int getYokyaStatFlg() const { return yokyaStatFlg; }
  int getKidoriStatFlg() const { return kidoriStatFlg; }
  int getGalStatFlg() const { return galStatFlg; }
  int getYokyaIyagariFlg() const { return yokyaIyagariFlg; }
  int getYokyaNoriFlg() const { return yokyaNoriFlg; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // One companion's state and the clip it shows now.
  struct Companion {
    int* stat;
    std::shared_ptr<rt::Clip>* clip;
  };
  Companion yokya() { return {&yokyaStatFlg, &yokyaStandMC}; }
  Companion kidori() { return {&kidoriStatFlg, &kidoriStandMC}; }
  Companion gal() { return {&galStatFlg, &galStandMC}; }

  // A sitting companion stands up from where its clip stands.
  void standUp(Companion c);
  // A standing companion starts sitting back down (one frame back a tick from SIT_START).
  void sitBack(Companion c);
  // The tick's sitting-back work for every companion on its way down.
  void sitBackTick();
  void sitBackTick(Companion c);
  // Swaps a companion's clip for another, hidden clip (the old one hidden, its tree stopped).
  static void swapTo(std::shared_ptr<rt::Clip>& current, const std::shared_ptr<rt::Clip>& next);

  void idleWork();

  void onYokya();
  void onKidori();
  void onGal();
  void onHakoEmpty();
  void onSh();
  void onPoteti();

  void queueSticker(int local);
  // Into the box: the hero's clip on its last frame brings the lid down.
  void bentoInWork(const std::shared_ptr<rt::Clip>& in, int next);
  // The lid: the rice balls wiped away at CHAR_ERASE, the fade at FADE_START.
  void lidWork(const std::shared_ptr<rt::Clip>& in);
  void fadeWork();
  void endWork(const std::shared_ptr<rt::Clip>& end, const std::string& tag);

  int mixFlg = MIX_NONE;
  int yokyaStatFlg = STAT_SIT;
  int kidoriStatFlg = STAT_SIT;
  int galStatFlg = STAT_SIT;
  int yokyaIyagariFlg = 0;
  int yokyaNoriFlg = 0;

  std::shared_ptr<rt::Clip> shTaikiMC;
  std::shared_ptr<rt::Clip> shDekoTaikiMC;
  std::shared_ptr<rt::Clip> yokyaStandMC;
  std::shared_ptr<rt::Clip> kidoriStandMC;
  std::shared_ptr<rt::Clip> galStandMC;

  std::shared_ptr<rt::Clip> shTaikiNoAnimMC;
  std::shared_ptr<rt::Clip> shTaikiAnimMC;
  std::shared_ptr<rt::Clip> shPotetiDyedMC;
  std::shared_ptr<rt::Clip> shDekoTaikiNoAnimMC;
  std::shared_ptr<rt::Clip> shDekoTaikiAnimMC;
  std::shared_ptr<rt::Clip> shNoriEndMC;
  std::shared_ptr<rt::Clip> shBentoInNormalMC;
  std::shared_ptr<rt::Clip> shBentoInPotetiMC;
  std::shared_ptr<rt::Clip> shBentoInDekoMC;
  std::shared_ptr<rt::Clip> bentoOkuMC;
  std::shared_ptr<rt::Clip> bentoHutaFallMC;
  std::shared_ptr<rt::Clip> bentoUpMC;
  std::shared_ptr<rt::Clip> yokyaFallMC;
  std::shared_ptr<rt::Clip> kidoriFallMC;
  std::shared_ptr<rt::Clip> galFallMC;
  std::shared_ptr<rt::Clip> yokyaStandItemMC;
  std::shared_ptr<rt::Clip> kidoriStandItemMC;
  std::shared_ptr<rt::Clip> galStandItemMC;
  std::shared_ptr<rt::Clip> yokyaStandNoItemMC;
  std::shared_ptr<rt::Clip> kidoriStandNoItemMC;
  std::shared_ptr<rt::Clip> galStandNoItemMC;
  std::shared_ptr<rt::Clip> yokyaIyagariMC;
  std::shared_ptr<rt::Clip> yokyaNoriMC;
  std::shared_ptr<rt::Clip> potetiFallMC;
  std::shared_ptr<rt::Clip> resultHaikeiMC;
  std::shared_ptr<rt::Clip> normalEndMC;
  std::shared_ptr<rt::Clip> dekoEndMC;
  std::shared_ptr<rt::Clip> potetiEndMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> yokyaHitAreaMC;
  std::shared_ptr<rt::Clip> kidoriHitAreaMC;
  std::shared_ptr<rt::Clip> galHitAreaMC;
  std::shared_ptr<rt::Clip> hakoEmptyHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> potetiHitAreaMC;
};
