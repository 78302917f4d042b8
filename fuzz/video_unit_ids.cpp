// The video unit ids as the portal sends them: any body ends the request, fails it or gives
// the ids, never thrown on; an id given is UTF-8 and of a sane length, and the same body is
// read the same on every platform but for which names it takes.
#include "game/system/VideoRewardBase.h"
#include "runtime/utf8.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body = fuzz::text(data, size);
  for (bool ios : {false, true}) {
    auto ids = VideoRewardBase::decodeUnitIds(body, ios, false);
    for (auto* id : {&ids.reward, &ids.interstitial})
      if (*id && (!rt::isUtf8(**id) || (*id)->size() > VideoRewardBase::kMaxUnitIdBytes)) fuzz::broken();
    if (!ids.read && (ids.reward || ids.interstitial)) fuzz::broken();
    // A desktop host never takes ids.
    if (VideoRewardBase::decodeUnitIds(body, ios, true).read) fuzz::broken();
  }
  return 0;
}
