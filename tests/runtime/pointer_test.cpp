// Touch picking and delivery through rt::PointerInput.
#include <gtest/gtest.h>

#include "runtime/clip.h"
#include "runtime/shape.h"
#include "support/fixture.h"

namespace {

using rt::PointerEventType;

// Shared setup for the tests below: a freshly placed scene, plus a log in got that the listeners
// fill in the order they are called.
struct PointerTest : ::testing::Test {
  RuntimeFixture f;
  std::vector<std::string> got;
  rt::ClipPtr scene;
  // A fatal assertion here also keeps the test body from running, so no test works on a scene from
  // a library that failed to load.
  void SetUp() override {
    ASSERT_TRUE(f.loadErrors.empty());
    scene = f.place("SceneMC");
    scene->setName("_sceneMC");
  }
  // Each entry reads tag:kind:target. The tag says whose listener ran and the name says which
  // object was hit, so "scene:press:_personMC" is a press on the person that reached the scene.
  void listen(const rt::DisplayObjectPtr& o, const std::string& tag) {
    for (auto type : {PointerEventType::Press, PointerEventType::Release, PointerEventType::RollOut})
      o->addPointerListener(type, [this, tag, type](const rt::PointerEvent& e) {
        const char* k = type == PointerEventType::Press ? "press" : type == PointerEventType::Release ? "release" : "out";
        got.push_back(tag + ":" + k + ":" + e.targetObject()->name());
      });
  }
};

TEST_F(PointerTest, PressGoesToTheInnermostTargetThenItsAncestors) {
  auto person = scene->find<rt::Clip>("_personMC");
  listen(scene, "scene");
  listen(person, "person");
  auto art = scene->childByName("_artMC");
  art->setVisible(false);
  // With the art and the tap area both hidden, the person itself is the innermost object left
  // under the point.
  scene->childByName("_personHitAreaMC")->setVisible(false);
  f.rt().pointer().press(130, 230);
  EXPECT_EQ(got, (std::vector<std::string>{"person:press:_personMC", "scene:press:_personMC"}));
}

TEST_F(PointerTest, ArtThatTakesNoTouchesLetsThemThroughToTheTapAreaBelow) {
  auto art = std::static_pointer_cast<rt::Clip>(scene->childByName("_artMC"));
  auto hit = scene->childByName("_personHitAreaMC");
  listen(hit, "hit");
  // The art lies above the tap area and takes touches: it keeps them from the area.
  f.rt().pointer().press(130, 230);
  // Ends the first touch before the flags change, so the next press starts a new one; the empty
  // log then covers both press and release.
  f.rt().pointer().release(130, 230);
  EXPECT_TRUE(got.empty());
  // Touch off on the art (what stages do): the tap area below gets them.
  art->setMouseEnabled(false);
  // Turning off only the children would make the art itself the target, so its own touch has to go
  // off as well.
  art->setMouseChildren(false);
  f.rt().pointer().press(130, 230);
  EXPECT_EQ(got, (std::vector<std::string>{"hit:press:_personHitAreaMC"}));
}

TEST_F(PointerTest, HiddenObjectsTakeNoTouchesAndNothingHitIsTheStage) {
  auto art = scene->childByName("_artMC");
  auto hit = scene->childByName("_personHitAreaMC");
  art->setVisible(false);
  hit->setVisible(false);
  EXPECT_EQ(f.rt().pointer().pick(130, 230)->name(), "_personMC");
  scene->setVisible(false);
  EXPECT_EQ(f.rt().pointer().pick(130, 230).get(), &f.rt().stage());
}

TEST_F(PointerTest, ContainerWithoutTouchForChildrenIsTheTargetItself) {
  auto person = scene->find<rt::Clip>("_personMC");
  scene->childByName("_artMC")->setVisible(false);
  scene->childByName("_personHitAreaMC")->setVisible(false);
  // Without this the pick would be _personMC, as in the test above.
  scene->setMouseChildren(false);
  EXPECT_EQ(f.rt().pointer().pick(130, 230), scene);
}

TEST_F(PointerTest, RollOutWhenLeavingAnObjectTogetherWithItsChildren) {
  auto hit = scene->childByName("_personHitAreaMC");
  scene->childByName("_artMC")->setVisible(false);
  listen(hit, "hit");
  listen(scene, "scene");
  f.rt().pointer().press(130, 230);
  // Drops the two press entries, so the checks that follow see only what the moves add.
  got.clear();
  f.rt().pointer().move(135, 235);  // still inside
  EXPECT_TRUE(got.empty());
  f.rt().pointer().move(400, 230);  // off the area, still over the scene's backdrop
  EXPECT_EQ(got, (std::vector<std::string>{"hit:out:_personHitAreaMC"}));
  got.clear();
  // Back over the area with the touch still down, so the release has the area as its target and
  // then reaches the scene.
  f.rt().pointer().move(130, 230);
  f.rt().pointer().release(130, 230);
  EXPECT_EQ(got, (std::vector<std::string>{"hit:release:_personHitAreaMC", "scene:release:_personHitAreaMC"}));
}

TEST_F(PointerTest, ListenerRemovedDuringDispatchIsNotCalled) {
  auto hit = scene->childByName("_personHitAreaMC");
  scene->childByName("_artMC")->setVisible(false);
  // Declared first because the lambda captures it by reference: the id is assigned after the
  // lambda is made but before the press reads it.
  rt::DisplayObject::ListenerId second = 0;
  int calls = 0;
  hit->addPointerListener(PointerEventType::Press, [&](const rt::PointerEvent&) {
    ++calls;
    hit->removePointerListener(second);
  });
  second = hit->addPointerListener(PointerEventType::Press, [&](const rt::PointerEvent&) { ++calls; });
  f.rt().pointer().press(130, 230);
  EXPECT_EQ(calls, 1);
}

TEST_F(PointerTest, EventCarriesTargetLocalAndRootPositions) {
  auto hit = scene->childByName("_personHitAreaMC");
  scene->childByName("_artMC")->setVisible(false);
  scene->setScale(2);
  rt::PointerEvent seen;
  hit->addPointerListener(PointerEventType::Press, [&](const rt::PointerEvent& e) { seen = e; });
  f.rt().pointer().press(220, 420);
  EXPECT_DOUBLE_EQ(seen.stageX, 220);
  EXPECT_DOUBLE_EQ(seen.localX, 10);  // (220 / 2) - 100
  // By the same steps as x: 420 / 2 = 210, less the area's 200.
  EXPECT_DOUBLE_EQ(seen.localY, 10);
}

}  // namespace
