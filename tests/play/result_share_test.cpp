// Sharing from the play scene: the exact texts of a stage, an ending, a sticker and a photo,
// the card drawn for the share sheet, and the sticker viewer of the result screen with its
// slides, arrows and share request reaching the share dialog.
#include "game/lib/Pro.h"
#include "game/mc/SelectWakuBaseMC.h"
#include "game/mc/StickerPopWakuMC.h"
#include "game/pop/CameraPop.h"
#include "game/pop/ResultPop.h"
#include "game/pop/SharePop.h"
#include "game/pop/StickerPop.h"
#include "game/scenes/GameScene.h"
#include "game/system/MyShare.h"
#include "runtime/text_field.h"
#include "support/result_fixture.h"

using namespace resulttest;

namespace {

class FakeSheet : public ShareSheet {
 public:
  bool open(const std::string& text, const rt::BitmapDataPtr& image, const std::string&) override {
    texts.push_back(text);
    images.push_back(image);
    return opens;
  }
  std::string savedPlace() const override { return place; }
  std::string failedPlace() const override { return failed; }
  std::vector<std::string> texts;
  std::vector<rt::BitmapDataPtr> images;
  std::string place, failed;
  bool opens = true;
};

struct ShareGame {
  ShareGame() {
    g.start();
    MyShare::platformSheet = sheet;
    g.main->myShare = std::make_shared<MyShare>();
  }
  // The sheet closes again, so the game resumes.
  void closeSheet() {
    if (sheet->onNotice) sheet->onNotice("closed");
    g.frames(1);
  }
  void tap(const std::string& path, int after = 2) {
    std::string err;
    EXPECT_TRUE(g.driver().tap(path, 1, err)) << err;
    g.frames(after);
  }
  // The shipped settings name no portal host: the texts carry no link line.
  std::string tail() const { return "\n#ザンポトベル"; }
  // Stage n entered and the menu's share dialog opened.
  GameScene& openMenuShare(int n) {
    GameScene& s = *g.enter(n, 1);
    g.frames(30);
    tap("_headerMC._menuBtn", 14);
    tap("MenuPop._dialogMC._shareBtn", 14);
    return s;
  }
  PlayGame g;
  std::shared_ptr<FakeSheet> sheet = std::make_shared<FakeSheet>();
};

// Plays stage n to `tag` with stickers `local` got, up to the result screen's buttons.
ResultPop& toResultButtons(PlayGame& g, int n, const std::string& tag, std::vector<int> local = {}) {
  g.enter(n, 1);
  g.frames(30);
  std::uint64_t from = g.frameNo();
  g.stage().once = [tag, local](PlayTestStage& st) {
    for (int k : local) st.main->pro->setStickerStatGameScene(k);
    st.gotoResult(tag);
  };
  for (int i = 0; i < 400 && g.frameOf("result.phase phase=buttons", from) < 0; ++i) g.frames(1);
  return *g.scene()->result();
}

}  // namespace

TEST(ShareTexts, StageEndingAndStickerAreExact) {
  PlayGame g;
  g.start();
  // With a portal host the texts link to the app's page; without one (the shipped settings)
  // the link line is left out instead of carrying "http:///pm-zanpo".
  for (const char* host : {"portal.example", ""}) {
    SCOPED_TRACE(host);
    g.main->domain = host;
    std::string tail = std::string(host[0] ? "\nアプリ→http://portal.example/pm-zanpo" : "") + "\n#ザンポトベル";
    EXPECT_EQ(SharePop::stageText(3), "第3話 - みっつの部屋" + tail);
    EXPECT_EQ(SharePop::resultText(1, "BAD1"), "第1話 - テストの教室 ザンポ" + tail);
    EXPECT_EQ(SharePop::resultText(30, "CLEAR1"), "第30話 - さいごの部屋 クリア" + tail);
    EXPECT_EQ(SharePop::resultText(1, "BAD"), "第1話 - テストの教室 ザンポ" + tail);
    EXPECT_EQ(SharePop::stickerText(2), "No.002 - 光るシール" + tail);
    EXPECT_EQ(CameraPop::shareText(12), "第12話 - テスト12" + tail);
    EXPECT_NE(SharePop::stageText(3).back(), '\n') << "no line feed at the end";
    EXPECT_EQ(SharePop::stageText(3).find("http:///"), std::string::npos);
  }
}

TEST(ShareDialog, TheMenusShareDrawsTheCardAndHandsItToTheSheet) {
  ShareGame sg;
  GameScene& s = sg.openMenuShare(3);
  ASSERT_TRUE(s.share());
  SharePop& p = *s.share();
  EXPECT_EQ(p.shareStr, SharePop::stageText(3));
  auto wasu = p.satueiSet()->find<rt::TextField>("_stageWasuTxt");
  EXPECT_TRUE(wasu->visible());
  EXPECT_EQ(wasu->text(), "第3話");
  EXPECT_EQ(p.satueiSet()->find<rt::TextField>("_stageNameTxt")->text(), "みっつの部屋");
  EXPECT_TRUE(p.stageFrame(true)->visible());
  EXPECT_EQ(p.stageFrame(true)->getStageNo(), 3);
  EXPECT_FALSE(p.satueiSet()->visible()) << "the card set is never shown";
  sg.tap("SharePop._dialogMC._shareBtn", 2);
  ASSERT_EQ(sg.sheet->texts.size(), 1u);
  EXPECT_EQ(sg.sheet->texts[0], "第3話 - みっつの部屋" + sg.tail());
  ASSERT_TRUE(sg.sheet->images[0]);
  EXPECT_EQ(sg.sheet->images[0]->width(), 795);
  EXPECT_EQ(sg.sheet->images[0]->height(), 565);
  // The set's own art is drawn (its backing is not white), though the set is hidden.
  EXPECT_NE(sg.sheet->images[0]->pixel(397, 20), 0xffffffffu);
  sg.closeSheet();
  // Every press shares again.
  sg.tap("SharePop._dialogMC._shareBtn", 2);
  EXPECT_EQ(sg.sheet->texts.size(), 2u);
  sg.closeSheet();
}

TEST(ShareDialog, TheResultsShareCarriesTheEndingWithoutTheSetsTexts) {
  ShareGame sg;
  PlayGame& g = sg.g;
  toResultButtons(g, 1, "CLEAR1");
  GameScene& s = *g.scene();
  sg.tap("_shareBtn", 14);
  ASSERT_TRUE(s.share());
  SharePop& p = *s.share();
  EXPECT_EQ(p.getIsStat(), 1);
  EXPECT_EQ(p.shareStr, "第1話 - テストの教室 クリア" + sg.tail());
  EXPECT_FALSE(p.satueiSet()->find<rt::TextField>("_stageWasuTxt")->visible());
  EXPECT_TRUE(p.stageFrame(false)->visible());
  sg.tap("SharePop._dialogMC._shareBtn", 2);
  ASSERT_EQ(sg.sheet->texts.size(), 1u);
  EXPECT_EQ(sg.sheet->texts[0], p.shareStr);
  sg.closeSheet();
  std::uint64_t from = g.frameNo();
  sg.tap("SharePop._dialogMC._closeBtn", 14);
  EXPECT_GE(g.frameOf("result.side_closed", from), 0) << "the result screen's callback brings its ad back";
}

TEST(ShareDialog, ThePhotoIsSharedWithItsStageText) {
  ShareGame sg;
  PlayGame& g = sg.g;
  GameScene& s = *g.enter(2, 1);
  g.frames(30);
  sg.tap("_cameraBtn", 14);
  ASSERT_TRUE(s.camera());
  EXPECT_EQ(s.camera()->find<rt::TextField>("_dialogMC.shareTxt")->text(), "第2話 - ふたつの部屋" + sg.tail());
  for (int i = 0; i < 2; ++i) {
    sg.tap("CameraPop._dialogMC._shareBtn", 2);
    sg.closeSheet();
    g.frames(3);
  }
  ASSERT_EQ(sg.sheet->texts.size(), 2u) << "each press shares again";
  EXPECT_EQ(sg.sheet->texts[1], "第2話 - ふたつの部屋" + sg.tail());
  EXPECT_EQ(sg.sheet->images[1], s.camera()->photo);
  EXPECT_EQ(sg.sheet->images[1]->width(), 640);
  // Where sharing is not supported the button does nothing.
  MyShare::platformSheet.reset();
  g.main->myShare = std::make_shared<MyShare>();
  sg.tap("CameraPop._dialogMC._shareBtn", 2);
  EXPECT_EQ(sg.sheet->texts.size(), 2u);
}

TEST(StickerViewer, SlidesArrowsAndTheShareRequestReachTheShareDialog) {
  ShareGame sg;
  PlayGame& g = sg.g;
  ResultPop& r = toResultButtons(g, 1, "CLEAR1", {3, 1, 2});
  ASSERT_EQ(r.stickers(), (std::vector<int>{1, 2, 3}));
  auto frame = r.stickerFrame();
  EXPECT_EQ(frame->find<rt::TextField>("_stickerNumMC._numTxt")->text(), "3");
  sg.tap("_stickerWakuMC", 14);
  StickerPop& v = *r.stickerPop();
  ASSERT_EQ(v.getIsStat(), 1);
  EXPECT_EQ(v.centerCard()->getStickerNo(), 1) << "opens on the lowest number";
  auto left = v.findPath("_dialogMC._leftBtn");
  auto right = v.findPath("_dialogMC._rightBtn");
  EXPECT_FALSE(left->visible());
  EXPECT_TRUE(right->visible());
  EXPECT_EQ(v.getMoveCntMax(), 7);

  // Right: seven frames over 690 units; the arrows change as the slide starts.
  sg.tap("_stickerPop._dialogMC._rightBtn", 0);
  for (int i = 0; i < 5 && v.getMoveFlg() == 0; ++i) g.frames(1);
  ASSERT_EQ(v.getMoveFlg(), 2);
  EXPECT_EQ(v.moveNo, 2);
  EXPECT_TRUE(left->visible());
  EXPECT_TRUE(right->visible());
  EXPECT_DOUBLE_EQ(v.nextCard()->x(), 690);
  g.frames(1);
  EXPECT_DOUBLE_EQ(v.nextCard()->x(), 690 - 690.0 / 7);
  // A tap during the slide is dropped.
  std::string err;
  g.driver().tap("_stickerPop._dialogMC._rightBtn", 1, err);
  g.frames(7);
  EXPECT_EQ(v.getMoveFlg(), 0);
  EXPECT_EQ(v.centerCard()->getStickerNo(), 2);
  EXPECT_NEAR(v.centerCard()->x(), 0, 1e-9);
  EXPECT_FALSE(v.nextCard()->visible());
  EXPECT_EQ(v.getStickerIndex(), 2) << "the tap in the slide did not go on to 3";
  EXPECT_TRUE(v.centerCard()->hikari()->visible()) << "rarity 3 glows";

  sg.tap("_stickerPop._dialogMC._rightBtn", 10);
  EXPECT_EQ(v.centerCard()->getStickerNo(), 3);
  EXPECT_TRUE(left->visible());
  EXPECT_FALSE(right->visible());

  // Share: the viewer's request becomes the share dialog's sticker, above the viewer.
  sg.tap("_stickerPop._dialogMC._shareBtn", 2);
  GameScene& s = *g.scene();
  ASSERT_TRUE(s.share());
  SharePop& p = *s.share();
  EXPECT_EQ(p.getIsStat(), 1);
  EXPECT_EQ(p.shareStr, "No.003 - 三枚目のシール" + sg.tail());
  EXPECT_TRUE(p.stickerCard(false)->visible());
  EXPECT_TRUE(p.stickerCard(true)->visible());
  EXPECT_FALSE(p.stageFrame(false)->visible());
  EXPECT_EQ(v.getIsStat(), 1) << "the viewer stays open below";
  EXPECT_EQ(s.childAt(s.numChildren() - 1).get(), &p);
  g.frames(14);
  sg.tap("SharePop._dialogMC._shareBtn", 2);
  ASSERT_EQ(sg.sheet->texts.size(), 1u);
  EXPECT_EQ(sg.sheet->texts[0], p.shareStr);
  EXPECT_EQ(sg.sheet->images[0]->height(), 565);
  sg.closeSheet();
}

TEST(StickerViewer, OneStickerHasNoArrowsAndStillShares) {
  PlayGame g;
  g.start();
  ResultPop& r = toResultButtons(g, 1, "CLEAR1", {2});
  EXPECT_FALSE(r.stickerFrame()->findPath("_stickerNumMC")->visible()) << "no count badge";
  std::string err;
  ASSERT_TRUE(g.driver().tap("_stickerWakuMC", 1, err)) << err;
  g.frames(14);
  StickerPop& v = *r.stickerPop();
  EXPECT_FALSE(v.findPath("_dialogMC._leftBtn")->visible());
  EXPECT_FALSE(v.findPath("_dialogMC._rightBtn")->visible());
  ASSERT_TRUE(g.driver().tap("_stickerPop._dialogMC._shareBtn", 1, err)) << err;
  g.frames(2);
  ASSERT_TRUE(g.scene()->share());
  EXPECT_EQ(g.scene()->share()->shareStr.substr(0, 6), "No.002");
  // Closed by its tap area, the viewer hands the rectangle ad back.
  g.frames(14);
  ASSERT_TRUE(g.driver().tap("SharePop._dialogMC._closeBtn", 1, err)) << err;
  g.frames(14);
  std::uint64_t from = g.frameNo();
  g.driver().press(320, 1000);
  g.frames(1);
  g.driver().release(320, 1000);
  g.frames(14);
  EXPECT_EQ(v.getIsStat(), 0);
  EXPECT_GE(g.frameOf("result.side_closed", from), 0);
}

TEST(ShareDialog, AStickerAfterAStageShowsOnlyTheCardAndARarityOneHasNoGlow) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(1, 1);
  g.frames(30);
  std::string err;
  ASSERT_TRUE(g.driver().tap("_headerMC._menuBtn", 1, err)) << err;
  g.frames(14);
  ASSERT_TRUE(g.driver().tap("MenuPop._dialogMC._shareBtn", 1, err)) << err;
  g.frames(14);
  SharePop& p = *s.share();
  p.setSticker(2);
  EXPECT_TRUE(p.stickerCard(true)->findPath("_hikariMC")->visible());
  p._open();
  p.setSticker(1);
  EXPECT_FALSE(p.stageFrame(false)->visible());
  EXPECT_FALSE(p.stageFrame(true)->visible());
  EXPECT_FALSE(p.satueiSet()->findPath("_stageWasuTxt")->visible());
  for (bool inSet : {false, true}) {
    EXPECT_TRUE(p.stickerCard(inSet)->visible());
    EXPECT_FALSE(p.stickerCard(inSet)->findPath("_hikariMC")->visible());
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(p.stickerCard(inSet)->findPath("_sitaziMC"))->currentFrame(), 1);
    EXPECT_EQ(p.stickerCard(inSet)->find<rt::TextField>("_noTxt")->text(), "No.001");
  }
}

// A sticker's card is drawn in the middle of the picture (the set's stage frame and texts are
// hidden for it), not at the right with the left half empty.
TEST(ShareDialog, AStickersCardIsDrawnCentred) {
  ShareGame sg;
  GameScene& s = sg.openMenuShare(1);
  SharePop& p = *s.share();
  p._open();
  p.setSticker(1);
  rt::Rect b = p.stickerCard(true)->boundsIn(p.satueiSet().get());
  EXPECT_NEAR(b.x + b.width / 2, 0, 2) << "the card's middle is the set's middle";
  auto card = p.makeShareCard();
  auto background = card->pixel(20, 20);
  int left = 0, right = 0;
  for (int y = 0; y < card->height(); y += 4)
    for (int x = 0; x < card->width(); x += 4)
      if (card->pixel(x, y) != background) ++(x < card->width() / 2 ? left : right);
  EXPECT_GT(left, 0);
  EXPECT_NEAR(double(left) / double(left + right), 0.5, 0.1) << "drawn alike on both halves";
}

// On this desktop a share is kept as files: once the sheet closes the game names the place,
// on top of everything, for a few seconds; a share whose files cannot be written tells the
// player the card was not saved, and the game goes on; a sheet that keeps nothing, or one that
// refuses without naming a place, gets no notice.
TEST(ShareDialog, TheGameTellsWhereTheShareWasKeptOrThatItCouldNotBe) {
  struct Case {
    const char* what;
    bool opens;
    std::string place, failed;
    const char* trace;
    std::vector<std::string> says;
  };
  const std::string shares = "/home/player/.local/share/zanpo/shares";
  const Case cases[] = {
      {"nothing kept", true, "", "", nullptr, {}},
      {"kept as files", true, shares + "/share-1.png", "", "share.saved_notice", {"カードを保存しました", shares + "/share-1.png"}},
      {"the folder cannot be written", false, "", shares, "share.failed_notice",
       {"カードを保存できませんでした", shares + " に書き込めません"}},
      {"a sheet that refuses and names nothing", false, "", "", nullptr, {}},
  };
  ShareGame sg;
  PlayGame& g = sg.g;
  GameScene& s = *g.enter(2, 1);
  g.frames(30);
  sg.tap("_cameraBtn", 14);
  ASSERT_TRUE(s.camera());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sg.sheet->opens = c.opens;
    sg.sheet->place = c.place;
    sg.sheet->failed = c.failed;
    const int saved = int(g.traced("share.saved_notice").size()), failed = int(g.traced("share.failed_notice").size());
    sg.tap("CameraPop._dialogMC._shareBtn", 2);
    if (c.opens) sg.closeSheet();
    EXPECT_EQ(g.main->chudanFlg, 0) << "the game goes on";
    EXPECT_EQ(int(g.traced("share.saved_notice").size()) - saved, c.trace && std::string(c.trace) == "share.saved_notice");
    EXPECT_EQ(int(g.traced("share.failed_notice").size()) - failed, c.trace && std::string(c.trace) == "share.failed_notice");
    if (!c.trace) continue;
    std::shared_ptr<rt::DisplayObject> top = g.main->childAt(g.main->numChildren() - 1);
    ASSERT_TRUE(top);
    auto text = std::dynamic_pointer_cast<rt::Container>(top)->find<rt::TextField>("_savedTxt");
    ASSERT_TRUE(text) << "the notice is on top";
    for (const std::string& words : c.says) EXPECT_NE(text->text().find(words), std::string::npos) << text->text();
    EXPECT_TRUE(top->visible());
    EXPECT_FALSE(top->mouseEnabled()) << "it takes no touches";
    g.runtime->advanceMs(MyShare::SAVED_NOTICE_MS + 100);
    g.frames(1);
    EXPECT_EQ(top->parent(), nullptr) << "gone after a few seconds";
  }
}
