#include "desktop/desktop_extensions.h"

#include <chrono>
#include <fstream>
#include <random>

#include "desktop/video_ads.h"
#include "runtime/log.h"

namespace desktop {

namespace {

using Kind = VideoAds::Kind;

// The common part of every desktop context: a disposed one refuses calls, and status events
// are sent between frames (never inside a call).
class Context : public rt::ExtensionContext {
 public:
  explicit Context(rt::Runtime& runtime) : runtime_(runtime), alive_(std::make_shared<bool>(true)) {}
  ~Context() override { *alive_ = false; }
  nlohmann::json call(const std::string& fn, const nlohmann::json& args) override {
    if (disposed_) throw rt::ExtensionError("context disposed");
    return handle(fn, args);
  }
  void dispose() override { disposed_ = true; }

 protected:
  virtual nlohmann::json handle(const std::string& fn, const nlohmann::json& args) = 0;
  static std::string arg(const nlohmann::json& args, std::size_t i = 0) {
    return args.is_array() && args.size() > i && args[i].is_string() ? args[i].get<std::string>() : std::string();
  }
  void post(const std::string& code, const std::string& level = "") {
    std::weak_ptr<bool> alive = alive_;
    runtime_.timers().setTimeout(0, [this, alive, code, level] {
      auto a = alive.lock();
      if (!a || !*a || disposed_) return;
      if (auto h = onStatus) h(code, level);  // a copy: the handler may replace itself
    });
  }
  // Sent now: the caller is itself a report that came between frames.
  void sendNow(const std::string& code, const std::string& level = "") {
    if (disposed_) return;
    if (auto h = onStatus) h(code, level);  // a copy: the handler may replace itself
  }
  std::weak_ptr<bool> alive() const { return alive_; }

  rt::Runtime& runtime_;
  bool disposed_ = false;

 private:
  std::shared_ptr<bool> alive_;
};

// The maker's iOS bridge: units are bound once, events carry the unit id.
class MaxBridgeContext : public Context {
 public:
  MaxBridgeContext(rt::Runtime& r, std::shared_ptr<VideoAds> ads) : Context(r), ads_(std::move(ads)) {}

 protected:
  nlohmann::json handle(const std::string& fn, const nlohmann::json& args) override {
    if (fn == "initialize") post("DID_INITIALIZE_SDK");
    else if (fn == "initInterstitialAd") interUnit_ = arg(args);
    else if (fn == "initRewardedAd") rewardUnit_ = arg(args);
    else if (fn == "loadInterstitialAd") ads_->load(Kind::Interstitial, interUnit_, report());
    else if (fn == "loadRewardedAd") ads_->load(Kind::Reward, rewardUnit_, report());
    else if (fn == "isReadyInterstitialAd") return ads_->isReady(Kind::Interstitial);
    else if (fn == "isReadyRewardedAd") return ads_->isReady(Kind::Reward);
    else if (fn == "showInterstitialAd") ads_->show(Kind::Interstitial, report());
    else if (fn == "showRewardedAd") ads_->show(Kind::Reward, report());
    else if (fn == "isMuted") return false;
    return nullptr;
  }

 private:
  VideoAds::Report report() {
    std::weak_ptr<bool> alive = this->alive();
    return [this, alive](Kind, const std::string& unit, const std::string& what) {
      auto a = alive.lock();
      if (!a || !*a) return;
      static const std::map<std::string, std::string> kTypes = {
          {"loaded", "DID_LOAD"},           {"loadFailed", "DID_FAIL_TO_LOAD"},
          {"displayed", "DID_DISPLAY"},     {"started", "DID_START_REWARDED_VIDEO"},
          {"completed", "DID_COMPLETE_REWARDED_VIDEO"}, {"reward", "DID_REWARD_USER"},
          {"hidden", "DID_HIDE"},           {"displayFailed", "DID_FAIL_TO_DISPLAY"}};
      auto it = kTypes.find(what);
      // The unit id came from the portal: a text that is not UTF-8 must not stop the event.
      if (it != kTypes.end())
        sendNow(it->second, nlohmann::json{{"adUnitID", unit}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    };
  }
  std::shared_ptr<VideoAds> ads_;
  std::string interUnit_, rewardUnit_;
};

// The mediation SDK's own extension: loads name their unit; one listener per event kind.
class MediationContext : public Context {
 public:
  MediationContext(rt::Runtime& r, std::shared_ptr<VideoAds> ads) : Context(r), ads_(std::move(ads)) {}

 protected:
  nlohmann::json handle(const std::string& fn, const nlohmann::json& args) override {
    if (fn == "loadRewardedAd") ads_->load(Kind::Reward, arg(args), report());
    else if (fn == "loadInterstitial") ads_->load(Kind::Interstitial, arg(args), report());
    else if (fn == "isRewardedAdReady") return ads_->isReady(Kind::Reward);
    else if (fn == "isInterstitialReady") return ads_->isReady(Kind::Interstitial);
    else if (fn == "showRewardedAd") ads_->show(Kind::Reward, report());
    else if (fn == "showInterstitial") ads_->show(Kind::Interstitial, report());
    return nullptr;  // initSdk, setListener: nothing to do here
  }

 private:
  VideoAds::Report report() {
    std::weak_ptr<bool> alive = this->alive();
    return [this, alive](Kind kind, const std::string&, const std::string& what) {
      auto a = alive.lock();
      if (!a || !*a) return;
      std::string prefix = kind == Kind::Reward ? "rewarded." : "interstitial.";
      if (kind == Kind::Interstitial && (what == "started" || what == "completed" || what == "reward")) return;
      std::string code = what == "reward" ? "granted" : what;
      sendNow(prefix + code);
    };
  }
  std::shared_ptr<VideoAds> ads_;
};

// The advertising id: tracking needs no consent here, and the id is kept for this install.
class AdIdContext : public Context {
 public:
  AdIdContext(rt::Runtime& r, std::string id) : Context(r), id_(std::move(id)) {}

 protected:
  nlohmann::json handle(const std::string& fn, const nlohmann::json&) override {
    if (fn == "status") return "authorized";
    if (fn == "fetchId") post("id", id_);
    return nullptr;
  }

 private:
  std::string id_;
};

// Remote notifications: one style is supported and a subscription gives this install's token.
class PushContext : public Context {
 public:
  PushContext(rt::Runtime& r, std::string token) : Context(r), token_(std::move(token)) {}

 protected:
  nlohmann::json handle(const std::string& fn, const nlohmann::json&) override {
    if (fn == "supportedStyles") return 1;
    if (fn == "subscribe") post("token", token_);
    return nullptr;
  }

 private:
  std::string token_;
};

// The analytics SDK: each event one JSON line.
class AnalyticsContext : public Context {
 public:
  AnalyticsContext(rt::Runtime& r, DesktopExtensions& owner) : Context(r), owner_(owner) {}

 protected:
  nlohmann::json handle(const std::string& fn, const nlohmann::json& args) override {
    if (fn == "initializeApp") return true;
    if (fn == "logEvent") {
      nlohmann::json params = args.is_array() && args.size() > 1 && args[1].is_object() ? args[1] : nlohmann::json::object();
      owner_.appendAnalytics({{"service", "analytics"}, {"event", arg(args)}, {"params", params}});
      return true;
    }
    return nullptr;
  }

 private:
  DesktopExtensions& owner_;
};

// The attribution SDK: each call one JSON line, without its arguments (the token is a
// secret and never written).
class AttributionContext : public Context {
 public:
  AttributionContext(rt::Runtime& r, DesktopExtensions& owner) : Context(r), owner_(owner) {}

 protected:
  nlohmann::json handle(const std::string& fn, const nlohmann::json&) override {
    owner_.appendAnalytics({{"service", "attribution"}, {"call", fn}});
    return nullptr;
  }

 private:
  DesktopExtensions& owner_;
};

std::string randomHex(std::size_t n) {
  static std::mt19937_64 rng{std::random_device{}()};
  const char* digits = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += digits[rng() % 16];
  return s;
}

const char* kMax = "jp.pondmark.Max";
const char* kMediation = "max.mediation";
const char* kAdId = "ad.identifier";
const char* kPush = "push.notifications";
const char* kAnalytics = "firebase.analytics";
const char* kAttribution = "jp.pondmark.Tenjin";

}  // namespace

DesktopExtensions::DesktopExtensions(rt::Runtime& runtime, Options options)
    : runtime_(runtime), options_(std::move(options)), videos_(std::make_shared<VideoAds>(runtime, options_.videoBase)) {}

DesktopExtensions::~DesktopExtensions() = default;

std::shared_ptr<DesktopExtensions> DesktopExtensions::install(rt::Runtime& runtime, Options options) {
  auto e = std::make_shared<DesktopExtensions>(runtime, std::move(options));
  runtime.setExtensions(e);
  return e;
}

bool DesktopExtensions::isSupported(const std::string& id) const {
  if (id == kAnalytics || id == kAttribution) return !options_.analyticsLog.empty();
  return id == kMax || id == kMediation || id == kAdId || id == kPush;
}

std::shared_ptr<rt::ExtensionContext> DesktopExtensions::createContext(const std::string& id) {
  if (!isSupported(id)) return nullptr;
  if (id == kMax) return std::make_shared<MaxBridgeContext>(runtime_, videos_);
  if (id == kMediation) return std::make_shared<MediationContext>(runtime_, videos_);
  if (id == kAdId) {
    std::string v = installValue("adId");
    return std::make_shared<AdIdContext>(runtime_, v.substr(0, 8) + "-" + v.substr(8, 4) + "-" + v.substr(12, 4) +
                                                       "-" + v.substr(16, 4) + "-" + v.substr(20, 12));
  }
  if (id == kPush) return std::make_shared<PushContext>(runtime_, installValue("pushToken") + installValue("pushToken2"));
  if (id == kAnalytics) return std::make_shared<AnalyticsContext>(runtime_, *this);
  return std::make_shared<AttributionContext>(runtime_, *this);
}

std::string DesktopExtensions::installValue(const std::string& key) {
  // Kept in the runtime's object store, so the same install keeps the same value.
  auto& objects = runtime_.objects();
  nlohmann::json stored = objects.load("desktop_install");
  if (!stored.is_object()) stored = nlohmann::json::object();
  auto it = stored.find(key);
  if (it != stored.end() && it->is_string() && it->get<std::string>().size() == 32) return it->get<std::string>();
  std::string v = randomHex(32);
  stored[key] = v;
  objects.save("desktop_install", stored);
  return v;
}

void DesktopExtensions::appendAnalytics(const nlohmann::json& line) {
  if (options_.analyticsLog.empty()) return;
  std::ofstream out(options_.analyticsLog, std::ios::app | std::ios::binary);
  if (!out) {
    rt::logMessage("analytics: cannot write " + options_.analyticsLog);
    return;
  }
  nlohmann::json l = line;
  l["time"] = runtime_.clock().wallSeconds();
  out << l.dump() << '\n';
}

}  // namespace desktop
