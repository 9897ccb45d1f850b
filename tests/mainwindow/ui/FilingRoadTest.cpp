// A declaration filed as a broker files it on a new database, through the
// program's own windows: the starter import declaration typed and summed,
// the message's layout text imported through the EDI system (N) and its
// layout editor, F5 writing the flat EDI file, the file handed to the VAN's
// FTP mailbox (a real FTP server on the loopback address), the customs'
// release reply fetched back from it with the FTP tool, and the release list
// and the file registry showing the release.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/files/TextFiles.h"
#include "common/printing/render/PrinterDevice.h"
#include "common/system/FtpSitePasswords.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/AccountPasswords.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/checks/FieldMapCheckHook.h"
#include "edi/etrade/checks/TradeKindChecks.h"
#include "edi/etrade/transport/UvcHttpsExchange.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/etrade/ui/EMailFTPFrm.h"
#include "edi/etrade/ui/FTPToolsFrm.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "edi/etrade/ui/XSenderFrm.h"
#include "edi/flat/FlatConversion.h"
#include "edi/flat/replies/SegmentLines.h"
#include "edi/flat/ui/Report5204Frm.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/sender/MessageIDs.h"
#include "mainwindow/ui/DeclarationRoadSteps.h"
#include "platform/db/Table.h"
#include "platform/net/Gzip.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"
#include "support/FtpTestServer.h"
#include "support/ScopedHooks.h"
#include "support/TlsLoopbackServer.h"

namespace vyr {
namespace {

using test::Segment;

namespace fs = std::filesystem;

constexpr const char* kDeclNo = "AA  BB12345678";
// The header field the firm keeps the trade message's number in.
constexpr int kMessageNoEntry = 19010;

// The layout text of the message as the EDI provider hands it over: a
// header record of the currency and the rate, a record for each item, and a
// closing record.
std::vector<std::string> LayoutText(const std::string& code) {
  const std::string c = code + std::string(6 - code.size(), ' ');
  return {"::TYPE::EDI",
          "::Name::" + code,
          "::Title::IMPORT DECLARATION",
          "::Remark::通關資料轉換表 (EDIApp)",
          "::Body::",
          "* layout of the test's VAN",
          c + ",01,    10,\"Start\",\"\",     2,X,HD    , ,      ,      ,      ,     1, ,",
          c + ",01,    20,\"Currency\",\"\",     3,A,      ,E, 10012,      ,      ,      , ,",
          c + ",01,    30,\"Rate\",\"\",     6,A,      ,E, 10000,      ,      ,      , ,",
          c + ",01,    40,\"End\",\"\",     0,E,      , ,      ,      ,      ,      , ,",
          c + ",02,    10,\"Item\",\"\",     2,R,IT    ,I,      ,      ,      ,     1, ,",
          c + ",02,    20,\"Goods\",\"\",     8,A,      ,I,     4,      ,      ,      , ,",
          c + ",02,    30,\"Tariff\",\"\",    15,A,      ,I,     9,      ,      ,      , ,",
          c + ",02,    40,\"End\",\"\",     0,E,      , ,      ,      ,      ,      , ,",
          c + ",03,    10,\"Close\",\"\",     2,X,TR    , ,      ,      ,      ,     1, ,",
          c + ",03,    20,\"Mark\",\"\",     3,F,END   , ,      ,      ,      ,      , ,",
          c + ",03,    30,\"End\",\"\",     0,E,      , ,      ,      ,      ,      , ,",
          "::End::"};
}

// The customs' release notice of the declaration (message 5204): released
// on 2026/12/11 09:30 by document check (C2), an import (23) as the release
// lists of an import master form show it.
std::vector<std::string> ReleaseReply() {
  return {
      Segment({{1, "UNB"}}),
      Segment({{1, "UNH"}, {6, "REF00000000001"}, {34, "5204"}}),
      Segment(
          {{1, "BGM"}, {6, "932"}, {44, "204"}, {47, "2612110930"}, {59, "201"}, {65, "ABT"}, {68, kDeclNo}}),
      Segment({{1, "GIS"}, {6, "23"}, {9, "105"}}),
      Segment({{1, "GIS"}, {6, "C2"}, {9, "120"}}),
      Segment({{1, "FTX"}, {6, "AAH"}, {21, "OK"}}),
      Segment({{1, "UNT"}})};
}

// On each engine: the local database of a first start, or a database of
// its own on the MariaDB test server that the workstation's alias names.
class FilingRoadTest : public test::DeclarationRoadTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    DeclarationRoadTest::SetUp();
    // Installed as a firm installs it: the program folder read only.
    UseReadOnlyProgramFolder();
    if (GetParam() == "MariaDB") {
      DatabaseParams server;
      if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
      server_ = std::make_unique<test::ServerDatabase>(server, "filing");
      PointAtServer(server, server_->Params().DatabaseName);
    }
    // The EDI folder the broker names in the settings, with its InHouse
    // folder where replies are read.
    edi_ = (home_ / "edi").string() + "/";
    fs::create_directories(ToFsPath(edi_ + "InHouse"));
    // The customs EDI sender program the folder holds (a stand-in): with it
    // found, the EDI system's entries are on.
    std::ofstream(ToFsPath(edi_ + "EDI.EXE")) << "stand-in sender\n";
    // Save dialogs answer with a file of the EDI folder: the flat file and,
    // once downloading, the reply into InHouse.
    InstallSaveDialog([this](const SaveDialogRequest& request) {
      return edi_ + (fetching_ ? "InHouse/" : "") + request.FileName;
    });
  }
  void TearDown() override {
    EXPECT_EQ(programFolder_->Changes(), std::vector<std::string>{}) << "the program folder is only read";
    ftp_.reset();
    DeclarationRoadTest::TearDown();
    server_.reset();
  }

  // The VAN's FTP mailbox on the loopback address.
  void StartVanMailbox() {
    fs::create_directories(FolderPath() / "van" / "in");
    ftp_ = std::make_unique<test::FtpTestServer>((FolderPath() / "van").string());
    if (!ftp_->Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  }

  // U and I: the header with its declaration number, one item, the sum.
  void TypeAndSum(TVYRFrm& window) {
    bool typed = false;
    OnModal("EditEntryFrm", [this, &typed](QWidget& editor) {
      for (const auto& [entryNo, text] : {std::pair{10000, "32"},
                                          {10012, "USD"},
                                          {10016, "CIF"},
                                          {16230, "USD2500"},
                                          {16004, "AABB12345678"}}) {
        TypeHeaderValue(editor, entryNo, text);
        if (HasFatalFailure()) return;
      }
      typed = true;
      static_cast<TEditEntryFrm&>(editor).ExitSBtnClick();
    });
    QTest::keyClick(&window, Qt::Key_U);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(typed);
    typed = false;
    OnModal("EditBodyFrm", [this, &typed](QWidget& editor) {
      auto& form = static_cast<TEditBodyFrm&>(editor);
      auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
      ASSERT_NE(grid, nullptr);
      grid->setFocus();
      TypeItem(
          *grid,
          {{"F1", "1"}, {"F4", "BOLTS"}, {"F9", "82077000006"}, {"F5", "100"}, {"F6", "25"}, {"F36", "5%"}});
      if (HasFatalFailure()) return;
      grid->SetSelectedIndex(static_cast<int>(grid->Columns().size()) - 1);
      if (grid->InplaceEditor() == nullptr) grid->edit(grid->currentIndex());
      QTest::keyClick(grid->window()->focusWidget(), Qt::Key_Tab);
      form.findChild<QAction*>("DoSumTotal")->trigger();
      typed = true;
      form.ExitSBtnClick();
    });
    QTest::keyClick(&window, Qt::Key_I);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(typed);
  }

  // The VAN's mailbox in the address book: an FTP row and its password.
  void AddVanMailbox() {
    Table book("EMailFTP");
    book.Open();
    book.Append();
    book.FieldByName("Code").SetAsString("VAN");
    book.FieldByName("Type").SetAsString("F");
    book.FieldByName("Address").SetAsString("127.0.0.1/in");
    book.FieldByName("UserID").SetAsString(test::FtpTestServer::kUser);
    book.FieldByName("Note").SetAsString("Port: " + std::to_string(ftp_->Port()));
    book.Post();
    ASSERT_TRUE(WriteFtpSitePassword("VAN", test::FtpTestServer::kPassword));
  }

  // The firm's single-window data: its trade-message map gives the message
  // number a header field of its own; the reply map tells the reply window
  // where an inspection reply holds the message, the application and the
  // result; the UVC account, its password and the program's own HTTPS link.
  void AddSingleWindowAccount(const std::string& host) {
    Table map("XNoMap2");
    map.Open();
    map.Append();
    map.FieldByName("Mode").SetAsString("X301");
    map.FieldByName("VYRNo").SetAsInteger(10);
    map.FieldByName("CName").SetAsString(Utf8ToBig5("訊息編號"));
    map.FieldByName("FNo").SetAsString("E" + std::to_string(kMessageNoEntry));
    map.Post();
    Table replies("XMLApp");
    replies.Open();
    const std::pair<const char*, const char*> rows[] = {
        {"", ""}, {"MsgID", "MessageID"}, {"AppNo", "ApplicationNumber"}, {"Result", "Result"}};
    for (int seq = 0; seq < 4; ++seq) {
      replies.Append();
      replies.FieldByName("Mode").SetAsString("X302");
      replies.FieldByName("ObjName").SetAsString(rows[seq].first);
      replies.FieldByName("Level1").SetAsString("X302");
      replies.FieldByName("Level2").SetAsString(rows[seq].second);
      replies.FieldByName("SEQ").SetAsInteger(seq);
      replies.Post();
    }
    Table accounts("XFTPID");
    accounts.Open();
    accounts.Append();
    accounts.FieldByName("VAN").SetAsString("2");
    accounts.FieldByName("XMode").SetAsString("XML");
    accounts.FieldByName("CName").SetAsString("UVC");
    accounts.FieldByName("LoginID").SetAsString("vyruser");
    accounts.FieldByName("SendID").SetAsString("SENDER1");
    accounts.FieldByName("RecvID").SetAsString("RECV1");
    accounts.FieldByName("Host").SetAsString(host);
    accounts.FieldByName("TX").SetAsString("T");
    accounts.FieldByName("RX").SetAsString("T");
    ASSERT_TRUE(WriteAccountPassword(accounts, "pa55"));
    accounts.Post();
    ETradeSettings settings = LoadETradeSettings();
    settings.VANID = "2";
    settings.UVCSendMode = settings.UVCByVYR = true;
    settings.DataPath = (home_ / "xml").string() + "/";
    settings.DTXPath = (home_ / "dtx").string() + "/";
    settings.ASKPath = (home_ / "ask").string() + "/";
    for (const std::string* folder : {&settings.DataPath, &settings.DTXPath, &settings.ASKPath})
      fs::create_directories(ToFsPath(*folder));
    ASSERT_TRUE(SaveETradeSettings(settings));
    // The program's own transports, checks and reply services as the
    // program wires them; the test's end puts the defaults back.
    InstallVanTransfers();
    InstallUvcHttpsLink();
    InstallFieldMapCheck();
    InstallTradeKindChecks();
    InstallReplyReaderServices();
    KeepInstalled(&ETradeTransportHooks::ReadVANAccounts);
    KeepInstalled(&ETradeTransportHooks::SendByTradeVan);
    KeepInstalled(&ETradeTransportHooks::SendByUVC);
    KeepInstalled(&ETradeTransportHooks::UploadPartnerFile);
    KeepInstalled(&VanLinkHooks::UvcHttps);
    KeepInstalled(&ETradeCheckHooks::CheckField);
    KeepInstalled(&ETradeCheckHooks::CheckKind);
    KeepInstalled(&SendRecordHooks::RewriteX000BaseTime);
  }
  template <class Set, class Hook>
  void KeepInstalled(Hook Set::*member) {
    wiring_.Install(member, HooksOf<Set>().Installed().*member);
  }

  // Ctrl+V: the EDI folder named, and the file manager and the converted
  // air messages switched as given.
  void SetEnvironment(TVYRFrm& window, bool fileManager, bool airEDIA) {
    OnModal("SetEnvironmentFrm", [this, fileManager, airEDIA](QWidget& settings) {
      settings.findChild<QCheckBox*>("FileManagerCBox")->setChecked(fileManager);
      settings.findChild<QCheckBox*>("AirEDIAModeCBox")->setChecked(airEDIA);
      settings.findChild<QPlainTextEdit*>("EDIPathMemo")->setPlainText(QString::fromStdString(edi_));
      QTest::mouseClick(settings.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
  }

  // The release list (列印通關放行通知) opened: it reads the replies and
  // lists the notices; returns the declaration numbers listed.
  std::vector<std::string> OpenReleaseList(TVYRFrm& window) {
    std::vector<std::string> listed;
    OnModal("Report5204Frm", [&listed](QWidget& list) {
      // What its first showing runs: the replies read, then listed.
      static_cast<TReport5204Frm&>(list).ReadRepliesAndList();
      auto* grid = list.findChild<QTableWidget*>("ListDBGrid");
      for (int row = 0; row < grid->rowCount(); ++row)
        listed.push_back(grid->item(row, 0)->text().toStdString());
      list.close();
    });
    Trigger(window, "Report5204MenuItem");
    return listed;
  }

  // Whether a message shown so far holds every one of the texts.
  bool ShownWith(std::initializer_list<std::string> texts) const {
    for (const std::string& shown : ui->Texts()) {
      bool all = true;
      for (const std::string& text : texts) all = all && shown.find(text) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  // The messages shown so far, for a failure's report.
  std::string Shown() const {
    std::string all;
    for (const std::string& text : ui->Texts()) all += "\n" + text;
    return all;
  }

  // A registry column of the data file.
  static std::string RegistryValue(const std::string& name, const char* column) {
    Query query;
    query.SetSQL(std::string("SELECT `") + column + "` FROM `FileMgr` WHERE `FileName` = :name");
    query.ParamByName("name").SetAsString(name);
    query.Open();
    return query.Eof() ? "<no row>" : Trim(query.Fields(0).AsString());
  }

  std::unique_ptr<test::ServerDatabase> server_;
  std::unique_ptr<test::FtpTestServer> ftp_;
  test::ScopedHooks wiring_;
  std::string edi_;
  bool fetching_ = false;
};

TEST_P(FilingRoadTest, AFlatDeclarationGoesToTheVanAndItsReleaseComesBack) {
  StartVanMailbox();
  if (IsSkipped()) return;
  const std::string file = DataFolder() + "A1150001.DBD";
  TVYRFrm window;
  StartADeclaration(window, file);
  if (HasFatalFailure()) return;

  // Ctrl+V: the file manager on, so that the registry row learns the
  // declaration number, and the EDI folder named.
  OnModal("SetEnvironmentFrm", [this](QWidget& settings) {
    settings.findChild<QCheckBox*>("FileManagerCBox")->setChecked(true);
    settings.findChild<QPlainTextEdit*>("EDIPathMemo")->setPlainText(QString::fromStdString(edi_));
    QTest::mouseClick(settings.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  });
  QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(Global.FileManager);
  ASSERT_EQ(Global.EDIPaths, std::vector<std::string>{edi_});

  TypeAndSum(window);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Header(16102), "80,000");
  EXPECT_EQ(RegistryValue("A1150001", "AppNo"), kDeclNo);

  // N opens the EDI system; its layout editor imports the layout text the
  // EDI provider gave.
  const std::string code =
      PickCheckMessageCode(Global.AirMode, Global.Settings.On("AirEDIAMode"), "I", Global.IEType);
  const std::string layout = Folder() + code + ".TXT";
  {
    std::vector<std::string> lines;
    for (const std::string& line : LayoutText(code)) lines.push_back(Utf8ToBig5(line));
    std::string error;
    ASSERT_TRUE(SaveTextLines(lines, layout, error)) << error;
  }
  ChooseInDialog(layout);
  int layoutRows = -1;
  OnModal("EDIMsgFrm", [&layoutRows](QWidget& system) {
    OnModal("EDIAppFrm", [&layoutRows](QWidget& editor) {
      QTest::mouseClick(editor.findChild<QPushButton*>("ImportMsgBtn"), Qt::LeftButton);
      layoutRows = editor.findChild<QTableWidget*>("EDIAppGrid")->rowCount();
      editor.close();
    });
    auto* edit = system.findChild<QToolButton*>("MsgEditSBtn");
    ASSERT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    system.close();
  });
  QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(layoutRows, 11);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "匯入資料完成 !");
  // N offers the message now for converting registered declarations.
  QString offered;
  OnModal("EDIMsgFrm", [&offered](QWidget& system) {
    offered = system.findChild<QComboBox*>("MessageNoCBox")->currentText();
    system.close();
  });
  QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(offered.startsWith(QString::fromStdString(code))) << offered.toStdString();

  // F5: checked, and its save button writes the records into the EDI folder
  // under the data file's name; the send is counted once.
  const QString memo = CheckWithF5(window);
  const std::string records = edi_ + "A1150001." + code.substr(1, 3);
  ASSERT_TRUE(fs::exists(ToFsPath(records))) << memo.toStdString();
  EXPECT_EQ(FileBytes(ToFsPath(records)),
            "HDUSD32    \r\n"
            "ITBOLTS   8207.70.00.00-6\r\n"
            "TREND\r\n");
  EXPECT_EQ(RegistryRow("A1150001"), std::pair(DataFolder(), 1));

  // The file goes to the VAN's mailbox through the mail and FTP window.
  AddVanMailbox();
  if (HasFatalFailure()) return;
  {
    TEMailFTPFrm send(&window);
    send.AddFile(records);
    send.show();
    QTest::mouseClick(send.findChild<QRadioButton*>("FTPRBtn"), Qt::LeftButton);
    ASSERT_FALSE(send.EMailPage());
    send.OKBtnClick();
    EXPECT_EQ(ui->Texts().back(), "成功傳送了 1 個檔案。");
  }
  const fs::path delivered = FolderPath() / "van" / "in" / fs::path(ToFsPath(records)).filename();
  EXPECT_EQ(FileBytes(delivered), FileBytes(ToFsPath(records)));
  EXPECT_EQ(RegistryRow("A1150001"), std::pair(DataFolder(), 1));

  // The customs answer in the same mailbox; the FTP tool fetches the reply
  // into the EDI folder's InHouse folder.
  {
    std::ofstream reply(FolderPath() / "van" / "in" / "R0001.EDI", std::ios::binary);
    reply << test::ReplyFileBytes(ReleaseReply());
  }
  {
    TFTPToolsFrm fetch(&window);
    fetch.StartSite = "VAN";
    fetch.show();
    QTest::mouseClick(fetch.findChild<QPushButton*>("ConnectButton"), Qt::LeftButton);
    ASSERT_TRUE(fetch.Connected());
    auto* list = fetch.findChild<QTreeWidget*>("DirectoryListBox");
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == QStringLiteral("R0001.EDI")) found = list->topLevelItem(i);
    ASSERT_NE(found, nullptr);
    list->setCurrentItem(found);
    fetching_ = true;
    QTest::mouseClick(fetch.findChild<QPushButton*>("DownloadButton"), Qt::LeftButton);
    fetching_ = false;
    EXPECT_EQ(fetch.DownloadedFile(), edi_ + "InHouse/R0001.EDI");
  }

  // The release list reads the reply and lists the notice; the registry row
  // learns the release date and the clearance way.
  std::vector<std::string> listed;
  OnModal("Report5204Frm", [&listed](QWidget& list) {
    // What its first showing runs: the replies read, then listed.
    static_cast<TReport5204Frm&>(list).ReadRepliesAndList();
    auto* grid = list.findChild<QTableWidget*>("ListDBGrid");
    for (int row = 0; row < grid->rowCount(); ++row)
      listed.push_back(grid->item(row, 0)->text().toStdString());
    list.close();
  });
  Trigger(window, "Report5204MenuItem");
  EXPECT_EQ(listed, std::vector<std::string>{kDeclNo});
  EXPECT_EQ(RegistryValue("A1150001", "AppWay"), "C2");
  Query released;
  released.SetSQL("SELECT `IEDate` FROM `FileMgr` WHERE `FileName` = 'A1150001'");
  released.Open();
  // The registry keeps the day (a date column on the server).
  EXPECT_EQ(std::floor(released.Fields(0).AsDateTime()), EncodeDate(2026, 12, 11));
  window.close();
}

// The firm brings the layout of the converted air import (5105A) while F5
// asks for the plain one (5105): N's empty list says how a layout comes in
// and shows the message as soon as it is imported, F5's missing-layout
// message names the other code and the switch, and with the switch on F5
// writes the records.
TEST_P(FilingRoadTest, TheFirmsAirLayoutIsFoundThroughTheSwitchF5Names) {
  const std::string file = DataFolder() + "A1150001.DBD";
  TVYRFrm window;
  StartADeclaration(window, file);
  if (HasFatalFailure()) return;
  SetEnvironment(window, false, false);
  TypeAndSum(window);
  if (HasFatalFailure()) return;
  ASSERT_FALSE(Global.Settings.On("AirEDIAMode"));

  const std::string layout = Folder() + "5105A.TXT";
  {
    std::vector<std::string> lines;
    for (const std::string& line : LayoutText("5105A")) lines.push_back(Utf8ToBig5(line));
    std::string error;
    ASSERT_TRUE(SaveTextLines(lines, layout, error)) << error;
  }
  ChooseInDialog(layout);
  QString noteBefore, offered;
  OnModal("EDIMsgFrm", [&](QWidget& system) {
    auto* note = system.findChild<QLabel*>("MessageNoteLabel");
    noteBefore = note->isHidden() ? QString() : note->text();
    OnModal("EDIAppFrm", [](QWidget& editor) {
      QTest::mouseClick(editor.findChild<QPushButton*>("ImportMsgBtn"), Qt::LeftButton);
      editor.close();
    });
    QTest::mouseClick(system.findChild<QToolButton*>("MsgEditSBtn"), Qt::LeftButton);
    // The list shows the message imported without N being opened again.
    offered = system.findChild<QComboBox*>("MessageNoCBox")->currentText();
    EXPECT_TRUE(note->isHidden()) << note->text().toStdString();
    system.close();
  });
  QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(noteBefore.contains(QStringLiteral("[匯入格式]"))) << noteBefore.toStdString();
  EXPECT_TRUE(offered.startsWith(QStringLiteral("5105A"))) << offered.toStdString();

  // F5 looks for 5105 and says that the switch takes it to the 5105A
  // imported, and where the switch is.
  const QString memo = CheckWithF5(window);
  for (const char* part : {"沒有 [5105] 訊息的 EDI 轉換格式", "[使用轉型空運 EDI]", "(Ctrl+V) 的 [EDI] 頁",
                           "勾選時用 [5105A] 訊息", "[5105A] 訊息的格式已經匯入"})
    EXPECT_TRUE(memo.contains(QString::fromUtf8(part))) << part << "\n" << memo.toStdString();
  const std::string records = edi_ + "A1150001.105";
  EXPECT_FALSE(fs::exists(ToFsPath(records)));

  // The way the message points: the switch on, and F5 writes the records.
  SetEnvironment(window, false, true);
  ASSERT_TRUE(Global.Settings.On("AirEDIAMode"));
  const QString written = CheckWithF5(window);
  ASSERT_TRUE(fs::exists(ToFsPath(records))) << written.toStdString();
  EXPECT_EQ(FileBytes(ToFsPath(records)),
            "HDUSD32    \r\n"
            "ITBOLTS   8207.70.00.00-6\r\n"
            "TREND\r\n");
  window.close();
}

// A release reply read while the declaration's number never reached the
// registry (the file manager was off while it was typed): the release list
// names the number no registry row holds and the way on; switching the file
// manager on fills the number from the data file's header, and the reply
// read again gives the row its release.
TEST_P(FilingRoadTest, AReplyThatFindsNoRegistryRowSaysSoUntilTheFileManagerIsOn) {
  const std::string file = DataFolder() + "A1150001.DBD";
  TVYRFrm window;
  StartADeclaration(window, file);
  if (HasFatalFailure()) return;
  TypeAndSum(window);
  if (HasFatalFailure()) return;
  Trigger(window, "MenuSaveData");
  ASSERT_FALSE(Global.FileManager);
  EXPECT_EQ(RegistryValue("A1150001", "AppNo"), "");

  // The release list belongs to the EDI system, which comes on with the
  // EDI folder holding the sender program.
  ASSERT_FALSE(window.MenuEntry("Report5204MenuItem")->isVisible());
  SetEnvironment(window, false, false);
  {
    std::ofstream reply(ToFsPath(edi_ + "InHouse/R0001.EDI"), std::ios::binary);
    reply << test::ReplyFileBytes(ReleaseReply());
  }
  EXPECT_EQ(OpenReleaseList(window), std::vector<std::string>{kDeclNo});
  EXPECT_TRUE(ShownWith({"下列報單號碼在檔案管理員找不到資料檔", kDeclNo, "[使用檔案管理員]"})) << Shown();
  EXPECT_EQ(RegistryValue("A1150001", "AppWay"), "");

  // The file manager switched on: the registry learns the number from the
  // header, and the reply read again finds its row.
  SetEnvironment(window, true, false);
  ASSERT_TRUE(Global.FileManager);
  EXPECT_EQ(RegistryValue("A1150001", "AppNo"), kDeclNo);
  const std::size_t shownBefore = ui->Texts().size();
  EXPECT_EQ(OpenReleaseList(window), std::vector<std::string>{kDeclNo});
  EXPECT_EQ(ui->Texts().size(), shownBefore) << Shown();
  EXPECT_EQ(RegistryValue("A1150001", "AppWay"), "C2");
  window.close();
}

// The trade message of the declaration from the firm's template, sent by
// F8 through the program's own HTTPS link to the VAN, and the reply of the
// inspection office fetched back by the reply window (Ctrl+F8), which lists
// the message with its reply.
TEST_P(FilingRoadTest, ASingleWindowMessageGoesOverHttpsAndItsReplyIsListed) {
  std::mutex mutex;
  std::string recvAnswer = GzipBytes("IPC=-2 no data\r\n");
  fs::create_directories(home_ / "tls");
  test::TlsLoopbackServer van((home_ / "tls").string(), [&](const std::string& request, std::string& reply) {
    std::string body;
    if (!test::CompleteHttpBody(request, body)) return false;
    std::lock_guard lock(mutex);
    const std::string answer =
        request.find("FourPLRecv ") != std::string::npos ? recvAnswer : std::string("<html>Successed</html>");
    reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(answer.size()) + "\r\n\r\n" + answer;
    return true;
  });
  const std::string file = DataFolder() + "A1150001.DBD";
  TVYRFrm window;
  StartADeclaration(window, file);
  if (HasFatalFailure()) return;
  // The code tables looked up by the database path (the currency's unit,
  // a template's lookups) are the program's own on either engine.
  EXPECT_TRUE(Table("FileMgr", Global.DatabasePath).Exists());
  TypeAndSum(window);
  if (HasFatalFailure()) return;
  AddSingleWindowAccount("127.0.0.1:" + std::to_string(van.Port()));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WriteSystemINI("System", "UVCCAFile", van.CaFile()));
  // The template of the inspection application as the firm's provider gives
  // it: the message number from the message's map, the rest from the
  // declaration's header.
  {
    const std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"Big5\"?>",
                                            "<X301>",
                                            "\t<MessageIdentifier>X301010,A</MessageIdentifier>",
                                            "\t<DeclarationNo>E16004,A</DeclarationNo>",
                                            "\t<Currency>E10012,A</Currency>",
                                            "</X301>"};
    std::string error;
    ASSERT_TRUE(SaveTextLines(lines, (home_ / "dtx" / "X301-0.DTX").string(), error)) << error;
  }

  // F8: the inspection application checked and sent.
  QString memo;
  OnModal("XSenderFrm", [&memo](QWidget& sender) {
    auto* kind = sender.findChild<QCheckBox*>("A201CBox");
    ASSERT_TRUE(kind->isEnabled());
    kind->setChecked(true);
    QTest::mouseClick(sender.findChild<QPushButton*>("SenderBtn"), Qt::LeftButton);
    memo = sender.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText();
    sender.close();
  });
  Trigger(window, "eTradeSender");
  ASSERT_EQ(van.Requests().size(), 1u) << memo.toStdString() << Shown();
  std::string body, envelope;
  ASSERT_TRUE(test::CompleteHttpBody(van.Requests().back(), body));
  ASSERT_TRUE(GunzipBytes(body, envelope));
  const std::string msgId = Header(kMessageNoEntry);
  ASSERT_FALSE(msgId.empty()) << memo.toStdString();
  EXPECT_NE(envelope.find("<ACTION>X301</ACTION>"), std::string::npos) << envelope;
  EXPECT_NE(envelope.find("<MessageIdentifier>" + msgId + "</MessageIdentifier>"), std::string::npos)
      << envelope;
  EXPECT_NE(envelope.find("<DeclarationNo>AABB12345678</DeclarationNo>"), std::string::npos) << envelope;
  EXPECT_NE(envelope.find("<Currency>USD</Currency>"), std::string::npos) << envelope;
  EXPECT_TRUE(memo.contains(QStringLiteral("傳送 A201 (X301) 訊息 成功。"))) << memo.toStdString();

  // The office's approval of the declaration waits at the VAN; the reply
  // window's read button fetches it, reads it and lists the message with
  // its reply.
  {
    std::lock_guard lock(mutex);
    recvAnswer = GzipBytes(
        "<UEC>\r\n<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<X302>\r\n<MessageID>" + msgId +
        "</MessageID>\r\n<ApplicationNumber>AABB12345678</ApplicationNumber>\r\n<Result>Y</Result>\r\n"
        "</X302>]]>\r\n</UEC>\r\n");
  }
  std::vector<SendLogRow> listed;
  std::vector<ReplyHistoryRow> history;
  std::vector<std::string> gridRow;
  OnModal("XReaderFrm", [&](QWidget& replies) {
    auto& form = static_cast<TXReaderFrm&>(replies);
    QTest::mouseClick(form.findChild<QPushButton*>("ReadASKBtn"), Qt::LeftButton);
    listed = form.Listing().Rows;
    history = form.History();
    auto* grid = form.findChild<QTableWidget*>("X000BaseDBGrid");
    ASSERT_EQ(grid->rowCount(), 1);
    for (int column = 0; column < grid->columnCount(); ++column)
      if (const QTableWidgetItem* cell = grid->item(0, column)) gridRow.push_back(cell->text().toStdString());
    form.close();
  });
  Trigger(window, "eTradeReader");
  ASSERT_EQ(listed.size(), 1u) << (ui->Texts().empty() ? "" : ui->Texts().back());
  EXPECT_EQ(ui->Texts().back(), "共讀了 1 個回覆訊息。");
  EXPECT_THAT(gridRow, ::testing::IsSupersetOf({msgId, std::string("核准")}))
      << ::testing::PrintToString(gridRow);
  EXPECT_EQ(listed[0].MsgID, msgId);
  EXPECT_EQ(listed[0].XMode, "X301");
  EXPECT_EQ(listed[0].Result, "Y");
  EXPECT_EQ(std::pair(listed[0].DBDFilePath, listed[0].DBDFileName),
            std::pair(DataFolder(), std::string("A1150001")));
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].XMode, "X302");
  EXPECT_EQ(van.Requests().size(), 2u);
  window.close();
}

// Printing on a machine without a printer: the print dialog offers the PDF
// file first and asks for it; the PDF goes to a USB stick and the broker is
// told where. With the stick pulled the next print cannot start: it says
// why and where the way goes on; a PDF file chosen in the same session then
// gets the declaration, and the dialog says where it went.
TEST_P(FilingRoadTest, APrintThatCannotStartIsFollowedByAPdfPrint) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  const PrinterChoice found = CurrentPrinterChoice(ProgramPrinter());
  ChoosePrinter({});
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + "A1150001.DBD");
  if (HasFatalFailure()) return;
  TypeAndSum(window);
  if (HasFatalFailure()) return;

  const fs::path stick = home_ / "usb";
  fs::create_directories(stick);
  std::string answer = (stick / "A1150001.PDF").string();
  std::vector<SaveDialogRequest> asked;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    asked.push_back(request);
    return answer;
  });
  const auto print = [&](std::function<void(QWidget&)> act) { PrintFirstForm(window, std::move(act)); };
  const auto printButton = [](QWidget& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("PrintBtn"), Qt::LeftButton);
  };

  QString offered;
  print([&](QWidget& dialog) {
    auto* box = dialog.findChild<QComboBox*>("PrintCBox");
    offered = box->currentIndex() == 0 ? box->currentText() : QString();
    printButton(dialog);
  });
  EXPECT_EQ(offered, QStringLiteral("列印到 PDF 檔案..."));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].FileName, "A1150001.PDF");
  EXPECT_TRUE(fs::exists(stick / "A1150001.PDF"));
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "表單已印到 PDF 檔：\r\n" + answer);

  fs::remove_all(stick);
  print(printButton);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_THAT(ui->Texts().back(), ::testing::HasSubstr("無法寫入 PDF 檔 " + answer)) << Shown();
  EXPECT_THAT(ui->Texts().back(), ::testing::HasSubstr("「列印到 PDF 檔案...」")) << Shown();

  answer = DataFolder() + "A1150001.PDF";
  print([](QWidget& dialog) {
    auto* box = dialog.findChild<QComboBox*>("PrintCBox");
    const int askPdf = box->findText(QStringLiteral("列印到 PDF 檔案..."));
    box->setCurrentIndex(askPdf);
    emit box->activated(askPdf);
    QTest::mouseClick(dialog.findChild<QPushButton*>("PrintBtn"), Qt::LeftButton);
  });
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(ui->Texts().back(), "表單已印到 PDF 檔：\r\n" + answer) << Shown();
  EXPECT_GT(fs::file_size(ToFsPath(answer)), 0u);
  window.close();
  ChoosePrinter(found);
}

INSTANTIATE_TEST_SUITE_P(Engines, FilingRoadTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
