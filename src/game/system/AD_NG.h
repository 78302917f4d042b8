#pragma once
#include <memory>
#include <string>
#include <vector>

class Main;
class OutsideRequest;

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
  // 1 while a retry waits for the next resume.
  int chudanFlg() const;
  bool done() const;

 private:
  void store(const std::string& body);

  Main* main_;
  std::unique_ptr<OutsideRequest> request_;
};
