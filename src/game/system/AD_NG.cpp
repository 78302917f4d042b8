/*
 * Fetches the list of address fragments from the portal and keeps it in local storage.
 * Construction makes sure a well-formed stored list exists, sets up the request and sends it at
 * once. A reply goes through decodeList and then store, while get_ng_list reads the stored copy
 * afresh on each call. Readers thus have the list of an earlier run until a new one is saved.
 */
#include "game/system/AD_NG.h"

#include <random>

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "game/system/OutsideRequest.h"
#include "runtime/log.h"
#include "runtime/utf8.h"

namespace {
const char* kObject = "ng_ad_string";
}  // namespace

AD_NG::AD_NG(const std::string& host, Main* main) : main_(main) {
  (void)host;  // the portal host is the root's setting, read at each request
  url = main_->portalUrl("/api_v1/ad_ng_list.php");
  auto& objects = main_->runtime().objects();
  nlohmann::json stored = objects.load(kObject);
  if (!stored.is_object() || !stored.contains("ngArray") || !stored["ngArray"].is_array())
    objects.save(kObject, nlohmann::json{{"ngArray", nlohmann::json::array()}});
  request_ = std::make_unique<OutsideRequest>(
      OutsideRequest::Options{"ad_ng", 10000, 15000, false},
      [this]() -> std::string {
        // An empty address is returned as long as the domain is not set. Otherwise a number from 1
        // to 1000 is appended, so repeated requests seldom share an address.
        if (main_->domain.empty()) return {};
        static std::mt19937 rng{std::random_device{}()};
        return url + "?xram=" + std::to_string(std::uniform_int_distribution<int>(1, 1000)(rng));
      },
      [this](const std::string& body) {
        // Done is returned for an empty or oversized body too, so a useless reply is not a reason
        // to ask again.
        store(body);
        return OutsideRequest::Verdict::Done;
      });
  check_start();
}

// Defined here because destroying the unique_ptr needs the complete OutsideRequest, which the
// header only declares.
AD_NG::~AD_NG() = default;

int AD_NG::chudanFlg() const { return request_->parked() ? 1 : 0; }
bool AD_NG::done() const { return request_->done(); }

std::vector<std::string> AD_NG::get_ng_list() const {
  std::vector<std::string> out;
  nlohmann::json stored = main_->runtime().objects().load(kObject);
  // The shape is checked again although the constructor repairs it, since that save may have
  // failed. The result is then an empty list.
  if (stored.is_object() && stored.contains("ngArray") && stored["ngArray"].is_array())
    for (auto& e : stored["ngArray"])
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

void AD_NG::check_start() { request_->send(); }

AD_NG::Reply AD_NG::decodeList(const std::string& body) {
  Reply out;
  // Exactly 262144 bytes still pass; one more is refused before any text is looked at.
  if (body.size() > kMaxReplyBytes) {
    out.tooLarge = true;
    return out;
  }
  // An empty answer leaves the list of an earlier run.
  std::string text = MyUtil::trim(body);
  if (text.empty()) return out;
  // Set before the lines are read: a reply whose lines are all dropped still replaces the stored
  // list, with an empty one.
  out.store = true;
  std::size_t pos = 0;
  for (bool last = false; !last;) {
    // Only the pair "\r\n" separates lines; a lone "\n" stays inside its fragment.
    std::size_t next = text.find("\r\n", pos);
    last = next == std::string::npos;
    std::string line = text.substr(pos, last ? std::string::npos : next - pos);
    // On the last line next is npos and this sum wraps round, which does no harm because the loop
    // ends before pos is used again.
    pos = next + 2;
    // Fragments are host names and paths: a line that is not UTF-8 can be none of them.
    if (!rt::isUtf8(line)) {
      ++out.dropped;
      continue;
    }
    out.list.push_back(std::move(line));
  }
  return out;
}

void AD_NG::store(const std::string& body) {
  // Any answer ends the asking for this run.
  Reply reply = decodeList(body);
  if (reply.tooLarge)
    rt::logMessage("ad list: the reply is larger than " + std::to_string(kMaxReplyBytes / 1024) +
                   " KiB, not a list; the stored list stays");
  if (reply.dropped > 0)
    rt::logMessage("ad list: " + std::to_string(reply.dropped) + " line(s) that are not UTF-8 were left out");
  if (!reply.store) return;
  if (!main_->runtime().objects().save(kObject, nlohmann::json{{"ngArray", reply.list}}))
    rt::logMessage("ad list: the list could not be kept; the stored list stays");
}

void AD_NG::_fukki() { request_->unpark(); }
