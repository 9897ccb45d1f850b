/*
 * Checks how body tables, fixed-layout entries and field definitions fare in the VYRText and XML
 * exchange formats. One test gives the reader hand-written VYRText lines; the others fill the
 * fixture's working set, have it written as XML lines and then parse those with pugixml or read
 * them into a data file that is loaded again. For XML the order is BeginVYRXMLFile,
 * WriteVYRXMLData, then the closing root tag, which the tests push themselves before the lines are
 * used.
 */
#include <pugixml.hpp>

#include "common/Global.h"
#include "formats/datafile/WorkTables.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "formats/exchange/ExchangeFixture.h"
#include "formats/exchange/VYRText.h"
#include "formats/exchange/VYRXml.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using TextRows = std::vector<std::vector<std::string>>;

class ExchangeBodyAndRecordsTest : public test::ExchangeTest {};

TEST_F(ExchangeBodyAndRecordsTest, LongValuesWrapOntoTheFollowingRowsOfTheirItem) {
  // T3: a plain text field of 10 bytes.
  std::vector<test::TestField> fields = test::StandardFields();
  fields.push_back({'T', 3, "說明"_b5, 10, "X"});
  MakeMasterForm(fields);
  // F3 holds 10 bytes, so AAAAAAA and BBBBBBBBB (7 + 1 + 9 = 17) cannot share a row, nor can
  // BBBBBBBBB and CCCCCCC. With the row that || starts for "next", item 1 takes four rows and item
  // 2 the fifth. F9 is not defined for the table and is passed over without failing the read.
  SaveLines({"::Type::VYRText", "::StartDBD::", "DBDFileName:W", "::StartBody::T", "::StartItem::", "[F1]:1",
             "[F3]:AAAAAAA BBBBBBBBB CCCCCCC||next", "[F2]:x||||z||", "[F9]:not a field",
             "::EndItem::", "::StartItem::", "[F1]:2", "[F2]:y", "::EndItem::", "::EndBody::", "::EndDBD::"},
            out + "W.TXT");
  ASSERT_TRUE(exchange::ReadVYRTextFile(out + "W.TXT", "", false, false));
  const TextRows rows = Rows(LoadDataFile(out + "W.DBD"), "Body");
  ASSERT_EQ(rows.size(), 5u) << ::testing::PrintToString(rows);
  const std::vector<std::string> third{rows[0][2], rows[1][2], rows[2][2], rows[3][2], rows[4][2]};
  EXPECT_EQ(third, (std::vector<std::string>{"AAAAAAA", "BBBBBBBBB", "CCCCCCC", "next", ""}));
  // "x", an empty row, "z" and the empty row of the final separator.
  const std::vector<std::string> second{rows[0][1], rows[1][1], rows[2][1], rows[3][1], rows[4][1]};
  EXPECT_EQ(second, (std::vector<std::string>{"x", "", "z", "", "y"}));
  EXPECT_EQ(rows[4][0], "   2");
}

// The second heading row goes in without a mark and comes back with B: in XML a heading and the
// unmarked rows after it form one block, and the mark is given to each row of that block.
TEST_F(ExchangeBodyAndRecordsTest, HeadingRowsOfXmlKeepTheirMarkOnTheRowsTheyCover) {
  AppendRow(work, "Item", {"B", "HEADING ONE", ""});
  AppendRow(work, "Item", {"", "HEADING TWO", ""});
  AppendRow(work, "Item", {"    1", "GOODS", "     10.00"});
  std::vector<std::string> lines;
  exchange::BeginVYRXMLFile(lines);
  ASSERT_TRUE(exchange::WriteVYRXMLData(lines, data, "H", true, true, true));
  lines.push_back("</VYRDBDFiles>");
  for (std::string& line : lines) line = Big5ToUtf8(line);
  SaveLines(lines, out + "H.XML");
  ASSERT_TRUE(exchange::ReadVYRXMLFile(out + "H.XML", "", false, false));
  EXPECT_EQ(Rows(LoadDataFile(out + "H.DBD"), "Item"),
            (TextRows{{"B", "HEADING ONE", ""}, {"B", "HEADING TWO", ""}, {"    1", "GOODS", "     10.00"}}));
}

TEST_F(ExchangeBodyAndRecordsTest, FixedColumnEntriesAreBrokenIntoRecords) {
  Global.Roles.EZ[99] = 10500;
  Global.Roles.EY[70] = 10501;
  Global.ETradeFields.X101120FieldNo = 10502;
  // The blanks are part of the value, because the pieces are cut by column: the container number
  // fills the first 11 places and 20GP starts after two blanks, at offset 13.
  PutEntry(work, 10500, "ABCU1234567  20GP DRY  22G1 F 12           PKG");
  PutEntry(work, 10501, "3 2");
  // A 主要廠商 line ends one manufacturer, so the 中文名稱 line after it belongs to a second.
  PutEntry(work, 10502, "中文名稱：台灣公司\r\n英文名稱：TW & CO\r\n主要廠商：Y\r\n中文名稱：第二家"_b5);
  PutEntry(work, 15528, "A INVOICE");
  std::vector<std::string> lines;
  exchange::BeginVYRXMLFile(lines);
  ASSERT_TRUE(exchange::WriteVYRXMLData(lines, data, "R", true, true, true));
  lines.push_back("</VYRDBDFiles>");
  std::string text;
  // pugixml takes load_string input as UTF-8, so the Big5 lines are converted first; the expected
  // Chinese text is converted the same way below.
  for (const std::string& line : lines) text += Big5ToUtf8(line) + "\r\n";

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str())) << text;
  const pugi::xml_node entries = document.child("VYRDBDFiles").child("DBDData").child("EntryData");
  const pugi::xml_node container = entries.child("E10500").child("ContainerData").child("ContainerDetail");
  EXPECT_EQ(std::string(container.child_value("ContainerNo")), "ABCU1234567");
  EXPECT_EQ(std::string(container.child_value("Code")), "20GP");
  EXPECT_EQ(std::string(container.child_value("Style")), "DRY");
  EXPECT_EQ(std::string(container.child_value("StyleGT")), "22G1");
  EXPECT_EQ(std::string(container.child_value("By")), "F");
  EXPECT_EQ(std::string(container.child_value("QTY")), "12");
  EXPECT_EQ(std::string(container.child_value("QTYUnit")), "PKG");
  EXPECT_EQ(std::string(entries.child("E10501").child_value("DeclarePage")), "3");
  EXPECT_EQ(std::string(entries.child("E10501").child_value("DeclareCopies")), "2");
  // The second manufacturer has no closing line: it is closed at the end.
  const pugi::xml_node makers = entries.child("E10502").child("X101Manufacturer");
  EXPECT_EQ(std::distance(makers.children("Manufacturer").begin(), makers.children("Manufacturer").end()), 2);
  // child gives the first match, so this is the manufacturer ended by its own line. The & shows
  // that the text was escaped on writing and restored by the parser.
  EXPECT_EQ(std::string(makers.child("Manufacturer").child_value("EnglishName")), "TW & CO");
  EXPECT_EQ(std::string(makers.child("Manufacturer").child_value("ChineseName")), Big5ToUtf8("台灣公司"_b5));
  const pugi::xml_node document15528 =
      entries.child("E15528").child("X301AdditionalDocument").child("AdditionalDocument");
  EXPECT_EQ(std::string(document15528.child_value("Type")), "A");
  EXPECT_EQ(std::string(document15528.child_value("Description")), "INVOICE");
}

TEST_F(ExchangeBodyAndRecordsTest, EveryFieldDefinitionOfATypeIsLoadedAndXmlCarriesThem) {
  Table cb22d("CB22D", work);
  cb22d.Open();
  for (int fieldNo = 101; fieldNo <= 405; ++fieldNo) {
    cb22d.Append();
    cb22d.FieldByName("Type").SetAsString("T");
    cb22d.FieldByName("FieldNo").SetAsInteger(fieldNo);
    cb22d.FieldByName("FieldLength").SetAsInteger(5);
    cb22d.Post();
  }
  ASSERT_TRUE(cb22d.FindKey({Variant("I"), Variant(std::int64_t{12})}));
  cb22d.Edit();
  cb22d.FieldByName("DefaultUnit").SetAsString("KGM");
  cb22d.FieldByName("UnitLength").SetAsInteger(3);
  cb22d.Post();
  cb22d.Close();
  exchange::BodyFieldAttributes attributes;
  // Field numbers 101 to 405 add 305 definitions to the two that type T has from the standard
  // fields, which gives 307; the last one, 405, therefore sits at zero-based index 306.
  EXPECT_EQ(attributes.Load("T", work), 307);
  EXPECT_EQ(attributes.IndexOfFieldNo(405), 306);

  FillDeclaration(work);
  std::vector<std::string> lines;
  exchange::BeginVYRXMLFile(lines);
  ASSERT_TRUE(exchange::WriteVYRXMLData(lines, data, "D", true, true, true));
  lines.push_back("</VYRDBDFiles>");
  SaveLines(lines, out + "D.XML");
  ASSERT_TRUE(exchange::ReadVYRXMLFile(out + "D.XML", "", false, false));
  Table back("CB22D", LoadDataFile(out + "D.DBD"));
  back.Open();
  ASSERT_TRUE(back.FindKey({Variant("I"), Variant(std::int64_t{12})}));
  EXPECT_EQ(back.FieldByName("DefaultUnit").AsString(), "KGM");
  EXPECT_EQ(back.FieldByName("UnitLength").AsInteger(), 3);
  // Decimal was not set in this test, so the 2 shows that what the definition already held travels
  // along with the two values edited above.
  EXPECT_EQ(back.FieldByName("Decimal").AsInteger(), 2);
}

}  // namespace
}  // namespace vyr
