#pragma once
#include <memory>

#include "desktop/page_document.h"
#include "desktop/page_protocol.h"

namespace desktop::pages {

// The page program's side of the conversation: one page at a time, laid out and drawn on
// request, its pictures decoded within the limits each comes with.
class PageServer {
 public:
  Reply handle(const Request& request);

 private:
  PageLimits limits_;
  std::unique_ptr<PageDocument> doc_;
};

}  // namespace desktop::pages
