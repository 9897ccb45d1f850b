#include "edi/singlewindow/replies/ui/DXReaderFrm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/browser/MessageDeletion.h"
#include "edi/etrade/browser/RemoteReplyBase.h"
#include "edi/etrade/browser/ReplyPanelLayouts.h"
#include "edi/etrade/browser/SendLogQuery.h"
#include "edi/etrade/transport/XmlView.h"
#include "edi/etrade/transport/ui/ShowXMLFrm.h"
#include "edi/singlewindow/replies/ReplyBrowserFixture.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "edi/singlewindow/replies/TradeReplyFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

class DXReaderFrmTest : public TradeReplyTest {
 protected:
  void SetUp() override {
    TradeReplyTest::SetUp();
    if (IsSkipped()) return;
    Global.PlugInRecvTargetPath = Folder() + "recv/";
    Global.XMLEDIInputPath = Folder() + "in/";
    std::filesystem::create_directories(FolderPath() / "recv");
    std::filesystem::create_directories(FolderPath() / "in");
    std::filesystem::create_directories(FolderPath() / "data");
    WriteFile("data/DECL.DBD", "x");
    Settings("DoSeaCargo=NO\r\n");
    CurrentReplyListSettings() = {};
    CurrentReplyListSettings().ShowMode = 0;
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString("M1");
    log.FieldByName("XMode").SetAsString("X101");
    log.FieldByName("IsXMLEDI").SetAsString("Y");
    log.FieldByName("DBDFilePath").SetAsString(Folder() + "data");
    log.FieldByName("DBDFileName").SetAsString("DECL");
    log.Post();
  }
};

// On its first showing the window reads the reply waiting in the receive
// folder without a word, lists it under its message with its panel, and
// OK on the message's data file gives that file to the caller.
TEST_P(DXReaderFrmTest, FirstShowingReadsAndOkOpensTheDataFile) {
  CertificateRows();
  WriteFile("recv/r.xml", "<?xml version=\"1.0\"?>\n" + Certificate("M1", "Y", "", "C-1"));
  TDXReaderFrm form(nullptr);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("關港貿單一窗口簽審回覆訊息"));
  auto* read = form.findChild<QPushButton*>("ReadASKBtn");
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->isEnabled());  // no account and no partner format
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.LastFetch.Read, 1);
  EXPECT_TRUE(ui->Messages().empty());
  ASSERT_EQ(form.Listing().Rows.size(), 1u);
  auto* history = form.findChild<QTableWidget*>("X001BaseDBGrid");
  ASSERT_EQ(history->rowCount(), 1);
  ASSERT_EQ(form.History().size(), 1u);
  EXPECT_EQ(form.History()[0].XMode, "X102");
  EXPECT_NE(form.findChild<QWidget*>("X102Panel"), nullptr);
  // Shown again, it does not read again.
  form.hide();
  WriteFile("recv/s.xml", "<?xml version=\"1.0\"?>\n" + Certificate("M1", "N", "", "C-2"));
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.LastFetch.Read, 1);

  ui->Answer(mrYes);
  form.OpenCurrentDataFile();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ReturnedFile, Folder() + "data/DECL.DBD");
}

// A delete by day takes only the messages a reply channel marked; the
// trade-facilitation window's own delete takes every one.
// With several receiving accounts the box offers them after "All"; the
// first reading receives for each in turn, the busy panel naming the
// account being connected, and a failed receipt is reported.
TEST_P(DXReaderFrmTest, ReceiptNamesEachAccountOnTheBusyPanel) {
  db->CreateTable(*TableCatalogue().Find("DXFTPID"));
  for (const char* code : {"ACC1", "ACC2"}) {
    Table rows("DXFTPID");
    rows.Open();
    rows.Append();
    rows.FieldByName("Code").SetAsString(code);
    rows.FieldByName("eTrade").SetAsString("T");
    rows.FieldByName("ReadMode").SetAsString("T");
    rows.Post();
  }
  TDXReaderFrm form(nullptr);
  auto* box = form.findChild<QComboBox*>("BrokerBoxCBox");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isHidden());
  EXPECT_EQ(box->count(), 3);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.DeleteSteps, (std::vector<std::string>{Utf8ToBig5("連至單一窗口接收回訊 (ACC1)"),
                                                        Utf8ToBig5("連至單一窗口接收回訊 (ACC2)")}));
  EXPECT_FALSE(form.findChild<QWidget*>("DeletePanel")->isVisible());
  EXPECT_EQ(ui->Messages().size(), 2u);
}

TEST_P(DXReaderFrmTest, DeleteByDayKeepsUnmarkedMessages) {
  for (const auto& [msgId, mark] : {std::pair{"OLD1", ""}, std::pair{"OLD2", "X"}}) {
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString(msgId);
    log.FieldByName("IsXMLEDI").SetAsString(mark);
    log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 1, 5));
    log.Post();
  }
  TDXReaderFrm form(nullptr);
  ASSERT_EQ(form.Listing().Rows.size(), 3u);
  form.DeleteByChoice(ReplyDeleteChoice::UpToDate, EncodeDate(2026, 1, 31));
  std::vector<std::string> left;
  for (const SendLogRow& row : form.Listing().Rows) left.push_back(row.MsgID);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"M1", "OLD1"}));
  // The panel counted the one message, then named each table compacted.
  ASSERT_EQ(form.DeleteSteps.size(), 1 + MessageTables().size());
  EXPECT_EQ(form.DeleteSteps[0], "OLD2 1 / 1");
  EXPECT_EQ(form.DeleteSteps[1], Utf8ToBig5("壓縮資料檔 X000Base"));
}

// Selected rows go with their count shown before each (0, 1, 2 of 3), and
// the row the list stood on is kept when it stays.
TEST_P(DXReaderFrmTest, DeleteSelectedRowsCountsThem) {
  for (const char* msgId : {"S1", "S2", "S3", "S4"}) {
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString(msgId);
    log.FieldByName("IsXMLEDI").SetAsString("Y");
    log.Post();
  }
  TDXReaderFrm form(nullptr);
  form.ClickTitle("MsgID");  // M1 S1 S2 S3 S4
  ASSERT_EQ(form.Listing().Rows.size(), 5u);
  auto* grid = form.findChild<QTableWidget*>("X000BaseDBGrid");
  grid->setCurrentCell(3, 0);
  grid->clearSelection();
  for (int row : {2, 3, 4})
    grid->selectionModel()->select(grid->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  form.DeleteByChoice(ReplyDeleteChoice::Selected, 0);
  EXPECT_EQ(form.DeleteSteps, (std::vector<std::string>{"S2 0 / 3", "S3 1 / 3", "S4 2 / 3"}));
  ASSERT_EQ(form.Listing().Rows.size(), 2u);
  EXPECT_EQ(form.CurrentMsgID(), "S1");
}

// Installed, the window answers every caller of the single-window replies;
// the sender's mode 4 reaches it and takes its data-file command away.
TEST_P(DXReaderFrmTest, InstalledWindowAnswersTheCallers) {
  InstallSingleWindowReplyWindow();
  int shownMode = -1;
  bool readOffered = true;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TDXReaderFrm*>(widget); form && form->isVisible()) {
        shownMode = form->OpenMode;
        readOffered = form->findChild<QAction*>("ReadDBDMenuItem")->isVisible();
        form->OpenCurrentDataFile();  // asks nothing in mode 4
        form->reject();
      }
  });
  EXPECT_EQ(OpenSingleWindowReplies(4), "");
  EXPECT_EQ(shownMode, 4);
  EXPECT_FALSE(readOffered);
  EXPECT_EQ(SingleWindowReplyOpenMode(), 0);
  InstallHook(&SingleWindowReplyHooks::OpenReplyWindow, {});
}

// The sort column's title is maroon in its first order and white in the
// reverse one, every other title black: the list opens by send date, a
// click on a title flips it, another title starts in its first order, and
// new replies sort by the last reply time.
TEST_P(DXReaderFrmTest, SortColumnTitleShowsTheOrder) {
  TDXReaderFrm form(nullptr);
  auto* grid = form.findChild<QTableWidget*>("X000BaseDBGrid");
  auto column = [grid](const char* title) {
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->horizontalHeaderItem(c)->text() == QString::fromUtf8(title)) return c;
    return -1;
  };
  const int date = column("申請日期"), number = column("訊息編號"), received = column("接收回訊時間");
  ASSERT_GE(date, 0);
  ASSERT_GE(number, 0);
  ASSERT_GE(received, 0);
  const QColor maroon(128, 0, 0), white(Qt::white), black(Qt::black);
  auto colours = [&] {
    std::vector<QColor> shown;
    for (int c : {date, number, received})
      shown.push_back(grid->horizontalHeaderItem(c)->foreground().color());
    return shown;
  };
  EXPECT_EQ(colours(), (std::vector<QColor>{maroon, black, black}));
  grid->horizontalHeader()->sectionClicked(date);
  EXPECT_TRUE(form.Sort().Reverse);
  EXPECT_EQ(colours(), (std::vector<QColor>{white, black, black}));
  grid->horizontalHeader()->sectionClicked(date);
  EXPECT_EQ(colours(), (std::vector<QColor>{maroon, black, black}));
  grid->horizontalHeader()->sectionClicked(number);
  EXPECT_EQ(colours(), (std::vector<QColor>{black, maroon, black}));
  form.RefreshSendLog(true);
  EXPECT_EQ(colours(), (std::vector<QColor>{black, black, maroon}));
}

// "回復為預設的顯示欄位及順序" brings back the designed columns from the copy
// the window saved when it opened and sorts again by a click on the sort
// title; without that copy the user's arrangement stays as it is.
TEST_P(DXReaderFrmTest, RestoreColumnsNeedsTheDesignedCopy) {
  TDXReaderFrm form(nullptr);
  auto* header = form.findChild<QTableWidget*>("X000BaseDBGrid")->horizontalHeader();
  auto* restore = form.findChild<QAction*>("RestoreColumnsMenuItem");
  ASSERT_NE(restore, nullptr);
  header->moveSection(0, 3);
  restore->trigger();
  EXPECT_EQ(header->logicalIndex(0), 0);
  EXPECT_TRUE(form.Sort().Reverse);
  ForceDeleteFile(PerUserFilePath("DXReader0.FLE"));
  header->moveSection(0, 3);
  restore->trigger();
  EXPECT_EQ(header->visualIndex(0), 3);
  EXPECT_TRUE(form.Sort().Reverse);
}

// The menu's "讀入資料檔" takes the message's data file without a question;
// a missing file is named and the window stays open.
TEST_P(DXReaderFrmTest, ReadDataFileFromTheMenuAsksNothing) {
  TDXReaderFrm form(nullptr);
  auto* read = form.findChild<QAction*>("ReadDBDMenuItem");
  ASSERT_NE(read, nullptr);
  std::filesystem::rename(FolderPath() / "data" / "DECL.DBD", FolderPath() / "data" / "DECL.OLD");
  read->trigger();
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"找不到資料檔 !\r\n" + Folder() + "data/DECL.DBD"});
  EXPECT_NE(form.result(), QDialog::Accepted);
  std::filesystem::rename(FolderPath() / "data" / "DECL.OLD", FolderPath() / "data" / "DECL.DBD");
  read->trigger();
  EXPECT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ReturnedFile, Folder() + "data/DECL.DBD");
}

// The policy reply's XML button names a reply without a file name, and one
// whose file is gone with its path.
TEST_P(DXReaderFrmTest, PolicyXmlButtonNamesAMissingFile) {
  db->CreateTable(*TableCatalogue().Find("XS02Base"));
  Exec("Insert Into `X001Base` (`MsgID`, `SNo`, `XMode`) Values ('M1', '1', 'XS02')");
  Exec("Insert Into `XS02Base` (`MsgID`, `SNo`, `XMLFilePath`, `XMLFileName`) Values ('M1', '1', '" +
       Big5ToUtf8(Folder()) + "in', 'p.xml')");
  TDXReaderFrm form(nullptr);
  auto button = [&form] { return form.findChild<QPushButton*>("XS02XMLFileSBtn"); };
  ASSERT_NE(button(), nullptr);
  EXPECT_FALSE(button()->isVisible());
  button()->click();
  Exec("Update `XS02Base` Set `XMLFileName` = NULL");
  form.RefreshSendLog(false);
  button()->click();
  EXPECT_EQ(ui->Texts(),
            (std::vector<std::string>{"找不到 XML 回訊檔 !\n" + Folder() + "in/p.xml", "沒有 XML 回訊檔 !"}));
}

// The declared XML file of a message opens view-only from the XML output
// folder; a stored name reaching out of the folders finds nothing there,
// and a message without a name says so.
TEST_P(DXReaderFrmTest, DeclaredXmlFileOfTheMessage) {
  Global.XMLEDIOutputPath = Folder() + "out/";
  std::filesystem::create_directories(FolderPath() / "out");
  WriteFile("out/N301.xml", "<a/>");
  WriteFile("secret.xml", "<a/>");
  ScopedHooks hooks;
  std::vector<XmlViewRequest> shown;
  hooks.Install(&XmlViewHooks::ShowXML, [&shown](const XmlViewRequest& request) {
    shown.push_back(request);
    return false;
  });
  TDXReaderFrm form(nullptr);
  auto name = [&form](const std::string& xml) {
    Query update;
    update.SetSQL("Update `X000Base` Set `XMLFileName` = :n Where `MsgID` = 'M1'");
    update.ParamByName("n").SetAsString(xml);
    update.ExecSQL();
    form.RefreshSendLog(false);
    form.ShowDeclaredXMLFile();
  };
  name("N301.xml");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].File, Folder() + "out/N301.xml");
  EXPECT_TRUE(shown[0].ViewOnly);
  name("../secret.xml");
  name("");
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"找不到檔案：../secret.xml", "沒有 XML 檔案名稱 !"}));
}

// The agency notice shows its items on their own sub-panel: hidden until
// "細項回應狀況", with the statuses and the content of the current item,
// hidden again by its close button.
TEST_P(DXReaderFrmTest, NoticeItemsOnTheirOwnPanel) {
  for (const char* table : {"DX9011st", "DX9012nd", "DX9013rd", "DX9014th"})
    db->CreateTable(*TableCatalogue().Find(table));
  auto row = [](const char* table, std::initializer_list<std::pair<const char*, const char*>> values) {
    Table rows(table);
    rows.Open();
    rows.Append();
    for (const auto& [field, value] : values) rows.FieldByName(field).SetAsString(value);
    rows.Post();
  };
  row("X001Base", {{"MsgID", "M1"}, {"SNo", "1"}, {"XMode", "N901"}});
  row("DX9011st", {{"MsgID", "M1"}, {"SNo", "1"}, {"DeclNo", "D1"}});
  row("DX9013rd",
      {{"MsgID", "M1"}, {"SNo", "1"}, {"ItemNo", "1"}, {"DOCItemNo", "1"}, {"Content1", "ITEM-1"}});
  row("DX9013rd",
      {{"MsgID", "M1"}, {"SNo", "1"}, {"ItemNo", "2"}, {"DOCItemNo", "1"}, {"Content1", "ITEM-2"}});
  TDXReaderFrm form(nullptr);
  form.show();
  // The first showing reads, the panel built anew shows on the next round.
  QApplication::processEvents();
  QApplication::processEvents();
  auto* items = form.findChild<QWidget*>("NX9012ndPanel");
  ASSERT_NE(items, nullptr);
  EXPECT_FALSE(items->isVisible());
  form.findChild<QPushButton*>("NX901OtherBtn")->click();
  EXPECT_TRUE(items->isVisible());
  auto* grid = items->findChild<QTableWidget*>("ItemGrid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rowCount(), 2);
  auto* content = items->findChild<QPlainTextEdit*>("NX9012ndContentMemo");
  EXPECT_EQ(content->toPlainText(), "ITEM-1");
  grid->setCurrentCell(1, 0);
  EXPECT_EQ(content->toPlainText(), "ITEM-2");
  items->findChild<QPushButton*>("NX9012ndPanelCloseBtn")->click();
  EXPECT_FALSE(items->isVisible());
}

// Walking a log with replies of every kind shows each reply in its own
// panel, with the rows of its lower levels.
TEST_P(DXReaderFrmTest, WalkShowsEachKindInItsPanel) {
  Global.UseNX101Origin = true;
  FillReplyBrowserFixture(16, Folder() + "data/", CurrentClock().Now());
  TDXReaderFrm form(nullptr);
  ASSERT_EQ(form.Listing().Rows.size(), 17u);
  std::set<std::string> panels;
  for (int row = 0; row < 17; ++row) {
    form.MoveToRow(row);
    if (form.History().empty()) continue;
    const ReplyPanelLayout* layout = FindReplyPanelLayout(form.History()[0].XMode);
    ASSERT_NE(layout, nullptr) << form.History()[0].XMode;
    const std::string name = layout->Panel + "Panel";
    EXPECT_NE(form.findChild<QWidget*>(QString::fromStdString(name)), nullptr) << name;
    panels.insert(name);
    // The inspection panels move through their errors with a navigator.
    auto* navigator = form.findChild<QWidget*>("ErrorDBNavigator");
    EXPECT_EQ(navigator != nullptr, layout->Panel == "NX302" || layout->Panel == "NX302DN") << name;
    if (layout->Panel == "NX302") {
      EXPECT_EQ(form.findChild<QTableWidget*>("ItemGrid")->rowCount(), 2);
      auto* errors = form.findChild<QTableWidget*>("ErrorGrid");
      ASSERT_NE(navigator, nullptr);
      ASSERT_EQ(errors->rowCount(), 3);
      navigator->findChild<QPushButton*>("LastBtn")->click();
      EXPECT_EQ(errors->currentRow(), 2);
      navigator->findChild<QPushButton*>("PriorBtn")->click();
      EXPECT_EQ(errors->currentRow(), 1);
      navigator->findChild<QPushButton*>("FirstBtn")->click();
      navigator->findChild<QPushButton*>("NextBtn")->click();
      EXPECT_EQ(errors->currentRow(), 1);
    }
  }
  EXPECT_EQ(panels, (std::set<std::string>{"NX102Panel", "NX302Panel", "NX302DNPanel", "NX901Panel",
                                           "NX903Panel", "X102Panel", "XS02Panel"}));
}

// The window wears its designed colours where the user's scheme leaves them
// (system colours), the scheme's panel colour on every panel where it sets
// one, a fixed-pitch font whose cell fits the designed column widths, and
// the button strip along the foot of the message grid.
TEST_P(DXReaderFrmTest, DesignedLookAndButtonStrip) {
  struct Case {
    int SchemeBack, SchemePanel;
    QColor Form, Panel;
  };
  const Case cases[] = {{-1, -1, QColor(0xC1, 0xA0, 0x64), QColor(0xE3, 0xCC, 0x86)},
                        {0x101010, 0x563412, QColor(0x10, 0x10, 0x10), QColor(0x12, 0x34, 0x56)}};
  for (const Case& look : cases) {
    Global.SysBackColor = look.SchemeBack;
    Global.SysPanelColor = look.SchemePanel;
    Global.SysEditColor = Global.SysGridTitleColor = -1;
    TDXReaderFrm form(nullptr);
    EXPECT_EQ(form.palette().color(QPalette::Window), look.Form);
    for (const char* panel : {"X000Panel", "BtnsPanel", "BtnPanel", "SelectionPanel", "X001Panel"})
      EXPECT_EQ(form.findChild<QWidget*>(panel)->palette().color(QPalette::Window), look.Panel) << panel;
    EXPECT_TRUE(QFontInfo(form.font()).fixedPitch());
    EXPECT_LE(QFontMetricsF(form.font()).horizontalAdvance(QStringLiteral("0000000000")), 75);
    EXPECT_EQ(form.findChild<QPushButton*>("ExitBtn")->parentWidget()->objectName(), "BtnPanel");
    EXPECT_EQ(form.findChild<QWidget*>("ReadASKBtn")->parentWidget()->objectName(), "NavigatorPanel");
    EXPECT_EQ(form.findChild<QWidget*>("HasX101CBox")->parentWidget()->objectName(), "SelectionPanel");
    form.resize(1024, 700);
    form.show();
    QApplication::processEvents();
    const QWidget* grid = form.findChild<QWidget*>("X000BaseDBGrid");
    const QWidget* strip = form.findChild<QWidget*>("BtnsPanel");
    EXPECT_EQ(grid->parentWidget(), strip->parentWidget());
    EXPECT_GE(strip->y(), grid->y() + grid->height());
    form.reject();
  }
}

// A reply log that cannot be read is named once a listing with the message,
// the reason and the statement; the list itself still shows.
TEST_P(DXReaderFrmTest, UnreadableRepliesAreNamedOnce) {
  db->DeleteTable("X001Base");
  TDXReaderFrm form(nullptr);
  ASSERT_EQ(form.Listing().Rows.size(), 1u);
  form.MoveToRow(0);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0].rfind("無法開啟 X001Base ! (MsgID=M1)\r\n", 0), 0u) << ui->Texts()[0];
  EXPECT_NE(ui->Texts()[0].find("X001BaseQuery.SQL.Text\r\nSelect * from `X001Base`"), std::string::npos);
  form.RefreshSendLog(false);
  EXPECT_EQ(ui->Texts().size(), 2u);
}

// The X402 panel's description columns follow the window's width.
TEST_P(DXReaderFrmTest, X402DescriptionsFollowTheWidth) {
  Query reply;
  reply.SetSQL("Insert Into `X001Base` (`MsgID`, `SNo`, `XMode`) Values ('M1', '1', 'X402')");
  reply.ExecSQL();
  TDXReaderFrm form(nullptr);
  form.show();
  form.resize(1000, 700);
  // The first showing reads and builds the panel anew; the next round lays it out.
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_NE(form.findChild<QWidget*>("X402Panel"), nullptr);
  auto* errors = form.findChild<QTableWidget*>("ErrorGrid");
  auto* results = form.findChild<QTableWidget*>("ResultGrid");
  const int error = errors->columnWidth(1);
  const int result = results->columnWidth(0);
  form.resize(1200, 700);
  QApplication::processEvents();
  EXPECT_EQ(errors->columnWidth(1), error + 200);
  EXPECT_EQ(results->columnWidth(0), result + 200);
  form.reject();
}

// Not a test: opens the window over a log of three hundred messages for a
// look on a display (--gtest_also_run_disabled_tests, QT_QPA_PLATFORM=xcb).
TEST_P(DXReaderFrmTest, DISABLED_LookAtTheWindow) {
  Global.UseNX101Origin = true;
  Global.X000BaseHasCustomer = Global.X000BaseHasVANID = Global.X000BaseHasAPUnit = true;
  Global.X000BaseHasProcessNo = Global.X000BaseHasAttachments = true;
  FillReplyBrowserFixture(300, Folder() + "data/", CurrentClock().Now());
  // With VYR_LOOK_DIR set the window walks its views by itself and leaves a
  // picture of the screen at each step there; otherwise it waits for a user.
  const char* dir = std::getenv("VYR_LOOK_DIR");
  if (!dir) {
    ui->Answer(mrYes);
    TDXReaderFrm form(nullptr);
    form.exec();
    return;
  }
  Global.SysBackColor = 0x64A0C1;
  Global.SysPanelColor = 0x86CCE3;
  Global.SysEditColor = 0xB9E3E1;
  Global.SysGridTitleColor = -1;
  Global.XMLEDIOutputPath = Folder() + "out/";
  std::filesystem::create_directories(FolderPath() / "out");
  WriteFile("out/SW100000.xml",
            "<?xml version=\"1.0\"?>\n<Declaration><Header><MsgID>SW100000</MsgID></Header></Declaration>");
  InstallXmlViewer();
  InstallMemoViewer();
  QElapsedTimer clock;
  clock.start();
  TDXReaderFrm form(nullptr);
  std::printf("created: %lld ms\n", static_cast<long long>(clock.restart()));
  const auto shot = [dir](const std::string& name) {
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  };
  // A modal dialog the step opens is pictured, then closed.
  const auto shotDialog = [&shot](const std::string& name, const std::function<void()>& open) {
    bool done = false;
    QTimer::singleShot(300, [&shot, &done, name] {
      shot(name);
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
      done = true;
    });
    open();
    while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };
  form.show();
  QApplication::processEvents();
  std::printf("shown and read: %lld ms\n", static_cast<long long>(clock.restart()));
  shot("01-open");
  for (int mode = 0; mode <= 6; ++mode) {
    form.Settings.ShowMode = mode;
    form.Settings.SearchText = "SW1001";
    form.Settings.MatchMode = 2;
    form.Settings.DescText = Utf8ToBig5("受理");
    clock.restart();
    form.RefreshSendLog(false);
    std::printf("show mode %d: %zu rows, %lld ms\n", mode, form.Listing().Rows.size(),
                static_cast<long long>(clock.restart()));
  }
  form.Settings.ShowMode = 0;
  form.RefreshSendLog(false);
  form.findChild<QCheckBox*>("HasX101CBox")->click();
  shot("02-certificates");
  form.findChild<QCheckBox*>("HasX101CBox")->click();
  form.findChild<QCheckBox*>("HasInsuranceCBox")->click();
  shot("03-policies");
  form.findChild<QCheckBox*>("HasInsuranceCBox")->click();
  for (const char* column : {"MsgID", "MsgID", "SendDate", "Result"}) {
    clock.restart();
    form.ClickTitle(column);
    std::printf("sort %s: %lld ms\n", column, static_cast<long long>(clock.restart()));
  }
  shot("04-sorted");
  form.ClickTitle("SendDate");
  std::set<std::string> seen;
  for (int row = 0; row < static_cast<int>(form.Listing().Rows.size()) && seen.size() < 10; ++row) {
    form.MoveToRow(row);
    if (form.History().empty() || !seen.insert(form.History()[0].XMode).second) continue;
    QApplication::processEvents();
    if (auto* edit = form.findChild<QLineEdit*>("MsgID"))
      std::printf("%s: MsgID edit %d x %d\n", form.History()[0].XMode.c_str(), edit->width(), edit->height());
    shot("05-panel-" + form.History()[0].XMode);
    if (form.History()[0].XMode == "N901") {
      if (auto* items = form.findChild<QPushButton*>("NX901OtherBtn")) items->click();
      shot("05-panel-N901-items");
    }
  }
  form.ClickTitle("MsgID");
  form.MoveToRow(1);  // SW100000, with its XML file and two attached files
  shotDialog("06-delete", [&form] { form.findChild<QPushButton*>("DeleteBtn")->click(); });
  shotDialog("07-van", [&form] { form.SetPlatformOfCurrent(); });
  shotDialog("08-query", [&form] { form.SetQueryBtnClick(); });
  shotDialog("09-xml", [&form] { form.ShowDeclaredXMLFile(); });
  shotDialog("10-attached", [&form] { form.ShowAttachedFiles(); });
  form.resize(800, 570);
  shot("11-narrow");
  form.reject();
}

// The window reopens on the remote log when it was last switched there, and
// what it reads then goes into that log, not into the program's own.
class DXReaderRemoteTest : public DXReaderFrmTest {
 protected:
  void SetUp() override {
    DXReaderFrmTest::SetUp();
    if (IsSkipped()) return;
    Global.StartupComplete = Global.MainWindowReady = true;
    DatabaseParams remote;
    if (Shared()) {
      server_ = std::make_unique<ServerDatabase>(params, "office2");
      remote = server_->Params();
    } else {
      std::filesystem::create_directories(FolderPath() / "office2");
      remote.Folder = Folder() + "office2/";
    }
    RegisterDatabase("OFFICE2", remote);
    for (const char* table : {"X000Base", "X001Base", "X102Base"})
      FindDatabase("OFFICE2")->CreateTable(*TableCatalogue().Find(table));
    Table log("X000Base", "OFFICE2");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString("R1");
    log.FieldByName("XMode").SetAsString("X101");
    log.FieldByName("IsXMLEDI").SetAsString("Y");
    log.Post();
    Global.DatabaseMode = 1;
    Settings("DoSeaCargo=NO\r\nRemoteTradeBase=OFFICE2\r\nLastRemoteTradeBase=Yes\r\n");
  }
  void TearDown() override {
    UseLocalReplyBase();
    UnregisterDatabase("OFFICE2");
    server_.reset();
    DXReaderFrmTest::TearDown();
  }
  static int Replies(const std::string& database) {
    Query count(database);
    count.SetSQL("Select Count(*) From `X001Base`");
    count.Open();
    return static_cast<int>(count.Fields(0).AsInteger());
  }
  std::unique_ptr<ServerDatabase> server_;
};

TEST_P(DXReaderRemoteTest, ReadsIntoTheRemoteLogItShows) {
  CertificateRows();
  WriteFile("recv/r.xml", "<?xml version=\"1.0\"?>\n" + Certificate("R1", "Y", "", "C-1"));
  TDXReaderFrm form(nullptr);
  ASSERT_TRUE(RemoteReplyMode());
  ASSERT_EQ(form.Listing().Rows.size(), 1u);
  EXPECT_EQ(form.Listing().Rows[0].MsgID, "R1");
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.LastFetch.Read, 1);
  EXPECT_EQ(Replies("OFFICE2"), 1);
  EXPECT_EQ(Replies(""), 0);
  ASSERT_EQ(form.History().size(), 1u);
  form.LocalMenuClick();
  EXPECT_EQ(ReadSystemINI("System", "LastRemoteTradeBase"), "No");
  EXPECT_EQ(form.Listing().Rows[0].MsgID, "M1");
}

// The trade-facilitation window, switched to the remote log, reads its
// reply folder into that log too and lists the new reply at once.
TEST_P(DXReaderRemoteTest, TradeWindowReadsIntoTheRemoteLogItShows) {
  CertificateRows();
  WriteFile("ask/r.xml", "<?xml version=\"1.0\"?>\n" + Certificate("R1", "Y", "", "C-1"));
  TXReaderFrm form(nullptr);
  form.RemoteMenuClick();
  ASSERT_TRUE(RemoteReplyMode());
  form.FetchAndRead(false);
  EXPECT_EQ(form.LastFetch.Read, 1);
  EXPECT_EQ(Replies("OFFICE2"), 1);
  EXPECT_EQ(Replies(""), 0);
  ASSERT_EQ(form.Listing().Rows.size(), 1u);
  EXPECT_EQ(form.Listing().Rows[0].MsgID, "R1");
  EXPECT_EQ(form.History().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, DXReaderRemoteTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

INSTANTIATE_TEST_SUITE_P(Engines, DXReaderFrmTest, ::testing::Values("SQLite"), EngineName);

}  // namespace
}  // namespace vyr::test
