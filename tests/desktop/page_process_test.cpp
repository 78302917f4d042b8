// The page program as the web views run it: requests answered in order, and every way it can
// fail ends it (killed if it still runs, waited for) with a reason, never blocking the asker
// for longer than the request's allowance.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/html_web_view.h"
#include "desktop/page_process.h"
#include "desktop/page_protocol.h"

namespace fs = std::filesystem;

namespace {

using desktop::PageProcess;
using desktop::pages::Reply;
using desktop::pages::Request;
using desktop::pages::RequestKind;

class PageProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    dir = fs::temp_directory_path() / ("zanpo_pages_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A stand-in program: a shell script that ignores its arguments.
  std::string script(const std::string& name, const std::string& body) {
    fs::path p = dir / name;
    // The stream is a temporary, closed at the end of this statement. Linux can refuse to run a
    // file that is still open for writing, so the script must be closed before it is started.
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    ::chmod(p.c_str(), 0755);
    return p.string();
  }

  // Fills in only what every request needs; the other fields keep their defaults until a test sets
  // them.
  static Request request(RequestKind kind, std::uint32_t seq) {
    Request r;
    r.kind = kind;
    r.seq = seq;
    return r;
  }

  fs::path dir;
};

TEST_F(PageProcessTest, EveryWayTheProgramFailsEndsItWithItsReason) {
  struct Case {
    const char* what;
    // The scripts write to descriptor 3, where replies are read. "exec sleep" replaces the shell,
    // so killing the program ends the sleeper itself and leaves no child behind. Plain garbage is
    // refused as too large because its first bytes are taken for a length.
    std::string program;
    const char* why;
    // True only for the silent program. The others are given up because of what they did, well
    // before their allowance matters.
    bool timedOut;
  } cases[] = {
      {"no such program", (dir / "missing").string(), "cannot start", false},
      {"a program that ends at once", script("quits", "exit 3"), "ended with exit code 3", false},
      {"a program that crashes", script("crashes", "kill -SEGV $$"), "ended by signal 11", false},
      {"a program that says what is no frame", script("garbage", "printf 'garbage garbage' >&3; exec sleep 30"),
       "sent a reply too large", false},
      {"a program that says what is no reply", script("nonsense", "printf '\\002\\000\\000\\000ab' >&3; exec sleep 30"),
       "sent a reply that is none", false},
      {"a program that never answers", script("silent", "exec sleep 30"), "took longer than 200 ms", true},
  };
  for (const Case& c : cases) {
    PageProcess p({c.program, {}});
    // The result is not looked at, because even a program that cannot be started has to show up as
    // an Ended event below.
    p.send(request(RequestKind::Hello, 1), 200);
    p.waitIdle();
    ASSERT_TRUE(p.ended()) << c.what;
    auto events = p.take();
    // One event and no more: an ending is reported once, even when the program was killed for what
    // it sent.
    ASSERT_EQ(events.size(), 1u) << c.what;
    EXPECT_EQ(events[0].kind, PageProcess::Event::Kind::Ended) << c.what;
    EXPECT_NE(events[0].why.find(c.why), std::string::npos) << c.what << ": " << events[0].why;
    EXPECT_EQ(events[0].timedOut, c.timedOut) << c.what;
    EXPECT_EQ(p.pid(), 0) << c.what;
    EXPECT_FALSE(p.send(request(RequestKind::Hello, 2), 200)) << c.what << ": an ended program takes no more";
  }
}

TEST_F(PageProcessTest, TheRealProgramAnswersInOrderAndEndsWithItsOwner) {
  // Kept outside the block so that the process can still be looked for after its owner has been
  // destroyed.
  int pid = 0;
  {
    PageProcess p({desktop::HtmlWebViewHost::defaultPageProgram(), {}});
    p.send(request(RequestKind::Hello, 7), 5000);
    Request load = request(RequestKind::Load, 8);
    load.url = "http://127.0.0.1/page";
    load.body = "<title>t</title><img src=\"a.png\"><a href=\"b\">b</a>";
    load.width = 40;
    load.height = 20;
    p.send(load, 5000);
    // All three requests are sent without waiting in between, so the numbers 7, 8 and 9 coming
    // back in turn show that the order is kept.
    p.send(request(RequestKind::Resize, 9), 5000);
    p.waitIdle();
    pid = p.pid();
    ASSERT_GT(pid, 0);
    auto events = p.take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].reply.seq, 7u);
    EXPECT_EQ(events[1].reply.seq, 8u);
    EXPECT_EQ(events[1].reply.title, "t");
    ASSERT_EQ(events[1].reply.pictures.size(), 1u);
    // The page names the picture relatively; the program resolves it against the url of the load,
    // replacing that url's last part.
    EXPECT_EQ(events[1].reply.pictures[0], "http://127.0.0.1/a.png");
    ASSERT_TRUE(events[1].reply.canvas);
    EXPECT_EQ(events[1].reply.canvas->width(), 40);
    EXPECT_EQ(events[2].reply.seq, 9u);
  }
  // Signal 0 sends nothing and only asks whether the process exists. A child that was killed but
  // not waited for would still be found, so ESRCH proves both.
  EXPECT_EQ(::kill(pid, 0), -1) << "the program is gone (and was waited for) once its owner is";
  EXPECT_EQ(errno, ESRCH);
}

TEST(PageProtocol, WhatComesBackIsReadOnlyWhenItIsWhatWasSent) {
  Reply r;
  r.seq = 5;
  r.title = "タイトル";
  r.pictures = {"http://a/1.png", "http://a/2.png"};
  r.link = "http://a/next";
  r.pictureBytes = 64;
  r.canvas = std::make_shared<rt::BitmapData>(3, 2);
  // The last pixel of the 3 by 2 canvas: it comes back right only if size, row order and all the
  // bytes before it do.
  r.canvas->setPixel(2, 1, 0x12345678u);
  const std::string good = desktop::pages::encode(r);
  Reply back;
  ASSERT_TRUE(desktop::pages::decode(good, back));
  EXPECT_EQ(back.seq, 5u);
  EXPECT_EQ(back.title, r.title);
  EXPECT_EQ(back.pictures, r.pictures);
  EXPECT_EQ(back.link, r.link);
  ASSERT_TRUE(back.canvas);
  EXPECT_EQ(back.canvas->pixel(2, 1), 0x12345678u);

  // The good reply goes past all three of these: its title alone is 12 bytes, it has two pictures,
  // and its canvas is 3 wide.
  desktop::pages::ReplyLimits tight;
  tight.maxText = 8;
  tight.maxPictures = 1;
  tight.maxCanvasSide = 2;
  Reply wide = r;
  // Small in area but too long on one side, and tried with the default limits.
  wide.canvas = std::make_shared<rt::BitmapData>(5000, 1);
  struct Case {
    const char* what;
    std::string bytes;
    desktop::pages::ReplyLimits limits;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 1), {}},
      {"one byte more", good + "x", {}},
      {"nothing", "", {}},
      {"texts past the limit", good, tight},
      {"a canvas past 4096 a side", desktop::pages::encode(wide), {}},
  };
  for (const Case& c : cases) EXPECT_FALSE(desktop::pages::decode(c.bytes, back, c.limits)) << c.what;

  desktop::pages::FrameReader reader(16);
  std::string framed = desktop::pages::frame("abc") + desktop::pages::frame("de");
  // Five bytes are the four of the length and the first letter, so no message is complete yet. The
  // rest arrives in one piece, and both messages must come out of it one at a time.
  reader.append(framed.data(), 5);
  std::string message;
  bool bad = false;
  EXPECT_FALSE(reader.next(message, bad));
  reader.append(framed.data() + 5, framed.size() - 5);
  ASSERT_TRUE(reader.next(message, bad));
  EXPECT_EQ(message, "abc");
  ASSERT_TRUE(reader.next(message, bad));
  EXPECT_EQ(message, "de");
  std::string huge = desktop::pages::frame(std::string(17, 'x'));
  // Only the length is handed over. 17 is past the reader's 16, so it is refused before any of the
  // body arrives.
  reader.append(huge.data(), 4);
  EXPECT_FALSE(reader.next(message, bad));
  // Tells the two kinds of false apart: more bytes are needed, or the stream cannot be read any
  // further.
  EXPECT_TRUE(bad);
}

}  // namespace
