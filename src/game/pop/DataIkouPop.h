#pragma once
#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/text_field.h"

// The save-transfer dialog. While a sent save waits to be picked up on another device
// (store key `dataikou` 1) the scene switcher shows it on top of everything after every
// switch: the save key and id with copy buttons, the contact page and a cancel button.
// After a cancel it offers to send the save again or to close.
//
// One instance, made with its clip (library symbol "DataIkouMC") at the first show. Its
// buttons are plain click handlers of the touch registry: no press scale, no sound.
class DataIkouPop : public std::enable_shared_from_this<DataIkouPop> {
 public:
  // Makes the dialog on first use and puts it on top of Main. When the stored `dataikou`
  // is 1 the pending panel shows the stored key and id.
  static void show();
  // Takes the dialog off the display and drops its touch handlers (nothing when not shown).
  static void close();

  // 1 while the dialog is on the display.
  static int showFlg;

  // The instance, or nullptr before the first show.
  static std::shared_ptr<DataIkouPop> instance();
  // Forgets the instance (a new Main, or a test starting afresh).
  static void reset();

  const rt::ClipPtr& mc() const { return mc_; }
  // True while a send or cancel waits for the server; taps on send and cancel are ignored.
  bool busy() const { return busy_; }

  DataIkouPop() = default;
  DataIkouPop(const DataIkouPop&) = delete;
  DataIkouPop& operator=(const DataIkouPop&) = delete;

 private:
  bool build();
  void registerHandlers();
  void hideAll();
  void showPending(const std::string& savekey, const std::string& randId);
  void showSendPanel();

  void onCopy(bool id);
  void onContact();
  void onCancel();
  void onSend();
  // A send or cancel starts: none while one is under way, and none without a save store.
  bool startRequest();
  // Its answer came: the dialog is free again and the answer traced; a failure shows the
  // error panel. True when the server said yes.
  bool answered(const char* event, int ok, const rt::ClipPtr& ngPanel);

  rt::ClipPtr mc_;
  std::weak_ptr<rt::DisplayObject> owner_;  // the Main the dialog was made for
  bool busy_ = false;

  // Parts of the clip.
  rt::ClipPtr sousin2_in_, send_ok_mc_, copyBtn_, copyBtn2_, copyMC_, copyMC2_, canBtn_, contactButton_, ngPending_;
  rt::ClipPtr sousin_in_, sendBtn_, closeBtn_, ngSend_;
  rt::ClipPtr tushinchu_, top_in_, jusin_in_, jusin2_in_;
  std::shared_ptr<rt::TextField> savekey_txt_, rand_id_txt_;
};
