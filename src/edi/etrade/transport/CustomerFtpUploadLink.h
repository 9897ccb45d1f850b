// Uploading one file to a customer's FTP host: the host text may carry the
// folder ("host/folder" or "host\folder"), the port falls back to 21, and
// the file replaces one of its name in that folder.
#pragma once

#include <string>
#include <vector>

#include "edi/etrade/transport/TransferWait.h"

#include "formats/datasave/DataSaveServices.h"

namespace vyr {

struct FtpUploadOutcome {
  int Code = ftpSendFailed;
  std::string Message;  // Big5, empty on success
  std::string Doing;    // the failure's own text, without the error's detail
};

// Splits the host text at its first separator into host and folder ("/"
// when none is given; a trailing separator dropped).
void SplitFtpHostFolder(const std::string& text, std::string& host, std::string& folder);

// Uploads the file: 6 when it is missing, 4 when the login fails, the
// folder (named from the server's root) cannot be entered or the server
// then names another current folder (letter case aside; a login that starts
// elsewhere than "/" counts as such for the folder "/"), 10 when the upload
// fails, 8 when a stop was asked for, else 0.
FtpUploadOutcome UploadFileToFtp(const CustomerFtpUpload& upload, bool passive, TransferStop* stop = nullptr);

// The upload window's entry: the files go one after the other to the
// target's host and folder (target.File unused) in the wait window
// TSend2FTPFrm, whose stop ends the list; the first failure ends it too and
// is shown as a warning. 0 when every file went, else that failure's code;
// sent, when given, gets the files that went.
int SendFilesToFtp(const CustomerFtpUpload& target, const std::vector<std::string>& files,
                   std::vector<std::string>* sent = nullptr);

// Installs the upload window as the data-file save's customer FTP send and
// as the file-list entry other windows reach through DataSaveServices.
void InstallCustomerFtpUpload();

}  // namespace vyr
