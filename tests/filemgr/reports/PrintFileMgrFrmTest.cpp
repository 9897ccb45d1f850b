/*
 * Drives the report chooser window through its named controls and checks what it hands to the
 * report hooks. The fixture owns the query that the window works on, and a recording hook keeps
 * each request together with the SQL it had at that moment. Message boxes are answered and read
 * through the test's ui object. A hook that a test wants the print button to see at start is
 * installed before the window is built. Later tests cover the windows that open the chooser and
 * the tables it makes.
 */
#include "filemgr/reports/ui/PrintFileMgrFrm.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/reports/ReportHooks.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class PrintFileMgrFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.CanAgent = true;
    Global.CanPrintDB = true;
    Global.Settings.Texts["FMExportPath"] = Folder();
    // The first condition stands for a selection of rows in the listing. Asking for all rows has
    // to remove that line, and each report replaces the last one.
    rows.SetSQL("Select * From `FileMgr`\r\nWhere (`FileName` in (:iSel0))\r\nOrder By `Customer`");
    rows.ParamByName("iSel0").SetAsString("A");
  }
  // The form gets a pointer to the fixture's query, not a copy, so its edits show up in rows.
  // Query and sort column are set before show() so that they are in place when the window appears.
  void Show(TPrintFileMgrFrm& form, const std::string& sortColumn) {
    form.ReportQuery = &rows;
    form.SortColumn = sortColumn;
    form.show();
  }
  template <class T>
  T* Control(TPrintFileMgrFrm& form, const char* name) {
    // A missing control is reported by name, but the null pointer is still returned, because
    // ASSERT_NE cannot be used in a function that returns a value.
    T* control = form.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void InstallFixedReports() {
    hooks.Install(&FileMgrReportHooks::PrintFixedReport, [this](const FileMgrReportRequest& request) {
      requests.push_back(request);
      // The SQL is copied here because request.Rows points at the live query, whose order line is
      // changed back once the report is done.
      printedSql.push_back(request.Rows->SQL());
      return true;
    });
  }
  Query rows{""};
  test::ScopedHooks hooks;
  std::vector<FileMgrReportRequest> requests;
  std::vector<std::string> printedSql;
};

// No hook is installed here, which is what leaves the print button disabled. Filtering does not
// depend on the hook and stays enabled.
TEST_F(PrintFileMgrFrmTest, WithoutTheReportFormsPrintingIsDisabled) {
  TPrintFileMgrFrm form;
  Show(form, "Customer");
  EXPECT_FALSE(Control<QPushButton>(form, "PrintBtn")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(form, "FilterBtn")->isEnabled());
  EXPECT_FALSE(Control<QToolButton>(form, "SetExcelSBtn")->isEnabled());
}

TEST_F(PrintFileMgrFrmTest, AListReportGetsTheOrderOfTheSortColumnAndAllRowsWhenAskedFor) {
  InstallFixedReports();
  TPrintFileMgrFrm form;
  Show(form, "AppNo");
  ASSERT_TRUE(Control<QPushButton>(form, "PrintBtn")->isEnabled());
  // Only the direction is chosen here. The column comes from the AppNo given to Show, so the first
  // report is ordered by AppNo desc.
  Control<QRadioButton>(form, "DAppNoRBtn")->setChecked(true);
  Control<QPushButton>(form, "PrintBtn")->click();  // no report chosen: kind 0
  Control<QCheckBox>(form, "DefaultSelectAllCBox")->setChecked(true);
  // Kind 3 has an order of its own: the SQL ends in FileName although the sort column is still
  // AppNo with descending chosen.
  form.findChild<QRadioButton*>("Report3RBtn")->click();
  Control<QPushButton>(form, "PrintBtn")->click();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Kind, 0);
  EXPECT_EQ(printedSql[0],
            "Select * From `FileMgr`\r\nWhere (`FileName` in (:iSel0))\r\nOrder By `AppNo` desc");
  EXPECT_EQ(requests[1].Kind, 3);
  EXPECT_EQ(printedSql[1], "Select * From `FileMgr`\r\nOrder By `FileName`");
  // The handed query is put back after each report.
  EXPECT_EQ(rows.SQL(), "Select * From `FileMgr`\r\nOrder By `Customer`");
}

TEST_F(PrintFileMgrFrmTest, ReportsThatCannotRunSayWhy) {
  InstallFixedReports();
  TPrintFileMgrFrm form;
  Show(form, "Customer");
  form.findChild<QRadioButton*>("Report6RBtn")->click();
  // The text x does not read as a date, so the print ends in a message and the hook is not called.
  Control<QLineEdit>(form, "Filter2Edit")->setText("x");
  Control<QPushButton>(form, "PrintBtn")->click();
  form.findChild<QRadioButton*>("Report98RBtn")->click();
  EXPECT_FALSE(Control<QCheckBox>(form, "ExportCBox")->isEnabled());
  EXPECT_TRUE(requests.empty());
  const auto texts = ui->Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "接單日期需要輸入正確的日期 !");
  // This hook arrives while the form is already open and is still honoured. No user report has
  // been defined in the table, so the print ends with the request to define and choose one.
  hooks.Install(&FileMgrReportHooks::PrintUserReport, [](const FileMgrReportRequest&) { return true; });
  form.findChild<QRadioButton*>("CustomerRBtn")->click();
  Control<QPushButton>(form, "PrintBtn")->click();
  EXPECT_EQ(ui->Texts().back(), "需要定義及選擇報表 !");
}

TEST_F(PrintFileMgrFrmTest, ExportingAsksBeforeReplacingTheProposedFile) {
  InstallFixedReports();
  TPrintFileMgrFrm form;
  Show(form, "Customer");
  Control<QCheckBox>(form, "ExportCBox")->click();
  // The edit holds Qt text while paths in the program are Big5 bytes, so the text is converted
  // before it is compared.
  const std::string proposed = Big5FromQt(Control<QLineEdit>(form, "FileNameEdit")->text());
  EXPECT_EQ(proposed, Folder() + "VYRFR01_2026121301.TXT");
  // The file is created after its name was proposed, so the name is now taken. Answering no stops
  // the print, and answering yes prints to that same name rather than to the next free number.
  WriteFile("VYRFR01_2026121301.TXT");
  ui->Answer(mrNo);
  Control<QPushButton>(form, "PrintBtn")->click();
  EXPECT_TRUE(requests.empty());
  ui->Answer(mrYes);
  Control<QPushButton>(form, "PrintBtn")->click();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].Export);
  EXPECT_EQ(requests[0].ExportFile, proposed);
}

// The user report printed last is chosen again; when it is gone none is
// chosen, so a print asks for one rather than printing another. The
// settings window's return keeps the first report when its own is gone.
TEST_F(PrintFileMgrFrmTest, TheLastUserReportIsChosenAgainOnlyWhileListed) {
  {
    // The inner block destroys the table object before the first form opens and lists the reports.
    Table report("FileRepM", MainDatabaseName());
    report.Open();
    for (const char* name : {"A", "B"}) {
      report.Append();
      report.FieldByName("ReportName").SetAsString(name);
      report.Post();
    }
  }
  std::vector<std::string> printed;
  hooks.Install(&FileMgrReportHooks::PrintUserReport, [&printed](const FileMgrReportRequest& request) {
    printed.push_back(request.ReportName);
    return true;
  });
  std::string ended;
  // The lambda captures ended by reference, so a later assignment changes the name that the
  // settings window appears to return.
  hooks.Install(&FileMgrReportHooks::EditReportSettings, [&ended](const std::string&) { return ended; });
  Global.Supervisor = true;
  // LastUserReport returns a reference to a value that outlives each form. It is saved here and
  // restored at the end so that other tests in the process do not inherit it.
  const std::string kept = TPrintFileMgrFrm::LastUserReport();
  // The list holds A at index 0 and B at index 1. With no last report the first is chosen, B gives
  // 1, and a name that is not listed gives -1.
  struct Case {
    std::string Last;
    int Chosen;
  } cases[] = {{"", 0}, {"B", 1}, {"Gone", -1}};
  for (const Case& c : cases) {
    TPrintFileMgrFrm::LastUserReport() = c.Last;
    TPrintFileMgrFrm form;
    Show(form, "Customer");
    auto* list = Control<QComboBox>(form, "CustomerReportCBox");
    EXPECT_EQ(list->currentIndex(), c.Chosen) << c.Last;
    form.findChild<QRadioButton*>("CustomerRBtn")->click();
    // The hook's vector is shared by all cases, so it is emptied before each print.
    printed.clear();
    Control<QPushButton>(form, "PrintBtn")->click();
    if (c.Chosen < 0) {
      EXPECT_TRUE(printed.empty());
      EXPECT_EQ(ui->Texts().back(), "需要定義及選擇報表 !");
      // The returned name is not in the list either, yet the index moves from -1 to 0. Coming back
      // from the settings window falls back to the first report, unlike opening the chooser.
      ended = "Gone too";
      Control<QToolButton>(form, "FileRepMasterSBtn")->click();
      EXPECT_EQ(list->currentIndex(), 0);
    } else {
      EXPECT_EQ(printed, std::vector<std::string>{c.Chosen == 1 ? "B" : "A"}) << c.Last;
    }
  }
  TPrintFileMgrFrm::LastUserReport() = kept;
}

// The report button of both file-manager windows opens the chooser over
// the window's listing.
class RegistryReportEntryTest : public test::FileMgrWindowTest {
 protected:
  // Clicking the button opens a modal window and does not return until that closes. The zero timer
  // is queued before the click, so it fires inside the modal event loop, reads the SQL and rejects
  // the chooser, which lets the click return. If no chooser is active the result stays empty and
  // the callers' checks fail.
  std::string ChooserQuery(TFileMgrQueryFrm& form) {
    form.RefreshFileList();
    auto* button = form.findChild<QToolButton*>("PrintSBtn");
    EXPECT_TRUE(button && button->isEnabled());
    std::string sql;
    QTimer::singleShot(0, [&sql] {
      auto* chooser = qobject_cast<TPrintFileMgrFrm*>(QApplication::activeModalWidget());
      if (!chooser) return;
      sql = chooser->ReportQuery->SQL();
      chooser->reject();
    });
    if (button) button->click();
    return sql;
  }
};

TEST_F(RegistryReportEntryTest, BothWindowsOpenTheChooserOverTheirListing) {
  TFileMgrQueryFrm shared(0);
  // rfind with position 0 can match only at the start, so a result of 0 means the SQL begins with
  // this text.
  EXPECT_EQ(ChooserQuery(shared).rfind("Select * From `FileMgr`", 0), 0u);
  TFileManagerFrm local(0);
  EXPECT_EQ(ChooserQuery(local).rfind("Select * From `FileMgr`", 0), 0u);
}

// The local database's rescue copy in its Repair folder gets the report
// tables the window makes, and the grid columns an older one lacks.
TEST_F(PrintFileMgrFrmTest, TheRepairCopyOfTheLocalDatabaseGetsTheReportTables) {
  Global.DatabaseMode = 2;
  Global.DatabasePath = Folder();
  const std::string repairFolder = Folder() + "Repair/";
  std::filesystem::create_directories(ToFsPath(repairFolder));
  db->DeleteTable("FileRepX");
  db->DeleteTable("FileRepM");
  // The catalogue entry is copied before TitleRow is taken out, so the shared definition stays
  // whole and can still supply the lacking column.
  TableDef older = *TableCatalogue().Find("FileRepX");
  std::erase_if(older.Fields, [](const FieldDef& f) { return f.Name == "TitleRow"; });
  db->CreateTable(older);
  db->ForgetSchema();
  {
    // Opening the form is the whole action under test. It is closed again before the repair
    // database is examined.
    TPrintFileMgrFrm form;
    Show(form, "Customer");
  }
  std::shared_ptr<Database> repair = FindDatabase(repairFolder);
  EXPECT_TRUE(repair->TableExists("FileRepM"));
  // This check must end the test on failure, because the next line describes the table.
  ASSERT_TRUE(repair->TableExists("FileRepX"));
  EXPECT_GE(repair->Describe("FileRepX").FieldIndex("TitleRow"), 0);
}

}  // namespace
}  // namespace vyr
