#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/system/MySound.h"
#include "runtime/frame_loop.h"

namespace rt {
class Runtime;
}

// The sound engine under the named registry: effects and music kept as MySound objects, one
// current piece of music with fades in 100 ms steps of playback, a cache of the effects played
// by name (at most cacheSEMax loaded; a sounding loop is never the one let go), pause and
// resume around a suspend, and mute. While the app is suspended every request but the two
// pause calls is dropped.
class MySoundManager {
 public:
  // Gains: VOLME_n is n / 100.
  static constexpr double VOLME_0 = 0.0, VOLME_10 = 0.1, VOLME_20 = 0.2, VOLME_30 = 0.3, VOLME_40 = 0.4,
                          VOLME_50 = 0.5, VOLME_60 = 0.6, VOLME_70 = 0.7, VOLME_80 = 0.8, VOLME_90 = 0.9,
                          VOLME_100 = 1.0, VOLME_110 = 1.1, VOLME_120 = 1.2, VOLME_130 = 1.3, VOLME_140 = 1.4,
                          VOLME_150 = 1.5, VOLME_160 = 1.6, VOLME_170 = 1.7, VOLME_180 = 1.8, VOLME_190 = 1.9,
                          VOLME_200 = 2.0, VOLME_210 = 2.1, VOLME_220 = 2.2, VOLME_230 = 2.3, VOLME_240 = 2.4,
                          VOLME_250 = 2.5;

  explicit MySoundManager(rt::Runtime& runtime);
  ~MySoundManager();
  MySoundManager(const MySoundManager&) = delete;
  MySoundManager& operator=(const MySoundManager&) = delete;

  void addSE(const std::string& name, const std::string& soundClass, double startTime, int loops, double volume);
  void addBGM(const std::string& name, const std::string& soundClass, double startTime, int loops, double volume);

  void playBGM(const std::string& name);
  void playFadeBGM(const std::string& name, int msec);
  void stopBGM();
  void stopFadeBGM(int msec);
  void chudanBGM();
  void rePlayBGM();
  void volOffBGM();
  void volOnBGM();

  void playSE(const std::string& name);
  void stopSE(const std::string& name);
  void stopSEAll();
  void chudanSEAll();
  void rePlaySEAll();
  void volOffSE();
  void volOnSE();

  // Scene change: releases every sound that is not playing (paused ones included).
  void no_play_del_all();

  // --- state
  std::string nowBGM;
  int cacheSEMax = 10;
  // Effects started by playSE and still loaded, oldest insertion first.
  std::vector<std::pair<std::string, MySound*>> cacheSEArray;

  MySound* findSE(const std::string& name) const;
  MySound* findBGM(const std::string& name) const;
  std::size_t seCount() const { return se_.list.size(); }
  std::size_t bgmCount() const { return bgm_.list.size(); }
  // Registration order.
  const std::vector<std::unique_ptr<MySound>>& seList() const { return se_.list; }
  const std::vector<std::unique_ptr<MySound>>& bgmList() const { return bgm_.list; }

  rt::Runtime& runtime() { return runtime_; }
  // Called by MySound at every stop.
  void leaveCache(const MySound* s);

 private:
  struct Registry {
    std::vector<std::unique_ptr<MySound>> list;
    std::unordered_map<std::string, MySound*> byName;
    MySound* find(const std::string& name) const;
  };

  bool suspended() const;
  void add(Registry& reg, bool music, const std::string& name, const std::string& soundClass, double startTime,
           int loops, double volume);
  void startBGM(const std::string& name, int msec);
  void onFrame();
  void onComplete(int channel);
  void traceMute(const char* kind, bool off);

  rt::Runtime& runtime_;
  Registry se_;
  Registry bgm_;
  rt::FrameLoop::HandlerId frameHandler_ = 0;
};
