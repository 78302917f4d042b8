#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/system/StoreValue.h"

namespace rt {
class Runtime;
}

// Base of the outside analytics services. Each service is switched on from the maker's
// server: one GET to the analytics switch host; only the answer "1" sets the service up.
// Failed requests are retried on a 15 s clock while the app is active, and parked while it
// is suspended until onActivate().
class AnalyticsBase {
 public:
  inline static const std::string ADD_OK = "1";
  inline static const std::string ADD_NO = "0";
  static constexpr double TIMEOUT_MS = 10000;
  static constexpr double RETRY_MS = 15000;

  explicit AnalyticsBase(std::string serviceName);
  virtual ~AnalyticsBase();
  AnalyticsBase(const AnalyticsBase&) = delete;
  AnalyticsBase& operator=(const AnalyticsBase&) = delete;

  // Called when the app comes back from a suspend.
  void onActivate();

  bool isSupport = false;
  bool isSetup = false;
  bool serverCheckChudanFlg = false;
  std::string checkUrl;

  const std::string& serviceName() const { return name_; }

 protected:
  // Builds checkUrl from the switch address; false when a language is given and the
  // device's language differs (the derived class then asks nothing).
  bool analyticsInit(const std::string& address, const std::string& language = "");
  void serverCheckStart();
  virtual void setUp() {}
  // Operating-system version: the third blank-separated word of the OS text as a number;
  // NaN when that word is no number, -1 when the text cannot be read.
  double getOSVersion() const;
  StoreValue getFromDB(const std::string& key, const StoreValue& def) const;
  void setForDB(const std::string& key, const StoreValue& value);
  void log(const std::string&) const {}

 private:
  void onReply(std::uint64_t attempt, int status, const std::string& body, const std::string& error);
  void onFailure();
  void startRetryClock();

  std::string name_;
  rt::Runtime* runtime_ = nullptr;
  // Deferred callbacks hold this weakly, so a reply after destruction is dropped.
  std::shared_ptr<AnalyticsBase*> self_;
  std::uint64_t attempts_ = 0;     // requests sent so far (numbers every attempt once)
  std::uint64_t attempt_ = 0;      // the request whose reply is listened for (0 none)
  std::uint64_t requestId_ = 0;    // the HTTP client's id of that request
  std::uint64_t timeoutTimer_ = 0;
  std::uint64_t sendTimer_ = 0;
  bool retrySubscribed_ = false;
};
