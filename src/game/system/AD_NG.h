#pragma once
#include <cstddef>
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

  // What a reply of the list server gives: a list to store in place of the stored one, or
  // nothing (an empty reply, or one too large to be a list). Lines that are not UTF-8 (a
  // server answering in Shift-JIS) are left out of the list and counted.
  struct Reply {
    bool store = false;
    std::vector<std::string> list;
    std::size_t dropped = 0;
    bool tooLarge = false;
  };
  // A list of address fragments is small: a larger reply is not one.
  static constexpr std::size_t kMaxReplyBytes = 256 * 1024;
  static Reply decodeList(const std::string& body);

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
