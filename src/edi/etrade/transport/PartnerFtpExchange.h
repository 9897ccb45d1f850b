// The partner FTP exchange: loading orders and insurance proposals (XML and
// their PDFs) go to the partners' common FTP host, each partner under a
// login of its own; the replies wait in a folder named after the customer's
// partner account and are fetched into the reply folder, XML before PDF.
#pragma once

#include <string>

#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/transport/TransferWait.h"

namespace vyr {

// The partner account code of a mode (1 and 2 "DV", 6 and 7 "SVT", 8 and 9
// "KOVA", 10 and 11 "HVMR"; "" for others) and of a partner source ("XSEA",
// "XSVT", "KOVA", "HVMR").
std::string PartnerCodeOfMode(int mode);
int PartnerDownloadMode(const std::string& source);

// A name the server listed is fetched only when it is a plain file name of
// its folder: a path would put the reply outside the reply folder. (A
// backslash is no separator here, and may be the trail byte of a Big5
// character.)
bool PartnerReplyNameAllowed(const std::string& name);

struct PartnerFtpLogin {
  std::string Host, User, Password;
  int Port = 0;  // 0: none written with the host
  bool Passive = true;
};

// The partner's login on the host MorvekFTPIP ("host" or "host:port"): user and password from the
// settings (<code>FTPUser in VYR.INI, <code>FTPPassword in the owner-only
// store), the partner's own login when unset; the mode by MorvekFTPPassive,
// XSeaFTPActiveMode and XSeaFTPPassiveMode (both set: the user is asked).
PartnerFtpLogin ReadPartnerFtpLogin(const std::string& partnerCode);

struct PartnerFtpOutcome {
  int Code = kTransferFailed;
  std::string Message;                // Big5, empty on success
  std::string Doing;                  // the failure's own text, without the error's detail
  std::vector<std::string> Received;  // names fetched
};

// Stores the file under "name.hhnnsszzz" in the login's folder, then renames
// it to its own name; the local file then moves into Backup/ beside it,
// whatever the outcome. The port is 21 unless the host names one. 6 without the file, 4 when the login fails
// (after a retry in the other mode), 10 when the store or the rename fails.
PartnerFtpOutcome UploadPartnerFile(const PartnerFtpLogin& login, const std::string& file,
                                    TransferStop* stop = nullptr);

// The customer's partner account (VAN "4") for a download: the given one,
// else the first of the account table that receives; false without one.
bool CurrentPartnerAccount(VanAccountLine& account);

// Fetches the XML, then the PDF replies from the account's folder into the
// reply folder; a file is deleted on the server only once its local copy
// is complete. Without a partner account 2 and a message; without the
// account's folder on the server 0 and nothing fetched; 4 when a reply
// could not be fetched or deleted (the others are still fetched).
PartnerFtpOutcome DownloadPartnerReplies(const PartnerFtpLogin& login, const VanAccountLine& account,
                                         const std::string& replyFolder, TransferStop* stop = nullptr);

// A stop asked for in the wait window aborts the running upload or fetch
// (code 8 from the window).
// Installs the exchange as the partner link of the transports and the
// partner sources of the reply fetch; the transfers run in the wait window.
void InstallPartnerFtpLink();

}  // namespace vyr
