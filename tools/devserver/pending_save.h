#pragma once
#include <string>

namespace devserver {

// For trying the transfer dialog by hand: writes a pending transfer (dataikou 1 with the
// given codes) into the game's save database in `storageDir`, as a send that the server
// took would have left it. The game must not be running: while it holds its storage lock
// nothing is written. False with a message on failure.
bool markPendingSave(const std::string& storageDir, const std::string& savekey, const std::string& randId,
                     std::string& error);

}  // namespace devserver
