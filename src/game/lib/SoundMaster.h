#pragma once
#include <memory>
#include <string>

#include "game/system/MySoundManager.h"

class Main;

// The app's one sound object: every effect ("SE_...") and piece of music ("BGM_...") is
// played through it by name. The constructor registers the whole sound table with the
// engine; the other operations forward to it, adding the default fade length.
class SoundMaster {
 public:
  static constexpr int DEFAULT_FADE_MS = 1000;

  explicit SoundMaster(Main* main);

  void playSE(const std::string& name) { sm->playSE(name); }
  void stopSE(const std::string& name) { sm->stopSE(name); }
  void stopSEAll() { sm->stopSEAll(); }
  void chudanSEAll() { sm->chudanSEAll(); }
  void rePlaySEAll() { sm->rePlaySEAll(); }
  void volOffSE() { sm->volOffSE(); }
  void volOnSE() { sm->volOnSE(); }

  void playBGM(const std::string& name) { sm->playBGM(name); }
  void playFadeBGM(const std::string& name, int msec = DEFAULT_FADE_MS) { sm->playFadeBGM(name, msec); }
  void stopBGM() { sm->stopBGM(); }
  void stopFadeBGM(int msec = DEFAULT_FADE_MS) { sm->stopFadeBGM(msec); }
  void chudanBGM() { sm->chudanBGM(); }
  void rePlayBGM() { sm->rePlayBGM(); }
  void volOffBGM() { sm->volOffBGM(); }
  void volOnBGM() { sm->volOnBGM(); }
  // Music and effects together.
  void setMuted(bool muted) {
    if (muted) {
      volOffBGM();
      volOffSE();
    } else {
      volOnBGM();
      volOnSE();
    }
  }

  // Applies the stored sound-off setting (store key "soundFlg": 1 mutes music and effects).
  void muteSet();

  // The engine, for what is not forwarded (the scene switch calls no_play_del_all on it).
  std::shared_ptr<MySoundManager> sm;

 private:
  Main* main_;
};
