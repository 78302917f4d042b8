/*
 * Builds at most one ping per call and records it only once an answer arrives. `_install` reads
 * the store to choose between a first-install ping ("ini") and a daily one ("act"), or returns
 * without sending. `onAnswer` then writes the labels that the next `_install` compares with
 * today's date.
 */
#include "game/system/MyDB.h"

#include <ctime>
#include <random>

#include "game/main/Main.h"
#include "game/system/OutsideRequest.h"

std::string MyDB::dateLabel(double wallSeconds) {
  std::time_t t = static_cast<std::time_t>(wallSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[40];
  // `tm_year` counts from 1900 and `tm_mon` from 0, so 124 and 0 print as 2024-01. The zero
  // padding keeps labels equal in form, since they are compared as plain text.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return buf;
}

MyDB::MyDB() = default;
MyDB::~MyDB() = default;

void MyDB::_install(MySqlLite*) {
  Main* main = Main::getInstance();
  if (!main || install_chu == 1) return;
  std::string mode;
  if (main->storeInt("install") == 1) {
    std::string today = dateLabel(main->runtime().clock().wallSeconds());
    std::string installDate = main->storeGet("install_date_label").toString();
    if (main->storeGet("install_date_label").isNothing()) installDate.clear();
    // With yesterday's label stored, today's start sends "act"; a second start today finds equal
    // labels and returns. Without an install date nothing is sent, because the "act" URL has to
    // carry it.
    if (main->storeGet("active_label").toString() != today && !installDate.empty()) mode = "act";
    else return;
  } else {
    mode = "ini";
  }
  if (main->domain.empty()) return;  // offline build: nothing to tell
  // Raised before the send, so another call returns at the top while this ping waits. Both the
  // answer and the failure handler lower it again.
  install_chu = 1;
  static std::mt19937 rng{std::random_device{}()};
  std::string url = main->portalUrl("/install/" + Main::appPrefix + "_install.php") +
                    "?ram=" + std::to_string(std::uniform_int_distribution<int>(1, 99999)(rng)) +
                    "&os=" + (main->isIOS() ? "1" : "2") + "&mode=" + mode + "&app_id=" + std::to_string(Main::appID);
  if (mode == "act") url += "&install_date=" + main->storeGet("install_date_label").toString();
  // One attempt a run: any answer counts as delivered; a failure waits for the next start.
  request_ = std::make_unique<OutsideRequest>(
      OutsideRequest::Options{"install", 30000, 0, true}, [url] { return url; },
      [this](const std::string&) {
        onAnswer();
        return OutsideRequest::Verdict::Done;
      },
      [this] { install_chu = 0; });
  request_->send();
}

void MyDB::onAnswer() {
  install_chu = 0;
  Main* main = Main::getInstance();
  std::string today = dateLabel(main->runtime().clock().wallSeconds());
  // Only the first answer writes the install date; later "act" answers move just the active label.
  if (main->storeInt("install") == 0) {
    main->storeSet("install", 1);
    main->storeSet("install_date_label", today);
  }
  main->storeSet("active_label", today);
  main->storeFlush();
}
