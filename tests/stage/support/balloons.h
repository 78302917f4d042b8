#pragma once
// The two playground stages and their five balloons: the tap area, the clip that shows each
// balloon and the one that bursts it, numbered 1 to 5 as the stages number them.
#include <gtest/gtest.h>

#include "support/stage_items.h"

namespace playfix {

inline const char* const kBalloonArea[] = {"", "_balloonYellowHitAreaMC", "_balloonPurpleHitAreaMC",
                                           "_balloonBlueHitAreaMC", "_balloonRedHitAreaMC", "_balloonOrangeHitAreaMC"};
inline const char* const kBalloonShown[] = {"", "_mobuLeftTaikiMC", "_balloonPurpleMC", "_balloonBlueMC",
                                            "_balloonRedMC", "_mobuRightTaikiMC"};
inline const char* const kBalloonPop[] = {"", "_mobuLeftDivideMC", "_balloonDividePurpleMC", "_balloonDivideBlueMC",
                                          "_balloonDivideRedMC", "_mobuRightDivideMC"};

template <class Stage, int StageNo>
class BalloonPlay : public StageItemPlay<Stage, StageNo, 3> {
 protected:
  // Balloon `n` tapped: it bursts, once, with its sound.
  void pop(int n) {
    SCOPED_TRACE(kBalloonArea[n]);
    ASSERT_TRUE(this->clip(kBalloonArea[n]).visible());
    int heard = this->callsSinceEntry("play", "SE_BALLUUN_DIVIDE");
    int started = this->playsSinceEntry("SE_BALLUUN_DIVIDE");
    this->tapObject(kBalloonArea[n]);
    EXPECT_TRUE(this->stage->balloonPopped(n));
    EXPECT_FALSE(this->clip(kBalloonArea[n]).visible()) << "each balloon pops once";
    EXPECT_FALSE(this->clip(kBalloonShown[n]).visible());
    EXPECT_FALSE(this->clip(kBalloonShown[n]).isPlaying());
    EXPECT_TRUE(this->clip(kBalloonPop[n]).visible());
    EXPECT_EQ(this->callsSinceEntry("play", "SE_BALLUUN_DIVIDE"), heard + 1);
    EXPECT_EQ(this->playsSinceEntry("SE_BALLUUN_DIVIDE"), started + 1) << "from its beginning";
  }
};

}  // namespace playfix
