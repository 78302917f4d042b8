// The result screen through the play scene at 24 fps: the ending's frame on disk, the open
// fps frames later (frames a popup above it takes do not count), the phases and buttons, the
// last stage's next button, the leave buttons with their flags and music, and the screen's
// answers to missing art, unknown endings and stickers queued after it took the list.
#include <sqlite3.h>

#include "game/lib/Pro.h"
#include "game/mc/StageResultBase.h"
#include "game/pop/LineAtPop.h"
#include "game/pop/ResultPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/system/SceneController.h"
#include "runtime/text_field.h"
#include "support/result_fixture.h"

using namespace resulttest;

namespace {

// The stored text of a key in the save database file, read straight from the file.
std::string storedValue(PlayGame& g, const std::string& key) {
  // Opens its own read-only connection, separate from the game's, so the result shows what has
  // reached the file and not what the game holds in memory. A failed open, a failed prepare, a
  // missing key and a NULL value all come back as an empty string, so a caller can't tell them
  // apart.
  std::string path = g.runtime->files().nativePath(rt::FileRoot::Storage, "zanpoDB.db");
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "select value from etc_data_zanpo where key = ?", -1, &st, nullptr) == SQLITE_OK) {
      // SQLITE_TRANSIENT makes SQLite keep its own copy of the key, and -1 lets it measure the
      // text up to the terminator.
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      // A NULL column gives a null pointer, which must not reach the std::string assignment.
      if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      // The statement has to be finalized before the close, because sqlite3_close refuses a
      // connection that still has one open.
      sqlite3_finalize(st);
    }
  }
  // Runs after a failed open too: SQLite usually hands back a handle even then, and closing a null
  // one does nothing.
  sqlite3_close(db);
  return out;
}

// Plays stage n until the frame whose tick reports `tag`; returns that frame's number.
long playToEnding(PlayGame& g, int n, const std::string& tag, std::function<void(PlayTestStage&)> before = {}) {
  g.enter(n, 1);
  g.frames(2);
  // Taken after the two warm-up frames and before the hook is set, so the search below finds this
  // play's ending and no earlier one.
  std::uint64_t from = g.frameNo();
  // Captures by value, since the hook is stored in the stage and runs later, inside g.frames().
  g.stage().once = [tag, before](PlayTestStage& st) {
    // Whatever `before` queues is in place when the ending is reported, so stickers given here
    // belong to the list the result screen takes.
    if (before) before(st);
    st.gotoResult(tag);
  };
  // Steps a single frame at a time so that it stops on the ending's own frame; larger steps would
  // overshoot and spoil the checks made on that frame. If ten frames pass without an ending, the
  // result is negative.
  for (int i = 0; i < 10 && g.frameOf("play.ending", from) < 0; ++i) g.frames(1);
  return g.frameOf("play.ending", from);
}

// Frames until the result screen's buttons are live.
void toButtons(PlayGame& g, std::uint64_t from) {
  // Gives up silently after 400 frames, so callers that depend on the buttons check for the phase
  // themselves. `from` must lie before the buttons phase, or its trace line is not found.
  for (int i = 0; i < 400 && g.frameOf("result.phase phase=buttons", from) < 0; ++i) g.frames(1);
}

// A refused tap is recorded as a failure here but doesn't stop the test; callers that can't go on
// wrap the call in ASSERT_TRUE. The two frames let the game act on the tap before anything is
// checked.
bool tap(PlayGame& g, const std::string& path) {
  std::string err;
  bool ok = g.driver().tap(path, 1, err);
  EXPECT_TRUE(ok) << err;
  g.frames(2);
  return ok;
}

}  // namespace

TEST(ResultScreen, EndingIsOnDiskInItsFrameAndTheScreenOpensFpsFramesLater) {
  PlayGame g;
  g.start();
  std::string before = storedValue(g, "stageStatArr");
  std::uint64_t from = g.frameNo();
  long end = playToEnding(g, 1, "CLEAR1");
  ASSERT_GE(end, 0);
  // Guards the file check below: on a later frame, a save made after the ending would pass as
  // well.
  ASSERT_EQ(long(g.frameNo()), end) << "stopped on the ending's own frame";
  std::string after = storedValue(g, "stageStatArr");
  EXPECT_NE(after, before) << "the clear is in the file on the ending's frame";
  GameScene& s = *g.scene();
  ASSERT_TRUE(s.result());
  // The result object already exists on the ending's frame, but stays hidden with its start flag
  // at 0 until the count has run out.
  EXPECT_FALSE(s.result()->visible());
  EXPECT_EQ(s.result()->resultStartFlg, 0);
  g.frames(30);
  // At 24 fps the wait is one second: an ending on frame 100 opens the screen on frame 124. The 30
  // frames run above leave room for that.
  EXPECT_EQ(g.frameOf("result.open", from), end + 24);
  EXPECT_EQ(s.result()->resultStartFlg, 1);
  EXPECT_TRUE(s.result()->visible());
}

TEST(ResultScreen, APhotoBetweenTheEndingAndTheOpenHoldsTheCount) {
  PlayGame g;
  g.start();
  std::uint64_t from = g.frameNo();
  long end = playToEnding(g, 1, "CLEAR1");
  g.frames(3);
  ASSERT_TRUE(tap(g, "_cameraBtn"));
  long opened = g.frameOf("popup.open popup=CameraPop", from);
  ASSERT_GE(opened, 0) << "a camera press after the ending still takes the photo";
  // 30 frames are more than the whole 24-frame wait, so the screen would have opened by now if the
  // popup didn't hold the count.
  g.frames(30);
  EXPECT_LT(g.frameOf("result.open", from), 0) << "no count while the photo popup is up";
  ASSERT_TRUE(tap(g, "CameraPop._dialogMC._closeBtn"));
  for (int i = 0; i < 40 && g.frameOf("popup.close popup=CameraPop", from) < 0; ++i) g.frames(1);
  // Both ends of the popup's span are held frames. Opened on frame 105 and closed on 150, it holds
  // 150 - 105 + 1 = 46 frames, and the screen opens 24 + 46 = 70 frames after the ending.
  long closed = g.frameOf("popup.close popup=CameraPop", from);
  ASSERT_GE(closed, 0);
  g.frames(30);
  // The popup takes the frame it opens in and, still open when the scene steps, the one it
  // closes in.
  EXPECT_EQ(g.frameOf("result.open", from), end + 24 + (closed - opened + 1));
  EXPECT_EQ(g.stage().cameraTiles, std::vector<int>{1});
  // Once the screen has opened the camera button is ignored.
  g.clearTrace();
  // The tap itself must still be accepted by the driver, as tap() expects; what must not follow is
  // the popup.
  tap(g, "_cameraBtn");
  EXPECT_LT(g.frameOf("popup.open popup=CameraPop"), 0);
}

TEST(ResultScreen, PhasesAndButtonsComeInOrderAfterTheirFrames) {
  struct Case {
    const char* what;
    std::vector<int> stickers;
    // The expected length of the delay phase in frames: stickers stretch it from 24 to 36, which
    // is from 1 to 1.5 seconds at 24 fps.
    int delay;
  } cases[] = {{"no sticker", {}, 24}, {"two stickers", {1, 3}, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame g;
    g.start();
    std::uint64_t from = g.frameNo();
    std::vector<int> local = c.stickers;
    playToEnding(g, 1, "CLEAR1", [local](PlayTestStage& st) {
      for (int k : local) st.main->pro->setStickerStatGameScene(k);
    });
    ResultPop& r = *g.scene()->result();
    auto retry = r.panel()->findPath("_retryBtn");
    ASSERT_TRUE(retry);
    toButtons(g, from);
    // Merges both kinds of trace line in the order they came. Four entries mean one open and three
    // phases, so a repeated phase fails here too.
    auto seq = g.sequence({"result.open", "result.phase"}, from);
    ASSERT_EQ(seq.size(), 4u);
    // Compared by prefix because the open's line carries further fields, such as the music.
    EXPECT_EQ(seq[0].rfind("result.open", 0), 0u);
    EXPECT_EQ(seq[1], "result.phase phase=title");
    EXPECT_EQ(seq[2], "result.phase phase=delay frames=" + std::to_string(c.delay));
    EXPECT_EQ(seq[3], "result.phase phase=buttons");
    long delay = g.frameOf("result.phase phase=delay", from);
    // Measured between the two trace lines, not from the ending, so the length of the title phase
    // doesn't matter.
    EXPECT_EQ(g.frameOf("result.phase phase=buttons", from) - delay, c.delay);
    EXPECT_GT(delay, g.frameOf("result.phase phase=title", from));
    for (const char* b : {"_retryBtn", "_stageBtn", "_nextBtn", "_shareBtn", "_lineAtBtn"})
      EXPECT_TRUE(r.panel()->findPath(b)->visible()) << b;
    auto frame = r.stickerFrame();
    ASSERT_TRUE(frame);
    // The sticker frame exists in both cases; without stickers it is merely hidden.
    EXPECT_EQ(frame->visible(), !c.stickers.empty());
    EXPECT_EQ(r.stickers().size(), c.stickers.size());
    if (!c.stickers.empty()) {
      EXPECT_DOUBLE_EQ(frame->x(), r.stickerEndPosX) << "slid in to its resting place";
      auto badge = std::dynamic_pointer_cast<rt::Container>(frame->findPath("_stickerNumMC"));
      ASSERT_TRUE(badge);
      EXPECT_TRUE(badge->visible());
      EXPECT_EQ(badge->find<rt::TextField>("_numTxt")->text(), "2");
      for (int s : c.stickers) EXPECT_EQ(g.main->pro->getStickerStat(s), 100);
      // The list must be emptied when the screen takes it, or the same stickers would turn up
      // again on the next result.
      EXPECT_TRUE(g.main->pro->RESULT_STICKER_ARR.empty()) << "the screen took the list";
    }
  }
}

TEST(ResultScreen, ATapBeforeTheButtonsAreLiveIsDropped) {
  PlayGame g;
  g.start();
  std::uint64_t from = g.frameNo();
  playToEnding(g, 1, "CLEAR1");
  // Stops as the delay phase begins, at least 24 frames before the buttons go live.
  for (int i = 0; i < 100 && g.frameOf("result.phase phase=delay", from) < 0; ++i) g.frames(1);
  // Hidden buttons take no taps; a latched code is dropped before phase 0 as well.
  std::string err;
  // The driver's answer is ignored on purpose, because it may refuse a hidden button. What counts
  // is that no button line is traced, even after the buttons have gone live.
  g.driver().tap("_retryBtn", 1, err);
  toButtons(g, from);
  g.frames(3);
  EXPECT_LT(g.frameOf("result.button", from), 0);
  EXPECT_EQ(g.scene()->result()->getIsStat(), 1);
}

TEST(ResultScreen, TheNextButtonIsOffOnTheLastStage) {
  // Stage 29 is the control: the same steps must work there, which shows that the button is off
  // because of stage 30 and not for some general reason.
  for (int n : {29, 30}) {
    SCOPED_TRACE(n);
    PlayGame g;
    g.start();
    std::uint64_t from = g.frameNo();
    playToEnding(g, n, "CLEAR1");
    toButtons(g, from);
    auto next = std::dynamic_pointer_cast<rt::Clip>(g.scene()->result()->panel()->findPath("_nextBtn"));
    ASSERT_TRUE(next);
    // The button's clip shows its off state on frame 2 and its normal state on frame 1.
    EXPECT_EQ(next->currentFrame(), n == 30 ? 2 : 1);
    std::string err;
    g.driver().tap("_nextBtn", 1, err);
    g.frames(3);
    // Compares two truth values, so a press that goes through on 30 fails just as a dropped one on
    // 29 does.
    EXPECT_EQ(g.frameOf("result.button button=next", from) >= 0, n != 30);
    if (n == 30) {
      EXPECT_EQ(g.main->pro->getStageSelectNo(), 30);
      EXPECT_EQ(g.scene()->result()->getIsStat(), 1) << "the screen stays";
    }
  }
}

TEST(ResultScreen, RetryNextAndSelectSwitchWithTheirFlagsAndMusic) {
  struct Case {
    const char* button;
    int stage;
    const char* tag;
    bool toGame;
    int nextStage;
    int retry;
    bool fade;
  } cases[] = {
      // A retry in the amusement park keeps its music; leaving for the select fades it.
      {"_retryBtn", 8, "BAD1", true, 8, 1, false},
      {"_stageBtn", 8, "CLEAR1", false, 8, 0, true},
      // Going on into the amusement park fades by the new stage's tag.
      {"_nextBtn", 7, "CLEAR1", true, 8, 0, true},
      {"_nextBtn", 1, "CLEAR1", true, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on " + std::to_string(c.stage));
    PlayGame g;
    g.start();
    std::uint64_t from = g.frameNo();
    playToEnding(g, c.stage, c.tag);
    toButtons(g, from);
    // Taken after the buttons are live, so the stage entry that began this play isn't mistaken for
    // the one the button causes.
    std::uint64_t tapAt = g.frameNo();
    std::string err;
    ASSERT_TRUE(g.driver().tap(c.button, 1, err)) << err;
    // The flags are read just after the press, before the wait for the next scene.
    g.frames(2);
    EXPECT_GE(g.frameOf("result.button", tapAt), 0);
    EXPECT_EQ(g.main->pro->getSceneChangeTimingFlg(), "result");
    EXPECT_EQ(g.main->pro->getRetryFlg(), c.retry);
    EXPECT_EQ(g.main->pro->getNextFlg(), 0) << "the leave step reads and clears it";
    EXPECT_EQ(g.main->pro->getStageSelectNo(), c.nextStage);
    EXPECT_EQ(g.frameOf("play.music_fade", tapAt) >= 0, c.fade);
    for (int i = 0; i < 200 && g.frameOf(c.toGame ? "play.stage_enter" : "select.start", tapAt) < 0; ++i) g.frames(1);
    if (c.toGame) {
      // traced() also returns the entry of the first play, so the last line is the one to check.
      auto enter = g.traced("play.stage_enter");
      ASSERT_FALSE(enter.empty());
      EXPECT_NE(enter.back().find("stage=" + std::to_string(c.nextStage)), std::string::npos) << enter.back();
      EXPECT_NE(enter.back().find("retry=" + std::to_string(c.retry)), std::string::npos) << enter.back();
      EXPECT_TRUE(g.scene());
    } else {
      // The select's start line alone isn't taken as proof; the loop waits until the controller
      // really runs that scene.
      for (int i = 0; i < 200 && !dynamic_cast<SelectScene*>(g.main->sceneController->runningScene().get()); ++i)
        g.frames(1);
      EXPECT_TRUE(dynamic_cast<SelectScene*>(g.main->sceneController->runningScene().get()));
    }
  }
}

// Stage 1 opens with the main music after either ending. Stages 8 and 9 play their own tune after
// a bad ending and none after a clear.
TEST(ResultScreen, MusicOfTheOpenByStageAndEnding) {
  struct Case {
    int stage;
    const char* tag;
    const char* music;
  } cases[] = {{1, "CLEAR1", "BGM_MAIN"},  {1, "BAD1", "BGM_MAIN"},     {8, "CLEAR1", ""},
               {8, "BAD1", "BGM_YUENTI"}, {9, "CLEAR1", ""},            {9, "BAD1", "BGM_CEMETERY"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " " + c.tag);
    PlayGame g;
    g.start();
    playToEnding(g, c.stage, c.tag);
    // Two frames past the 24-frame wait, enough for the open to be traced.
    g.frames(26);
    auto open = g.traced("result.open");
    ASSERT_EQ(open.size(), 1u);
    // Compares everything from "music=" to the end of the line, so that field has to stay the last
    // one. No music is traced as two quote marks.
    EXPECT_EQ(open[0].substr(open[0].find("music=")), std::string("music=") + (c.music[0] ? c.music : "\"\""));
  }
}

TEST(ResultScreen, MissingArtAndUnknownEndingsStillReachTheButtons) {
  struct Case {
    const char* what;
    int stage;
    const char* tag;
    bool clear;
    // An empty name means that the screen has no animation object at all. A bad ending without art
    // of its own falls back to the default one, while a clear has no such fallback.
    const char* animation;
  } cases[] = {
      {"clear without its animation", 6, "CLEAR1", true, ""},
      {"bad without its animation", 1, "BAD2", false, "BadMC_DEFAULT"},
      {"bare bad", 1, "BAD", false, "BadMC_DEFAULT"},
      {"unknown kind", 1, "WIN1", false, "BadMC_DEFAULT"},
      {"own bad animation", 1, "BAD1", false, "BadMC_PLAYTEST_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame g;
    g.start();
    std::uint64_t from = g.frameNo();
    playToEnding(g, c.stage, c.tag);
    ResultPop& r = *g.scene()->result();
    // A tag of unknown kind, such as WIN1, counts as bad.
    EXPECT_EQ(r.clear(), c.clear);
    auto set = g.traced("result.set");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].substr(set[0].find("animation=")), std::string("animation=") + (c.animation[0] ? c.animation : "\"\""));
    EXPECT_EQ(r.animation() != nullptr, c.animation[0] != 0);
    toButtons(g, from);
    EXPECT_GE(g.frameOf("result.phase phase=buttons", from), 0);
    EXPECT_TRUE(r.panel()->findPath("_retryBtn")->visible());
    // The hint button is part of the bad panel and absent from the clear panel, not just hidden
    // there.
    EXPECT_EQ(r.panel()->findPath("_hintBtn") != nullptr, !c.clear);
  }
}

TEST(ResultScreen, AStickerQueuedByAPhotoAfterTheEndingIsKept) {
  PlayGame g;
  g.start();
  std::uint64_t from = g.frameNo();
  playToEnding(g, 1, "CLEAR1");
  // The stage gives sticker 2 when its photo popup closes, after the ending took the list.
  g.stage().onCamera = [](PlayTestStage& st, int) { st.main->pro->setStickerStatGameScene(2); };
  // Only two frames go by, so the photo is taken well inside the 24-frame wait and the sticker
  // arrives before the screen opens.
  g.frames(2);
  ASSERT_TRUE(tap(g, "_cameraBtn"));
  g.frames(10);  // a close during the open animation would be lost
  ASSERT_TRUE(tap(g, "CameraPop._dialogMC._closeBtn"));
  for (int i = 0; i < 40 && g.frameOf("popup.close popup=CameraPop", from) < 0; ++i) g.frames(1);
  g.frames(2);
  EXPECT_GE(g.frameOf("play.late_stickers", from), 0);
  EXPECT_EQ(g.main->pro->getStickerStat(2), 100);
  // Read from the file, so the late sticker is proven saved and not just held in memory.
  EXPECT_NE(storedValue(g, "stickerKaihoArr").find("100"), std::string::npos) << storedValue(g, "stickerKaihoArr");
  toButtons(g, from);
  ResultPop& r = *g.scene()->result();
  EXPECT_EQ(r.stickers(), std::vector<int>{2});
  EXPECT_TRUE(r.stickerFrame()->visible());
  // The late sticker also earns the longer delay, as one queued before the ending would.
  EXPECT_GE(g.frameOf("result.phase phase=delay frames=36", from), 0);
  // The next play does not lose it either.
  g.enter(1, 1);
  EXPECT_EQ(g.main->pro->getStickerStat(2), 100);
}

TEST(ResultScreen, VettingModeLaysThePanelsOutWithoutTheAdFrame) {
  // The test game never loads an ad page: it is in the vetting mode.
  for (const char* tag : {"CLEAR1", "BAD1"}) {
    SCOPED_TRACE(tag);
    PlayGame g;
    g.start();
    playToEnding(g, 1, tag);
    StageResultBase& p = *g.scene()->result()->panel();
    EXPECT_FALSE(p.adWakuClip()->visible());
    // Where the panel's art places a part for the ad frame.
    auto placed = [&](const std::string& name) {
      // Reads the position from the panel's own art, so the checks below test the shift and
      // survive a change of the art.
      for (auto& pl : g.runtime->library().timeline(p.symbolName())->placements)
        if (pl.name == name) return pl.y;
      ADD_FAILURE() << name;
      return 0.0;
    };
    const bool clear = std::string(tag) == "CLEAR1";
    // Without the ad the button moves up and the _shMC part moves down. With the button placed at
    // y 900, for example, the clear panel puts it at 648 and the bad panel at 647.
    EXPECT_DOUBLE_EQ(p.findPath("_retryBtn")->y(), placed("_retryBtn") - (clear ? 252 : 253));
    EXPECT_DOUBLE_EQ(p.findPath("_shMC")->y(), placed("_shMC") + (clear ? 194 : 79));
  }
}

TEST(ResultPanels, TheClearPanelSoundsItsFanfareAndCueTheBadPanelNone) {
  for (const char* tag : {"CLEAR1", "BAD1"}) {
    SCOPED_TRACE(tag);
    PlayGame g;
    g.start();
    std::uint64_t from = g.frameNo();
    playToEnding(g, 1, tag);
    toButtons(g, from);
    bool clear = std::string(tag) == "CLEAR1";
    auto count = [&](const std::string& name) {
      int n = 0;
      // Each trace line starts with its frame number, up to the first space; lines from before
      // this play are skipped.
      for (auto& l : g.traced("sound.se.play"))
        if (std::stol(l.substr(0, l.find(' '))) >= long(from) && l.find("name=" + name) != std::string::npos) ++n;
      return n;
    };
    EXPECT_EQ(count("SE_RESULT_CLEAR"), clear ? 1 : 0);
    // The flower circle's cue sounds while it plays through its labelled frame.
    EXPECT_EQ(count("SE_PON") >= 1, clear);
    StageResultBase& p = *g.scene()->result()->panel();
    ASSERT_TRUE(p.effectClip());
    EXPECT_TRUE(p.effectClip()->visible());
  }
}

TEST(ResultScreen, TheAddFriendPopupOpensOnTheScreenAndHandsTheAdBack) {
  PlayGame g;
  g.start();
  std::uint64_t from = g.frameNo();
  playToEnding(g, 1, "CLEAR1");
  toButtons(g, from);
  ResultPop& r = *g.scene()->result();
  ASSERT_TRUE(tap(g, "_lineAtBtn"));
  ASSERT_TRUE(r.lineAtPop());
  // The parent must be the result screen, not the scene.
  EXPECT_EQ(r.lineAtPop()->parent(), &r) << "hosted by the screen itself";
  EXPECT_EQ(r.lineAtPop()->getIsStat(), 1);
  // Lets the open animation finish, since a close pressed during it would be lost.
  g.frames(14);
  // A fresh mark, so that the side_closed line found below comes from this close.
  std::uint64_t open = g.frameNo();
  ASSERT_TRUE(tap(g, "LineAtPop._dialogMC._closeBtn"));
  g.frames(14);
  EXPECT_EQ(r.lineAtPop()->getIsStat(), 0);
  EXPECT_GE(g.frameOf("result.side_closed", open), 0);
  // Opened again, the same popup comes back.
  auto first = r.lineAtPop();
  ASSERT_TRUE(tap(g, "_lineAtBtn"));
  // The popup is kept after closing and used again, not built anew.
  EXPECT_EQ(r.lineAtPop(), first);
  EXPECT_EQ(first->getIsStat(), 1);
}
