// The sheet (C, CL) reader: loading CSV text, joining quoted cells, the
// rule lines and expressions, the keywords, the header mask, and a CSV
// import through the dispatcher into the work tables.
#include <gtest/gtest.h>

#include <xlsxwriter.h>
#include <filesystem>

#include "common/Global.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/TestDocuments.h"
#include "exchange/import/convert/WordReader.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/sheet/SheetReader.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

const std::string kBreak(1, kCsvCellBreak);

TEST(CsvSourceTest, LinesEndOutsideQuotesAndBreakCellsInside) {
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"CR LF", "a,b\r\nc,d\r\n", {"a,b", "c,d"}},
      {"bare LF outside quotes", "a,b\nc,d", {"a,b", "c,d"}},
      {"bare LF inside quotes", "\"x\ny\",2\n3", {"\"x" + kBreak + "y\",2", "3"}},
      // With CR LF line ends a bare LF breaks its cell, quoted or not, and a
      // quoted cell over CR LF lines stays over them until they are joined.
      {"bare LF in a CR LF file", "\"x\ny\",a\nb\r\n3\r\n", {"\"x" + kBreak + "y\",a" + kBreak + "b", "3"}},
      {"CR LF inside quotes", "\"x\r\ny\",2\r\n", {"\"x", "y\",2"}},
      {"doubled quotes stay", "\"a\"\"b\",c\r\n", {"\"a\"\"b\",c"}},
      {"NUL becomes a blank", std::string("a\0b\r\n", 5), {"a b"}},
      // 許 ends in a backslash byte, 稅 in a brace: neither is a separator.
      {"Big5 trail bytes", "\"許\",稅\r\n"_b5, {"\"許\",稅"_b5}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCsvText(c.Text, false), c.Lines) << c.Name;
  // A conversion table is read as plain lines, quotes or not.
  EXPECT_EQ(SplitCsvText("5,,,\"A\r\n6,1\n", false, false), (std::vector<std::string>{"5,,,\"A", "6,1"}));
}

TEST(CsvSourceTest, QuotedCellsOverLinesAreJoinedAndTheExtractionReadsUpToAComma) {
  std::vector<std::string> lines = {"1,\"first", "second", "third\",x", "INV NO:, ,A123 ,next", "LAST:A9"};
  CsvExtraction extraction{"inv no:", "NO.", true, ""};
  JoinQuotedLines(lines, &extraction);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1,\"first second third\",x");
  EXPECT_EQ(GetCSVField(lines[0], 2), "first second third");
  EXPECT_EQ(extraction.Value, "NO.A123");
  // A value that is the last cell of its line gives nothing.
  CsvExtraction last{"LAST:", "", false, "old"};
  JoinQuotedLines(lines, &last);
  EXPECT_EQ(last.Value, "");
}

TEST(SheetRulesTest, RuleLinesAndExpressions) {
  SheetRule rule;
  ASSERT_TRUE(ParseSheetRule("12,3,I,abc,20,5RE,[!2] 7,[A||B][a||b],J4", false, rule));
  EXPECT_EQ(rule.Target, 12);
  EXPECT_EQ(rule.Column, 3);
  EXPECT_EQ(rule.Mode, "I");
  EXPECT_EQ(rule.MaxLength, 20);
  EXPECT_EQ(rule.Offset, 5);
  EXPECT_EQ(rule.OffsetFlags, "RE");
  EXPECT_EQ(rule.SkipIndex, 2);
  EXPECT_EQ(rule.Condition, "7");
  EXPECT_EQ(rule.ReplaceFrom, "A||B");
  EXPECT_EQ(rule.JoinTarget, 4);
  EXPECT_EQ(rule.JoinKind, 1);
  // A "]" before "[!" leaves the whole item the condition.
  ASSERT_TRUE(ParseSheetRule("12,3,,,,,N4]x[!2]", false, rule));
  EXPECT_EQ(rule.SkipIndex, -1);
  EXPECT_EQ(rule.Condition, "N4]x[!2]");
  ASSERT_TRUE(ParseSheetRule("5,(1.\"-\".2I)", false, rule));
  EXPECT_EQ(rule.Column, -1);
  EXPECT_EQ(rule.Expression, "1.\"-\".2I");
  for (const char* line : {"X,1", "-1,2", "5,abc", "5,R2"})
    EXPECT_FALSE(ParseSheetRule(line, false, rule)) << line;
  ASSERT_TRUE(ParseSheetRule("5,R2", true, rule));
  EXPECT_TRUE(rule.FromReference);

  std::vector<MixPart> parts;
  std::string error;
  ASSERT_TRUE(ParseMixExpression("\"a\"\"b\"W4. (3.2.5) . 7I . 8W10 . 9C6", parts, error));
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0].Text, "a\"b");
  EXPECT_EQ(parts[0].Width, 4);
  EXPECT_EQ(parts[1].Column, 3);
  EXPECT_EQ(parts[1].From, 2);
  EXPECT_EQ(parts[1].Length, 5);
  EXPECT_EQ(parts[2].Text, "I");
  EXPECT_EQ(parts[3].Width, 10);
  EXPECT_EQ(parts[4].Text, "C");
  EXPECT_FALSE(ParseMixExpression("1.zz", parts, error));
  EXPECT_EQ(error, "zz");
  // Growable: more than twenty parts are kept.
  std::string many = "1";
  for (int n = 2; n <= 25; ++n) many += "." + std::to_string(n);
  ASSERT_TRUE(ParseMixExpression(many, parts, error));
  EXPECT_EQ(parts.size(), 25u);
}

TEST(SheetRulesTest, TheEntryMaskPlacesTheDigitsOfTheSecondLine) {
  std::vector<std::string> lines = {"^_^^ ^^ ^^", "2024/01/15"};
  ApplyEntryMask(lines);
  EXPECT_EQ(lines[1], "2024 01 15");
  std::vector<std::string> plain = {"no mask", "2024/01/15"};
  ApplyEntryMask(plain);
  EXPECT_EQ(plain[1], "2024/01/15");
}

class SheetReaderTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::CreateBodyTable(Folder(), "Item", "I", {{5}, {20}, {10}});
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[1] = "F2";
    // The reader is taken away again when the test ends.
    hooks.Install(&ImportReaderHooks::ReadSheet, {});
    hooks.Install(&ImportReaderHooks::ReadConvertedCsv, {});
    InstallSheetReader();
  }
  // Interprets a table of keyword lines against a CSV text.
  SheetSettings Interpret(SheetReader& reader, const std::string& table, const std::string& csv = "x\r\n") {
    std::vector<std::string> lines = SplitCsvText(table, false);
    std::string error;
    EXPECT_TRUE(reader.InterpretConversionTable(WriteFile("K.CSV", csv), lines, error)) << error;
    return reader.Settings();
  }
  bool Import(const std::string& csv, const std::string& dtx, std::string& message) {
    ImportContext context = HeadlessImportContext(Folder());
    ImportRequest request{WriteFile("S.CSV", csv), WriteFile("S.DTX", dtx), true, "", -1};
    return ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message);
  }
  test::ScopedHooks hooks;
};

TEST_F(SheetReaderTest, KeywordsTakeYesOrNoOnlyRightAfterThemAndLookalikesStayApart) {
  ImportContext context = HeadlessImportContext(Folder());
  SheetReader reader(context);
  const SheetSettings set =
      Interpret(reader,
                "::PASS:: YES\r\n::TRIMSPACE::YES\r\n::ENDITEMMARK1::B\r\n::ENDITEMMARK::A\r\n"
                "::AUTOEND::no\r\n::ENDMARK::3 SPACELINE\r\n::BLOCKWRAP::4, \"1\"\r\n"
                "::EXCLUDEFIELD::6\r\n::EXCLUDETOKEN::X\r\n::ITEMSP1::F5   \r\n::ITEMSP2:: F6\r\n");
  EXPECT_FALSE(set.Pass);
  EXPECT_TRUE(set.TrimSpace);
  EXPECT_TRUE(set.Trim);
  EXPECT_EQ(set.EndItemMark, "A");
  EXPECT_EQ(set.EndItemMark1, "B");
  EXPECT_FALSE(set.AutoEnd);
  EXPECT_EQ(set.EndMarkBlankLines, 3);
  EXPECT_EQ(set.BlockWrapField, 4);
  EXPECT_EQ(set.BlockWrapMode, 99);  // "1" in quotes is a prefix, not mode 2
  EXPECT_TRUE(set.ExcludeByToken);
  // An item-start field name follows its keyword directly; blanks after it
  // are not part of it.
  EXPECT_EQ(set.ItemStart1, "F5");
  EXPECT_EQ(set.ItemStart2, " F6");
  // The exclusions stay for the later tables of the chain, not for a new
  // import.
  const SheetSettings next = Interpret(reader, "::ITEM::\r\n::END::\r\n");
  EXPECT_EQ(next.ExcludeField, 6);
  EXPECT_TRUE(next.ExcludeByToken);
  EXPECT_TRUE(next.AutoEnd);
  SheetReader fresh(context);
  const SheetSettings later = Interpret(fresh, "::ITEM::\r\n::END::\r\n");
  EXPECT_EQ(later.ExcludeField, 0);
  EXPECT_FALSE(later.ExcludeByToken);
}

TEST_F(SheetReaderTest, LineRangesOfTheHeaderSection) {
  const std::string csv = "a\r\nb\r\nc\r\nd\r\n";
  struct Case {
    const char* Line;
    const char* Data;
  };
  for (const Case& c : {Case{"::LINE::3-", "c\r\nd"}, Case{"::LINE::", "a"}, Case{"::LINE::2-3", "b\r\nc"}}) {
    ImportContext context = HeadlessImportContext(Folder());
    context.Empty.Set('E', true);
    SheetReader reader(context);
    Interpret(reader, std::string("::ENTRY::\r\n") + c.Line + "\r\n20,1\r\n::END::\r\n", csv);
    EXPECT_EQ(test::EntryData(Folder(), 20), c.Data) << c.Line;
  }
  // A second ::LINE:: runs the rules before it; 0 continues after the last
  // line reached.
  ImportContext context = HeadlessImportContext(Folder());
  context.Empty.Set('E', true);
  SheetReader reader(context);
  Interpret(reader, "::ENTRY::\r\n::LINE::1-2\r\n21,1,B\r\n::LINE::0-100\r\n22,1\r\n::END::\r\n", csv);
  EXPECT_EQ(test::EntryData(Folder(), 21), "ab");
  EXPECT_EQ(test::EntryData(Folder(), 22), "c\r\nd");
}

TEST_F(SheetReaderTest, ACsvFileImportsThroughTheDispatcherIntoHeaderAndItems) {
  const std::string csv =
      "INVOICE,A-1,2024/01/15,\"North\r\nPort\"\r\n"
      "1,\"Steel\nbolts\",\"1,200\"\r\n"
      "2,Nuts,300\r\n"
      ",------------,\r\n"
      "3,after the end,9\r\n";
  const std::string dtx =
      "::TYPE::C\r\n::ENTRY::\r\n::LINE::1\r\n10,2\r\n11,(\"NO.\".2B)\r\n12,4\r\n::END::\r\n"
      "::ITEM::\r\n::LINE::2-\r\n2,2,F\r\n3,3\r\n::END::\r\n";
  std::string message;
  ASSERT_TRUE(Import(csv, dtx, message)) << message;
  EXPECT_EQ(test::EntryData(Folder(), 10), "A-1");
  EXPECT_EQ(test::EntryData(Folder(), 11), "NO.A-1");
  // A cell written over two lines of the file arrives as one line.
  EXPECT_EQ(test::EntryData(Folder(), 12), "North Port");
  // Items are numbered as their start field is met; the dashes in the
  // item-start column end the items and leave no row.
  EXPECT_EQ(test::FirstColumns(Folder(), "Item"),
            (std::vector<std::string>{"    1|Steel bolts|1,200", "    2|Nuts|300"}));
}

// A Word table read as CSV: a carton range Word turned into a date reads as
// the range again, and the table's ::TEMPFILE:: keeps the converted text.
TEST_F(SheetReaderTest, AWordTableImportsItsRangesAndKeepsItsTextWhereTheTableSays) {
  auto cell = [](const std::string& text) {
    return "<w:tc><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
  };
  const std::string source = Folder() + "packing list.docx";
  test::WriteDocx(source, "<w:tbl><w:tr>" + cell("A100") + cell("3月5日") + "</w:tr><w:tr>" + cell("B200") +
                              cell("7月2日") + "</w:tr><w:tr>" + cell("C300") + cell("3-5") +
                              "</w:tr></w:tbl>");
  ImportContext context = HeadlessImportContext(Folder());
  ImportRequest request{source,
                        WriteFile("W.DTX",
                                  "::TYPE::WX\r\n::TEMPFILE::KEEP.CSV\r\n::SAMECARTON::YES\r\n"
                                  "::ITEM::\r\n2,1\r\n3,2,C\r\n::END::\r\n"),
                        false, "", -1};
  std::string message;
  ASSERT_TRUE(ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message)) << message;
  std::vector<std::string> rows;
  Table item("Item", Folder());
  item.Open();
  for (item.First(); !item.Eof(); item.Next())
    rows.push_back(Trim(item.FieldByName("F2").AsString()) + "|" + Trim(item.FieldByName("F3").AsString()));
  EXPECT_EQ(rows, (std::vector<std::string>{"A100|3-5", "B200|2-7", "C300|3-5"}));
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(Folder() + "KEEP.CSV", kept));
  EXPECT_NE(kept.find("A100"), std::string::npos);
}

TEST_F(SheetReaderTest, AWorkbookSheetImportsByItsNumberAndLeavesNoCsvBehind) {
  const std::string book = Folder() + "IN.xlsx";
  lxw_workbook* workbook = workbook_new(ToFsPath(book).string().c_str());
  worksheet_write_string(workbook_add_worksheet(workbook, "Cover"), 0, 0, "not this", nullptr);
  lxw_worksheet* items = workbook_add_worksheet(workbook, "Items");
  worksheet_write_number(items, 0, 0, 1, nullptr);
  worksheet_write_string(items, 0, 1, "Cargo", nullptr);
  worksheet_write_number(items, 1, 0, 2, nullptr);
  worksheet_write_string(items, 1, 1, "Crates", nullptr);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  ImportContext context = HeadlessImportContext(Folder());
  ImportRequest request{
      book, WriteFile("B.DTX", "::TYPE::C\r\n::SHEET::2\r\n::ITEM::\r\n2,2,F\r\n3,1,R\r\n::END::\r\n"), true,
      "", -1};
  std::string message;
  ASSERT_TRUE(ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message)) << message;
  EXPECT_EQ(test::FirstColumns(Folder(), "Item"),
            (std::vector<std::string>{"    1|Cargo|         1", "    2|Crates|         2"}));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "$$$IN.CSV")));
  // A table naming a temporary file keeps the sheet's CSV there; a CSV left
  // by an earlier run under the usual name goes.
  WriteFile("$$$IN.CSV", "stale\r\n");
  WriteFile("B.DTX", "::TYPE::C\r\n::SHEET::2\r\n::TEMPFILE::KEEP.CSV\r\n::ITEM::\r\n2,2,F\r\n::END::\r\n");
  ASSERT_TRUE(ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message)) << message;
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "$$$IN.CSV")));
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(Folder() + "KEEP.CSV", kept));
  EXPECT_NE(kept.find("Crates"), std::string::npos);
}

TEST_F(SheetReaderTest, GbTextBecomesTraditionalBig5AndACharacterBig5LacksIsNamed) {
  // 货 is simplified; ā (a pinyin letter of GB2312) has no Big5 form.
  const std::string csv = "INV," + Utf8ToGb2312("货物ā箱") + "\r\n";
  std::string message;
  ASSERT_TRUE(
      Import(csv, "::TYPE::C\r\n::GBTOBIG5::YES\r\n::ENTRY::\r\n::LINE::1\r\n10,2\r\n::END::\r\n", message))
      << message;
  EXPECT_EQ(test::EntryData(Folder(), 10), "貨物箱"_b5);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("1:7"), std::string::npos) << ui->Messages()[0].Text;
}

TEST_F(SheetReaderTest, AHeadMarkIsSoughtInTheGbLineBeforeItBecomesBig5) {
  // The marks stand in the table as the GB2312 source writes them.
  const std::string start = Utf8ToGb2312("发票"), end = Utf8ToGb2312("合计");
  const std::string csv = "x,before\r\n" + start + ",A1\r\n" + end + ",after\r\n";
  std::string message;
  ASSERT_TRUE(Import(csv,
                     "::TYPE::C\r\n::GBTOBIG5::YES\r\n::ENTRY::\r\n::STARTHEADMARK::" + start +
                         "\r\n::ENDHEADMARK::" + end + "\r\n::LINE::1-\r\n10,2\r\n::END::\r\n",
                     message))
      << message;
  EXPECT_EQ(test::EntryData(Folder(), 10), "A1");
}

TEST_F(SheetReaderTest, QuantityCartonAndRangeKinds) {
  std::filesystem::create_directories(ToFsPath(Folder() + "k/"));
  test::CreateBodyTable(Folder() + "k/", "Item", "I", {{5}, {20}, {10}, {12, 3}});
  struct Case {
    const char* Name;
    std::string Csv;
    std::string Rules;
    std::vector<std::string> Rows;  // F3 and F4 of each row, trimmed
  };
  const Case cases[] = {
      {"C with equal ends", "x,3-3\r\n", "3,2,C", {"3|"}},
      {"c reads whole numbers", "x,03 ~ 05\r\n", "3,2,c", {"3-5|"}},
      {"c keeps a reversed range", "x,5-3\r\n", "3,2,c", {"5-3|"}},
      {"the same carton twice", "x,1-2\r\ny,1-2\r\n", "3,2,C", {"1-2|", "|"}},
      {"S and E", "x,7,7\r\n", "3,2,S\r\n3,3,E", {"7-7|"}},
      {"S and E without the dash", "x,7,7\r\n", "::STARTDASHEND::NO\r\n3,2,S\r\n3,3,E", {"7|"}},
      {"L before both ends", "x,1,5,C\r\n", "3,2,S\r\n3,3,E\r\n3,4,L", {"C1-C5|"}},
      {"a quantity with its unit", "x,\"1,200 PCS\"\r\n", "4,2,N", {"|1200PCS"}},
      {"a zero quantity", "x,0\r\n", "4,2,N", {"|"}},
      // A condition on another field: 5 keeps the value where F5 is filled,
      // N5 where it is empty.
      {"the repeat filter", "x,A\r\ny,A\r\nz,B\r\n", "3,2,A  K", {"A|", "|", "B|"}},
      {"conditions", "x,A,B\r\n", "3,2,A,,,,5\r\n4,3,A,,,,N5", {"|B"}},
  };
  for (const Case& c : cases) {
    ImportContext context = HeadlessImportContext(Folder() + "k/");
    context.Empty.Set('I', true);
    ImportRequest request{
        WriteFile("K.CSV", c.Csv),
        WriteFile("K.DTX", "::TYPE::C\r\n::ITEM::\r\n2,1\r\n" + c.Rules + "\r\n::END::\r\n"), true, "", -1};
    std::string message;
    ASSERT_TRUE(ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message)) << c.Name;
    std::vector<std::string> rows;
    Table item("Item", Folder() + "k/");
    item.Open();
    for (item.First(); !item.Eof(); item.Next())
      rows.push_back(Trim(item.FieldByName("F3").AsString()) + "|" + Trim(item.FieldByName("F4").AsString()));
    EXPECT_EQ(rows, c.Rows) << c.Name;
  }
}

TEST_F(SheetReaderTest, EveryItemTakesTheLastLineOfAHeaderEntryIntoAnEmptyField) {
  const std::string folder = Folder() + "f/";
  std::filesystem::create_directories(ToFsPath(folder));
  test::CreateBodyTable(folder, "Item", "I", {{5}, {20}, {10}, {10}, {5}});
  ImportContext context = HeadlessImportContext(folder);
  ImportRequest request{WriteFile("F.CSV", "HEAD,TAIPEI\r\n1,KEELUNG\r\n2,\r\n,,note\r\n"),
                        WriteFile("F.DTX",
                                  "::TYPE::C\r\n::ENTRY::\r\n::LINE::1\r\n30,1\r\n30,2\r\n::END::\r\n"
                                  "::ITEM::\r\n::LINE::2-\r\n::FILLEVERYITEM::30,3\r\n::FILLEVERYITEM::30\r\n"
                                  "5,1\r\n3,2\r\n4,3\r\n::END::\r\n"),
                        true, "", -1};
  std::string message;
  ASSERT_TRUE(ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message)) << message;
  // Items 1 and 2 take TAIPEI where F3 is empty; the row without an item
  // number takes nothing.
  std::vector<std::string> rows;
  Table item("Item", folder);
  item.Open();
  for (item.First(); !item.Eof(); item.Next())
    rows.push_back(Trim(item.FieldByName("F5").AsString()) + "|" + Trim(item.FieldByName("F3").AsString()));
  EXPECT_EQ(rows, (std::vector<std::string>{"1|KEELUNG", "2|TAIPEI", "|"}));
}

TEST_F(SheetReaderTest, ATableWithAnExpressionTheReaderCannotReadImportsNothing) {
  std::string message;
  EXPECT_FALSE(Import("1,2\r\n",
                      "::TYPE::C\r\n::ENTRY::\r\n10,1\r\n::END::\r\n::ITEM::\r\n2,(1.zz),A\r\n::END::\r\n",
                      message));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("2,(1.zz),A"), std::string::npos);
  EXPECT_EQ(test::EntryData(Folder(), 10), "<none>");
}

}  // namespace
}  // namespace vyr
