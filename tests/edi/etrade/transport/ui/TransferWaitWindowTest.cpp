#include "edi/etrade/transport/ui/TransferWaitWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "common/Global.h"
#include "common/system/SecretSettings.h"
#include "edi/etrade/transport/CustomerFtpUploadLink.h"
#include "edi/etrade/transport/PartnerFtpExchange.h"
#include "edi/etrade/transport/TransferWait.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/FtpTestServer.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

class TransferWaitWindowTest : public ProgramTest {
 protected:
  // Takes what the program installs into hooks of the test's own.
  void InstallAsTheProgramDoes() {
    InstallTransferWaitWindow();
    InstallPartnerFtpLink();
    const auto wait = HooksOf<TransferWaitHooks>().Installed().RunWhileWaiting;
    const auto partner = HooksOf<VanLinkHooks>().Installed().PartnerFtp;
    const auto receive = HooksOf<ReplyReceiveHooks>().Installed().Receive;
    hooks.Install(&TransferWaitHooks::RunWhileWaiting, wait);
    hooks.Install(&VanLinkHooks::PartnerFtp, partner);
    hooks.Install(&ReplyReceiveHooks::Receive, receive);
  }
  ScopedHooks hooks;
};

// The work runs on a thread of its own and its code comes back; no window
// stays behind.
TEST_F(TransferWaitWindowTest, RunsTheWorkAwayFromTheWindowThread) {
  InstallAsTheProgramDoes();
  std::thread::id worker;
  EXPECT_EQ(RunTransferWhileWaiting("wait",
                                    [&] {
                                      worker = std::this_thread::get_id();
                                      return 7;
                                    }),
            7);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(RunTransferWhileWaiting("wait", []() -> int { throw std::runtime_error("lost"); }), 10);
  for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_FALSE(widget->isVisible());
}

// What the transfer is at shows in the window while it runs.
TEST_F(TransferWaitWindowTest, TheWindowShowsWhatTheWorkIsAt) {
  InstallAsTheProgramDoes();
  std::atomic<bool> seen{false};
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&seen] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<TTransferWaitFrm*>(widget);
      if (window && window->isVisible() && window->DoingLabel->text() == QStringLiteral("... 上載中 ...") &&
          window->TitleLabel->text() == "a.DBD")
        seen = true;
    }
  });
  watch.start(10);
  const int code =
      RunTransferWhileWaiting({"TSend2FTPFrm", "FTP", "x", "... 連線中 ..."}, [&seen](TransferStop& stop) {
        stop.ShowDoing(Utf8ToBig5("... 上載中 ..."), "a.DBD");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!seen && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        return 0;
      });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(seen);
}

// The stop button ends a running transfer: the abort it registered runs,
// the work learns of it, and the run gives 8 (stopped by the user). The
// window is the one the transfer names; only the TradeVan one has the stop.
TEST_F(TransferWaitWindowTest, StopEndsTheRunningTransfer) {
  InstallAsTheProgramDoes();
  QString shownAs;
  QTimer::singleShot(0, [&shownAs] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<TTransferWaitFrm*>(widget);
      if (!window || !window->isVisible()) continue;
      shownAs = window->objectName();
      window->StopBBtn->click();
    }
  });
  bool aborted = false;
  const int code =
      RunTransferWhileWaiting({"TToTVFrm", "TV", "a.DBD", "..."}, [&aborted](TransferStop& stop) {
        const ScopedTransferAbort abort(&stop, [&aborted] { aborted = true; });
        while (!stop.Requested()) std::this_thread::yield();
        return 10;
      });
  EXPECT_EQ(code, 8);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(shownAs, "TToTVFrm");
  for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_FALSE(widget->isVisible());
}

// A failed transfer keeps its text in the window, with the leave button in
// place of the stop, until the user leaves it; an error's own text comes in
// a warning box as well. The partner's file is sent only into the login's
// root, and one not sent stays where it was.
TEST_F(TransferWaitWindowTest, AFailedTransferWaitsForTheLeaveButton) {
  fs::create_directories(FolderPath() / "ftp/home/me");
  FtpTestServer server((FolderPath() / "ftp").string(), "/home/me", false);
  if (!server.Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  Global.WindowsPath = Folder();
  WriteFile("VYR.INI", "[System]\r\nMorvekFTPIP=127.0.0.1:" + std::to_string(server.Port()) +
                           "\r\nHVMRFTPUser=" + FtpTestServer::kUser + "\r\n");
  WriteSecretSetting("HVMRFTPPassword", FtpTestServer::kPassword);
  InstallAsTheProgramDoes();
  InstallCustomerFtpUpload();
  const auto save = HooksOf<DataSaveServices>().Installed().SendToCustomerFtp;
  hooks.Install(&DataSaveServices::SendToCustomerFtp, save);
  const auto partner = HooksOf<VanLinkHooks>().Installed().PartnerFtp;
  QString left, leftSecond;
  bool stopShown = true;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<TTransferWaitFrm*>(widget);
      if (!window || !window->isVisible() || window->ExitBBtn->isHidden()) continue;
      left = window->DoingLabel->text();
      stopShown = !window->StopBBtn->isHidden();
      window->ExitBBtn->click();
    }
  });
  watch.start(10);
  fs::create_directories(FolderPath() / "out");
  const std::string file = WriteFile("out/HV0001.xml", "<Policy/>");
  CustomerFtpUpload wrongPassword;
  wrongPassword.File = file;
  wrongPassword.Host = "127.0.0.1";
  wrongPassword.Port = std::to_string(server.Port());
  wrongPassword.User = FtpTestServer::kUser;
  wrongPassword.Password = "wrong";
  CustomerFtpUpload missing = wrongPassword;
  missing.File = Folder() + "out/none.xml";
  const struct {
    std::function<int()> Send;
    int Code;
    const char* Left;
    bool Warned;
  } cases[] = {
      {[&] { return partner(10, {}, {}, file, {}); }, 4, "無法登入 [/] 資料夾 !", false},
      {[&] { return save(missing); }, 6, "找不到要上載的檔案 !", false},
      {[&] { return save(wrongPassword); }, 4, "登入 FTP 時發生錯誤 !", true},
  };
  for (const auto& c : cases) {
    left.clear();
    const std::size_t before = ui->Texts().size();
    EXPECT_EQ(c.Send(), c.Code) << c.Left;
    EXPECT_EQ(left, QString::fromUtf8(c.Left));
    EXPECT_FALSE(stopShown) << c.Left;
    ASSERT_EQ(ui->Texts().size(), before + (c.Warned ? 1 : 0)) << c.Left;
    if (c.Warned) {
      EXPECT_EQ(ui->Texts().back().rfind(c.Left, 0), 0u) << ui->Texts().back();
    }
  }
  EXPECT_TRUE(fs::exists(ToFsPath(file)));
  EXPECT_FALSE(fs::exists(FolderPath() / "ftp/home/me/HV0001.xml"));
  for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_FALSE(widget->isVisible());
}

// The reply fetch of a partner source goes through the partner FTP link
// and the wait window to a real FTP server.
TEST_F(TransferWaitWindowTest, PartnerRepliesArriveThroughTheReplyFetch) {
  fs::create_directories(FolderPath() / "ftp/cust01");
  fs::create_directories(FolderPath() / "ask");
  FtpTestServer server((FolderPath() / "ftp").string());
  if (!server.Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  Global.WindowsPath = Folder();
  WriteFile("VYR.INI", "[System]\r\nMorvekFTPIP=127.0.0.1:" + std::to_string(server.Port()) +
                           "\r\nKOVAFTPUser=" + FtpTestServer::kUser + "\r\n");
  WriteSecretSetting("KOVAFTPPassword", FtpTestServer::kPassword);
  WriteFile("ftp/cust01/policy.xml", "<Reply/>");
  InstallAsTheProgramDoes();
  const VanAccountLine account{"cust01", "pw", "", "", "", "", ""};
  EXPECT_EQ(ReceiveReplies("KOVA", account, Folder() + "ask"), 0);
  EXPECT_TRUE(fs::exists(FolderPath() / "ask/policy.xml"));
  EXPECT_FALSE(fs::exists(FolderPath() / "ftp/cust01/policy.xml"));
}

}  // namespace
}  // namespace vyr::test
