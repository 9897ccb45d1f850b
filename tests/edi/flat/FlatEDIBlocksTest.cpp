#include <gtest/gtest.h>

#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/FlatEDIWriter.h"

namespace vyr {
namespace {

using test::Row;

class FlatEDIBlocksTest : public test::FlatEDITest {
 protected:
  std::vector<std::string> Write(const std::vector<EDIAppRec>& layout) {
    writer.WriteFlatEDIRecords(layout, data);
    return writer.Output;
  }
  // Must stay declared before writer, which is constructed from it; members are initialised in the
  // order of declaration.
  EDICheckContext context;
  FlatEDIWriter writer{context};
};

// Body rows with an empty F1 belong to the item above them. Two counters run side by side in the
// SB records: f goes on over the items, 001 to 006, while attribute 3 starts again at 1 for the
// second item, hence "SB004 1b1".
TEST_F(FlatEDIBlocksTest, ItemBlocksNumberNestedRecordsAcrossItems) {
  PutBody({{"1", "ITEM ONE", "a1"},
           {"", "", "a2"},
           {"", "", "a3"},
           {"2", "ITEM TWO", "b1"},
           {"", "", "b2"},
           {"", "", "b3"}});
  const std::vector<EDIAppRec> layout = {Row("X", 1, "H", "", 0, 0, "", 0),
                                         Row("A", 3, "", "E", 9),
                                         Row("E"),  // dropped: too short
                                         Row("R", 2, "IT", "I", 0, 0, "", 1),
                                         Row("A", 8, "", "I", 2),
                                         Row("e"),
                                         Row("R", 2, "SB", "I", 0, 0, "", 1),
                                         Row("f", 3),
                                         Row("3", 2, "", "", 1),
                                         Row("A", 2, "", "I", 3),
                                         Row("e"),
                                         Row("E"),
                                         Row("X", 1, "T", "", 0, 0, "", 1),
                                         Row("F", 3, "END"),
                                         Row("E")};
  EXPECT_EQ(Write(layout),
            (std::vector<std::string>{"ITITEM ONE", "SB001 1a1", "SB002 2a2", "SB003 3a3", "ITITEM TWO",
                                      "SB004 1b1", "SB005 2b2", "SB006 3b3", "TEND"}));
}

TEST_F(FlatEDIBlocksTest, ItemsWithoutTheIncludeFieldAndZeroSubRecordsWriteNothing) {
  // Item 4 has F2 and a quantity filled, so it would show in the output if the walk went past the
  // T row.
  PutBody({{"1", "", "0.00"}, {"2", "X", "12.50"}, {"", "", "0"}, {"3", "Y", "0"}, {"T"}, {"4", "Z", "9"}});
  const std::vector<EDIAppRec> layout = {Row("R", 2, "IT", "I", 2, 0, "", 1),
                                         Row("f", 2),
                                         Row("A", 1, "", "I", 2),
                                         Row("e"),
                                         Row("R", 2, "Q ", "I", 0, 0, "", 2),
                                         Row("n", 6, "", "I", 3),
                                         Row("e"),
                                         Row("E")};
  // Item 1 has no F2 and writes nothing, without a sequence number; the
  // quantities of nothing but zeros are dropped; the T row ends the items.
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"IT01X", "Q   12.5", "IT02Y"}));
}

// The block stops at the first blank line: DOC5 after the gap is not reached, and field 72, blank
// in its first line, gives no record at all. Field 71 has a single line, which is repeated in each
// record. The 12-byte records are kept although the R row states no minimum.
TEST_F(FlatEDIBlocksTest, HeaderLineBlocksRepeatWhileTheFieldHasLines) {
  PutEntry(70, "DOC1\r\nDOC2\r\nDOC3\r\n\r\nDOC5");
  PutEntry(71, "SAME");
  PutEntry(72, "\r\nLATE");
  const std::vector<EDIAppRec> layout = {Row("R", 2, "DC", "E", 70), Row("f", 2), Row("A", 4, "", "E", 70),
                                         Row("A", 4, "", "E", 71),   Row("E"),    Row("R", 2, "NO", "E", 72),
                                         Row("A", 4, "", "E", 72),   Row("E")};
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"DC01DOC1SAME", "DC02DOC2SAME", "DC03DOC3SAME"}));
}

// The 3 in the f row is the number of lines per record, and the rows after Z are the part repeated
// inside it. Five lines thus make one record of three and one of two, and the missing sixth cell
// is not filled with blanks.
TEST_F(FlatEDIBlocksTest, PackedBlocksPutSeveralLinesInOneRecord) {
  PutEntry(80, "C1\r\nC2\r\nC3\r\nC4\r\nC5");
  const std::vector<EDIAppRec> layout = {Row("R", 2, "PK", "C", 80, 0, "", 1), Row("f", 2, "", "", 3, 0),
                                         Row("Z"), Row("A", 3, "", "E", 80), Row("E")};
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"PK01C1 C2 C3 ", "PK02C4 C5 "}));
}

// The blank row would give "BR002" and four blanks, 9 bytes against a minimum of 1, so it is the
// lack of data that drops it and not the length.
TEST_F(FlatEDIBlocksTest, BodyRowBlocksGiveTheNumberOfABlankRecordToTheNext) {
  PutBody({{"1", "AAA"}, {"", ""}, {"2", "CCC"}});
  const std::vector<EDIAppRec> layout = {Row("R", 2, "BR", "L", 0, 0, "", 1), Row("f", 3), Row("Z"),
                                         Row("A", 4, "", "I", 2), Row("E")};
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"BR001AAA ", "BR002CCC "}));
}

// No body rows are put. A skipped block must be passed up to its own E, or its rows would leak
// into the OK record.
TEST_F(FlatEDIBlocksTest, EmptyBodiesSkipTheirBlocksAndTheWalkGoesOn) {
  const std::vector<EDIAppRec> layout = {
      Row("R", 2, "IT", "I", 0, 0, "", 1), Row("A", 4, "", "I", 2), Row("E"),
      Row("R", 2, "BR", "L", 0, 0, "", 1), Row("A", 4, "", "I", 2), Row("E"),
      Row("X", 2, "OK", "", 0, 0, "", 1),  Row("F", 2, "GO"),       Row("E")};
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"OKGO"}));
}

// The R row is row 1 and the 205 A rows are rows 2 to 206. With 201 kept and row 202 passed over,
// rows 203 to 206 remain for the main pass and give the four X of "XXXX".
TEST_F(FlatEDIBlocksTest, AnItemBlockOfMoreThan201RowsIsCutWithAWarning) {
  PutBody({{"1", "X"}});
  std::vector<EDIAppRec> layout = {Row("R", 2, "IT", "I", 0, 0, "", 1)};
  for (int i = 0; i < 205; ++i) layout.push_back(Row("A", 1, "", "I", 2));
  layout.push_back(Row("E"));
  layout.push_back(Row("X", 2, "OK", "", 0, 0, "", 1));
  layout.push_back(Row("F", 1, "Z"));
  layout.push_back(Row("E"));
  // The block keeps its first 201 rows (no end row among them: nothing is
  // written); the main pass goes on after row 202 with the rows left.
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"XXXX", "OKZ"}));
  EXPECT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr
