#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 28: the borrowing race of sports day. The hero's prompt card asks for something he
// cannot find; the pompom hidden among the arch's paper flowers is it (CLEAR1). Joining the
// cavalry battle or going up to the gal (BAD1), heading for the goal with the ghost girl
// (BAD2) and reading the scroll on himself (BAD3) end badly. The ghost girl never shows on
// a photo.
class STAGE_KARIMONO : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_KARIMONO";

  static constexpr int ITEM_NO_MAKIMONO = 1;
  static constexpr int ITEM_NO_BONBON = 2;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_OP = 2;
  static constexpr int STEP_KIBASEN = 100;
  static constexpr int STEP_KIBASEN_RESULT = 101;
  static constexpr int STEP_SYOZYO = 200;
  static constexpr int STEP_SYOZYO_RESULT = 201;
  static constexpr int STEP_BUNSIN = 300;
  static constexpr int STEP_BUNSIN_RESULT = 301;
  static constexpr int STEP_GAL = 400;
  static constexpr int STEP_GAL_RESULT = 401;
  static constexpr int STEP_BONBON = 500;
  static constexpr int STEP_BONBON_RESULT = 501;

  static constexpr int TAP_MAKIMONO = 1;
  static constexpr int TAP_BONBON = 2;
  static constexpr int TAP_KIBASEN = 10;
  static constexpr int TAP_SYOZYO = 11;
  static constexpr int TAP_GAL = 12;

  // The crowd's noise under the BAD1 end scene lasts this many seconds after the black clears.
  static constexpr double BAD1_WAIT_SECONDS = 2.5;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_KARIMONO> CLIPS;

  STAGE_KARIMONO();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void startCameraProces() override;
  void endCameraProces() override;
  void _remove() override;

  int getOldAnimStat() const { return oldAnimStat; }
  int getDelayCnt() const { return delayCnt; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onMakimono();
  void onBonbon();
  void onKibasen();
  void onSyozyo();
  void onGal();

  // What every route does as it starts: the hero leaves his place, the buttons go.
  void routeStarts(const std::shared_ptr<rt::Clip>& heroClip, int sticker, int step);
  void queueSticker(int k);
  void fadeWork();
  // The ghost girl of the present step, the one a photo must leave out.
  std::shared_ptr<rt::Clip> girlForPhoto() const;

  std::shared_ptr<rt::Clip> shOpMC;
  std::shared_ptr<rt::Clip> mobOpMC;
  std::shared_ptr<rt::Clip> odaiBlueMC;
  std::shared_ptr<rt::Clip> odaiWhiteMC;
  std::shared_ptr<rt::Clip> mobKibasenMC;
  std::shared_ptr<rt::Clip> mobWhiteMC;
  std::shared_ptr<rt::Clip> mobCheerMC;
  std::shared_ptr<rt::Clip> mobAudienceMC;
  std::shared_ptr<rt::Clip> mobKakariMC;
  std::shared_ptr<rt::Clip> deskMC;
  std::shared_ptr<rt::Clip> mobRelayMC;
  std::shared_ptr<rt::Clip> archMC;
  std::shared_ptr<rt::Clip> archBonbonMC;
  std::shared_ptr<rt::Clip> galKubihuriMC;
  std::shared_ptr<rt::Clip> galBonbonMC;
  std::shared_ptr<rt::Clip> syozyoNormalMC;
  std::shared_ptr<rt::Clip> syozyoShMC;
  std::shared_ptr<rt::Clip> shSyozyoMC;
  std::shared_ptr<rt::Clip> shKibasenMC;
  std::shared_ptr<rt::Clip> shGalMC;
  std::shared_ptr<rt::Clip> shBunsinMC;
  std::shared_ptr<rt::Clip> makimonoUseMC;
  std::shared_ptr<rt::Clip> bunsinAppMC;
  std::shared_ptr<rt::Clip> shBonbonMC;
  std::shared_ptr<rt::Clip> kibasenBadMC;
  std::shared_ptr<rt::Clip> syozyoBadMC;
  std::shared_ptr<rt::Clip> syozyoBadShMC;
  std::shared_ptr<rt::Clip> syozyoBadSyozyoMC;
  std::shared_ptr<rt::Clip> syozyoBadTeacherMC;
  std::shared_ptr<rt::Clip> bunsinBadMC;
  std::shared_ptr<rt::Clip> bunsinBadShMC;
  std::shared_ptr<rt::Clip> bunsinBadBunsinMC;
  std::shared_ptr<rt::Clip> bunsinBadTeacherMC;
  std::shared_ptr<rt::Clip> bonbonClearMC;
  std::shared_ptr<rt::Clip> bonbonClearFriendMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> makimonoHitAreaMC;
  std::shared_ptr<rt::Clip> bonbonArchHitAreaMC;
  std::shared_ptr<rt::Clip> bonbonGalHitAreaMC;
  std::shared_ptr<rt::Clip> kibasenHitAreaMC;
  std::shared_ptr<rt::Clip> syozyoHitAreaMC;
  std::shared_ptr<rt::Clip> galHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;

  // The girl hidden for the photo being taken, shown again right after it.
  std::shared_ptr<rt::Clip> photoHiddenGirl;
};
