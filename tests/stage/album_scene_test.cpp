// The sticker album played through the real pointer path over a real save store: its pages of
// sixteen cards and the centred last row, owned, hint-bought and unowned cards, the completion
// percentage, page turns by arrow and dot (also while a turn runs), the viewer's follow, and
// the way in from the select and back to it without an interstitial.
#include <gtest/gtest.h>

#include "game/lib/BitmapDataMaster.h"
#include "game/mc/FooterMC.h"
#include "game/mc/PageDotMC.h"
#include "game/pop/SharePop.h"
#include "game/pop/StickerHintPop.h"
#include "game/pop/StickerPop.h"
#include "support/album_fixture.h"

namespace {

using albumfix::AlbumTest;

TEST(AlbumPercent, CutToOneDecimalWithoutDividingByZero) {
  struct Case {
    int owned, total;
    const char* text;
  };
  const Case cases[] = {{1, 3, "33.3%"}, {2, 3, "66.6%"},  {1, 2, "50%"},    {3, 3, "100%"},
                        {0, 3, "0%"},    {0, 0, "0%"},     {5, 0, "0%"},     {7, 10, "70%"},
                        {2, 109, "1.8%"}, {108, 109, "99%"}, {9, 7, "100%"}};
  for (const auto& c : cases)
    EXPECT_EQ(StickerScene::percentText(c.owned, c.total), c.text) << c.owned << " of " << c.total;
}

TEST_F(AlbumTest, FreshAlbumShowsEveryStickerClosedOnPagesOfSixteen) {
  openAlbum();
  const int total = tables().getStickerMax();
  ASSERT_EQ(total, pro().getStickerMAX());
  ASSERT_GT(total, 16);
  const int pages = (total - 1) / 16 + 1;
  EXPECT_EQ(album->getListMax(), pages);
  EXPECT_EQ(album->perTxt()->text(), "0%");
  EXPECT_EQ(album->getPageNo(), 1);
  EXPECT_EQ(game.traceCount("from=SelectScene to=StickerScene inter=0"), 1) << "no interstitial on the way in";
  EXPECT_FALSE(album->findPath("_dummyStickerListMC")) << "the placed page leaves the display";

  for (int p = 1; p <= pages; ++p) {
    auto pg = album->page(p);
    ASSERT_TRUE(pg) << "page " << p;
    EXPECT_EQ(pg->visible(), p == 1);
    EXPECT_DOUBLE_EQ(pg->x(), p == 1 ? 320 : 2000);
    EXPECT_DOUBLE_EQ(pg->y(), 560);
  }
  EXPECT_FALSE(album->page(pages + 1));
  // Popups and footer above the pages.
  auto index = [&](const rt::DisplayObject* o) { return album->childIndex(o); };
  EXPECT_GT(index(album->footer().get()), index(album->page(pages).get()));
  EXPECT_GT(index(album->stickerPop().get()), index(album->footer().get()));
  EXPECT_GT(index(album->stickerHintPop().get()), index(album->stickerPop().get()));
  EXPECT_GT(index(album->sharePop().get()), index(album->stickerHintPop().get()));

  // Every card of a sticker: its number, closed frame of its rarity, no picture, rare ones glow.
  for (int s = 1; s <= total; ++s) {
    auto c = card(s);
    ASSERT_TRUE(c) << "sticker " << s;
    EXPECT_EQ(c->getStickerNo(), s);
    EXPECT_EQ(c->noTxt()->text(), Pro::hoseiStickerNo(s));
    const int rarity = tables().getStickerRarity(s);
    EXPECT_EQ(c->getStickerRarity(), rarity);
    EXPECT_TRUE(c->wakuCloseMC->visible()) << "sticker " << s;
    EXPECT_FALSE(c->wakuOpneMC->visible());
    EXPECT_EQ(c->wakuCloseMC->currentFrame(), rarity);
    EXPECT_FALSE(c->holder()->visible());
    EXPECT_EQ(c->hikari()->visible(), rarity > 1) << "sticker " << s;
    EXPECT_TRUE(c->visible());
  }
  EXPECT_EQ(card(1)->noTxt()->text(), "No.001");
  // Every row of the sticker table has its picture in the library.
  for (int s = 1; s <= total; ++s)
    EXPECT_TRUE(game.main->bitmapDataMaster->getStickerBmp(s)) << pro().getStickerTag(s);

  // The last page: the cards past the last sticker are hidden and take no touches.
  auto last = album->page(pages);
  const int shown = total - (pages - 1) * 16;
  for (int i = shown + 1; i <= 16; ++i) {
    EXPECT_FALSE(last->card(i)->visible()) << "slot " << i;
    EXPECT_FALSE(last->card(i)->mouseEnabled());
    EXPECT_EQ(last->card(i)->getStickerNo(), 0) << "never bound";
  }

  // Arrows and dots.
  EXPECT_FALSE(album->leftBtn()->visible());
  EXPECT_TRUE(album->rightBtn()->visible());
  EXPECT_EQ(album->footer()->getListMax(), pages);
  EXPECT_TRUE(album->footer()->dot(1)->numberShown());
}

TEST_F(AlbumTest, LastRowIsCentredAndFullRowsKeepTheirPlace) {
  openAlbum();
  auto full = album->page(1);
  const int total = pro().getStickerMAX();
  const int pages = album->getListMax();
  const int shown = total - (pages - 1) * 16;
  ASSERT_EQ(shown, 13) << "the shipped table leaves one card in the last row";
  auto last = album->page(pages);
  EXPECT_DOUBLE_EQ(last->card(13)->x(), 0) << "a single card stands in the middle";
  EXPECT_DOUBLE_EQ(last->card(13)->y(), full->card(13)->y());
  for (int i = 1; i <= 12; ++i) {
    EXPECT_DOUBLE_EQ(last->card(i)->x(), full->card(i)->x()) << "slot " << i;
    EXPECT_TRUE(last->card(i)->visible());
  }
  // A page whose cards are all in use keeps its layout when told it is the last one.
  auto pg = game.runtime->library().createAs<StickerListMC>(StickerListMC::SYMBOL);
  ASSERT_TRUE(pg);
  album->addChild(pg);
  pg->setFirstStat(pages - 1);
  pg->listEnd();
  for (int i = 1; i <= 16; ++i) {
    EXPECT_TRUE(pg->card(i)->visible()) << "slot " << i;
    EXPECT_DOUBLE_EQ(pg->card(i)->x(), full->card(i)->x());
  }
  album->removeChild(pg.get());
  pg->_remove();
}

}  // namespace

namespace {

using albumfix::AlbumTest;

TEST_F(AlbumTest, OwnedHintBoughtAndUnownedCardsAndWhatTheirTapsOpen) {
  own(1);
  own(2);
  pro().setStickerHintKaiho(3);
  openAlbum();
  EXPECT_EQ(album->perTxt()->text(), StickerScene::percentText(2, pro().getStickerMAX()));
  EXPECT_EQ(album->perTxt()->text(), "1.8%");

  // Owned: the open frame with the library picture centred on the holder.
  for (int s : {1, 2}) {
    auto c = card(s);
    EXPECT_TRUE(c->wakuOpneMC->visible()) << "sticker " << s;
    EXPECT_FALSE(c->wakuCloseMC->visible());
    EXPECT_EQ(c->wakuOpneMC->currentFrame(), tables().getStickerRarity(s));
    EXPECT_TRUE(c->holder()->visible());
    ASSERT_TRUE(c->picture());
    auto data = game.main->bitmapDataMaster->getStickerBmp(s);
    ASSERT_TRUE(data) << "every sticker has its picture";
    EXPECT_EQ(c->picture()->bitmapData(), data);
    EXPECT_DOUBLE_EQ(c->picture()->x(), -data->width() / 2.0);
    EXPECT_DOUBLE_EQ(c->picture()->y(), -data->height() / 2.0);
  }
  // Hint bought and not owned: both closed, no picture.
  for (int s : {3, 4}) {
    EXPECT_TRUE(card(s)->wakuCloseMC->visible()) << "sticker " << s;
    EXPECT_FALSE(card(s)->holder()->visible());
    EXPECT_FALSE(card(s)->picture());
  }

  // An owned card opens the viewer on it, over the owned stickers.
  tapAndStep(cardPath(2));
  auto viewer = album->stickerPop();
  EXPECT_EQ(viewer->getIsStat(), 1);
  EXPECT_EQ(viewer->getStickerNum(), 2) << "the viewer goes through the owned stickers";
  EXPECT_EQ(viewer->getStickerIndex(), 2);
  EXPECT_EQ(album->stickerHintPop()->getIsStat(), 0);
  EXPECT_EQ(card(2)->wakuOpneMC->scaleX(), 1) << "the release restores the card";
  ASSERT_GT(game.framesUntil([&] { return !viewer->isPlaying(); }, 60), 0);
  // A tap on the dimmed area around the card closes the viewer.
  game.driver->press(30, 1000);
  game.frames(1);
  game.driver->release(30, 1000);
  game.runtime->advanceMs(2);
  ASSERT_GT(game.framesUntil([&] { return viewer->getIsStat() == 0; }, 60), 0);

  // A card without the sticker opens the hint popup, whatever its hint.
  tapAndStep(cardPath(3));
  auto hint = album->stickerHintPop();
  EXPECT_EQ(hint->getIsStat(), 1);
  EXPECT_EQ(hint->getStickerNo(), 3);
  EXPECT_EQ(viewer->getIsStat(), 0);
  EXPECT_EQ(game.traceCount("album.card sticker=3 state=1"), 1);
}

TEST_F(AlbumTest, PressingACardAndSlidingOffOpensNothing) {
  openAlbum();
  auto c = card(5);
  const rt::Point at = game.centre(cardPath(5));
  game.driver->press(at.x, at.y);
  game.runtime->advanceMs(2);
  game.frames(1);
  EXPECT_DOUBLE_EQ(c->wakuCloseMC->scaleX(), 0.9) << "pressed";
  EXPECT_DOUBLE_EQ(c->holder()->scaleX(), 0.9);
  EXPECT_DOUBLE_EQ(c->noTxt()->scaleX(), 1) << "the label keeps its size";
  game.driver->move(at.x, at.y + 400);
  game.runtime->advanceMs(2);
  game.frames(1);
  game.driver->release(at.x, at.y + 400);
  game.runtime->advanceMs(2);
  game.frames(3);
  EXPECT_DOUBLE_EQ(c->wakuCloseMC->scaleX(), 1);
  EXPECT_EQ(album->stickerHintPop()->getIsStat(), 0);
  EXPECT_EQ(album->stickerPop()->getIsStat(), 0);
  EXPECT_EQ(game.traceCount("album.card"), 0);
}

TEST_F(AlbumTest, ArrowsAndDotsSlideThePages) {
  openAlbum();
  const int pages = album->getListMax();
  const double fps = game.main->fps;

  tapAndStep("_footerMC._rightBtn", 1);
  ASSERT_EQ(album->getMoveFlg(), 2);
  EXPECT_EQ(album->getPageNo(), 2);
  EXPECT_NEAR(album->getMoveSpeedX(), 760 / (fps / 2), 1e-9) << "about half a second whatever the distance";
  EXPECT_TRUE(album->page(2)->visible());
  EXPECT_FALSE(album->page(2)->mouseChildren()) << "sliding pages take no touches";
  // A second tap while the first turn runs (past the button's 100 ms guard) is carried out
  // once it has arrived.
  game.frames(3);
  tapAndStep("_footerMC._rightBtn", 0);
  ASSERT_EQ(album->getMoveFlg(), 2);
  waitSlide();
  EXPECT_DOUBLE_EQ(album->page(2)->x(), 320);
  EXPECT_TRUE(album->page(2)->mouseChildren());
  EXPECT_FALSE(album->page(1)->visible());
  EXPECT_DOUBLE_EQ(album->page(1)->x(), 2000);
  EXPECT_TRUE(album->leftBtn()->visible());
  game.frames(1);
  EXPECT_EQ(album->getMoveFlg(), 3) << "the latched second turn";
  waitSlide();
  EXPECT_EQ(album->getPageNo(), 3);
  EXPECT_EQ(game.traceCount("album.page from=2 to=3"), 1);

  auto tapDot = [&](int p) {
    auto d = album->footer()->dot(p);
    ASSERT_TRUE(d);
    const rt::Point at = d->localToGlobal({0, 0});
    game.driver->press(at.x, at.y);
    game.frames(1);
    game.driver->release(at.x, at.y);
    game.runtime->advanceMs(2);
  };
  // The current page's dot does nothing; two pages ahead slides straight there from 1080.
  tapDot(3);
  game.frames(2);
  EXPECT_EQ(album->getMoveFlg(), 0);
  EXPECT_EQ(album->getPageNo(), 3);
  tapDot(5);
  game.frames(1);
  ASSERT_EQ(album->getMoveFlg(), 5);
  EXPECT_DOUBLE_EQ(album->page(5)->x(), 1080) << "a jump ahead comes from the right";
  waitSlide();
  EXPECT_FALSE(album->page(3)->visible());
  EXPECT_FALSE(album->page(4)->visible()) << "the page between is never shown";
  tapDot(3);
  game.frames(1);
  ASSERT_EQ(album->getMoveFlg(), 3);
  EXPECT_DOUBLE_EQ(album->page(3)->x(), -320) << "a jump back comes 640 units from the left";
  EXPECT_NEAR(album->getMoveSpeedX(), -640 / (fps / 2), 1e-9);
  waitSlide();

  // To the last page: the right arrow goes; to the first: the left arrow goes.
  tapDot(pages);
  waitSlide();
  game.frames(1);
  EXPECT_EQ(album->getPageNo(), pages);
  EXPECT_FALSE(album->rightBtn()->visible());
  EXPECT_TRUE(album->leftBtn()->visible());
  tapAndStep("_footerMC._leftBtn", 1);
  EXPECT_DOUBLE_EQ(album->page(pages - 1)->x(), -440);
  waitSlide();
  tapDot(1);
  waitSlide();
  EXPECT_EQ(album->getPageNo(), 1);
  EXPECT_FALSE(album->leftBtn()->visible());
  EXPECT_TRUE(album->rightBtn()->visible());
  for (int p = 2; p <= pages; ++p) EXPECT_FALSE(album->page(p)->visible()) << "page " << p;
}

TEST_F(AlbumTest, ACardTappedWithAnArrowOpensFirstAndTheTurnFollows) {
  openAlbum();
  game.tap(cardPath(1));
  album->onRight(rt::PointerEvent{});
  game.frames(1);
  EXPECT_EQ(album->stickerHintPop()->getIsStat(), 1);
  EXPECT_EQ(album->getMoveFlg(), 0) << "the card alone in its frame";
  game.frames(1);
  EXPECT_EQ(album->getMoveFlg(), 2);
}

TEST_F(AlbumTest, TheViewerTurnsTheAlbumToTheStickerItSlidTo) {
  own(16);
  own(17);
  openAlbum();
  tapAndStep(cardPath(16), 1);
  auto viewer = album->stickerPop();
  ASSERT_GT(game.framesUntil([&] { return !viewer->isPlaying(); }, 60), 0);
  game.tap("_stickerPop._dialogMC._rightBtn");
  game.frames(1);
  ASSERT_EQ(album->getMoveFlg(), 2) << "the album follows the viewer to page 2";
  EXPECT_FALSE(viewer->mouseChildren()) << "the viewer takes no touches until the page has arrived";
  waitSlide();
  EXPECT_TRUE(viewer->mouseChildren());
  EXPECT_EQ(album->getPageNo(), 2);
  EXPECT_TRUE(album->page(2)->visible());
  // Back to 16: the album follows back.
  ASSERT_GT(game.framesUntil([&] { return viewer->getMoveFlg() == 0; }, 60), 0);
  game.tap("_stickerPop._dialogMC._leftBtn");
  game.frames(1);
  EXPECT_EQ(album->getMoveFlg(), 1);
  waitSlide();
  EXPECT_EQ(album->getPageNo(), 1);
}

TEST_F(AlbumTest, TheViewersShareOpensTheShareCardOfItsSticker) {
  own(2);
  openAlbum();
  tapAndStep(cardPath(2), 1);
  auto viewer = album->stickerPop();
  ASSERT_GT(game.framesUntil([&] { return !viewer->isPlaying(); }, 60), 0);
  tapAndStep("_stickerPop._dialogMC._shareBtn", 1);
  EXPECT_EQ(album->sharePop()->getIsStat(), 1);
  EXPECT_EQ(viewer->openShareFlg, 0) << "the album took the request";
  EXPECT_EQ(game.traceCount("share_pop.set subject=sticker n=2"), 1);
  EXPECT_GT(album->childIndex(album->sharePop().get()), album->childIndex(viewer.get())) << "over the viewer";
}

TEST_F(AlbumTest, BackReturnsToTheSelectWithoutAnInterstitial) {
  openAlbum();
  const int bgm = game.plays("BGM_MAIN");
  game.tap("_backBtn");
  auto sel = game.waitScene<SelectScene>();
  ASSERT_TRUE(sel);
  EXPECT_EQ(game.traceCount("from=StickerScene to=SelectScene inter=0"), 1);
  EXPECT_EQ(game.traceCount("album.back"), 1);
  EXPECT_EQ(game.plays("BGM_MAIN"), bgm) << "the select's music went on";
  EXPECT_GE(game.plays("SE_BUTTON"), 1);
}

TEST_F(AlbumTest, SuspendAndStandbyKeepOneFrameHandler) {
  openAlbum();
  album->_chudan();
  EXPECT_FALSE(album->hasPlayLoop());
  album->_active();
  album->_active();
  EXPECT_TRUE(album->hasPlayLoop());
  album->_taiki();
  EXPECT_FALSE(album->hasPlayLoop());
  album->_fukki();
  EXPECT_TRUE(album->hasPlayLoop());
  tapAndStep("_footerMC._rightBtn", 1);
  EXPECT_EQ(album->getMoveFlg(), 2) << "the album still runs";
}

}  // namespace

namespace {

// An album without any sticker (no play data or tables behind it): one empty page, 0%, no
// arrows, one dot, and no division by the empty total.
TEST(AlbumBare, NoStickersGiveOneEmptyPage) {
  rt::Runtime runtime;
  runtime.library().loadDirectory(std::string(ZANPO_ASSET_DIR) + "/library");
  auto main = std::make_shared<Main>(runtime);
  auto scene = std::make_shared<StickerScene>();
  main->addChild(scene);
  scene->_start();
  runtime.advanceFrames(5);
  EXPECT_EQ(scene->getStickerMax(), 0);
  EXPECT_EQ(scene->getListMax(), 1);
  ASSERT_TRUE(scene->perTxt());
  EXPECT_EQ(scene->perTxt()->text(), "0%");
  ASSERT_TRUE(scene->page(1));
  for (int i = 1; i <= 16; ++i) {
    EXPECT_FALSE(scene->page(1)->card(i)->visible()) << "slot " << i;
    EXPECT_EQ(scene->page(1)->card(i)->getStickerNo(), 0);
  }
  EXPECT_FALSE(scene->leftBtn()->visible());
  EXPECT_FALSE(scene->rightBtn()->visible());
  EXPECT_EQ(scene->footer()->getListMax(), 1);
  // A dot key naming no page, and the only page's dot, do nothing.
  scene->onRight(rt::PointerEvent{});
  scene->callStickerPop(1);
  runtime.advanceFrames(2);
  EXPECT_EQ(scene->getMoveFlg(), 0);
  EXPECT_EQ(scene->getPageNo(), 1);
  scene->_remove();
  scene->_delete();
  EXPECT_EQ(scene->numChildren(), 0u);
}

}  // namespace
