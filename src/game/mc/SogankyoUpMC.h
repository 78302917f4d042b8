#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/clip.h"

class Main;
class ItemMC;

namespace rt {
class Library;
}

// The close-up of the coin-operated binoculars at the amusement park (stage 9). It opens over
// the stage with a coin slot and a close button; once a coin has gone in it shows the right
// edge of a Ferris wheel of sixteen wagons that turns while the view is open. The rabbit
// rides wagon 12: tapped while that wagon is in view, it is handed to the stage. The stage
// opens the view, drops the coin on it, ticks it in its idle step and polls `getItemNo` and
// `popCloseFlg`; the view never calls the stage.
class SogankyoUpMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "SogankyoUpMC";

  static constexpr int WAGON_MAX = 16;
  // The opening stops in the open pose here; the closing stops and hides here.
  static constexpr int FRAME_OPEN = 17;
  static constexpr int FRAME_CLOSED = 33;
  // Latched taps.
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_USAGI = 2;

  SogankyoUpMC();
  ~SogankyoUpMC() override;

  // Binds the class to its library symbol (before the stage that places it is made).
  static void registerClasses(rt::Library& lib);

  // Opens the view unless it is open.
  void kakudaiStart();
  // The view's tick: the coin going in, the wheel turning, the latched taps. Nothing while
  // the view is closed, so the wheel never turns behind it.
  void play_loop();
  // A coin dropped while the view is open: true (and the coin goes in) when the item lies on
  // the coin slot. Only the item's position is read.
  bool hitCheck(const std::shared_ptr<ItemMC>& item);
  int getStat() const { return stat; }
  void _remove();

  // 1 once the rabbit has been tapped; the stage takes it and sets it back to 0.
  int getItemNo = 0;
  // 1 once the player has closed the view; the stage takes it and sets it back to 0.
  int popCloseFlg = 0;

  // --- read-outs (tests)
  int getCoinInFlg() const { return coinInFlg; }
  // Angle of wagon i (1..16) in degrees, in (0, 360].
  double wagonRotation(int i) const;
  double getKanranHankei() const { return kanranHankei; }
  // How many angles have a stored wagon position.
  std::size_t storedAngleCount() const { return wagonPosXArr.size(); }
  const std::shared_ptr<rt::Clip>& wagon(int i) const { return wagonMCArr.at(std::size_t(i)); }

  const double kanranRotation = 0.5;
  const int usagiWagonNo = 12;

 private:
  // The stored position for an angle, computed on first use (one cosine and sine per angle
  // met: at most 720 of them, as angles move in steps of 0.5).
  void storePosition(double angle);
  void placeWagon(int i);
  void playWagons(bool play);

  Main* main = nullptr;
  int stat = 0;
  // The latched tap. The touch handlers share the cell, so a handler deferred past the
  // view's end writes into the cell and not into a view that is gone.
  std::shared_ptr<int> buttonFlg = std::make_shared<int>(0);
  // 0 no coin yet, 1 the coin going in, 2 the wheel shown and turning.
  int coinInFlg = 0;
  double kanranHankei = 0;

  std::array<std::shared_ptr<rt::Clip>, WAGON_MAX + 1> wagonMCArr{};
  std::array<double, WAGON_MAX + 1> wagonRotationArr{};
  // Wagon positions in the wheel's coordinates, by the angle written as text.
  std::unordered_map<std::string, double> wagonPosXArr;
  std::unordered_map<std::string, double> wagonPosYArr;

  std::shared_ptr<rt::Clip> coinMC;
  std::shared_ptr<rt::Clip> kanransyaMC;
  std::shared_ptr<rt::Clip> hasiraMC;
  std::shared_ptr<rt::DisplayObject> closeBtnMC;
  std::shared_ptr<rt::Clip> usagiMC;
  std::shared_ptr<rt::DisplayObject> usagiHitAreaMC;
};
