/*
 * Checks how a conversion table is turned into the lines of an EDI file and how the files get
 * their serial numbers. The walk tests build rows with R, feed them to WalkConversionTable with
 * data held in FakeRunData, and compare lines and messages without a database. The generator tests
 * store the same kind of rows in tables and go through ExportWQEDI or GenerateEDIByTable to a file
 * on disk. The serial tests run on each engine and take numbers directly. A message counts as a
 * finding throughout: once there is one, no file may appear and no serial may be used up.
 */
#include "edi/partner/EDIGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/tables/PartnerEDITables.h"
#include "edi/flat/FlatEDIFixture.h"
#include "edi/partner/WQEDIExport.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// A conversion row: mark, mode, shape, fixed text, entry number.
TReadDataRec R(const char* mark, const char* mode, const char* shape, const std::string& fix = "",
               int entryNo = 0) {
  // Shared by all calls, so rows built one after another get rising serials in steps of ten, as in
  // a real table.
  static int serial = 0;
  TReadDataRec row;
  row.SerialNo = serial += 10;
  row.Mark = mark;
  row.Mode = mode;
  row.Shape = shape;
  row.FixStr = fix;
  row.EntryNo = entryNo;
  row.MaxLen = 35;
  return row;
}

// Works on its own copy of the row, so the row passed in stays unmarked.
TReadDataRec Loop(TReadDataRec row) {
  row.IsLoop = true;
  return row;
}

// Replaces the database for the walk: header lines by entry number, one list of body rows, and
// lookups that return an empty result.
class FakeRunData : public EDIRunData {
 public:
  std::map<int, std::vector<std::string>> Header;
  std::vector<EDIBodyRow> Body;
  std::vector<std::string> HeaderLines(int entryNo) override {
    const auto found = Header.find(entryNo);
    // An unknown entry number gives no lines, just like an entry that exists but is empty.
    return found == Header.end() ? std::vector<std::string>{} : found->second;
  }
  bool BodyRows(const std::string& letter, std::vector<EDIBodyRow>& rows) override {
    // False says that the letter names no body type. Known letters return true even when there are
    // no rows, which lets the walk tell the two apart.
    if (letter != "I") return false;
    rows = Body;
    return true;
  }
  EDILookupResult Lookup(const std::string&, const std::string&, const std::string&,
                         const std::string&) override {
    return {};
  }
  // The mark goes into F1 as well, and the text into F3, which is the field that entry number 3
  // reads in the item rows.
  void Item(const std::string& mark, const std::string& f3) {
    Body.push_back({mark, {{"F1", mark}, {"F3", f3}}});
  }
};

EDIWalkResult Walk(const std::vector<TReadDataRec>& rows, FakeRunData& data,
                   const std::string& partner = {}) {
  EDIValueOptions options;
  options.Partner = partner;
  return WalkConversionTable(rows, data, options, false, 1, 1);
}

TEST(EDIWalkTest, RepeatedSegmentsOfOneMarkInterleaveLineByLine) {
  FakeRunData data;
  data.Header = {{5, {"A1", "A2", "A3"}}, {6, {"B1", "B2", "B3"}}};
  const EDIWalkResult walk =
      Walk({Loop(R("N1", "M", "H", "", 5)), R("N1", "M", "F", "N1*"), R("N1", "M", "A", "", 5),
            R("N1", "M", "H", "", 6), R("N1", "M", "F", "N2*"), R("N1", "M", "A", "", 6), R("SE", "M", "H"),
            R("SE", "M", "F", "SE")},
           data);
  EXPECT_TRUE(walk.Messages.empty());
  EXPECT_EQ(walk.Lines,
            (std::vector<std::string>{"N1*A1", "N2*B1", "N1*A2", "N2*B2", "N1*A3", "N2*B3", "SE"}));
}

TEST(EDIWalkTest, ItemRowsRepeatPerItemAlsoWhenTheyEndTheTable) {
  FakeRunData data;
  data.Item("1", "TEA");
  // A blank mark continues the item above, so TEA and GREEN end up on one line.
  data.Item("", "GREEN");
  data.Item("2", "RICE");
  data.Item("B", "HEADING");
  data.Item("3", "SALT");
  TReadDataRec item = R("ITEM", "M", "H");
  // On an item header, Format names the body type whose rows are to be repeated.
  item.Format = "I";
  const std::vector<TReadDataRec> itemRows = {item, R("ITEM", "M", "F", "LX*"), R("ITEM", "M", "A", "", 3)};
  std::vector<TReadDataRec> inside = {R("ST", "M", "H"), R("ST", "M", "F", "ST")};
  inside.insert(inside.end(), itemRows.begin(), itemRows.end());
  // Taken before SE is added, so in this copy the item rows are the last of the table and the
  // final item has no following header to close it.
  std::vector<TReadDataRec> last = inside;
  inside.push_back(R("SE", "M", "H"));
  inside.push_back(R("SE", "M", "F", "SE*"));
  // Shape E writes the number of segments so far: ST, four LX lines and SE itself make 6.
  inside.push_back(R("SE", "M", "E"));
  // The heading row ends the numbered item above it and forms one of its own.
  const std::vector<std::string> items = {"LX*TEA GREEN", "LX*RICE", "LX*HEADING", "LX*SALT"};
  std::vector<std::string> expected = {"ST"};
  expected.insert(expected.end(), items.begin(), items.end());
  expected.push_back("SE*6");  // ST to SE, both counted
  EXPECT_EQ(Walk(inside, data).Lines, expected);
  expected.pop_back();
  EXPECT_EQ(Walk(last, data).Lines, expected);

  FakeRunData empty;
  const EDIWalkResult none = Walk(inside, empty);
  EXPECT_EQ(none.Messages, std::vector<std::string>{"沒有表身資料！"_b5});
  item.Format = "Q";
  const EDIWalkResult untyped = Walk({item, R("ITEM", "M", "F", "LX*")}, data);
  EXPECT_EQ(untyped.Messages.size(), 2u);
  EXPECT_EQ(untyped.Messages.front(), "Format 沒有描述表身型別！(I,P,T,X or S)"_b5);
}

TEST(EDIWalkTest, ItemsEndAtTheNextNumberedRow) {
  std::vector<EDIBodyRow> rows;
  for (const char* mark : {"1", "", "N", "", "2", "B", "", "3"}) rows.push_back({mark, {}});
  const auto items = EDIItemRanges(rows);
  // Ranges are half open. A row with a mark starts one and blank rows join it: rows 0 and 1 give
  // {0, 2}, N and the blank after it {2, 4}, and the last 3 stands alone as {7, 8}.
  const std::vector<std::pair<std::size_t, std::size_t>> expected = {{0, 2}, {2, 4}, {4, 5}, {5, 7}, {7, 8}};
  EXPECT_EQ(items, expected);
}

TEST(EDIWalkTest, ChecksAndSuppressedSegments) {
  FakeRunData data;
  data.Header = {{7, {"1", "2", "3", "4", "5", "6", "7"}}, {8, {"臺北"_b5}}, {9, {}}};
  // Optional headers without a field or over an empty one write nothing.
  EXPECT_EQ(Walk({R("N1", "O", "H"), R("N1", "M", "F", "GONE"), R("N2", "O", "H", "", 9),
                  R("N2", "M", "F", "GONE"), R("N3", "M", "H"), R("N3", "M", "F", "N3")},
                 data)
                .Lines,
            std::vector<std::string>{"N3"});
  // A sub-loop over more lines than it may send.
  TReadDataRec sub = R("L1", "M", "R", "", 7);
  // On this row MaxLen limits the number of lines, not of characters: entry 7 holds seven lines
  // and five are allowed.
  sub.MaxLen = 5;
  const EDIWalkResult limited = Walk({sub, R("L1", "M", "A", "", 7), R("SE", "M", "H")}, data);
  EXPECT_EQ(limited.Messages, std::vector<std::string>{"7 資料最多只能傳 5 行"_b5});
  // Chinese in the third line of a file that may not hold any.
  const EDIWalkResult chinese =
      Walk({R("A", "M", "H"), R("A", "M", "F", "A1"), R("B", "M", "H"), R("B", "M", "F", "A2"),
            R("C", "M", "H"), R("C", "M", "F", "B10*"), R("C", "M", "A", "", 8)},
           data);
  // The number counts lines written, not table rows: A1 and A2 come before it, although this
  // segment starts at the fifth row.
  EXPECT_EQ(chinese.Messages, std::vector<std::string>{"錯誤！第 3 行有中文字 [B10*臺北]"_b5});
  // The partner's '>' check reaches the last segment too.
  const EDIWalkResult pemrak =
      Walk({R("A", "M", "H"), R("A", "M", "F", "A1>~"), R("B", "M", "H"), R("B", "M", "F", "B1>~")}, data,
           "Pemrak");
  // Both segments are found at fault, and the last message quotes the second one, which no further
  // header follows.
  EXPECT_EQ(pemrak.Messages.size(), 4u);
  EXPECT_EQ(pemrak.Messages.back(), "--> B1>~");
}

// Through the database: conversion table and serials of the main database,
// Entry and Item of the work folder, the file in its folder.
class EDIGeneratorTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    Global.WorkDataPath = data;
    Global.ProgramPath = Folder();
    // EDI310 is created but never filled, for the export that must report a mapping not yet set
    // up.
    for (const char* table : {"EDI210", "EDI310", "EDIWQSNo"}) CreateMainTable(table);
  }
  // Stores a row under a serial of its own and with the maxLen argument, so the SerialNo and
  // MaxLen that R has set are ignored. IsLoop is not stored.
  void AddRow(const TReadDataRec& row, int maxLen = 35) {
    Table table("EDI210");
    table.Open();
    table.Append();
    table.FieldByName("SerialNo").SetAsInteger(nextSerial += 10);
    table.FieldByName("Mark").SetAsString(row.Mark);
    table.FieldByName("Mode").SetAsString(row.Mode);
    table.FieldByName("Shape").SetAsString(row.Shape);
    table.FieldByName("FixStr").SetAsString(row.FixStr);
    table.FieldByName("EntryNo").SetAsInteger(row.EntryNo);
    table.FieldByName("MaxLen").SetAsInteger(maxLen);
    table.FieldByName("Format").SetAsString(row.Format);
    table.Post();
  }
  int nextSerial = 0;
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; an unreadable
  // file gives a failure and an empty text.
  std::string FileText(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
  }
};

TEST_F(EDIGeneratorTest, WritesTheFileWithSerialsThatTwoRunsNeverShare) {
  PutEntry(16005, "SHIPPER LTD");
  // The row marked T ends the item above it but gets no line of its own, so TOTAL is missing from
  // the expected files.
  PutBody({{"1", "", "TEA"}, {"", "", "GREEN"}, {"T", "", "TOTAL"}, {"2", "", "RICE"}});
  TReadDataRec item = R("ITEM", "M", "H");
  item.Format = "I";
  for (const TReadDataRec& row :
       {R("ST", "M", "H"), R("ST", "M", "F", "ST*210*"), R("ST", "M", "O"), R("N1", "M", "H"),
        R("N1", "M", "F", "N1*"), R("N1", "M", "A", "", 16005), item, R("ITEM", "M", "F", "LX*"),
        R("ITEM", "M", "A", "", 3), R("SE", "M", "H"), R("SE", "M", "F", "SE*"), R("SE", "M", "E"),
        R("SE", "M", "F", "*"), R("SE", "M", "M")})
    AddRow(row, row.ShapeLetter() == 'O' || row.ShapeLetter() == 'M' ? 4 : 35);

  const std::string folder = Folder() + "out/EDI210";
  const TDateTime moment = EncodeDate(2026, 12, 13) + EncodeTime(12, 0, 1, 5);
  const WQEDIExportResult first = ExportWQEDI(210, folder, false, moment);
  ASSERT_TRUE(first.Messages.empty()) << first.Messages.front();
  // The name is the moment down to the millisecond: 2026-12-13 12:00:01.005 gives 261213120001005.
  EXPECT_EQ(first.File, folder + "/EDI_FILE_261213120001005.TXT");
  EXPECT_EQ(FileText(first.File),
            "ST*210*0001\r\nN1*SHIPPER LTD\r\nLX*TEA GREEN\r\nLX*RICE\r\nSE*5*0001\r\n");

  // A TDateTime counts days, so 1/86400 is one second; that gives the second run a file name of
  // its own.
  const WQEDIExportResult second = ExportWQEDI(210, folder, false, moment + 1.0 / 86400);
  ASSERT_TRUE(second.Messages.empty());
  EXPECT_EQ(FileText(second.File),
            "ST*210*0002\r\nN1*SHIPPER LTD\r\nLX*TEA GREEN\r\nLX*RICE\r\nSE*5*0002\r\n");

  // A finding leaves no file and no serial taken.
  PutEntry(16005, "臺北"_b5);
  const WQEDIExportResult refused = ExportWQEDI(210, folder, false, moment + 2.0 / 86400);
  EXPECT_EQ(refused.Messages, std::vector<std::string>{"錯誤！第 2 行有中文字 [N1*臺北]"_b5});
  EXPECT_TRUE(refused.File.empty());
  EXPECT_FALSE(LocalFileExists(folder + "/EDI_FILE_261213120003005.TXT"));
  // Peeking tells the next number without taking it. Two files were written, so 3 shows that the
  // refused run used none.
  EXPECT_EQ(PeekEDISerials("", "EDI210", Today()).Running, 3);

  const WQEDIExportResult missing = ExportWQEDI(310, folder, false, moment);
  EXPECT_EQ(missing.Messages, std::vector<std::string>{"尚未建立 EDI310 的對應資料庫！"_b5});
}

TEST_F(EDIGeneratorTest, ACallersFindingLeavesNoFile) {
  AddRow(R("ST", "M", "H"));
  AddRow(R("ST", "M", "F", "ST"));
  std::vector<std::string> messages;
  ASSERT_TRUE(OpenEDIExportTables(messages, "EDI210"));
  // The list the generator receives already holds an entry, which by itself must make it write
  // nothing, although the table is in order.
  messages = {"找不到 FTP 帳號！"_b5};
  EDIGenerateOptions options;
  options.OutputFolder = Folder() + "out";
  options.TimeStamp = "261213120000000";
  EXPECT_EQ(GenerateEDIByTable(messages, options), "");
  CloseEDIExportTables();
  // Still only the caller's own message: the generator adds none when it stops for this reason.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_FALSE(LocalFileExists(EDIFileName(options.OutputFolder, options.TimeStamp)));
  EXPECT_EQ(PeekEDISerials("", "EDI210", Today()).Daily, 1);
}

class EDISerialsTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find(kEDISerialTable));
  }
};

TEST_P(EDISerialsTest, DailyAndRunningSerialsCountFilesPerTable) {
  const TDateTime today = EncodeDate(2026, 12, 13);
  // Takes one pair of serials over the named connection and returns it as daily, then running
  // number.
  auto taken = [&](const char* on, const char* table, TDateTime day) {
    const EDISerials serials = TakeEDISerials(on, table, day);
    return std::make_pair(serials.Daily, serials.Running);
  };
  EXPECT_EQ(taken("", "EDI210", today), std::make_pair(1, 1));
  EXPECT_EQ(taken("", "EDI210", today), std::make_pair(2, 2));
  EXPECT_EQ(taken("", "EDI214", today), std::make_pair(1, 1));
  // On a new day the daily serial starts again at 1, while the running one goes on from 2 to 3.
  EXPECT_EQ(taken("", "EDI210", today + 1), std::make_pair(1, 3));
  // Another workstation, on a connection of its own, goes on from the numbers taken here.
  RegisterDatabase("VYR2", params);
  // Both connections use the same parameters and so reach the same table; numbers held in memory
  // per connection would show up here as a repeat.
  EXPECT_EQ(taken("VYR2", "EDI210", today + 1), std::make_pair(2, 4));
  EXPECT_EQ(PeekEDISerials("", "EDI210", today + 1).Running, 5);
  // A running serial kept under the zero date goes on from its number.
  Query carried("");
  carried.SetSQL("Insert Into `EDIWQSNo` (`CDate`, `DBName`, `SNo`) Values (:CDate, :DBName, :SNo)");
  // Date 0 is the zero date under which a running serial may be kept. With 41 stored there the
  // next running number is 42, while the daily one starts at 1 because EDI300 has no row for
  // today.
  carried.ParamByName("CDate").SetAsDate(0);
  carried.ParamByName("DBName").SetAsString("EDI300");
  carried.ParamByName("SNo").SetAsInteger(41);
  carried.ExecSQL();
  EXPECT_EQ(taken("", "EDI300", today), std::make_pair(1, 42));
}

INSTANTIATE_TEST_SUITE_P(Engines, EDISerialsTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
