#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The platform's advertising-id and tracking-consent service: the runtime's native extension
// "ad.identifier", or one a test plugs in through MyOptIn::platformExtension.
class IdfaExtension {
 public:
  enum class Status { NotDetermined, Authorized, Denied, Restricted };
  virtual ~IdfaExtension() = default;
  virtual Status status() const = 0;
  virtual void requestAuthorization() = 0;
  // Asks for the id; the answer comes through onId or onError.
  virtual void fetchId() = 0;
  std::function<void(const std::string& id)> onId;
  std::function<void()> onError;
  std::function<void(Status)> onStatusChange;
};

class NvPushIOS;

// Obtains the advertising id (asking for tracking consent first on iOS 14.5 and later) and
// passes every answer to the root's callback; starts the iOS push registration once.
class MyOptIn {
 public:
  using Callback = std::function<void(const std::string& id)>;
  static std::shared_ptr<IdfaExtension> platformExtension;

  MyOptIn();
  ~MyOptIn();

  void getIDFA(Callback cb);
  // The last id received; none until the first answer.
  const std::optional<std::string>& idfa() const { return _idfa; }
  void onActivate();
  void pushDisplay();
  // The operating-system version as a number (third word of the OS text); NaN when that
  // word is no number, -1 when there is none to read.
  static double getOSVersion(const std::string& osText);

  bool isSupportIDFA = false;
  int pushCnt = 0;
  // The push registration of this install, kept while its subscription is pending.
  std::shared_ptr<NvPushIOS> pushRegistration;

 private:
  void answer(const std::string& id);
  bool validId() const;

  std::shared_ptr<IdfaExtension> ext_;
  std::optional<std::string> _idfa;
  Callback IDFACompletionCallback;
  bool listening_ = false;
};
