#pragma once
#include <string>

#include "game/system/MyShare.h"
#include "runtime/runtime.h"

namespace app {

// The desktop's share sheet: there is no system sheet to hand a post to, so a share is kept
// as files the player can post by hand: <dir>/share-N.txt with the text and the link, and
// <dir>/share-N.png with the picture. The sheet "closes" on the next turn of the frame loop,
// as a real sheet reports its end after the call that opened it.
class FileShareSheet : public ShareSheet {
 public:
  FileShareSheet(rt::Runtime& runtime, std::string dir);
  bool open(const std::string& text, const rt::BitmapDataPtr& image, const std::string& link) override;
  // The picture of the last share (its text file when it had none).
  std::string savedPlace() const override { return saved_; }
  // The folder of a share that could not be written.
  std::string failedPlace() const override { return failed_; }

 private:
  rt::Runtime& runtime_;
  std::string dir_;
  int next_ = 1;
  std::string saved_;
  std::string failed_;
};

}  // namespace app
