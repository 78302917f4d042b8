// The rule that no stage can trap the player, on a small stage that breaks it in each way: a
// tap area under the raised item bar, a drop target under it, one covered by a clip that takes
// touches, one too small for a finger, and a doorway left only a rim by what hangs inside it.
// The same stage with the art moved passes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/container.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/stage.h"
#include "support/stage_reach.h"

namespace {

// A box symbol of the given size.
nlohmann::json box(double w, double h) {
  return {{"frames", 1}, {"draw", {{{"rect", {0, 0, w, h}}, {"fill", "#ff000010"}, {"border", "#ff4040a0"}}}}};
}

class Reach : public ::testing::Test {
 protected:
  // The stage: `layout` places (name, symbol, x, y) children; the bar is last, on top.
  void build(const std::vector<std::tuple<std::string, std::string, double, double>>& layout) {
    nlohmann::json doc;
    doc["symbols"]["Big"] = box(160, 260);
    doc["symbols"]["Mid"] = box(120, 200);
    doc["symbols"]["Tiny"] = box(150, 30);
    doc["symbols"]["Bar"] = box(640, 160);
    nlohmann::json children = nlohmann::json::array();
    for (auto& [name, symbol, x, y] : layout) children.push_back({{"symbol", symbol}, {"name", name}, {"x", x}, {"y", y}});
    children.push_back({{"symbol", "Bar"}, {"name", "_footerMC"}, {"x", 0}, {"y", 960}});
    doc["symbols"]["Fixture"] = {{"frames", 1}, {"children", children}};
    ASSERT_TRUE(runtime.library().loadJson(doc, "fixture.json").empty());
    root = runtime.library().create("Fixture");
    ASSERT_TRUE(root);
    runtime.stage().addChild(root);
  }
  // A tap area: something listens to it.
  void listen(const std::string& name) {
    root->childByName(name)->addPointerListener(rt::PointerEventType::Press, [](const rt::PointerEvent&) {});
  }
  std::vector<std::string> problems() {
    auto bar = root->childByName("_footerMC");
    std::vector<std::shared_ptr<rt::DisplayObject>> areas;
    for (auto& a : stagereach::areasBelow(root))
      if (a != bar) areas.push_back(a);
    return stagereach::unreachable(runtime.pointer(), areas, {0, 0, 640, 1120}, bar.get());
  }

  rt::Runtime runtime;
  std::shared_ptr<rt::Clip> root;
};

TEST_F(Reach, ATapAreaUnderTheRaisedBarIsCaught) {
  build({{"_stickHitAreaMC", "Mid", 300, 930}});
  listen("_stickHitAreaMC");
  auto p = problems();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NE(p[0].find("_stickHitAreaMC"), std::string::npos) << p[0];
  EXPECT_NE(p[0].find("raised item bar"), std::string::npos) << p[0];
}

TEST_F(Reach, AHiddenDropTargetUnderTheBarIsCaughtWhereItWillBe) {
  build({{"_boardHitAreaMC", "Mid", 60, 920}});
  root->childByName("_boardHitAreaMC")->setVisible(false);
  auto p = problems();
  ASSERT_EQ(p.size(), 1u) << "hidden drop targets are tested too";
  EXPECT_NE(p[0].find("raised item bar"), std::string::npos) << p[0];
  EXPECT_FALSE(root->childByName("_boardHitAreaMC")->visible()) << "put back as it was";
}

TEST_F(Reach, ATapAreaCoveredByAClipThatTakesTouchesIsCaught) {
  // The cover is plain art that was left taking touches.
  build({{"_doorHitAreaMC", "Mid", 100, 100}, {"_posterMC", "Big", 80, 80}});
  listen("_doorHitAreaMC");
  auto p = problems();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NE(p[0].find("_posterMC"), std::string::npos) << p[0];
  // The same art with its touch off lets the finger through.
  root->childByName("_posterMC")->setMouseEnabled(false);
  EXPECT_TRUE(problems().empty());
}

TEST_F(Reach, ADropTargetUnderOtherArtIsStillReachable) {
  // A drop is judged where the item is let go, whatever takes touches there.
  build({{"_shHitAreaMC", "Mid", 100, 100}, {"_posterMC", "Big", 80, 80}});
  EXPECT_TRUE(problems().empty());
}

TEST_F(Reach, AnAreaTooSmallForAFingerIsCaught) {
  build({{"_kinoedaHitAreaMC", "Tiny", 300, 500}});
  listen("_kinoedaHitAreaMC");
  auto p = problems();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NE(p[0].find("smaller than a fingertip"), std::string::npos) << p[0];
}

TEST_F(Reach, ADoorwayLeftOnlyARimByTheSuitInsideItIsCaught) {
  // The suit appears later (hidden now) in the doorway, 20 units in from every edge.
  build({{"_doorHitAreaMC", "Big", 400, 200}, {"_suitHitAreaMC", "Mid", 420, 230}});
  listen("_doorHitAreaMC");
  listen("_suitHitAreaMC");
  root->childByName("_suitHitAreaMC")->setVisible(false);
  auto p = problems();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NE(p[0].find("_doorHitAreaMC"), std::string::npos) << p[0];
  EXPECT_NE(p[0].find("_suitHitAreaMC"), std::string::npos) << p[0];
  // Hung higher, the suit leaves the door a fingertip at its foot.
  root->childByName("_suitHitAreaMC")->setY(200);
  root->childByName("_suitHitAreaMC")->setScaleY(0.7);
  EXPECT_TRUE(problems().empty());
}

TEST_F(Reach, ArtMovedClearOfTheBarPasses) {
  build({{"_stickHitAreaMC", "Mid", 300, 700}, {"_boardHitAreaMC", "Mid", 60, 700}});
  listen("_stickHitAreaMC");
  EXPECT_TRUE(problems().empty());
}

}  // namespace
