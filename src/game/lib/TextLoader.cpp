#include "game/lib/TextLoader.h"

#include <exception>

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "runtime/log.h"

TextLoader::TextLoader(std::string fileName) : fileName_(std::move(fileName)) {
  // The desktop reads local files at once, so the text is there before anything parses it.
  Main* main = Main::getInstance();
  if (!main || !main->runtime().hasFiles()) {
    failed_ = true;
    rt::logMessage("TextLoader: no file system to read textfile/" + fileName_);
    return;
  }
  std::optional<std::string> raw;
  try {
    raw = main->runtime().files().read(rt::FileRoot::Install, "textfile/" + fileName_);
  } catch (const std::exception& e) {
    rt::logMessage("TextLoader: reading textfile/" + fileName_ + " failed: " + e.what());
  }
  if (!raw) {
    failed_ = true;
    rt::logMessage("TextLoader: textfile/" + fileName_ + " is missing or unreadable");
    return;
  }
  text_ = normalise(*raw);
  loaded_ = true;
}

std::string TextLoader::normalise(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\r') {
      out.push_back('\r');
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out.push_back('\r');
    } else {
      out.push_back(c);
    }
  }
  return MyUtil::trim(out);
}
