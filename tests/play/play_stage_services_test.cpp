// What the play scene serves a stage beyond taps and drops, on the test stage: the item-got
// callback after the popup has closed, the music a stage switches itself and the fade the
// scene gives it when it is left, and a stage that slides the view one way and back.
#include "support/play_fixture.h"

#include "game/lib/SoundMaster.h"
#include "game/mc/ItemMC.h"
#include "game/pop/ItemGetPop.h"
#include "game/pop/ResultPop.h"
#include "game/scenes/GameScene.h"
#include "runtime/fakes.h"

using namespace playtest;

namespace {

// What one stage tick saw as it began.
struct TickSeen {
  int tick;
  int closedItem;  // the number the callback left for this tick
  std::size_t callbacks;
};

class StageServices : public ::testing::Test {
 protected:
  // A retry entry of stage n (no cut-in); the stage's ticks are recorded.
  GameScene& enter(int n = 1) {
    game.start();
    GameScene& s = *game.enter(n, 1);
    game.frames(10);
    game.stage().every = [this](PlayTestStage& st) {
      seen.push_back({st.ticks, st.itemGetCloseFlg, st.itemCallbacks.size()});
    };
    return s;
  }
  void closeItemPopup() {
    std::string err;
    game.frames(10);
    ASSERT_TRUE(game.driver().tap("_dialogMC._closeBtn", 1, err)) << err;
    game.frames(14);
  }
  std::vector<int> barItems(const GameScene& s) {
    std::vector<int> out;
    for (int i = 1; i <= GameScene::ITEM_MAX && s.slot(i)->getStat() != 0; ++i) out.push_back(s.slot(i)->itemNo());
    return out;
  }
  const std::string& music() { return game.main->soundMaster->sm->nowBGM; }
  bool shown(const std::string& path) {
    auto o = game.driver().find(path);
    return o && o->visible();
  }

  PlayGame game;
  std::vector<TickSeen> seen;
};

}  // namespace

TEST_F(StageServices, TheItemGotCallbackComesAfterThePopupAndLastsOneTick) {
  enter();
  game.stage().once = [](PlayTestStage& st) { st.getItem(2); };
  game.frames(1);
  ASSERT_TRUE(game.scene()->itemGetPopup());
  std::size_t opened = seen.size();
  closeItemPopup();
  ASSERT_EQ(game.stage().itemCallbacks, (std::vector<int>{2}));
  // No tick while the popup showed; the first tick after it sees the number, the next not.
  auto first = std::find_if(seen.begin() + long(opened), seen.end(), [](const TickSeen& t) { return t.callbacks == 1; });
  ASSERT_NE(first, seen.end());
  EXPECT_EQ(first->tick, seen[opened - 1].tick + 1) << "no tick under the popup";
  EXPECT_EQ(first->closedItem, 2);
  ASSERT_NE(first + 1, seen.end());
  EXPECT_EQ((first + 1)->closedItem, 0) << "the base's tick forgot it";
}

TEST_F(StageServices, TwoItemsInOneTickGiveOnePopupAndOneCallback) {
  GameScene& s = enter();
  game.stage().once = [](PlayTestStage& st) {
    st.getItem(2);
    st.getItem(3);
  };
  game.frames(1);
  ASSERT_TRUE(s.itemGetPopup());
  EXPECT_EQ(s.itemGetPopup()->icon()->itemTag, "ITEM_BMP_PLAYTEST_3");
  closeItemPopup();
  EXPECT_EQ(barItems(s), (std::vector<int>{3}));
  EXPECT_EQ(game.stage().itemCallbacks, (std::vector<int>{3}));
  EXPECT_TRUE(game.stage().getHaveItem(2)) << "the replaced one still counts as got";
}

TEST_F(StageServices, AFullBarGivesNeitherPopupNorCallback) {
  GameScene& s = enter();
  game.stage().once = [](PlayTestStage& st) {
    for (int n = 1; n <= 5; ++n) st.getNoPopItem(n);
  };
  game.frames(1);
  game.stage().once = [](PlayTestStage& st) { st.getItem(6); };
  game.frames(40);
  EXPECT_FALSE(s.itemGetPopup());
  EXPECT_TRUE(game.stage().itemCallbacks.empty());
  EXPECT_EQ(barItems(s), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Stage 5 of the test table is tagged MUSCLE: the stage switches to the gym music itself and
// marks it in its flag; the result screen brings the main music back, and the scene fades it
// when it is left while the flag is 1, whichever button leaves.
TEST(StageMusic, TheSwitchedMusicFlagDecidesTheFadeWhenTheResultIsLeft) {
  struct Case {
    const char* button;
    bool switchBack;
    int fades;
  } cases[] = {{"_retryBtn", false, 1}, {"_stageBtn", false, 1}, {"_nextBtn", false, 1},
               {"_retryBtn", true, 0},  {"_stageBtn", true, 0},  {"_nextBtn", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.switchBack ? " switched back" : " gym music on"));
    PlayGame g;
    g.start();
    g.enter(5, 1);
    g.frames(10);
    SoundMaster& sm = *g.main->soundMaster;
    EXPECT_EQ(sm.sm->nowBGM, "BGM_MAIN");
    int mains = 0;
    for (auto& call : g.runtime->fakeSound()->calls()) mains += call.what == "play" && call.sound == "BGM_MAIN";
    g.stage().once = [&](PlayTestStage& st) {
      sm.playBGM("BGM_GYM");
      st.bgmChangeFlg = 1;
    };
    g.frames(1);
    EXPECT_EQ(sm.sm->nowBGM, "BGM_GYM");
    if (c.switchBack) {
      g.stage().once = [&](PlayTestStage& st) {
        sm.playBGM("BGM_MAIN");
        sm.playBGM("BGM_MAIN");  // the music already current: nothing more
        st.bgmChangeFlg = 0;
      };
      g.frames(1);
      int now = 0;
      for (auto& call : g.runtime->fakeSound()->calls()) now += call.what == "play" && call.sound == "BGM_MAIN";
      EXPECT_EQ(now, mains + 1);
    }
    std::uint64_t from = g.frameNo();
    g.stage().once = [](PlayTestStage& st) { st.gotoResult("CLEAR1"); };
    for (int i = 0; i < 400 && g.frameOf("result.phase phase=buttons", from) < 0; ++i) g.frames(1);
    EXPECT_EQ(sm.sm->nowBGM, "BGM_MAIN") << "the result screen's music";
    EXPECT_EQ(g.stage().bgmChangeFlg, c.switchBack ? 0 : 1) << "the ending keeps the flag";
    std::string err;
    ASSERT_TRUE(g.driver().tap(c.button, 1, err)) << err;
    g.frames(3);
    EXPECT_EQ(int(g.traced("play.music_fade").size()), c.fades);
  }
}

// Stage 2 of the test table has three tiles and starts on tile 2: the stage slides the view
// left, and once that slide is over, right again.
TEST_F(StageServices, AStageSlidesOneWayThenBack) {
  GameScene& s = enter(2);
  game.frames(16);
  EXPECT_DOUBLE_EQ(game.stage().x(), -640);
  game.stage().once = [](PlayTestStage& st) { st.moveTileLeft(); };
  game.frames(1);
  EXPECT_EQ(game.stage().getTileMoveFlg(), 1);
  EXPECT_EQ(game.stage().getTileNowNo(), 1);
  EXPECT_FALSE(shown("_leftBtn")) << "no buttons while it slides";
  for (int i = 0; i < 20 && game.stage().getTileMoveFlg() == 1; ++i) game.frames(1);
  EXPECT_DOUBLE_EQ(game.stage().x(), 0);
  EXPECT_TRUE(shown("_rightBtn"));
  EXPECT_FALSE(shown("_leftBtn")) << "tile 1 shows the right button only";
  // Past the first tile: ignored.
  game.stage().once = [](PlayTestStage& st) { st.moveTileLeft(); };
  game.frames(1);
  EXPECT_EQ(game.stage().getTileMoveFlg(), 0);
  EXPECT_EQ(s.tileNowNo, 1);
  game.stage().once = [](PlayTestStage& st) { st.moveTileRight(); };
  game.frames(1);
  EXPECT_EQ(game.stage().getTileNowNo(), 2);
  for (int i = 0; i < 20 && game.stage().getTileMoveFlg() == 1; ++i) game.frames(1);
  EXPECT_DOUBLE_EQ(game.stage().x(), -640);
  EXPECT_EQ(s.tileNowNo, 2);
  EXPECT_TRUE(shown("_leftBtn"));
  EXPECT_TRUE(shown("_rightBtn"));
}
