#include "support/FtpTestServer.h"

namespace vyr::test {

// Port 0 lets the server take a free one; it names it in its start line.
FtpTestServer::FtpTestServer(const std::string& rootFolder)
    : server_({"-u", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", "0", "-d", rootFolder, "-w", "-u", kUser,
               "-P", kPassword},
              "starting FTP server on 127.0.0.1:") {}

namespace {

// pyftpdlib with a file system that starts the login in a given folder and
// may match names ignoring letter case.
constexpr const char* kOddServerScript = R"PY(
import os, sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
from pyftpdlib.filesystems import AbstractedFS
root, login, ignore_case, user, password = sys.argv[1:6]
class OddFS(AbstractedFS):
    def __init__(self, r, handler):
        super().__init__(r, handler)
        self._cwd = login
    def ftp2fs(self, ftppath):
        real = super().ftp2fs(ftppath)
        if ignore_case != "1":
            return real
        base = os.path.realpath(self.root)
        rest = os.path.relpath(real, base)
        path = base
        for step in ([] if rest == "." else rest.split(os.sep)):
            names = os.listdir(path) if os.path.isdir(path) else []
            match = [n for n in names if n.lower() == step.lower()]
            path = os.path.join(path, match[0] if match else step)
        return path
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.abstracted_fs = OddFS
server = FTPServer(("127.0.0.1", 0), handler)
print("starting FTP server on 127.0.0.1:%d" % server.address[1], flush=True)
logging.disable(logging.CRITICAL)
server.serve_forever()
)PY";

}  // namespace

FtpTestServer::FtpTestServer(const std::string& rootFolder, const std::string& loginFolder, bool ignoreCase)
    : server_(
          {"-u", "-c", kOddServerScript, rootFolder, loginFolder, ignoreCase ? "1" : "0", kUser, kPassword},
          "starting FTP server on 127.0.0.1:") {}

}  // namespace vyr::test
