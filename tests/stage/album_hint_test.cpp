// The album's hint popup through the real pointer path over a real save store: the bought and
// unbought views, the buy road through the unlock dialog with each reward-video result and
// with no video at all, the go-to-stage button into the play scene, and a stage still locked.
#include <gtest/gtest.h>

#include "game/pop/KaihoPop.h"
#include "game/pop/NoAdPop.h"
#include "game/pop/StickerHintPop.h"
#include "game/scenes/GameScene.h"
#include "support/album_fixture.h"

namespace {

using albumfix::AlbumTest;

// Steps shared by the hint tests. A popup already reports state 1 while its opening animation
// plays, so the helpers check the state first and then wait for the clip to stop before they tap
// inside it.
class AlbumHintTest : public AlbumTest {
 protected:
  // Looked up through the album on each call, so no test keeps a reference to the popup of an
  // album that restart() has replaced.
  StickerHintPop& hint() { return *album->stickerHintPop(); }
  // Taps the card of sticker s and waits until the popup stands open.
  void openHint(int s) {
    tapAndStep(cardPath(s), 1);
    ASSERT_EQ(hint().getIsStat(), 1);
    settle(hint());
  }
  // Steps frames until the clip stops playing, with 60 as the limit. It returns void because the
  // ASSERT macros need that, and a failure leaves only this helper, not the test that called it.
  void settle(rt::Clip& c) {
    ASSERT_GT(game.framesUntil([&] { return !c.isPlaying(); }, 60), 0) << c.name() << " never settled";
  }
  // The hint button, the dialog standing open, then its video button.
  void pressVideo() {
    tapAndStep("_stickerHintPop._dialogMC._hintBtn", 1);
    // The dialog is created by the first press of the hint button, so the pointer is checked
    // before it is used.
    ASSERT_TRUE(hint().getKaihoPop());
    EXPECT_EQ(hint().getKaihoPop()->getIsStat(), 1);
    settle(*hint().getKaihoPop());
    tapAndStep("_stickerHintPop.KaihoPop._dialogMC._adBtn", 1);
  }
  // Touches must be on for the button and for its children; a button that cannot be found counts
  // as not touchable.
  bool adBtnTouchable() {
    auto b = hint().getKaihoPop()->find<rt::Clip>("_dialogMC._adBtn");
    return b && b->mouseEnabled() && b->mouseChildren();
  }
  // The play button rests on frame 2 with touches off here; in the bought view of an open stage it
  // is on frame 1 with touches on.
  void expectUnboughtView() {
    EXPECT_TRUE(hint().hintBtn()->visible());
    EXPECT_TRUE(hint().hintBtn()->mouseEnabled());
    EXPECT_FALSE(hint().hintTxt()->visible());
    EXPECT_FALSE(hint().stageTxt()->visible());
    EXPECT_EQ(hint().gotoStickerBtn()->currentFrame(), 2);
    EXPECT_FALSE(hint().gotoStickerBtn()->mouseEnabled());
  }
};

TEST_F(AlbumHintTest, UnboughtHintShowsTheNumberAndTheHintButton) {
  openAlbum();
  openHint(3);
  EXPECT_EQ(hint().noTxt()->text(), "No.003");
  EXPECT_EQ(hint().getStageNo(), tables().getStickerStageNo(3));
  // The stage and hint texts are filled in even before the purchase; expectUnboughtView() then
  // shows that only their visibility holds them back.
  EXPECT_EQ(hint().stageTxt()->text(), "< 第" + std::to_string(hint().getStageNo()) + "話 >");
  EXPECT_EQ(hint().hintTxt()->text(), tables().getStickerHint(3));
  expectUnboughtView();
  EXPECT_FALSE(hint().getKaihoPop()) << "the unlock dialog is made on first use";
}

TEST_F(AlbumHintTest, FinishedVideoBuysTheHintAtOnceAndOnDisk) {
  openAlbum();
  openHint(3);
  pressVideo();
  EXPECT_EQ(video->plays, 1);
  EXPECT_TRUE(video->pending());
  EXPECT_FALSE(adBtnTouchable()) << "no second video while one plays";
  // The tap is made although the button is disabled, so the unchanged count proves the effect and
  // not just the flags.
  game.tap("_stickerHintPop.KaihoPop._dialogMC._adBtn");
  game.frames(2);
  EXPECT_EQ(video->plays, 1);

  video->answer(VideoRewardBase::VIDEO_FINISHED);
  // No frame is stepped between the answer and these checks, so the callback itself has to store
  // the purchase and switch the view.
  EXPECT_EQ(pro().getStickerStat(3), Tables::STICKER_STEP_HINT_KAIHO);
  // The bought view at once, in the open popup.
  EXPECT_EQ(hint().getIsStat(), 1);
  EXPECT_FALSE(hint().hintBtn()->visible());
  EXPECT_FALSE(hint().hintBtn()->mouseEnabled());
  EXPECT_TRUE(hint().hintTxt()->visible());
  EXPECT_TRUE(hint().stageTxt()->visible());
  const int stage = hint().getStageNo();
  // The play button also depends on the stage's state. If the tables moved sticker 3 to a locked
  // stage, the test would stop here and not at the button checks below.
  ASSERT_GE(pro().checkStageStat(stage), Tables::STEP_NEW) << "stage " << stage << " is open on a fresh save";
  EXPECT_EQ(hint().gotoStickerBtn()->currentFrame(), 1);
  EXPECT_TRUE(hint().gotoStickerBtn()->mouseEnabled());
  EXPECT_TRUE(adBtnTouchable());
  ASSERT_GT(game.framesUntil([&] { return hint().getKaihoPop()->getIsStat() == 0; }, 60), 0) << "the dialog closes";
  // The card keeps its closed frame.
  EXPECT_TRUE(card(3)->wakuCloseMC->visible());
  EXPECT_EQ(game.traceCount("album.video_result sticker=3 result=finished"), 1);

  // Stored: a new run reads it back.
  restart();
  EXPECT_EQ(pro().getStickerStat(3), Tables::STICKER_STEP_HINT_KAIHO);
  openAlbum();
  openHint(3);
  EXPECT_TRUE(hint().hintTxt()->visible()) << "bought once, shown ever after";
  EXPECT_FALSE(hint().hintBtn()->visible());
}

TEST_F(AlbumHintTest, CanceledVideoChangesNothingAndLeavesTheDialogOpen) {
  openAlbum();
  openHint(3);
  pressVideo();
  video->answer(VideoRewardBase::VIDEO_CANCELED);
  // Thirty frames give a wrongly started close or notice time to show itself.
  game.frames(30);
  EXPECT_EQ(pro().getStickerStat(3), 0);
  EXPECT_EQ(hint().getKaihoPop()->getIsStat(), 1);
  EXPECT_TRUE(adBtnTouchable());
  EXPECT_FALSE(hint().getNoAdPop());
  expectUnboughtView();
  // ... so the player can try again.
  tapAndStep("_stickerHintPop.KaihoPop._dialogMC._adBtn", 1);
  // The same open dialog is used again: the hint button is not pressed a second time.
  EXPECT_EQ(video->plays, 2);
}

TEST_F(AlbumHintTest, FailedOrNoVideoClosesTheDialogAndShowsTheNotice) {
  openAlbum();
  struct Road {
    bool available;
    const char* result;  // nullptr: no video is asked for
  };
  // Both rounds use the same album, so the second one meets a dialog and a notice that the first
  // has already created and closed.
  for (const Road& road : {Road{true, VideoRewardBase::VIDEO_FAILED}, Road{false, nullptr}}) {
    SCOPED_TRACE(road.result ? road.result : "no video");
    video->available = road.available;
    // The count runs on over the rounds: it goes from 0 to 1 in the first and has to stay at 1 in
    // the second.
    const int plays = video->plays;
    openHint(3);
    pressVideo();
    if (road.result) {
      EXPECT_EQ(video->plays, plays + 1);
      video->answer(road.result);
    } else {
      EXPECT_EQ(video->plays, plays) << "nothing to play";
    }
    game.frames(1);
    ASSERT_TRUE(hint().getNoAdPop());
    EXPECT_EQ(hint().getNoAdPop()->getIsStat(), 1);
    EXPECT_GT(hint().childIndex(hint().getNoAdPop().get()), hint().childIndex(hint().getKaihoPop().get()))
        << "the notice lies above the dialog";
    ASSERT_GT(game.framesUntil([&] { return hint().getKaihoPop()->getIsStat() == 0; }, 60), 0);
    EXPECT_EQ(pro().getStickerStat(3), 0);
    expectUnboughtView();
    // The notice's close, then the popup's.
    settle(*hint().getNoAdPop());
    tapAndStep("_stickerHintPop.NoAdPop._dialogMC._closeBtn", 1);
    ASSERT_GT(game.framesUntil([&] { return hint().getNoAdPop()->getIsStat() == 0; }, 60), 0);
    tapAndStep("_stickerHintPop._dialogMC._closeBtn", 1);
    // The popup must be fully closed before the next round taps the card again.
    ASSERT_GT(game.framesUntil([&] { return hint().getIsStat() == 0; }, 60), 0);
  }
}

TEST_F(AlbumHintTest, ALateRewardNeverTakesAnOwnedStickerBackToItsHint) {
  openAlbum();
  openHint(3);
  pressVideo();
  // The sticker becomes owned while the video is still pending, so the reward arrives for a state
  // beyond the hint and must not overwrite it.
  own(3);
  video->answer(VideoRewardBase::VIDEO_FINISHED);
  EXPECT_EQ(pro().getStickerStat(3), Tables::STICKER_STEP_KAIHO);
  // A second answer after the dialog has closed closes nothing again.
  ASSERT_GT(game.framesUntil([&] { return hint().getKaihoPop()->getIsStat() == 0; }, 60), 0);
  // Counted after the first close has finished, so that any further close shows as a difference.
  // The callback is then called directly, as the video has already given its answer.
  const int closes = game.traceCount("popup.close popup=KaihoPop");
  hint().adCallBack(VideoRewardBase::VIDEO_FINISHED);
  game.frames(30);
  EXPECT_EQ(game.traceCount("popup.close popup=KaihoPop"), closes);
  EXPECT_FALSE(hint().getKaihoPop()->visible());
}

TEST_F(AlbumHintTest, PlayButtonEntersTheStickersStageWithoutAnInterstitial) {
  // Sticker 1 belongs to stage 1, open on a fresh save.
  ASSERT_EQ(local(1).first, 1);
  // Bought straight in the play data, which spares the test the dialog and the video.
  pro().setStickerHintKaiho(1);
  openAlbum();
  openHint(1);
  ASSERT_EQ(hint().gotoStickerBtn()->currentFrame(), 1);
  tapAndStep("_stickerHintPop._dialogMC._gotoStickerBtn", 1);
  EXPECT_EQ(pro().getStageSelectNo(), 1);
  EXPECT_EQ(pro().getLastStageNo(), 1);
  EXPECT_EQ(game.traceCount("from=StickerScene to=GameScene inter=0"), 1);
  EXPECT_EQ(game.plays("SE_STAGE_IN"), 0) << "only the button's own sound";
  ASSERT_TRUE(game.waitScene<GameScene>());
  EXPECT_EQ(game.traceCount("play.stage_enter stage=1"), 1);
}

TEST_F(AlbumHintTest, ANewStageIsNoLongerNewOnceEnteredFromTheHint) {
  // The first sticker of stage 6: the sticker counts of stages 1 to 5 added up, plus one. With
  // four stickers in each of the five it would be 21. The assertion below confirms that the tables
  // number them this way.
  const int s = tables().getStickerNum(1) + tables().getStickerNum(2) + tables().getStickerNum(3) +
                tables().getStickerNum(4) + tables().getStickerNum(5) + 1;
  ASSERT_EQ(local(s).first, 6);
  setStageState(6, Tables::STEP_NEW);
  pro().setStickerHintKaiho(s);
  openAlbum();
  // The sticker's page first.
  for (int p = 1; p < (s - 1) / 16 + 1; ++p) {
    // Page p holds stickers up to 16 * p, so sticker 16 needs no turn and sticker 17 needs one.
    // The frames let the arrow's 100 ms guard run out before it is tapped again.
    game.frames(4);
    tapAndStep("_footerMC._rightBtn", 1);
    waitSlide();
  }
  openHint(s);
  ASSERT_EQ(hint().gotoStickerBtn()->currentFrame(), 1);
  tapAndStep("_stickerHintPop._dialogMC._gotoStickerBtn", 1);
  EXPECT_EQ(pro().getStageSelectNo(), 6);
  // Entering the stage moves it on from STEP_NEW, which was set above.
  EXPECT_EQ(pro().checkStageStat(6), Tables::STEP_TAIKI);
  EXPECT_EQ(game.traceCount("album.stage sticker=" + std::to_string(s) + " stage=6"), 1);
}

TEST_F(AlbumHintTest, ALockedStageShowsTheHintButNoPlayButton) {
  const int s = tables().getStickerNum(1) + tables().getStickerNum(2) + tables().getStickerNum(3) +
                tables().getStickerNum(4) + tables().getStickerNum(5) + 1;
  ASSERT_EQ(local(s).first, 6);
  ASSERT_EQ(pro().checkStageStat(6), Tables::STEP_MIKAIHO);
  pro().setStickerHintKaiho(s);
  openAlbum();
  // Opened by a direct call and not by a tap on the card, so the album need not be turned to the
  // sticker's page.
  album->callStickerPop(s);
  game.frames(1);
  settle(hint());
  EXPECT_TRUE(hint().hintTxt()->visible());
  EXPECT_TRUE(hint().stageTxt()->visible());
  EXPECT_EQ(hint().stageTxt()->text(), "< 第6話 >");
  // Buying the hint is not enough: with the stage locked the button stays in the same pose as in
  // the unbought view.
  EXPECT_EQ(hint().gotoStickerBtn()->currentFrame(), 2);
  EXPECT_FALSE(hint().gotoStickerBtn()->mouseEnabled());
  // Tapping it anyway does nothing.
  game.tap("_stickerHintPop._dialogMC._gotoStickerBtn");
  game.frames(3);
  EXPECT_EQ(game.traceCount("album.stage"), 0);
  EXPECT_TRUE(game.settled<StickerScene>());
}

// The same popup serves both stickers, so what the bought one hid and showed must be set back when
// the unbought one opens.
TEST_F(AlbumHintTest, AnUnboughtStickerAfterABoughtOneShowsTheHintButtonAgain) {
  pro().setStickerHintKaiho(2);
  openAlbum();
  openHint(2);
  EXPECT_FALSE(hint().hintBtn()->visible());
  tapAndStep("_stickerHintPop._dialogMC._closeBtn", 1);
  ASSERT_GT(game.framesUntil([&] { return hint().getIsStat() == 0; }, 60), 0);
  openHint(4);
  expectUnboughtView();
  EXPECT_EQ(hint().noTxt()->text(), "No.004");
}

TEST_F(AlbumHintTest, ACloseTappedWhileItOpensClosesItOnceOpen) {
  openAlbum();
  // No settle() here: the close button has to be tapped while the opening still plays.
  tapAndStep(cardPath(5), 1);
  ASSERT_TRUE(hint().isPlaying());
  game.tap("_stickerHintPop._dialogMC._closeBtn");
  game.frames(1);
  EXPECT_EQ(hint().getIsStat(), 1);
  // The limit is 80 frames and not 60, because the wait covers the rest of the opening as well as
  // the close.
  ASSERT_GT(game.framesUntil([&] { return hint().getIsStat() == 0; }, 80), 0) << "the latched close waits for the open pose";
}

}  // namespace
