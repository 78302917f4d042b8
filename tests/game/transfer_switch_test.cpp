// The transfer dialog over a whole start of the game: shown when the curtain opens while a
// transfer is pending, on top of every later scene, and gone once the transfer is over.
#include "game/system/MyHTTP.h"
#include "runtime/text_field.h"
#include "shell/shell_fixture.h"

using namespace shelltest;

namespace {

class TransferSwitchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    MyHTTP::resetTransports();
    DataIkouPop::reset();
  }

  // A first run that ends with a pending transfer in the save, then the next start.
  void startWithPendingTransfer() {
    game.start();
    game.settle();
    game.main->storeSet("dataikou", 1);
    game.main->storeSet("savekey", "PEND2345");
    game.main->storeSet("rand_id", "0815");
    game.main->so->flush();
    DataIkouPop::reset();
    game.stop();
    game.start();
  }

  bool dialogOnTop() {
    auto d = DataIkouPop::instance();
    return d && DataIkouPop::showFlg == 1 && !game.main->children().empty() && game.main->children().back() == d->mc();
  }
  std::string shownKey() {
    auto d = DataIkouPop::instance();
    auto t = d ? d->mc()->find<rt::TextField>("sousin2_in.send_ok_mc.savekey_txt") : nullptr;
    return t ? t->text() : "";
  }

  Game game;
};

TEST_F(TransferSwitchTest, PendingTransferIsShownWhenTheTitlesCurtainOpensAndAfterEverySwitch) {
  game.settings.domain = "portal.invalid";
  startWithPendingTransfer();
  // Not before the curtain opens over the title.
  EXPECT_FALSE(DataIkouPop::instance() && DataIkouPop::showFlg == 1);
  game.settle();
  // The title's own-app promotion opens over everything; without its page it goes after 3 s.
  game.runtime->advanceMs(3000);
  ASSERT_TRUE(dialogOnTop());
  EXPECT_EQ(shownKey(), "PEND2345");
  EXPECT_TRUE(DataIkouPop::instance()->mc()->findPath("sousin2_in")->visible());

  game.sc().registScence<SpyA>();
  game.sc().registScence<SpyB>();
  game.sc().toScene<SpyA>();
  game.settle();
  EXPECT_TRUE(dialogOnTop()) << "above the new scene and the curtain";
  game.sc().toScene<SpyB>();
  game.settle();
  EXPECT_TRUE(dialogOnTop());
  EXPECT_EQ(shownKey(), "PEND2345");
}

TEST_F(TransferSwitchTest, NoTransferNoDialog) {
  game.start();
  game.settle();
  game.sc().registScence<SpyA>();
  game.sc().toScene<SpyA>();
  game.settle();
  EXPECT_EQ(DataIkouPop::showFlg, 0);
  for (auto& c : game.main->children())
    EXPECT_FALSE(DataIkouPop::instance() && c == DataIkouPop::instance()->mc());
}

}  // namespace
