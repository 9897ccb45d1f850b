// The plain form preview's outputs: the text grid, printer-font bytes into
// a file and a pseudo-terminal, and the starter declaration exported to a
// text file and a Word document.
#include "print/preview/FormPreviewOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/StarterWork.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/office/OfficeParts.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Built from numbers because the sequences hold zero bytes, as in 27, 40, 67, 2, 0: a plain C
// string literal would end at the zero.
std::string ControlBytesOf(std::initializer_list<int> bytes) {
  std::string text;
  for (int byte : bytes) text += static_cast<char>(byte);
  return text;
}

// Pages of a form height with one line of text each.
PreviewPageText PrinterFontPages(int count, double heightMM) {
  PreviewPageText text;
  for (int page = 1; page <= count; ++page) {
    PreviewDrawing drawing;
    drawing.WidthMM = 210;
    drawing.HeightMM = heightMM;
    PreviewLine line;
    line.X = 2 * kPreviewCellMM;
    line.Y = 2 * kPreviewCellMM;
    line.Text = "PAGE" + std::to_string(page);
    line.Underline = "____";
    drawing.Lines.push_back(line);
    // Each call adds its page's rows after those already in text, so one PreviewPageText holds the
    // whole job.
    AppendPreviewPageText(drawing, PreviewTextMode::PrinterFont, text);
  }
  return text;
}

// The name is Big5 and is converted to open the file; the bytes come back unconverted. A file that
// cannot be opened reads as empty.
std::string ReadAll(const std::string& file) {
  std::ifstream in(Big5ToUtf8(file), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FormPreviewOutputTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    // RawPorts is global, so a port left in it would still be there for the next test, pointing at
    // a file or terminal of this one.
    Global.RawPorts.clear();
    ProgramTest::TearDown();
  }
};

TEST_F(FormPreviewOutputTest, TextGridRowsColumnsAndFormFeeds) {
  PreviewDrawing drawing;
  drawing.WidthMM = 210;
  drawing.HeightMM = 297;
  PreviewLine line;
  line.X = 10 * kPreviewCellMM;
  line.Y = 3 * kPreviewLineMM;
  line.Text = "INVOICE";
  line.Underline = "  ___  ";
  drawing.Lines.push_back(line);
  PreviewPageText text;
  AppendPreviewPageText(drawing, PreviewTextMode::Text, text);
  AppendPreviewPageText(drawing, PreviewTextMode::Text, text);
  // 70 rows a page, 98 columns of blanks, text at column 11 of row 3.
  ASSERT_EQ(text.Main.size(), 140u);
  // Row and column count from 0 here: 10 cells from the left is index 10, and 3 lines down is row
  // 3.
  EXPECT_EQ(text.Main[3].substr(10, 7), "INVOICE");
  EXPECT_EQ(text.Main[0].size(), 98u);
  EXPECT_EQ(std::count_if(text.Main.begin(), text.Main.end(),
                          [](const std::string& row) { return row.find('\f') != std::string::npos; }),
            2);
  EXPECT_EQ(text.Main[69].back(), '\f');
  // Text export writes no underlines; printer fonts put them over the row,
  // trim the rows and keep one empty row at the page's end.
  EXPECT_EQ(text.Over1[3].find('_'), std::string::npos);
  PreviewPageText printer;
  AppendPreviewPageText(drawing, PreviewTextMode::PrinterFont, printer);
  // The same drawing falls on other rows in this mode: the text that was on row 3 of the grid is
  // on row 6. Rows 0 to 6 and the closing row with the form feed make 8.
  ASSERT_EQ(printer.Main.size(), 8u);
  EXPECT_EQ(printer.Main[6], std::string(10, ' ') + "INVOICE");
  // The blanks in front stay and those behind are cut: 10 cells of offset plus the two leading
  // blanks of "  ___  " give 12.
  EXPECT_EQ(printer.Over1[6], std::string(12, ' ') + "___");
  EXPECT_EQ(printer.Main[7], "\f");
}

// Both models take the page length as two bytes, but in opposite order. For 297 mm the length is
// 4209 = 16 × 256 + 113, sent as 16, 113 to kModelFujitsuDL and as 113, 16 to kModelEpson. The end
// sequences set 15 × 256 + 120 = 3960 again. At 280 mm the start already sends 3960, and the
// Fujitsu end then carries neither a form feed nor a length.
TEST_F(FormPreviewOutputTest, PageLengthsAndSequencesOfTheModels) {
  struct Case {
    double Height;
    int Model;
    std::string Start, End;
  };
  const Case cases[] = {
      {297, kModelFujitsuDL, ControlBytesOf({27, 101, 102, 16, 113, 27, 51, 15, 27, 77}),
       ControlBytesOf({27, 65, 10, 12, 27, 101, 102, 15, 120})},
      {280, kModelFujitsuDL, ControlBytesOf({27, 101, 102, 15, 120, 27, 51, 15, 27, 77}),
       ControlBytesOf({27, 65, 10})},
      {297, kModelEpson, ControlBytesOf({27, 40, 67, 2, 0, 113, 16, 27, 77, 27, 43, 30}),
       ControlBytesOf({27, 80, 27, 43, 50, 12, 27, 40, 67, 2, 0, 120, 15})},
      {200, kModelEpson, ControlBytesOf({27, 40, 67, 2, 0, 0x13, 0x0B, 27, 77, 27, 43, 30}),
       ControlBytesOf({27, 80, 27, 43, 50, 12, 27, 40, 67, 2, 0, 120, 15})},
      {297, kModelPumei, "", ""},
  };
  // 200 / 25.4 × 360 is 2834.6, rounded to 2835. The Epson case for 200 mm below holds the same
  // number, low byte first: 0x13 + 0x0B × 256.
  EXPECT_EQ(PreviewPageLength(200), 2835);
  for (const Case& c : cases) {
    PreviewPrinterFontJob job;
    job.Model = c.Model;
    job.PageHeightMM = c.Height;
    const PrinterFontBytes bytes = PreviewPrinterFontBytes(PrinterFontPages(1, c.Height), job);
    // Start is compared as a prefix, since the rows of the page follow it in the same chunk; End
    // is kept apart from the chunks and compared whole.
    EXPECT_EQ(bytes.Chunks[0].substr(0, c.Start.size()), c.Start) << c.Height << " model " << c.Model;
    EXPECT_EQ(bytes.End, c.End) << c.Height << " model " << c.Model;
    // The pause never sets a page length.
    job.ToWait = true;
    const std::string paused = PreviewPrinterFontBytes(PrinterFontPages(1, c.Height), job).Chunks[0];
    EXPECT_EQ(paused.find(ControlBytesOf({27, 101, 102})), std::string::npos);
    EXPECT_EQ(paused.find(ControlBytesOf({27, 40, 67})), std::string::npos);
  }
}

TEST_F(FormPreviewOutputTest, RowsEndByModelAndPagesMakeChunks) {
  const PreviewPageText text = PrinterFontPages(2, 297);
  PreviewPrinterFontJob job;
  job.Model = kModelPumei;
  const PrinterFontBytes pumei = PreviewPrinterFontBytes(text, job);
  ASSERT_EQ(pumei.Chunks.size(), 2u);
  std::string all = pumei.Chunks[0] + pumei.Chunks[1];
  // ESC U after every row, the rows that end a page too.
  std::size_t escU = 0;
  // The search resumes one byte after each hit, so the count is of every ESC U in both chunks.
  for (std::size_t at = all.find(ControlBytesOf({27, 85})); at != std::string::npos;
       at = all.find(ControlBytesOf({27, 85}), at + 1))
    ++escU;
  EXPECT_EQ(escU, text.Main.size());
  // A row is printed in passes: return, underline, return, then the text over it, and only then
  // the row's end moves the paper. A line end between the passes would put the underline on a row
  // of its own.
  EXPECT_NE(pumei.Chunks[0].find("\r  ____\r  PAGE1" + ControlBytesOf({27, 85})), std::string::npos);
  EXPECT_EQ(pumei.Chunks[0].substr(pumei.Chunks[0].size() - 4), "\r\f" + ControlBytesOf({27, 85}));

  job.Model = kModelEpson;
  const PrinterFontBytes epson = PreviewPrinterFontBytes(text, job);
  // No line feed after a form feed; two copies repeat every row.
  EXPECT_EQ(epson.Chunks[0].substr(epson.Chunks[0].size() - 2), "\r\f");
  job.Copies = 2;
  // Chunks are pages times copies: 2 × 2.
  EXPECT_EQ(PreviewPrinterFontBytes(text, job).Chunks.size(), 4u);
}

// Compares what arrives at each port with the bytes PreviewPrinterFontBytes builds for the same
// text and job. The first callback is the pause for paper and returns true to go on; the second is
// the interruption and returns true to stop.
TEST_F(FormPreviewOutputTest, JobsReachAFileAndASerialLineAndStopWhenInterrupted) {
  const PreviewPageText text = PrinterFontPages(2, 280);
  PreviewPrinterFontJob job;
  job.Model = kModelFujitsuDL;
  job.PageHeightMM = 280;
  const PrinterFontBytes bytes = PreviewPrinterFontBytes(text, job);

  // A port the settings do not name is never opened.
  EXPECT_EQ(SendPreviewPrinterFontJob("LPT2:", text, job, {}, {}), PrinterFontOutcome::Failed);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "印表機尚未準備好。");

  const std::string file = WriteFile("lpt1.out", "");
  // Ports are keyed without the colon that the device name carries: "LPT1:" finds "LPT1".
  Global.RawPorts["LPT1"].Path = file;
  EXPECT_EQ(SendPreviewPrinterFontJob("LPT1:", text, job, {}, {}), PrinterFontOutcome::Done);
  EXPECT_EQ(ReadAll(file), bytes.Chunks[0] + bytes.Chunks[1] + bytes.End);

  // The interruption is looked at before each row: pressed before the
  // third row, two rows of the first page and the end go out.
  const std::string stopped = WriteFile("lpt1-stopped.out", "");
  Global.RawPorts["LPT1"].Path = stopped;
  int polls = 0;
  // The counter makes the third poll the one that interrupts.
  EXPECT_EQ(SendPreviewPrinterFontJob("LPT1:", text, job, {}, [&] { return ++polls == 3; }),
            PrinterFontOutcome::Interrupted);
  ASSERT_EQ(bytes.RowStarts.size(), bytes.Chunks.size());
  ASSERT_GT(bytes.RowStarts[0].size(), 3u);
  // RowStarts[0][2] is the offset of the third row in the first chunk, so the cut leaves whatever
  // precedes the first row, plus rows 0 and 1. End still follows, so that an interrupted job
  // leaves the printer reset.
  EXPECT_EQ(ReadAll(stopped), bytes.Chunks[0].substr(0, bytes.RowStarts[0][2]) + bytes.End);

  // Cancel at the pause for paper stops as an interruption.
  job.ToWait = true;
  const std::string paused = WriteFile("lpt1-paused.out", "");
  Global.RawPorts["LPT1"].Path = paused;
  int asked = 0;
  // The first question is answered with false, which cancels; had the job asked again, asked would
  // be more than 1.
  EXPECT_EQ(SendPreviewPrinterFontJob("LPT1:", text, job, [&] { return ++asked > 1; }, {}),
            PrinterFontOutcome::Interrupted);
  EXPECT_EQ(asked, 1);
  job.ToWait = false;

  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  Global.RawPorts["COM1"].Path = name;
  // The job is sent in full before the test reads anything, so it has to fit in the terminal's
  // buffer; a much longer text here could leave the send waiting.
  EXPECT_EQ(SendPreviewPrinterFontJob("COM1:", text, job, {}, {}), PrinterFontOutcome::Done);
  std::string received;
  char buffer[4096];
  // Without O_NONBLOCK the last read would wait for more bytes and the loop would not end; now it
  // returns -1 once the terminal is drained.
  fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<std::size_t>(got));
  // The slave end stays open until the reading is done, because a master whose slaves are all
  // closed reports an error on read.
  close(slave);
  close(master);
  // A terminal by default turns a line feed into return and line feed, so equal bytes also show
  // that the line was opened without such processing.
  EXPECT_EQ(received, bytes.Chunks[0] + bytes.Chunks[1] + bytes.End);
  // Still the one message from LPT2: neither interruptions nor finished jobs show another.
  EXPECT_EQ(ui->Texts().size(), 1u);
}

class FormPreviewStarterTest : public test::ProgramTest {
 protected:
  // The order matters: the base sets up the folder, the starter work is built in it, and only then
  // are the field and the items added. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    Global.WorkPreviewPath = Folder() + "preview/";
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 16010, "INV-2026-77"));
    test::AddStarterItems({"1", "", "2"}, "BALL BEARINGS");
  }
};

TEST_F(FormPreviewStarterTest, TheStarterDeclarationExportsToTextAndWord) {
  std::string written;
  ASSERT_TRUE(ExportPreviewFormToFile("進口報單"_b5, Folder() + "decl", 1, written));
  // A name without ending gets .TXT for kind 1, and written returns the name really used, which
  // the later reads depend on.
  EXPECT_EQ(written, Folder() + "decl.TXT");
  const std::string text = ReadAll(written);
  // The text file is Big5, so it is searched with _b5 literals, whereas the parts of the Word
  // document are UTF-8.
  EXPECT_NE(text.find("進口報單"_b5), std::string::npos);
  EXPECT_NE(text.find("INV-2026-77"), std::string::npos);
  EXPECT_NE(text.find("BALL BEARINGS"), std::string::npos);
  // One form feed means the declaration fits on one page.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);

  ASSERT_TRUE(ExportPreviewFormToFile("進口報單"_b5, Folder() + "decl.docx", 2, written));
  pugi::xml_document document;
  ASSERT_TRUE(test::ParsePart(Big5ToUtf8(written), "word/document.xml", document));
  const std::string xml = test::ZipPartText(Big5ToUtf8(written), "word/document.xml");
  EXPECT_NE(xml.find("INV-2026-77"), std::string::npos);
  // An A4 page has 70 rows of the grid: 11-point lines.
  EXPECT_NE(xml.find("w:line=\"220\""), std::string::npos);
  EXPECT_EQ(xml.find("w:line=\"225\""), std::string::npos);

  // A file that cannot be written is reported, never taken as written.
  ui->Answer(mrCancel);
  EXPECT_FALSE(ExportPreviewFormToFile("進口報單"_b5, Folder() + "no/such/folder/decl.txt", 1, written));
  EXPECT_FALSE(ui->Texts().empty());
}

// Each page of a Word export gets the line spacing its own rows need: 11
// points for 70 rows, 12 for 60.
TEST_F(FormPreviewOutputTest, EachWordPageTakesTheLineSpacingOfItsOwnRows) {
  // The form gives only the paper size, the same for both pages, so the difference in spacing can
  // come only from the row counts.
  PreviewDrawing form;
  form.WidthMM = 210;
  form.HeightMM = 297;
  std::vector<PreviewPageText> pages(2);
  for (std::size_t rows : {70u, 60u}) {
    PreviewPageText& page = pages[rows == 70u ? 0 : 1];
    // Only Main is filled, so these pages bring no underline rows.
    page.Main.assign(rows, std::string(20, ' '));
    page.Main[1] = "ROWS " + std::to_string(rows);
    // The form feed closes the page on its last row, as AppendPreviewPageText does in text mode.
    page.Main.back() += '\f';
  }
  std::string written;
  ASSERT_TRUE(WritePreviewWord(Folder() + "PAGES.DOCX", pages, form, written));
  const std::string document = test::ZipPartText(written, "word/document.xml");
  const std::size_t pageBreak = document.find("w:type=\"page\"");
  // Has to be an ASSERT: substr throws when it is given npos as its start.
  ASSERT_NE(pageBreak, std::string::npos);
  // Cut at the page break, each half is checked for its own spacing and for the absence of the
  // other's, so one spacing used for the whole document fails.
  const std::string first = document.substr(0, pageBreak), second = document.substr(pageBreak);
  EXPECT_NE(first.find("ROWS 70"), std::string::npos);
  EXPECT_NE(first.find("w:line=\"220\""), std::string::npos);
  EXPECT_EQ(first.find("w:line=\"240\""), std::string::npos);
  EXPECT_NE(second.find("ROWS 60"), std::string::npos);
  EXPECT_NE(second.find("w:line=\"240\""), std::string::npos);
  EXPECT_EQ(second.find("w:line=\"220\""), std::string::npos);
}

}  // namespace
}  // namespace vyr
