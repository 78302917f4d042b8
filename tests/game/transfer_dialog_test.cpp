// The save-transfer dialog, driven through the runtime's pointer and frames, with the local
// portal server as its peer.
#include "game/system/MyClickManager.h"
#include "runtime/text_field.h"
#include "transfer_fixture.h"

using namespace transfertest;

namespace {

// Adds to the transfer fixture what a visible dialog needs: the clip library, the click registry
// and Main on the stage. The helpers address parts by dotted path and act through real pointer
// events, so a test also notices a button that is covered.
class TransferDialogTest : public TransferTest {
 protected:
  // The base set-up comes first because it creates the runtime, Main and the store that
  // prepareGame() works on.
  void SetUp() override {
    TransferTest::SetUp();
    prepareGame();
  }

  // Kept apart from SetUp() because a test that starts a second run has a new runtime and a new
  // Main, and must prepare those again.
  void prepareGame() {
    auto errors = game.runtime->library().loadDirectory(std::string(ZANPO_ASSET_DIR) + "/library");
    for (auto& e : errors) ADD_FAILURE() << e;
    game.main->myClickManager = std::make_shared<MyClickManager>(0);
    // The pointer picks among what is on the stage, so without this no tap would reach the dialog.
    game.runtime->stage().addChild(game.main);
  }

  // A pending transfer as an earlier run left it.
  void storePending(const std::string& key, const std::string& id) {
    // The value 1 marks a transfer as pending; the two codes and the user id go with it. The flush
    // puts them in the table, as if an earlier run had saved them.
    game.so->data["dataikou"] = 1;
    game.so->data["savekey"] = key;
    game.so->data["rand_id"] = id;
    game.so->data["pm_user_id"] = "abcdefghijABCDEF";
    game.so->flush();
  }

  // An open transfer on the server, stored as pending in the game.
  std::pair<std::string, std::string> openTransferOnServer() {
    auto codes = transfers.issue("167");
    // The upload has to succeed, or the server would hold no complete transfer for the tests to
    // cancel.
    EXPECT_TRUE(transfers.upload(codes.savekey, codes.randId, "167", "SQLite format 3"));
    storePending(codes.savekey, codes.randId);
    return {codes.savekey, codes.randId};
  }

  rt::ClipPtr mc() { return DataIkouPop::instance() ? DataIkouPop::instance()->mc() : nullptr; }
  rt::DisplayObjectPtr part(const std::string& path) { return mc() ? mc()->findPath(path) : nullptr; }
  // A path that finds nothing also gives false, as does having no dialog at all.
  bool shown(const std::string& path) {
    auto p = part(path);
    return p && p->visible();
  }
  // The marker text for a missing field keeps it distinct from a field that is there but empty.
  std::string text(const std::string& path) {
    auto t = std::dynamic_pointer_cast<rt::TextField>(part(path));
    return t ? t->text() : "<none>";
  }

  // A tap in the middle of a part: press, release, and the registry's 1 ms deferral.
  void tap(const std::string& path) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    auto p = part(path);
    ASSERT_TRUE(p) << path;
    auto b = p->boundsIn(nullptr);
    double x = b.x + b.width / 2, y = b.y + b.height / 2;
    // The topmost object at the point must be the part or lie inside it. Without this check a tap
    // on a covered button would go to the cover, and the test would fail later for an unclear
    // reason.
    ASSERT_EQ(game.runtime->pointer().pick(x, y)->isInside(p.get()), true) << path << " is covered";
    game.runtime->pointer().press(x, y);
    game.runtime->pointer().release(x, y);
    game.runtime->advanceMs(2);
  }

  // Waits in real time for at most 300 rounds of 20 ms, about 6 seconds, while the game's clock
  // stands still. A request therefore cannot time out here, however slow the server is.
  bool pumpUntilIdle() {
    return pumpUntil([&] { return DataIkouPop::instance() && !DataIkouPop::instance()->busy(); });
  }
};

TEST_F(TransferDialogTest, PendingTransferIsShownOnTopWithTheStoredCodes) {
  storePending("KEY23456", "0427");
  // Added before the dialog, so that the dialog being the last child shows it was placed above an
  // existing scene.
  auto scene = std::make_shared<rt::Clip>();
  game.main->addChild(scene);
  DataIkouPop::show();
  ASSERT_TRUE(mc());
  EXPECT_EQ(DataIkouPop::showFlg, 1);
  EXPECT_EQ(game.main->children().back(), mc());
  EXPECT_TRUE(shown("sousin2_in"));
  EXPECT_EQ(part("sousin2_in")->x(), 20);
  EXPECT_EQ(part("sousin2_in")->y(), 50);
  EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "KEY23456");
  EXPECT_EQ(text("sousin2_in.send_ok_mc.rand_id_txt"), "0427");
  EXPECT_TRUE(shown("sousin2_in.canBtn"));
  EXPECT_FALSE(shown("sousin2_in.ng_mc"));
  for (auto hidden : {"sousin_in", "tushinchu", "top_in", "jusin_in", "jusin2_in", "umeume"})
    EXPECT_FALSE(shown(hidden)) << hidden;

  // The next scene switch shows it again: back on top, the handlers kept (not doubled).
  auto next = std::make_shared<rt::Clip>();
  game.main->addChild(next);
  // Counted before the second show(): an equal count afterwards means that no button got a second
  // handler, which would make one tap act twice.
  std::size_t records = game.main->myClickManager->myClickArr.size();
  DataIkouPop::show();
  EXPECT_EQ(game.main->children().back(), mc());
  EXPECT_EQ(game.main->myClickManager->myClickArr.size(), records);
  // Showing again must move the clip and not add it twice, so it may occur just once among the
  // children.
  long count = 0;
  for (auto& c : game.main->children()) count += c == mc();
  EXPECT_EQ(count, 1);
}

TEST_F(TransferDialogTest, CopyButtonsPutTheStoredCodesOnTheClipboardAndPlayTheToast) {
  storePending("KEY23456", "0427");
  DataIkouPop::show();
  auto toast = std::dynamic_pointer_cast<rt::Clip>(part("sousin2_in.send_ok_mc.copyMC"));
  ASSERT_TRUE(toast);
  EXPECT_FALSE(toast->visible());
  tap("sousin2_in.send_ok_mc.copyBtn");
  EXPECT_EQ(game.runtime->clipboard().text(), "KEY23456");
  EXPECT_TRUE(toast->visible());
  EXPECT_TRUE(toast->isPlaying());
  // One frame more than the toast's length takes it past its end. It must then be hidden, stopped
  // and back at frame 1, ready to play from the start at the next copy.
  game.runtime->advanceFrames(toast->totalFrames() + 1);
  EXPECT_FALSE(toast->visible());
  EXPECT_FALSE(toast->isPlaying());
  EXPECT_EQ(toast->currentFrame(), 1);

  tap("sousin2_in.send_ok_mc.copyBtn2");
  EXPECT_EQ(game.runtime->clipboard().text(), "0427");
  EXPECT_TRUE(shown("sousin2_in.send_ok_mc.copyMC2"));
}

TEST_F(TransferDialogTest, ContactPageCarriesTheTitleAndUserIdPercentEncoded) {
  storePending("KEY23456", "0427");
  DataIkouPop::show();
  tap("sousin2_in.contactButton");
  // The fake records addresses instead of opening a browser, so the whole address can be compared.
  auto* urls = game.runtime->fakeUrls();
  ASSERT_TRUE(urls);
  ASSERT_EQ(urls->opened.size(), 1u);
  EXPECT_EQ(urls->opened[0], "http://127.0.0.1:" + std::to_string(server.port()) +
                                 "/api_v1/toiawase.php?app_name=" + MyHTTP::urlEncode(game.main->appName) +
                                 "&pm_user_id=abcdefghijABCDEF");
  // Kana in UTF-8 begin with the byte E3, for example E3 81 82 for あ, so this prefix shows that
  // the title was escaped byte by byte from UTF-8.
  EXPECT_NE(urls->opened[0].find("app_name=%E3%"), std::string::npos) << "a Japanese title goes as UTF-8 escapes";
}

TEST_F(TransferDialogTest, CancelWithTheServerDownShowsTheErrorMarkAndKeepsThePendingTransfer) {
  storePending("KEY23456", "0427");
  takeServerDown();
  DataIkouPop::show();
  // A refused connection can fail within the tap itself, so the overlay may already be gone
  // here; the overlay during a request is checked with a held request below.
  tap("sousin2_in.canBtn");
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_FALSE(shown("tushinchu"));
  EXPECT_TRUE(shown("sousin2_in.ng_mc"));
  EXPECT_TRUE(shown("sousin2_in"));
  // The server never heard of the cancel, so the game must keep the codes; without them the player
  // could neither use the transfer nor cancel it later.
  EXPECT_EQ(stored("dataikou"), "1");
  EXPECT_EQ(stored("savekey"), "KEY23456");
}

TEST_F(TransferDialogTest, CancelThenSendAgainThenClose) {
  auto [key, id] = openTransferOnServer();
  DataIkouPop::show();
  tap("sousin2_in.canBtn");
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_FALSE(transfers.find(key)) << "cancelled at the server";
  EXPECT_EQ(stored("dataikou"), "0");
  // stored() gives an empty text for a missing value as well, so this holds whether the key was
  // blanked or removed.
  EXPECT_EQ(stored("savekey"), "");
  EXPECT_FALSE(shown("sousin2_in"));
  EXPECT_FALSE(shown("tushinchu"));
  EXPECT_TRUE(shown("sousin_in"));
  EXPECT_FALSE(shown("sousin_in.ng_mc"));
  auto sent = requestsTo(kCancel);
  ASSERT_EQ(sent.size(), 1u);
  // The request must carry the old codes even though the store has dropped them by now.
  EXPECT_EQ(devserver::field(sent[0].form, "savekey"), key);
  EXPECT_EQ(devserver::field(sent[0].form, "rand_id"), id);

  // Send again: a new transfer, pending again.
  tap("sousin_in.sendBtn");
  ASSERT_TRUE(pumpUntilIdle());
  std::string newKey = stored("savekey");
  ASSERT_TRUE(MyHTTP::isCode(newKey, 8));
  EXPECT_NE(newKey, key);
  EXPECT_TRUE(transfers.find(newKey));
  EXPECT_EQ(stored("dataikou"), "1");
  EXPECT_TRUE(shown("sousin2_in"));
  EXPECT_FALSE(shown("sousin_in"));
  EXPECT_FALSE(shown("tushinchu"));
  EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), newKey);
  EXPECT_EQ(text("sousin2_in.send_ok_mc.rand_id_txt"), stored("rand_id"));

  // Cancel once more and close: off the display, no handlers left, not shown next time.
  tap("sousin2_in.canBtn");
  ASSERT_TRUE(pumpUntilIdle());
  ASSERT_TRUE(shown("sousin_in"));
  tap("sousin_in.closeBtn");
  EXPECT_EQ(DataIkouPop::showFlg, 0);
  // The clip can still be reached after closing; only its place on the display is gone.
  EXPECT_EQ(mc()->parent(), nullptr);
  // Records may remain in the registry, and their targets are held weakly, so lock() can give
  // null. What must not remain is a record with a press or click handler for something inside the
  // dialog.
  for (auto& rec : game.main->myClickManager->myClickArr) {
    auto obj = rec->obj.lock();
    EXPECT_FALSE(obj && obj->isInside(mc().get()) && rec->hasPressOrClick()) << "a handler under the dialog is left";
  }
  EXPECT_EQ(stored("dataikou"), "0");
}

TEST_F(TransferDialogTest, FailedSendShowsTheSendPanelsErrorMark) {
  auto [key, id] = openTransferOnServer();
  DataIkouPop::show();
  tap("sousin2_in.canBtn");
  ASSERT_TRUE(pumpUntilIdle());
  // Set only after the cancel, which needs the real answer to bring up the send panel. The failure
  // then hits the first request of the new transfer, so no code is stored.
  answer(kGetKey, 500, "");
  tap("sousin_in.sendBtn");
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_TRUE(shown("sousin_in"));
  EXPECT_TRUE(shown("sousin_in.ng_mc"));
  EXPECT_FALSE(shown("tushinchu"));
  EXPECT_EQ(stored("dataikou"), "0");
  EXPECT_EQ(stored("savekey"), "");
  // Another try works once the server is back.
  server.clearOverrides();
  tap("sousin_in.sendBtn");
  // The mark of the failed try has to go as soon as a new one starts, not only when it succeeds.
  EXPECT_FALSE(shown("sousin_in.ng_mc"));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(stored("dataikou"), "1");
}

TEST_F(TransferDialogTest, TapsWhileARequestRunsAreIgnored_AndATimeoutEndsTheOverlay) {
  storePending("KEY23456", "0427");
  hang(kCancel);
  DataIkouPop::show();
  tap("sousin2_in.canBtn");
  // Waiting here does not advance the game's clock, so the request is surely at the server and its
  // timeout has not begun to run out.
  ASSERT_TRUE(waitHeld(1));
  EXPECT_TRUE(shown("tushinchu")) << "the overlay covers the dialog while the request runs";
  // Even where the overlay's art would let a tap through, the dialog ignores the button.
  part("tushinchu")->setVisible(false);
  // With the overlay hidden, tap() finds the button uncovered and really presses it, so it is the
  // dialog's own busy state that has to stop a second request.
  tap("sousin2_in.canBtn");
  part("tushinchu")->setVisible(true);
  EXPECT_TRUE(DataIkouPop::instance()->busy());
  EXPECT_EQ(requestsTo(kCancel).size(), 1u);
  // The clock already moved 2 ms in each tap, so this full step takes the request past its limit.
  game.runtime->advanceMs(MyHTTP::TIMEOUT_MS);
  EXPECT_FALSE(DataIkouPop::instance()->busy());
  EXPECT_FALSE(shown("tushinchu"));
  EXPECT_TRUE(shown("sousin2_in.ng_mc"));
  EXPECT_EQ(stored("dataikou"), "1");
  // Still one request: neither the ignored tap nor the timeout sent another.
  EXPECT_EQ(requestsTo(kCancel).size(), 1u);
}

TEST_F(TransferDialogTest, CloseDoesNothingWhenTheDialogIsNotShown) {
  DataIkouPop::close();
  EXPECT_EQ(DataIkouPop::showFlg, 0);
  // Closing must not create a dialog just to close it.
  EXPECT_FALSE(DataIkouPop::instance());
}

TEST_F(TransferDialogTest, ANewRunMakesANewDialog) {
  storePending("KEY23456", "0427");
  DataIkouPop::show();
  // Holding the old clip keeps its memory in use, so the new clip cannot get the same address and
  // the comparison below means something.
  auto first = mc();
  // The next run (a new Main) gets its own dialog on its own root.
  end();
  // The true argument skips the reset of the dialog, so the one from the ended run is still in
  // place when show() is called. show() has to notice that it belongs to another Main and build a
  // new one.
  startGame({}, true);
  prepareGame();
  storePending("KEY77777", "1111");
  DataIkouPop::show();
  ASSERT_TRUE(mc());
  EXPECT_NE(mc(), first);
  // The new dialog must hang under the new Main; under the old root it would not be visible.
  EXPECT_EQ(mc()->parent(), game.main.get());
  EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "KEY77777");
}

}  // namespace
