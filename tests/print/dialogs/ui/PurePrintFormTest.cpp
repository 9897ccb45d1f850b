// The plain preview and its form picker over the starter import
// declaration: the picker's modes and form list, the preview's paging and
// zoom steps, and the declaration printed into a PDF printer.
#include "print/dialogs/ui/PurePrintForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/RoleFields.h"
#include "common/files/FileHelpers.h"
#include "editors/StarterWork.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/office/OfficeParts.h"
#include "print/preview/ui/PreviewForm.h"
#include "print/printing/PrintingHooks.h"
#include "support/PdfPageCount.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class PurePrintFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    Global.WorkPreviewPath = Folder() + "preview/";
    Global.WorkLibraryPath = Folder() + "library/";
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    Global.CanPrint = true;
    Global.CanExport = true;
    static const char* const kNumbers[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                           "10", "11", "12", "13", "14", "15", "16", "17", "18",
                                           "19", "20", "21", "22", "23", "24", "25", "26", "27",
                                           "28", "29", "30", "31", "32", "33", "34", "35"};
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const char* number : kNumbers) {
      item.Append();
      item.FieldByName(Global.Roles.BodyField("IV00")).SetAsString(number);
      item.FieldByName("F4").SetAsString("BALL BEARINGS");
      item.Post();
    }
  }
};

TEST_F(PurePrintFormTest, ThePreviewPagesZoomsAndPrintsTheStarterDeclaration) {
  TPreviewForm preview;
  preview.ShowAfterCompose = true;
  preview.BatchFormList = {"進口報單"_b5};
  ASSERT_TRUE(preview.InitBatchForms());
  // One form: no batch controls.
  EXPECT_FALSE(preview.findChild<QComboBox*>("BatchFormCBox")->isVisibleTo(&preview));
  EXPECT_FALSE(preview.findChild<QPushButton*>("BatchPrtSBtn")->isVisibleTo(&preview));
  ASSERT_EQ(preview.PageCount(), 2);
  auto* next = preview.findChild<QPushButton*>("NextSBtn");
  auto* prior = preview.findChild<QPushButton*>("PriorSBtn");
  EXPECT_TRUE(next->isEnabled());
  EXPECT_FALSE(prior->isEnabled());
  next->click();
  EXPECT_EQ(preview.CurrentPage(), 2);
  EXPECT_FALSE(next->isEnabled());
  EXPECT_TRUE(prior->isEnabled());

  std::vector<int> steps;
  for (int i = 0; i < 5; ++i) {
    preview.ZoomInSBtnClick();
    steps.push_back(preview.Zoom());
  }
  EXPECT_EQ(steps, (std::vector<int>{80, 70, 60, 50, 50}));
  steps.clear();
  for (int i = 0; i < 10; ++i) {
    preview.ZoomOutSBtnClick();
    steps.push_back(preview.Zoom());
  }
  EXPECT_EQ(steps, (std::vector<int>{60, 70, 80, 100, 120, 140, 160, 180, 200, 200}));

  const QString file = QString::fromStdString(Big5ToUtf8(Folder()) + "declaration.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  ASSERT_TRUE(preview.PrintPagesTo(printer, 0, 9));
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {file});
  ASSERT_TRUE(info.waitForFinished(20000));
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                  .contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(20000));
  EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("BALL BEARINGS")));

  // The export button writes the pages where the save dialog says.
  InstallSaveDialog([this](const SaveDialogRequest&) { return Folder() + "declaration.doc"; });
  preview.findChild<QPushButton*>("OutTextSBtn")->click();
  InstallSaveDialog(nullptr);
  EXPECT_EQ(preview.LastExportFileName, Folder() + "declaration.doc");
  EXPECT_TRUE(LocalFileExists(preview.LastExportFileName));
  // The Word page keeps 24 points left, right and top, 34 at the bottom.
  EXPECT_NE(test::ZipPartText(preview.LastExportFileName, "word/document.xml")
                .find("<w:pgMar w:top=\"480\" w:right=\"480\" w:bottom=\"680\" w:left=\"480\""),
            std::string::npos);
  EXPECT_EQ(preview.CurrentPage(), 2);
  preview.ReleaseFormData();
}

// Alt+X closes the preview also while the list of the batch's forms has the
// focus.
TEST_F(PurePrintFormTest, AltXClosesThePreviewFromTheBatchFormList) {
  TPreviewForm preview;
  preview.ShowAfterCompose = true;
  preview.BatchFormList = {"進口報單"_b5, "進口報單"_b5};
  ASSERT_TRUE(preview.InitBatchForms());
  preview.show();
  auto* forms = preview.findChild<QComboBox*>("BatchFormCBox");
  ASSERT_TRUE(forms->isVisibleTo(&preview));
  forms->setFocus();
  QTest::keyClick(forms, Qt::Key_X, Qt::AltModifier);
  EXPECT_FALSE(preview.isVisible());
  preview.ReleaseFormData();
}

// A batch prints each form as a job of its own; a fax sends them all as
// one. Into a PDF printer each job starts the file again.
TEST_F(PurePrintFormTest, BatchPrintingMakesAJobAFormAndFaxingOne) {
  TPreviewForm preview;
  preview.BatchFormList = {"進口報單"_b5, "進口報單"_b5};
  ASSERT_TRUE(preview.InitBatchForms());
  ASSERT_EQ(preview.PageCount(), 2);
  struct Case {
    bool OneJob;
    int Pages;
  };
  for (const Case c : {Case{false, 2}, Case{true, 4}}) {
    const std::string pdf = Folder() + (c.OneJob ? "fax.pdf" : "batch.pdf");
    const QString file = QString::fromStdString(Big5ToUtf8(pdf));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    ASSERT_TRUE(preview.PrintFormsToPrinter(printer, c.OneJob, false));
    EXPECT_EQ(test::PdfPageCount(pdf), c.Pages) << c.OneJob;
  }
  preview.ReleaseFormData();
}

// A pseudo-terminal standing in for the serial line COM1; Received() takes
// what arrived since the last call.
struct SerialLineCOM1 {
  SerialLineCOM1() {
    char name[256] = {};
    Opened = openpty(&Master, &Slave, name, nullptr, nullptr) == 0;
    if (!Opened) return;
    fcntl(Master, F_SETFL, O_NONBLOCK);
    Global.RawPorts["COM1"].Path = name;
  }
  ~SerialLineCOM1() {
    if (!Opened) return;
    close(Slave);
    close(Master);
  }
  std::string Received() const {
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = read(Master, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(got));
    return received;
  }
  int Master = -1, Slave = -1;
  bool Opened = false;
};

// Printer-font batches send one job a form down a serial line; with the
// pause between forms, Cancel stops the batch after the form sent.
TEST_F(PurePrintFormTest, BatchPrinterFontsSendAJobAFormAndStopAtCancel) {
  const SerialLineCOM1 line;
  ASSERT_TRUE(line.Opened);
  test::ScopedHooks hooks;
  int asked = 0;
  hooks.Install(&PrintingHooks::ChoosePrinterFonts,
                [&](const std::string&, int mode, int, PrinterFontChoice& choice) {
                  EXPECT_EQ(mode, 1);
                  ++asked;
                  choice.Port = "COM1:";
                  choice.Model = 1;
                  return true;
                });
  auto run = [&](std::vector<std::string> forms) {
    TPreviewForm preview;
    preview.BatchFormList = std::move(forms);
    EXPECT_TRUE(preview.InitBatchForms());
    preview.BatchPrinterFontPrint(false);
    preview.ReleaseFormData();
    return line.Received();
  };
  const std::string one = run({"進口報單"_b5});
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(run({"進口報單"_b5, "進口報單"_b5}), one + one);
  // Asked once a batch, not once a form.
  EXPECT_EQ(asked, 2);

  Global.Settings.Switches["ToWait"] = true;
  ui->Answer(mrOk);  // paper for page 2
  const std::string paused = run({"進口報單"_b5});
  ui->Answer(mrOk);      // paper for the first form's page 2
  ui->Answer(mrCancel);  // no second form
  EXPECT_EQ(run({"進口報單"_b5, "進口報單"_b5}), paused);
}

// The interrupt window answers within a page: pressed during the wait
// before the third printed line, the job stops before the next row. A batch goes on past a form whose port is
// not ready.
TEST_F(PurePrintFormTest, ThePrinterFontInterruptStopsWithinAPage) {
  const SerialLineCOM1 line;
  ASSERT_TRUE(line.Opened);
  Global.Settings.Numbers["PrinterSleepTime"] = 100;
  test::ScopedHooks hooks;
  std::string port = "COM1:";
  hooks.Install(&PrintingHooks::ChoosePrinterFonts,
                [&](const std::string&, int, int, PrinterFontChoice& choice) {
                  choice.Port = port;
                  choice.Model = 0;
                  return true;
                });
  TPreviewForm preview;
  preview.BatchFormList = {"進口報單"_b5};
  ASSERT_TRUE(preview.InitBatchForms());
  // A wait on the program's clock is where the user presses the button.
  struct PressingClock : test::ManualClock {
    using ManualClock::ManualClock;
    void Wait(std::chrono::milliseconds duration) override {
      ManualClock::Wait(duration);
      if (Waits == 3 && Button) Button->click();
    }
    QPushButton* Button = nullptr;
  };
  auto pressing = std::make_shared<PressingClock>(test::kTestNow);
  pressing->Button = preview.findChild<QPushButton*>("BreakOffSBtn");
  ASSERT_NE(pressing->Button, nullptr);
  InstallClock(pressing);
  preview.findChild<QPushButton*>("RealFontPrtSBtn")->click();
  const std::string sent = line.Received();
  EXPECT_EQ(pressing->Waits, 3);
  // Lines went out, the form feed that ends the page did not.
  EXPECT_NE(sent.find("\x1b"
                      "U"),
            std::string::npos);
  EXPECT_EQ(sent.find('\f'), std::string::npos);

  // Not ready is not an interruption: each form of the batch gets its try.
  port = "LPT3:";
  preview.BatchFormList = {"進口報單"_b5, "進口報單"_b5};
  ASSERT_TRUE(preview.InitBatchForms());
  preview.BatchPrinterFontPrint(false);
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"印表機尚未準備好。", "印表機尚未準備好。"}));
}

TEST_F(PurePrintFormTest, ModesToggleAndAnEmptyBatchRunsTheChosenForm) {
  TPurePrintForm form;
  std::vector<std::vector<std::string>> lists;
  form.BeforeOutput = [&lists](TPreviewForm& preview) {
    lists.push_back(preview.BatchFormList);
    EXPECT_GT(preview.PageCount(), 0);
    return false;
  };
  form.show();
  EXPECT_FALSE(form.BatchMode());
  form.findChild<QPushButton*>("BatchTBtn")->click();
  EXPECT_TRUE(form.BatchMode());
  EXPECT_TRUE(form.findChild<QPushButton*>("FaxSBtn")->isVisibleTo(&form));
  // No registry row: the list is empty, and the chosen form runs alone.
  EXPECT_TRUE(form.BatchLines().empty());
  form.PreviewSBtnClick();
  form.FaxSBtnClick();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0], std::vector<std::string>{"進口報單"_b5});
  EXPECT_EQ(lists[1], lists[0]);

  form.AddBatchBitBtnClick();
  form.AddBatchBitBtnClick();
  EXPECT_EQ(form.BatchLines(), std::vector<std::string>{"進口報單"_b5});
  form.findChild<QPushButton*>("BatchTBtn")->click();
  EXPECT_FALSE(form.BatchMode());
  form.findChild<QPushButton*>("SingleTBtn")->click();
  EXPECT_TRUE(form.BatchMode());
  form.close();
}

TEST_F(PurePrintFormTest, TheListIsTheUsersOwnRowAndOnlyLetterKeysWithModifiersKeepTheSearch) {
  // Two workers keep a row each for the same declaration.
  Global.DatabasePath = Folder() + "db/";
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath));
  DatabaseParams params;
  params.Folder = Global.DatabasePath;
  RegisterDatabase("VYR", params);
  FindDatabase("")->CreateTable(*TableCatalogue().Find("FileMgr"));
  Global.OPName = "me";
  {
    Table rows("FileMgr");
    rows.Open();
    const std::pair<const char*, std::string> owners[] = {{"other", "[進口表單]\r\nTHEIRS"_b5},
                                                          {"me", "[進口表單]\r\nMINE"_b5}};
    for (const auto& [op, list] : owners) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString(Folder());
      rows.FieldByName("FileName").SetAsString("A1150001");
      rows.FieldByName("OPName").SetAsString(op);
      rows.FieldByName("ToDoList").SetAsString(list);
      rows.Post();
    }
  }
  Query rename(Global.WorkMainPath);
  rename.SetSQL("UPDATE `CB20` SET `FormName` = 'ABC' WHERE `FormNo` = 16000");
  rename.ExecSQL();
  TPurePrintForm form;
  form.show();
  EXPECT_EQ(form.BatchLines(), (std::vector<std::string>{"[進口表單]"_b5, "MINE", "[出口表單]"_b5}));

  auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
  ASSERT_NE(grid, nullptr);
  QTest::keyClick(grid, Qt::Key_A);
  ASSERT_EQ(form.FormSearchText(), "A");
  QTest::keyClick(grid, Qt::Key_B, Qt::ShiftModifier);  // a letter with Shift keeps it
  EXPECT_EQ(form.FormSearchText(), "A");
  QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);  // any other key starts afresh
  EXPECT_TRUE(form.FormSearchText().empty());
  form.close();
}

// Alt with an arrow only moves the focus between the grids, never the
// grid's row; leaving remembers the form under the cursor only when it is a
// master form.
TEST_F(PurePrintFormTest, AltWithArrowsKeepsTheRowAndLeavingRemembersOnlyAMasterForm) {
  {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(16001);
    forms.FieldByName("FormName").SetAsString("AAA");
    forms.FieldByName("PrintForm").SetAsBoolean(true);
    forms.Post();
  }
  for (const bool master : {true, false}) {
    SCOPED_TRACE(master);
    Query update(Global.WorkMainPath);
    update.SetSQL(std::string("UPDATE `CB20` SET `MasterForm` = ") + (master ? "1" : "0"));
    update.ExecSQL();
    Global.WorkFormNo = 77;
    TPurePrintForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
    ASSERT_EQ(grid->rowCount(), 2);
    grid->setCurrentCell(0, 0);  // AAA
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(grid->currentRow(), 0);
    form.findChild<QPushButton*>("ExitSBtn")->click();
    EXPECT_EQ(Global.WorkFormNo, master ? 16001 : 77);
  }
}

}  // namespace
}  // namespace vyr
