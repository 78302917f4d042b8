#pragma once
// The sticker album over the whole game started headless (see play_fixture.h): entered from
// the stage select's album button, with a scripted reward-video provider and helpers that own
// stickers or buy their hints in the play data before the album opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/mc/StickerListMC.h"
#include "game/mc/StickerMC.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/StickerScene.h"
#include "game/scenes/TitleScene.h"
#include "game/system/VideoRewardBase.h"
#include "support/play_fixture.h"

namespace albumfix {

// The reward video as the album sees it: available or not, and a result the test hands back.
class ScriptedVideo : public VideoRewardBase {
 public:
  bool isAdAvailable() override { return available; }
  void playAd(Callback c) override {
    ++plays;
    cb = std::move(c);
  }
  // Delivers the result between frames, as the provider does.
  void answer(const std::string& result) {
    auto c = std::move(cb);
    cb = nullptr;
    if (c) c(result);
  }
  bool pending() const { return bool(cb); }

  bool available = true;
  int plays = 0;
  Callback cb;
};

class AlbumTest : public ::testing::Test {
 protected:
  void SetUp() override { startToTitle(); }

  // The title, with the tables read and the sticker index built, so that a test can prepare
  // the play data.
  void startToTitle() {
    game.start();
    ASSERT_TRUE(game.waitScene<TitleScene>()) << "the title did not start";
    readTables();
    video = std::make_shared<ScriptedVideo>();
    game.main->videoRewards = video;
  }
  void readTables() {
    tables().getStageNum();  // its first parse loads the progress and builds the sticker index
    ASSERT_TRUE(game.main->pro->isLoaded());
  }
  // A new run over the same save.
  void restart() {
    album.reset();
    game.stop();
    startToTitle();
  }
  // The select, settled, then its album button.
  void openAlbum() {
    game.sc().toScene<SelectScene>();
    auto sel = game.waitScene<SelectScene>();
    ASSERT_TRUE(sel) << "the select did not start";
    ASSERT_GT(game.framesUntil([&] { return sel->getStepStat() == SelectScene::STEP_ALL_CLEAR; }, 400), 0);
    game.tap("_stickerBtn");
    album = game.waitScene<StickerScene>();
    ASSERT_TRUE(album) << "the album did not start";
  }

  Pro& pro() { return *game.main->pro; }
  Tables& tables() { return *game.main->_tables; }

  // Sticker s as local sticker (stage, k).
  std::pair<int, int> local(int s) {
    tables().getStageNum();  // the sticker rows are read with the stage table
    const int n = tables().getStickerStageNo(s);
    int first = 1;
    for (int m = 1; m < n; ++m) first += tables().getStickerNum(m);
    return {n, s - first + 1};
  }
  // Owns sticker s the way play does: queued in a play of its stage, owned by the ending.
  void own(int s) {
    auto [n, k] = local(s);
    const int last = pro().getLastStageNo();
    pro().stickerArrReset();
    pro().setStageSelectNo(n);
    pro().setStickerStatGameScene(k);
    pro().setEndFlg("BAD1");
    pro().stickerArrReset();
    pro().setStageSelectNo(last);
    ASSERT_EQ(pro().getStickerStat(s), Tables::STICKER_STEP_KAIHO)
        << "sticker " << s << " as " << n << "/" << k << ": " << pro().getStickerStatLocal(n, k);
  }
  // Moves stage n along the legal state steps up to `state`.
  void setStageState(int n, int state) {
    for (int st : {1, 2, 3, 4, 5})
      if (st <= state && pro().checkStageStat(n) < st) pro().changeStageStat(n, st);
    ASSERT_EQ(pro().checkStageStat(n), state) << "stage " << n;
  }
  std::shared_ptr<StickerMC> card(int s) {
    auto pg = album->page((s - 1) / 16 + 1);
    return pg ? pg->card((s - 1) % 16 + 1) : nullptr;
  }
  // Path of sticker s's card on its page.
  static std::string cardPath(int s) {
    return "_stickerListMC" + std::to_string((s - 1) / 16 + 1) + "._stickerMC" + std::to_string((s - 1) % 16 + 1);
  }
  void tapAndStep(const std::string& path, int frames = 2) {
    game.tap(path);
    game.frames(frames);
  }
  // Frames until the running slide has arrived.
  void waitSlide() {
    ASSERT_GT(game.framesUntil([&] { return album->getMoveFlg() == 0; }, 100), 0) << "the slide never arrived";
  }

  playfix::Game game;
  std::shared_ptr<ScriptedVideo> video;
  std::shared_ptr<StickerScene> album;
};

}  // namespace albumfix
