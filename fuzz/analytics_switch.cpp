// An analytics switch's answer: any body is on or off, never thrown on; on only for "1" with
// blanks and line ends around it, and what the trace shows of it is UTF-8 and short.
#include "game/system/AnalyticsBase.h"
#include "runtime/utf8.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto answer = AnalyticsBase::decodeSwitch(fuzz::text(data, size));
  if (answer.on && answer.shown != "1") fuzz::broken();
  if (!rt::isUtf8(answer.shown) || answer.shown.size() > 16 * 3) fuzz::broken();
  return 0;
}
