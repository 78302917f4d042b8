// The save-data transfer's requests and results, against the local portal server over
// loopback (and, for the transport's timing rules, against the recording HTTP fake).
#include <optional>
#include <regex>

#include "transfer_fixture.h"

using namespace transfertest;

namespace {

// Callback record for one send. ok starts at -1, a value the tests never expect from a callback,
// and calls counts the callbacks, so a missing answer and a doubled one both show.
struct SendResult {
  int calls = 0;
  int ok = -1;
  std::string savekey, rand_id;
};

// The returned callback writes through a reference, so r must outlive the send. The tests keep it
// on the stack and pump until calls rises before they leave its scope.
MyHTTP::SendCallback recordInto(SendResult& r) {
  return [&r](int ok, const std::string& key, const std::string& id) {
    ++r.calls;
    r.ok = ok;
    r.savekey = key;
    r.rand_id = id;
  };
}

// Field names in the order the form carries them. Comparing the whole list pins the order and also
// catches an extra or repeated field, which single lookups by name would miss.
std::vector<std::string> names(const devserver::Fields& f) {
  std::vector<std::string> out;
  for (auto& [k, v] : f) out.push_back(k);
  return out;
}

}  // namespace

TEST_F(TransferTest, SendAsksForAKeyThenUploadsTheFreshBackup) {
  game.so->data["tutorial"] = 1;
  game.so->flush();
  SendResult res;
  MyHTTP::sendSaveData(*game.so, recordInto(res));
  ASSERT_TRUE(pumpUntil([&] { return res.calls > 0; }));
  // One more turn after the first callback gives a queued second one the chance to run, so the
  // count of 1 below means exactly once.
  game.runtime->advanceMs(0);

  ASSERT_EQ(res.calls, 1);
  EXPECT_EQ(res.ok, 1) << allOutput();
  EXPECT_TRUE(MyHTTP::isCode(res.savekey, 8)) << res.savekey;
  EXPECT_TRUE(MyHTTP::isCode(res.rand_id, 4)) << res.rand_id;
  // The callback and the store must agree: the codes handed to the caller are the ones the save
  // now holds.
  EXPECT_EQ(stored("savekey"), res.savekey);
  EXPECT_EQ(stored("rand_id"), res.rand_id);
  std::string userId = stored("pm_user_id");
  EXPECT_TRUE(std::regex_match(userId, std::regex("[a-zA-Z]{16}"))) << userId;

  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  // Exact addresses: the path text ends in "?" and the query adds another.
  std::regex address(R"(^/ikou_ver2/(get_savekey|save_json)\.php\?\?xram=(\d+)&xtime=(\d+)$)");
  // Read after the send has ended, so it is slightly later than the xtime values. That is why the
  // check below allows 1000 ms of difference instead of asking for equality.
  auto wallMs = static_cast<long long>(game.runtime->clock().wallSeconds() * 1000.0);
  for (auto& r : seen) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.target, m, address)) << r.target;
    int xram = std::stoi(m[2]);
    EXPECT_GE(xram, 1);
    EXPECT_LE(xram, 10000);
    EXPECT_LE(std::llabs(std::stoll(m[3]) - wallMs), 1000) << "xtime is the wall clock in ms";
    EXPECT_EQ(r.method, "POST");
  }
  // Order matters: the key step comes first because its reply supplies the savekey and rand_id
  // that the upload has to carry.
  EXPECT_EQ(seen[0].path, kGetKey);
  EXPECT_EQ(names(seen[0].form), (std::vector<std::string>{"app_id", "pm_user_id"}));
  EXPECT_EQ(devserver::field(seen[0].form, "app_id"), "167");
  EXPECT_EQ(devserver::field(seen[0].form, "pm_user_id"), userId);

  EXPECT_EQ(seen[1].path, kUpload);
  EXPECT_EQ(names(seen[1].form), (std::vector<std::string>{"jsonStr", "savekey", "rand_id", "app_id"}));
  EXPECT_EQ(devserver::field(seen[1].form, "savekey"), res.savekey);
  EXPECT_EQ(devserver::field(seen[1].form, "rand_id"), res.rand_id);
  EXPECT_EQ(devserver::field(seen[1].form, "app_id"), "167");

  // The Base64 is the backup file, byte for byte, and that copy already holds the new key.
  auto uploaded = devserver::base64Decode(devserver::field(seen[1].form, "jsonStr").value_or(""));
  // Stops here if the field is not valid Base64, since the next lines dereference the optional.
  ASSERT_TRUE(uploaded);
  EXPECT_EQ(*uploaded, storetest::readBytes(backupPath()));
  auto backupRows = storetest::readRows(backupPath());
  EXPECT_EQ(backupRows["savekey"].value, res.savekey);
  EXPECT_EQ(backupRows["tutorial"].value, "1");
  auto record = transfers.find(res.savekey);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->uploaded);
  // Third side of the comparison: what the server decoded and stored equals the request's bytes,
  // which equal the backup on disk.
  EXPECT_EQ(record->bytes, *uploaded);

  // Neither the key, the id nor the user id reaches the log or the trace.
  std::string out = allOutput();
  EXPECT_EQ(out.find(res.savekey), std::string::npos);
  // The id has just four characters and could turn up by chance inside a longer number, so it is
  // searched for together with a following space.
  EXPECT_EQ(out.find(res.rand_id + " "), std::string::npos);
  EXPECT_EQ(out.find(userId), std::string::npos);
}

TEST_F(TransferTest, ASecondSendKeepsTheUserIdAndGetsNewCodes) {
  SendResult first, second;
  MyHTTP::sendSaveData(*game.so, recordInto(first));
  ASSERT_TRUE(pumpUntil([&] { return first.calls > 0; }));
  std::string userId = stored("pm_user_id");
  // Started only after the first send has answered, because a send made while another request is
  // in flight is refused.
  MyHTTP::sendSaveData(*game.so, recordInto(second));
  ASSERT_TRUE(pumpUntil([&] { return second.calls > 0; }));
  EXPECT_EQ(second.ok, 1);
  EXPECT_NE(second.savekey, first.savekey);
  auto keys = requestsTo(kGetKey);
  ASSERT_EQ(keys.size(), 2u);
  // The id made by the first send is read back from the store and sent again, so one save keeps
  // one user id while the savekey changes with each send.
  EXPECT_EQ(devserver::field(keys[1].form, "pm_user_id"), userId);
  EXPECT_EQ(stored("pm_user_id"), userId);
}

// Every way the key step can go wrong ends in (0, "", "") with both codes empty in the
// store and nothing uploaded.
TEST_F(TransferTest, KeyStepFailuresReportFailureAndLeaveTheCodesEmpty) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // Each row breaks one condition of a good key reply. In the odd-characters row, AB%26CD%3DEF
  // decodes to AB&CD=EF, which has the right length of eight, so it is the character check that
  // must reject it. The 500 row carries a perfect body, so the status has to be looked at before
  // the body.
  const std::vector<Case> cases = {
      {"server error, even with an ok body", 500, "res_stat=ok&savekey=ABCDEFGH&rand_id=1234"},
      {"garbage", 200, "<html><body>Service Unavailable</body></html>"},
      {"empty body", 200, "  \r\n"},
      {"res_stat not exactly ok", 200, "res_stat=OK&savekey=ABCDEFGH&rand_id=1234"},
      {"res_stat ng", 200, "res_stat=ng&reason=busy"},
      {"empty key", 200, "res_stat=ok&savekey=&rand_id=1234"},
      {"no id", 200, "res_stat=ok&savekey=ABCDEFGH"},
      {"short key", 200, "res_stat=ok&savekey=ABC&rand_id=1234"},
      {"key with odd characters", 200, "res_stat=ok&savekey=AB%26CD%3DEF&rand_id=1234"},
      {"long id", 200, "res_stat=ok&savekey=ABCDEFGH&rand_id=12345"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Old codes are planted so that the empty values checked below prove that the send cleared
    // them; without them an untouched store would pass too.
    game.so->data["savekey"] = "OLDKEY00";
    game.so->data["rand_id"] = "9999";
    game.so->flush();
    // Requests pile up across the loop, so the list is emptied to make the upload check below
    // speak for this row alone.
    server.clearRequests();
    answer(kGetKey, c.status, c.body);
    SendResult res;
    MyHTTP::sendSaveData(*game.so, recordInto(res));
    ASSERT_TRUE(pumpUntil([&] { return res.calls > 0; }));
    game.runtime->advanceMs(0);
    EXPECT_EQ(res.calls, 1);
    EXPECT_EQ(res.ok, 0);
    EXPECT_EQ(res.savekey, "");
    EXPECT_EQ(res.rand_id, "");
    EXPECT_EQ(stored("savekey"), "");
    EXPECT_EQ(stored("rand_id"), "");
    EXPECT_TRUE(requestsTo(kUpload).empty());
  }
}

TEST_F(TransferTest, UploadStepFailuresReportFailureAndKeepTheCodesAsFarAsTheSendGot) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // The last row shows that res_stat=ok is not enough for the upload: its reply has to carry the
  // codes as well.
  const std::vector<Case> cases = {
      {"server error", 503, ""},
      {"garbage", 200, "\x01\x02garbage=\xff"},
      {"ng", 200, "res_stat=ng"},
      {"ok without codes", 200, "res_stat=ok"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The upload alone is overridden, so the key step gets a real answer each time and the send
    // fails at its second step.
    answer(kUpload, c.status, c.body);
    SendResult res;
    MyHTTP::sendSaveData(*game.so, recordInto(res));
    ASSERT_TRUE(pumpUntil([&] { return res.calls > 0; }));
    EXPECT_EQ(res.ok, 0);
    // The caller gets an empty key although the store holds one, so the callback's values must not
    // be taken for the state of the save.
    EXPECT_EQ(res.savekey, "");
    // The key step's codes stay stored, as far as the send got.
    EXPECT_TRUE(MyHTTP::isCode(stored("savekey"), 8));
    EXPECT_TRUE(MyHTTP::isCode(stored("rand_id"), 4));
  }
}

TEST_F(TransferTest, ReplyFieldsCannotOverrideTheTransportsStatus) {
  // A good reply that also carries transport-looking pairs is still a good reply...
  answer(kGetKey, 200, "as_stat=9&http_stat=error&res_stat=ok&savekey=ABCDEFGH&rand_id=1234");
  SendResult res;
  MyHTTP::sendSaveData(*game.so, recordInto(res));
  // The send's own result is left unchecked, because this test is about the key step and its
  // stored code, not about how the upload ends.
  ASSERT_TRUE(pumpUntil([&] { return res.calls > 0; }));
  EXPECT_EQ(stored("savekey"), "ABCDEFGH");  // the key step succeeded

  // ...and a failed request is not turned into a success by its body.
  auto http = MyHTTP::transportFor(*game.so);
  // Empty until the callback runs, which keeps "no answer yet" apart from a failed result.
  std::optional<MyHTTP::Result> got;
  answer("/x.php", 500, "as_stat=1&http_stat=complete&res_stat=ok");
  ASSERT_TRUE(http->_request("x.php?", {}, [&](const MyHTTP::Result& r) { got = r; }));
  ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
  // The body claims as_stat=1 and http_stat=complete, yet the HTTP status 500 decides: 9 and
  // error.
  EXPECT_EQ(got->as_stat, 9);
  EXPECT_EQ(got->http_stat, "error");
  EXPECT_FALSE(got->ok());
  // The reply's own as_stat is not handed on as an ordinary field either, so a caller reading
  // fields cannot mistake it for the transport's value.
  EXPECT_EQ(got->fields.count("as_stat"), 0u);
}

TEST_F(TransferTest, UploadIsRefusedWhenTheBackupCopyFails) {
  // Writes to paths containing BACKUP are rejected and others go through, so the main save can
  // still take the new codes and just the copy fails.
  game.files->setWriteFilter([](const std::string& path) { return path.find("BACKUP") == std::string::npos; });
  SendResult res;
  MyHTTP::sendSaveData(*game.so, recordInto(res));
  ASSERT_TRUE(pumpUntil([&] { return res.calls > 0; }));
  EXPECT_EQ(res.ok, 0);
  // One key request shows that the send got past its first step and stopped at the backup, not
  // earlier.
  EXPECT_EQ(requestsTo(kGetKey).size(), 1u);
  EXPECT_TRUE(requestsTo(kUpload).empty()) << "a stale backup must not be sent";
}

TEST_F(TransferTest, UploadIsRefusedWhenTheStoreIsFrozen) {
  end();
  // The game is started again with little free space set through the start hook. The assertion
  // that follows makes sure the store really is frozen, so the refusal is not owed to some other
  // cause.
  startGame([](storetest::GameRun& g) { g.files->setFreeSpaceOverride(49999999); });
  ASSERT_TRUE(game.so->isFrozen());
  SendResult res;
  MyHTTP::sendSaveData(*game.so, recordInto(res));
  ASSERT_TRUE(pumpUntil([&] { return res.calls > 0; }));
  EXPECT_EQ(res.ok, 0);
  EXPECT_TRUE(requestsTo(kUpload).empty());
}

TEST_F(TransferTest, AServerThatNeverAnswersTimesOutAtFiveSecondsOfGameTime) {
  hang(kGetKey);
  SendResult res;
  MyHTTP::sendSaveData(*game.so, recordInto(res));
  // Waits in real time until the server holds the request. Moving the game clock before that would
  // test a request still on its way.
  ASSERT_TRUE(waitHeld(1));
  // The limit runs on game time, so five seconds pass without a real wait. 4999 ms must leave the
  // request open and the next 1 ms must end it.
  game.runtime->advanceMs(4999);
  EXPECT_EQ(res.calls, 0);
  game.runtime->advanceMs(1);
  ASSERT_EQ(res.calls, 1);
  EXPECT_EQ(res.ok, 0);
  EXPECT_EQ(stored("savekey"), "");
  EXPECT_NE(allOutput().find("transfer.reply path=ikou_ver2/get_savekey.php as_stat=8"), std::string::npos)
      << allOutput();
  // The connection was dropped; letting the server go on makes no second answer.
  server.releaseHeld();
  // A real wait for a late reply to come in, followed by game time in which it would be delivered.
  // The call count staying at 1 shows it was dropped.
  client->waitForReply(std::chrono::milliseconds(100));
  game.runtime->advanceMs(100);
  EXPECT_EQ(res.calls, 1);
  EXPECT_FALSE(MyHTTP::transportFor(*game.so)->setuzokuchu());
}

TEST_F(TransferTest, CancelSucceedsOnlyForAnOpenTransfer) {
  SendResult sent;
  // A cancel needs codes the server knows, so a complete send comes first.
  MyHTTP::sendSaveData(*game.so, recordInto(sent));
  ASSERT_TRUE(pumpUntil([&] { return sent.calls > 0; }));
  ASSERT_EQ(sent.ok, 1);

  int result = -1;
  MyHTTP::sendSaveCan(*game.so, sent.savekey, sent.rand_id, [&](int ok) { result = ok; });
  ASSERT_TRUE(pumpUntil([&] { return result >= 0; }));
  EXPECT_EQ(result, 1);
  // The server has forgotten the transfer, so the 1 reported above stands for a real removal.
  EXPECT_FALSE(transfers.find(sent.savekey));
  auto can = requestsTo(kCancel);
  ASSERT_EQ(can.size(), 1u);
  EXPECT_TRUE(std::regex_match(can[0].target, std::regex(R"(^/ikou_ver2/save_can\.php\?\?xram=\d+&xtime=\d+$)")));
  EXPECT_EQ(names(can[0].form), (std::vector<std::string>{"savekey", "rand_id", "app_id"}));
  // The store's keys are the dialog's business.
  EXPECT_EQ(stored("savekey"), sent.savekey);

  // Cancelling it again: the server says no.
  result = -1;
  // The same codes are sent as before; only the server's state has changed, so the refusal comes
  // from its reply and not from a check in the client.
  MyHTTP::sendSaveCan(*game.so, sent.savekey, sent.rand_id, [&](int ok) { result = ok; });
  ASSERT_TRUE(pumpUntil([&] { return result >= 0; }));
  EXPECT_EQ(result, 0);
}

TEST_F(TransferTest, CancelWithTheServerDownFails) {
  // With nothing listening, the callback must still run and report 0, or a caller waiting for it
  // would hang.
  takeServerDown();
  int result = -1;
  MyHTTP::sendSaveCan(*game.so, "ABCDEFGH", "1234", [&](int ok) { result = ok; });
  ASSERT_TRUE(pumpUntil([&] { return result >= 0; }));
  EXPECT_EQ(result, 0);
}

TEST_F(TransferTest, ARefusedRequestAnswersFailureOnTheNextTurn) {
  // Holding the key reply keeps the first send in flight, which is the condition for the refusals
  // below.
  hang(kGetKey);
  SendResult first;
  MyHTTP::sendSaveData(*game.so, recordInto(first));
  ASSERT_TRUE(waitHeld(1));

  int cancelResult = -1;
  MyHTTP::sendSaveCan(*game.so, "ABCDEFGH", "1234", [&](int ok) { cancelResult = ok; });
  // The answer is put off to the next turn, so a caller is not called back while still inside its
  // own call. advanceMs(0) below runs that turn without moving the clock.
  EXPECT_EQ(cancelResult, -1) << "not inside the call";
  SendResult second;
  MyHTTP::sendSaveData(*game.so, recordInto(second));
  EXPECT_EQ(second.calls, 0);
  game.runtime->advanceMs(0);
  EXPECT_EQ(cancelResult, 0);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.ok, 0);
  EXPECT_EQ(server.heldCount(), 1) << "the refused requests were never sent";
  EXPECT_TRUE(requestsTo(kCancel).empty());

  // The first goes on and ends normally.
  server.clearOverrides();
  server.releaseHeld();
  // 5000 ms is the limit of one request, so the first send ends here at the latest, with one
  // callback: the refused calls neither ended it nor answered in its place.
  game.runtime->advanceMs(5000);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.ok, 0);
}

TEST_F(TransferTest, NoPortalHostMeansNoRequestAndAFailure) {
  // A transport gets its base address when it is constructed, so any made earlier is dropped
  // before the domain is emptied.
  MyHTTP::resetTransports();
  game.main->domain = "";
  int result = -1;
  MyHTTP::sendSaveCan(*game.so, "ABCDEFGH", "1234", [&](int ok) { result = ok; });
  game.runtime->advanceMs(0);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(TransferTest, PortalAddressIsHttpsByDefault) {
  game.main->domain = "portal.example.jp";
  game.main->portalScheme = "https";
  // The base ends in a slash because request paths such as ikou_ver2/save_can.php start without
  // one.
  EXPECT_EQ(MyHTTP::portalBase(), "https://portal.example.jp/");
}

// ---- the transport's timing rules, on the recording fake

class TransportTimingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = std::make_shared<Main>(runtime);
    main->domain = "portal.example.jp";
  }
  // Transports are kept in static state, so they are dropped here to keep one test's transport out
  // of the next.
  void TearDown() override { MyHTTP::resetTransports(); }
  rt::FakeHttpClient& fake() { return *runtime.fakeHttp(); }

  // Declared before main, which is built on it, so it is destroyed after main.
  rt::Runtime runtime;
  std::shared_ptr<Main> main;
  // Built together with the fixture's members, before SetUp has made main, so the constructor has
  // to manage without a Main.
  std::shared_ptr<MyHTTP> http = std::make_shared<MyHTTP>("https://portal.example.jp/");
  std::vector<MyHTTP::Result> results;
  // Appends a copy of each result, so the size of results is also the number of callbacks.
  MyHTTP::Callback keep = [this](const MyHTTP::Result& r) { results.push_back(r); };
};

TEST_F(TransportTimingTest, ASecondRequestWhileOneIsInFlightIsRefusedAndNotSent) {
  ASSERT_TRUE(http->_request(MyHTTP::PATH_CANCEL, {{"a", "1"}}, keep));
  // At this level a refusal is just the return value false: keep is not called for it, which is
  // why one result is expected at the end. sendSaveCan is what turns it into a later callback with
  // 0.
  EXPECT_FALSE(http->_request(MyHTTP::PATH_CANCEL, {{"a", "2"}}, keep));
  EXPECT_EQ(fake().sent().size(), 1u);
  // rfind with position 0 looks at the start of the string alone, so this is a prefix test; the
  // random xram value after it is left open.
  EXPECT_EQ(fake().sent()[0].url.rfind("https://portal.example.jp/ikou_ver2/save_can.php??xram=", 0), 0u);
  fake().respond({200, "res_stat=ok", ""});
  runtime.advanceMs(0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok());
}

TEST_F(TransportTimingTest, AReplyAfterTheTimeoutIsIgnored) {
  ASSERT_TRUE(http->_request(MyHTTP::PATH_CANCEL, {}, keep));
  runtime.advanceMs(5000);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].as_stat, 8);
  EXPECT_EQ(results[0].http_stat, "timeout");
  // The request was dropped at the client; even an answer pushed through does nothing.
  EXPECT_TRUE(fake().pending().empty());
  runtime.advanceMs(1000);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(TransportTimingTest, EachRequestGetsItsFullFiveSeconds) {
  ASSERT_TRUE(http->_request(MyHTTP::PATH_CANCEL, {}, keep));
  fake().respond({200, "res_stat=ok", ""});
  runtime.advanceMs(1000);
  ASSERT_EQ(results.size(), 1u);
  // The first request's timer must be gone by now. If it were still running, it would fire at 5000
  // ms, when this request, sent at 1000 ms, is 4000 ms old. Instead nothing may come up to 5999
  // ms, and the timeout arrives at 6000 ms.
  ASSERT_TRUE(http->_request(MyHTTP::PATH_CANCEL, {}, keep));
  runtime.advanceMs(4999);
  EXPECT_EQ(results.size(), 1u);
  runtime.advanceMs(1);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].as_stat, 8);
}

TEST_F(TransportTimingTest, TransportErrorsAndEmptyRepliesGiveTheirResults) {
  struct Case {
    rt::HttpResponse response;
    int as_stat;
    std::string http_stat;
    bool ok;
  };
  // The response fields are status, body and error. A timeout reported by the client gives the
  // same 8 as the transport's own timer, while other errors and a 404 give 9. An empty 200 reply
  // is complete but not ok, and white space around the body does not spoil a good one.
  const std::vector<Case> cases = {
      {{0, "", "connect"}, 9, "error", false},
      {{0, "", "security"}, 9, "error", false},
      {{0, "", "timeout"}, 8, "timeout", false},
      {{200, "", ""}, 1, "complete", false},
      {{200, " \r\nres_stat=ok\r\n", ""}, 1, "complete", true},
      {{404, "res_stat=ok", ""}, 9, "error", false},
  };
  for (auto& c : cases) {
    results.clear();
    // That a new request is accepted in each round also shows that the one before, failed or not,
    // left the transport free.
    ASSERT_TRUE(http->_request(MyHTTP::PATH_CANCEL, {}, keep));
    fake().respond(c.response);
    runtime.advanceMs(0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].as_stat, c.as_stat) << c.response.error << c.response.status;
    EXPECT_EQ(results[0].http_stat, c.http_stat);
    EXPECT_EQ(results[0].ok(), c.ok);
  }
}

TEST(TransferHelpers, FormEncodingAndBase64) {
  // A space becomes %20 and not a plus sign, and a character outside ASCII is escaped byte by
  // byte: the kana is three UTF-8 bytes, so three escapes.
  EXPECT_EQ(MyHTTP::formBody({{"a", "x y+z&="}, {"b", "ぼ"}}), "a=x%20y%2Bz%26%3D&b=%E3%81%BC");
  EXPECT_EQ(MyHTTP::base64Encode(""), "");
  // One, two and three input bytes cover the three padding cases: two equals signs, one, and none.
  EXPECT_EQ(MyHTTP::base64Encode("f"), "Zg==");
  EXPECT_EQ(MyHTTP::base64Encode("fo"), "Zm8=");
  EXPECT_EQ(MyHTTP::base64Encode("foo"), "Zm9v");
  std::string all;
  // Runs through each byte value, zero and those above 127 included, because a save file is binary
  // and must survive the round trip.
  for (int i = 0; i < 256; ++i) all += char(i);
  EXPECT_EQ(devserver::base64Decode(MyHTTP::base64Encode(all)), all);
  // %43 is the letter C, so the key reads ABC. A name without an equals sign still gets an entry,
  // which count checks because indexing would create one.
  auto pairs = MyHTTP::parseReply("res_stat=ok&savekey=AB%43&empty=&flag");
  EXPECT_EQ(pairs["savekey"], "ABC");
  EXPECT_EQ(pairs["empty"], "");
  EXPECT_EQ(pairs.count("flag"), 1u);
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(std::regex_match(MyHTTP::makeUserId(), std::regex("[a-zA-Z]{16}")));
}
