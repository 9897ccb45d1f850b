// Placing the values of database export rows: conditions, Big5-safe cuts,
// the joining field types, numbers that are null at 0, CSV texts, and the
// note markers and declaration-number styles.
#include "exchange/dbexport/ExportValues.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

// Checks how PutExportValue places the value of one source row in an ExportRecord, and the small
// text helpers beside it. A case pairs a row, built here, with the values from Text; both go in
// with the IEType and a flag that asks for CSV text. The result is read back from the record by
// field name. Rows of one case share a record and are put in order, because a joining row depends
// on what the field already holds.
ExportSourceRow Target(const std::string& name, const std::string& fieldType,
                       const std::string& condition = {}, int startPos = 0, int dataLen = 0) {
  ExportSourceRow row;
  row.FieldName = name;
  row.FieldType = fieldType;
  row.Condition = condition;
  row.StartPos = startPos;
  row.DataLen = dataLen;
  return row;
}

ExportRowValues Text(const std::string& text) {
  ExportRowValues values;
  values.Text = text;
  return values;
}

class ExportValuesTest : public ProgramTest {};

// Start positions count from 1: start 2 with length 3 turns "ABCDEF" into "BCD". A row of type "a"
// appends to a value that is already there, so alone it gives null. A "-" row joins with a dash
// and passes over empty pieces: "1", "2" and "" give "1-2", while "" followed by " 2 " gives a
// trimmed "2".
TEST_F(ExportValuesTest, ConditionsCutsAndJoinsOnTableTargets) {
  const std::string chinese = "中文"_b5;
  struct Case {
    std::vector<std::pair<ExportSourceRow, ExportRowValues>> Rows;
    std::string IEType;
    bool Null;
    std::string Expected;
  } cases[] = {
      {{{Target("F", "A", "I"), Text("X")}}, "T", false, "X"},
      {{{Target("F", "A", "E"), Text("X")}}, "T", true, ""},
      {{{Target("F", "A", "E"), Text("X")}}, "Y", false, "X"},
      {{{Target("F", "A", "Q"), Text("X")}}, "E", true, ""},
      {{{Target("F", "A", "", 2, 3), Text("ABCDEF")}}, "E", false, "BCD"},
      // A cut never keeps half a Big5 character, at either edge.
      {{{Target("F", "A", "", 1, 1), Text(chinese)}}, "E", false, ""},
      {{{Target("F", "A", "", 1, 3), Text(chinese)}}, "E", false, "中"_b5},
      {{{Target("F", "A", "", 2, 3), Text(chinese)}}, "E", false, "文"_b5},
      {{{Target("F", "A"), Text("AB")}, {Target("F", "a"), Text("CD")}}, "E", false, "ABCD"},
      {{{Target("F", "a"), Text("CD")}}, "E", true, ""},
      {{{Target("F", "A"), Text("")}, {Target("F", "-"), Text(" 2 ")}}, "E", false, "2"},
      {{{Target("F", "A"), Text("1")}, {Target("F", "-"), Text("2")}, {Target("F", "-"), Text("")}},
       "E",
       false,
       "1-2"},
  };
  for (const Case& test : cases) {
    ExportRecord record;
    for (const auto& [row, values] : test.Rows) PutExportValue(record, row, values, test.IEType, false);
    const ExportRecordField* field = record.Find("F");
    const std::string label = test.Rows.front().second.Text + "/" + test.IEType;
    // Either an absent field or a null one passes here. The check after the loop is stricter, and
    // demands that a failed condition leaves no field at all.
    if (test.Null) {
      EXPECT_TRUE(!field || field->Value.Null) << label;
      continue;
    }
    // The assertion stops the test before the next line would dereference a null pointer.
    ASSERT_NE(field, nullptr) << label;
    EXPECT_EQ(field->Value.Text, test.Expected) << label;
  }
  ExportRecord record;
  PutExportValue(record, Target("F", "A", "E"), Text("X"), "T", false);
  EXPECT_EQ(record.Find("F"), nullptr) << "a row that does not apply enters no field";
}

TEST_F(ExportValuesTest, NumbersOnTablesAndAsCsvText) {
  // Whether 0 means null depends on type and text together. "N" with the text "0" is a real zero
  // on a table but empty in CSV; with "" or "X" it is null. "#" is null even for "0", and type "0"
  // writes a zero even for an empty text.
  struct Case {
    const char* FieldType;
    const char* Text;
    double Number;
    bool Null;
    double TableValue;
    const char* Csv;
  } cases[] = {
      {"I", "", 0, true, 0, ""},   {"I", "", -12, false, -12, "-12"},    {"N", "0", 0, false, 0, ""},
      {"N", "", 0, true, 0, ""},   {"N", "X", 0, true, 0, ""},           {"#", "0", 0, true, 0, ""},
      {"0", "", 0, false, 0, "0"}, {"N", "", 12.5, false, 12.5, "12.5"},
  };
  for (const Case& test : cases) {
    ExportRowValues values = Text(test.Text);
    values.Number = test.Number;
    // The cast drops the fraction, so 12.5 becomes 12 here; the expected 12.5 therefore shows that
    // an "N" row takes Number.
    values.Integer = static_cast<std::int64_t>(test.Number);
    ExportRecord table, csv;
    PutExportValue(table, Target("F", test.FieldType), values, "E", false);
    PutExportValue(csv, Target("F", test.FieldType), values, "E", true);
    const std::string label =
        std::string(test.FieldType) + "/" + test.Text + "/" + std::to_string(test.Number);
    // Unlike a row whose condition fails, a null number still enters a field, with its Null flag
    // set.
    EXPECT_EQ(table.Find("F")->Value.Null, test.Null) << label;
    if (!test.Null) {
      EXPECT_EQ(table.Find("F")->Value.Number, test.TableValue) << label;
    }
    EXPECT_EQ(csv.Find("F")->Value.Text, test.Csv) << label;
  }
  ExportRowValues memo = Text("L1\r\nL2");
  ExportRecord csv;
  // In CSV text the CR LF of a memo is reduced to a single LF.
  PutExportValue(csv, Target("M", "M"), memo, "E", true);
  EXPECT_EQ(csv.Find("M")->Value.Text, "L1\nL2");
  EXPECT_FALSE(PutExportValue(csv, Target("Q", "?"), memo, "E", false))
      << "an unknown field type places nothing";
}

TEST_F(ExportValuesTest, NotesSerialsAndDeclarationNumbers) {
  // Style 1 groups the 14 characters as 2/2/2/4/4 and style 2 as 2/2/2/3/5. The 12-character
  // number below comes back unchanged.
  EXPECT_EQ(SlashDeclarationNo("AA11223333BBBB", 1), "AA/11/22/3333/BBBB");
  EXPECT_EQ(SlashDeclarationNo("AA11223333BBBB", 2), "AA/11/22/333/3BBBB");
  EXPECT_EQ(SlashDeclarationNo("AA1122333BBB", 1), "AA1122333BBB");

  const std::string note = "[只轉一行(XX)]"_b5;
  EXPECT_EQ(OneLineNote(true, note, "V"), "V");
  // With false as first argument, the text in the marker's parentheses replaces the value, and a
  // marker without parentheses leaves it empty. Without a marker the value stays.
  EXPECT_EQ(OneLineNote(false, note, "V"), "XX");
  EXPECT_EQ(OneLineNote(false, "[只轉一行]"_b5, "V"), "");
  EXPECT_EQ(OneLineNote(false, "", "V"), "V");

  // The serial is right-aligned with blanks to the width; a width of 0 sets no limit.
  EXPECT_EQ(SerialText(4, 7), "   7");
  EXPECT_EQ(SerialText(0, 12345), "12345");
  EXPECT_FALSE(SerialText(4, 12345).has_value()) << "a serial that does not fit is refused, not cut";
}

}  // namespace
}  // namespace vyr::test
