// The asset library's JSON loader: any file is loaded or refused entry by entry with messages,
// never thrown on, and every symbol that loaded can be made (so nothing placed inside itself
// or out of range slips through).
#include <nlohmann/json.hpp>

#include "runtime/clip.h"
#include "runtime/library.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc = nlohmann::json::parse(fuzz::text(data, size), nullptr, false);
  if (doc.is_discarded()) return 0;
  rt::Library library;
  library.loadJson(doc, "fuzz.json");
  library.validate();
  for (const std::string& name : library.symbolNames()) {
    rt::ClipPtr clip = library.create(name);
    if (!clip) fuzz::broken();
  }
  return 0;
}
