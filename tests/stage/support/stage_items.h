#pragma once
// What a player does with the item bar on top of entering a stage: dragging an item of a
// bar slot onto the scene, closing the item-got popup, sliding between tiles, and the checks
// of an ending with the stickers it granted.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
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
  StageItemPlay() { this->tapFrames = 1; }

  // Entered unlocked and played up to the first tick the stage can act on, with the cut-in
  // over, the first bar slot made and the bar up.
  void enterUnlockedBarUp(bool retry = false) {
    this->enterUnlocked(retry);
    if (this->HasFatalFailure()) return;
    ASSERT_GT(game.framesUntil([&] { return stage->getAllStopFlg() == 0 && scene->slot(1); }, 400), 0);
    ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 100), 0) << "the bar rose";
  }

  // Drags the item of bar slot `n` with the finger to `finger` in root units, and lets it go;
  // the stage's answer comes in that frame.
  void dragSlotTo(int n, rt::Point finger) {
    auto& s = scene->slot(n);
    ASSERT_TRUE(s);
    rt::Point from = this->centreOf(*s);
    game.driver->press(from.x, from.y);
    game.frames(1);
    for (int i = 1; i <= 6; ++i) {
      game.driver->move(from.x + (finger.x - from.x) * i / 6, from.y + (finger.y - from.y) * i / 6);
      game.frames(1);
    }
    game.driver->release(finger.x, finger.y);
    game.runtime->advanceMs(2);
    game.frames(1);
  }
  // The dragged item rides 50 units above the finger: where the finger goes for the item to
  // stand on the middle of a clip.
  rt::Point fingerFor(const std::string& path) {
    rt::Point c = this->centreOf(path);
    return {c.x, c.y + 50};
  }
  // Drags the item of bar slot `n` so that the dragged item stands at (x, y), and lets it go.
  void dropSlotAt(int n, double x, double y) { dragSlotTo(n, {x, y + 50}); }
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
  // Once the bar is up, item `itemNo` dragged so that it stands at `p`, and let go.
  void dropOnceBarUp(int itemNo, rt::Point p) {
    ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 60), 0) << "item bar not up";
    dropItemAt(itemNo, p);
  }
  // The bar slot (1-based) that holds the item pictured by `tag`, 0 when none.
  int slotHolding(const std::string& tag) {
    for (int n = 1; n <= 5; ++n)
      if (scene->slot(n) && scene->slot(n)->getStat() != 0 && scene->slot(n)->itemTag == tag) return n;
    return 0;
  }
  void dragItemTo(int itemNo, rt::Point finger) {
    int n = slotOf(itemNo);
    ASSERT_GT(n, 0) << "item " << itemNo << " is not in the bar";
    dragSlotTo(n, finger);
  }
  void dropItemAt(int itemNo, rt::Point p) {
    int n = slotOf(itemNo);
    ASSERT_GT(n, 0) << "item " << itemNo << " is not in the bar";
    dropSlotAt(n, p.x, p.y);
  }
  void dropItemOn(int itemNo, const std::string& path) { dropItemAt(itemNo, this->centreOf(path)); }
  void dropItemAt(const std::string& tag, rt::Point p) {
    int n = slotHolding(tag);
    ASSERT_GT(n, 0) << tag << " is not in the bar";
    dropSlotAt(n, p.x, p.y);
  }
  void dropItemOn(const std::string& tag, const std::string& path) { dropItemAt(tag, this->centreOf(path)); }

  // The item-got popup is up: closed through its button, the bar up again afterwards unless
  // the stage keeps it down.
  void closeItemPopup(bool barUp = true) {
    game.frames(1);
    auto pop = scene->itemGetPopup();
    ASSERT_TRUE(pop);
    ASSERT_EQ(pop->getIsStat(), 1);
    closeOpenItemPopup(*pop);
    if (barUp) {
      ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 60), 0);
    }
  }
  // The popup of a take closed, the item pictured by `tag` in the bar.
  void closeItemPopupFor(const std::string& tag) {
    closeItemPopup();
    ASSERT_GT(slotHolding(tag), 0) << tag;
  }
  // The item-got popup opens within a few frames; closed through its button, then two frames.
  void closeItemPopupOnceOpen() {
    auto pop = scene->itemGetPopup();
    ASSERT_TRUE(pop);
    ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 1; }, 10), 0) << "no item popup";
    closeOpenItemPopup(*pop);
    game.frames(2);
  }
  // An area that gives an item tapped, and the popup that opens for it closed.
  void takeFrom(const std::string& area) {
    ASSERT_TRUE(this->clip(area).visible()) << area;
    this->tapObject(area, 1);
    closeItemPopupOnceOpen();
  }
  // The open popup left standing through its opening, then closed through its button.
  void closeOpenItemPopup(ItemGetPop& pop) {
    game.frames(12);
    this->tapAt(this->centreOf(*pop.findPath("_dialogMC._closeBtn")), 0);
    ASSERT_GT(game.framesUntil([&] { return pop.getIsStat() == 0; }, 60), 0);
  }

  // One of the play scene's move buttons, the slide to its end within `max` frames, then
  // `settle` frames.
  void slide(const char* button, int toTile, int settle = 2, int max = 80) {
    ASSERT_TRUE(this->shown(button)) << button;
    game.tap(button);
    ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 0 && stage->getTileNowNo() == toTile; }, max),
              0);
    game.frames(settle);
  }

  // A dragged copy of item `tag` standing at (x, y) or on the middle of a clip, for the drop
  // test alone.
  std::shared_ptr<ItemMC> itemAt(const std::string& tag, double x, double y) {
    if (!dragged) dragged = ItemMC::create();
    dragged->_start(tag);
    dragged->setPosition(x, y);
    return dragged;
  }
  std::shared_ptr<ItemMC> itemOn(const std::string& tag, const std::string& path) {
    rt::Point p = this->centreOf(path);
    return itemAt(tag, p.x, p.y);
  }

  // The album's number of the stage's `k`-th sticker, 0 when it has none.
  int stickerNo(int k) {
    int seen = 0;
    for (int s = 1; s <= game.main->_tables->getStickerMax(); ++s)
      if (game.main->_tables->getStickerStageNo(s) == StageNo && ++seen == k) return s;
    return 0;
  }
  int stickerLocal(int k) const { return game.main->pro->getStickerStatLocal(StageNo, k); }
  // The stickers the result screen has yet to show.
  std::vector<int> queued() const { return game.main->pro->RESULT_STICKER_ARR; }

  // Plays on until the stage reports an ending, whichever it is; it was `tag`, once.
  void waitEndingReported(const std::string& tag, int max = 600) {
    ASSERT_GT(game.framesUntil([&] { return this->tracedSinceEntry("play.ending") > 0; }, max), 0)
        << tag << " from step " << this->step();
    EXPECT_EQ(this->tracedSinceEntry("play.ending tag=" + tag), 1);
  }
  void waitEnding(const std::string& tag, int max = 900) {
    ASSERT_GT(game.framesUntil([&] { return game.traceCount("play.ending tag=" + tag) > 0; }, max), 0)
        << tag << " not reached from step " << this->step();
  }
  // The ending was reported once in this play, with exactly these local stickers owned, and
  // its result screen came.
  void expectEnding(const std::string& tag, std::set<int> stickers) {
    EXPECT_EQ(this->step(), 0);
    EXPECT_EQ(this->tracedSinceEntry("play.ending"), 1) << "one ending per play";
    EXPECT_EQ(this->tracedSinceEntry("pro.ending stage=" + std::to_string(StageNo) + " tag=" + tag), 1);
    for (int k = 1; k <= Stickers; ++k)
      EXPECT_EQ(stickerLocal(k), stickers.count(k) ? 100 : 0) << "local sticker " << k;
    if (!scene->result()) {
      ASSERT_GT(game.framesUntil([&] { return bool(scene->result()); }, 60), 0) << "the result screen";
    }
    EXPECT_EQ(scene->result()->endTag, tag);
  }
  // The ending checked in the frame it was reported: its result screen is there already and
  // the move buttons are gone.
  void expectEndingRecorded(const std::string& tag, std::set<int> stickers) {
    ASSERT_TRUE(scene->result()) << "the result screen is on its way";
    expectEnding(tag, stickers);
    EXPECT_FALSE(this->shown("_leftBtn"));
    EXPECT_FALSE(this->shown("_rightBtn"));
  }
  // The result screen set up with the ending's own picture within two seconds.
  void expectResultPicture(const std::string& tag, const std::string& picture) {
    EXPECT_GT(game.framesUntil([&] { return game.traceCount("result.set tag=" + tag + " animation=" + picture) > 0; },
                               game.main->fps * 2),
              0)
        << picture;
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
