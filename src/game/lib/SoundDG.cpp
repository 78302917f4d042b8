/*
 * Looks up the sound-off flag, preferring the save store over the root object's copy, and has the
 * sound object apply the setting at start-up.
 */
#include "game/lib/SoundDG.h"

#include "game/lib/SoundMaster.h"
#include "game/main/Main.h"
#include "game/system/MySqlLite.h"

int SoundDG::storedSoundFlg(Main* main) {
  if (!main) return 0;
  if (main->so) {
    auto it = main->so->data.find("soundFlg");
    return it == main->so->data.end() ? 0 : it->second.toInt();  // absent counts as sound on
  }
  return main->soundFlg;
}

void SoundDG::regist(Main* main) {
  main_ = main;
  if (main && main->soundMaster) main->soundMaster->muteSet();
}
