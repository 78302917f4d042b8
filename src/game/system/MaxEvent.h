#pragma once
#include <string>

// An event of the iOS mediation bridge: its type and the unit id of the video it concerns.
struct MaxEvent {
  static constexpr const char* DID_INITIALIZE_SDK = "DID_INITIALIZE_SDK";
  static constexpr const char* DID_LOAD = "DID_LOAD";
  static constexpr const char* DID_FAIL_TO_LOAD = "DID_FAIL_TO_LOAD";
  static constexpr const char* DID_DISPLAY = "DID_DISPLAY";
  static constexpr const char* DID_CLICK = "DID_CLICK";
  static constexpr const char* DID_HIDE = "DID_HIDE";
  static constexpr const char* DID_FAIL_TO_DISPLAY = "DID_FAIL_TO_DISPLAY";
  static constexpr const char* DID_START_REWARDED_VIDEO = "DID_START_REWARDED_VIDEO";
  static constexpr const char* DID_REWARD_USER = "DID_REWARD_USER";
  static constexpr const char* DID_COMPLETE_REWARDED_VIDEO = "DID_COMPLETE_REWARDED_VIDEO";

  // Reads an event from the bridge's status event: the level is a JSON object of the fields
  // below, or the unit id alone.
  static MaxEvent fromStatus(const std::string& code, const std::string& level);

  std::string type;
  std::string adUnitID;
  std::string adNetworkName;
  std::string placement;
  int errorCode = 0;
  std::string errorMessage;
};
