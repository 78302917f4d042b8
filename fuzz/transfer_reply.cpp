// The save-data transfer's replies: any body reads as the transport's result without throwing,
// with UTF-8 fields only, and the pairs read back the same from the form text the game itself
// would write of them.
#include "game/common/MyUtil.h"
#include "game/common/UrlVariables.h"
#include "game/system/MyHTTP.h"
#include "runtime/utf8.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body = fuzz::text(data, size);
  MyHTTP::Result result = MyHTTP::resultOf(rt::HttpResponse{200, body});
  if (result.as_stat != 1) fuzz::broken();
  for (auto& [name, value] : result.fields)
    if (!rt::isUtf8(name) || !rt::isUtf8(value) || name == "as_stat" || name == "http_stat") fuzz::broken();

  auto pairs = MyHTTP::parseReply(MyUtil::trim(body));
  UrlVariables::Params params(pairs.begin(), pairs.end());
  if (MyHTTP::parseReply(UrlVariables::formBody(params)) != pairs) fuzz::broken();
  // The strict reading (the video unit ids) takes what it accepts the same way.
  if (auto strict = UrlVariables::decodeStrict(MyUtil::trim(body))) {
    UrlVariables::Params again(strict->begin(), strict->end());
    if (UrlVariables::decodeStrict(UrlVariables::formBody(again)) != strict) fuzz::broken();
  }
  return 0;
}
