// Support mail through a real SMTP conversation with a stand-in server on the
// loopback interface, which offers no STARTTLS: a login must never be sent
// to it, a mail without one goes through.
#include "common/system/SupportMail.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "common/Global.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "support/LoopbackServers.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Speaks enough SMTP for one mail: greeting, EHLO (offering AUTH PLAIN but no
// STARTTLS), AUTH, MAIL, RCPT, DATA and QUIT. Keeps every byte it is sent.
class SmtpStandIn {
 public:
  SmtpStandIn() : listener_(test::ListenOnLoopback(port_)) {
    thread_ = std::thread([this] { Serve(); });
  }
  ~SmtpStandIn() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
  std::string Received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void Serve() {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    const auto say = [&](const std::string& text) { ::send(client, text.data(), text.size(), MSG_NOSIGNAL); };
    say("220 desk.test ESMTP\r\n");
    std::string pending;
    bool inData = false, awaitingLogin = false, done = false;
    char buffer[4096];
    while (!done) {
      pollfd entry{client, POLLIN, 0};
      if (::poll(&entry, 1, 5000) <= 0) break;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(n));
      {
        std::lock_guard lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(n));
      }
      for (std::size_t end = pending.find("\r\n"); end != std::string::npos; end = pending.find("\r\n")) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        const std::string verb = line.substr(0, 4);
        if (inData) {
          if (line == ".") {
            inData = false;
            say("250 queued\r\n");
          }
        } else if (awaitingLogin) {
          awaitingLogin = false;
          say("235 accepted\r\n");
        } else if (verb == "EHLO") {
          say("250-desk.test\r\n250 AUTH PLAIN\r\n");
        } else if (verb == "AUTH") {
          awaitingLogin = line == "AUTH PLAIN";
          say(awaitingLogin ? "334 \r\n" : "235 accepted\r\n");
        } else if (verb == "MAIL" || verb == "RCPT") {
          say("250 ok\r\n");
        } else if (verb == "DATA") {
          inData = true;
          say("354 go on\r\n");
        } else if (verb == "QUIT") {
          say("221 bye\r\n");
          done = true;
        } else {
          say("502 not here\r\n");
        }
      }
    }
    ::close(client);
  }

  int port_ = 0;
  int listener_ = -1;
  mutable std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

class SupportMailTest : public test::ProgramTest {
 protected:
  void UseServer(const SmtpStandIn& server, const std::string& user, const std::string& password) {
    Global.Settings.Texts["SupportMailAddress"] = " help@desk.test ";
    Global.Settings.Texts["SupportSMTPURL"] = server.Url();
    Global.Settings.Texts["SupportSMTPUser"] = user;
    Global.Settings.Texts["SupportSMTPPassword"] = password;
    Global.eMailAddress = "me@example.com";
  }
};

TEST_F(SupportMailTest, AMailWithoutLoginGoesOutBySmtp) {
  SmtpStandIn server;
  UseServer(server, "", "");
  EXPECT_EQ(MailToSupportDesk("問題"_b5, "ACME", "body text", {}), 0);
  const std::string received = server.Received();
  EXPECT_NE(received.find("RCPT TO:<help@desk.test>"), std::string::npos) << received;
  EXPECT_NE(received.find("body text"), std::string::npos) << received;
  EXPECT_TRUE(ui->Messages().empty());
}

// With "try", a server that offers no STARTTLS was sent the login in the
// clear; now the mail is refused before any login goes out.
TEST_F(SupportMailTest, ALoginIsNeverSentWithoutEncryption) {
  SmtpStandIn server;
  UseServer(server, "desk-user", "desk-password");
  ui->Answer(mrOk);
  ui->Answer(mrNo);
  EXPECT_NE(MailToSupportDesk("問題"_b5, "ACME", "body text", {}), 0);
  const std::string received = server.Received();
  EXPECT_EQ(received.find("AUTH"), std::string::npos) << received;
  EXPECT_EQ(received.find("body text"), std::string::npos) << received;
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Messages()[0].Text, "發送失敗(MAPI_E_FAILURE) !");
}

// No address is built in: without one the user is told which setting is
// missing, nothing is sent, and the program's own mail form may still be used.
TEST_F(SupportMailTest, WithoutAnAddressNothingIsSent) {
  struct NoProgram : ProcessLauncher {
    ProcessResult Run(const ProcessRequest&) override {
      ++Runs;
      return {};
    }
    int Runs = 0;
  };
  auto program = std::make_shared<NoProgram>();
  InstallProcessLauncher(program);
  bool formShown = false;
  InstallSupportMailForm([&](const SupportMailForm& form) {
    formShown = true;
    EXPECT_EQ(form.AddressBookCode, "VYRHELP");
  });
  ui->Answer(mrOk);
  ui->Answer(mrYes);
  MailToSupportDesk("問題"_b5, "ACME", "body", {});
  EXPECT_EQ(program->Runs, 0);
  EXPECT_TRUE(formShown);
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_NE(ui->Messages()[0].Text.find("SupportMailAddress"), std::string::npos);
  InstallSupportMailForm(nullptr);
}

}  // namespace
}  // namespace vyr
