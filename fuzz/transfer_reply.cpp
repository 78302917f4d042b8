// The save-data transfer's replies: any body reads as form pairs without throwing, and the
// pairs read back the same from the form text the game itself would write of them.
#include "game/common/MyUtil.h"
#include "game/common/UrlVariables.h"
#include "game/system/MyHTTP.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body = MyUtil::trim(fuzz::text(data, size));
  auto pairs = MyHTTP::parseReply(body);
  UrlVariables::Params params(pairs.begin(), pairs.end());
  if (MyHTTP::parseReply(UrlVariables::formBody(params)) != pairs) fuzz::broken();
  // The strict reading (the video unit ids) takes what it accepts the same way.
  if (auto strict = UrlVariables::decodeStrict(body)) {
    UrlVariables::Params again(strict->begin(), strict->end());
    if (UrlVariables::decodeStrict(UrlVariables::formBody(again)) != strict) fuzz::broken();
  }
  return 0;
}
