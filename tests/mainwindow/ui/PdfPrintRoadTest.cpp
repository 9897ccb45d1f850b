// Printing to PDF files in one session, through the program's own windows:
// each data file's forms go to a PDF of the data file's own name, a PDF that
// exists is replaced only after the broker agrees, and a report preview (the
// EDI layout's "EDI 信息列印") prints through the same print dialog and says
// where its files went. Nothing lands in the home folder unasked.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/dates/DateFormats.h"
#include "common/files/TextFiles.h"
#include "common/printing/render/PrinterDevice.h"
#include "mainwindow/ui/DeclarationRoadSteps.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class PdfPrintRoadTest : public test::DeclarationRoadTest {
 protected:
  void SetUp() override {
    DeclarationRoadTest::SetUp();
    found_ = CurrentPrinterChoice(ProgramPrinter());
    ChoosePrinter({});
    // The user's home folder of the session, apart from the program's
    // folders: a print never writes there unasked.
    if (const char* home = std::getenv("HOME")) oldHome_ = home;
    userHome_ = FolderPath() / "user";
    fs::create_directories(userHome_);
    setenv("HOME", userHome_.c_str(), 1);
  }
  void TearDown() override {
    if (oldHome_)
      setenv("HOME", oldHome_->c_str(), 1);
    else
      unsetenv("HOME");
    ChoosePrinter(found_);
    DeclarationRoadTest::TearDown();
  }

  static void ChoosePdfFile(QWidget& dialog) {
    auto* box = dialog.findChild<QComboBox*>("PrintCBox");
    const int askPdf = box->findText(QStringLiteral("列印到 PDF 檔案..."));
    ASSERT_GE(askPdf, 0);
    box->setCurrentIndex(askPdf);
    emit box->activated(askPdf);
  }
  static void Click(QWidget& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
  }
  // The PDF files under the user's home folder.
  std::vector<std::string> HomePdfs() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(userHome_))
      if (entry.is_regular_file() && Big5UpperCase(entry.path().extension().string()) == ".PDF")
        found.push_back(entry.path().string());
    return found;
  }
  static std::string Bytes(const std::string& big5Path) { return FileBytes(ToFsPath(big5Path)); }
  // The messages shown after the first `shown` ones.
  Texts TextsSince(std::size_t shown) const {
    const Texts all = ui->Texts();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(shown, all.size())), all.end()};
  }

 private:
  PrinterChoice found_;
  std::optional<std::string> oldHome_;
  fs::path userHome_;
};

// The import declaration printed to its PDF; the export declaration opened
// next proposes its own PDF in the same folder and leaves the first alone.
// Printed again, its PDF is replaced only after a Yes to the question that
// names it: a No leaves the file as it was and reports nothing printed.
TEST_F(PdfPrintRoadTest, EachDataFilePrintsToItsOwnPdfAndAnExistingOneIsReplacedOnlyAfterAYes) {
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + "A1150001.DBD");
  if (HasFatalFailure()) return;
  std::vector<SaveDialogRequest> asked;
  InstallSaveDialog([&asked](const SaveDialogRequest& request) {
    asked.push_back(request);
    return request.InitialFolder + request.FileName;
  });
  const std::string importPdf = DataFolder() + "A1150001.PDF";
  PrintFirstForm(window, [](QWidget& dialog) {
    ChoosePdfFile(dialog);
    Click(dialog, "PrintBtn");
  });
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].InitialFolder + asked[0].FileName, importPdf);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "表單已印到 PDF 檔：\r\n" + importPdf);
  const std::string importBytes = Bytes(importPdf);
  ASSERT_EQ(importBytes.substr(0, 5), "%PDF-");

  // The export declaration, on its own master form, in the same session.
  ChooseInDialog(Global.ProgramPath + "MasterForms/VYREStarter.DBT");
  QTest::keyClick(&window, Qt::Key_T);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_EQ(window.State().TableNameLabel, "VYREStarter");
  ChooseInDialog(DataFolder() + "E1150001.DBD");
  ui->Answer(mrYes);  // 確定要建立新的資料檔嗎 ?
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_EQ(window.State().DataNameLabel, "E1150001");

  const std::string exportPdf = DataFolder() + "E1150001.PDF";
  QString offered;
  PrintFirstForm(window, [&offered](QWidget& dialog) {
    offered = dialog.findChild<QComboBox*>("PrintCBox")->currentText();
    Click(dialog, "PrintBtn");
  });
  EXPECT_EQ(offered.toStdString(), "PDF 檔案：" + Big5ToUtf8(exportPdf));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(ui->Texts().back(), "表單已印到 PDF 檔：\r\n" + exportPdf);
  EXPECT_EQ(Bytes(exportPdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(Bytes(importPdf), importBytes);

  // Printed again over a file of the broker's: No keeps it.
  const auto replaced = [&](int answer) {
    std::ofstream(ToFsPath(exportPdf), std::ios::binary) << "kept";
    const std::size_t shown = ui->Texts().size();
    bool stayed = false;
    ui->Answer(answer);
    PrintFirstForm(window, [&stayed](QWidget& dialog) {
      Click(dialog, "PrintBtn");
      stayed = dialog.isVisible();
      if (stayed) Click(dialog, "CancelBtn");
    });
    EXPECT_EQ(ui->Texts().at(shown), "PDF 檔 [" + Big5ToUtf8(exportPdf) + "] 已存在，要覆蓋嗎 ?");
    EXPECT_EQ(stayed, answer == mrNo);
    return TextsSince(shown + 1);
  };
  EXPECT_EQ(replaced(mrNo), std::vector<std::string>{});
  EXPECT_EQ(Bytes(exportPdf), "kept");
  EXPECT_EQ(replaced(mrYes), std::vector<std::string>{"表單已印到 PDF 檔：\r\n" + exportPdf});
  EXPECT_EQ(Bytes(exportPdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(Bytes(importPdf), importBytes);
  EXPECT_EQ(HomePdfs(), std::vector<std::string>{});
  window.close();
}

// The EDI layout's printout in its preview: 存檔 says where the file went;
// 列印 opens the program's print dialog, which proposes the report's PDF in
// the user's files, and says where the PDF went.
TEST_F(PdfPrintRoadTest, TheLayoutReportSaysWhereItsFilesWent) {
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + "A1150001.DBD");
  if (HasFatalFailure()) return;
  NameAnEDISender(window);
  const std::string layout = Folder() + "EDIAPP.TXT";
  {
    std::vector<std::string> lines = {
        "::TYPE::EDI",
        "::Name::NX5105",
        "::Title::IMPORT DECLARATION",
        "::Body::",
        "NX5105,01,    10,\"Start\",\"\",     2,X,HD    , ,      ,      ,      ,     1, ,",
        "NX5105,01,    20,\"Currency\",\"\",     3,A,      ,E, 10012,      ,      ,      , ,",
        "NX5105,01,    30,\"End\",\"\",     0,E,      , ,      ,      ,      ,      , ,",
        "::End::"};
    std::string error;
    ASSERT_TRUE(SaveTextLines(lines, layout, error)) << error;
  }
  std::vector<SaveDialogRequest> asked;
  InstallSaveDialog([&asked](const SaveDialogRequest& request) {
    asked.push_back(request);
    return request.InitialFolder + (request.FileName.empty() ? "layout.pdf" : request.FileName);
  });
  ChooseInDialog(layout);
  std::vector<std::string> saidOnSave, saidOnPrint;
  OnModal("EDIMsgFrm", [&](QWidget& system) {
    OnModal("EDIAppFrm", [&](QWidget& editor) {
      QTest::mouseClick(editor.findChild<QPushButton*>("ImportMsgBtn"), Qt::LeftButton);
      OnModal("ReportPreviewFrm", [&](QWidget& preview) {
        std::size_t shown = ui->Texts().size();
        preview.findChild<QToolButton*>("SaveBtn")->click();
        saidOnSave = TextsSince(shown);
        shown = ui->Texts().size();
        OnModal("PrintDlgForm", [](QWidget& dialog) {
          ChoosePdfFile(dialog);
          Click(dialog, "PrintBtn");
        });
        preview.findChild<QToolButton*>("PrintBtn")->click();
        saidOnPrint = TextsSince(shown);
        preview.close();
      });
      QTest::mouseClick(editor.findChild<QPushButton*>("PrintBtn"), Qt::LeftButton);
      editor.close();
    });
    QTest::mouseClick(system.findChild<QToolButton*>("MsgEditSBtn"), Qt::LeftButton);
    system.close();
  });
  QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);

  ASSERT_EQ(asked.size(), 2u);
  const std::string saved = asked[0].InitialFolder + "layout.pdf";
  EXPECT_EQ(saidOnSave, std::vector<std::string>{"報表已存檔：\r\n" + Big5ToUtf8(saved)});
  EXPECT_EQ(Bytes(saved).substr(0, 5), "%PDF-");
  EXPECT_EQ(asked[1].FileName, Utf8ToBig5("EDI 信息列印.PDF"));
  const std::string printed = asked[1].InitialFolder + asked[1].FileName;
  EXPECT_EQ(asked[1].InitialFolder, asked[0].InitialFolder);
  EXPECT_EQ(saidOnPrint, std::vector<std::string>{"報表已印到 PDF 檔：\r\n" + Big5ToUtf8(printed)});
  EXPECT_EQ(Bytes(printed).substr(0, 5), "%PDF-");
  // The page header: the date after 日期, the page number after 頁數 (their
  // full-width colons come back from the PDF as plain ones).
  const QString text = PdfText(ToFsPath(printed).string());
  const QString date = QString::fromStdString(Big5ToUtf8(DateToDisplayText(Today())));
  EXPECT_TRUE(text.contains(QStringLiteral("日期:") + date)) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("頁數:") + date)) << text.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("頁數:1(?![0-9/])")).match(text).hasMatch())
      << text.toStdString();
  EXPECT_EQ(HomePdfs(), std::vector<std::string>{});
  window.close();
}

}  // namespace
}  // namespace vyr
