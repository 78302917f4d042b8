#pragma once
// The maker's endpoints, one group per function, added to a server by its owner.
#include "portal_server.h"
#include "transfer_store.h"

namespace devserver {

// "ikou_ver2/": get a save key, upload a save, cancel a transfer. Replies are form-encoded
// pairs with "res_stat" = "ok" or "ng" (with a "reason" on "ng").
void addTransferEndpoints(PortalServer& server, TransferStore& store);

}  // namespace devserver
