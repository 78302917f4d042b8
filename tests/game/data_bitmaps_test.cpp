// Library pictures by naming rule: the names asked for, one bitmap data per name, and a
// fresh look-up for names the library lacks.
#include <gtest/gtest.h>

#include "support/data_fixture.h"

namespace {

// Starts a game and adds a small set of bitmap symbols to its library. What is left out matters as
// much as what is there: the tests rely on missing names such as TITLE_BMP_BREAK and
// ITEM_BMP_BREAK_9.
struct Bitmaps : ::testing::Test {
  void SetUp() override {
    g.start(false);
    for (const char* name : {"STAGE_BMP_BREAK", "STAGE_GREY_BMP_BREAK", "TITLE_BMP_KYUSYOKU", "UNIMPLEMENTED_BMP",
                             "CUTIN_STAGE_NAME_SKETCH", "CUTIN_STAGE_NO_7", "STICKER_BMP_SKETCH_1",
                             "ITEM_BMP_BREAK_1", "BMP_ITEM_SAMPLE", "GOHOME_START_BTN"}) {
      rt::Library::BitmapDef def;
      def.name = name;
      def.width = 8;
      def.height = 8;
      g.runtime->library().addBitmap(def);
    }
  }
  BitmapDataMaster& bdm() { return *g.main->bitmapDataMaster; }
  datafix::Game g;
};

TEST_F(Bitmaps, SameStageThumbnailIsTheSameBitmapData) {
  // Asking for the stage count parses the table. Until then the count reads 0 and every stage
  // number is above it, so stage 1 would give the placeholder.
  g.tables().getStageNum();
  auto a = bdm().getStageBmp(1);
  ASSERT_NE(a, nullptr);
  // Taken after the first request, so the comparison below measures the repeated one alone.
  int lookups = bdm().lookups();
  EXPECT_EQ(bdm().getStageBmp(1), a);
  EXPECT_EQ(bdm().lookups(), lookups) << "a cached picture is not looked up again";
  EXPECT_NE(bdm().getStageGreyBmp(1), nullptr);
  EXPECT_NE(bdm().getTitleBmp(2), nullptr);
}

TEST_F(Bitmaps, MissingSymbolGivesNullWithAFreshLookupEachTime) {
  g.tables().getStageNum();
  int before = bdm().lookups();
  EXPECT_EQ(bdm().getTitleBmp(1), nullptr);  // no TITLE_BMP_BREAK in this library
  EXPECT_EQ(bdm().getTitleBmp(1), nullptr);
  // Two requests add two look-ups: a null result is not kept, unlike a found picture.
  EXPECT_EQ(bdm().lookups(), before + 2);
  EXPECT_EQ(bdm().getOtherBmpTag("NO_SUCH_BMP"), nullptr);
  EXPECT_NE(bdm().getOtherBmpTag("GOHOME_START_BTN"), nullptr);
}

TEST_F(Bitmaps, NamesFollowTheRules) {
  g.tables().getStageNum();
  EXPECT_EQ(bdm().getCutInStageNoBmp(7), g.runtime->library().bitmapData("CUTIN_STAGE_NO_7"));
  // Needed beside the comparison above, which would also hold if both sides were null.
  EXPECT_NE(bdm().getCutInStageNoBmp(7), nullptr);
  EXPECT_NE(bdm().getCutInStageNameBmp("SKETCH"), nullptr);
  // Sticker 10 is the first sticker of SKETCH (stages 1 to 4 own 1, 3, 3 and 2).
  EXPECT_EQ(g.pro().getStickerTag(10), "STICKER_BMP_SKETCH_1");
  EXPECT_EQ(bdm().getStickerBmp(10), g.runtime->library().bitmapData("STICKER_BMP_SKETCH_1"));
  EXPECT_NE(bdm().getStickerBmp(10), nullptr);
  // Sticker numbers run from 1 to the maximum. Just outside either end the answer is null, not a
  // placeholder.
  EXPECT_EQ(bdm().getStickerBmp(0), nullptr);
  EXPECT_EQ(bdm().getStickerBmp(g.pro().getStickerMAX() + 1), nullptr);
  EXPECT_NE(bdm().getItemBmp(BitmapDataMaster::itemTag + "BREAK_1"), nullptr);
}

TEST_F(Bitmaps, StageAboveTheStageCountShowsThePlaceholder) {
  auto placeholder = g.runtime->library().bitmapData("UNIMPLEMENTED_BMP");
  // Before the first parse the stage count reads 0.
  EXPECT_EQ(bdm().getStageBmp(1), placeholder);
  g.tables().getStageNum();
  EXPECT_EQ(bdm().getStageBmp(31), placeholder);
  // Stage 1 gave the placeholder before the parse. That answer must not have been cached under its
  // number, or it would come back here.
  EXPECT_NE(bdm().getStageBmp(1), placeholder);
}

TEST_F(Bitmaps, MissingItemPictureFallsBackToThePlaceholder) {
  EXPECT_EQ(bdm().getItemBmp("ITEM_BMP_BREAK_9"), g.runtime->library().bitmapData("BMP_ITEM_SAMPLE"));
}

}  // namespace
