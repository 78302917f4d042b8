#pragma once
#include <string>
#include <vector>

class MySoundManager;

// One registered sound (an effect or a piece of music). It loads its library sound on the
// first play and releases it at every stop, repeats itself up to its loop count and carries
// its fade. Only MySoundManager makes and drives it.
class MySound {
 public:
  MySound(MySoundManager& manager, std::string name, std::string soundClass, double startTime, int loops,
          double volume, bool music);
  MySound(const MySound&) = delete;
  MySound& operator=(const MySound&) = delete;

  // Starts a playback (a fade-in over msec when msec > 0), cutting one that runs.
  void _play(int msec = 0);
  void _stop();
  // Sets up a fade-out over msec; without a running playback the sound just stops.
  void _stop_fade(int msec);
  // Pause at the present position / resume there.
  void _chudan();
  void _rePlay();
  // One fade step, driven by the engine once a frame.
  void sound_loop();
  // The platform reports that the running playback ended by itself.
  void onPlaybackComplete();

  // Mute switch: the volume follows at once when a playback runs.
  void setOff(bool off);
  bool isMusic() const { return music_; }
  // A sound registered to repeat (a loop) whose playback runs now.
  bool isSoundingLoop() const { return loops > 1 && soundChannel != 0; }

  MySoundManager& mySoundManager;
  const std::string namae;
  const std::string SoundClass;
  // Whether the library sound is loaded (from the first play until the next stop).
  bool sound = false;
  // Platform channel of the running playback; 0 when none runs.
  int soundChannel = 0;
  double defVol = 1;
  double startTime = 0;
  int loops = 1;
  int loop_cnt = 0;
  int playFlg = 0;
  int offFlg = 0;
  int chudanFlg = 0;
  int chudan_position = -1;
  int rePlayFlg = 0;
  double lastPlayTime = 0;
  int nowPos = 0;
  int fadeFlg = 0;  // 0 none, 1 fading out, 2 fading in
  double fadeVol = 0;
  int fadeLen = 0;
  int fadeCnt = 0;
  std::vector<double> fadeArray;
  // Gain of the running playback as last set (the platform gives no reading of it).
  double nowVol = 0;

  static constexpr int FADE_OUT = 1;
  static constexpr int FADE_IN = 2;

 private:
  void setVolume(double v);
  double fadeStepVolume() const;
  void trace(const char* event, int extraMs = -1, const char* extraKey = nullptr);
  // The channel stops where it stands (its position kept) and the sound leaves the cache.
  void releaseChannel();

  bool music_;
};
