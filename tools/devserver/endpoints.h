#pragma once
// The maker's endpoints, one group per function, added to a server by its owner.
#include "ad_pages.h"
#include "portal_server.h"
#include "transfer_store.h"

namespace devserver {

// "ikou_ver2/": get a save key, upload a save, cancel a transfer. Replies are form-encoded
// pairs with "res_stat" = "ok" or "ng" (with a "reason" on "ng").
void addTransferEndpoints(PortalServer& server, TransferStore& store);

// Pages and small answers the game fetches beside the transfer, enough for local play: the ad
// and own-app pages (AdPages, returned for switching their mode), the ad link exclusion list,
// the install ping, the contact and review pages.
std::shared_ptr<AdPages> addPortalPageEndpoints(PortalServer& server, const std::string& appPrefix);
inline constexpr const char* kNgListPath = "/api_v1/ad_ng_list.php";

// An exclusion list that is not UTF-8, as a careless or hostile server sends it: "shift-jis"
// (a Japanese server's host names), "latin-1", or "random" (4 KiB of random bytes, the same
// every time). Each but "random" also holds the local server's own fragments, in ASCII. False
// for any other name.
bool hostileNgList(const std::string& encoding, std::string& body);

// The outside services beside the pages: the video unit ids and the stand-in video of each
// unit ("/api_v1/max_video.php?unit=..."), the two analytics switches (both on) and the
// push registration. The same server stands for the analytics and push hosts.
void addServiceEndpoints(PortalServer& server);
inline constexpr const char* kRewardUnit = "local-reward";
inline constexpr const char* kInterUnit = "local-interstitial";
inline constexpr const char* kRewardUnitIos = "local-reward-ios";
inline constexpr const char* kInterUnitIos = "local-interstitial-ios";

}  // namespace devserver
