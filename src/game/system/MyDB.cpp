#include "game/system/MyDB.h"

#include <ctime>
#include <random>

#include "game/main/Main.h"

std::string MyDB::dateLabel(double wallSeconds) {
  std::time_t t = static_cast<std::time_t>(wallSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return buf;
}

MyDB::~MyDB() {
  if (!runtime_) return;
  if (install_chu) runtime_->http().cancel(request_);
  if (timer_) runtime_->timers().cancel(timer_);
}

void MyDB::_install(MySqlLite*) {
  Main* main = Main::getInstance();
  if (!main || install_chu == 1) return;
  runtime_ = &main->runtime();
  std::string mode;
  if (main->storeInt("install") == 1) {
    std::string today = dateLabel(main->runtime().clock().wallSeconds());
    std::string installDate = main->storeGet("install_date_label").toString();
    if (main->storeGet("install_date_label").isNothing()) installDate.clear();
    if (main->storeGet("active_label").toString() != today && !installDate.empty()) mode = "act";
    else return;
  } else {
    mode = "ini";
  }
  if (main->domain.empty()) return;  // offline build: nothing to tell
  install_chu = 1;
  static std::mt19937 rng{std::random_device{}()};
  rt::HttpRequest req;
  req.url = main->portalUrl("/install/" + Main::appPrefix + "_install.php") +
            "?ram=" + std::to_string(std::uniform_int_distribution<int>(1, 99999)(rng)) +
            "&os=" + (main->isIOS() ? "1" : "2") + "&mode=" + mode + "&app_id=" + std::to_string(Main::appID);
  if (mode == "act") req.url += "&install_date=" + main->storeGet("install_date_label").toString();
  req.timeoutMs = 30000;
  unsigned attempt = ++attempt_;
  request_ = main->runtime().http().send(req, [this, attempt](const rt::HttpResponse& r) {
    if (attempt != attempt_ || install_chu == 0) return;
    if (r.status > 0 && r.error.empty()) onAnswer();
    else onFailure();
  });
  timer_ = main->runtime().timers().setTimeout(30000, [this, attempt] {
    timer_ = 0;
    if (attempt != attempt_ || install_chu == 0) return;
    if (Main* m = Main::getInstance()) m->runtime().http().cancel(request_);
    onFailure();
  });
}

void MyDB::onAnswer() {
  install_chu = 0;
  Main* main = Main::getInstance();
  if (timer_) main->runtime().timers().cancel(timer_);
  timer_ = 0;
  std::string today = dateLabel(main->runtime().clock().wallSeconds());
  if (main->storeInt("install") == 0) {
    main->storeSet("install", 1);
    main->storeSet("install_date_label", today);
  }
  main->storeSet("active_label", today);
  main->storeFlush();
}

void MyDB::onFailure() {
  install_chu = 0;
  Main* main = Main::getInstance();
  if (main && timer_) main->runtime().timers().cancel(timer_);
  timer_ = 0;
}
