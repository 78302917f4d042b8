/*
 * Carries one sound through play, repeat, fade, pause and stop on a platform channel. _play()
 * starts a single repetition, and onPlaybackComplete() starts the next until the loop count is
 * reached. Fades are tables of gains, one entry per 100 ms, which sound_loop() walks as the
 * playback position advances. Stop and pause both go through releaseChannel(), which saves the
 * position and takes the sound out of the manager's cache.
 */
#include "game/system/MySound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/system/MySoundManager.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

MySound::MySound(MySoundManager& manager, std::string name, std::string soundClass, double start, int loopCount,
                 double volume, bool music)
    : mySoundManager(manager),
      namae(std::move(name)),
      SoundClass(std::move(soundClass)),
      defVol(volume),
      startTime(start),
      loops(std::max(1, loopCount)),
      music_(music) {}

void MySound::trace(const char* event, int extraMs, const char* extraKey) {
  auto& t = mySoundManager.runtime().trace();
  if (!t.active()) return;
  if (extraKey) t.event(event, {{"name", namae}, {extraKey, std::to_string(extraMs)}});
  else t.event(event, {{"name", namae}});
}

void MySound::setVolume(double v) {
  nowVol = v;
  if (soundChannel) mySoundManager.runtime().sound().setGain(soundChannel, v);
}

double MySound::fadeStepVolume() const {
  if (fadeArray.empty()) return defVol;
  // The clamp keeps a step count past the table on its last entry: with 11 entries, step 14 reads
  // index 10.
  return fadeArray[std::size_t(std::clamp(fadeCnt, 0, int(fadeArray.size()) - 1))];
}

void MySound::_play(int msec) {
  auto& playback = mySoundManager.runtime().sound();
  if (!sound) {
    // Loaded on demand; a class the asset library lacks is worth one line in the log, the
    // platform still gets the request (it may know sounds the library file does not list).
    sound = true;
    static bool warnedOnce = false;
    if (!mySoundManager.runtime().library().hasSound(SoundClass) && !warnedOnce) {
      warnedOnce = true;
      rt::logMessage("sound " + namae + ": the asset library has no sound " + SoundClass);
    }
  }
  if (soundChannel) {
    // Cutting our own playback: the platform reports no completion for a stop.
    playback.stop(soundChannel);
    soundChannel = 0;
  }

  double vol;
  // A muted start still gets a channel, at gain 0, but sets up no new fade-in.
  if (offFlg) {
    vol = 0;
  } else {
    if (!rePlayFlg) nowPos = 0;
    if (msec > 0) {
      vol = 0;
      fadeFlg = FADE_IN;
      fadeCnt = 0;
      fadeVol = defVol;
      // With 1000 ms and defVol 0.8 there are 10 steps, and entry 5 is 0.4. Below 100 ms fadeLen
      // is 0: the loop is skipped, so nothing is divided by zero, and the first step ends the fade
      // at defVol.
      fadeLen = msec / 100;
      fadeArray.assign(std::size_t(fadeLen) + 1, 0.0);
      for (int i = 1; i <= fadeLen; ++i) fadeArray[std::size_t(i)] = defVol * i / fadeLen;
    } else if (fadeFlg != 0) {
      // A resume or a repetition inside a fade goes on at the gain of the current step instead of
      // jumping to full volume.
      vol = fadeStepVolume();
    } else {
      vol = defVol;
    }
  }

  // Only the first playback after a resume starts at the saved position; rePlayFlg is cleared
  // below, so later repetitions begin at startTime.
  double at = rePlayFlg ? double(chudan_position) : startTime;
  soundChannel = playback.play(SoundClass, at, vol, 1);
  nowVol = vol;
  playFlg = soundChannel ? 1 : 0;
  rePlayFlg = 0;
  lastPlayTime = mySoundManager.runtime().clock().wallSeconds() * 1000.0;
}

void MySound::releaseChannel() {
  if (soundChannel) {
    auto& playback = mySoundManager.runtime().sound();
    // The position has to be read before the stop, while the channel is still running.
    chudan_position = int(playback.position(soundChannel));
    playback.stop(soundChannel);
    soundChannel = 0;
  }
  sound = false;
  mySoundManager.leaveCache(this);
}

void MySound::_stop() {
  // Taken before the flags are cleared, so that stopping an idle sound leaves no trace event.
  bool wasSounding = soundChannel != 0 || chudanFlg != 0;
  playFlg = 0;
  chudanFlg = 0;
  loop_cnt = 0;
  fadeFlg = 0;
  releaseChannel();
  if (wasSounding) trace("sound.stop");
}

void MySound::_stop_fade(int msec) {
  if (!soundChannel) {
    _stop();
    return;
  }
  fadeFlg = FADE_OUT;
  fadeCnt = 0;
  // Fades from the present gain, so one cut in during a fade-in does not jump. From 0.6 over 500
  // ms there are 5 steps, and entry 2 is 0.36.
  fadeVol = nowVol;
  fadeLen = std::max(0, msec / 100);
  fadeArray.assign(std::size_t(fadeLen) + 1, fadeVol);
  for (int i = 1; i <= fadeLen; ++i) fadeArray[std::size_t(i)] = std::max(0.0, fadeVol * (1.0 - double(i) / fadeLen));
}

void MySound::_chudan() {
  if (playFlg == 0) return;
  int keepFade = fadeFlg;
  // A pause is a stop that remembers where it was (position and fade step).
  playFlg = 0;
  loop_cnt = 0;
  releaseChannel();
  fadeFlg = keepFade;
  chudanFlg = 1;
  trace("sound.paused", chudan_position, "pos");
}

void MySound::_rePlay() {
  if (chudanFlg == 0) return;
  chudanFlg = 0;
  if (chudan_position >= 0) rePlayFlg = 1;
  trace("sound.resumed", rePlayFlg ? chudan_position : int(startTime), "pos");
  _play(0);
}

void MySound::sound_loop() {
  if (!soundChannel) return;
  auto& playback = mySoundManager.runtime().sound();
  // Position 230 ms gives slot 3. Frames within the same slot return below, so the fade moves at
  // most one step per slot, whatever the frame rate.
  int slot = int(std::ceil(playback.position(soundChannel) / 100.0));
  if (slot == nowPos) return;
  if (offFlg) {
    // Muted: held silent, and the fade waits until the sound is back on.
    if (nowVol != 0) setVolume(0);
    return;
  }
  nowPos = slot;
  ++fadeCnt;
  if (fadeFlg == FADE_OUT) {
    if (fadeCnt >= fadeLen) {
      // The current music ends through the manager, which also clears nowBGM; otherwise startBGM
      // would ignore a new request for the same name.
      if (mySoundManager.nowBGM == namae) mySoundManager.stopBGM();
      else _stop();
    } else {
      setVolume(fadeArray[std::size_t(fadeCnt)]);
    }
  } else if (fadeFlg == FADE_IN) {
    if (fadeCnt >= fadeLen) {
      setVolume(defVol);
      fadeFlg = 0;
    } else {
      setVolume(fadeArray[std::size_t(fadeCnt)]);
    }
  }
}

void MySound::onPlaybackComplete() {
  ++loop_cnt;
  // The last repetition gives up the channel only: the sound stays loaded, and an effect keeps its
  // place in the cache.
  if (loop_cnt >= loops) {
    soundChannel = 0;
    playFlg = 0;
    return;
  }
  soundChannel = 0;  // this playback has ended; the next repetition gets a new one
  _play(0);
}

void MySound::setOff(bool off) {
  offFlg = off ? 1 : 0;
  if (soundChannel) setVolume(off ? 0.0 : defVol);
}
