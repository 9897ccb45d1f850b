/*
 * Writes small Paradox tables with pxlib, then reads them back through the legacy reader and
 * compares each value with what was put in. A row is a callback that fills raw field buffers, so a
 * field that no callback touches tests how an empty value reads. The later tests turn to refusal:
 * a memo file that disappears, header bytes altered one case at a time, and files that are no
 * table at all. The refusal tests look at the returned table and, in nearly all cases, at the
 * error text, because the caller has nothing else to show the user.
 */
#include "platform/legacy/ParadoxTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/legacy/LegacyRowSelection.h"
#include "platform/legacy/MemoFileChecks.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/ParadoxFixture.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

using test::PxColumn;
using test::PxRowWriter;
using test::WriteParadoxTable;

// Paradox counts days from 1 January of year 1 as day 1, while pxlib's serial day number is the
// Julian day. That January day is 1721426, so subtracting 1721425 leaves 1. For 2024-02-29 the
// Julian day is 2460370 and the result is 738945.
long ParadoxDay(int year, int month, int day) { return PX_GregorianToSdn(year, month, day) - 1721425; }

// Works on a copy because pxlib takes a mutable pointer. The length goes along with the bytes, so
// nothing depends on a terminating zero. A failed assertion ends only this helper, and the calling
// test runs on with the failure recorded.
void PutBlob(pxdoc_t* doc, char* at, int length, const std::string& bytes) {
  std::string copy = bytes;
  ASSERT_EQ(PX_put_data_blob(doc, at, length, copy.data(), static_cast<int>(copy.size())), 0);
}

void PutAlpha(pxdoc_t* doc, char* at, int length, const std::string& text) {
  std::string copy = text;
  PX_put_data_alpha(doc, at, length, copy.data());
}

class ParadoxTableTest : public test::ProgramTest {};

// The position here is the index the row writers use for f[], and the order the reader must report
// the fields in. A column put in the middle shifts both the writers and the kinds table below.
const std::vector<PxColumn> kParadoxColumns = {
    {"CCCode", pxfAlpha, 12},  {"StartDate", pxfDate, 4}, {"Rate", pxfNumber, 8},
    {"Taxed", pxfLogical, 1},  {"Unit", pxfShort, 2},     {"Serial", pxfLong, 4},
    {"Price", pxfCurrency, 8}, {"Posted", pxfTime, 4},    {"Stamp", pxfTimestamp, 8},
    {"Duty", pxfBCD, 17, 2},   {"Note", pxfMemoBLOb, 15},
};

TEST_F(ParadoxTableTest, ReadsFieldsAndEveryKindOfValue) {
  // "功" ends in the byte "\" and "許" in "\xB3\x5C": Big5 stays byte for byte.
  const std::string name = "功許蓋"_b5;
  // Two Big5 bytes, few enough to stay in the record itself: a memo column of 15 bytes keeps 10
  // for the reference into the memo file and has 5 left for text. The three memos therefore take
  // three different reading paths.
  const std::string memoHead = "短"_b5;
  const std::string memoSmall = std::string(60, 'a') + "中文備註"_b5;  // a slot of a shared block
  const std::string memoLarge(5000, 'x');                              // a block of its own
  const std::string path = Folder() + "CCCode.DB";
  WriteParadoxTable(path, kParadoxColumns,
                    {[&](pxdoc_t* doc, const std::vector<char*>& f) {
                       PutAlpha(doc, f[0], 12, name);
                       PX_put_data_long(doc, f[1], 4, static_cast<int>(ParadoxDay(2024, 2, 29)));
                       PX_put_data_double(doc, f[2], 8, -12.5);
                       PX_put_data_byte(doc, f[3], 1, 1);
                       PX_put_data_short(doc, f[4], 2, -3);
                       PX_put_data_long(doc, f[5], 4, 100000);
                       PX_put_data_double(doc, f[6], 8, 0);
                       // Times are stored as milliseconds since midnight: 13:45:30 is 49530
                       // seconds, so 49530000 is written. The stamp below uses the same unit
                       // counted over whole days, and its half day makes it noon.
                       PX_put_data_long(doc, f[7], 4, (13 * 3600 + 45 * 60 + 30) * 1000);
                       PX_put_data_double(doc, f[8], 8, (ParadoxDay(2026, 12, 13) + 0.5) * 86400000.0);
                       std::string duty = "-123.45";
                       PX_put_data_bcd(doc, f[9], 2, duty.data());
                       PutBlob(doc, f[10], 15, memoHead);
                     },
                     [&](pxdoc_t* doc, const std::vector<char*>& f) {
                       // False is written explicitly here, while the third row leaves the same
                       // field untouched. The reader has to keep the two apart: the second row's
                       // Taxed is a value, the third row's is null.
                       PX_put_data_byte(doc, f[3], 1, 0);
                       PutBlob(doc, f[10], 15, memoSmall);
                     },
                     [&](pxdoc_t* doc, const std::vector<char*>& f) {
                       PX_put_data_long(doc, f[5], 4, -7);
                       PutBlob(doc, f[10], 15, memoLarge);
                     }},
                    Folder() + "CCCode.MB");

  std::string error;
  auto table = OpenParadoxTable(path, error);
  ASSERT_TRUE(table) << error;
  ASSERT_EQ(table->Fields().size(), kParadoxColumns.size());
  // Several Paradox types share one legacy kind: short and long both become Integer, and number,
  // currency and BCD all become Number. The entries follow the column order.
  const LegacyFieldKind kinds[] = {
      LegacyFieldKind::Text,     LegacyFieldKind::Date,    LegacyFieldKind::Number, LegacyFieldKind::Boolean,
      LegacyFieldKind::Integer,  LegacyFieldKind::Integer, LegacyFieldKind::Number, LegacyFieldKind::Time,
      LegacyFieldKind::DateTime, LegacyFieldKind::Number,  LegacyFieldKind::Memo,
  };
  for (std::size_t i = 0; i < kParadoxColumns.size(); ++i) {
    EXPECT_EQ(table->Fields()[i].Name, kParadoxColumns[i].Name);
    EXPECT_EQ(table->Fields()[i].Kind, kinds[i]) << kParadoxColumns[i].Name;
    EXPECT_EQ(table->Fields()[i].Size, kParadoxColumns[i].Length) << kParadoxColumns[i].Name;
  }
  EXPECT_EQ(table->Fields()[9].Decimals, 2);
  EXPECT_EQ(table->FieldIndex("cccode"), 0);
  EXPECT_EQ(table->RowCount(), 3u);

  std::vector<LegacyRow> rows;
  // With both selections left empty, all three rows come back in the order they were written,
  // which the indexes below rely on.
  ASSERT_TRUE(SelectLegacyRows(*table, {}, {}, rows, error)) << error;
  ASSERT_EQ(rows.size(), 3u);

  const LegacyRow& first = rows[0];
  EXPECT_EQ(first.Text("CCCODE"), name);
  EXPECT_EQ(first.Date("StartDate"), EncodeDate(2024, 2, 29));
  EXPECT_EQ(first.Text("StartDate"), "2024/02/29");
  EXPECT_EQ(first.Number("Rate"), -12.5);
  EXPECT_EQ(first.Text("Rate"), "-12.5");
  EXPECT_TRUE(first.Boolean("Taxed"));
  EXPECT_EQ(first.Text("Taxed"), "True");
  EXPECT_EQ(first.Number("Unit"), -3);
  EXPECT_EQ(first.Number("Serial"), 100000);
  EXPECT_FALSE(first.IsNull("Price"));  // a stored zero is a value, not an empty field
  EXPECT_EQ(first.Number("Price"), 0);
  EXPECT_EQ(first.Text("Posted"), "13:45:30");
  // Exact comparison works because half a day has an exact binary form.
  EXPECT_EQ(first.Date("Stamp"), EncodeDate(2026, 12, 13) + 0.5);
  EXPECT_EQ(first.Number("Duty"), -123.45);
  EXPECT_EQ(first.Text("Note"), memoHead);

  const LegacyRow& second = rows[1];
  // Only Taxed and Note were written in this row. A null field still answers the typed getters,
  // with an empty text or a zero date, so a caller who must tell zero from nothing has to ask
  // IsNull.
  EXPECT_TRUE(second.IsNull("CCCode"));
  EXPECT_EQ(second.Text("CCCode"), "");
  EXPECT_TRUE(second.IsNull("StartDate"));
  EXPECT_EQ(second.Date("StartDate"), 0);
  EXPECT_TRUE(second.IsNull("Rate"));
  EXPECT_FALSE(second.IsNull("Taxed"));
  EXPECT_FALSE(second.Boolean("Taxed"));
  EXPECT_TRUE(second.IsNull("Duty"));
  EXPECT_EQ(second.Text("Note"), memoSmall);

  EXPECT_TRUE(rows[2].IsNull("Taxed"));
  EXPECT_EQ(rows[2].Number("Serial"), -7);
  EXPECT_EQ(rows[2].Text("Note"), memoLarge);
  // An unknown field name reads as null instead of failing, so a misspelt name looks just like an
  // empty field.
  EXPECT_TRUE(rows[2].IsNull("NoSuchField"));
}

TEST_F(ParadoxTableTest, VisitingStopsWhenAsked) {
  const std::string path = Folder() + "Unit.DB";
  std::vector<PxRowWriter> rows;
  for (int i = 1; i <= 300; ++i) {  // several data blocks
    // The number is captured by value because the writers run later, inside WriteParadoxTable,
    // when the loop variable is gone.
    rows.push_back([i](pxdoc_t* doc, const std::vector<char*>& f) { PX_put_data_short(doc, f[0], 2, i); });
  }
  WriteParadoxTable(path, {{"No", pxfShort, 2}, {"Name", pxfAlpha, 40}}, rows);
  std::string error;
  auto table = OpenLegacyTable(path, error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->RowCount(), 300u);
  std::vector<double> seen;
  // The visitor returns false on its 250th call, which ends the visit with exactly 250 rows seen.
  // Stopping early is no error, so ForEachRow still returns true.
  EXPECT_TRUE(table->ForEachRow([&](const LegacyRow& row) {
    seen.push_back(row.Number("No"));
    return seen.size() < 250;
  }));
  ASSERT_EQ(seen.size(), 250u);
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[249], 250);
}

// The table is CCEName.db and its memo file CCENAME.MB, so on a file system that respects letter
// case a plain change of extension would not find it. The memo has 100 bytes and the 11-byte
// column leaves room for only one beside the reference, so the text has to come from the memo
// file, and deleting that file must be noticed.
TEST_F(ParadoxTableTest, MemoFileIsFoundInAnyLetterCaseAndItsLossIsAnError) {
  const std::string longMemo(100, 'm');
  const std::string path = Folder() + "CCEName.db";
  WriteParadoxTable(path, {{"Memo", pxfMemoBLOb, 11}},
                    {[&](pxdoc_t* doc, const std::vector<char*>& f) { PutBlob(doc, f[0], 11, longMemo); }},
                    Folder() + "CCENAME.MB");
  test::ExpectMemoReadThenMissing(path, Folder() + "CCENAME.MB", "memo", longMemo);
}

// A table of several blocks whose header or block chain is damaged is refused
// before pxlib reads it (pxlib would follow a looping chain forever).
TEST_F(ParadoxTableTest, DamagedHeadersAndBlockChainsAreRefused) {
  const std::string path = Folder() + "Chain.DB";
  std::vector<PxRowWriter> rows;
  for (int i = 1; i <= 300; ++i)
    rows.push_back([i](pxdoc_t* doc, const std::vector<char*>& f) { PX_put_data_short(doc, f[0], 2, i); });
  WriteParadoxTable(path, {{"No", pxfShort, 2}, {"Name", pxfAlpha, 40}}, rows);
  std::string good;
  {
    std::ifstream file(ToFsPath(path), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(file), {});
  }
  // Header numbers are stored low byte first. The casts to unsigned char keep a byte of 0x80 or
  // more from being sign-extended into the high half.
  const auto le16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(good[at]) |
                                 static_cast<unsigned char>(good[at + 1]) << 8);
  };
  const std::size_t headerSize = le16(2);
  const unsigned firstBlock = le16(0x0E);
  // The byte at offset 5 gives the block size in units of 1024 bytes.
  const std::size_t blockSize = static_cast<unsigned char>(good[5]) * 1024u;
  // The fields' (type, length) pairs follow the header's fixed part.
  ASSERT_GE(static_cast<unsigned char>(good[0x39]), 5) << "pxlib writes tables of version 5 or later";
  const std::size_t fieldsAt = 0x78;
  ASSERT_GT(le16(0x0C), 1u) << "the fixture needs several blocks";
  const auto put16 = [](std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
  };
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  // Each case breaks one rule. Blocks are numbered from 1 and start with the number of the next
  // block, so the first case makes the first block its own successor; when that is block 1, the
  // bytes changed directly follow the header. The row count goes from 300 to 301. A name length of
  // 41 makes the fields add up to 43 bytes where a row has 42.
  const Case cases[] = {
      {"a chain that loops back to its first block",
       [&](std::string& b) { put16(b, headerSize + (firstBlock - 1) * blockSize, firstBlock); }},
      {"a block beyond the file", [&](std::string& b) { put16(b, 0x0E, 0x7FFF); }},
      {"an unknown block size", [&](std::string& b) { b[5] = 5; }},
      {"a header longer than the file", [&](std::string& b) { put16(b, 2, 0xFFFF); }},
      {"no fields", [&](std::string& b) { put16(b, 0x21, 0); }},
      {"more rows counted than the blocks hold", [&](std::string& b) { put16(b, 0x06, 301); }},
      {"a field of no known kind", [&](std::string& b) { b[fieldsAt] = 0; }},
      {"fields that do not fill the rows", [&](std::string& b) { b[fieldsAt + 3] = 41; }},
      {"a short number of four bytes",
       [&](std::string& b) {
         // Shortening the name to 38 keeps the sum at 4 + 38 = 42, the true row size. The width
         // check therefore passes, and only a check of the length against the field's type can
         // refuse this table.
         b[fieldsAt + 1] = 4;
         b[fieldsAt + 3] = 38;
       }},
      {"a table protected by a password", [&](std::string& b) { put16(b, 0x5C, 39); }},
      {"a table protected by a password of an older version", [&](std::string& b) { b[0x28] = 1; }},
  };
  for (const Case& c : cases) {
    // Every case starts from the intact bytes, so damage never adds up and a refusal belongs to
    // the case named in the message.
    std::string bytes = good;
    c.damage(bytes);
    WriteFile("Chain.DB", bytes);
    std::string error;
    EXPECT_FALSE(OpenParadoxTable(path, error)) << c.what;
    EXPECT_NE(error.find("Chain.DB"), std::string::npos) << c.what << ": " << error;
  }
  // The intact bytes, written back the same way, must open again. This shows that the refusals
  // came from the damage and not from rewriting the file.
  WriteFile("Chain.DB", good);
  std::string error;
  EXPECT_TRUE(OpenParadoxTable(path, error)) << error;
}

TEST_F(ParadoxTableTest, FilesThatAreNoTableAreRefused) {
  std::string error;
  EXPECT_FALSE(OpenParadoxTable(Folder() + "Missing.DB", error));
  EXPECT_NE(error.find("Missing.DB"), std::string::npos);
  // Emptied so that the text checked next can only come from the second call.
  error.clear();
  EXPECT_FALSE(OpenParadoxTable(WriteFile("Junk.DB", std::string(100, 'j')), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(OpenLegacyTable(WriteFile("Table.TXT", "x"), error));
}

}  // namespace
}  // namespace vyr
