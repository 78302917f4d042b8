/*
 * Writes each share to numbered files in one folder, text first and then the picture under the
 * same number. The result of open() tells whether both were written, while the notice that the
 * sheet has closed comes later from a zero-delay timer, after open() has returned.
 */
#include "app/file_share_sheet.h"

#include <filesystem>
#include <fstream>

#include "desktop/png_io.h"
#include "runtime/log.h"

namespace fs = std::filesystem;

namespace app {

FileShareSheet::FileShareSheet(rt::Runtime& runtime, std::string dir) : runtime_(runtime), dir_(std::move(dir)) {}

bool FileShareSheet::open(const std::string& text, const rt::BitmapDataPtr& image, const std::string& link) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  // The next free number, so shares of earlier runs are kept.
  while (fs::exists(fs::path(dir_) / ("share-" + std::to_string(next_) + ".txt"), ec)) ++next_;
  std::string base = (fs::path(dir_) / ("share-" + std::to_string(next_++))).string();
  std::ofstream out(base + ".txt", std::ios::trunc);
  out << text << '\n';
  if (!link.empty()) out << link << '\n';
  // Flushing here brings write errors to light before the picture is tried; a full disk might
  // otherwise show only when the stream closes.
  bool ok = bool(out.flush());
  if (ok && image) ok = desktop::savePng(*image, base + ".png");
  if (!ok) {
    rt::logMessage("share: could not write " + base);
    saved_.clear();
    failed_ = dir_;
    return false;
  }
  failed_.clear();
  saved_ = base + (image ? ".png" : ".txt");
  runtime_.trace().event("share.saved", {{"file", fs::path(base).filename().string()}, {"picture", image ? "1" : "0"}});
  runtime_.timers().setTimeout(0, [this] {
    if (onNotice) onNotice("closed");
  });
  return true;
}

}  // namespace app
