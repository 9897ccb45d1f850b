#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/TestDocuments.h"
#include "exchange/import/convert/WordDocument.h"
#include "exchange/import/convert/WordFrames.h"
#include "exchange/import/convert/WordReader.h"
#include "platform/text/TextCodec.h"
#include "support/HeapPeak.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

std::vector<FramePiece> Frames(std::vector<std::tuple<double, double, const char*>> list) {
  std::vector<FramePiece> pieces;
  for (const auto& [top, left, text] : list) pieces.push_back({1, top, left, text, false});
  return pieces;
}

TEST(FrameLayoutTest, LineHeightColumnsAndContinuations) {
  // The line height weighs the two most frequent gaps by their counts; the
  // page lines reach past the lowest top, up to the next multiple of 10.
  const struct {
    std::vector<double> Tops;
    double LineHeight;
    int PageLines;
  } grids[] = {
      {{1.0, 1.5, 2.0, 2.6}, 0.533, 10},
      // 0.6 three times, then 0.5 and 0.3 once each: the first met of the two
      // rare gaps counts, the other not.
      {{1.0, 1.6, 2.2, 2.8, 3.3, 3.6}, 0.575, 10},
      {{1.0, 1.4, 1.8, 26.0}, 0.4, 70},
      // No gap between 0.2 and 1 cm: no grid.
      {{1.0, 3.0}, 0, 0},
  };
  for (const auto& grid : grids) {
    std::vector<FramePiece> pieces;
    for (double top : grid.Tops) pieces.push_back({1, top, 1, "A", false});
    const FrameLineGrid found = AutomaticFrameLineGrid(pieces);
    EXPECT_DOUBLE_EQ(found.LineHeightCm, grid.LineHeight) << grid.Tops.back();
    EXPECT_EQ(found.PageLines, grid.PageLines) << grid.Tops.back();
  }
  // The next page starts below the lowest top of the one before, not at the
  // fixed 60 lines (24 cm here), which would put it above 26 cm.
  FrameLayoutSettings automatic;
  automatic.CharWidthCm = 1;
  auto pages = Frames({{1.0, 1, "A"}, {1.4, 1, "B"}, {1.8, 1, "C"}, {26.0, 1, "Z"}, {1.0, 1, "P2"}});
  pages.back().Page = 2;
  EXPECT_EQ(LayoutFramePieces(pages, automatic), (std::vector<std::string>{"A", "B", "C", "Z", "P2"}));
  EXPECT_TRUE(LayoutFramePieces(Frames({{1.0, 1, "A"}, {3.0, 1, "B"}}), automatic).empty());
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  FrameLayoutSettings settings;
  settings.LineHeightCm = 1;
  settings.CharWidthCm = 1;
  // Half a character width rounds to the even column; a frame's second
  // paragraph stands one line below its first, at the same left.
  auto pieces = Frames({{1, 2.5, "AB"}, {1, 6.5, "CD"}, {3, 3.5, "EF"}});
  pieces.insert(pieces.begin() + 1, FramePiece{1, 0, 0, "GH", true});
  EXPECT_EQ(LayoutFramePieces(pieces, settings), (std::vector<std::string>{" AB  CD", " GH", "   EF"}));
  // Overlapping frames of one top: the second moves right until it fits.
  EXPECT_EQ(LayoutFramePieces(Frames({{1, 1, "ABCD"}, {1, 2, "XY"}}), settings),
            (std::vector<std::string>{"ABCDXY"}));
}

TEST(FrameLayoutTest, ColumnRulesAfterTheStartMark) {
  FrameLayoutSettings settings;
  settings.LineHeightCm = 1;
  settings.CharWidthCm = 1;
  ReadFrame2TxtBlock({"::FRAME2TXT::", "::STARTITEMMARK::LIST", "r,1,3,8,R", "r1,4,3,12,R1", "r2,7,3,20,R2",
                      "l,10,3,,L", "::END::"},
                     settings);
  ASSERT_EQ(settings.Rules.size(), 4u);
  const auto lines = LayoutFramePieces(
      Frames({{1, 1, "LIST"}, {2, 2, "12"}, {3, 5, "A BC"}, {4, 8, "X 7"}, {5, 8, "X Y"}, {6, 11, "L"}}),
      settings);
  EXPECT_EQ(lines, (std::vector<std::string>{"LIST", "      12", "           A BC", "                 X 7",
                                             "                   X Y", "         L"}));
}

std::string Paragraph(const std::string& text, const std::string& properties = {}) {
  return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") +
         "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

std::string Frame(int xTwips, int yTwips) {
  return "<w:framePr w:w=\"2000\" w:x=\"" + std::to_string(xTwips) + "\" w:y=\"" + std::to_string(yTwips) +
         "\"/>";
}

class WordConvertTest : public test::ProgramTest {
 protected:
  std::string MakeDocument() {
    const std::string box =
        "<w:p><w:r><w:drawing><wp:anchor><wp:positionH><wp:posOffset>1800000</wp:posOffset></wp:positionH>"
        "<wp:positionV><wp:posOffset>1800000</wp:posOffset></"
        "wp:positionV><wps:wsp><wps:txbx><w:txbxContent>" +
        Paragraph("BOX TEXT") + "</w:txbxContent></wps:txbx></wps:wsp></wp:anchor></w:drawing></w:r></w:p>";
    const std::string table = "<w:tbl><w:tr><w:tc>" + Paragraph("A100") + "</w:tc><w:tc>" +
                              Paragraph("BOLT") + "</w:tc></w:tr><w:tr><w:tc>" + Paragraph("A200") +
                              "</w:tc><w:tc>" + Paragraph("中文") + "</w:tc></w:tr></w:tbl>";
    const std::string path = Folder() + "FRAMES.docx";
    test::WriteDocx(path, Paragraph("INVOICE 77", Frame(567, 567)) +
                              Paragraph("SECOND LINE", Frame(567, 567)) + box + Paragraph("Body text") +
                              table);
    return path;
  }
};

TEST_F(WordConvertTest, DocxParagraphsTablesFramesAndBoxes) {
  WordDocumentText document;
  std::string message;
  ASSERT_TRUE(ReadDocx(MakeDocument(), document, message)) << message;
  EXPECT_EQ(document.TabbedLines, (std::vector<std::string>{"INVOICE 77", "SECOND LINE", "", "Body text",
                                                            "A100\tBOLT", "A200\t" + "中文"_b5}));
  // The paragraph holding the text box counts as an empty body paragraph.
  ASSERT_EQ(document.Paragraphs.size(), 9u);
  EXPECT_TRUE(document.Paragraphs[0].Positioned);
  EXPECT_NEAR(document.Paragraphs[0].TopCm, 1.0, 0.001);
  EXPECT_EQ(document.Paragraphs[1].Box, document.Paragraphs[0].Box);

  WordFramesRequest request;
  request.Source = Folder() + "FRAMES.docx";
  request.TextFile = Folder() + "FRAMES.TXT";
  request.LineHeightMm = 5;
  request.CharWidthMm = 2.5;
  ASSERT_TRUE(ConvertWordFramesHeadless(request, message)) << message;
  std::vector<std::string> lines;
  LoadTextLines(request.TextFile, lines);
  // Columns of a quarter cm: the frame at 1 cm (column 4) with its second
  // paragraph below it;
  // the text box beside the frames is not read.
  EXPECT_EQ(lines, (std::vector<std::string>{"   INVOICE 77", "   SECOND LINE"}));

  // The window sees the steps and each frame read; a stop asked after the
  // first frame writes nothing.
  std::vector<std::string> shown;
  request.TextFile = Folder() + "STOPPED.TXT";
  request.Progress.Step = [&](const std::string& step, bool) { shown.push_back(step); };
  request.Progress.Count = [&](int done, int total) {
    shown.push_back(std::to_string(done) + " / " + std::to_string(total));
  };
  request.Progress.StopAsked = [&] { return shown.size() > 1; };
  EXPECT_FALSE(ConvertWordFramesHeadless(request, message));
  EXPECT_EQ(message, ConversionStoppedMessage());
  EXPECT_FALSE(LocalFileExists(request.TextFile));
  EXPECT_EQ(shown, (std::vector<std::string>{"... 轉圖文框資料中 ..."_b5, "1 / 1"}));
}

TEST_F(WordConvertTest, TableRowsImportThroughThePageReader) {
  test::CreateBodyTable(Folder(), "Item", "I", {{5}, {10}, {10}});
  ImportContext context = HeadlessImportContext(Folder());
  const std::string dtx = WriteFile(
      "WB.DTX", "::TYPE::WB\r\n::ITEM::\r\n::STARTITEMMARK::Body<<1>>\r\n2,1,4,A\r\n3,6,10,a\r\n::END::\r\n");
  std::string message;
  ASSERT_TRUE(RunReadWord(context, MakeDocument(), dtx, 1, false, message)) << message;
  EXPECT_EQ(test::AllColumns(Folder(), "Item"),
            (std::vector<std::string>{"|A100|BOLT", "|A200|" + "中文"_b5}));
}

TEST_F(WordConvertTest, WordFormatsNeedLibreOffice) {
  const std::string doc = WriteFile("OLD.DOC", "not a docx");
  const char* path = std::getenv("PATH");
  const std::string saved = path == nullptr ? "" : path;
  setenv("PATH", Folder().c_str(), 1);
  std::string docx, message;
  const bool converted = WordFileAsDocx(doc, Folder(), docx, message);
  setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(converted);
  EXPECT_NE(message.find("LibreOffice (soffice)"), std::string::npos);
  // A failed conversion imports nothing and says why.
  ImportContext context = HeadlessImportContext(Folder());
  WordFramesRequest request;
  request.Source = Folder() + "NOTES.TXT";
  request.TextFile = Folder() + "OUT.TXT";
  EXPECT_FALSE(ConvertWordFramesHeadless(request, message));
  EXPECT_NE(message.find("*.DOC"), std::string::npos);
}

TEST(WordEncodingTest, TheFirstEncodingLineChoosesTheTextSourcesCodePage) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(ReadWordEncoding(Lines{"::MSOENCODE::1", "::MSOENCODE::2"}), 65001);
  EXPECT_EQ(ReadWordEncoding(Lines{"::msoencode::3"}), 1200);
  EXPECT_EQ(ReadWordEncoding(Lines{"::MSOENCODE::7"}), 950);
  EXPECT_EQ(ReadWordEncoding(Lines{"::MSOENCODE:: 1"}), 950);
  EXPECT_EQ(ReadWordEncoding(Lines{"::LINEMM::5"}), 950);
  const Lines expected{"A", "中文"_b5};
  EXPECT_EQ(WordTextSourceLines("\xEF\xBB\xBF"
                                "A\r\n\xE4\xB8\xAD\xE6\x96\x87",
                                65001),
            expected);
  EXPECT_EQ(WordTextSourceLines(std::string("\xFF\xFE"
                                            "A\0\r\0\n\0\x2D\x4E\x87\x65",
                                            12),
                                1200),
            expected);
  EXPECT_EQ(WordTextSourceLines(std::string("\x00"
                                            "A\0\r\0\n\x4E\x2D\x65\x87",
                                            10),
                                1201),
            expected);
  EXPECT_EQ(WordTextSourceLines("A\r\n" + "中文"_b5, 950), expected);
}

TEST_F(WordConvertTest, ATextSourceImportsInTheTablesEncoding) {
  test::CreateBodyTable(Folder(), "Item", "I", {{5}, {10}, {10}});
  ImportContext context = HeadlessImportContext(Folder());
  const std::string dtx =
      WriteFile("WT.DTX",
                "::TYPE::WT\r\n::MSOENCODE::1\r\n::ITEM::\r\n::STARTITEMMARK::Body<<1>>\r\n"
                "2,1,4,A\r\n3,6,10,a\r\n::END::\r\n");
  const std::string source = WriteFile("notes.txt", "Body\r\nA100 BOLT\r\nA200 \xE4\xB8\xAD\xE6\x96\x87\r\n");
  std::string message;
  ASSERT_TRUE(RunReadWord(context, source, dtx, 0, false, message)) << message;
  EXPECT_EQ(test::AllColumns(Folder(), "Item"),
            (std::vector<std::string>{"|A100|BOLT", "|A200|" + "中文"_b5}));
}

std::string TextBox(int topCm, const std::string& text) {
  return "<w:p><w:r><w:drawing><wp:anchor><wp:positionH><wp:posOffset>360000</wp:posOffset></wp:positionH>"
         "<wp:positionV><wp:posOffset>" +
         std::to_string(topCm * 360000) + "</wp:posOffset></wp:positionV><wps:wsp><wps:txbx><w:txbxContent>" +
         Paragraph(text) + "</w:txbxContent></wps:txbx></wps:wsp></wp:anchor></w:drawing></w:r></w:p>";
}

TEST_F(WordConvertTest, RightTabStopsEndTheirCellsAndBoxesHigherUpStartAPage) {
  // Stops at 2 cm (left) and 6 cm (right); half-centimetre characters.
  test::WriteDocx(
      Folder() + "TABS.docx",
      "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"1134\"/><w:tab w:val=\"right\" "
      "w:pos=\"3402\"/></w:tabs></w:pPr><w:r><w:t xml:space=\"preserve\">x</w:t><w:tab/><w:t>A</w:t>"
      "<w:tab/><w:t>BC</w:t><w:tab/><w:t>D</w:t></w:r></w:p>");
  WordFramesRequest request;
  request.Source = Folder() + "TABS.docx";
  request.TextFile = Folder() + "TABS.TXT";
  request.TabStops = true;
  request.LineHeightMm = 5;
  request.CharWidthMm = 5;
  std::string message;
  ASSERT_TRUE(ConvertWordFramesHeadless(request, message)) << message;
  std::vector<std::string> lines;
  LoadTextLines(request.TextFile, lines);
  // A at 2 cm; BC ends at 6 cm (starts at 5 cm); D past the stops at the
  // next default stop after 5 cm and one character (6.35 cm).
  EXPECT_EQ(lines, (std::vector<std::string>{"   A     BC D"}));

  // A line without a tab is one cell at the first stop.
  const std::string stop = "<w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"1134\"/></w:tabs></w:pPr>";
  test::WriteDocx(Folder() + "LABELS.docx", "<w:p>" + stop +
                                                "<w:r><w:t>x</w:t><w:tab/><w:t>A</w:t></w:r></w:p><w:p>" +
                                                stop + "<w:r><w:t>HEADER</w:t></w:r></w:p><w:p>" + stop +
                                                "<w:r><w:t>y</w:t><w:tab/><w:t>B</w:t></w:r></w:p>");
  request.Source = Folder() + "LABELS.docx";
  ASSERT_TRUE(ConvertWordFramesHeadless(request, message)) << message;
  LoadTextLines(request.TextFile, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"   A", "   HEADER", "   B"}));

  // Without stops of its own a cell goes to the document's default stops
  // (2 cm here): A at the one stop (1 cm), B at 2 cm, C at 4 cm.
  test::WriteDocx(Folder() + "DEFAULT.docx",
                  "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"567\"/></w:tabs></w:pPr><w:r>"
                  "<w:t>x</w:t><w:tab/><w:t>A</w:t><w:tab/><w:t>B</w:t><w:tab/><w:t>C</w:t></w:r></w:p>",
                  "<w:defaultTabStop w:val=\"1134\"/>");
  request.Source = Folder() + "DEFAULT.docx";
  request.CharWidthMm = 5;
  ASSERT_TRUE(ConvertWordFramesHeadless(request, message)) << message;
  LoadTextLines(request.TextFile, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{" A B   C"}));

  // Text boxes alone: the second lies 18 cm above the first, so it is on
  // the next page and comes after it; one 14 cm above stays on its page.
  // Question marks in a box's text are dropped.
  test::WriteDocx(Folder() + "BOXES.docx",
                  TextBox(20, "FIRST") + TextBox(2, "SEC?OND") + TextBox(17, "THIRD") + TextBox(3, "FOURTH"));
  request = {};
  request.Source = Folder() + "BOXES.docx";
  request.TextFile = Folder() + "BOXES.TXT";
  request.LineHeightMm = 5;
  request.CharWidthMm = 5;
  ASSERT_TRUE(ConvertWordFramesHeadless(request, message)) << message;
  LoadTextLines(request.TextFile, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{" FIRST", " SECOND", " FOURTH", " THIRD"}));
}

TEST_F(WordConvertTest, AFramesParagraphsEndAtItsFirstBlankOne) {
  test::WriteDocx(Folder() + "BLANK.docx", Paragraph("ONE", Frame(567, 567)) +
                                               Paragraph("TWO", Frame(567, 567)) +
                                               Paragraph(" ", Frame(567, 567)) +
                                               Paragraph("LOST", Frame(567, 567)) + Paragraph("Body"));
  WordFramesRequest request;
  request.Source = Folder() + "BLANK.docx";
  request.TextFile = Folder() + "BLANK.TXT";
  request.LineHeightMm = 5;
  request.CharWidthMm = 2.5;
  std::string message;
  ASSERT_TRUE(ConvertWordFramesHeadless(request, message)) << message;
  std::vector<std::string> lines;
  LoadTextLines(request.TextFile, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"   ONE", "   TWO"}));
}

std::string NestedTables(int depth, const std::string& inner) {
  std::string body;
  for (int i = 0; i < depth; ++i) body += "<w:tbl><w:tr><w:tc>";
  body += inner;
  for (int i = 0; i < depth; ++i) body += "</w:tc></w:tr></w:tbl>";
  return body;
}

std::string NestedBoxes(int depth) {
  std::string body;
  for (int i = 0; i < depth; ++i)
    body += "<w:p><w:r><w:t>BOX" + std::to_string(i) +
            "</w:t><w:drawing><wp:anchor><wps:wsp><wps:txbx><w:txbxContent>";
  for (int i = 0; i < depth; ++i)
    body += "</w:txbxContent></wps:txbx></wps:wsp></wp:anchor></w:drawing></w:r></w:p>";
  return body;
}

TEST_F(WordConvertTest, DeeplyNestedTablesAndBoxesAreRefusedWithAMessage) {
  WordDocumentText document;
  std::string message;
  // A few levels read as ever: each box's paragraph once, in its own box.
  test::WriteDocx(Folder() + "FEW.docx", NestedTables(3, Paragraph("DEEP")) + NestedBoxes(4));
  ASSERT_TRUE(ReadDocx(Folder() + "FEW.docx", document, message)) << message;
  EXPECT_EQ(document.TabbedLines.front(), "DEEP");
  std::vector<std::string> texts;
  for (const WordParagraph& paragraph : document.Paragraphs) texts.push_back(paragraph.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"DEEP", "BOX3", "BOX2", "BOX1", "BOX0"}));

  // Some kilobytes of zipped nesting once ran the reader out of stack.
  for (const auto& [name, body] : {std::pair{"TABLES.docx", NestedTables(60000, Paragraph("X"))},
                                   std::pair{"BOXES.docx", NestedBoxes(60000)}}) {
    SCOPED_TRACE(name);
    test::WriteDocx(Folder() + name, body);
    EXPECT_FALSE(ReadDocx(Folder() + name, document, message));
    EXPECT_NE(message.find("層層套疊超過 64 層"_b5), std::string::npos);
    EXPECT_TRUE(document.Paragraphs.empty());
  }
  // The conversion of a Word file's frames stops with that message too.
  WordFramesRequest request;
  request.Source = Folder() + "TABLES.docx";
  request.TextFile = Folder() + "TABLES.TXT";
  EXPECT_FALSE(ConvertWordFramesHeadless(request, message));
  EXPECT_NE(message.find("層層套疊超過 64 層"_b5), std::string::npos);
  EXPECT_FALSE(LocalFileExists(request.TextFile));
}

// Small documents that unpack to more than a declaration's document holds
// are refused with the limit named, while the heap stays far below what
// reading them whole took.
TEST_F(WordConvertTest, HostileDocumentsAreRefusedWithTheirLimitWithinAHeapCeiling) {
  constexpr std::size_t kMegabyte = 1024 * 1024;
  auto repeated = [](const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  const struct {
    const char* Name;
    std::string Body;
    const char* Said;
    std::size_t Ceiling;
  } cases[] = {
      {"MARKS.docx", repeated("<w:p/>", 2'100'000), "個標記，超過上限 2000000", 64 * kMegabyte},
      {"LINES.docx", repeated("<w:p/>", 1'000'000), "的段落和表格列超過 200000 行", 160 * kMegabyte},
      {"PART.docx", std::string(33 * kMegabyte, ' '), "超過上限 32 MB", 8 * kMegabyte},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::WriteDocx(Folder() + c.Name, c.Body);
    WordDocumentText document;
    std::string message;
    bool read = true;
    const std::size_t peak =
        test::PeakHeapGrowth([&] { read = ReadDocx(Folder() + c.Name, document, message); });
    EXPECT_FALSE(read);
    EXPECT_NE(message.find(Utf8ToBig5(c.Said)), std::string::npos) << Big5ToUtf8(message);
    EXPECT_TRUE(document.Paragraphs.empty());
    if (test::HeapMeasured()) {
      EXPECT_LT(peak, c.Ceiling);
    }
  }
}

}  // namespace
}  // namespace vyr
