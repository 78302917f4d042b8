// The ad exclusion list as the portal sends it: any body is stored or left, never thrown on;
// what is stored holds only UTF-8 lines, never more than the body had, and the runtime's object
// store on disk keeps it and reads it back the same.
#include <filesystem>

#include "desktop/file_object_store.h"
#include "game/system/AD_NG.h"
#include "runtime/utf8.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& folder = fuzz::folder("ad-list");
  const std::string body = fuzz::text(data, size);
  AD_NG::Reply reply = AD_NG::decodeList(body);
  if (!reply.store) return 0;
  if (reply.list.size() + reply.dropped > body.size() / 2 + 1) fuzz::broken();
  for (auto& line : reply.list)
    if (!rt::isUtf8(line) || line.find("\r\n") != std::string::npos) fuzz::broken();
  desktop::FileObjectStore store(folder.string());
  nlohmann::json object{{"ngArray", reply.list}};
  if (!store.save("ng_ad_string", object)) return 0;  // too large to keep: refused, not thrown
  if (store.load("ng_ad_string") != object) fuzz::broken();
  return 0;
}
