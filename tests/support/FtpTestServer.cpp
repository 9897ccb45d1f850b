#include "support/FtpTestServer.h"

namespace vyr::test {

// Port 0 lets the server take a free one; it names it in its start line.
FtpTestServer::FtpTestServer(const std::string& rootFolder)
    : server_({"-u", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", "0", "-d", rootFolder, "-w", "-u", kUser,
               "-P", kPassword},
              "starting FTP server on 127.0.0.1:") {}

}  // namespace vyr::test
