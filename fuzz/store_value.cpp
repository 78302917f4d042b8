// The save store's value codec: the text of a stored row, under any type code, decodes without
// throwing, and what it decodes to encodes and decodes back to itself (the file travels between
// devices with the save-data transfer, so its text is outside input).
#include "game/system/OneSQL.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kCodes[] = {"A",   "AA",   "VI",  "VUI", "VN",  "VS", "VB",
                                       "VVI", "VVUI", "VVN", "VVS", "VVB", "P",  "?"};
  std::size_t pick;
  std::string text;
  if (!fuzz::choose(data, size, std::size(kCodes), pick, text)) return 0;
  const std::string code = kCodes[pick];
  auto decode = [](const std::string& t, const std::string& c) {
    return c == "A" || c == "AA" ? OneSQL::csvToArray(t, c) : OneSQL::csvToVector(t, c);
  };
  StoreValue value = decode(text, code);
  if (!OneSQL::isArray(value)) {
    // An unknown code keeps the text as it is (a scalar row).
    if (!value.isText() || value.textValue() != text) fuzz::broken();
    return 0;
  }
  std::string type;
  // Encoding replaces what cannot be written (NaN, "undefined") in place: compare with that.
  std::string again = OneSQL::arrayTOcsv(value, type);
  if (!decode(again, type).sameAs(value)) fuzz::broken();
  return 0;
}
