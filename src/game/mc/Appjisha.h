#pragma once
#include <memory>
#include <string>

#include "game/system/AdOverlay.h"
#include "runtime/bitmap_data.h"
#include "runtime/clip.h"

class Main;
class AdAppJisha;

// The own-app wall: a screen-filling list of the maker's apps as one tall portal page, under
// a title picture and with a close button. No time-out: it stays open, with or without its
// page, until the player closes it.
class Appjisha : public rt::Clip, public AdOverlay {
 public:
  Appjisha();
  ~Appjisha() override;
  static std::shared_ptr<Appjisha> create(Main* main, const std::string& host, int appID, const std::string& vNo,
                                          rt::BitmapDataPtr haikei, rt::BitmapDataPtr closeBtn, rt::BitmapDataPtr title);

  void _start() override;
  void _complete();
  void _error();
  void call_stop(int flg);

  // AdOverlay
  bool isStarted() const override;
  void closeShown() override { call_stop(0); }
  void detach() override;

  // The rectangle that marks the page area.
  std::shared_ptr<rt::DisplayObject> pageArea() const { return in_; }

  std::unique_ptr<AdAppJisha> adZengamen;
  int stat = 0;
  int displayWidth = 640, displayHeight = 1120;
  std::string adUrl;

 private:
  void setUp(Main* main, const std::string& host, int appID, const std::string& vNo, rt::BitmapDataPtr haikei,
             rt::BitmapDataPtr closeBtn, rt::BitmapDataPtr title);

  Main* main_ = nullptr;
  std::shared_ptr<rt::DisplayObject> haikei_, closeBtn_, moji_, in_, loading_;
};
