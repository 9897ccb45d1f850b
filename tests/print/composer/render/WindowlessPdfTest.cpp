/*
 * Renders a declaration data file to a PDF without showing a window and inspects the result with
 * the poppler command-line tools. SetUp writes the data file, and each test installs a page
 * composer before it calls RenderDataFileToPdf. TearDown removes the composer again, as it is
 * installed globally. The failure cases check that a false answer leaves nothing behind on disk.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <filesystem>

#include "common/Global.h"
#include "common/printing/PageCounts.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/ComposerService.h"
#include "print/composer/render/QtComposerGraphics.h"

namespace vyr {
namespace {

using namespace literals;

// The output of a poppler tool, empty when it fails.
QString PopplerOutput(const QString& tool, const QStringList& arguments) {
  // A tool that is not installed, runs longer than 60 seconds or exits with an error gives an
  // empty string. The checks on its text then fail, so the machine running the tests needs pdfinfo
  // and pdftotext.
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// A declaration form of two pages (two items a page) with the declaration
// number at the top, written as a data file.
class WindowlessPdfTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    AddTwoItemForms();
    AddEntry(1, test::kDeclNoEntry, {{"VPos", Variant(20.0)}});
    const std::string set = NewWorkingSet("declaration");
    PutEntry(set, test::kDeclNoEntry, "AA  BC12345678");
    // Four items at two to a page make the two pages that the PDF is checked for.
    for (int i = 1; i <= 4; ++i) AddItem(set, {std::to_string(i), "GOODS" + std::to_string(i)});
    dataFile = Folder() + "decl.DBD";
    ASSERT_TRUE(WriteDataFile(set, dataFile));
    // The batch folder the program's work folders hold.
    std::filesystem::create_directories(FolderPath() / "Data" / "DataX");
  }
  void TearDown() override {
    InstallPageComposerFactory(nullptr);
    ComposerTest::TearDown();
  }

  std::string dataFile;
};

TEST_F(WindowlessPdfTest, ADataFileRendersToAPdfOfItsPages) {
  InstallQtFormPageComposer();
  const std::string pdf = SubFolder("out") + "decl.pdf";
  ASSERT_TRUE(RenderDataFileToPdf(dataFile, pdf, {"INV"}));
  const QString file = QString::fromStdString(Big5ToUtf8(pdf));
  const QString info = PopplerOutput(QStringLiteral("pdfinfo"), {file});
  // The word boundary keeps a count such as 20 from passing as 2. The page size pattern below
  // allows a point of rounding around 595 x 842.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
  // A4 as the form gives it, in points.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+59[45](\\.\\d+)? x 84[12]\\b"))))
      << info.toStdString();
  const QString text = PopplerOutput(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, "-"});
  // The declaration number is stored once but has to appear on both pages. GOODS4 is the last
  // item, so finding it shows that the second page was filled as well.
  EXPECT_EQ(text.count(QStringLiteral("BC12345678")), 2) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("GOODS4")));
}

TEST_F(WindowlessPdfTest, AComposerThatCannotWriteAnswersFalseAndLeavesNoFile) {
  const std::string out = SubFolder("out");
  struct Case {
    const char* what;
    ComposedPdfWriter writer;
    std::string target;
  };
  const Case cases[] = {
      {"no writer installed", nullptr, out + "none.pdf"},
      {"a folder that does not exist", WriteComposedPagesToPdf, out + "missing/decl.pdf"},
  };
  for (const Case& c : cases) {
    // Each case installs its own writer in place of the one before. A null writer stands for a
    // program part that cannot make PDF files.
    InstallFormPageComposer(nullptr, nullptr, c.writer);
    EXPECT_FALSE(RenderDataFileToPdf(dataFile, c.target, {"INV"})) << c.what;
    EXPECT_FALSE(std::filesystem::exists(ToFsPath(c.target))) << c.what;
  }
  // Not even the folder named missing may have been created.
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(out)));
}

}  // namespace
}  // namespace vyr
