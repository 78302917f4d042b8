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
// and own-app pages (AdPages, returned for switching their mode), the ad link exclusion list, the video unit
// ids (none: videos stay off on the desktop), the install ping, the contact and review pages.
std::shared_ptr<AdPages> addPortalPageEndpoints(PortalServer& server, const std::string& appPrefix);

}  // namespace devserver
