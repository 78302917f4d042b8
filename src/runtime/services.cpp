/*
 * Checks the form of web addresses and turns stored values into JSON text, working only from the
 * arguments given.
 */
#include "runtime/services.h"

#include <cctype>
#include <cstring>

#include "runtime/log.h"

namespace rt {

bool UrlOpener::isWebAddress(const std::string& url) {
  auto startsWith = [&](const char* scheme) {
    std::size_t n = std::strlen(scheme);
    // A bare scheme is refused: something must follow it.
    if (url.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  if (url.size() > 8192) return false;
  // Refuses spaces and control characters; bytes above 0x7f pass.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::string ObjectStore::encode(const std::string& name, const nlohmann::json& value) {
  try {
    return value.dump();
  } catch (const nlohmann::json::type_error&) {
    logMessage("objects: " + name + " holds text that is not UTF-8; its bad bytes are replaced");
    // Same compact form as the first try, but invalid bytes become U+FFFD instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

}  // namespace rt
