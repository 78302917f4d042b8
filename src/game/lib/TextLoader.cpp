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
  // Every line end ("\r\n", "\n" or "\r") becomes "\r"; the text between is copied a run at a time.
  std::string out;
  out.reserve(raw.size());
  std::size_t from = 0;
  while (from < raw.size()) {
    std::size_t end = raw.find_first_of("\r\n", from);
    if (end == std::string::npos) {
      out.append(raw, from, std::string::npos);
      break;
    }
    out.append(raw, from, end - from);
    out.push_back('\r');
    from = end + (raw[end] == '\r' && end + 1 < raw.size() && raw[end + 1] == '\n' ? 2 : 1);
  }
  return MyUtil::trim(out);
}
