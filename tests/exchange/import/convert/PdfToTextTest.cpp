#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
// The allocator of AddressSanitizer's runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// qpdf's headers ask which of its pointer types the includer expects.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "common/files/TextFiles.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/TestDocuments.h"
#include "exchange/import/convert/PdfToText.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

std::vector<TextPiece> PdfPieces(std::vector<std::tuple<int, int, const char*>> list) {
  std::vector<TextPiece> pieces;
  for (const auto& [top, left, text] : list) pieces.push_back({top, left, text});
  return pieces;
}

TEST(PdfLayoutTest, AutomaticLineHeightSnapsTheTops) {
  PdfLayoutSettings settings;
  settings.CharWidth = 10;
  const auto pieces = PdfPieces({{100, 10, "A"}, {112, 10, "B"}, {124, 10, "C"}, {137, 10, "D"}});
  EXPECT_EQ(AutomaticLineHeight(pieces), 12);
  // Lines 8 to 11; the empty lines above are not written.
  EXPECT_EQ(LayoutPositionedText(pieces, settings), (std::vector<std::string>{"A", "B", "C", "D"}));
  // Without a usable line height nothing is laid out.
  EXPECT_TRUE(LayoutPositionedText(PdfPieces({{10, 10, "A"}}), settings).empty());
}

TEST(PdfLayoutTest, PlacementOrderAndCollisions) {
  PdfLayoutSettings settings;
  settings.LineHeight = 10;
  settings.CharWidth = 10;
  // One top: placed by their lefts whatever the input order.
  EXPECT_EQ(LayoutPositionedText(PdfPieces({{10, 300, "RIGHT"}, {10, 60, "LEFT"}}), settings),
            (std::vector<std::string>{"     LEFT" + std::string(20, ' ') + "RIGHT"}));
  // Overlapping text of the same top moves right; of another top, down a line.
  EXPECT_EQ(LayoutPositionedText(PdfPieces({{10, 10, "ABCD"}, {10, 20, "XY"}}), settings),
            (std::vector<std::string>{"ABCDXY"}));
  EXPECT_EQ(LayoutPositionedText(PdfPieces({{10, 10, "ABCD"}, {12, 20, "XY"}}), settings),
            (std::vector<std::string>{"ABCD", " XY"}));
  // A top between two lines: the second piece of that top still moves right.
  EXPECT_EQ(LayoutPositionedText(PdfPieces({{15, 10, "ABCD"}, {15, 20, "XY"}}), settings),
            (std::vector<std::string>{"ABCDXY"}));
  EXPECT_EQ(LayoutPositionedText(PdfPieces({{15, 10, "ABCD"}, {17, 20, "XY"}}), settings),
            (std::vector<std::string>{"ABCD", " XY"}));
  // A stop asked while placing keeps the lines placed so far.
  int asked = 0;
  ConverterProgress progress;
  progress.StopAsked = [&] { return ++asked > 1; };
  EXPECT_EQ(LayoutPositionedText(PdfPieces({{10, 10, "ABCD"}, {30, 20, "XY"}}), settings, progress),
            (std::vector<std::string>{"ABCD"}));
}

TEST(PdfLayoutTest, ColumnRulesFromTheStartMark) {
  PdfLayoutSettings settings;
  settings.LineHeight = 10;
  settings.CharWidth = 10;
  ReadPdf2TxtBlock({"::PDF2TXT::", "::STARTITEMMARK::ITEMS<<2>>", "::ENDITEMMARK::TOTAL *: end",
                    "qty,1,5,10,R", "name,6,5,,L", "::END::", "ignored,1,5,1,L"},
                   settings);
  ASSERT_EQ(settings.Rules.size(), 2u);
  EXPECT_EQ(settings.Rules[1].Anchor, 6);
  EXPECT_EQ(settings.EndMark, "TOTAL");
  const auto lines = LayoutPositionedText(PdfPieces({{10, 10, "ITEMS"},
                                                     {20, 20, "5"},
                                                     {30, 20, "7"},
                                                     {30, 90, "NUT"},
                                                     {40, 10, "TOTAL"},
                                                     {50, 20, "9"}}),
                                          settings);
  // From two lines below the mark to the end mark: quantities end at column
  // 10, names start at column 6.
  EXPECT_EQ(lines, (std::vector<std::string>{"ITEMS", " 5", "     NUT 7", "TOTAL", " 9"}));
}

TEST(PdfLayoutTest, AColumnRuleEndingPastTheNumbersOfALineIsRefused) {
  const struct {
    const char* Line;
    bool Read;
  } cases[] = {{"qty,2147483647,1,,L", true},
               {"qty,2147483647,2,,L", false},
               {"qty,2000000000,2000000000,,R", false},
               {"qty,1,99999999999,,L", false}};
  for (const auto& c : cases) {
    PdfColumnRule rule;
    EXPECT_EQ(ReadConverterColumnRule(c.Line, rule), c.Read) << c.Line;
  }
}

TEST(PdfLayoutTest, NumericEntities) {
  EXPECT_EQ(DecodeNumericEntities("&#65;B"), "AB");
  EXPECT_EQ(DecodeNumericEntities("&#20013;&#25991;"), "中文"_b5);
  // Below 256 the character is the Unicode one, never a Big5 lead byte.
  EXPECT_EQ(DecodeNumericEntities("&#233;"), CodePointsToBig5(U"\u00E9"));
  EXPECT_EQ(DecodeNumericEntities("a; &#66;"), "a;B");
  EXPECT_EQ(DecodeNumericEntities("AT&#x41; &#12 open"), "AT&#x41;&#12 open");
  // The converter's low double quote stands for the character 209.
  EXPECT_EQ(DecodeNumericEntities("&#8222;"), DecodeNumericEntities("&#209;"));
}

TEST(PdfLayoutTest, TagsGoFromTheFirstOpeningToTheFirstClosingBracket) {
  const auto html = PiecesFromHtmlLines({"<div class=\"p\" style=\"top:40;left:12\">a<b<c>d</div>"}, true);
  ASSERT_EQ(html.size(), 1u);
  EXPECT_EQ(html[0].Text, "ad");
}

TEST(PdfLayoutTest, HtmlAndExtractorPieces) {
  const auto html = PiecesFromHtmlLines({"<div class=\"p\" style=\"top:40;left:12\">A&amp;B &#67;</div>",
                                         "<div class=\"p\" style=\"left:3\">x</div>", "<p>no</p>"},
                                        true);
  ASSERT_EQ(html.size(), 1u);
  EXPECT_EQ(html[0].Top, 40);
  EXPECT_EQ(html[0].Left, 12);
  EXPECT_EQ(html[0].Text, "A&B C");
  const auto text = PiecesFromExtractorLines({"00000100 00000072 HELLO", "broken"});
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0].Top, 100);
  EXPECT_EQ(text[0].Left, 72);
  EXPECT_EQ(text[0].Text, "HELLO");
  EXPECT_EQ(text[1].Text, "");
}

TEST(PdfLayoutTest, ThePlacesOfPiecesCostNoMemory) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the heap is measured through AddressSanitizer's allocator";
#else
  PdfLayoutSettings settings;
  settings.LineHeight = 10;
  // A piece two million units down once grew the grid by a line of blanks
  // for every line above it; one far to the right, by a row that wide. The
  // heap is looked at between pieces, while the grid is alive.
  const auto pieces = PdfPieces(
      {{100, 60, "TOP"}, {2000000, 60, "FAR BELOW"}, {2000000, 20000000, "FAR RIGHT"}, {2000010, 0, ""}});
  const std::size_t before = __sanitizer_get_current_allocated_bytes();
  std::size_t most = before;
  ConverterProgress progress;
  progress.StopAsked = [&] {
    most = std::max(most, __sanitizer_get_current_allocated_bytes());
    return false;
  };
  EXPECT_EQ(LayoutPositionedText(pieces, settings, progress),
            (std::vector<std::string>{"         TOP", "         FAR BELOW"}));
  EXPECT_LT(most - before, 100000u);
  // Places beyond any page are not read at all.
  EXPECT_TRUE(
      PiecesFromHtmlLines({"<div class=\"p\" style=\"top:2000000000;left:12\">A</div>"}, true).empty());
#endif
}

class PdfImportTest : public test::ProgramTest {};

TEST_F(PdfImportTest, TestMadePdfImportsThroughItsText) {
  test::CreateBodyTable(Folder(), "Item", "I", {{5}, {10}});
  const std::string pdf = WriteFile(
      "INVOICE.PDF", test::MakePdf({{720, "INVOICE NO: INV-9"}, {700, "QTY 10"}, {-2000000, "OFF"}}));
  PdfConvertRequest request;
  request.Source = pdf;
  request.TextFile = Folder() + "OUT.TXT";
  request.LineHeight = "20";
  std::string message;
  ASSERT_TRUE(ConvertPDFHeadless(request, message)) << message;
  std::vector<std::string> lines;
  LoadTextLines(request.TextFile, lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(11, ' ') + "INVOICE NO: INV-9");
  EXPECT_EQ(lines[1], std::string(11, ' ') + "QTY 10");

  ImportContext context = HeadlessImportContext(Folder());
  ImportRequest import{
      pdf,
      WriteFile("PDF.DTX", "::TYPE::PDF\r\n::LINEHEIGHT::20\r\n::ENTRY::\r\n10,1,24,8,,a\r\n::END::\r\n"),
      false, "", -1};
  ASSERT_TRUE(ImportByDTXType(context, CheckDTXOptions(import.DtxFile), import, message)) << message;
  EXPECT_EQ(test::EntryData(Folder(), 10), "INV-9\r\n");
}

TEST_F(PdfImportTest, EncryptedPdfNeedsItsPasswordAsWritten) {
  const std::string plain = WriteFile("PLAIN.PDF", test::MakePdf({{720, "SECRET LINE"}}));
  const std::string locked = Folder() + "LOCKED.PDF";
  {
    QPDF document;
    document.processFile(plain.c_str());
    QPDFWriter writer(document, locked.c_str());
    writer.setR6EncryptionParameters("MiXed9", "owner", true, true, true, true, true, true, qpdf_r3p_full,
                                     true);
    writer.write();
  }
  PdfConvertRequest request;
  request.Source = locked;
  request.TextFile = Folder() + "OUT.TXT";
  request.LineHeight = "20";
  request.Password = "MIXED9";
  std::string message;
  EXPECT_FALSE(ConvertPDFHeadless(request, message));
  EXPECT_NE(message.find("密碼"_b5), std::string::npos);
  request.Password = "MiXed9";
  ASSERT_TRUE(ConvertPDFHeadless(request, message)) << message;
  std::vector<std::string> lines;
  LoadTextLines(request.TextFile, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(11, ' ') + "SECRET LINE"}));
}

// The converter's older versions write name/name.htm, a piece's text on the
// line after its "<div id" line; a stand-in converter on PATH does so.
TEST_F(PdfImportTest, TheOlderConverterLayoutIsReadFromItsFolder) {
  const std::string html =
      "<div id=\"t1\" style=\"position:absolute;top:40;left:12\">\n<span>OLD &amp; KEPT</span>\n</div>\n";
  EXPECT_FALSE(IsNewHtmlLayout(SplitTextLines(html)));
  const std::string tools = Folder() + "tools/";
  std::filesystem::create_directories(ToFsPath(tools));
  const std::string script = tools + "pdf2html-old";
  WriteFile("tools/pdf2html-old",
            "#!/bin/sh\nmkdir -p \"$2/invoice\"\nprintf '%s' '" + html + "' > \"$2/invoice/invoice.htm\"\n");
  std::filesystem::permissions(ToFsPath(script), std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (Big5ToUtf8(tools) + ":" + path).c_str(), 1);
  PdfConvertRequest request;
  request.Source = WriteFile("invoice.pdf", test::MakePdf({{720, "UNUSED"}}));
  request.TextFile = Folder() + "out/invoice.txt";
  std::filesystem::create_directories(ToFsPath(Folder() + "out"));
  request.BuiltIn = false;
  request.Converter = "pdf2html-old";
  request.ConverterArguments = {"%PDF%", "%DEST%"};
  request.LineHeight = "20";
  std::string message;
  const bool converted = ConvertPDFHeadless(request, message);
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(converted) << message;
  std::vector<std::string> lines;
  LoadTextLines(request.TextFile, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(1, ' ') + "OLD & KEPT"}));
  // The converter's folder goes with its page.
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "out/invoice")));
}

}  // namespace
}  // namespace vyr
