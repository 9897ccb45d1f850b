#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/TextFiles.h"
#include "common/printing/render/PrinterDevice.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "platform/interaction/ui/QtUiPort.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/office/OfficeExports.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/BatchOutput.h"
#include "print/printing/PrintingHooks.h"
#include "print/printing/XmlFtpSend.h"
#include "print/printing/ui/BreakOffForm.h"
#include "support/FtpTestServer.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using test::ColumnValues;

// The text pdftotext gives back for each page of a PDF.
QStringList PdfPageTexts(const QString& file) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar(u'\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// Two item forms of three pages each (two items a page), previewed for
// output; the data file has a lower-case name.
class AdjustViewOutputTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    AddTwoItemForms();
    for (int i = 1; i <= 6; ++i) AddItem(work, {std::to_string(i), "GOODS" + std::to_string(i)});
    Global.CanExport = true;
    Global.CanPrint = true;
    out = SubFolder("out folder");
  }

  std::unique_ptr<TAdjustViewForm> Preview(const std::vector<std::string>& forms) {
    composer = NewComposer(forms);
    composer->CurrentDataFilePath = Folder() + "case1.DBD";
    EXPECT_TRUE(composer->ComposePages());
    auto view = std::make_unique<TAdjustViewForm>(*composer);
    view->ShowPage();
    return view;
  }
  static QString Q(const std::string& big5) { return QString::fromStdString(Big5ToUtf8(big5)); }

  std::unique_ptr<FormPageComposer> composer;
  std::string out;
};

TEST_F(AdjustViewOutputTest, TheSaveDialogsKindWritesPdfPicturesOrText) {
  auto view = Preview({"INV"});
  ASSERT_EQ(view->PageCount, 3);
  std::string proposed;
  view->AskExportFile = [&](std::string& fileName, int& kind) {
    proposed = fileName;
    fileName = out + "pages.PDF";
    kind = 8;
    return true;
  };
  Global.Settings.Texts["AdjviewExportPath"] = out;
  // Proposed as text; the PDF the user chose is written with pages 2 and 3.
  ASSERT_TRUE(view->ExportPagesWithDialog(1, 2, 0));
  EXPECT_EQ(proposed, out + "case1");
  const QStringList pages = PdfPageTexts(Q(out + "pages.PDF"));
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("GOODS3")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("GOODS6")));

  view->ExportPagesByKind(out + "F.JPG", 9, 2, 3);
  view->ExportPagesByKind(out + "F.TIF", 10, 1, 1);
  const QImage picture(Q(out + "F-2.JPG"));
  EXPECT_EQ(picture.width(), view->Page().Width * 300 / 96);
  EXPECT_TRUE(QFile::exists(Q(out + "F-3.JPG")));
  // The TIFF pages keep to sixteen colours.
  const QImage tiff = QImage(Q(out + "F-1.TIF")).convertToFormat(QImage::Format_RGB32);
  std::set<QRgb> colours;
  for (int y = 0; y < tiff.height(); y += 40)
    for (int x = 0; x < tiff.width(); x += 4) colours.insert(tiff.pixel(x, y));
  EXPECT_LE(colours.size(), 16u);

  view->ExportPagesByKind(out + "all", 1, 1, 3);
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextLines(out + "all.TXT", lines));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 3);
  EXPECT_EQ(view->OutputFiles(),
            (std::vector<std::string>{out + "pages.PDF", out + "F-2.JPG", out + "F-3.JPG", out + "F-1.TIF",
                                      out + "all.TXT"}));

  // Cancelled: nothing written, the folder kept.
  view->AskExportFile = [](std::string&, int&) { return false; };
  Global.Settings.Texts["AdjviewExportPath"] = "/elsewhere/";
  EXPECT_FALSE(view->ExportPagesWithDialog(8, 1, 0));
  EXPECT_EQ(Global.Settings.Text("AdjviewExportPath"), "/elsewhere/");
  EXPECT_EQ(view->OutputFiles().size(), 5u);
}

// The export button writes the page on screen with its edits, and the
// edits stay on the page after the file is written.
TEST_F(AdjustViewOutputTest, TheExportButtonKeepsTheEditsOfTheShownPage) {
  auto view = Preview({"INV"});
  auto& texts = view->Page().Texts;
  const auto goods =
      std::find_if(texts.begin(), texts.end(), [](const PageText& t) { return t.Text == "GOODS1"; });
  ASSERT_NE(goods, texts.end());
  goods->Text = "EDITED1";
  view->PageEdited = true;
  view->AskExportFile = [&](std::string& fileName, int& kind) {
    fileName = out + "shown";
    kind = kOutputText;
    return true;
  };
  view->findChild<QToolButton*>("OutTextSBtn")->click();
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextLines(out + "shown.TXT", lines));
  const auto has = [&lines](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("EDITED1"));
  EXPECT_FALSE(has("GOODS1"));
  const auto& shown = view->Page().Texts;
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const PageText& t) { return t.Text == "EDITED1"; }));
}

// The printer-font batch waits for paper between forms too; Cancel there
// ends the batch.
TEST_F(AdjustViewOutputTest, ThePrinterFontBatchPausesBetweenForms) {
  test::ScopedHooks hooks;
  hooks.Install(&PrintingHooks::ChoosePrinterFonts,
                [](const std::string&, int, int, PrinterFontChoice& choice) {
                  choice.Port = "LPT1:";
                  return true;
                });
  const std::string port = out + "lpt1.out";
  std::string error;
  ASSERT_TRUE(SaveTextLines({}, port, error));
  Global.RawPorts["LPT1"].Path = port;
  Global.Settings.Switches["ToWait"] = true;
  auto view = Preview({"INV", "PKG"});
  // Two pauses inside the first form's three pages, then the one before
  // the second form, answered with Cancel.
  ui->Answer(mrOk);
  ui->Answer(mrOk);
  ui->Answer(mrCancel);
  view->findChild<QToolButton*>("BatchRealSBtn")->click();
  Global.RawPorts.clear();
  QFile sent(Q(port));
  ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
  EXPECT_EQ(sent.readAll().count('\f'), 3);
  EXPECT_EQ(ui->Messages().size(), 3u);
  EXPECT_FALSE(view->BreakOff->isVisible());
}

// The export by code runs as a form's first page is printed: a fax of all
// pages runs it, a print of pages 2 to 3 does not.
TEST_F(AdjustViewOutputTest, TheExportByCodeRunsWhenAFormsFirstPageIsPrinted) {
  AddForm(3, "SO", {{"LineHeight", Variant(5.0)}, {"BodyHeight", Variant(9.0)}});
  AddEntry(3, 1,
           {{"Attribute", Variant(std::string("B"))},
            {"Type", Variant(std::string("I"))},
            {"VPos", Variant(100.0)}});
  AddField(3, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
  AddField(3, 2, {{"HPos", Variant(30.0)}, {"PrintWidth", Variant(0.0)}});
  test::ScopedHooks hooks;
  int exported = 0;
  hooks.Install(&PrintingHooks::ExportByCode,
                [&exported](const std::string&, const std::string&) { ++exported; });
  Global.Settings.Switches["SO_PrintAutoSend"] = true;
  Global.Settings.Texts["SO_ExportPath"] = out + "so";
  const PrinterChoice found = CurrentPrinterChoice(ProgramPrinter());
  ChoosePrinter({{}, Q(out + "printed.pdf")});
  auto view = Preview({"SO"});
  ASSERT_EQ(view->PageCount, 3);

  QTimer::singleShot(0, [] {
    auto* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QRadioButton*>("PrtRangeRBtn")->click();
    dialog->findChild<QLineEdit*>("StartPageEdit")->setText(QStringLiteral("2"));
    dialog->findChild<QLineEdit*>("EndPageEdit")->setText(QStringLiteral("3"));
    dialog->findChild<QPushButton*>("PrintBtn")->click();
  });
  view->findChild<QToolButton*>("PrinterSetupSBtn")->click();
  EXPECT_EQ(exported, 0);

  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  view->PrintAllForms(true);
  EXPECT_EQ(exported, 1);
  ChoosePrinter(found);
}

// Every output asked for in the dialog says where it went: pictures saved a
// file a page under the page's number name the files they became, a PDF
// names its file.
TEST_F(AdjustViewOutputTest, AnOutputOfTheDialogSaysWhereItWent) {
  auto view = Preview({"INV"});
  struct Case {
    int kind;
    std::string typed;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {kOutputJpg, out + "scan.jpg", {out + "scan-2.JPG", out + "scan-3.JPG"}},
      {kOutputTif, out + "fax", {out + "fax-2.TIF", out + "fax-3.TIF"}},
      {kOutputPdf, out + "pages.PDF", {out + "pages.PDF"}},
  };
  for (const Case& c : cases) {
    view->AskExportFile = [&](std::string& fileName, int& kind) {
      fileName = c.typed;
      kind = c.kind;
      return true;
    };
    const std::size_t shown = ui->Messages().size();
    ASSERT_TRUE(view->ExportPagesWithDialog(c.kind, 2, 3)) << c.typed;
    ASSERT_EQ(ui->Messages().size(), shown + 1) << c.typed;
    const std::string text = ui->Texts().back();
    for (const std::string& name : c.told) {
      EXPECT_NE(text.find(name), std::string::npos) << name;
      EXPECT_TRUE(QFile::exists(Q(name))) << name;
    }
  }
}

TEST_F(AdjustViewOutputTest, AFormLineRunsItsDevicesAndAMissingPrinterIsNamed) {
  // A master form's line leaves the sub-form place empty.
  auto view = Preview({"INV..pdf(" + out + "Copy;2;2).text(" + out + "*).NO SUCH PRINTER(1;1)"});
  EXPECT_FALSE(view->OutputFormByDeviceList(true));
  ASSERT_EQ(view->OutputFiles().size(), 2u);
  EXPECT_EQ(view->OutputFiles()[0], out + "Copy.PDF");
  EXPECT_EQ(PdfPageTexts(Q(out + "Copy.PDF")).size(), 1);
  // The numbered text file takes the data file's customer code (none here).
  EXPECT_EQ(view->OutputFiles()[1], out + "001.TXT");
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Messages().back().Text, "NO SUCH PRINTER 印表機不存在！");
}

TEST_F(AdjustViewOutputTest, OnePdfHoldsTheWholeBatch) {
  auto view = Preview({"INV", "PKG"});
  view->ExportBatchToOnePDF(out + "batch.pdf");
  EXPECT_EQ(PdfPageTexts(Q(out + "batch.pdf")).size(), 6);
  EXPECT_EQ(view->OutputFiles(), std::vector<std::string>{out + "batch.pdf"});
}

TEST_F(AdjustViewOutputTest, TheOnePdfButtonAsksForAPdfFileAndWritesTheChosenOne) {
  auto view = Preview({"INV", "PKG"});
  SaveDialogRequest asked;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    asked = request;
    return SaveDialogAnswer(out + "chosen");
  });
  view->findChild<QToolButton*>("BatchPDFSBtn")->click();
  InstallSaveDialog(nullptr);
  EXPECT_EQ(asked.Filter, "PDF 檔案(*.PDF) |*.PDF"_b5);
  EXPECT_EQ(PdfPageTexts(Q(out + "chosen.PDF")).size(), 6);
  EXPECT_EQ(view->OutputFiles(), std::vector<std::string>{out + "chosen.PDF"});
}

TEST_F(AdjustViewOutputTest, WordAndExcelDevicesNeedTheExportRight) {
  test::ScopedHooks hooks;
  InstallOfficeExports();
  for (const bool right : {true, false}) {
    Global.CanExport = right;
    const std::string folder = SubFolder(right ? "with right" : "without right");
    auto view = Preview({"INV..word(" + folder + "W).excel(" + folder + "X).text(" + folder + "T)"});
    EXPECT_FALSE(view->OutputFormByDeviceList(true));
    const QStringList written = QDir(Q(folder)).entryList(QDir::Files, QDir::Name);
    // This form has no Excel definition, so the workbook stays unwritten
    // either way; the Word file is written only with the right.
    EXPECT_EQ(written, right ? QStringList({"T.TXT", "W.DOCX"}) : QStringList{"T.TXT"}) << right;
  }
}

// With the Word save dialog set, a Word file is saved where that dialog
// says, its name filled in; cancelling it saves nothing.
TEST_F(AdjustViewOutputTest, TheWordSaveDialogNamesTheWordFile) {
  test::ScopedHooks hooks;
  InstallOfficeExports();
  Global.Settings.Switches["WordSaveAsDialog"] = true;
  auto view = Preview({"INV"});
  for (const bool confirmed : {false, true}) {
    SaveDialogRequest asked;
    InstallSaveDialog([&](const SaveDialogRequest& request) {
      asked = request;
      return SaveDialogAnswer(confirmed ? out + "chosen" : std::string());
    });
    EXPECT_EQ(view->ExportPagesToFile(out + "proposed", kOutputWordLines), confirmed);
    InstallSaveDialog(nullptr);
    EXPECT_EQ(asked.FileName.rfind("proposed", 0), 0u) << asked.FileName;
  }
  EXPECT_EQ(QDir(Q(out)).entryList(QDir::Files), QStringList{"chosen.DOCX"});
  ASSERT_EQ(view->OutputFiles().size(), 1u);
  EXPECT_EQ(NameOfPath(view->OutputFiles().front()), "chosen.DOCX");
}

TEST_F(AdjustViewOutputTest, EveryOutputThatCannotWriteSaysSoAndLeavesNoFile) {
  test::ScopedHooks hooks;
  InstallOfficeExports();
  auto view = Preview({"INV", "PKG"});
  // A plain file where the folder should be: no one can write below it.
  std::string error;
  ASSERT_TRUE(SaveTextLines({"x"}, out + "blocker", error));
  const std::string target = out + "blocker/pages";
  struct Case {
    const char* what;
    std::function<bool()> run;
  };
  const Case cases[] = {
      {"batch PDF", [&] { return view->ExportBatchToOnePDF(target + ".pdf"); }},
      {"batch Word", [&] { return view->ExportBatchToOneWord(target, 2); }},
      {"PDF", [&] { return view->ExportPagesToFile(target, 8); }},
      {"Word", [&] { return view->ExportPagesToFile(target, 3); }},
      {"pictures", [&] { return view->ExportPagesToFile(target, 9); }},
      {"text",
       [&] {
         ui->Answer(mrCancel);  // no other name for the text file
         return view->ExportPagesToFile(target, 1);
       }},
  };
  for (const Case& c : cases) {
    const std::size_t shown = ui->Messages().size();
    EXPECT_FALSE(c.run()) << c.what;
    EXPECT_GT(ui->Messages().size(), shown) << c.what;
  }
  EXPECT_TRUE(view->OutputFiles().empty());
  EXPECT_EQ(QDir(Q(out)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"blocker"});
}

// The interrupt bar stays on top while a workbook is written; the error of a
// workbook that cannot be written shows above it, not hidden behind it.
TEST_F(AdjustViewOutputTest, AWorkbookErrorShowsAboveTheInterruptBar) {
  test::ScopedHooks hooks;
  InstallOfficeExports();
  auto view = Preview({"INV"});
  std::string error;
  ASSERT_TRUE(SaveTextLines({"x"}, out + "blocker", error));
  InstallUiPort(std::make_shared<QtUiPort>());
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_TRUE(view->BreakOff->isVisible());
    EXPECT_TRUE(view->BreakOff->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    box->close();
  });
  EXPECT_FALSE(view->ExportPagesToFile(out + "blocker/pages", kOutputExcel));
  InstallUiPort(ui);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(view->BreakOff->isVisible());
}

TEST_F(AdjustViewOutputTest, AnInterruptionEndsTheWholeDeviceBatch) {
  // The second form's first device asks for its file; the user interrupts
  // there, so neither its second device nor the third form runs.
  auto view =
      Preview({"INV..text(" + out + "A)", "PKG..text().text(" + out + "B)", "INV..text(" + out + "C)"});
  bool interrupt = true;
  view->AskExportFile = [&](std::string&, int&) {
    view->BreakOff->Interrupted = interrupt;
    return false;
  };
  EXPECT_TRUE(view->ExportAllForms());
  EXPECT_EQ(view->OutputFiles(), std::vector<std::string>{out + "A.TXT"});

  // The next output starts afresh.
  interrupt = false;
  view->OutputFiles().clear();
  EXPECT_FALSE(view->ExportAllForms());
  EXPECT_EQ(view->OutputFiles(), (std::vector<std::string>{out + "A.TXT", out + "B.TXT", out + "C.TXT"}));
}

TEST_F(AdjustViewOutputTest, APrintedFormKeepsNumberedPdfCopiesAndOffersThemForMail) {
  auto view = Preview({"INV", "PKG"});
  const std::string copies = SubFolder("copies");
  Global.Settings.Texts["AutoCreatePDFPath"] = copies;
  Global.Settings.Texts["AutoCreatePDFForm"] = "INV[b]";
  view->RunAfterPrintHooks("INV");
  view->RunAfterPrintHooks("INV");
  view->RunAfterPrintHooks("PKG");
  EXPECT_EQ(PdfPageTexts(Q(copies + "case1.pdf")).size(), 3);
  EXPECT_TRUE(QFile::exists(Q(copies + "case1-1.pdf")));
  EXPECT_EQ(QDir(Q(copies)).entryList(QDir::Files).size(), 2);
  EXPECT_FALSE(view->WritingPdfCopy);

  // Under an XML rule for another form no copy is made.
  Global.Settings.Texts["AutoSendXMLToFTP"] = "PKG,X.DTX";
  view->RunAfterPrintHooks("INV");
  EXPECT_EQ(QDir(Q(copies)).entryList(QDir::Files).size(), 2);

  // Mail is offered only where the address book and its log exist.
  test::ScopedHooks hooks;
  int offered = 0;
  hooks.Install(&PrintingHooks::MailOutputFiles, [&offered](const std::vector<std::string>&) { ++offered; });
  Global.Settings.Switches["UsageEMailFTP"] = true;
  view->MailOutputFiles();
  EXPECT_EQ(offered, 0);

  // A printed "SO" form runs the SOTXT export into a folder made for it.
  std::vector<std::string> exported;
  hooks.Install(&PrintingHooks::ExportByCode, [&exported](const std::string& code, const std::string& file) {
    exported = {code, file};
  });
  Global.Settings.Switches["SO_PrintAutoSend"] = true;
  Global.Settings.Texts["SO_ExportPath"] = out + "so";
  view->ExportAfterPrintByCode("PKG");
  EXPECT_TRUE(exported.empty());
  view->ExportAfterPrintByCode("SO.A1");
  EXPECT_EQ(exported, (std::vector<std::string>{"SOTXT", out + "so/case1.TXT"}));
  EXPECT_TRUE(QDir(Q(out + "so")).exists());
}

TEST_F(AdjustViewOutputTest, ThePrintedFormsXmlGoesToFtpBeforeItsPdfCopy) {
  const std::string site = SubFolder("site"), local = SubFolder("xml"), copies = SubFolder("copies");
  SubFolder("site/inbox");
  auto server = std::make_unique<test::FtpTestServer>(Big5ToUtf8(site));
  if (!server->Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  PutEntry(work, test::kDeclNoEntry, "AA  BC12345678");
  std::string error;
  ASSERT_TRUE(
      SaveTextLines({"<?xml version=\"1.0\" encoding=\"Big5\"?>", "<Message>",
                     "\t<DocNo>E" + std::to_string(test::kDeclNoEntry) + ",A,M</DocNo>", "</Message>"},
                    Folder() + "DECL.DTX", error));
  test::ScopedHooks hooks;
  hooks.Install(&PrintingHooks::SendXmlFileToFtp, SendXmlFileToFtp);
  const std::string rule = "INV,DECL.DTX,DECL[yyyymmdd].xml,127.0.0.1/inbox," +
                           std::to_string(server->Port()) + "," + test::FtpTestServer::kUser + "," +
                           test::FtpTestServer::kPassword + ",被動式,"_b5 + local + ",YES";
  Global.Settings.Texts["AutoSendXMLToFTP"] = rule;
  ASSERT_TRUE(WriteINIString(SystemINIPath(), "System", "AutoSendXMLToFTP", rule));
  Global.Settings.Texts["AutoCreatePDFPath"] = copies;
  Global.Settings.Texts["AutoCreatePDFForm"] = "INV";
  auto view = Preview({"INV"});
  view->RunAfterPrintHooks("INV");
  // The password moved into the owner-only store; the settings keep the rest.
  EXPECT_EQ(ReadSecretValue("System", kXmlFtpPasswordKey), test::FtpTestServer::kPassword);
  EXPECT_EQ(Global.Settings.Text("AutoSendXMLToFTP").find(test::FtpTestServer::kPassword), std::string::npos);
  EXPECT_EQ(ReadSystemINI("System", "AutoSendXMLToFTP"), Global.Settings.Text("AutoSendXMLToFTP"));
  // Sent, then the local file goes and the PDF copy takes the XML's name.
  const QStringList sent = QDir(Q(site + "inbox")).entryList(QDir::Files);
  ASSERT_EQ(sent.size(), 1) << ui->Texts().size();
  QFile xml(Q(site + "inbox/") + sent[0]);
  ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
  EXPECT_TRUE(xml.readAll().contains("<DocNo>AA  BC12345678</DocNo>"));
  EXPECT_TRUE(QDir(Q(local)).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(QDir(Q(copies)).entryList(QDir::Files), QStringList{QString(sent[0]).replace(".xml", ".pdf")});
  EXPECT_TRUE(ui->Texts().empty());

  // With the server down no copy follows and the user is told; the rule
  // deletes the local XML file whether or not it was sent.
  server.reset();
  view->RunAfterPrintHooks("INV");
  EXPECT_TRUE(QDir(Q(local)).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(QDir(Q(copies)).entryList(QDir::Files).size(), 1);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("無法傳送 XML 檔至 FTP"), std::string::npos);
}

TEST_F(AdjustViewOutputTest, BesideTheLayoutAdjusterThePreviewStandsAtTheScreensRightEdge) {
  QWidget adjuster;
  adjuster.resize(400, 500);
  composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  TAdjustViewForm view(*composer, &adjuster);
  view.LayoutAdjusterMode = true;
  view.ShowPage();
  const QRect screen = view.screen()->geometry();
  EXPECT_EQ(view.geometry().top(), 0);
  EXPECT_EQ(view.geometry().height(), 500);
  EXPECT_EQ(view.geometry().right() + 1, screen.width());
}

}  // namespace
}  // namespace vyr
