// The file manager window's menu and buttons: every command is there in its
// place, works or is shown disabled, and follows the settings that show it.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "exchange/import/ui/SetToSeaOrAirFrm.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class FileMgrCommandsTest : public test::FileMgrWindowTest {
 protected:
  void SetUp() override {
    FileMgrWindowTest::SetUp();
    Global.CanUpdate = Global.CanDelete = true;
  }

  static QAction* Entry(const QWidget& form, const char* name) { return form.findChild<QAction*>(name); }

  // Each registry row's file name and SeaAir, in file-name order.
  static std::string SeaAirOfRows() {
    Query rows("");
    rows.SetSQL("Select `FileName`, `SeaAir` From `FileMgr` Order By `FileName`");
    rows.Open();
    std::string written;
    for (rows.First(); !rows.Eof(); rows.Next())
      written += rows.FieldByName("FileName").AsString() + rows.FieldByName("SeaAir").AsString() + " ";
    return written;
  }

  // The entries' names in menu order, submenus in their place.
  static void MenuOrder(const QMenu* menu, std::vector<std::string>& names) {
    for (QAction* action : menu->actions()) {
      if (action->menu())
        MenuOrder(action->menu(), names);
      else if (!action->objectName().isEmpty())
        names.push_back(action->objectName().toStdString());
    }
  }
};

// Each command in its order and caption; "works" says whether it is
// enabled, where shown, in a fresh window outside the query file.
TEST_F(FileMgrCommandsTest, EveryCommandIsInItsPlaceAndWorksOrIsDisabled) {
  const struct {
    const char* name;
    const char* caption;
    bool works;
  } entries[] = {
      {"OpenFileItem", "開啟舊檔", true},
      {"NewFileItem", "開啟新檔", true},
      {"AddFilesItem", "增加檔案", true},
      {"CopyFileItem", "拷貝檔案", true},
      {"AdvanceCopyItem", "進階拷貝檔案", true},
      {"MultiCopyItem", "拷貝成多檔", true},
      {"X601BatchItem", "X601 批次處理", true},
      {"MergeFileItem", "合併檔案", true},
      {"DeleteFileItem", "刪除檔案", true},
      {"PrintItem", "列印", true},
      {"BatchPrintItem", "批次列印", true},
      {"MoveYearMonthItem", "按年月分至不同資料夾", true},
      {"QueryFileItem", "切換至查詢檔", true},
      {"OtherYearItem", "切換至其他年度查詢檔", true},
      {"MoveToQueryItem", "移至查詢檔", true},
      {"MoveAllToQueryItem", "全部移至查詢檔", true},
      {"MoveBackItem", "移回至檔案管理員", false},
      {"MoveAllBackItem", "全部移回至檔案管理員", false},
      {"SplitFileBakItem", "分隔FileBak至查詢年檔", true},
      {"MoveFileItem", "移存檔案", true},
      {"ViewMoveFileItem", "瀏覽移存檔案", true},
      {"CopyToFolderItem", "拷貝檔案", true},
      {"SingleOKDateItem", "單檔 設定結案日", true},
      {"MultiOKDateItem", "多檔 設定結案日 / 刪除", true},
      {"SendEDIItem", "傳送 EDI 通關資料", false},
      {"SendETradeItem", "傳送 eTrade 簽審資料", true},
      {"EMailFTPItem", "郵寄EMail / 上載至FTP", true},
      {"AdvanceDataCopyItem", "進階資料檔拷貝", true},
      {"SearchFilesItem", "搜尋資料檔", true},
      {"GetEDIDataItem", "讀取 EDI 通關資訊", true},
      {"EditFileMgrItem", "管理資訊維護", true},
      {"DataFileMaintainItem", "資料檔維護", false},
      {"ChangeFilePathItem", "更改資料檔資料夾", true},
      {"LoadMgrItem", "填補檔案管理資訊", true},
      {"HideColumnItem", "隱藏欄位", true},
      {"DefaultColumnsItem", "回復預設的顯示欄位順序", true},
      {"ChangeOPNameItem", "批次更改經辦人員", true},
      {"BatchChangeDateItem", "批次更改主提單號", false},
      {"SeaAirItem", "設定為海運或空運", true},
      {"NirvexExportItem", "匯出資料至MSSQL(Nirvex)", false},
      {"ExportDBaseItem", "匯出通關資料至資料庫", false},
      {"ExportXMLItem", "匯出 VYRXML 檔", true},
      {"ExportTextItem", "匯出 VYRText 檔", true},
      {"BatchExportItem", "批次匯出資料檔", true},
      {"TarnixExportItem", "批次匯出Ostrel(Tarnix)資料", false},
      {"FixAppTypeItem", "修正報單類別", true},
      {"SumTotalItem", "批次加總", true},
      {"ItemPackingNoItem", "填補報單及裝箱單的項次", true},
      {"TUNAFishItem", "產生 TUNAFish 報單", false},
      {"ClearReadOnlyItem", "設定檔案屬性為可讀寫", true},
      {"ImportGoodsItem", "匯入料號審核稅則資料", false},
      {"CopyToEDIBaseItem", "拷貝訊息至 EDIBase", true},
      {"BodyFieldStatsItem", "統計用到的表身欄位", false},
      {"ChangeFieldItem", "更改欄位資料", true},
      {"ClearExpressMarkItem", "清除快遞特殊註記<E10989>", false},
  };
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  std::vector<std::string> order;
  MenuOrder(form.PopupMenu(), order);
  auto next = order.begin();
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    QAction* action = Entry(form, entry.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8(entry.caption));
    // A hidden action is disabled too: those are looked at where shown.
    if (action->isVisible()) {
      EXPECT_EQ(action->isEnabled(), entry.works);
    }
    next = std::find(next, order.end(), entry.name);
    EXPECT_NE(next, order.end()) << "out of order";
  }
  // Menu keys work anywhere in the window unless a button carries them.
  EXPECT_TRUE(form.actions().contains(Entry(form, "HideColumnItem")));
  EXPECT_TRUE(form.actions().contains(Entry(form, "SearchFilesItem")));
  EXPECT_FALSE(form.actions().contains(Entry(form, "OpenFileItem")));
  EXPECT_EQ(Entry(form, "SearchFilesItem")->shortcut(), QKeySequence("Ctrl+S"));
  // Entries with no work of their own stay hidden.
  for (const char* hidden : {"SendEDIItem", "DataFileMaintainItem", "BatchChangeDateItem", "ExportDBaseItem",
                             "ImportGoodsItem", "BodyFieldStatsItem", "ClearExpressMarkItem", "TUNAFishItem",
                             "NirvexExportItem", "TarnixExportItem", "X601BatchItem", "SplitFileBakItem"})
    EXPECT_FALSE(Entry(form, hidden)->isVisible()) << hidden;
  // The address book is in the database: the mail entry shows.
  EXPECT_TRUE(Entry(form, "EMailFTPItem")->isVisible());
  EXPECT_TRUE(Entry(form, "EMailFTPItem")->isEnabled());

  const struct {
    const char* name;
    bool works;
  } buttons[] = {{"OpenBBtn", true},  {"NewBBtn", true},         {"CopyBBtn", true},
                 {"MergeBBtn", true}, {"DeleteBBtn", true},      {"PrintBBtn", true},
                 {"ExitBBtn", true},  {"WinOpenSBtn", true},     {"PrintSBtn", true},
                 {"EditSBtn", true},  {"SelectAllSBtn", true},   {"EMailSBtn", true},
                 {"SearchBtn", true}, {"EditCustomerSBtn", true}};
  for (const auto& button : buttons) {
    auto* widget = form.findChild<QAbstractButton*>(button.name);
    ASSERT_NE(widget, nullptr) << button.name;
    EXPECT_EQ(widget->isEnabled(), button.works) << button.name;
  }
  // Choosing files: no open dialog, and no commands on the files.
  TFileMgrQueryFrm pick(2);
  EXPECT_FALSE(pick.findChild<QToolButton*>("WinOpenSBtn")->isEnabled());
  for (const char* name : {"OpenBBtn", "NewBBtn", "CopyBBtn", "MergeBBtn", "DeleteBBtn", "PrintBBtn"})
    EXPECT_TRUE(pick.findChild<QPushButton*>(name)->isHidden()) << name;
}

// A menu key reaches its command from the grid without the menu open.
TEST_F(FileMgrCommandsTest, AMenuKeyWorksInTheWholeWindow) {
  TFileMgrQueryFrm form(0);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const auto shownColumns = [&] {
    return std::count_if(form.Grid()->Columns().begin(), form.Grid()->Columns().end(),
                         [](const TMKGridColumn& column) { return column.Visible; });
  };
  const auto before = shownColumns();
  QTest::keyClick(form.Grid(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(shownColumns(), before - 1);
  form.reject();
}

TEST_F(FileMgrCommandsTest, SettingsAndTablesShowTheirEntries) {
  Global.Settings.Switches["TUNAFish"] = true;
  Global.Settings.Switches["NirvexExportDBase"] = true;
  Global.Settings.Switches["IsFaymor"] = true;
  Global.Settings.Switches["IsGrendal"] = true;
  Global.Settings.Switches["FileBakByYear"] = true;
  Global.HasX601Son1Table = Global.HasX601Son2Table = true;
  Global.IEType = "I";
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  for (const char* shown : {"TUNAFishItem", "NirvexExportItem", "TarnixExportItem"})
    EXPECT_TRUE(Entry(form, shown)->isVisible() && !Entry(form, shown)->isEnabled()) << shown;
  EXPECT_TRUE(Entry(form, "SplitFileBakItem")->isVisible() && Entry(form, "SplitFileBakItem")->isEnabled());
  EXPECT_TRUE(Entry(form, "X601BatchItem")->isVisible() && Entry(form, "X601BatchItem")->isEnabled());
  // The later firm's caption wins.
  EXPECT_EQ(Entry(form, "TarnixExportItem")->text(), QString::fromUtf8("批次匯出Grendal(Tarnix)資料"));
  EXPECT_FALSE(Entry(form, "OtherYearItem")->isVisible());

  // With yearly tables the switch waits for the table chosen (none made
  // yet: FileBak alone); in the query file the yearly chooser shows,
  // splitting and the X601 batch do not.
  form.ToggleQueryFile();
  EXPECT_FALSE(Global.QueryFileInUse);
  auto* chooser = form.findChild<QWidget*>("SelectFileBakPanel");
  ASSERT_TRUE(chooser && !chooser->isHidden());
  EXPECT_FALSE(form.Grid()->isEnabled());
  QTest::mouseClick(chooser->findChild<QPushButton*>("FileBakOkBtn"), Qt::LeftButton);
  EXPECT_TRUE(Global.QueryFileInUse);
  EXPECT_EQ(Global.QueryFileTable, "FileBak");
  EXPECT_TRUE(chooser->isHidden() && form.Grid()->isEnabled());
  EXPECT_TRUE(Entry(form, "OtherYearItem")->isVisible());
  EXPECT_FALSE(Entry(form, "SplitFileBakItem")->isVisible());
  EXPECT_FALSE(Entry(form, "X601BatchItem")->isVisible());
  EXPECT_TRUE(Entry(form, "MoveBackItem")->isEnabled());
  EXPECT_FALSE(Entry(form, "NewFileItem")->isEnabled());
  form.ToggleQueryFile();
  EXPECT_TRUE(Entry(form, "X601BatchItem")->isVisible());
}

// Several files print only through the batch-print dialog: without it the
// print command is disabled while more than one row is chosen.
TEST_F(FileMgrCommandsTest, PrintingSeveralFilesNeedsTheBatchPrintDialog) {
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  QAction* print = Entry(form, "PrintItem");
  auto* button = form.findChild<QPushButton*>("PrintBBtn");
  form.Grid()->SelectAllRows();
  EXPECT_FALSE(print->isEnabled());
  EXPECT_FALSE(button->isEnabled());
  form.Grid()->SelectCurrentRow();
  EXPECT_TRUE(print->isEnabled());
  EXPECT_TRUE(button->isEnabled());

  test::ScopedHooks hooks;
  hooks.Install(&FileMgrHooks::BatchPrintForms, [](const std::vector<std::string>&) {});
  form.Grid()->SelectAllRows();
  EXPECT_TRUE(print->isEnabled());
  EXPECT_TRUE(button->isEnabled());
}

// 設定為海運或空運 through its own dialog: without a chosen row only every
// listed row can be set.
TEST_F(FileMgrCommandsTest, SeaOrAirGoesIntoEveryListedRow) {
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  bool selectOpen = true;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TSetToSeaOrAirFrm*>(QApplication::activeModalWidget());
    if (!dialog) return;
    selectOpen = dialog->findChild<QRadioButton*>("SelectRBtn")->isEnabled();
    dialog->findChild<QRadioButton*>("AirRBtn")->setChecked(true);
    dialog->accept();
  });
  Entry(form, "SeaAirItem")->trigger();
  EXPECT_FALSE(selectOpen);
  EXPECT_EQ(SeaAirOfRows(), "A1A B2A C3A ");
  EXPECT_TRUE(form.Grid()->SelectedRows().empty());
}

// A row another workstation holds stops 設定為海運或空運 there, with a
// message: the rows before it keep the new value, the rows after it are
// not written.
TEST_F(FileMgrCommandsTest, SeaOrAirStopsAtARowTheDatabaseRefuses) {
  Table other("FileMgr");
  other.Open();
  ASSERT_TRUE(other.Locate("FileName", {"B2"}));
  other.Edit();
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TSetToSeaOrAirFrm*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->findChild<QRadioButton*>("SeaRBtn")->setChecked(true);
    dialog->accept();
  });
  Entry(form, "SeaAirItem")->trigger();
  other.Cancel();
  EXPECT_EQ(SeaAirOfRows(), "A1S B2 C3 ");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);
}

// X601 批次處理 opens the split window over the chosen row, modally, and
// leaves the list as it was when the window closes.
TEST_F(FileMgrCommandsTest, X601BatchOpensTheSplitWindow) {
  Global.HasX601Son1Table = Global.HasX601Son2Table = true;
  Global.IEType = "I";
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  QString opened;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    opened = dialog->objectName();
    dialog->close();
  });
  // The current row is posted first, and its question declined.
  ui->Answer(mrNo);
  Entry(form, "X601BatchItem")->trigger();
  EXPECT_EQ(opened, QString("SplitX601DataFrm"));
  EXPECT_EQ(form.Rows().RecordCount(), 3);
}

// A row the manager refuses to work on (no file name) opens no split window.
TEST_F(FileMgrCommandsTest, X601BatchLeavesARowWithoutAFileAlone) {
  Global.HasX601Son1Table = Global.HasX601Son2Table = true;
  Global.IEType = "I";
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString("/data/");
  rows.FieldByName("FileName").SetAsString(" ");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("IEType").SetAsString("I");
  rows.Post();
  rows.Close();
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant(" ")}));
  QString opened;
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      opened = dialog->objectName();
      dialog->close();
    }
  });
  closer.start(0);
  Entry(form, "X601BatchItem")->trigger();
  EXPECT_EQ(opened, QString());
}

}  // namespace
}  // namespace vyr
