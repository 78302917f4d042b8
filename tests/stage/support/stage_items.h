#pragma once
// What a player does with the item bar on top of entering a stage: dragging an item of a
// bar slot onto the scene, closing the item-got popup, sliding between tiles, and the checks
// of an ending with the stickers it granted.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/lib/Pro.h"
#include "game/mc/ItemMC.h"
#include "game/pop/ItemGetPop.h"
#include "game/pop/ResultPop.h"
#include "support/stage_play.h"

namespace playfix {

template <class Stage, int StageNo, int Stickers>
class StageItemPlay : public StagePlay<Stage, StageNo> {
 protected:
  using Base = StagePlay<Stage, StageNo>;
  using Base::game;
  using Base::scene;
  using Base::stage;

  // Taps here are followed by the frame in which the stage acts on them.
  void tapObject(const std::string& path) { Base::tapObject(path, 1); }

  // Drags the item of bar slot `n` so that the dragged item (50 units above the finger)
  // stands at (x, y) in root units, and lets it go; the stage's answer comes in that frame.
  void dropSlotAt(int n, double x, double y) {
    auto& s = scene->slot(n);
    ASSERT_TRUE(s);
    rt::Rect b = s->boundsIn(nullptr);
    double sx = b.x + b.width / 2, sy = b.y + b.height / 2;
    double fx = x, fy = y + 50;
    game.driver->press(sx, sy);
    game.frames(1);
    for (int i = 1; i <= 6; ++i) {
      game.driver->move(sx + (fx - sx) * i / 6, sy + (fy - sy) * i / 6);
      game.frames(1);
    }
    game.driver->release(fx, fy);
    game.runtime->advanceMs(2);
    game.frames(1);
  }
  void dropSlotOn(int n, const std::string& path) {
    rt::Point p = this->centreOf(path);
    dropSlotAt(n, p.x, p.y);
  }
  // The bar slot (1-based) that holds item `itemNo` of the stage, 0 when none.
  int slotOf(int itemNo) {
    for (int n = 1; n <= 5; ++n)
      if (scene->slot(n) && scene->slot(n)->getStat() != 0 && scene->slot(n)->itemNo() == itemNo) return n;
    return 0;
  }
  void dropItemOn(int itemNo, const std::string& path) {
    int n = slotOf(itemNo);
    ASSERT_GT(n, 0) << "item " << itemNo << " is not in the bar";
    dropSlotOn(n, path);
  }

  // The item-got popup is up: closed through its button, the bar up again afterwards.
  void closeItemPopup() {
    game.frames(1);
    auto pop = scene->itemGetPopup();
    ASSERT_TRUE(pop);
    ASSERT_EQ(pop->getIsStat(), 1);
    game.frames(12);
    rt::Rect cb = pop->findPath("_dialogMC._closeBtn")->boundsIn(nullptr);
    game.driver->press(cb.x + cb.width / 2, cb.y + cb.height / 2);
    game.frames(1);
    game.driver->release(cb.x + cb.width / 2, cb.y + cb.height / 2);
    game.runtime->advanceMs(2);
    ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 0; }, 60), 0);
    ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 60), 0);
  }

  // One of the play scene's move buttons, then the slide to its end.
  void slide(const char* button, int toTile) {
    ASSERT_TRUE(this->shown(button)) << button;
    game.tap(button);
    ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 0 && stage->getTileNowNo() == toTile; }, 80),
              0);
    game.frames(2);
  }

  // A dragged copy of item `tag` standing on the middle of a clip, for the drop test alone.
  std::shared_ptr<ItemMC> itemOn(const std::string& tag, const std::string& path) {
    if (!dragged) dragged = ItemMC::create();
    rt::Point p = this->centreOf(path);
    dragged->_start(tag);
    dragged->setPosition(p.x, p.y);
    return dragged;
  }

  void waitEnding(const std::string& tag, int max = 900) {
    ASSERT_GT(game.framesUntil([&] { return game.traceCount("play.ending tag=" + tag) > 0; }, max), 0)
        << tag << " not reached from step " << this->step();
  }
  // The ending was reported once, with exactly these local stickers owned, and its result
  // screen came.
  void expectEnding(const std::string& tag, std::set<int> stickers) {
    EXPECT_EQ(this->step(), 0);
    EXPECT_EQ(game.traceCount("pro.ending stage=" + std::to_string(StageNo) + " tag=" + tag), 1);
    for (int k = 1; k <= Stickers; ++k)
      EXPECT_EQ(game.main->pro->getStickerStatLocal(StageNo, k), stickers.count(k) ? 100 : 0) << "local sticker " << k;
    ASSERT_GT(game.framesUntil([&] { return bool(scene->result()); }, 60), 0) << "the result screen";
    EXPECT_EQ(scene->result()->endTag, tag);
  }
  // The result screen holds the ending's picture, its nested clips too, until its own opening
  // has ended, then plays it.
  void expectPictureHeldUntilTheIntroEnds(const std::string& symbolName) {
    ASSERT_TRUE(scene->result());
    auto pic = scene->result()->animation();
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->symbolName(), symbolName);
    auto inner = pic->template find<rt::Clip>("_animMC");
    ASSERT_TRUE(inner);
    EXPECT_FALSE(pic->isPlaying());
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_EQ(pic->currentFrame(), 1);
    ASSERT_GT(game.framesUntil([&] { return game.traceCount("result.phase phase=title") > 0; }, 200), 0);
    EXPECT_TRUE(pic->isPlaying());
    EXPECT_TRUE(inner->isPlaying());
  }

  std::shared_ptr<ItemMC> dragged;
};

}  // namespace playfix
