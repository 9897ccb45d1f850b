#include "edi/singlewindow/messages/XmlValues.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/OpenRunTest.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class XmlValuesTest : public test::OpenRunTest {
 protected:
  void SetUp() override {
    OpenRunTest::SetUp();
    OpenRun(150, 30);
  }
  void Rows(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
    for (const auto& row : rows) {
      std::vector<std::pair<std::string, Variant>> values;
      for (const auto& [name, value] : row) values.push_back({name, Variant(Utf8ToBig5(value))});
      test::AppendRow(*run.BodyTable, values);
    }
    run.BodyTable->First();
    LocateItemBlock(run, *run.BodyTable);
  }
};

TEST_F(XmlValuesTest, XmlValueCodes) {
  struct Case {
    const char* Value;
    const char* Code;
    const char* Text;
  };
  const Case cases[] = {
      {"1,234.9 PCS", "I", "1234"},
      {"0 PCS", "I", "0"},
      {"PCS", "I", ""},
      {"12.5%", "N", "0.125"},
      {"0", "N", "0"},
      {"none", "N", ""},
      {"-3", "N", ""},
      {"", "N0", "0"},
      {"1.234567", "N4", "1.2345"},
      {"1.23456789", "N6", "1.234567"},
      {"12.5 kgs", "U", "KGS"},
      {"USD 12", "U", "USD"},
      {"y", "Y", ""},
      {"Y", "Y", "Y"},
      {"1234.56.78-9", "CC", "123456789"},
      {"A1.2B3", "n", "1.23"},
      {"2026/03/04", "D", "2026-03-04"},
      {"2026/13/04", "D", ""},
      {"2026/03/04", "DT", "2026-03-04"},
      {"2026/03/04 05:06", "DT", "2026-03-04T05:06:00"},
      {"xyz", "DA", ""},
      {"2026/03/04", "DA", "2026-03-04"},
      {"as is", "Q", "as is"},
      {"", "ST", "2026-12-13T12:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatXmlValue(c.Value, c.Code), c.Text) << c.Value << " " << c.Code;
  // A Chinese character ends the digits of code n.
  EXPECT_EQ(FormatXmlValue("12" + "中"_b5 + "3", "n"), "12");
}

TEST_F(XmlValuesTest, ElementsAreEscapedIndentedAndLeftOutWhenEmpty) {
  WriteXmlElement(run, 3, "<Name>", "A&B<C");
  WriteXmlElement(run, 1, "<Empty>", "");
  WriteXmlElement(run, 2, "<Blank>", " ");
  WriteXmlValue(run, 2, "<Qty>", "0.00 PCS", "N");
  AddXmlLine(run, 2, "<Group>");
  WriteXmlSlice(run, 3, "<Part>", "ABCDE  FG", 4, 4);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"        <Name>A&amp;B&lt;C</Name>", "    <Blank> </Blank>",
                                      "    <Qty>0</Qty>", "    <Group>", "        <Part>DE</Part>"}));
}

TEST_F(XmlValuesTest, ItemTextsByTheLineBreakModeWithTheGoodsNameDetails) {
  Rows({{{"F1", "1"}, {"F4", "APPLE"}, {"F142", "RED"}, {"F147", "X"}}, {{"F4", "JUICE"}}, {{"F4", "100%"}}});
  run.XMLLineBreakMode = 'Y';
  WriteXmlItemText(run, 1, "<Goods>", 4, 0, true);
  run.XMLLineBreakMode = 'C';
  WriteXmlItemText(run, 1, "<Goods>", 4, 0, true);
  run.XMLLineBreakMode = 'N';
  WriteXmlItemText(run, 1, "<Goods>", 4, 8, false);
  EXPECT_FALSE(run.TextCutFlag);
  WriteXmlItemText(run, 1, "<Goods>", 4, 8, true);
  EXPECT_TRUE(run.TextCutFlag);
  WriteXmlBlockValues(run, 1, "<Marks>", 4, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "<Goods>APPLE\nJUICE\n100% [|RED|||||X]</Goods>",
                         "<Goods>APPLEJUICE100% [|RED|||||X]</Goods>",
                         "<Goods>APPLE JU</Goods>",
                         "<Goods>APPLE JU</Goods>",
                         "<Marks>APPLE JUICE 100%</Marks>",
                     }));
}

TEST_F(XmlValuesTest, HeaderTextsAndFields) {
  ASSERT_TRUE(WriteEntryField(*run.EntryTable, 15001, " first \r\n second "));
  ASSERT_TRUE(WriteEntryField(*run.EntryTable, 15721, "~A\r\n~B"));
  run.XMLLineBreakMode = 'Y';
  WriteXmlHeaderText(run, 1, "<T>", 15001, 0);
  WriteXmlHeaderLines(run, 1, "<L>", 15001, 0, false);
  WriteXmlField(run, 1, "<F>", 15001, "A");
  WriteXmlHeaderLines(run, 1, "<M>", 15721, 0, false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"<T>first second</T>", "<L> first \n second </L>",
                                               "<F>first second</F>", "<M>A\r\nB</M>"}));
}

TEST_F(XmlValuesTest, UdfPlacing) {
  std::string record;
  PutUdfText(record, "AB", 10, 5);
  EXPECT_EQ(record, std::string(9, ' ') + "AB");
  record = "1234567";
  PutUdfText(record, "xy", 3, 2);
  EXPECT_EQ(record, "12xy567");
  // Columns and widths count characters, a Chinese one counting as one:
  // a Chinese text keeps its width and the later fields their columns.
  record = "貨物名稱"_b5;
  PutUdfText(record, "ABCDEF", 3, 4);
  EXPECT_EQ(record, "貨物ABCD"_b5);
  record = "貨物名稱"_b5;
  PutUdfText(record, "AB", 2, 2);
  EXPECT_EQ(record, "貨AB稱"_b5);
  record.clear();
  PutUdfText(record, "貨物名稱"_b5, 1, 5);
  PutUdfText(record, "X", 7, 1);
  EXPECT_EQ(record, "貨物名稱  X"_b5);
  record.clear();
  PutUdfText(record, "貨物名稱"_b5, 1, 2);
  PutUdfText(record, "Y", 3, 1);
  EXPECT_EQ(record, "貨物Y"_b5);

  struct Case {
    const char* Value;
    const char* Code;
    int Width;
    int Decimals;
    const char* Text;
  };
  const Case cases[] = {
      {"1,234.9 PCS", "I", 6, 0, "001234"},
      {"1,234.9 PCS", "I", 3, 0, "234"},
      {"0", "I", 4, 0, "0000"},
      {"2026/03/04", "DT", 19, 0, "2026-03-04T00:00:00"},
      {"2026/03/04", "d", 8, 0, "20260304"},
      {"12.5", "N", 8, 2, "00012.50"},
      {"123456.789", "N", 4, -1, ".789"},
      {"", "n", 3, -1, "0"},
      {"7", "N", 4, 0, "0007"},
      {"0530", "t:", 8, 0, "05:30:00"},
  };
  for (const Case& c : cases) {
    record.clear();
    EXPECT_EQ(FormatUdfValue(record, c.Value, 1, c.Width, c.Code, c.Decimals), c.Text) << c.Value << c.Code;
  }
  record.clear();
  FormatUdfValue(record, "ABC", 1, 8, "58", 0);
  EXPECT_EQ(record, "ABC     58");
  record.clear();
  FormatUdfValue(record, "12345678", 1, 8, "X8", 0);
  EXPECT_EQ(record, "12345678");
}

}  // namespace
}  // namespace vyr
