/*
 * Checks the extraction of text with positions from PDFs. The fixture draws a small PDF with Qt at
 * known points, the extractor writes one line for each run of text, and ReadPositionedText splits
 * these lines into position and text again. FindRun then picks runs by their text so that their
 * places can be compared with those drawn. The tests cover both units, the running position across
 * pages, turned output, and failure on files that cannot be opened.
 */
#include "common/files/PdfText.h"

#include <gtest/gtest.h>

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>

#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// The positions stay text, padding included, because the tests check their width as well as their
// value.
struct PositionedLine {
  std::string Line;
  std::string Column;
  std::string Text;
};

std::vector<PositionedLine> ReadPositionedText(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes));
  std::vector<PositionedLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    // EXPECT_NE does not stop the function. Without this break, npos + 2 would wrap round to 1 and
    // the loop would start over from there.
    if (end == std::string::npos) break;
    const std::string line = bytes.substr(start, end - start);
    start = end + 2;
    // Numbers may be padded with leading blanks, so each search skips those before it looks for
    // the blank that ends the number. For "      67.03" it skips 6 blanks and finds the end at 11;
    // the second number's field begins at 12. All that follows the second number is text, blanks
    // included.
    const std::size_t first = line.find(' ', line.find_first_not_of(' '));
    const std::size_t second = line.find(' ', line.find_first_not_of(' ', first + 1));
    lines.push_back(
        {line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
  }
  return lines;
}

// Counts from 0, so nth = 1 is the second run with this text; the count falls only when the text
// matches. The pointer leads into the caller's vector and is valid only as long as that is
// unchanged. Returns null if there are too few matches.
const PositionedLine* FindRun(const std::vector<PositionedLine>& lines, const std::string& text,
                              int nth = 0) {
  for (const PositionedLine& line : lines) {
    if (line.Text == text && nth-- == 0) return &line;
  }
  return nullptr;
}

class PdfTextTest : public test::ProgramTest {
 protected:
  // Three A4 pages drawn in points: page 2 repeats a run of page 1 at the same
  // place, page 3 holds only blanks.
  std::string WriteInvoicePdf() {
    const std::string path = Folder() + "invoice.pdf";
    QPdfWriter writer(QString::fromStdString(ToFsPath(path).string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one drawing unit is one point, and without margins the origin is the
    // corner of the page, so the coordinates below are page positions.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // Latin text in a Latin font: Qt maps the digits of the CJK font back to
    // no characters in the PDF.
    painter.setFont(QFont("DejaVu Sans", 12));
    painter.drawText(QPointF(100, 200), "Invoice No. 12345");
    painter.drawText(QPointF(400, 200), "Total");
    painter.setFont(QFont("Noto Sans CJK TC", 12));
    painter.drawText(QPointF(100, 300), QString::fromUtf8("品名"));
    painter.setFont(QFont("DejaVu Sans", 12));
    writer.newPage();
    painter.drawText(QPointF(100, 200), "Invoice No. 12345");
    writer.newPage();
    painter.drawText(QPointF(100, 200), "     ");
    // Finishes the PDF, so that it is complete before the caller reads it.
    painter.end();
    return path;
  }
};

TEST_F(PdfTextTest, PagesFollowEachOtherDownwardInPoints) {
  const std::string pdf = WriteInvoicePdf();
  const std::string out = Folder() + "invoice.txt";
  double width = 0;
  double height = 0;
  ASSERT_TRUE(ExtractPdfTextWithPositions(pdf, "", out, "Dot", 2, width, height, true));
  // The page size comes back in millimetres, even though the positions are asked for in dots.
  EXPECT_NEAR(width, 210, 0.2);
  EXPECT_NEAR(height, 297, 0.2);

  const std::vector<PositionedLine> lines = ReadPositionedText(out);
  // Three runs from page 1 and one from page 2.
  ASSERT_EQ(lines.size(), 4u);  // the page of blanks writes no line
  for (const PositionedLine& line : lines) {
    EXPECT_EQ(line.Line.size(), 8u);
    EXPECT_EQ(line.Column.size(), 8u);
  }
  // A phrase is one run; text far to its right on the same line is another.
  const PositionedLine* page1 = FindRun(lines, "Invoice No. 12345");
  // The second match is the same text on page 2. Both pointers lead into lines, so the address
  // comparisons at the end check the order of the output.
  const PositionedLine* page2 = FindRun(lines, "Invoice No. 12345", 1);
  const PositionedLine* total = FindRun(lines, "Total");
  const PositionedLine* chinese = FindRun(lines, "品名"_b5);
  ASSERT_TRUE(page1 && page2 && total && chinese);
  // An A4 page is 297 mm high, and 297 / 25.4 * 72 is about 842 points. Each page starts below the
  // one before it, so the same place on page 2 lies 842 further down.
  EXPECT_EQ(std::stoi(page2->Line), std::stoi(page1->Line) + 842);
  EXPECT_EQ(page2->Column, page1->Column);
  EXPECT_EQ(total->Line, page1->Line);
  EXPECT_NEAR(std::stoi(page1->Column), 100, 1);
  EXPECT_NEAR(std::stoi(total->Column), 400, 1);
  EXPECT_LT(std::stoi(page1->Line), 200);  // measured from the top, above the baseline
  EXPECT_GT(std::stoi(page1->Line), 185);
  // Sorted as text: page 1 by line, then column, then page 2.
  EXPECT_EQ(&lines[0], page1);
  EXPECT_EQ(&lines[1], total);
  EXPECT_EQ(&lines[2], chinese);
  EXPECT_EQ(&lines[3], page2);
}

TEST_F(PdfTextTest, MillimetresAndTurnedPages) {
  const std::string pdf = WriteInvoicePdf();
  double width = 0;
  double height = 0;
  ASSERT_TRUE(ExtractPdfTextWithPositions(pdf, "", Folder() + "dots.txt", "Dot", 3, width, height, true));
  const std::vector<PositionedLine> dots = ReadPositionedText(Folder() + "dots.txt");

  ASSERT_TRUE(ExtractPdfTextWithPositions(pdf, "", Folder() + "mm.txt", "mm", 3, width, height, true));
  const std::vector<PositionedLine> mm = ReadPositionedText(Folder() + "mm.txt");
  ASSERT_EQ(mm.size(), 4u);
  const PositionedLine* first = FindRun(mm, "Invoice No. 12345");
  const PositionedLine* second = FindRun(mm, "Invoice No. 12345", 1);
  ASSERT_TRUE(first && second);
  for (const PositionedLine& line : mm) {  // such as "      67.03"
    EXPECT_EQ(line.Line.size(), 11u);
    EXPECT_EQ(line.Column.size(), 11u);
    // The point at index 8 followed by two decimals makes up the width of 11.
    EXPECT_EQ(line.Line[8], '.');
    EXPECT_EQ(line.Line.substr(0, 3), "   ");
  }
  // The page height again, 842 points or about 297.04 mm. Each position is rounded to two
  // decimals, so their difference may be off by up to 0.01.
  EXPECT_NEAR(std::stod(second->Line) - std::stod(first->Line), 842 / 72.0 * 25.4, 0.011);
  EXPECT_NEAR(std::stod(first->Column), 100 / 72.0 * 25.4, 0.4);

  // The last argument is false this time, which gives the turned positions; the dots read above
  // serve as the upright ones.
  ASSERT_TRUE(ExtractPdfTextWithPositions(pdf, "", Folder() + "turned.txt", "Dot", 3, width, height, false));
  const std::vector<PositionedLine> turned = ReadPositionedText(Folder() + "turned.txt");
  const PositionedLine* upright = FindRun(dots, "Total");
  const PositionedLine* side = FindRun(turned, "Total");
  ASSERT_TRUE(upright && side);
  EXPECT_NEAR(std::stoi(side->Line), 842 - std::stoi(upright->Column), 1);
  EXPECT_EQ(side->Column, upright->Line);

  // This unit produces no lines, yet the call succeeds and leaves an empty file.
  ASSERT_TRUE(ExtractPdfTextWithPositions(pdf, "", Folder() + "inch.txt", "Inch", 2, width, height, true));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(Folder() + "inch.txt", bytes));
  EXPECT_EQ(bytes, "");
}

TEST_F(PdfTextTest, APdfThatCannotBeOpenedLeavesNoOutput) {
  // Output of an earlier run has to disappear on failure, or a caller could take it for the text
  // of the new PDF.
  const std::string out = WriteFile("old.txt", "00000001 00000001 from an earlier PDF\r\n");
  // Arbitrary values that differ from any page size, to show that a failed call leaves both
  // untouched.
  double width = 5;
  double height = 7;
  EXPECT_FALSE(ExtractPdfTextWithPositions(Folder() + "missing.pdf", "", out, "Dot", 2, width, height, true));
  EXPECT_FALSE(ExtractPdfTextWithPositions(WriteFile("bad.pdf", "%PDF-1.4 damaged"), "", out, "Dot", 2, width,
                                           height, true));
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 7);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(out)));
}

}  // namespace
}  // namespace vyr
