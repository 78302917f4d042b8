// The hint popup of the play scene: the buttons by hint count and unlocked hints, the unlock
// dialog, and what each answer of the reward video does (no video, finished, canceled, failed,
// and a finished answer with no hint under way).
#include <sqlite3.h>

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/pop/HintPop.h"
#include "game/pop/KaihoPop.h"
#include "game/pop/NoAdPop.h"
#include "game/pop/ResultPop.h"
#include "game/scenes/GameScene.h"
#include "game/system/VideoRewardBase.h"
#include "runtime/text_field.h"
#include "support/result_fixture.h"

using namespace resulttest;

namespace {

// A reward video provider the test answers for.
class ScriptedVideo : public VideoRewardBase {
 public:
  // The test decides through the field whether a video is on offer; it is on offer unless changed.
  bool isAdAvailable() override { return available; }
  // Keeps the callback instead of answering, so a test can look at the dialogs while the video is
  // still under way.
  void playAd(Callback cb) override {
    ++plays;
    pending = std::move(cb);
  }
  // The callback is taken out and pending cleared before it is called, so a callback that starts
  // another video can store a new one without losing it. A second answer with nothing pending does
  // nothing.
  void answer(const std::string& result) {
    auto cb = std::move(pending);
    pending = nullptr;
    if (cb) cb(result);
  }
  bool available = true;
  int plays = 0;
  Callback pending;
};

// Reads the unlocked hints from the database file over a connection of its own, so it shows what
// has been written and not what the game holds in memory. A file that does not open, a missing row
// and a null value all give an empty string.
std::string storedHints(PlayGame& g) {
  std::string path = g.runtime->files().nativePath(rt::FileRoot::Storage, "zanpoDB.db");
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "select value from etc_data_zanpo where key = 'hintKaihoArr'", -1, &st, nullptr) ==
        SQLITE_OK) {
      // The text is copied into out here because SQLite's pointer is no longer valid once the
      // statement is finalized.
      if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
  }
  // Runs after a failed open too, since SQLite can hand back a handle that still has to be
  // released; closing a null one is a no-op.
  sqlite3_close(db);
  return out;
}

// Taps once and runs some frames. The default 2 handles the press; callers pass 14 where a popup
// has to finish opening or closing before the next step.
void tap(PlayGame& g, const std::string& path, int after = 2) {
  std::string err;
  EXPECT_TRUE(g.driver().tap(path, 1, err)) << err;
  g.frames(after);
}

// Enters stage n, opens the hint popup from the menu and lets it stand open.
HintPop& openHints(PlayGame& g, int n) {
  GameScene& s = *g.enter(n, 1);
  g.frames(30);
  tap(g, "_headerMC._menuBtn", 14);
  // The menu popup stays open underneath the hints, so a test that goes back to play has to close
  // both, hints first.
  tap(g, "MenuPop._dialogMC._hintBtn", 14);
  EXPECT_TRUE(s.hint());
  return *s.hint();
}

// Opens the unlock dialog on hint k and lets it stand open.
KaihoPop& buy(PlayGame& g, HintPop& h, int k) {
  // This only selects the hint and opens the dialog. Nothing is unlocked until a video answers
  // "finished".
  tap(g, "HintPop._dialogMC._hint" + std::to_string(k) + "Btn", 14);
  EXPECT_TRUE(h.kaihoPop());
  EXPECT_EQ(h.getSelectHintNo(), k);
  return *h.kaihoPop();
}

// The expected state of one hint button. The frame is not compared when the button is hidden, so 0
// stands there.
struct Look {
  bool shown;
  int frame;  // 1 buy button, 2 unlocked
};

// want needs three entries, one for each button; hint i is compared with entry i - 1.
void expectLook(HintPop& h, std::vector<Look> want) {
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE("hint " + std::to_string(i));
    auto b = h.hintButton(i);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->visible(), want[std::size_t(i - 1)].shown);
    if (want[std::size_t(i - 1)].shown) {
      EXPECT_EQ(b->currentFrame(), want[std::size_t(i - 1)].frame);
    }
  }
}

}  // namespace

// The unlocked hints show, plus the next one to buy, up to the stage's hint count. With hint 1 of
// 3 unlocked, button 1 is on frame 2, button 2 on frame 1 and button 3 is hidden; with a single
// hint already unlocked there is no next one.
TEST(HintPopup, ButtonsByHintCountAndUnlockedHints) {
  struct Case {
    const char* what;
    int stage;
    std::vector<int> unlocked;
    std::vector<Look> look;
  } cases[] = {
      {"no hints", 6, {}, {{false, 0}, {false, 0}, {false, 0}}},
      {"none unlocked", 1, {}, {{true, 1}, {false, 0}, {false, 0}}},
      {"first unlocked", 1, {1}, {{true, 2}, {true, 1}, {false, 0}}},
      {"all unlocked", 1, {1, 2, 3}, {{true, 2}, {true, 2}, {true, 2}}},
      {"one hint, unlocked", 7, {1}, {{true, 2}, {false, 0}, {false, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame g;
    g.start();
    // The unlock flags are kept under the stage's save number, not its stage number, so it is
    // looked up first.
    int save = g.main->_tables->getSaveKanriNo(c.stage);
    for (int k : c.unlocked) g.main->pro->setHintKaihoFlg(save, k);
    HintPop& h = openHints(g, c.stage);
    EXPECT_EQ(h.getHintNum(), c.stage == 6 ? 0 : c.stage == 7 ? 1 : 3);
    expectLook(h, c.look);
    for (int k : c.unlocked) {
      auto b = h.hintButton(k);
      EXPECT_EQ(b->find<rt::TextField>("_noTxt")->text(), "ヒント " + std::to_string(k));
      EXPECT_EQ(b->find<rt::TextField>("_hintTxt")->text(), g.main->_tables->getHintContent(c.stage, k));
      EXPECT_TRUE(b->find<rt::TextField>("_hintTxt")->visible());
    }
  }
}

TEST(HintPopup, WithoutAVideoTheNoticeShows) {
  // The desktop's provider has no video.
  PlayGame g;
  g.start();
  HintPop& h = openHints(g, 1);
  KaihoPop& k = buy(g, h, 1);
  EXPECT_EQ(k.getIsStat(), 1);
  // After 3 frames the notice is already up while the unlock dialog may still be closing; its
  // closed state is checked only after 14 more.
  tap(g, "KaihoPop._dialogMC._adBtn", 3);
  ASSERT_TRUE(h.noAdPop());
  EXPECT_EQ(h.noAdPop()->getIsStat(), 1);
  g.frames(14);
  EXPECT_EQ(k.getIsStat(), 0) << "the unlock dialog closed";
  EXPECT_EQ(g.main->pro->getHintKaihoFlg(g.main->_tables->getSaveKanriNo(1), 1), 0);
  tap(g, "NoAdPop._dialogMC._closeBtn", 14);
  EXPECT_EQ(h.noAdPop()->getIsStat(), 0);
  EXPECT_EQ(h.getIsStat(), 1) << "the hints stay";
}

// "finished" unlocks the hint and closes the dialog, "canceled" changes nothing and leaves the
// dialog open, and "failed" closes it and brings up the notice.
TEST(HintPopup, EachVideoAnswerGivesItsDialogs) {
  struct Case {
    const char* result;
    bool unlocked;
    bool kaihoOpen;
    bool noticeOpen;
  } cases[] = {{"finished", true, false, false}, {"canceled", false, true, false}, {"failed", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    PlayGame g;
    g.start();
    auto video = std::make_shared<ScriptedVideo>();
    g.main->videoRewards = video;
    int save = g.main->_tables->getSaveKanriNo(1);
    HintPop& h = openHints(g, 1);
    KaihoPop& k = buy(g, h, 1);
    // Taken before the video starts, so that any write caused by the answer shows as a difference.
    std::string before = storedHints(g);
    tap(g, "KaihoPop._dialogMC._adBtn", 2);
    ASSERT_EQ(video->plays, 1);
    auto adBtn = k.findPath("_dialogMC._adBtn");
    EXPECT_FALSE(adBtn->mouseEnabled()) << "no second video while one plays";
    video->answer(c.result);
    // The button is usable again as soon as the answer is in, with no frame run in between.
    EXPECT_TRUE(adBtn->mouseEnabled());
    EXPECT_EQ(g.main->pro->getHintKaihoFlg(save, 1), c.unlocked ? 1 : 0);
    // A bought hint is in the file at once.
    EXPECT_EQ(storedHints(g) != before, c.unlocked);
    g.frames(14);
    EXPECT_EQ(k.getIsStat() != 0, c.kaihoOpen);
    // The notice popup may not exist when no answer called for it, so the pointer is tested before
    // its state.
    EXPECT_EQ(h.noAdPop() && h.noAdPop()->getIsStat() != 0, c.noticeOpen);
    if (c.unlocked) {
      expectLook(h, {{true, 2}, {true, 1}, {false, 0}});
      // The selection is back to 0 after an unlock, so a later reward finds no hint to apply to.
      EXPECT_EQ(h.getSelectHintNo(), 0);
    } else {
      expectLook(h, {{true, 1}, {false, 0}, {false, 0}});
    }
    if (std::string(c.result) == "canceled") {
      // The player may watch again.
      tap(g, "KaihoPop._dialogMC._adBtn", 2);
      EXPECT_EQ(video->plays, 2);
    }
  }
}

TEST(HintPopup, AFinishedAnswerWithNoHintUnderWayWritesNothing) {
  PlayGame g;
  g.start();
  auto video = std::make_shared<ScriptedVideo>();
  g.main->videoRewards = video;
  HintPop& h = openHints(g, 1);
  KaihoPop& k = buy(g, h, 2 - 1);
  tap(g, "KaihoPop._dialogMC._adBtn", 2);
  video->answer("finished");
  g.frames(14);
  // The provider's callback is used up by now and another answer() would reach nobody, so the late
  // reward is handed to the popup directly and the file compared with this copy.
  std::string after = storedHints(g);
  ASSERT_EQ(k.getIsStat(), 0);
  // A second, late reward (or one with nothing selected) unlocks nothing more.
  h.adCallBack("finished");
  EXPECT_EQ(storedHints(g), after);
  int save = g.main->_tables->getSaveKanriNo(1);
  EXPECT_EQ(g.main->pro->getHintKaihoFlg(save, 1), 1);
  // Hint 2 is the next one on sale, the one a repeated reward would open if it counted on from the
  // last unlock.
  EXPECT_EQ(g.main->pro->getHintKaihoFlg(save, 2), 0);
  EXPECT_EQ(g.main->pro->getHintKaihoFlg(save, 3), 0);
}

TEST(HintPopup, AWatchPressDuringTheDialogsOpenWaitsForItsEnd) {
  PlayGame g;
  g.start();
  auto video = std::make_shared<ScriptedVideo>();
  g.main->videoRewards = video;
  HintPop& h = openHints(g, 1);
  // Only 2 frames instead of 14, so the dialog is still playing its opening when the button is
  // pressed.
  tap(g, "HintPop._dialogMC._hint1Btn", 2);
  ASSERT_TRUE(h.kaihoPop());
  g.frames(2);  // past the buttons' 100 ms guard
  ASSERT_TRUE(h.kaihoPop()->isPlaying());
  tap(g, "KaihoPop._dialogMC._adBtn", 1);
  // Without this the zero below would prove little: the press must have been made and the opening
  // still be running.
  ASSERT_TRUE(h.kaihoPop()->isPlaying());
  EXPECT_EQ(video->plays, 0);
  g.frames(12);
  // The early press was kept, not lost: it starts exactly one video when the opening ends, without
  // a second tap.
  EXPECT_EQ(video->plays, 1);
}

TEST(HintPopup, OpenedFromTheResultScreenAfterABuyFromTheMenu) {
  PlayGame g;
  g.start();
  auto video = std::make_shared<ScriptedVideo>();
  g.main->videoRewards = video;
  HintPop& h = openHints(g, 1);
  buy(g, h, 1);
  tap(g, "KaihoPop._dialogMC._adBtn", 2);
  video->answer("finished");
  g.frames(14);
  tap(g, "HintPop._dialogMC._closeBtn", 14);
  ASSERT_EQ(h.getIsStat(), 0);
  tap(g, "MenuPop._dialogMC._closeBtn", 14);
  // Trace lines from before this frame are ignored, so the close of the hints opened from the menu
  // cannot satisfy the last check.
  std::uint64_t from = g.frameNo();
  g.stage().once = [](PlayTestStage& st) { st.gotoResult("BAD1"); };
  // frameOf stays negative until the line is traced; the limit of 400 frames keeps a result screen
  // that never gets to its buttons from hanging the test.
  for (int i = 0; i < 400 && g.frameOf("result.phase phase=buttons", from) < 0; ++i) g.frames(1);
  tap(g, "_hintBtn", 2);
  EXPECT_EQ(h.getIsStat(), 1) << "the same popup opens again";
  expectLook(h, {{true, 2}, {true, 1}, {false, 0}});
  g.frames(14);
  tap(g, "HintPop._dialogMC._closeBtn", 14);
  EXPECT_GE(g.frameOf("result.side_closed", from), 0) << "closed with the result screen's callback";
}
