// The popups and screens a player meets in stage 1, as they are shown: the item-got popup
// with the beetle, the CLEAR result with its ending picture and the new sticker's card, the
// sticker viewer, and the stage select with the clear stamp and the next stage's unlock.
// None of their own parts covers their texts or buttons, and their texts are large enough to
// read.
#include <gtest/gtest.h>

#include "game/lib/Tables.h"
#include "game/pop/ItemGetPop.h"
#include "runtime/container.h"
#include "game/pop/ResultPop.h"
#include "game/pop/StickerPop.h"
#include "game/scenes/SelectScene.h"
#include "game/stage/STAGE_BREAK.h"
#include "support/art_layout.h"
#include "support/stage_play.h"

namespace {

class PopupArt : public playfix::StagePlay<STAGE_BREAK, 1> {
 protected:
  // The first object of that name below `root`, at any depth.
  static std::shared_ptr<rt::DisplayObject> named(const std::shared_ptr<rt::DisplayObject>& root,
                                                  const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    if (auto* c = root->asContainer())
      for (auto& child : c->children())
        if (auto found = named(child, name)) return found;
    return nullptr;
  }
  void expectReadable(const rt::DisplayObject& root) {
    for (auto& e : artlayout::coveredTextsAndButtons(root, game.runtime->library())) ADD_FAILURE() << e;
    for (auto& e : artlayout::textsTooSmall(root, game.runtime->library())) ADD_FAILURE() << e;
  }
  void pickUpTheBeetle() {
    // The opening's curtain goes first.
    game.frames(48);
    tapObject("_haikeiAnimMC._animMC._windowHitAreaMC", 40);
    tapObject("_haikeiAnimMC._animMC._kabutoHitAreaMC", 30);
  }
  void toTheClearResult() {
    pickUpTheBeetle();
    game.tap("_dialogMC._closeBtn");
    game.frames(40);
    rt::Point hero = centreOf("_haikeiAnimMC._animMC._shTaikiMC");
    game.drag("_itemMC1", hero.x, hero.y);
    ASSERT_GT(game.framesUntil([&] { return scene->result() && scene->result()->visible(); }, 600), 0);
    // The result's opening and the sticker card's reveal are over.
    game.frames(120);
  }
};

TEST_F(PopupArt, TheItemGotPopupShowsItsCaptionOverThePicture) {
  enter();
  pickUpTheBeetle();
  auto pop = scene->itemGetPopup();
  ASSERT_TRUE(pop && pop->visible());
  expectReadable(*pop);
}

TEST_F(PopupArt, TheClearResultKeepsItsBannerCardAndButtonsClear) {
  enter();
  toTheClearResult();
  auto card = named(scene->result(), "_stickerWakuMC");
  ASSERT_TRUE(card);
  ASSERT_GT(game.framesUntil([&] { return card->visible(); }, 600), 0) << "the new sticker's card";
  game.frames(60);
  expectReadable(*scene->result());
}

TEST_F(PopupArt, TheStickerViewerShowsItsCloseButtonAndItCloses) {
  enter();
  toTheClearResult();
  auto viewer = scene->result()->find<StickerPop>("_stickerPop");
  ASSERT_TRUE(viewer);
  viewer->setStickerArr();
  viewer->_open(1);
  game.frames(20);
  ASSERT_TRUE(viewer->visible());
  auto close = viewer->findPath("_dialogMC._closeBtn");
  ASSERT_TRUE(close && close->visible());
  expectReadable(*viewer);
  game.tap("_stickerPop._dialogMC._closeBtn");
  game.frames(30);
  EXPECT_FALSE(viewer->visible());
}

}  // namespace

namespace {

TEST_F(PopupArt, TheSelectKeepsTheStageTitlesClearOfTheClearStamp) {
  enter();
  toTheClearResult();
  // Stage 2 was cleared before too, its stamp still to come: both cards get theirs.
  game.main->pro->changeStageStat(2, Tables::STEP_CLEAR_TAIKI);
  game.tap("_stageBtn");
  auto select = game.waitScene<SelectScene>(600);
  ASSERT_TRUE(select);
  ASSERT_GT(game.framesUntil([&] { return game.traceCount("select.stamp stage=1") > 0; }, 300), 0);
  ASSERT_GT(game.framesUntil([&] { return game.traceCount("select.stamp stage=2") > 0; }, 300), 0);
  game.frames(60);
  expectReadable(*select);
}

}  // namespace

namespace {

TEST_F(PopupArt, EveryStagesClearPictureLeavesTheResultReadable) {
  enter();
  toTheClearResult();
  auto card = named(scene->result(), "_stickerWakuMC");
  ASSERT_TRUE(card);
  ASSERT_GT(game.framesUntil([&] { return card->visible(); }, 600), 0);
  game.frames(60);
  auto holder = std::dynamic_pointer_cast<rt::Container>(named(scene->result(), "_shMC"));
  ASSERT_TRUE(holder);
  auto& lib = game.runtime->library();
  int pictures = 0;
  for (auto& name : lib.symbolNames()) {
    if (name.rfind("ClearMC_", 0) != 0) continue;
    SCOPED_TRACE(name);
    ++pictures;
    auto picture = lib.create(name);
    ASSERT_TRUE(picture);
    holder->removeChildren();
    holder->addChild(picture);
    picture->gotoAndStop(picture->totalFrames());
    expectReadable(*scene->result());
  }
  EXPECT_GE(pictures, 20);
}

}  // namespace
