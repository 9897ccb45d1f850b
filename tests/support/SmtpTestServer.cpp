#include "support/SmtpTestServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace vyr::test {

namespace {

constexpr const char* kSmtpPython = "/usr/bin/python3";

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

SmtpTestServer::SmtpTestServer(std::string mailFolder) : folder_(std::move(mailFolder)) {
  int pipeEnds[2];
  if (::access(kSmtpPython, X_OK) != 0 || ::pipe(pipeEnds) != 0) return;
  std::filesystem::create_directories(folder_);
  std::vector<std::string> args = {kSmtpPython, "-u", "-c", kSmtpSinkScript, folder_};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const int spawned = posix_spawn(&pid_, kSmtpPython, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    pid_ = -1;
    ::close(pipeEnds[0]);
    return;
  }
  log_ = ::fdopen(pipeEnds[0], "r");
  char line[512];
  while (log_ && std::fgets(line, sizeof line, log_)) {
    const std::string text = line;
    const std::size_t at = text.find("listening on ");
    if (at != std::string::npos) {
      port_ = std::atoi(text.c_str() + at + 13);
      break;
    }
    if (text.find("No module named") != std::string::npos) break;
  }
}

SmtpTestServer::~SmtpTestServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (log_) std::fclose(log_);
}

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
