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
  const char* run = raw.data();
  const char* const end = run + raw.size();
  for (const char* p = run; p < end; ++p) {
    if (*p != '\r' && *p != '\n') continue;
    out.append(run, std::size_t(p - run));
    out.push_back('\r');
    if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
    run = p + 1;
  }
  out.append(run, std::size_t(end - run));
  return MyUtil::trim(out);
}
