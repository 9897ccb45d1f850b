/*
 * Checks how a finished EDI file reaches the partner: what the account's note asks for, how an
 * account line is split, and uploads by FTP and SFTP. The plan tests work on strings alone. The
 * upload tests start real servers on the loopback address, send a file written by the fixture, and
 * compare the return code, the messages and the file that arrived. SshTestServer makes its own
 * keys and configuration, and tests skip themselves when a server cannot be had. The host key
 * tests depend on where Global.WindowsPath and HOME point.
 */
#include "edi/partner/EDIDelivery.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/FtpTestServer.h"
#include "support/TestServices.h"

// POSIX leaves this declaration to the program; the spawn calls below hand it on as the child's
// environment.
extern char** environ;

namespace vyr {
namespace {

using namespace literals;
namespace fs = std::filesystem;

TEST(EDIDeliveryPlanTest, TheNoteSaysWhatGoesWhere) {
  struct Case {
    const char* note;
    EDIDeliveryPlan::Kind kind;
    const char* address;
    const char* form;
    const char* problem;  // UTF-8
  };
  using K = EDIDeliveryPlan::Kind;
  // Square brackets hold the form name and round ones the mail address. The keyword is matched
  // without regard to case but only as a whole word, so XPDF is not taken for PDF.
  const Case cases[] = {
      {"", K::Upload, "", "", ""},
      {"EDI (ops@ship.example)", K::MailEDI, "ops@ship.example", "", ""},
      {"PDF[SO1](ops@ship.example)", K::UploadThenMailPDF, "ops@ship.example", "SO1", ""},
      {"edi&pdf [SO2] (a@b.example)", K::MailEDIAndPDF, "a@b.example", "SO2", ""},
      {"EDI&PDF (a@b.example)", K::Upload, "a@b.example", "", "沒有設轉 PDF 的表格名稱 !"},
      {"PDF[SO1]", K::Upload, "", "", "沒有設 eMail 帳號 !"},
      {"FAX (a@b.example)", K::Upload, "a@b.example", "", "備註內找不到 EDI PDF EDI&PDF 的設定 !"},
      {"XPDF[SO1](a@b.example)", K::Upload, "a@b.example", "SO1", "備註內找不到 EDI PDF EDI&PDF 的設定 !"},
  };
  for (const Case& c : cases) {
    const EDIDeliveryPlan plan = PlanDelivery(c.note);
    EXPECT_EQ(plan.Problem, Utf8ToBig5(c.problem)) << c.note;
    // With a problem reported, only its text is compared; the kind, address and form in those
    // table rows are not checked.
    if (!plan.Problem.empty()) continue;
    EXPECT_EQ(plan.Action, c.kind) << c.note;
    EXPECT_EQ(plan.MailAddress, c.address) << c.note;
    EXPECT_EQ(plan.FormName, c.form) << c.note;
  }
  // The parts are split at semicolons in the order host, login, password, port and note. Blanks
  // around them are dropped, and parts that are not given come out empty.
  const EDITransferAccount account = ParseTransferAccount(" SFTP://h/in ; me ;pw");
  EXPECT_EQ(account.Host, "SFTP://h/in");
  EXPECT_EQ(account.Login, "me");
  EXPECT_EQ(account.Password, "pw");
  EXPECT_EQ(account.Port, "");
  EXPECT_EQ(account.Note, "");
}

class EDIDeliveryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(FolderPath() / "out");
    // The test files use CR LF line ends, which lets the SFTP test see that the bytes arrive
    // unchanged.
    file = WriteFile("out/EDI_FILE_261213120000000.TXT", "ST*210*0001\r\n");
  }
  std::string file;
};

// An FTP account without a port goes to port 21: a closed one here, so the
// login fails; the same account with the server's port delivers the file.
TEST_F(EDIDeliveryTest, FtpUploadToTheLoopbackServer) {
  fs::create_directories(FolderPath() / "ftp/in");
  test::FtpTestServer server((FolderPath() / "ftp").string());
  if (!server.Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  std::vector<std::string> messages;
  // What follows the backslash in the host is the remote folder, so the file is expected in
  // ftp/in.
  EDITransferAccount account{"127.0.0.1\\in", test::FtpTestServer::kUser, test::FtpTestServer::kPassword,
                             std::to_string(server.Port()), ""};
  // The account's note is empty, which the plan test above shows to mean a plain upload without
  // mail.
  EXPECT_EQ(DeliverEDIFile(messages, file, "", account), kDeliveryUploaded);
  EXPECT_EQ(messages, std::vector<std::string>{"已傳送至 FTP (127.0.0.1\\in)。"_b5});
  EXPECT_TRUE(fs::exists(FolderPath() / "ftp/in/EDI_FILE_261213120000000.TXT"));

  messages.clear();
  EXPECT_EQ(UploadEDIFile(messages, Folder() + "out/none.TXT", account), kDeliveryFileMissing);
  EXPECT_EQ(messages, std::vector<std::string>{"找不到要傳送的檔案 !"_b5});
}

// Runs a program by its argument vector and waits for it; its exit status.
int RunAndWait(const std::vector<std::string>& args) {
  // The spawn call wants pointers to non-const characters and a null pointer at the end. The
  // pointers refer to the strings in args, which outlive the call.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // -1 covers both a program that could not be started and one ended by a signal, so callers need
  // only compare with 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, so comparing with the expected text also
// shows that the file exists.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A real sshd on a free loopback port serving SFTP to this user by key,
// its start folder a scratch folder. Reason() says why it did not start.
class SshTestServer {
 public:
  // Makes the keys, writes the configuration, starts sshd and then blocks until its log says that
  // it listens. Only that last step sets ready_; an earlier return leaves it false, and the test
  // has to ask Ready() before using the server.
  explicit SshTestServer(const fs::path& folder) : folder_(folder) {
    if (!fs::exists("/usr/sbin/sshd")) {
      reason_ = "openssh-server is not installed";
      return;
    }
    // sshd started by root keeps its privilege-separation folder here.
    std::error_code made;
    // Passing an error code keeps a failure here from throwing; made is not looked at.
    if (geteuid() == 0) fs::create_directories("/run/sshd", made);
    fs::create_directories(folder_ / "root/upload");
    // host_key identifies the server and sftp_id the user who logs in. The public half of sftp_id
    // later also serves as a wrong host key.
    for (const char* key : {"host_key", "sftp_id"})
      if (RunAndWait({"ssh-keygen", "-q", "-t", "ecdsa", "-N", "", "-m", "PEM", "-f",
                      (folder_ / key).string()}) != 0) {
        reason_ = "ssh-keygen failed";
        return;
      }
    fs::copy_file(folder_ / "sftp_id.pub", folder_ / "authorized_keys");
    port_ = FreePort();
    std::ofstream config(folder_ / "sshd_config");
    // With StrictModes on, sshd could refuse the key list because of the permissions of the
    // scratch folder. Passwords are turned off, so a login can only succeed by key. The -d option
    // makes a session start in root, where the upload folder lies.
    config << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey " << (folder_ / "host_key").string()
           << "\nPidFile " << (folder_ / "sshd.pid").string() << "\nAuthorizedKeysFile "
           << (folder_ / "authorized_keys").string()
           << "\nStrictModes no\nUsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
              "PermitRootLogin prohibit-password\nSubsystem sftp internal-sftp -d "
           << (folder_ / "root").string() << "\n";
    // Closing writes the buffered text out; sshd must find the whole file when it starts.
    config.close();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Puts the child's standard error on the pipe. That is where -e sends the log, and -D keeps
    // sshd in the foreground, so pid_ stays the process to stop.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string configPath = (folder_ / "sshd_config").string();
    const char* argv[] = {"/usr/sbin/sshd", "-D", "-e", "-f", configPath.c_str(), nullptr};
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. As long as it were open, the reading loop would
    // get no end of file after sshd quit, and the constructor would hang.
    close(pipeEnds[1]);
    log_ = fdopen(pipeEnds[0], "r");
    if (spawned != 0) {
      // After a failed spawn the pid is unspecified, so it is reset to keep the destructor from
      // signalling some other process.
      pid_ = -1;
      reason_ = "sshd did not start";
      return;
    }
    // Waits for the line that says the server listens (EOF: it ended).
    char line[512];
    while (std::fgets(line, sizeof line, log_) != nullptr) {
      if (std::string(line).find("Server listening") != std::string::npos) {
        ready_ = true;
        // log_ stays open after this return, so sshd still has a reader for what it logs later.
        return;
      }
      // Lines read before the listening line are kept, so if sshd ends early its own words become
      // the skip reason.
      reason_ += line;
    }
    if (reason_.empty()) reason_ = "sshd ended without listening";
  }
  // Stops the server and waits for it, which leaves no zombie process, and only then closes the
  // pipe it logs to.
  ~SshTestServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (log_ != nullptr) std::fclose(log_);
  }
  bool Ready() const { return ready_; }
  const std::string& Reason() const { return reason_; }
  int Port() const { return port_; }
  // The account sshd runs under is also the one that logs in, since a server not started by root
  // cannot switch to another user.
  std::string User() const {
    const passwd* entry = getpwuid(geteuid());
    return entry != nullptr ? entry->pw_name : "";
  }
  // "[127.0.0.1]:port keytype key" of the server's key, or of another.
  std::string KnownHostLine(const char* keyFile = "host_key") const {
    // A public key file holds the type, the key and a comment; reading two words leaves the
    // comment out.
    std::istringstream pub(ReadText(folder_ / (std::string(keyFile) + ".pub")));
    std::string type, key;
    pub >> type >> key;
    // known_hosts needs brackets around the host when the port is not the standard one.
    return "[127.0.0.1]:" + std::to_string(port_) + " " + type + " " + key + "\n";
  }

 private:
  // Binds to port 0, which makes the system pick an unused port, reads the number back and closes
  // the socket so that sshd can bind that port itself.
  static int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
  }

  fs::path folder_;
  // -1 means there is no process to stop.
  pid_t pid_ = -1;
  std::FILE* log_ = nullptr;
  int port_ = 0;
  bool ready_ = false;
  std::string reason_;
};

// The SFTP upload through libcurl: only to a server whose key is known, the
// result from the transfer itself.
TEST_F(EDIDeliveryTest, SftpUploadToALocalSshd) {
  SshTestServer server(FolderPath() / "ssh");
  if (!server.Ready()) GTEST_SKIP() << "no local sshd: " << server.Reason();
  // The delivery takes both the private key and known_hosts from this folder, so the two files are
  // put there before the first upload.
  Global.WindowsPath = Folder() + "settings/";
  fs::create_directories(FolderPath() / "settings");
  fs::copy_file(FolderPath() / "ssh/sftp_id", FolderPath() / "settings/sftp_id");
  // The temporary stream is closed at the end of this statement, so the line is on disk before the
  // delivery reads it.
  std::ofstream(FolderPath() / "settings/known_hosts") << server.KnownHostLine();
  // The server accepts no password, so a successful upload shows that the key was used.
  const EDITransferAccount account{"SFTP://127.0.0.1/upload", server.User(), "unused-password",
                                   std::to_string(server.Port()), ""};
  std::vector<std::string> messages;
  EXPECT_EQ(DeliverEDIFile(messages, file, "", account), kDeliveryUploaded);
  EXPECT_EQ(messages, std::vector<std::string>{"已傳送至 FTP (SFTP://127.0.0.1/upload)。"_b5});
  EXPECT_EQ(ReadText(FolderPath() / "ssh/root/upload/EDI_FILE_261213120000000.TXT"), "ST*210*0001\r\n");

  // A same-named folder in the way: the put fails and says so.
  const std::string second = WriteFile("out/EDI_FILE_2.TXT", "X");
  // The login still succeeds and only the put fails, which is why the code is a failed transfer
  // and not a failed login.
  fs::create_directories(FolderPath() / "ssh/root/upload/EDI_FILE_2.TXT");
  messages.clear();
  EXPECT_EQ(UploadEDIFile(messages, second, account), kDeliveryTransferFailed);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "檔案傳送失敗 !"_b5);
  EXPECT_FALSE(messages[1].empty()) << "the library's reason follows";

  // A server whose key is not the one known gets nothing, and the user reads
  // which host, which file and how to replace the key.
  const std::string knownHosts = Folder() + "settings/known_hosts";
  // Opening the file again replaces its content: the host and port stay the same, but the key is
  // now that of sftp_id, which the server does not present.
  std::ofstream(ToFsPath(knownHosts)) << server.KnownHostLine("sftp_id");
  messages.clear();
  EXPECT_EQ(UploadEDIFile(messages, WriteFile("out/EDI_FILE_3.TXT", "Y"), account), kDeliveryLoginFailed);
  EXPECT_FALSE(fs::exists(FolderPath() / "ssh/root/upload/EDI_FILE_3.TXT"));
  ASSERT_EQ(messages.size(), 2u);
  const std::string port = std::to_string(server.Port());
  // Messages are Big5; the parts looked for are UTF-8, so the text is converted first.
  const std::string reason = Big5ToUtf8(messages[1]);
  // The advice has to contain commands that work as typed: the first removes the old entry, the
  // second appends the present key, both with this port and this file.
  for (const std::string& part :
       {"[127.0.0.1:" + port + "] 的金鑰與 " + knownHosts + " 記錄的不同",
        "ssh-keygen -R [127.0.0.1]:" + port + " -f " + knownHosts,
        "ssh-keyscan -p " + std::to_string(server.Port()) + " 127.0.0.1 >> " + knownHosts})
    EXPECT_NE(reason.find(part), std::string::npos) << part << "\n" << reason;
}

// A new installation has no known hosts: the delivery says whose key is
// missing, where it looked and how to add the key, before connecting.
TEST_F(EDIDeliveryTest, WithoutKnownHostsTheDeliverySaysWhereToAddTheKey) {
  // This test creates no settings folder, so no known_hosts can be found there and the search goes
  // on to the one under HOME.
  Global.WindowsPath = Folder() + "settings/";
  const char* savedHome = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string home = savedHome ? savedHome : "";
  // Points away from the real home, whose known_hosts could otherwise change the outcome.
  setenv("HOME", (FolderPath() / "home").c_str(), 1);
  const EDITransferAccount account{"SFTP://sftp.example.test/in", "me", "s3cret-pass", "2222", ""};
  std::vector<std::string> messages;
  const int code = UploadEDIFile(messages, file, account);
  // Put back before the first ASSERT, since a failing one would leave the test and keep the
  // changed HOME for those after it.
  if (savedHome) setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(code, kDeliveryLoginFailed);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "登入 [主機] 失敗 !"_b5);
  const std::string looked = (FolderPath() / "home/.ssh/known_hosts").string();
  const std::string reason = Big5ToUtf8(messages[1]);
  for (const std::string& part : {std::string("[sftp.example.test:2222]"), looked,
                                  "ssh-keyscan -p 2222 sftp.example.test >> " + looked})
    EXPECT_NE(reason.find(part), std::string::npos) << part << "\n" << reason;
  // The text is shown to the user, so no part of the password may appear in it.
  EXPECT_EQ(reason.find("s3cret"), std::string::npos);
}

}  // namespace
}  // namespace vyr
