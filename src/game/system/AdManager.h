#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/bitmap_data.h"

class Main;
class Ad;
class AD_NG;
class BaseInterAdMC;
class AdOverlay;

// Owner of everything shown as web-page advertising: the ad slots, the exclusion list, the
// static interstitial and the two own-app overlays; keeps the interstitial clocks that the
// scene switcher and the resume share, and brackets every full-screen video.
class AdManager {
 public:
  using InterHook = std::function<void(bool video, int reason)>;

  AdManager(Main* main, std::string domain, int appID, std::string appPrefix, std::string vNo);
  ~AdManager();

  void useJishaZengamen(double alpha = 0.6);
  void useJishaWall(rt::BitmapDataPtr haikei, rt::BitmapDataPtr closeBtn, rt::BitmapDataPtr title);
  void useInterAdMC(InterHook start, InterHook end);
  std::shared_ptr<Ad> addFotter();
  std::shared_ptr<Ad> addRectangle(int width = 600);

  bool sinsaCheck() const { return checkOKFlg == 1; }
  bool _is_disp_interAdMC() const;
  bool _is_disp_jishaZengamen() const;
  bool _is_disp_jishaWall() const;
  // A full-screen video is on screen (from `_videoStart` to `_videoEnd`): no ad view shows.
  bool _is_disp_video() const { return videoDispFlg == 1; }
  std::int64_t getLastInterSec() const;
  int getLastInterChangeCnt() const { return kirikaeCntNow; }

  void _start_jishaZengamen();
  void _stop_jishaZengamen();
  void _start_jishaWall();
  void _stop_jishaWall();
  bool _start_interAdMC();
  void _stop_interAdMC();

  void _adChudanAll();
  void _adActiveAll();
  void _adReloadAll();
  void _adStopAll();

  void warapCallInterFunctionStart(bool video, int reason);
  void wrapCallInterFunctionEnd();

  void _videoStart();
  void _videoEnd();
  void _videoLeft() {}

  // The page address of a slot kind ("_fotter.php", "_600_500.php"), without per-load keys.
  std::string pageUrl(const std::string& file, const std::string& width = "") const;

  int reload_sec = 60;
  int airVer = 0;
  std::vector<std::shared_ptr<Ad>> adArr;
  std::shared_ptr<AD_NG> adNG;
  int checkOKFlg = 0;
  std::shared_ptr<BaseInterAdMC> interAdMC;
  // The own-app overlays. `makeZengamen` and `makeWall` build them on demand (the library's
  // `Zengamen` and `Appjisha`); tests put their own.
  std::shared_ptr<AdOverlay> jishaZengamen;
  std::shared_ptr<AdOverlay> jishaWall;
  std::function<std::shared_ptr<AdOverlay>()> makeZengamen;
  std::function<std::shared_ptr<AdOverlay>()> makeWall;
  int useJishaZengamenFlg = 0;
  double jishaZengamenHaikei_alpha = 0;
  int useJishaWallFlg = 0;
  rt::BitmapDataPtr wallhaikei, wallcolse_btn, walltitle;
  int zengamenCnt = 0;
  std::string ad_id;
  std::int64_t lastCMTime = 0;
  int kirikaeCntNow = 0;
  bool chudanFukkiOn = true;
  bool houchiOn = true;
  int houchiFPSCntMax = 0;
  int houchiFPSCntNow = 0;
  InterHook callInterFunctionStart;
  InterHook callInterFunctionEnd;
  bool interFlg = false;
  int interKubun = 0;
  int fukki_no_ad = 0;
  int auto_active_ng = 0;
  int videoDispFlg = 0;

 private:
  std::shared_ptr<Ad> makeSlot(const std::string& url, int w, int h);

  Main* main_;
  std::string domain_;
  int appID_;
  std::string appPrefix_;
  std::string vNo_;
};
