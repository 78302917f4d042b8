/*
 * Drives one button with a simulated pointer and clock, and checks how ButtonManager shrinks it,
 * runs its action, plays its sound and takes it down. Registering adds a hit area on top of the
 * art, and presses and releases on it reach the handlers about a millisecond later, so the tests
 * advance the clock before they look at the result. They then read the button's scale, the
 * recorded action times and the calls made to the fake sound. Presses in the first 100 ms after
 * registration are dropped, so most tests wait 200 ms first.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "game/lib/SoundMaster.h"
#include "game/main/Main.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/fakes.h"
#include "runtime/runtime.h"

namespace {

// One 200 x 80 button centred on (320, 500); the clock starts well past its registration
// guard unless a test says otherwise.
class ButtonFixture : public ::testing::Test {
 public:
  ButtonFixture() {
    runtime.library().loadJson(nlohmann::json::parse(R"({"bitmaps": {"scrollDummyBmp":
        {"width": 10, "height": 10, "fill": "#00000000"}}})"), "system.json");
    // The button has to hang under the stage, through main, for the pointer to find it.
    runtime.stage().addChild(main);
    main->myClickManager = std::make_shared<MyClickManager>(0);
    main->buttonManager = std::make_shared<ButtonManager>();
    main->soundMaster = std::make_shared<SoundMaster>(main.get());
    button = std::make_shared<rt::Clip>();
    auto art = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(200, 80, 0xff0000ff));
    // Puts the button's origin at the centre of its art, so it shrinks around its middle. On
    // screen it covers x 220 to 420 and y 460 to 540.
    art->setPosition(-100, -40);
    button->addChild(art);
    button->setPosition(320, 500);
    main->addChild(button);
  }

  // The action stores the time it ran and the key read from the event, so a test can tell how
  // often it ran and with which key. The 0.9 is the scale while pressed.
  void registerButton(int key = ButtonManager::NO_KEY) {
    buttons().addEventListenerDownUp(
        button, [this](const rt::PointerEvent& e) {
          actions.push_back(runtime.clock().nowMs());
          lastKey = main->myClickManager->getKey(e);
        },
        0.9, key);
  }
  // The last 5 ms let the deferred release run, so action and sound are done when this returns.
  void tap(double holdMs = 30) {
    runtime.pointer().press(320, 500);
    runtime.advanceMs(holdMs);
    runtime.pointer().release(320, 500);
    runtime.advanceMs(5);
  }
  // Counts the default sound alone; a button switched to another sound does not raise it.
  int buttonSounds() {
    int n = 0;
    for (auto& c : runtime.fakeSound()->calls())
      if (c.what == "play" && c.sound == "SE_BUTTON") ++n;
    return n;
  }
  ButtonManager& buttons() { return *main->buttonManager; }

  // Declared before main, which is built from it, and so destroyed after main.
  rt::Runtime runtime;
  std::shared_ptr<Main> main = std::make_shared<Main>(runtime);
  std::shared_ptr<rt::Clip> button;
  std::vector<std::int64_t> actions;
  // -1 means no action has run yet, which keeps it apart from 0, the answer when no key is stored.
  int lastKey = -1;
};

TEST_F(ButtonFixture, HitAreaCoversTheButtonAndTakesTheTouches) {
  registerButton();
  ASSERT_EQ(button->numChildren(), 2u);
  auto hit = button->childAt(1);
  EXPECT_EQ(hit->boundsIn(button.get()), (rt::Rect{-100, -40, 200, 80}));
  // With its children shut off from the pointer, the hit area is itself the target of a touch,
  // which the pick below confirms.
  EXPECT_FALSE(hit->asContainer()->mouseChildren());
  EXPECT_EQ(runtime.pointer().pick(320, 500), hit);
}

TEST_F(ButtonFixture, PressShrinksReleaseActsThenSounds) {
  runtime.trace().setRecording(true);
  registerButton();
  runtime.advanceMs(200);
  runtime.pointer().press(320, 500);
  runtime.advanceMs(5);
  auto hit = button->childAt(1);
  EXPECT_DOUBLE_EQ(button->scaleX(), 0.9);
  // The inverse of the button's scale: 0.9 times 1 / 0.9 is 1, so the hit area does not shrink
  // with the art.
  EXPECT_DOUBLE_EQ(hit->scaleX(), 1 / 0.9);
  // x = 419 is inside the full button, which ends at 420, but outside the shrunk art, which ends
  // at 410.
  EXPECT_EQ(runtime.pointer().pick(319 + 100, 500), hit) << "the hit area keeps its size on screen";
  runtime.pointer().release(320, 500);
  EXPECT_TRUE(actions.empty()) << "the action waits its millisecond";
  runtime.advanceMs(5);
  EXPECT_EQ(actions.size(), 1u);
  EXPECT_DOUBLE_EQ(button->scaleX(), 1);
  EXPECT_DOUBLE_EQ(hit->scaleX(), 1);
  EXPECT_EQ(buttonSounds(), 1);
  ASSERT_FALSE(runtime.trace().lines().empty());
  // The sound is the last line traced, so nothing recorded follows it.
  EXPECT_NE(runtime.trace().lines().back().find("sound.se.play name=SE_BUTTON"), std::string::npos);
  EXPECT_EQ(lastKey, 0) << "default key: none stored";
}

struct GuardCase {
  const char* label;
  double firstPressAt;  // ms after registration
  double gap;           // ms between the two press starts
  int actions;
};
// Found by googletest through the namespace of the type, so a case is printed by its label and not
// as raw bytes.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.label; }

class ButtonGuard : public ButtonFixture, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ButtonGuard, DoubleTapGuard) {
  const auto& c = GetParam();
  registerButton();
  runtime.advanceMs(c.firstPressAt);
  runtime.pointer().press(320, 500);
  runtime.advanceMs(20);
  runtime.pointer().release(320, 500);
  // The gap runs from press start to press start, so the 20 ms already spent holding the first
  // press are taken off.
  runtime.advanceMs(c.gap - 20);
  runtime.pointer().press(320, 500);
  runtime.advanceMs(20);
  // Looks at the second press while it is held. It shrinks the button if it was accepted, which is
  // so when both presses act or when the first fell inside the registration guard. For 200 and 60
  // it was dropped, so the scale stays 1.0.
  EXPECT_DOUBLE_EQ(button->scaleX(), c.actions == 2 || c.firstPressAt < 100 ? 0.9 : 1.0) << c.label;
  runtime.pointer().release(320, 500);
  runtime.advanceMs(5);
  EXPECT_EQ(int(actions.size()), c.actions) << c.label;
  EXPECT_EQ(buttonSounds(), c.actions) << c.label;
  EXPECT_DOUBLE_EQ(button->scaleX(), 1.0) << c.label;
}

// The guard ends at exactly 100 ms: a gap of 60 is dropped, 100 is accepted. The last case holds
// the first press against the moment of registration instead of an earlier press.
INSTANTIATE_TEST_SUITE_P(Presses, ButtonGuard,
                         ::testing::Values(GuardCase{"two presses 60 ms apart: the second is dropped", 200, 60, 1},
                                           GuardCase{"exactly 100 ms apart: both act", 200, 100, 2},
                                           GuardCase{"150 ms apart: both act", 200, 150, 2},
                                           GuardCase{"first press 50 ms after registration is dropped", 50, 200, 1}));

TEST_F(ButtonFixture, RollOutRestoresWithoutActionOrSound) {
  registerButton();
  runtime.advanceMs(200);
  runtime.pointer().press(320, 500);
  runtime.advanceMs(5);
  EXPECT_DOUBLE_EQ(button->scaleX(), 0.9);
  // Leaves the button with the finger still down, which restores the scale and gives up the press.
  runtime.pointer().move(10, 10);
  runtime.advanceMs(5);
  EXPECT_DOUBLE_EQ(button->scaleX(), 1.0);
  runtime.pointer().release(10, 10);
  runtime.advanceMs(5);
  EXPECT_TRUE(actions.empty());
  EXPECT_EQ(buttonSounds(), 0);
}

TEST_F(ButtonFixture, SoundChoiceKeyAndRemoval) {
  registerButton(2);
  buttons().changeSoundEfect(button, "");
  runtime.advanceMs(200);
  tap();
  EXPECT_EQ(actions.size(), 1u);
  EXPECT_EQ(lastKey, 2);
  // Checks the whole call list and not buttonSounds(), so a sound of another name would be caught
  // too.
  EXPECT_TRUE(runtime.fakeSound()->calls().empty()) << "the empty name is a silent press";

  buttons().changeSoundEfect(button, "SE_CAMERA");
  runtime.advanceMs(200);
  tap();
  ASSERT_FALSE(runtime.fakeSound()->calls().empty());
  EXPECT_EQ(runtime.fakeSound()->calls().back().sound, "SE_CAMERA");

  buttons().removeEventListenerAll(button);
  runtime.advanceMs(200);
  tap();
  EXPECT_EQ(actions.size(), 2u);
  EXPECT_DOUBLE_EQ(button->scaleX(), 1.0);

  // Registered again: a fresh button with the default sound.
  registerButton();
  runtime.advanceMs(200);
  tap();
  EXPECT_EQ(actions.size(), 3u);
  // Three taps have acted, but the first was silent and the second played SE_CAMERA, so this one
  // is the first default sound.
  EXPECT_EQ(buttonSounds(), 1);
  // The art, the first hit area and the new one.
  EXPECT_EQ(button->numChildren(), 3u) << "the old hit area stays inside";
}

TEST_F(ButtonFixture, ButtonTakenDownMidPressDoesNotStayShrunk) {
  registerButton();
  runtime.advanceMs(200);
  runtime.pointer().press(320, 500);
  runtime.advanceMs(5);
  ASSERT_DOUBLE_EQ(button->scaleX(), 0.9);
  // The popup closes while the finger is still down: no release will reach this button.
  buttons().removeEventListenerAll(button);
  // The clock has not moved since the removal, so the removal itself restores both scales and
  // waits for no event.
  EXPECT_DOUBLE_EQ(button->scaleX(), 1.0);
  EXPECT_DOUBLE_EQ(button->childAt(1)->scaleX(), 1.0);
  runtime.pointer().release(320, 500);
  runtime.advanceMs(5);
  // Registered again, it takes the true rest scale.
  registerButton();
  runtime.advanceMs(200);
  tap();
  // Had the second registration taken 0.9 as the rest scale, the tap would have ended there.
  EXPECT_DOUBLE_EQ(button->scaleX(), 1.0);
  EXPECT_EQ(actions.size(), 1u);
}

TEST_F(ButtonFixture, PressDeliveredAfterRemovalDoesNotShrink) {
  registerButton();
  runtime.advanceMs(200);
  runtime.pointer().press(320, 500);
  buttons().removeEventListenerAll(button);  // within the press's millisecond
  // The deferred press comes due here, after the button is gone, and must leave the scale alone.
  runtime.advanceMs(5);
  EXPECT_DOUBLE_EQ(button->scaleX(), 1.0);
  runtime.pointer().release(320, 500);
  runtime.advanceMs(5);
  EXPECT_TRUE(actions.empty());
}

// The sound follows the action, so it has to play even though the action has just taken away the
// button's records.
TEST_F(ButtonFixture, ActionThatRemovesItsOwnButtonStillSounds) {
  buttons().addEventListenerDownUp(
      button, [this](const rt::PointerEvent&) {
        actions.push_back(1);
        buttons().removeEventListenerAll(button);
      },
      0.9);
  runtime.advanceMs(200);
  tap();
  EXPECT_EQ(actions.size(), 1u);
  EXPECT_EQ(buttonSounds(), 1);
  EXPECT_TRUE(buttons().hitRecords().empty());
}

TEST_F(ButtonFixture, ManagerGoneBeforeTheDeferredCallIsNotReached) {
  registerButton();
  runtime.advanceMs(200);
  runtime.pointer().press(320, 500);
  runtime.pointer().release(320, 500);
  // Destroys the manager while the release is still waiting its millisecond, so the deferred call
  // has to notice that its owner is gone.
  main->buttonManager.reset();
  runtime.advanceMs(5);
  EXPECT_TRUE(actions.empty());
}

}  // namespace
