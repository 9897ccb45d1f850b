// Uploading one file to a customer's FTP host: the host text may carry the
// folder ("host/folder" or "host\folder"), the port falls back to 21, and
// the file replaces one of its name in that folder.
#pragma once

#include <string>

#include "formats/datasave/DataSaveServices.h"

namespace vyr {

struct FtpUploadOutcome {
  int Code = ftpSendFailed;
  std::string Message;  // Big5, empty on success
};

// Splits the host text at its first separator into host and folder ("/"
// when none is given; a trailing separator dropped).
void SplitFtpHostFolder(const std::string& text, std::string& host, std::string& folder);

// Uploads the file: 6 when it is missing, 4 when the login fails or the
// folder cannot be entered (a login that starts elsewhere than "/" counts
// as such for the folder "/"), 10 when the upload fails, else 0.
FtpUploadOutcome UploadFileToFtp(const CustomerFtpUpload& upload, bool passive);

// Installs the upload as the data-file save's customer FTP send; its
// failures are shown as warnings and the code goes back to the save.
void InstallCustomerFtpUpload();

}  // namespace vyr
