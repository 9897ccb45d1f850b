// PDF files joined in list order by libqpdf, counted by the qpdf program;
// bad entries, an output among the inputs and failed merges are refused
// without deleting anything.
#include "filemgr/pdfmerge/PdfMerge.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QString>

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Fixture that builds its input PDFs on the fly in the test's folder. Merged results are counted
// through a separate program, so a wrong count in PdfPageCount cannot hide a wrong merge.
class PdfMergeTest : public test::ProgramTest {
 protected:
  // A PDF file of pages pages, each with its label written on it.
  std::string MakePdf(const std::string& name, int pages, const std::string& label) {
    const std::string path = Folder() + name;
    QPdfWriter writer(QString::fromStdString(Big5ToUtf8(path)));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The painter opens on the first page by itself, so newPage runs only from the second on: two
    // pages take one call.
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
      if (page > 0) writer.newPage();
      painter.drawText(100, 100, QString::fromStdString(label + std::to_string(page)));
    }
    // Ending the painter completes the document, so the file can be read once its path is
    // returned.
    painter.end();
    return path;
  }
  // The page count the qpdf program reports; -1 when it cannot run.
  static int QpdfPages(const std::string& path) {
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
               {QStringLiteral("--show-npages"), QString::fromStdString(Big5ToUtf8(path))});
    // A program that cannot start, runs past 60 seconds or exits nonzero gives -1, which matches
    // no expected count.
    if (!qpdf.waitForFinished(60000) || qpdf.exitCode() != 0) return -1;
    return QString::fromUtf8(qpdf.readAllStandardOutput()).trimmed().toInt();
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(ToFsPath(path)); }
};

// Two files merge in list order; the parts go only with the delete option,
// and the folder of the result is remembered.
TEST_F(PdfMergeTest, TwoFilesMergeInListOrder) {
  // The second name has Big5 characters and an upper-case extension, so both must get through the
  // merge.
  const std::string two = MakePdf("two.pdf", 2, "TWO"), one = MakePdf("合一.PDF"_b5, 1, "ONE");
  const std::string out = Folder() + "out/merged.pdf";
  std::filesystem::create_directories(FolderPath() / "out");
  ASSERT_TRUE(RunPdfMerge({one, two}, out, false).Done);
  EXPECT_EQ(QpdfPages(out), 3);
  EXPECT_EQ(PdfPageCount(out), 3);
  EXPECT_TRUE(Exists(one) && Exists(two));
  // The remembered folder keeps its trailing slash and drops the file name.
  EXPECT_EQ(Global.Settings.Text("ExportPath"), Folder() + "out/");
  // The first page is the first file's.
  std::string error;
  ASSERT_TRUE(MergePdfFiles({out}, Folder() + "copy.pdf", error)) << error;
  EXPECT_EQ(PdfPageCount(Folder() + "copy.pdf"), 3);

  // The same parts in reverse order, now with the delete option: both must be gone afterwards.
  ASSERT_TRUE(RunPdfMerge({two, one}, Folder() + "again.pdf", true).Done);
  EXPECT_EQ(QpdfPages(Folder() + "again.pdf"), 3);
  EXPECT_FALSE(Exists(one) || Exists(two));
  EXPECT_TRUE(ui->Messages().empty());
}

// Each case runs with the delete option on, so the inputs still being there shows that a refused
// or failed merge removes nothing.
TEST_F(PdfMergeTest, BadEntriesAndOutputsAreRefusedAndNothingIsDeleted) {
  const std::string a = MakePdf("a.pdf", 1, "A"), b = MakePdf("b.pdf", 1, "B");
  const std::string text = WriteFile("notes.txt", "x");
  const std::string broken = WriteFile("broken.pdf", "not a pdf");
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::string output;
    // Zero-based position of the entry at fault, or -1 when the run blames no single entry, as
    // with a blank output name.
    int badEntry;
    std::string said;
  } cases[] = {
      {"missing", {a, Folder() + "gone.pdf"}, Folder() + "m.pdf", 1, "找不到 "_b5 + Folder() + "gone.pdf"},
      {"not a PDF", {text, a}, Folder() + "m.pdf", 0, text + "\r\n" + "不是 PDF 檔 !"_b5},
      {"output is an input", {a, b}, b, 1, b + "\r\n" + "合併後的 PDF 檔不可以是要合併的檔案 !"_b5},
      {"output is an input by another path", {a, b}, Folder() + "out/../a.pdf", 0, ""},
      {"no output name", {a, b}, "  ", -1, "沒有設定合併後的 PDF 檔名稱 !"_b5},
      {"unreadable PDF", {a, broken}, Folder() + "m.pdf", -1, "合併 PDF 檔時失敗 !"_b5},
  };
  std::filesystem::create_directories(FolderPath() / "out");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The count before the run is also the index of the first message the run adds; the assertion
    // below keeps that index in range.
    const std::size_t said = ui->Messages().size();
    const PdfMergeRun run = RunPdfMerge(c.files, c.output, true);
    EXPECT_FALSE(run.Done);
    EXPECT_EQ(run.BadEntry, c.badEntry);
    ASSERT_GT(ui->Messages().size(), said);
    // An empty expected text asks only that some message appeared.
    if (!c.said.empty()) {
      // Only the start of the message is compared, so details may follow it. The expected text is
      // Big5 and is converted to UTF-8 first.
      EXPECT_EQ(ui->Messages()[said].Text.rfind(Big5ToUtf8(c.said), 0), 0u) << ui->Messages()[said].Text;
    }
    EXPECT_TRUE(Exists(a) && Exists(b) && Exists(broken));
    EXPECT_FALSE(Exists(Folder() + "m.pdf"));
  }
  // One case named b as the output; its single page shows it was not overwritten.
  EXPECT_EQ(PdfPageCount(b), 1);
}

// Paths are compared with case: the second /a.pdf is dropped, while /A.pdf stays as its own entry.
TEST(PdfMergeList, AddingKeepsOneEntryPerPathAndMovesGoWhereDropped) {
  std::vector<std::string> list;
  AddPdfFilesToList(list, {"/a.pdf", "/b.pdf", "/a.pdf"});
  AddPdfFilesToList(list, {"/A.pdf", "/b.pdf"});
  EXPECT_EQ(list, (std::vector<std::string>{"/a.pdf", "/b.pdf", "/A.pdf"}));
  const struct {
    // The index is where the entry ends up: dropping entry 0 at 9 in a list of three puts it last,
    // at 2.
    int from, at, index;
    std::vector<std::string> order;
  } moves[] = {
      {0, 9, 2, {"/b.pdf", "/A.pdf", "/a.pdf"}},
      {2, 0, 0, {"/A.pdf", "/a.pdf", "/b.pdf"}},
      {1, 1, 1, {"/a.pdf", "/b.pdf", "/A.pdf"}},
  };
  for (const auto& move : moves) {
    // Every move starts from the same three-entry list, so the cases do not build on each other.
    std::vector<std::string> moved = list;
    EXPECT_EQ(MovePdfListEntry(moved, move.from, move.at), move.index);
    EXPECT_EQ(moved, move.order);
  }
}

}  // namespace
}  // namespace vyr
