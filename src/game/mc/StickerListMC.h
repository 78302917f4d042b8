#pragma once
#include <array>
#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/pointer_event.h"

class Main;
class StickerMC;
namespace rt {
class Library;
}

// One page of the sticker album: sixteen cards in four rows of four, bound to the sticker
// numbers of the page. A card's release is latched in stickerPopCallFlg for the scene.
class StickerListMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "StickerListMC";
  static constexpr int ONE_LIST_STICKER_MAX = 16;
  static constexpr int ONE_LINE_MAX = 4;
  static constexpr double REST_X = 320;
  static constexpr double REST_Y = 560;
  static constexpr double PARK_X = 2000;

  static void registerClasses(rt::Library& lib);

  StickerListMC();
  ~StickerListMC() override;

  void setFirstStat(int p);
  // On the last page only: hides the cards past the last sticker and centres the last row.
  void listEnd();
  int oneListStickerMax() const { return ONE_LIST_STICKER_MAX; }
  void _remove();

  // Slot 1..16, or nullptr.
  std::shared_ptr<StickerMC> card(int slot) const;
  int getListNo() const { return listNo; }

  int stickerPopCallFlg = 0;

 private:
  void onDown(const rt::PointerEvent& e);
  void onUp(const rt::PointerEvent& e);
  void onOut(const rt::PointerEvent& e);
  int slotOf(const rt::PointerEvent& e) const;

  Main* main = nullptr;
  std::array<std::shared_ptr<StickerMC>, ONE_LIST_STICKER_MAX + 1> CARD_ARR{};
  int listNo = 0;
  double pos2X = 0, pos3X = 0, pos4X = 0;
};
