#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/system/OutsideRequest.h"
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
  // The switch's answer: on for "1" alone (trimmed of blanks and line ends, tabs kept); any
  // other text is off. `shown` is its start as the trace shows it (cleaned to UTF-8).
  struct Switch {
    bool on = false;
    std::string shown;
  };
  static Switch decodeSwitch(const std::string& body);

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

  // The switch's answer: "1" sets the service up; an error in the set-up is a failure.
  OutsideRequest::Verdict onAnswer(const std::string& body);

 private:
  std::string name_;
  rt::Runtime* runtime_ = nullptr;
  std::unique_ptr<OutsideRequest> request_;
};
