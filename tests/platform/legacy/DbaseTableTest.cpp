/*
 * Checks the dBASE table reader on DBF and DBT images assembled byte by byte. A table is opened
 * first, then its rows are taken either through SelectLegacyRows, which filters and sorts, or
 * through ForEachRow, which hands them to a callback. Damage to the header, field list or row area
 * is refused on opening, while a bad memo length comes to light only when rows are read and is
 * reported by LastError().
 */
#include "platform/legacy/DbaseTable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/legacy/LegacyRowSelection.h"
#include "platform/legacy/MemoFileChecks.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbaseFixture.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;
using test::DbfBytes;
using test::DbfColumn;
using test::LittleEndianBytes;

// Pads to a fixed field width counted in bytes, so a Big5 character takes two. The text must not
// be longer than the width: the subtraction is unsigned and would wrap to a huge count.
std::string Left(const std::string& text, int width) { return text + std::string(width - text.size(), ' '); }
std::string Right(const std::string& text, int width) { return std::string(width - text.size(), ' ') + text; }

class DbaseTableTest : public test::ProgramTest {};

// A row is one flag byte plus 14+10+8+8+1+10 = 51 bytes of fields, so each row string built on
// these columns must come to 52 bytes in this order.
const std::vector<DbfColumn> kDbaseColumns = {
    {"DECL_NO", 'C', 14}, {"AMOUNT", 'N', 10, 2}, {"RATE", 'F', 8, 3},
    {"DTM_DATE", 'D', 8}, {"PASSED", 'L', 1},     {"NOTE", 'M', 10},
};

TEST_F(DbaseTableTest, ReadsEveryFieldKindWithDbase3Memos) {
  // "功" and "許" end in the byte "\"; trailing blanks are padding.
  const std::string declNo = "AA功許"_b5;
  const std::string memo = "放行通知"_b5 + std::string(600, 'n');  // spans two 512-byte blocks
  // Block 0 is the header: the next free block number, 3, padded to 512 bytes. The memo's 608
  // bytes start at 512 and end at 1120, past the block border at 1024, and the 0x1A pair closes
  // it.
  std::string dbt = LittleEndianBytes(3, 4) + std::string(508, '\0');
  dbt += memo + "\x1A\x1A";
  dbt.resize(3 * 512, '\0');
  WriteFile("RSPNDOCS.DBT", dbt);
  const std::string path = WriteFile(
      "RSPNDOCS.DBF",
      DbfBytes(0x83, kDbaseColumns,
               {" " + Left(declNo, 14) + Right("-12.50", 10) + Right("0.125", 8) + "20240229" + "T" +
                    Right("1", 10),
                " " + Left("", 14) + Right("", 10) + "********" + "        " + "?" + Right("", 10),
                " " + Left("X", 14) + Right("7", 10) + Right("1e3", 8) + "20230229" + "n" + Right("0", 10)}));
  std::string error;
  auto table = OpenDbaseTable(path, error);
  ASSERT_TRUE(table) << error;
  ASSERT_EQ(table->Fields().size(), kDbaseColumns.size());
  const LegacyFieldKind kinds[] = {LegacyFieldKind::Text, LegacyFieldKind::Number,  LegacyFieldKind::Number,
                                   LegacyFieldKind::Date, LegacyFieldKind::Boolean, LegacyFieldKind::Memo};
  for (std::size_t i = 0; i < kDbaseColumns.size(); ++i) {
    EXPECT_EQ(table->Fields()[i].Name, kDbaseColumns[i].Name);
    EXPECT_EQ(table->Fields()[i].Kind, kinds[i]);
    EXPECT_EQ(table->Fields()[i].Size, kDbaseColumns[i].Length);
    EXPECT_EQ(table->Fields()[i].Decimals, kDbaseColumns[i].Decimals);
  }
  std::vector<LegacyRow> rows;
  ASSERT_TRUE(SelectLegacyRows(*table, {}, {}, rows, error)) << error;
  ASSERT_EQ(rows.size(), 3u);

  // The lower-case name still finds DECL_NO. The value is six bytes, and the eight blanks that
  // fill the column are dropped.
  EXPECT_EQ(rows[0].Text("decl_no"), declNo);
  EXPECT_EQ(rows[0].Number("AMOUNT"), -12.5);
  EXPECT_EQ(rows[0].Number("RATE"), 0.125);
  EXPECT_EQ(rows[0].Date("DTM_DATE"), EncodeDate(2024, 2, 29));
  EXPECT_TRUE(rows[0].Boolean("PASSED"));
  EXPECT_EQ(rows[0].Text("NOTE"), memo);

  for (const char* field : {"DECL_NO", "AMOUNT", "RATE", "DTM_DATE", "PASSED", "NOTE"}) {
    EXPECT_TRUE(rows[1].IsNull(field)) << field;  // blanks, an overflowed number, "?"
  }
  // The column holds the text "1e3", so exponent form is read as well.
  EXPECT_EQ(rows[2].Number("RATE"), 1000);
  EXPECT_TRUE(rows[2].IsNull("DTM_DATE"));  // a day that does not exist
  EXPECT_FALSE(rows[2].IsNull("PASSED"));
  EXPECT_FALSE(rows[2].Boolean("PASSED"));
  EXPECT_TRUE(rows[2].IsNull("NOTE"));  // block 0: no memo
}

TEST_F(DbaseTableTest, LaterMemoFilesGiveBlockSizeAndLength) {
  // The 0x1A inside the text would end a dBASE III memo; here the stored length decides, so it
  // must survive.
  const std::string memo = "報單"_b5 + "\x1A-not-an-end";
  // The block size, 64, sits at offset 20 (4 + 16), which puts block 1 at byte 64.
  std::string dbt = LittleEndianBytes(2, 4) + std::string(16, '\0') + LittleEndianBytes(64, 2);
  dbt.resize(64, '\0');
  // An eight-byte head precedes the text, and the length counts that head: 16 bytes of memo are
  // stored as 24. The explicit 4 keeps the final zero byte, at which a plain literal would be cut
  // short.
  dbt += std::string("\xFF\xFF\x08\x00", 4) +
         LittleEndianBytes(static_cast<std::uint32_t>(memo.size() + 8), 4) + memo;
  dbt.resize(128, '\0');
  WriteFile("old.dbt", dbt);
  const std::string path = WriteFile("old.dbf", DbfBytes(0x8B, {{"NOTE", 'M', 10}}, {" " + Right("1", 10)}));
  test::ExpectMemoReadThenMissing(path, Folder() + "old.dbt", "NOTE", memo);
}

TEST_F(DbaseTableTest, AMemoLengthPastTheEndOfItsFileIsRefusedBeforeAnythingIsRead) {
  // The file is 128 bytes and the memo starts at 64, so 64 bytes remain, head included; 73
  // overshoots them. The huge length guards against 32-bit wrap-around: 0xFFFFFFF0 + 64 would come
  // out as 48 and seem to fit.
  for (const std::uint32_t length : {0xFFFFFFF0u, 64u + 8u + 1u}) {
    SCOPED_TRACE(length);
    std::string dbt = LittleEndianBytes(2, 4) + std::string(16, '\0') + LittleEndianBytes(64, 2);
    dbt.resize(64, '\0');
    dbt += std::string("\xFF\xFF\x08\x00", 4) + LittleEndianBytes(length, 4);
    dbt.resize(128, '\0');
    WriteFile("big.dbt", dbt);
    const std::string path =
        WriteFile("big.dbf", DbfBytes(0x8B, {{"NOTE", 'M', 10}}, {" " + Right("1", 10)}));
    std::string error;
    auto table = OpenLegacyTable(path, error);
    ASSERT_TRUE(table) << error;
    EXPECT_FALSE(table->ForEachRow([](const LegacyRow&) { return true; }));
    EXPECT_NE(table->LastError().find("runs past the end of the memo file"), std::string::npos)
        << table->LastError();
  }
}

TEST_F(DbaseTableTest, DeletedRowsAreSkippedAndCounted) {
  const std::string path =
      WriteFile("T.DBF", DbfBytes(0x03, {{"CODE", 'C', 4}}, {" A   ", "*B   ", " C   ", "*D   "}));
  std::string error;
  auto table = OpenDbaseTable(path, error);
  ASSERT_TRUE(table) << error;
  // A row's first byte is its flag, blank for live and "*" for deleted. Four rows are stored, but
  // only the two live ones count.
  EXPECT_EQ(table->RowCount(), 2u);
  std::string codes;
  EXPECT_TRUE(table->ForEachRow([&](const LegacyRow& row) {
    codes += row.Text("CODE");
    return true;
  }));
  EXPECT_EQ(codes, "AC");
}

TEST_F(DbaseTableTest, DamagedFilesAreRefused) {
  const std::string good = DbfBytes(0x03, {{"CODE", 'C', 4}}, {" A   ", " B   "});
  struct Case {
    const char* What;
    std::string Bytes;
  };
  std::string noTerminator = good;
  // The fixed header takes 32 bytes and the single field entry another 32, so the terminator is at
  // 64. A second column would move it to 96.
  noTerminator[64] = 'X';  // the byte that ends the field list
  // A row is five bytes with its flag, so cutting four off the end leaves the second row
  // incomplete.
  const Case cases[] = {
      {"missing", ""},
      {"short header", good.substr(0, 20)},
      {"rows cut off", good.substr(0, good.size() - 4)},
      {"field list not ended", noTerminator},
  };
  for (const Case& c : cases) {
    std::string error;
    // The "missing" case writes nothing, so its path names no file.
    const std::string path =
        std::string(c.What) == "missing" ? Folder() + "NONE.DBF" : WriteFile("BAD.DBF", c.Bytes);
    EXPECT_FALSE(OpenDbaseTable(path, error)) << c.What;
    EXPECT_FALSE(error.empty()) << c.What;
  }
}

// The customs response documents an EDI sender keeps: the newest sea-freight
// release or status reply of one declaration, as the query on it asks.
TEST_F(DbaseTableTest, ResponseDocumentsAreFilteredAndOrderedNewestFirst) {
  const std::vector<DbfColumn> columns = {{"DECL_NO", 'C', 14},  {"DOC_TYPE", 'C', 6}, {"DATE_PREP", 'D', 8},
                                          {"TIME_PREP", 'C', 6}, {"CTM_STS", 'C', 4},  {"DTM_DATE", 'C', 6}};
  // The date goes in unpadded and must be exactly eight bytes, blanks when there is none; a
  // shorter one would shift every later field.
  auto row = [](const std::string& decl, const std::string& type, const std::string& date,
                const std::string& time, const std::string& status) {
    return " " + Left(decl, 14) + Left(type, 6) + date + Left(time, 6) + Left(status, 4) + "241231";
  };
  const std::string path =
      WriteFile("RSPNDOCS.DBF", DbfBytes(0x03, columns,
                                         {row("AA13A0000001", "5116S", "20241230", "235959", "01"),
                                          row("AA13A0000001", "5204S", "20241231", "080000", "02"),
                                          row("AA13A0000001", "5204", "20250101", "090000", "03"),  // air
                                          row("AA13A0000002", "5116S", "20250102", "090000", "04"),
                                          row("AA13A0000001", "5116S", "20241231", "120000", "05"),
                                          row("AA13A0000001", "5116S", "        ", "      ", "06")}));
  std::string error;
  auto table = OpenLegacyTable(path, error);
  ASSERT_TRUE(table) << error;
  auto seaDocsOf = [](const std::string& declNo) {
    return [declNo](const LegacyRow& r) {
      // Types are compared whole, so "5204" does not pass as "5204S".
      const std::string type = r.Text("DOC_TYPE");
      return r.Text("DECL_NO") == declNo && (type == "5116S" || type == "5204S");
    };
  };
  std::vector<LegacyRow> rows;
  // "true" sorts descending. The date decides first, and the time parts 05 from 02, both on
  // 20241231: 120000 comes before 080000.
  ASSERT_TRUE(SelectLegacyRows(*table, seaDocsOf("AA13A0000001"), {{"DATE_PREP", true}, {"TIME_PREP", true}},
                               rows, error))
      << error;
  std::string statuses;
  for (const LegacyRow& r : rows) statuses += r.Text("CTM_STS") + ",";
  EXPECT_EQ(statuses, "05,02,01,06,");  // an empty date sorts last when newest come first

  // An empty filter admits every row, and the result replaces the four rows already in the vector:
  // six, not ten. Ascending order puts the empty date first.
  ASSERT_TRUE(SelectLegacyRows(*table, {}, {{"date_prep", false}}, rows, error));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].Text("CTM_STS"), "06");
  EXPECT_EQ(rows[1].Text("CTM_STS"), "01");

  // An unknown sort field fails the whole selection, and the error names it.
  EXPECT_FALSE(SelectLegacyRows(*table, {}, {{"NO_FIELD", false}}, rows, error));
  EXPECT_NE(error.find("NO_FIELD"), std::string::npos);
}

}  // namespace
}  // namespace vyr
