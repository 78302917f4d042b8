/*
 * Answers three POST routes that hand a save to another device: one issues a code pair, one stores
 * the uploaded bytes under it, one cancels it. Each handler checks its request, then lets the
 * shared TransferStore decide, and replies with a form-encoded body. Refusals also carry status
 * 200, so a client has to read res_stat to tell them apart.
 */
#include <algorithm>

#include "endpoints.h"

namespace devserver {

namespace {

Reply ng(const std::string& reason) { return Reply{200, buildForm({{"res_stat", "ng"}, {"reason", reason}})}; }

// Nine digits at most keeps the number inside a 32-bit int. The empty check is needed because
// all_of is true for an empty range.
bool isDigits(const std::string& s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isUserId(const std::string& s) {
  return s.size() == 16 &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

std::string get(const Request& req, const std::string& name) { return field(req.form, name).value_or(""); }

}  // namespace

// The handlers keep a reference to the store, so it must outlive them.
void addTransferEndpoints(PortalServer& server, TransferStore& store) {
  server.route("/ikou_ver2/get_savekey.php", [&store](const Request& req) {
    if (req.method != "POST") return ng("method");
    std::string app = get(req, "app_id");
    if (!isDigits(app)) return ng("app_id");
    if (!isUserId(get(req, "pm_user_id"))) return ng("pm_user_id");
    auto c = store.issue(app);
    return Reply{200, buildForm({{"res_stat", "ok"}, {"savekey", c.savekey}, {"rand_id", c.randId}})};
  });

  server.route("/ikou_ver2/save_json.php", [&store](const Request& req) {
    if (req.method != "POST") return ng("method");
    std::string app = get(req, "app_id");
    std::string key = get(req, "savekey");
    std::string id = get(req, "rand_id");
    if (!isDigits(app)) return ng("app_id");
    auto bytes = base64Decode(get(req, "jsonStr"));
    if (!bytes || bytes->empty()) return ng("jsonStr");
    // An unknown key, a mismatched rand_id or app_id and a failed disk write all end in this one
    // reason.
    if (!store.upload(key, id, app, *bytes)) return ng("savekey");
    return Reply{200, buildForm({{"res_stat", "ok"}, {"savekey", key}, {"rand_id", id}})};
  });

  server.route("/ikou_ver2/save_can.php", [&store](const Request& req) {
    if (req.method != "POST") return ng("method");
    if (!store.cancel(get(req, "savekey"), get(req, "rand_id"), get(req, "app_id"))) return ng("savekey");
    return Reply{200, buildForm({{"res_stat", "ok"}})};
  });
}

}  // namespace devserver
