#pragma once
#include <map>
#include <string>

#include "runtime/bitmap_data.h"

class Main;

// Library bitmaps found by naming rule from the stage table and the sticker index. Each
// picture is made once and the same bitmap data is handed out for the rest of the run.
class BitmapDataMaster {
 public:
  inline static const std::string stagePhotoTag = "STAGE_BMP_";
  inline static const std::string itemTag = "ITEM_BMP_";
  inline static const std::string stickerTag = "STICKER_BMP_";
  inline static const std::string stageGreyTag = "STAGE_GREY_BMP_";
  inline static const std::string unimplementedTag = "UNIMPLEMENTED_BMP";
  inline static const std::string titleTag = "TITLE_BMP_";
  inline static const std::string cutInStageNameTag = "CUTIN_STAGE_NAME_";
  inline static const std::string cutInStageNoTag = "CUTIN_STAGE_NO_";
  inline static const std::string itemSampleTag = "BMP_ITEM_SAMPLE";

  BitmapDataMaster() = default;
  explicit BitmapDataMaster(Main*) {}

  // Stage thumbnail; "UNIMPLEMENTED_BMP" for a stage number above the stage count.
  rt::BitmapDataPtr getStageBmp(int n);
  rt::BitmapDataPtr getStageGreyBmp(int n);
  rt::BitmapDataPtr getTitleBmp(int n);
  rt::BitmapDataPtr getCutInStageNameBmp(const std::string& tag);
  rt::BitmapDataPtr getCutInStageNoBmp(int n);
  rt::BitmapDataPtr getStickerBmp(int s);
  // Item icon by full name. A missing item picture falls back to the item placeholder
  // (logged), so the item bar never shows a hole.
  rt::BitmapDataPtr getItemBmp(const std::string& name);
  rt::BitmapDataPtr getOtherBmpTag(const std::string& name);

  // How many library look-ups were made (tests check the cache with it).
  int lookups() const { return lookups_; }

 private:
  using Cache = std::map<std::string, rt::BitmapDataPtr>;
  rt::BitmapDataPtr fetch(Cache& cache, const std::string& name);

  Cache stage_, grey_, title_, item_, sticker_, cutInName_, cutInNo_, other_;
  int lookups_ = 0;
};
