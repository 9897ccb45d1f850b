/*
 * Drives the window that lists declarations for a message, converts the selected ones and views or
 * sends the resulting EDI file. The fixture provides an EDI folder, two messages and three
 * registry rows; the form reads these and the global settings when it is built, so each test
 * prepares them first. Choosing a message, customer, sort column or order number range reads the
 * listing again. Conversions report in a result panel that locks the main panel until it is left,
 * and they count themselves in the registry row.
 */
#include "edi/flat/ui/EDIMsgFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "common/files/TextFiles.h"
#include "edi/flat/DeclarationListing.h"
#include "edi/flat/FlatEDIFixture.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Prepares messages 5105A and 5301, two import declarations and one export declaration, all of the
// same day. The data files themselves are not created, so a test that needs one writes it.
class EDIMsgFrmTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    edi = Folder() + "edi/";
    std::filesystem::create_directories(ToFsPath(edi));
    Global.EDIPaths = {edi};
    Global.IEType = Global.DataIEType = "I";
    Global.Settings.Switches["AirEDIAMode"] = true;
    PutCode("EDIMsg", {{"EDINo", "5105A"}, {"CName", "空運進口報單"_b5}, {"Mode", "R"}, {"Reference", "S"}});
    PutCode("EDIMsg", {{"EDINo", "5301"}, {"CName", "轉運"_b5}, {"Mode", "R"}, {"Reference", "S"}});
    CreateMainTable("FileMgr");
    const std::string today = "2026/12/13";
    for (const char* name : {"DECL1", "DECL2"})
      PutCode("FileMgr", {{"FilePath", Folder() + "files/"},
                          {"FileName", name},
                          {"IEType", "I"},
                          {"AppDate", today},
                          {"OPName", "OP"},
                          {"Times", "0"}});
    // This export row must stay out of the import message's listing, which is why the tests count
    // two rows and not three.
    PutCode("FileMgr", {{"FilePath", Folder() + "files/"},
                        {"FileName", "EXPORT"},
                        {"IEType", "E"},
                        {"AppDate", today},
                        {"OPName", "OP"}});
  }
  // Closes the modal window that opens and tells its name.
  void ExpectModal() {
    opened.clear();
    // Call this before the action that opens the window, since that action does not return until
    // the window closes. If none opens, the name stays empty and the caller's comparison fails.
    QTimer::singleShot(0, [this] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = dialog->objectName();
        dialog->close();
      }
    });
  }
  std::string edi;
  QString opened;
};

TEST_F(EDIMsgFrmTest, ListsTheOpenDeclarationsOfTheMessageAndConvertsTheChosenRows) {
  Global.EDIPrograms = {"EDI.EXE", "VYREDI.EXE", "OTHER.EXE"};
  TEDIMsgFrm form;
  auto* messages = form.findChild<QComboBox*>("MessageNoCBox");
  ASSERT_EQ(messages->count(), 2);
  EXPECT_EQ(messages->currentText(), QString::fromUtf8("5105A 空運進口報單"));
  auto* grid = form.findChild<QTableWidget*>("FileManagerDBGrid");
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(form.ListedRows().size(), 2u);
  // Without EDISYS.EXE among the senders the check is not offered.
  EXPECT_TRUE(form.findChild<QCheckBox*>("EDICheckedCBox")->isHidden());
  EXPECT_FALSE(form.findChild<QToolButton*>("MsgEditSBtn")->isEnabled());

  // No row is selected yet, so the click only brings the message and converts nothing.
  form.findChild<QPushButton*>("ItemBtn")->click();
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"必須先選擇要轉換及檢查的檔案 !"}));
  // The message gets its layout row only now, before the first conversion that goes through.
  AddLayoutRow("5105A", 10, "X", 2, "HD");
  form.findChild<QPushButton*>("SelectAllBtn")->click();
  form.findChild<QPushButton*>("ItemBtn")->click();
  auto* memo = form.findChild<QPlainTextEdit*>("ResultMemo");
  // No data file exists on disk, so each selected declaration is reported as missing; the line for
  // DECL2 shows that the run covers the whole selection.
  EXPECT_TRUE(memo->toPlainText().contains(QString::fromUtf8("DECL2.DBD] 不存在 !")));
  EXPECT_FALSE(form.findChild<QWidget*>("ResultPanel")->isHidden());
  // The main panel stays locked while the result is shown. Leaving the result unlocks it and
  // empties the memo, so the next run starts with no old lines.
  EXPECT_FALSE(form.findChild<QWidget*>("MainPanel")->isEnabled());
  form.findChild<QPushButton*>("ResultExitSBtn")->click();
  EXPECT_TRUE(form.findChild<QWidget*>("MainPanel")->isEnabled());
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  // The listing read again after a conversion stands on the file converted first.
  grid->selectRow(1);
  ui->Answer(mrNo);  // the EDI file of the first conversion is replaced
  form.findChild<QPushButton*>("ItemBtn")->click();
  EXPECT_EQ(grid->currentRow(), 1);
  // Only the current row is restored, not the selection, so another click on convert does not
  // repeat the same files.
  EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
  form.findChild<QPushButton*>("ResultExitSBtn")->click();

  // The transit message lists no import declaration; the choice is remembered.
  messages->setCurrentIndex(1);
  EXPECT_EQ(grid->rowCount(), 0);
  // The index is kept in a global, which outlives the form.
  EXPECT_EQ(Global.EDIMsgIndex, 1);
}

TEST_F(EDIMsgFrmTest, TitlesSortColumnsHideOrderNumbersFilterAndNumbersQueryTheirStatus) {
  // Must be set before the form is built, as the order number handling depends on this column
  // being present.
  Global.FileMgrHas.OrderNo = true;
  {
    // The inner block ends this table's life before the form opens its own listing. DECL1 gets
    // order AB1234 and DECL2 gets AC0001, which the range at the end tells apart.
    Table rows("FileMgr");
    rows.Open();
    for (const auto& [name, order] : {std::pair{"DECL1", "AB1234"}, {"DECL2", "AC0001"}}) {
      ASSERT_TRUE(rows.Locate("FileName", {name}));
      rows.Edit();
      rows.FieldByName("OrderNo").SetAsString(order);
      rows.FieldByName("AppNo").SetAsString(std::string("AA") + name);
      rows.Post();
    }
  }
  TEDIMsgFrm form;
  auto* grid = form.findChild<QTableWidget*>("FileManagerDBGrid");
  ASSERT_EQ(grid->rowCount(), 2);
  int fileColumn = -1, appNoColumn = -1;
  // Columns are looked up by title because their positions depend on the layout in use. Both sides
  // are trimmed, as titles may be padded with blanks.
  for (int c = 0; c < grid->columnCount(); ++c) {
    const std::string title = Big5FromQt(grid->horizontalHeaderItem(c)->text());
    if (Trim(title) == Trim("檔 案 名 稱"_b5)) fileColumn = c;
    if (Trim(title) == Trim("報 單 號 碼"_b5)) appNoColumn = c;
  }
  ASSERT_GE(fileColumn, 0);
  ASSERT_GE(appNoColumn, 0);
  const auto firstFile = [&] { return grid->item(0, fileColumn)->text().toStdString(); };
  // A title click sorts by its column; a second click the other way.
  grid->horizontalHeader()->sectionClicked(fileColumn);
  EXPECT_EQ(Global.Settings.Text("GlobalSortFName"), "FileName");
  EXPECT_EQ(firstFile(), "DECL1");
  grid->horizontalHeader()->sectionClicked(fileColumn);
  EXPECT_EQ(firstFile(), "DECL2");

  // The ellipsis of the declaration number asks for the row's status; the
  // answer written into the registry shows at once, the row still current.
  test::ScopedHooks hooks;
  ClearanceStatusQuery asked;
  // The hook plays the status form: it records the query and writes the way straight into the
  // registry, so the form can show C2 only by reading the row again. The lambda returns nothing,
  // which ASSERT_TRUE needs.
  hooks.Install(&DeclarationListingHooks::QueryClearanceStatus, [&asked](const ClearanceStatusQuery& query) {
    asked = query;
    Table rows("FileMgr");
    rows.Open();
    ASSERT_TRUE(rows.Locate("FileName", {"DECL2"}));
    rows.Edit();
    rows.FieldByName("AppWay").SetAsString("C2");
    rows.Post();
  });
  // The ellipsis button belongs to the current cell, so the cell is made current before the button
  // is looked up.
  grid->setCurrentCell(0, appNoColumn);
  auto* ellipsis = grid->findChild<QToolButton*>("AppNoEllipsis");
  ASSERT_NE(ellipsis, nullptr);
  ellipsis->click();
  EXPECT_EQ(asked.Kind, 0);
  // The descending sort has put DECL2 in row 0, so its number, "AA" plus the file name, is the one
  // asked for.
  EXPECT_EQ(asked.AppNo, "AADECL2");
  EXPECT_EQ(asked.DataFilePath, Folder() + "files/DECL2.DBD");
  int appWayColumn = -1;
  for (int c = 0; c < grid->columnCount(); ++c)
    if (Trim(Big5FromQt(grid->horizontalHeaderItem(c)->text())) == Trim("通關方式"_b5)) appWayColumn = c;
  ASSERT_GE(appWayColumn, 0);
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(grid->currentColumn(), appNoColumn);
  EXPECT_EQ(firstFile(), "DECL2");
  EXPECT_EQ(grid->item(0, appWayColumn)->text().toStdString(), "C2");
  // The button is looked up again rather than reused, since reading the listing again may have
  // replaced it.
  EXPECT_NE(grid->findChild<QToolButton*>("AppNoEllipsis"), nullptr);

  // The popup menu hides the current column; the designed columns come back.
  const int shown = grid->columnCount();
  grid->setCurrentCell(0, fileColumn);
  // The menu acts on the current column, hence the move to the file name column just before.
  grid->findChild<QAction*>("HideColumnMenu")->trigger();
  EXPECT_EQ(grid->columnCount(), shown - 1);
  grid->findChild<QAction*>("RestoreColumnsMenu")->trigger();
  EXPECT_EQ(grid->columnCount(), shown);

  // The order numbers replace the dates; the upper bound takes in what
  // begins with it.
  form.findChild<QPushButton*>("Switch1SBtn")->click();
  EXPECT_FALSE(form.findChild<QWidget*>("OrderNoPanel")->isHidden());
  EXPECT_TRUE(form.findChild<QWidget*>("DatePanel")->isHidden());
  form.findChild<QLineEdit*>("OrderNoFromEdit")->setText("AA");
  form.findChild<QLineEdit*>("OrderNoToEdit")->setText("AB");
  // The range runs from "AA" to "AB". AB1234 sorts after a plain "AB" but begins with it, so DECL1
  // is listed; AC0001 lies beyond and DECL2 drops out.
  form.OpenDeclarationQuery();
  ASSERT_EQ(form.ListedRows().size(), 1u);
  EXPECT_EQ(form.ListedRows().front().FileName, "DECL1");
}

TEST_F(EDIMsgFrmTest, ViewAndSend) {
  Global.EDIPrograms = {"EDI.EXE", "EDISYS.EXE", "VYREDI.EXE"};
  Global.Supervisor = true;
  TEDIMsgFrm form;
  EXPECT_FALSE(form.findChild<QCheckBox*>("EDICheckedCBox")->isHidden());
  EXPECT_TRUE(form.findChild<QToolButton*>("MsgEditSBtn")->isEnabled());
  form.findChild<QPushButton*>("ViewBtn")->click();
  // Viewing looks for the message code plus ".TXT" in the EDI folder, the file that the test
  // writes next.
  EXPECT_EQ(ui->Texts().back(), "5105A EDI 資料檔不存在 !");
  std::string error;
  ASSERT_TRUE(SaveTextLines({"T1 RECORD"}, edi + "5105A.TXT", error));
  ExpectModal();
  form.findChild<QPushButton*>("ViewBtn")->click();
  EXPECT_EQ(opened, "TShowMemoFrm");
  // The folder exists but holds no VYREDI.EXE, so sending stops with a message that names the full
  // path it tried.
  form.findChild<QPushButton*>("SendBtn")->click();
  EXPECT_TRUE(
      ui->Texts().back().starts_with("找不到 EDI 資料夾及程式 !\r\n" + Big5ToUtf8(edi) + "VYREDI.EXE\r\n"))
      << ui->Texts().back();
}

// In EDI box mode the check is offered by the companies' sender programs,
// not by the program names of the settings.
TEST_F(EDIMsgFrmTest, InBoxModeTheCompaniesSendersDecideTheCheckBox) {
  // EDISYS.EXE is listed here on purpose: outside box mode it would bring the check box up, so the
  // first pass, where it must stay hidden, shows that this list is ignored.
  Global.EDIPrograms = {"EDI.EXE", "EDISYS.EXE", "VYREDI.EXE"};
  Global.EDIUseCompanyEDI = true;
  Global.CompanyEdiCount = 2;
  for (const char* second : {"EDI.EXE", "EDISYS.EXE"}) {
    SCOPED_TRACE(second);
    Global.CompanyEdiPaths[0] = {edi, "EDI.EXE", "123", "Own company"};
    // Only the second company's program changes between the passes, so one company with EDISYS.EXE
    // is enough.
    Global.CompanyEdiPaths[1] = {edi, second, "456", "Other company"};
    TEDIMsgFrm form;
    // The form is never shown, so isVisible() would be false in both passes; isVisibleTo tells
    // whether the box would appear along with the form.
    EXPECT_EQ(form.findChild<QCheckBox*>("EDICheckedCBox")->isVisibleTo(&form),
              std::string(second) == "EDISYS.EXE");
  }
}

// A data file that cannot be unpacked has still gone through the
// conversion: its registry row counts it, so the listing shows it converted.
TEST_F(EDIMsgFrmTest, AnUnreadableDataFileIsCounted) {
  std::filesystem::create_directories(ToFsPath(Folder() + "files/"));
  std::string error;
  // Plain text under the name of a data file: the file is found, unlike in the first test, but
  // cannot be unpacked.
  ASSERT_TRUE(SaveTextLines({"BAD"}, Folder() + "files/DECL1.DBD", error));
  AddLayoutRow("5105A", 10, "X", 2, "HD");
  TEDIMsgFrm form;
  // Grid rows and ListedRows() share the same order, so the index of DECL1 in one selects it in
  // the other.
  auto* grid = form.findChild<QTableWidget*>("FileManagerDBGrid");
  for (std::size_t row = 0; row < form.ListedRows().size(); ++row)
    if (form.ListedRows()[row].FileName == "DECL1") grid->selectRow(static_cast<int>(row));
  form.findChild<QPushButton*>("ItemBtn")->click();
  EXPECT_TRUE(
      form.findChild<QPlainTextEdit*>("ResultMemo")->toPlainText().contains(QString::fromUtf8("處理 DECL1")));
  Table rows("FileMgr");
  rows.Open();
  ASSERT_TRUE(rows.Locate("FileName", {"DECL1"}));
  // The fixture stored "0", so one failed conversion makes it 1.
  EXPECT_EQ(rows.FieldByName("Times").AsInteger(), 1);
}

// The customer choice lists each code padded to the customer-code width and
// filters by the whole code, also where it is wider than eight.
TEST_F(EDIMsgFrmTest, TheCustomerChoiceTakesTheWholeCodeOfTheCustomerCodeWidth) {
  Global.CustomerCodeWidth = 10;
  // A database whose customer codes are ten wide.
  struct Widened {
    // Keeps a copy of the table's definition, registers one with the column ten wide, and puts the
    // copy back when the test ends. The catalogue is shared by the whole program, so a widened
    // column would otherwise reach later tests.
    TableDef narrow;
    Widened(const char* table, const char* column) : narrow(*TableCatalogue().Find(table)) {
      TableDef wide = narrow;
      for (FieldDef& field : wide.Fields)
        if (field.Name == column) field.Size = 10;
      TableCatalogue().Add(wide);
    }
    ~Widened() { TableCatalogue().Add(narrow); }
  } customerCode("Customer", "Code"), registryCustomer("FileMgr", "Customer");
  // The two codes agree in their first eight characters, so a filter that cut them to eight could
  // not tell them apart.
  PutCode("Customer", {{"Code", "ABCDEFGH"}, {"CName", "NARROW"}});
  PutCode("Customer", {{"Code", "ABCDEFGHIJ"}, {"CName", "WIDE"}});
  PutCode("FileMgr", {{"FilePath", Folder() + "files/"},
                      {"FileName", "WIDE1"},
                      {"IEType", "I"},
                      {"AppDate", "2026/12/13"},
                      {"OPName", "OP"},
                      {"Customer", "ABCDEFGHIJ"}});
  TEDIMsgFrm form;
  auto* customers = form.findChild<QComboBox*>("CustomerCBox");
  // Two customers make three entries, because the entry at index 0 stands for no particular
  // customer.
  ASSERT_EQ(customers->count(), 3);
  // The code of 8 is padded to 10 and followed by one separating blank, which gives three blanks
  // before the name.
  EXPECT_EQ(customers->itemText(1), QStringLiteral("ABCDEFGH   NARROW"));
  customers->setCurrentIndex(2);
  EXPECT_EQ(Global.EDIMsgCustomer, "ABCDEFGHIJ");
  EXPECT_EQ(form.findChild<QTableWidget*>("FileManagerDBGrid")->rowCount(), 1);
  customers->setCurrentIndex(1);
  // WIDE1 belongs to ABCDEFGHIJ, so the shorter code must not find it although it is a prefix.
  EXPECT_EQ(form.findChild<QTableWidget*>("FileManagerDBGrid")->rowCount(), 0);
}

}  // namespace
}  // namespace vyr
