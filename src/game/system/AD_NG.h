#pragma once
#include <string>
#include <vector>

#include "runtime/services.h"
#include "runtime/timers.h"

class Main;

// The list of address fragments whose navigations stay inside an ad view. Fetched once per
// run from the portal and kept in the runtime's local object "ng_ad_string" across runs.
class AD_NG {
 public:
  AD_NG(const std::string& host, Main* main);
  ~AD_NG();

  std::vector<std::string> get_ng_list() const;
  // Releases a retry that was parked while the app was suspended.
  void _fukki();
  void check_start();

  std::string url;
  int chudanFlg = 0;
  bool done() const { return done_; }

 private:
  void onReply(const rt::HttpResponse& r);
  void onFailure();

  Main* main_;
  rt::HttpClient::RequestId request_ = 0;
  bool inFlight_ = false;
  bool done_ = false;
  bool retrySubscribed_ = false;
  rt::TimerQueue::TimerId timeoutTimer_ = 0;
  rt::TimerQueue::TimerId sendTimer_ = 0;
  unsigned attempt_ = 0;
};
