#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 7: the hair salon. The hero sits in the chair under a frilled cape and the
// hairdresser waits to hear which cut to give. Whatever is handed to the hairdresser decides
// it: the photo hidden under the cape gives the hero his own hair back (CLEAR1); the
// long-hair catalogue the hero brought (BAD1), the mohawk catalogue behind the shampoo wagon
// (BAD2) or the afro catalogue in the rack (BAD3) give him that style. Every cut ends in a
// fade to black and an end scene.
class STAGE_HAIR : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_HAIR";

  static constexpr int ITEM_NO_CATALOG_AHURO = 1;
  static constexpr int ITEM_NO_CATALOG_MOHIKAN = 2;
  static constexpr int ITEM_NO_CATALOG_LONG = 3;
  static constexpr int ITEM_NO_PHOTO = 4;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_LONGHAIR_BUBBLE = 100;
  static constexpr int STEP_LONGHAIR_KEKKA = 101;
  static constexpr int STEP_MOHIKAN_KEGARI = 200;
  static constexpr int STEP_MOHIKAN_KEGARI_KEKKA = 201;
  static constexpr int STEP_AHURO_MACHINE_ZENHAN = 300;
  static constexpr int STEP_AHURO_MACHINE_KOHAN = 301;
  static constexpr int STEP_AHURO_KEKKA = 302;
  static constexpr int STEP_PHOTO_SANPATU = 400;
  static constexpr int STEP_PHOTO_KEKKA = 401;

  static constexpr int TAP_SH = 1;
  static constexpr int TAP_CASTER = 2;
  static constexpr int TAP_PHOTO = 100;
  static constexpr int TAP_AHURO_HAIR_CATALOG = 101;
  static constexpr int TAP_MOHIKAN_HAIR_CATALOG = 102;

  // The wagon has rolled far enough aside to reach the mohawk catalogue.
  static constexpr int CASTER_OPEN_FRAME = 20;
  // The photo route's clip places its inner hairdresser from this frame on.
  static constexpr int PHOTO_OITYAN_FRAME = 26;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_HAIR> CLIPS;

  STAGE_HAIR();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // One action per tap number, run in the idle tick.
  void onSh();
  void onCaster();
  void onPhoto();
  void onAhuroHairCatalog();
  void onMohikanHairCatalog();

  // The deciding drop on the hairdresser: sticker queued, bar down, route entered.
  void startRoute(int sticker, int step);
  // The fade of the four cuts: end scene at black, its play and the result step after.
  void fadeWork();
  // The end scene's hero: its labels to the sound table, the ending at its RESULT_START.
  void resultWork(const std::shared_ptr<rt::Clip>& hero, const std::string& tag);

  std::shared_ptr<rt::Clip> shTaikiMC;
  std::shared_ptr<rt::Clip> shLongHairMC;
  std::shared_ptr<rt::Clip> oityanNormalMC;
  std::shared_ptr<rt::Clip> oityanLongHairMC;
  std::shared_ptr<rt::Clip> oityanMohikanMC;
  std::shared_ptr<rt::Clip> oityanAhuroZenhanMC;
  std::shared_ptr<rt::Clip> oityanAhuroKohanMC;
  std::shared_ptr<rt::Clip> oityanPhotoMC;
  std::shared_ptr<rt::Clip> chairMC;
  std::shared_ptr<rt::Clip> rackMC;
  std::shared_ptr<rt::Clip> barberMC;
  std::shared_ptr<rt::Clip> casterMC;
  std::shared_ptr<rt::Clip> fallingCatalogMC;
  std::shared_ptr<rt::Clip> ikumoBubbleMC;
  std::shared_ptr<rt::Clip> longHairEndMC;
  std::shared_ptr<rt::Clip> longHairEndShMC;
  std::shared_ptr<rt::Clip> mohikanEndMC;
  std::shared_ptr<rt::Clip> mohikanEndShMC;
  std::shared_ptr<rt::Clip> ahuroEndMC;
  std::shared_ptr<rt::Clip> ahuroEndShMC;
  std::shared_ptr<rt::Clip> clearEndMC;
  std::shared_ptr<rt::Clip> clearEndShMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> casterHitAreaMC;
  std::shared_ptr<rt::Clip> photoHitAreaMC;
  std::shared_ptr<rt::Clip> ahuroHairCatalogHitAreaMC;
  std::shared_ptr<rt::Clip> mohikanHairCatalogHitAreaMC;
  std::shared_ptr<rt::Clip> oityanHitAreaMC;
  std::shared_ptr<rt::Clip> fadeClipMC;
};
