#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/bitmap_data.h"
#include "runtime/clip.h"

// The platform's share sheet. None exists on this desktop; tests and other platforms plug
// one in through MyShare::platformSheet. `open` returns false when the sheet cannot open.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual bool open(const std::string& text, const rt::BitmapDataPtr& image, const std::string& link) = 0;
  // Notices: "completed", "cancelled", "failed", "closed".
  std::function<void(const std::string& notice)> onNotice;
  // Where a sheet that keeps shares as files put the last one (empty for a sheet that hands
  // the post to the system): the game tells the player.
  virtual std::string savedPlace() const { return {}; }
  // Where such a sheet could not write the share it refused (empty otherwise): the game tells
  // the player the card was not saved.
  virtual std::string failedPlace() const { return {}; }
};

// Opens the share sheet and holds the game suspended while it is up.
class MyShare {
 public:
  static std::shared_ptr<ShareSheet> platformSheet;

  MyShare();
  ~MyShare();

  void shareStrImage(const std::string& text, rt::BitmapDataPtr image = nullptr, const std::string& link = "");

  bool isSupport = false;
  // Symbol of the notice that names where the sheet kept the share (or could not), and how
  // long it shows.
  static constexpr const char* SAVED_NOTICE_SYMBOL = "ShareSavedMC";
  static constexpr int SAVED_NOTICE_MS = 4000;
  static constexpr const char* SAVED_TEXT = "カードを保存しました";
  static constexpr const char* FAILED_TEXT = "カードを保存できませんでした";
  static constexpr const char* FAILED_PLACE_TEXT = " に書き込めません";

 private:
  void onClosed();
  // Tells the player where the share was kept, or that it could not be, on top of everything
  // for a few seconds.
  void showNotice(const std::string& text, const char* traceEvent);
  std::shared_ptr<rt::Clip> savedNotice_;
  std::string savedPlace_;
  std::shared_ptr<ShareSheet> sheet_;
  bool sharing_ = false;
};
