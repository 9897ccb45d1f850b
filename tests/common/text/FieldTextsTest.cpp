/*
 * Exercises the texts built from and for declaration header fields: values laid into print masks,
 * the manufacturer block, and the mapping between header field numbers and registry columns. The
 * fixture creates the CB2F0 and Entry tables in the test folder and keeps Entry open. Tests write
 * fields through Put, turn on switches by adding CB2F0 rows, and assign role numbers in Global
 * before calling a routine. Chinese results are converted from Big5 to UTF-8 for comparison, while
 * padded widths count Big5 bytes.
 */
#include "common/text/FieldTexts.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/registry/RegistryFieldMaps.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Holds one open Entry table per test. The switch table is opened separately inside SetSwitch, so
// a test can change a switch between two calls on the same entry.
class FieldTextsTest : public test::ProgramTest {
 protected:
  // The base set-up comes first, then the tables are created, since Entry can be opened only once
  // it exists in the folder.
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    test::CreateCB2F0(Folder());
    test::CreateEntry(Folder());
    entry.SetTableName("Entry");
    entry.SetDatabaseName(Folder());
    entry.Open();
  }
  // ManufacturerItemLengths is shared by the whole program, so the eight widths are put back here;
  // otherwise the narrow widths of the padded-line test would reach later tests. Entry is closed
  // before the base class tears down.
  void TearDown() override {
    entry.Close();
    ManufacturerItemLengths() = {220, 220, 220, 220, 50, 20, 20, 50};
    ProgramTest::TearDown();
  }
  // Appends a row on each call and does not look for an earlier one, so calling it twice with the
  // same code and parameter leaves two rows.
  void SetSwitch(const std::string& code, int parameter, bool on) {
    Table cb2f0("CB2F0", Folder());
    cb2f0.Open();
    test::AppendRow(cb2f0, {{"Code", code}, {"Type", "F"}, {"FieldNo", parameter}, {"DoIt", on}});
  }
  void Put(int entryNo, const std::string& text) { WriteEntryField(entry, entryNo, text); }

  Table entry;
};

// A digit that is missing or not an upper-case hex digit counts as 0: "4" and "4a" both give 0x40,
// which is '@'. Blanks at the ends go, and a run inside shrinks to one blank, with the full-width
// blank counted as a blank too.
TEST_F(FieldTextsTest, HexDigitsAndBlanks) {
  EXPECT_EQ(HexDigitValue("F"), 15);
  EXPECT_EQ(HexDigitValue("f"), 0);
  EXPECT_EQ(HexDigitValue(""), 0);
  EXPECT_EQ(HexPairToChar("41"), 'A');
  EXPECT_EQ(HexPairToChar("4"), '@');
  EXPECT_EQ(HexPairToChar("4a"), '@');
  EXPECT_EQ(CollapseBlanks("ABC"_b5 + "　"_b5 + "DEF   "), "ABC DEF");
  EXPECT_EQ(CollapseBlanks("  A    B  "), "A B");
  EXPECT_EQ(UpperCaseOutsideQuotes("tag \"keep me\" up"), "TAG \"keep me\" UP");
}

// Laid is the expected return value and Result the text expected in the value afterwards. The two
// are separate because a value that is reported as not laid can still be padded to the mask, as
// "ab" becomes "ab  ".
struct MaskCase {
  int EntryNo;
  std::string Mask;
  std::string Value;
  bool Laid;
  std::string Result;
};

// Both '^' and '_' stand for one character, so "^__/^_/^_" has seven positions. With slashes kept,
// "115/12/13" has nine characters: "115", "/1" and "2/" fill the positions with a blank at each
// separator, and the leftover "13" is appended, giving "115 /1 2/13".
TEST_F(FieldTextsTest, ValuesLaidIntoPrintMasks) {
  Global.Roles.EY[39] = 16004;
  Global.Roles.EY[23] = 16020;
  Global.Roles.EY[37] = 16012;
  const std::string declMask = Global.TabStopPatterns[0];
  const MaskCase cases[] = {
      // Eight positions and two separators: the separators stay blank.
      {10100, "^___/__/__", "20261213", true, "2026 12 13"},
      // A declaration number typed without blanks gets two after its first two characters.
      {16004, declMask, "AB1234567890", true, "AB          12     345     67890"},
      {16004, declMask, "AB  1234567890", true, "AB          12     345     67890"},
      // Too short for a declaration number and not raw: left alone.
      {16004, "^_^_^_^_^_", "AB123", false, "AB123     "},
      // Already laid out (nothing outside the positions): not raw.
      {10100, "^_^_", "ab", false, "ab  "},
      // Characters without a position are appended.
      {10100, "^_", "ABCD", true, "ABCD"},
      // Date fields lose their slashes; the import date only outside export work.
      {16020, "^__/^_/^_", "115/12/13", true, "115 12 13"},
      {16012, "^__/^_/^_", "115/12/13", true, "115 12 13"},
      // Any other field keeps them, and they take positions of their own.
      {10100, "^__/^_/^_", "115/12/13", true, "115 /1 2/13"},
  };
  for (const MaskCase& c : cases) {
    // The call rewrites the value in place and the cases are const, so each round works on copies.
    std::string mask = c.Mask;
    std::string value = c.Value;
    EXPECT_EQ(FillValueIntoMask(c.EntryNo, mask, value), c.Laid) << c.Value;
    EXPECT_EQ(value, c.Result) << c.Value;
  }
  // Same field, mask and value as in the table above; only IEType differs, and now the slashes
  // stay.
  Global.IEType = "E";
  std::string mask = "^__/^_/^_";
  std::string value = "115/12/13";
  EXPECT_TRUE(FillValueIntoMask(16012, mask, value));
  EXPECT_EQ(value, "115 /1 2/13");
}

// Each labelled item has its own line even when its field is empty. The first flag asks for
// English items and the second keeps Chinese ones beside them; the third chooses labelled lines
// over one padded line.
TEST_F(FieldTextsTest, ManufacturerLabelsFromTheFixedFields) {
  Put(15736, "甲公司"_b5);
  Put(15738, "ACME CORP");
  Put(13094, "台北市"_b5);
  Put(11228, "12345678");
  const std::string text = ComposeManufacturerText(entry, 1, true, true, true);
  EXPECT_EQ(
      Big5ToUtf8(text),
      "中文名稱：甲公司\r\n英文名稱：ACME CORP\r\n中文地址：台北市\r\n英文地址：\r\n統一編號：12345678\r\n"
      "電話號碼：\r\n傳真號碼：\r\n電子郵箱：\r\n主要廠商：Y");
  // Without English the English items go; with English only, the Chinese
  // name gives way to it.
  auto startsWith = [](const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
  };
  EXPECT_TRUE(startsWith(Big5ToUtf8(ComposeManufacturerText(entry, 1, false, false, true)),
                         "中文名稱：甲公司\r\n英文名稱：\r\n"));
  EXPECT_TRUE(startsWith(Big5ToUtf8(ComposeManufacturerText(entry, 1, true, false, true)),
                         "中文名稱：\r\n英文名稱：ACME CORP\r\n"));

  // The switch adds its item after the last line, so only the tail is compared.
  SetSwitch("FI69", 0, true);
  const std::string withId = Big5ToUtf8(ComposeManufacturerText(entry, 1, true, true, true));
  const std::string tail = "主要廠商：Y\r\n身分識別代碼：160";
  EXPECT_EQ(withId.substr(withId.size() - tail.size()), tail);
}

// Eight items are padded to their widths and joined by single blanks. With English only, the
// English name takes the first slot: "ACME CORP" does not fit six bytes and is cut at the word,
// not to "ACME C". The empty second slot follows, so the address starts at offset 6+1+6+1 = 14,
// and "Y" comes after all eight items.
TEST_F(FieldTextsTest, ManufacturerPrintLineOfPaddedItems) {
  ManufacturerItemLengths() = {6, 6, 6, 6, 3, 3, 3, 3};
  Put(15736, "甲乙"_b5);
  Put(15738, "ACME CORP");
  Put(13094, "台北"_b5);
  Put(11228, "123");
  EXPECT_EQ(Big5ToUtf8(ComposeManufacturerText(entry, 1, true, false, false)),
            "ACME          台北          123             Y");
  // Nothing was stored for mode 3, so the line is blank but keeps its full width: 24 + 12 + 7
  // separators = 43, without the "Y".
  EXPECT_EQ(ComposeManufacturerText(entry, 3, true, true, false), std::string(6 * 4 + 3 * 4 + 7, ' '));
  SetSwitch("FI69", 0, true);
  EXPECT_EQ(ComposeManufacturerText(entry, 3, true, true, false),
            std::string(6 * 4 + 3 * 4 + 7, ' ') + "   160");
}

// The same item is stored under three field numbers with different texts, so the text returned
// tells which source was read. Mode 0 reads the fixed field until FI56 is on for parameter 20;
// mode 2 reads the field named by its role.
TEST_F(FieldTextsTest, ManufacturerSourcesFollowTheSwitch) {
  Global.Roles.EZ[84] = 16500;
  Global.Roles.EZ[94] = 16510;
  Put(15736, "FIXED");
  Put(16500, "ROLE");
  Put(13092, "TRADER");
  Put(16510, "TRADER EN");
  // Only the first line, the Chinese name, is compared. Every call composes the text afresh, so
  // changes to the switch or to Global made between calls must show.
  auto firstLine = [&](int mode) {
    const std::string text = ComposeManufacturerText(entry, mode, true, true, true);
    return Big5ToUtf8(text.substr(0, text.find("\r\n")));
  };
  EXPECT_EQ(firstLine(0), "中文名稱：FIXED");
  EXPECT_EQ(firstLine(2), "中文名稱：ROLE");
  SetSwitch("FI56", 20, true);
  EXPECT_EQ(firstLine(0), "中文名稱：TRADER");
  // A data file that suspends the switch falls back to the fixed fields.
  Global.SuspendFormular = "FI01,FI56";
  EXPECT_EQ(firstLine(0), "中文名稱：FIXED");
}

// Column names match without regard to case. The answer is -1 when the registry lacks the column,
// when the role has no field, or for the import date in export work. The gross weight differs:
// with its role at -1 it falls back to 16068, and once the role names 16070 that number wins.
TEST_F(FieldTextsTest, RegistryColumnsToHeaderFields) {
  Global.Roles.EY[23] = 16020;
  Global.Roles.EY[37] = 16012;
  Global.Roles.EZ[62] = -1;
  Global.FileMgrHas.ImportDate = true;
  Global.FileMgrHas.GrossWeight = true;
  EXPECT_EQ(FileMgrFieldToEntryNo("AppDate"), 16020);
  EXPECT_EQ(FileMgrFieldToEntryNo("appdate"), 16020);
  EXPECT_EQ(FileMgrFieldToEntryNo("Note"), 10890);
  EXPECT_EQ(FileMgrFieldToEntryNo("InvoiceNo"), -1);  // column absent
  EXPECT_EQ(FileMgrFieldToEntryNo("Customer"), -1);   // role without a field
  EXPECT_EQ(FileMgrFieldToEntryNo("GrossWeight"), 16068);
  EXPECT_EQ(FileMgrFieldToEntryNo("ImportDate"), 16012);
  Global.IEType = "E";
  EXPECT_EQ(FileMgrFieldToEntryNo("ImportDate"), -1);
  Global.Roles.EZ[62] = 16070;
  EXPECT_EQ(FileMgrFieldToEntryNo("GrossWeight"), 16070);
}

// The reverse lookup can find two columns for one field. A column of its own goes into Column and
// a note that also names the field into NoteColumn; if only a note names it, the note moves to
// Column. Columns absent from the registry are passed over in both places.
TEST_F(FieldTextsTest, HeaderFieldsToRegistryColumns) {
  Global.Roles.EY[23] = 16020;
  Global.Roles.EZ[58] = 16050;
  Global.Roles.EZ[62] = -1;
  Global.FileMgrHas.Note = {true, true, true, false, false};
  Global.FileMgrHas.GrossWeight = true;
  // Slot 0 belongs to the plain Note and slot 1 to Note2. A 0 means the slot names no field, so
  // looking up field 0 must not match it, as the last check shows.
  Global.FileMgrNoteField = {0, 16020, 16600, 16020, 0};
  const FileMgrFieldOfEntry both = EntryNoToFileMgrField(16020, "I");
  EXPECT_EQ(both.Column, "AppDate");
  EXPECT_EQ(both.NoteColumn, "Note2");  // Note4 names it too but lacks its column
  const FileMgrFieldOfEntry noteOnly = EntryNoToFileMgrField(16600, "I");
  EXPECT_EQ(noteOnly.Column, "Note3");
  EXPECT_EQ(noteOnly.NoteColumn, "");
  EXPECT_EQ(EntryNoToFileMgrField(16068, "I").Column, "GrossWeight");
  EXPECT_EQ(EntryNoToFileMgrField(16050, "I").Column, "");  // Country column absent
  Global.FileMgrHas.Country = true;
  EXPECT_EQ(EntryNoToFileMgrField(16050, "I").Column, "Country");
  EXPECT_EQ(EntryNoToFileMgrField(10890, "E").Column, "Note");
  EXPECT_EQ(EntryNoToFileMgrField(0, "I").Column, "");
}

}  // namespace
}  // namespace vyr
