#pragma once
#include "runtime/services.h"

namespace app {

// The system clipboard through SDL (needs the video subsystem, i.e. the window).
class SdlClipboard : public rt::Clipboard {
 public:
  void setText(const std::string& text) override;
  std::string text() const override;
};

}  // namespace app
