#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/bitmap_data.h"

// The platform's share sheet. None exists on this desktop; tests and other platforms plug
// one in through MyShare::platformSheet. `open` returns false when the sheet cannot open.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual bool open(const std::string& text, const rt::BitmapDataPtr& image, const std::string& link) = 0;
  // Notices: "completed", "cancelled", "failed", "closed".
  std::function<void(const std::string& notice)> onNotice;
};

// Opens the share sheet and holds the game suspended while it is up.
class MyShare {
 public:
  static std::shared_ptr<ShareSheet> platformSheet;

  MyShare();
  ~MyShare();

  void shareStrImage(const std::string& text, rt::BitmapDataPtr image = nullptr, const std::string& link = "");

  bool isSupport = false;

 private:
  void onClosed();
  std::shared_ptr<ShareSheet> sheet_;
  bool sharing_ = false;
};
