#include "support/SmtpTestServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vyr::test {

namespace {

// Listens on a free port, names it on its first line, and writes each mail
// under a temporary name before renaming it, so a mail file is whole once
// the client has the server's answer.
constexpr const char* kSmtpSinkScript = R"(
import asyncio, os, sys
from aiosmtpd.smtp import SMTP
folder = sys.argv[1]
count = [0]
class Sink:
    async def handle_DATA(self, server, session, envelope):
        count[0] += 1
        path = os.path.join(folder, 'mail%03d.eml' % count[0])
        head = 'FROM %s\nTO %s\n\n' % (envelope.mail_from, ';'.join(envelope.rcpt_tos))
        with open(path + '.part', 'wb') as out:
            out.write(head.encode() + envelope.original_content)
        os.rename(path + '.part', path)
        return '250 OK'
async def main():
    server = await asyncio.get_running_loop().create_server(lambda: SMTP(Sink()), '127.0.0.1', 0)
    print('listening on', server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()
asyncio.run(main())
)";

}  // namespace

namespace {

// The folder is made before the server starts writing mails into it.
std::string MadeMailFolder(std::string folder) {
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

SmtpTestServer::SmtpTestServer(std::string mailFolder)
    : folder_(MadeMailFolder(std::move(mailFolder))),
      server_({"-u", "-c", kSmtpSinkScript, folder_}, "listening on ") {}

std::vector<std::string> SmtpTestServer::Mails() const {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    if (entry.path().extension() == ".eml") paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> mails;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    mails.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return mails;
}

}  // namespace vyr::test
