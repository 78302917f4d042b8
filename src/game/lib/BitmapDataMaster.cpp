/*
 * Turns stage numbers, sticker numbers and names into library bitmap names and hands them to
 * fetch, which answers from a per-kind cache or asks the runtime library. Stage tags come from the
 * stage table and sticker names from the play data, both reached through the root object, so
 * without that object nothing new can be loaded. Callers must expect a null result.
 */
#include "game/lib/BitmapDataMaster.h"

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/main/Main.h"
#include "runtime/log.h"

rt::BitmapDataPtr BitmapDataMaster::fetch(Cache& cache, const std::string& name) {
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  Main* m = Main::getInstance();
  if (!m) return nullptr;
  // Counts requests the cache could not answer, whether or not the library has the picture.
  ++lookups_;
  auto& lib = m->runtime().library();
  if (!lib.hasBitmap(name)) return nullptr;  // not cached: the next request looks again
  rt::BitmapDataPtr data = lib.bitmapData(name);
  if (data) cache.emplace(name, data);
  return data;
}

namespace {
std::string stageTagOf(int n) {
  Main* m = Main::getInstance();
  return m && m->_tables ? m->_tables->getStageTag(n) : std::string();
}
}  // namespace

rt::BitmapDataPtr BitmapDataMaster::getStageBmp(int n) {
  Main* m = Main::getInstance();
  int max = m && m->_tables ? m->_tables->MAXIMUM_STAGE_NUM() : 0;
  // Without a stage table max is 0, so stage 1 and up also get the placeholder.
  if (n > max) return fetch(stage_, unimplementedTag);
  return fetch(stage_, stagePhotoTag + stageTagOf(n));
}

rt::BitmapDataPtr BitmapDataMaster::getStageGreyBmp(int n) { return fetch(grey_, stageGreyTag + stageTagOf(n)); }

rt::BitmapDataPtr BitmapDataMaster::getTitleBmp(int n) { return fetch(title_, titleTag + stageTagOf(n)); }

rt::BitmapDataPtr BitmapDataMaster::getCutInStageNameBmp(const std::string& tag) {
  return fetch(cutInName_, cutInStageNameTag + tag);
}

rt::BitmapDataPtr BitmapDataMaster::getCutInStageNoBmp(int n) {
  return fetch(cutInNo_, cutInStageNoTag + std::to_string(n));
}

rt::BitmapDataPtr BitmapDataMaster::getStickerBmp(int s) {
  Main* m = Main::getInstance();
  std::string name = m && m->pro ? m->pro->getStickerTag(s) : std::string();
  // An unknown sticker number has an empty tag and ends here without a library look-up.
  if (name.empty()) return nullptr;
  return fetch(sticker_, name);
}

rt::BitmapDataPtr BitmapDataMaster::getItemBmp(const std::string& name) {
  if (auto data = fetch(item_, name)) return data;
  // The miss is not cached under the requested name, so it is logged again on the next request.
  rt::logMessage("BitmapDataMaster: no item picture " + name + "; showing the placeholder");
  return fetch(item_, itemSampleTag);
}

rt::BitmapDataPtr BitmapDataMaster::getOtherBmpTag(const std::string& name) { return fetch(other_, name); }
