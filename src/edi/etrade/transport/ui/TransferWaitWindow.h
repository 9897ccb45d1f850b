// The wait window of the network transfers (UVC, partner FTP, customer
// FTP): the transfer runs on a thread of its own while the window shows
// what is being done and keeps painting.
#pragma once

namespace vyr {

void InstallTransferWaitWindow();

}  // namespace vyr
