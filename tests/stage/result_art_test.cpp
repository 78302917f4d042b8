// The result screen of every ending the stages report, laid out with the rectangle ad (out of
// the vetting mode) and without it, with a new sticker in its card, its buttons live: on each
// display the game lays out for and in the windows from the smallest it allows to a large
// phone's, every button lies wholly inside what the display shows; the rectangle, placed as
// its ad slot places it, covers no text, band, button or card, nor the middle of the ending
// picture; none of the screen's own parts covers its texts or buttons, and its texts read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/mc/StageResultBase.h"
#include "game/pop/ResultPop.h"
#include "game/scenes/TitleScene.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/library.h"
#include "support/art_layout.h"
#include "support/play_fixture.h"

namespace playfix {
// Test names and failures name the screen.
inline void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
}  // namespace playfix

namespace {

using playfix::Game;

// Screens in pixels: the three displays (640 x 1120, the tallest 640 x 1270 and the widest
// 840 x 1120) and windows from the smallest the game allows to a large phone's.
const playfix::Screen kScreens[] = {{"display 640 x 1120", 640, 1120},  {"display 640 x 1270", 1080, 2340},
                                    {"display 840 x 1120", 1536, 2048}, {"window 404 x 708", 404, 708},
                                    {"window 720 x 1280", 720, 1280},   {"window 1080 x 1920", 1080, 1920}};

const char* const kButtons[] = {"_retryBtn", "_stageBtn", "_nextBtn", "_shareBtn", "_lineAtBtn", "_hintBtn"};

bool meet(const rt::Rect& a, const rt::Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// One ending of the library: the stage's tag, its row in the stage table and the ending tag.
struct Ending {
  std::string stage;
  int row = 0;
  std::string tag;
};

// Every ending picture the library holds for a stage of the table ("ClearMC_ENSOKU_1" is
// "CLEAR1" of ENSOKU), and the default bad picture on the first stage that reports a bare BAD.
std::vector<Ending> endingsOf(const rt::Library& lib, Tables& tables) {
  std::map<std::string, int> rows;
  for (int n = 1; n <= tables.getStageNum(); ++n) rows[tables.getStageTag(n)] = n;
  std::vector<Ending> out;
  for (auto& name : lib.symbolNames())
    for (const char* kind : {"CLEAR", "BAD"}) {
      const std::string prefix = std::string(kind == std::string("CLEAR") ? "ClearMC_" : "BadMC_");
      if (name.rfind(prefix, 0) != 0) continue;
      auto cut = name.rfind('_');
      std::string stage = name.substr(prefix.size(), cut - prefix.size());
      if (stage == "DEFAULT" || !rows.count(stage)) continue;
      out.push_back({stage, rows[stage], kind + name.substr(cut + 1)});
    }
  out.push_back({"TOMATO", rows["TOMATO"], "BAD"});
  return out;
}

class ResultArt : public ::testing::TestWithParam<playfix::Screen> {
 protected:
  // The result screen of an ending with the stage's first sticker new, its buttons live.
  std::shared_ptr<ResultPop> show(Game& game, const Ending& e) {
    Pro& pro = *game.main->pro;
    Tables& tables = *game.main->_tables;
    pro.setStageSelectNo(e.row);
    pro.RESULT_STICKER_ARR.clear();
    for (int s = 1; s <= tables.getStickerMax(); ++s)
      if (tables.getStickerStageNo(s) == e.row) {
        pro.RESULT_STICKER_ARR = {s};
        break;
      }
    ResultPop::registerClasses(game.runtime->library());
    auto r = game.runtime->library().createAs<ResultPop>(ResultPop::SYMBOL);
    if (!r) return nullptr;
    game.runtime->stage().addChild(r);
    r->_set(e.tag);
    game.frames(1);
    r->_open();
    for (int i = 0; i < 400 && r->getAnimStat() != ResultPop::ANIM_BUTTONS; ++i) {
      r->_loop();
      game.frames(1);
    }
    // The sticker card has come to rest.
    for (int i = 0; i < 30; ++i) {
      r->_loop();
      game.frames(1);
    }
    return r;
  }
  void close(Game& game, const std::shared_ptr<ResultPop>& r) {
    r->_remove();
    game.runtime->stage().removeChild(r.get());
  }

  // Where the rectangle ad lies now, as its slot placed it over the screen's place holder.
  static rt::Rect rectangle(Main& main) {
    const Ad& ad = *main.ad_rectan_600;
    return {double(ad.adX), double(ad.adY), double(ad.adW), double(ad.adH)};
  }

  void checkLayout(Game& game, const Ending& e, bool withAd, const rt::Rect& shown) {
    auto r = show(game, e);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->getAnimStat(), ResultPop::ANIM_BUTTONS) << "the buttons never came";
    auto& lib = game.runtime->library();
    StageResultBase& panel = *r->panel();
    ASSERT_EQ(panel.adWakuClip() && panel.adWakuClip()->visible(), withAd) << "the ad frame";
    std::vector<std::pair<std::string, rt::Rect>> keepClear;
    for (const char* name : kButtons) {
      auto b = panel.findPath(name);
      if (!b || !b->visible()) continue;
      rt::Rect box = b->boundsIn(nullptr);
      EXPECT_GE(box.x, shown.x) << name;
      EXPECT_LE(box.right(), shown.right()) << name;
      EXPECT_GE(box.y, shown.y) << name << " sticks out above the display";
      EXPECT_LE(box.bottom(), shown.bottom()) << name << " sticks out below the display";
      keepClear.emplace_back(name, box);
    }
    ASSERT_TRUE(r->stickerFrame() && r->stickerFrame()->visible()) << "the new sticker's card";
    keepClear.emplace_back("the sticker card", r->stickerFrame()->boundsIn(nullptr));
    if (auto band = panel.findPath("_siroObiMC")) keepClear.emplace_back("the white band", band->boundsIn(nullptr));
    if (auto title = r->animation() ? r->animation()->findPath("_titleMC") : nullptr)
      keepClear.emplace_back("the title band", title->boundsIn(nullptr));
    ASSERT_TRUE(r->animation()) << "the ending picture";
    rt::Rect pic = r->animation()->boundsIn(nullptr);
    keepClear.emplace_back("the middle of the ending picture",
                           rt::Rect{pic.x + pic.width / 4, pic.y + pic.height / 4, pic.width / 2, pic.height / 2});
    for (auto& t : artlayout::shownTexts(*r, lib)) keepClear.emplace_back(t.what, t.box);
    if (withAd) {
      // The web view may lie a unit lower on tall screens of low density.
      rt::Rect ad = rectangle(*game.main);
      ad = {ad.x - 2, ad.y - 2, ad.width + 4, ad.height + 4};
      ASSERT_GT(ad.width, 4) << "the rectangle was placed";
      for (auto& [what, box] : keepClear)
        EXPECT_FALSE(meet(box, ad)) << "the rectangle " << artlayout::span(ad) << " covers " << what << " "
                                    << artlayout::span(box);
    }
    for (auto& f : artlayout::coveredTextsAndButtons(*r, lib)) ADD_FAILURE() << f;
    for (auto& f : artlayout::textsTooSmall(*r, lib)) ADD_FAILURE() << f;
    for (auto& f : artlayout::textsBelowContrast(*r, lib)) ADD_FAILURE() << f;
    close(game, r);
  }
};

// Every ending on the display of the design size, where room is tightest; the widest clear,
// bad and default bad pictures on the others, whose displays show more around the same plane.
TEST_P(ResultArt, EveryEndingWithAndWithoutTheRectangle) {
  const playfix::Screen& screen = GetParam();
  Game game;
  game.screenWidth = screen.width;
  game.screenHeight = screen.height;
  game.start();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  const rt::Rect shown = game.shownArea();
  auto endings = endingsOf(game.runtime->library(), *game.main->_tables);
  ASSERT_GE(endings.size(), 60u);
  const bool all = screen.width == 640 && screen.height == 1120;
  const std::set<std::string> widest{"BREAK CLEAR1", "YUENTI BAD1", "TOMATO BAD"};
  for (bool withAd : {true, false}) {
    // Out of the vetting mode once an ad page has loaded with a proper title.
    game.main->adManager->checkOKFlg = withAd ? 1 : 0;
    for (auto& e : endings) {
      if (!all && !widest.count(e.stage + " " + e.tag)) continue;
      SCOPED_TRACE(e.stage + " " + e.tag + (withAd ? " with the rectangle" : " without it"));
      checkLayout(game, e, withAd, shown);
      if (HasFatalFailure()) return;
    }
  }
}

std::string screenName(const ::testing::TestParamInfo<playfix::Screen>& info) {
  std::string n = info.param.name;
  for (auto& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultArt, ::testing::ValuesIn(kScreens), screenName);

}  // namespace
