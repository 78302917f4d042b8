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

// The outside services beside the pages: the video unit ids and the stand-in video of each
// unit ("/api_v1/max_video.php?unit=..."), the two analytics switches (both on) and the
// push registration. The same server stands for the analytics and push hosts.
void addServiceEndpoints(PortalServer& server);
inline constexpr const char* kRewardUnit = "local-reward";
inline constexpr const char* kInterUnit = "local-interstitial";
inline constexpr const char* kRewardUnitIos = "local-reward-ios";
inline constexpr const char* kInterUnitIos = "local-interstitial-ios";

}  // namespace devserver
