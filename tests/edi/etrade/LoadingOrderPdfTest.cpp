// A loading order sent to its partner with the PDF the page composer writes
// without a window, from the starter import master form and a data file of
// two pages: the transport is handed the order and the real PDF.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <filesystem>
#include <vector>

#include "common/printing/PageCounts.h"
#include "edi/etrade/MessageDispatch.h"
#include "edi/etrade/SendLogFixture.h"
#include "editors/StarterWork.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/SecondaryFolders.h"
#include "platform/system/AtomicFile.h"
#include "print/composer/render/QtComposerGraphics.h"

namespace vyr::test {
namespace {

using namespace literals;
namespace fs = std::filesystem;

constexpr int kStarterDeclNoEntry = 16004;

// What a poppler tool prints about a file, empty when it fails.
QString PdfToolOutput(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

class LoadingOrderPdfTest : public SendFixture {
 protected:
  void SetUp() override {
    SendFixture::SetUp();
    if (IsSkipped()) return;
    WriteStarterDataFile();
    if (HasFatalFailure()) return;
    Global.WorkDataPath = context.WorkFolder;
    run.Context = context;
    run.BodyTypeLetter = "";
    run.Settings.VANID = "1";
    run.Settings.TVByVYR = true;
    run.Settings.TVSendMode = true;
    run.Settings.SeaCargoByVYR = true;
    run.Settings.DataPath = Folder() + "out/";
    run.Settings.DTXPath = Folder() + "dtx/";
    fs::create_directories(ToFsPath(run.Settings.DataPath));
    fs::create_directories(ToFsPath(run.Settings.DTXPath));
    SetHeader(kNumberField, "1234567800261213A500");
    SetHeader(kKindField, "9");
    SetHeader(15701, "1234567800261213A600");
    // The composer reads the data file into work tables of its own.
    hooks.Install(&DataFileHooks::MakeWorkTables, datafile::MakeWorkTables);
    hooks.Install(&DataFileHooks::ReadDBDToFolder, datasave::ReadDBDToFolder);
    InstallQtFormPageComposer();
  }
  void TearDown() override {
    InstallPageComposerFactory(nullptr);
    SendFixture::TearDown();
  }

  // The starter import form under the loading order's form name, and a data
  // file of its declaration number and enough items for two pages.
  void WriteStarterDataFile() {
    BuildStarterImportWork(Folder() + "starter/");
    if (HasFatalFailure()) return;
    // The composer's page tables and batch folder, as the program's work folders hold them.
    Global.WorkRootPath = Folder() + "starter/";
    Global.WorkPreviewPath = Folder() + "starter/preview/";
    Global.WorkProvisionalPath = Folder() + "starter/provisional/";
    for (const std::string& folder :
         {Global.WorkPreviewPath, Global.WorkProvisionalPath, Global.WorkRootPath + "Data/DataX/"})
      fs::create_directories(ToFsPath(folder));
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    ASSERT_TRUE(forms.Locate("FormName", {Variant("進口報單"_b5)}));
    forms.Edit();
    forms.FieldByName("FormName").SetAsString("SOSovett");
    forms.Post();
    forms.Close();
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, kStarterDeclNoEntry, "AA  BC12345678"));
    for (int i = 0; i < kItems; ++i) AddStarterItems({"1"}, "BOLTS");
    fs::create_directories(ToFsPath(Folder() + "files/"));
    ASSERT_TRUE(datasave::WriteDBDFile(Global.WorkDataPath, context.DataFilePath, false, false, false, false,
                                       false, false));
  }

  static constexpr int kItems = 60;
  SendRun run;
};

TEST_P(LoadingOrderPdfTest, ThePartnerIsHandedTheOrderAndItsComposedPdf) {
  hooks.Install(&ETradePartnerHooks::WritePartnerXML,
                [](const std::string& partner, const std::string& file) {
                  EXPECT_EQ(partner, "XSVT");
                  return WriteFileAtomically(file, "<SO/>").Ok;
                });
  // The transport may drop its files once sent: the test keeps copies.
  std::vector<std::string> handed;
  hooks.Install(&ETradeTransportHooks::UploadPartnerFile,
                [&](const std::string&, const std::string&, const std::string& file, const VanAccountLine&) {
                  const std::string copy = Folder() + "handed" + std::to_string(handed.size());
                  fs::copy_file(ToFsPath(file), ToFsPath(copy));
                  handed.push_back(fs::path(ToFsPath(file)).filename().string());
                  return static_cast<int>(kDelivered);
                });
  XSendMessage(run, "SVT", "XSVT", "00");
  ASSERT_EQ(handed.size(), 2u) << (run.Memo.Lines().empty() ? "" : Big5ToUtf8(run.Memo.Lines().back()));
  EXPECT_EQ(run.MessageCount, 1);
  const std::string stem = fs::path(handed[0]).stem().string();
  EXPECT_EQ(handed[0], "SVT_1234567800261213A600.xml");
  EXPECT_EQ(handed[1], stem + ".PDF");

  const QString pdf = QString::fromStdString(Big5ToUtf8(Folder() + "handed1"));
  const QString info = PdfToolOutput(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
  const QString text =
      PdfToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, "-"});
  // The declaration number heads each page; every item is printed once.
  EXPECT_EQ(text.count(QStringLiteral("BC12345678")), 2) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("BOLTS")), kItems);
  EXPECT_TRUE(ui->Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, LoadingOrderPdfTest, ::testing::Values("SQLite"), EngineName);

}  // namespace
}  // namespace vyr::test
