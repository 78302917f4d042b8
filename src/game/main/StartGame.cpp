/*
 * Puts Main on the stage before build, so start-up already runs on a displayed root.
 */
#include "game/main/StartGame.h"

#include "game/main/Main.h"

std::shared_ptr<Main> startGame(rt::Runtime& runtime, const GameSettings& settings) {
  auto main = std::make_shared<Main>(runtime);
  runtime.stage().addChild(main);
  main->build(settings);
  return main;
}
