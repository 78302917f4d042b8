#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 16: the hero's street gig on a dark square. One fluorescent tube moves between the
// two street lamps: in the front lamp it lights the clock tower and a triangle, in the back
// lamp it lights the dog statue, which shows a harmonica. The guitar breaks (BAD1, sticker
// 1), the triangle is a sad solo (BAD2, sticker 2), the harmonica draws an audience and the
// passers-by stop to listen (CLEAR1, sticker 3).
class STAGE_LIVE : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_LIVE";

  static constexpr int ITEM_NO_TRIANGLE = 1;
  static constexpr int ITEM_NO_HARMONICA = 2;
  static constexpr int ITEM_NO_LIGHT = 3;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_GUITAR_BREAK = 100;
  static constexpr int STEP_TRIANGLE = 200;
  static constexpr int STEP_HARMONICA = 300;

  static constexpr int TAP_TRIANGLE = 1;
  static constexpr int TAP_LIGHT_LEFT = 2;
  static constexpr int TAP_LIGHT_RIGHT = 3;
  static constexpr int TAP_HARMONICA = 4;
  static constexpr int TAP_GUITAR = 100;

  // State frames of the square's art.
  static constexpr int LIT_FRAME = 1;   // clock tower, front lamp, triangle
  static constexpr int DARK_FRAME = 2;  // clock tower, front lamp, triangle
  static constexpr int GAITO_OKU_DARK_FRAME = 1;
  static constexpr int GAITO_OKU_LIT_FRAME = 2;
  static constexpr int DOG_DARK_FRAME = 1;
  static constexpr int DOG_LIT_HARMONICA_FRAME = 2;
  static constexpr int DOG_LIT_EMPTY_FRAME = 3;
  static constexpr int DOG_DARK_EMPTY_FRAME = 4;
  static constexpr int GUITAR_CASE_PLAYED_FRAME = 2;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_LIVE> CLIPS;

  STAGE_LIVE();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onTriangle();
  void onLightLeft();
  void onLightRight();
  void onHarmonica();
  void onGuitar();
  void tubeIntoLeft();
  void tubeIntoRight();
  void triangleToHero();
  void harmonicaToHero();
  // The walkers freeze where their figures stand now, to listen.
  void stopPassersBy();
  static void stopWalker(const std::shared_ptr<rt::Clip>& walker, const std::shared_ptr<rt::Clip>& standing);

  std::shared_ptr<rt::Clip> shGuitarBreakMC;
  std::shared_ptr<rt::Clip> shTriangleMC;
  std::shared_ptr<rt::Clip> shHarmonicaMC;
  std::shared_ptr<rt::Clip> mobWalkTemaeMC;
  std::shared_ptr<rt::Clip> mobWalkOkuMC;
  std::shared_ptr<rt::Clip> mobAudienceTemaeMC;
  std::shared_ptr<rt::Clip> mobAudienceOkuMC;
  std::shared_ptr<rt::Clip> mobStopTemaeMC;
  std::shared_ptr<rt::Clip> mobStopOkuMC;
  std::shared_ptr<rt::Clip> uekiMC;
  std::shared_ptr<rt::Clip> clockTowerMC;
  std::shared_ptr<rt::Clip> gaitoTemaeMC;
  std::shared_ptr<rt::Clip> gaitoOkuMC;
  std::shared_ptr<rt::Clip> dogStoneMC;
  std::shared_ptr<rt::Clip> triangleMC;
  std::shared_ptr<rt::Clip> guitarCaseMC;
  std::shared_ptr<rt::Clip> triangleHitAreaMC;
  std::shared_ptr<rt::Clip> lightLeftHitAreaMC;
  std::shared_ptr<rt::Clip> lightRightHitAreaMC;
  std::shared_ptr<rt::Clip> harmonicaHitAreaMC;
  std::shared_ptr<rt::Clip> guitarHitAreaMC;
};
