// Merging the items of one description: quantities and amounts add up, the
// further keys keep items apart, the unit price is recomputed, a repeated
// heading stays once, a body past 9,999 rows merges the right rows, and the
// options are kept in the customer's to-do list.
#include "editors/formula/SameDescriptionSum.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "platform/db/Database.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace vyr::literals;

// Every test works on the same seven columns. F1 holds the mark, F2 the description that is
// compared, and F3 the code that counts as a further key only when SameBuyerCode is set.
class SameDescriptionSumTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    *Global.Roles.TextRole("IV00") = "F1";
    *Global.Roles.TextRole("IV03") = "F2";
    *Global.Roles.TextRole("IV01") = "F5";
    *Global.Roles.TextRole("IV02") = "F6";
    *Global.Roles.TextRole("IV77") = "F3";
    // With -1 as the last argument the results are not padded to a fixed number of decimals, so
    // the cases can expect 35PCS and 2.75 alike.
    DefineField(5, "R", 12, 4, -1);
    DefineField(6, "R", 12, 0, -1);
    DefineField(7, "R", 12, 0, -1);
  }
  // The rows as "F1 F2 F5 F6 F7" joined by "|".
  std::string Rows() {
    // The trim at the end drops the blanks of empty trailing fields, so a total row reads just
    // "T". F3 and F4 are left out of the text.
    std::string text;
    for (int row = 1; row <= item->RecordCount(); ++row) {
      std::string line;
      for (int field : {1, 2, 5, 6, 7}) line += (field > 1 ? " " : "") + Trim(At(row, field));
      text += (row > 1 ? "|" : "") + Trim(line);
    }
    return text;
  }
  // The price F6 is not in this list: a merged item keeps the price of its first row unless
  // RecomputePrice is set.
  const std::vector<std::string> summed{"F5", "F7"};
};

// F1 mark, F2 description, F3, F4, F5 quantity, F6 price, F7 amount.
std::vector<std::string> ItemRow(const char* mark, const char* text, const char* quantity, const char* price,
                                 const char* amount) {
  // The texts are copied into the returned strings, so a caller may pass the c_str() of a
  // temporary.
  return {mark, text, "", "", quantity, price, amount};
}

TEST_F(SameDescriptionSumTest, MergesItemsByTheirKeys) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    SumDescriptionOptions options;
    const char* expected;
    // The expected return value. It counts rows merged into another one, not all rows that
    // disappear: in the subtotal case four rows become two, yet the result is 1 because the
    // dropped S row does not count.
    int mergedAway;
  };
  SumDescriptionOptions plain;
  plain.SameUnit = false;
  SumDescriptionOptions byPrice = plain;
  byPrice.SamePrice = true;
  SumDescriptionOptions recompute = plain;
  recompute.RecomputePrice = true;
  // Left at the defaults, where SameUnit is on; the plain options above have to switch it off.
  SumDescriptionOptions byUnit;  // D: price and unit
  SumDescriptionOptions headings = plain;
  headings.Mode = 2;
  SumDescriptionOptions unitThenBuyer;  // D and E: the unit orders before the buyer's code
  // The rows are given as B2 in PCS and B1 in SET. Ordering by the code first would put item 2 on
  // top, so the expected order shows that the unit is compared earlier.
  unitThenBuyer.SameBuyerCode = true;
  SumDescriptionOptions sorted = plain;
  sorted.SortByItemNo = true;
  // In the first case 10 + 20 + 5 gives 35PCS and 20 + 40 + 10 gives 70, under the number of the
  // first row. A merged quantity is written anew without the blank, while an item that merged with
  // nothing keeps its text, as in "2 PCS". With RecomputePrice the price is the summed amount over
  // the summed quantity, 110 / 40 = 2.75.
  const Case cases[] = {
      {"three items of one description add up",
       {ItemRow("1", "BOLT", "10 PCS", "2", "20"), ItemRow("2", "BOLT", "20 PCS", "2", "40"),
        ItemRow("3", "BOLT", "5 PCS", "2", "10"), ItemRow("T", "", "", "", "")},
       plain,
       "1 BOLT 35PCS 2 70|T",
       2},
      {"key order, subtotals dropped",
       {ItemRow("1", "NUT", "1 PCS", "1", "1"), ItemRow("S", "", "", "", ""),
        ItemRow("2", "BOLT", "2 PCS", "1", "2"), ItemRow("3", "NUT", "3 PCS", "1", "3")},
       plain,
       "2 BOLT 2 PCS 1 2|1 NUT 4PCS 1 4",
       1},
      {"different prices stay apart with C",
       {ItemRow("1", "BOLT", "10 PCS", "2", "20"), ItemRow("2", "BOLT", "20 PCS", "3", "60"),
        ItemRow("3", "BOLT", "5 PCS", "2", "10")},
       byPrice,
       "1 BOLT 15PCS 2 30|2 BOLT 20 PCS 3 60",
       1},
      {"different units stay apart with D",
       {ItemRow("1", "BOLT", "10 PCS", "2", "20"), ItemRow("2", "BOLT", "20 SET", "2", "40"),
        ItemRow("3", "BOLT", "5 PCS", "2", "10")},
       byUnit,
       "1 BOLT 15PCS 2 30|2 BOLT 20 SET 2 40",
       1},
      {"the unit decides the order before the buyer's part number",
       {{"1", "BOLT", "B2", "", "10 PCS", "2", "20"}, {"2", "BOLT", "B1", "", "20 SET", "2", "40"}},
       unitThenBuyer,
       "1 BOLT 10 PCS 2 20|2 BOLT 20 SET 2 40",
       0},
      {"the unit price recomputed with G",
       {ItemRow("1", "BOLT", "10 PCS", "2", "20"), ItemRow("2", "BOLT", "30 PCS", "3", "90")},
       recompute,
       "1 BOLT 40PCS 2.75 110",
       1},
      {"a heading repeated in mode 2 stays once",
       {ItemRow("B", "TOOLS", "", "", ""), ItemRow("1", "BOLT", "1 PCS", "1", "1"),
        ItemRow("B", "FOOD", "", "", ""), ItemRow("2", "RICE", "2 KGS", "1", "2"),
        ItemRow("B", "TOOLS", "", "", ""), ItemRow("3", "BOLT", "4 PCS", "1", "4")},
       headings,
       "B FOOD|2 RICE 2 KGS 1 2|B TOOLS|1 BOLT 5PCS 1 5",
       2},
      {"sorted back by item number with B",
       {ItemRow("1", "NUT", "1 PCS", "1", "1"), ItemRow("2", "BOLT", "2 PCS", "1", "2"),
        ItemRow("3", "NUT", "3 PCS", "1", "3")},
       sorted,
       "1 NUT 4PCS 1 4|2 BOLT 2 PCS 1 2",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one body, so rows left from the case before would be merged into this one.
    while (!item->IsEmpty()) {
      item->First();
      item->Delete();
    }
    AddRows(c.rows);
    EXPECT_EQ(SumSameDescription(*editor, c.options, summed), c.mergedAway);
    EXPECT_EQ(Rows(), c.expected);
  }
}

TEST_F(SameDescriptionSumTest, BodyPastNineThousandRowsMergesTheRightRows) {
  std::vector<std::vector<std::string>> rows;
  const char* names[] = {"A", "B", "C"};
  // The three descriptions alternate, so the rows of one description are never neighbours and each
  // merge has to find rows from all over the body.
  for (int i = 0; i < 10500; ++i)
    rows.push_back(ItemRow(std::to_string(i + 1).c_str(), names[i % 3], "1 PCS", "1", "1"));
  rows.push_back(ItemRow("T", "", "", "", ""));
  FindDatabase(Folder())->RunInTransaction([&] { AddRows(rows); });
  SumDescriptionOptions options;
  options.SameUnit = false;
  // Of 10,500 items three remain, one for each description with 3,500 pieces, so 10,497 are merged
  // away. The total row is not counted and stays last.
  EXPECT_EQ(SumSameDescription(*editor, options, summed), 10497);
  EXPECT_EQ(Rows(), "1 A 3500PCS 1 3500|2 B 3500PCS 1 3500|3 C 3500PCS 1 3500|T");
}

TEST(SumDescriptionOptionsTest, StoredAfterTheNotesHeadingAndReadBack) {
  const std::string label = "同品名相加設定："_b5;
  const std::string notes = "[工作附記]"_b5;
  SumDescriptionOptions options;
  options.Mode = 2;
  options.SameUnit = false;
  options.SameBuyerCode = true;
  options.RecomputePrice = true;
  struct Case {
    const char* name;
    std::string before, after;
  };
  // The line goes directly below the notes heading and pushes the other notes down. An older line
  // is replaced where it stands, and a list without the heading gets an empty line, the heading
  // and the options at its end.
  const Case cases[] = {
      {"empty list", "", notes + "\r\n" + label + "2EG"},
      {"after the notes heading", "[列印表單]\r\n"_b5 + notes + "\r\nkeep",
       "[列印表單]\r\n"_b5 + notes + "\r\n" + label + "2EG\r\nkeep"},
      {"replacing the saved line", notes + "\r\n" + label + "1D\r\nkeep",
       notes + "\r\n" + label + "2EG\r\nkeep"},
      {"appended after an empty line", "[列印表單]"_b5,
       "[列印表單]\r\n\r\n"_b5 + notes + "\r\n" + label + "2EG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stored = StoreSumDescriptionOptions(c.before, options);
    EXPECT_EQ(stored, c.after);
    EXPECT_EQ(SumDescriptionLetters(ReadSumDescriptionOptions(stored)), "2EG");
  }
  // An empty text gives the defaults, with SameUnit on. A list that has text but no options line
  // switches it off.
  EXPECT_TRUE(ReadSumDescriptionOptions("").SameUnit);
  EXPECT_FALSE(ReadSumDescriptionOptions("[列印表單]"_b5).SameUnit);
  // D brings C with it, so a line saved as 1D reads back as 1CD.
  EXPECT_EQ(SumDescriptionLetters(ReadSumDescriptionOptions(label + "1D")), "1CD");
}

}  // namespace
}  // namespace vyr
