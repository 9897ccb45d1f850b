/*
 * Runs imports through their conversion tables, from reading a table's options to the rows that
 * end up in the body tables. CheckDTXOptions takes the type and options from the table file, and
 * ImportByDTXType uses that type to choose a reader, repeating it for a range of sheets.
 * ImportDataFileHeadless does both for the table named in Global.TransferFilePath and works on
 * Global.WorkDataPath, so the tests set these first. Errors come back in message, and whether ui
 * shows them too depends on a flag of the request.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class ImportDispatcherTest : public test::ProgramTest {
 protected:
  // Writes to the same T.DTX each time, so a new call replaces the table that an earlier path
  // refers to.
  std::string Dtx(const std::string& text) { return WriteFile("T.DTX", text); }
  test::ScopedHooks hooks;
};

TEST_F(ImportDispatcherTest, TypesAndPdfOptions) {
  // A table without a type line counts as "N". The next line shows that the key is found in any
  // case of letters and that the value is trimmed and put in capitals.
  EXPECT_EQ(CheckDTXOptions(Dtx("* no type\r\n::ENTRY::\r\n")).Type, "N");
  EXPECT_EQ(CheckDTXOptions(Dtx("::Type:: x\r\n::PDFPASSWORD::Secret\r\n")).Type, "X");
  // "V" becomes "VX" by the header section within its first 31 lines only.
  std::string v = "::TYPE::V\r\n";
  for (int i = 0; i < 29; ++i) v += "<line" + std::to_string(i) + ">\r\n";
  EXPECT_EQ(CheckDTXOptions(Dtx(v + "<X501_IdHeaderSection>\r\n")).Type, "VX");
  EXPECT_EQ(CheckDTXOptions(Dtx(v + "<more>\r\n<X501_IdHeaderSection>\r\n")).Type, "V");
  // This table exists and NONE.DTX does not, so the second ::DTXFILE:: line must not displace the
  // first.
  WriteFile("OWN.DTX", "::END::\r\n");
  const DtxOptions pdf =
      CheckDTXOptions(Dtx("::TYPE::PDF\r\n::PDFPassword:: MiXed9\r\n::LineHeight::12\r\n"
                          "::CharWidth::x\r\n::Origin::1\r\n::PDFMode::1\r\n::DTXFILE::" +
                          Folder() + "OWN.DTX\r\n::DTXFILE::" + Folder() + "NONE.DTX\r\n"));
  EXPECT_EQ(pdf.Type, "PDF");
  // Unlike the type, the password keeps its letters as written.
  EXPECT_EQ(pdf.PDFPassword, "MiXed9");
  EXPECT_EQ(pdf.LineHeight, "12");
  // "x" is no number, so the width falls back to 6 and a message names the option.
  EXPECT_EQ(pdf.CharWidth, "6");
  EXPECT_EQ(pdf.Origin, "1");
  EXPECT_EQ(pdf.PDFMode, "1");
  EXPECT_EQ(pdf.DTXFile, Folder() + "OWN.DTX");
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_NE(ui->Messages()[0].Text.find("::CharWidth::"), std::string::npos);
  EXPECT_NE(ui->Messages()[1].Text.find("NONE.DTX"), std::string::npos);
}

TEST_F(ImportDispatcherTest, SheetRanges) {
  struct Case {
    const char* Text;
    bool IsRange;
    int First, Last;
  };
  // An open end "N" becomes 99999. Both ends must be numbers and the last greater than the first
  // to make a range, so "3-3" and "5-2" are parsed but are no ranges. A part that cannot be read
  // gives -1, and so does a text without a dash for both ends.
  for (const Case& c : {Case{"2-N", true, 2, 99999}, Case{"3-3", false, 3, 3}, Case{"5-2", false, 5, 2},
                        Case{"4", false, -1, -1}, Case{"x-3", false, -1, 3}}) {
    const SheetRange range = ParseSheetRange(c.Text);
    EXPECT_EQ(range.IsRange, c.IsRange) << c.Text;
    EXPECT_EQ(range.First, c.First) << c.Text;
    EXPECT_EQ(range.Last, c.Last) << c.Text;
  }
}

TEST_F(ImportDispatcherTest, SheetLoopRunsToTheFirstFailingSheet) {
  std::vector<std::string> seen;
  // The reader notes the table's second line, where the loop has put a single sheet number in
  // place of the range, and fails on its third call.
  hooks.Install(
      &ImportReaderHooks::ReadSheet, [&](ImportContext& context, const std::string&, const std::string& dtx,
                                         int, bool quiet, const std::string&) {
        std::vector<std::string> lines;
        LoadTextLines(dtx, lines);
        seen.push_back(lines[1] + (quiet ? " quiet" : "") + (context.Empty.Get('I') ? " empty" : ""));
        return seen.size() < 3;
      });
  ImportContext context = HeadlessImportContext(Folder());
  context.Empty.Set('I', true);
  ImportRequest request{WriteFile("A.XLS"), Dtx("::TYPE::C\r\n::SHEET:: 2-n\r\n"), true, "", -1};
  std::string message;
  EXPECT_TRUE(ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message));
  // Sheets 2 to 4 are tried and the failure at 4 ends the open range without failing the import.
  // Only the first sheet may empty the body and show messages; otherwise each sheet would wipe the
  // rows of the one before.
  EXPECT_EQ(seen, (std::vector<std::string>{"::Sheet::2 empty", "::Sheet::3 quiet", "::Sheet::4 quiet"}));
  // The loop puts the flag back after switching it off for the later sheets.
  EXPECT_TRUE(context.Empty.Get('I'));
  // "3-3" is no range: one run with the table as written.
  seen.clear();
  request.DtxFile = Dtx("::TYPE::CL\r\n::SHEET::3-3\r\n");
  ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message);
  EXPECT_EQ(seen, (std::vector<std::string>{"::SHEET::3-3 empty"}));
}

TEST_F(ImportDispatcherTest, UnknownTypesAndReadersNotInstalled) {
  ImportContext context = HeadlessImportContext(Folder());
  // "C" and "VX" are types the dispatcher knows, but without an installed reader they end in the
  // same message as the unknown "ZZ".
  for (const char* type : {"ZZ", "C", "VX"}) {
    DtxOptions options;
    options.Type = type;
    ImportRequest request{WriteFile("A.TXT"), Dtx("::TYPE::x\r\n"), true, "", -1};
    std::string message;
    EXPECT_FALSE(ImportByDTXType(context, options, request, message)) << type;
    EXPECT_EQ(message, "目前系統沒有提供這種檔案的轉換 ! 目前使用的 ::Type:: 是 ["_b5 + type + "]。"_b5);
  }
  ASSERT_EQ(ui->Messages().size(), 3u);
  // The dialog breaks the text into two paragraphs where the caller's message has a blank.
  EXPECT_EQ(ui->Messages()[0].Text, "目前系統沒有提供這種檔案的轉換 !\r\n\r\n目前使用的 ::Type:: 是 [ZZ]。");
}

TEST_F(ImportDispatcherTest, TypesRunTheirReaders) {
  test::CreateBodyTable(Folder(), "Item", "I", {{5}, {10}});
  ImportContext context = HeadlessImportContext(Folder());
  // Both requests below turn messages off.
  std::string message;
  // NL reads the record file with its continuation lines joined.
  ImportRequest nl{
      WriteFile("R.TXT", "B0001 FIRST RECORD LINE\r\nL0001" + std::string(18, ' ') + "more text\r\n"),
      Dtx("::TYPE::NL\r\n::ENTRY::\r\n::DATAID::ALL\r\n<20>,20,9\r\n::END::\r\n"), false, "", -1};
  ASSERT_TRUE(ImportByDTXType(context, CheckDTXOptions(nl.DtxFile), nl, message));
  // Column 20 of the first line holds "LINE". The continuation is moved to column 20 of a record
  // of its own, so the same cut of 9 characters finds "more text".
  EXPECT_EQ(test::EntryData(Folder(), 20), "LINE\r\nmore text\r\n");
  ImportRequest lines{WriteFile("C.TXT", "7:CODE VALUE\r\n"), Dtx("::TYPE::TEXTLIST\r\n7:21\r\n"), false, "",
                      -1};
  // The line "7:21" sends the text behind key 7 to entry field 21.
  ASSERT_TRUE(ImportByDTXType(context, CheckDTXOptions(lines.DtxFile), lines, message));
  EXPECT_EQ(test::EntryData(Folder(), 21), "CODE VALUE\r\n");
}

TEST_F(ImportDispatcherTest, FailedConversionImportsNothing) {
  test::CreateBodyTable(Folder(), "Item", "I", {{5}, {10}});
  ImportContext context = HeadlessImportContext(Folder());
  DtxOptions options;
  options.Type = "PDF";
  ImportRequest request{WriteFile("BROKEN.PDF", "not a pdf"),
                        Dtx("::TYPE::PDF\r\n::ITEM::\r\n2,1,5,A\r\n::END::\r\n"), false, "", -1};
  std::string message;
  EXPECT_FALSE(ImportByDTXType(context, options, request, message));
  // With messages turned off in the request, the reason reaches the caller through message alone
  // and no dialog appears.
  EXPECT_NE(message.find("使用內建功能轉換時失敗"_b5), std::string::npos);
  EXPECT_TRUE(test::AllColumns(Folder(), "Item").empty());
  EXPECT_TRUE(ui->Messages().empty());
}

// The record numbers do not matter to the joining: in the last run a line "L0001" follows two of
// "L0002" and still goes into the same record.
TEST_F(ImportDispatcherTest, ContinuedLinesJoined) {
  const std::string b = "B0001 ITEM LINE OF TWENTY";
  const std::string l1 = "L0001" + std::string(18, ' ') + "second part";
  const std::string l2 = "L0001" + std::string(18, ' ') + "@";
  const std::string wrapped(25, 'W');
  const std::string l3 = "L0002" + std::string(18, ' ') + wrapped;
  const std::string l4 = "L0002" + std::string(18, ' ') + "tail";
  const std::string dashes(40, '-');
  WriteFile("R.TXT", b + "\r\n" + l1 + "\r\nshort\r\nX other line of twenty\r\n" + l2 + "\r\nB " + dashes +
                         " end of record\r\n" + l3 + "\r\n" + l4 + "\r\n" + l1 + "\r\n");
  ASSERT_TRUE(JoinContinuedLines(Folder() + "R.TXT", Folder() + "OUT.TXT"));
  std::vector<std::string> lines;
  LoadTextLines(Folder() + "OUT.TXT", lines);
  // The texts of a run of "L" lines start in column 20, after "B" and 18
  // blanks; a short text is followed by a blank, a long one runs on. "@"
  // adds nothing but still starts a record. Long runs of dashes keep 28; a
  // run of four before a blank ends a line.
  const std::string head = "B" + std::string(18, ' ');
  // "short" is dropped without a trace. The 40 dashes become 28, a \x02 and 11 blanks, again 40
  // characters, so the text behind them keeps its column. The 25 characters of W run straight into
  // "tail", while "tail" is short and gets a blank before "second part".
  EXPECT_EQ(lines, (std::vector<std::string>{
                       b, head + "second part", "X other line of twenty", "B",
                       "B " + std::string(28, '-') + "\x02" + std::string(11, ' ') + " end of record",
                       head + wrapped + "tail second part"}));
}

TEST_F(ImportDispatcherTest, HeadlessImportThroughTheCurrentTable) {
  test::CreateBodyTable(Folder(), "Item", "I", {{5}, {10}});
  Global.WorkDataPath = Folder();
  Global.TransferFilePath = Folder() + "MISSING.DTX";
  std::string message;
  // A table that cannot be found fails the import before any row is written.
  EXPECT_FALSE(ImportDataFileHeadless(WriteFile("A.TXT", "AB\r\n"), message, false, "", -1));
  Global.TXTransfer = "kept.DTX";
  Global.TransferFilePath = Dtx("::TYPE::X\r\n::ITEM::\r\n2,1,5,A\r\n::END::\r\n");
  EXPECT_TRUE(ImportDataFileHeadless(Folder() + "A.TXT", message, false, "", -1));
  // The first column stays blank and the second takes the text.
  EXPECT_EQ(test::AllColumns(Folder(), "Item"), (std::vector<std::string>{"|AB"}));
  // The import must leave the user's chosen table as it was.
  EXPECT_EQ(Global.TXTransfer, "kept.DTX");
}

// A body whose only column is the item number keeps none of its rows in the
// data file: the import ends by naming them and saying why.
TEST_F(ImportDispatcherTest, AnImportEndsByNamingTheRowsTheSaveDrops) {
  test::CreateBodyTable(Folder(), "Item", "I", {{5}, {10}});
  TableDef marks;
  marks.Name = "Body";
  // The single column makes this a body whose rows hold nothing but their item number.
  marks.Field("F1", FieldKind::String, 5);
  FindDatabase(Folder())->CreateTable(marks);
  Table body("Body", Folder());
  body.Open();
  body.Append();
  body.FieldByName("F1").SetAsString("    1");
  body.Post();
  body.Close();
  Global.WorkDataPath = Folder();
  Global.TransferFilePath = Dtx("::TYPE::X\r\n::ITEM::\r\n2,1,5,A\r\n::END::\r\n");
  std::string message;
  // Queued before the import, which shows its closing message while it runs.
  ui->Answer(mrOk);
  ASSERT_TRUE(ImportDataFileHeadless(WriteFile("A.TXT", "AB\r\n"), message, true, "", -1));
  EXPECT_EQ(test::AllColumns(Folder(), "Item"), (std::vector<std::string>{"|AB"}));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("Body 第 1 行，項次 1"), std::string::npos) << ui->Texts()[0];
  EXPECT_NE(ui->Texts()[0].find("除了項次以外沒有其他資料"), std::string::npos);

  // Without messages the rows are still listed for the caller.
  ImportContext context = HeadlessImportContext(Folder());
  // With false the rows go into DroppedRows as table and row number, and the message count below
  // stays at 1.
  ListRowsTheImportDrops(context, false);
  EXPECT_EQ(context.DroppedRows, (std::vector<std::string>{"Body:1"}));
  EXPECT_EQ(ui->Texts().size(), 1u);
}

// The file opener splitting a text source of many declarations imports each
// record on its own: a chained pair then reads only the record's lines of
// its source, in M mode too, and leaves that source in place for the next
// record; without the split the chained pair reads all of it.
TEST_F(ImportDispatcherTest, AChainedSourceGivesEachRecordItsOwnLines) {
  // The chained table B.DTX reads field 2 from column 3 and moves its source to the folder done,
  // which therefore has to exist.
  test::CreateBodyTable(Folder(), "Item", "I", {{5}, {10}});
  std::filesystem::create_directories(ToFsPath(Folder() + "done"));
  Global.WorkDataPath = Folder();
  WriteFile("B.DTX",
            "::LEADID::1,1\r\n::MOVETO::done\r\n::ITEM::\r\n::DATAID::ALL\r\n<2>,3,5\r\n::END::\r\n");
  // In M mode both rows carry the number 1, while N numbers them on. Without the split the chained
  // pair reads all four lines of ORDERS.TXT.
  struct Case {
    const char* Type;
    bool Splitting;
    std::vector<std::string> Rows;
  } cases[] = {{"M", true, {"    1|pen", "    1|ink"}},
               {"N", true, {"    1|pen", "    2|ink"}},
               {"N", false, {"    1|apple", "    2|pen", "    3|ink", "    4|cup"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + (c.Splitting ? " split" : ""));
    // Emptied for each case, or rows left by the one before would show up in the result.
    Table("Item", Folder()).EmptyTable();
    // Written anew for each case, because a run without the split moves it away.
    WriteFile("ORDERS.TXT", "A apple\r\nB pen\r\nB ink\r\nC cup\r\n");
    Global.TransferFilePath =
        Dtx(std::string("::TYPE::") + c.Type +
            "\r\n::NEXT::\r\n::DTXFILE::B.DTX\r\n::DATAFILE::ORDERS.TXT\r\n::END::\r\n");
    // These globals carry the split to the chained pair: with key "B" at column 1, just the pen
    // and ink lines belong to the record.
    Global.MultiFileLineMode = c.Splitting;
    Global.MultiFileKey = "B";
    Global.MultiFileGroupStart = 1;
    std::string message;
    ASSERT_TRUE(
        ImportDataFileHeadless(WriteFile("TempText.Src", "B pen\r\nB ink\r\n"), message, false, "B", -1));
    EXPECT_EQ(test::AllColumns(Folder(), "Item"), c.Rows);
    // The source stays while records may still need it and is moved away once it has been read as
    // a whole.
    EXPECT_EQ(LocalFileExists(Folder() + "ORDERS.TXT"), c.Splitting);
  }
}

}  // namespace
}  // namespace vyr
