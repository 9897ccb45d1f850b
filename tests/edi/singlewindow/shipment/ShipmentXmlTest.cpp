#include "edi/singlewindow/shipment/ShipmentXml.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// A work folder of an export data file: Entry, an item body with the
// columns a shipment fills and the item fields' definitions.
class ShipmentXmlTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.Roles.IV[0] = "F1";
    CreateEntry(Folder());
    TableDef item;
    item.Name = "Item";
    CreateWorkTable(Folder(), datafile::CB22DDefinition());
    Table cb22d("CB22D", Folder());
    cb22d.Open();
    for (int field : {1, 3, 4, 5, 6, 7, 9, 10, 35, 900}) {
      item.Field("F" + std::to_string(field), FieldKind::String, 20);
      AppendRow(cb22d, {{"Type", Variant(std::string("I"))},
                        {"FieldNo", Variant(std::int64_t{field})},
                        {"FieldLength", Variant(std::int64_t{20})}});
    }
    CreateWorkTable(Folder(), item);
  }
  // Writes the shipment (UTF-8) and reads delivery note index into the folder.
  bool Read(const std::string& xml, int index = 1) {
    const std::string path = WriteFile("shipment.xml", xml);
    return WriteShipmentXMLFile(Folder(), path, index, reading);
  }
  // The entry's lines joined by CR LF (UTF-8).
  std::string Entry(int entry) {
    std::vector<std::string> lines;
    ReadEntryLinesIn(Folder(), entry, lines, true);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return Big5ToUtf8(text);
  }
  // Column F<field> of every item row (UTF-8).
  std::vector<std::string> Column(int field) {
    Table item("Item", Folder());
    item.Open();
    std::vector<std::string> values;
    for (item.First(); !item.Eof(); item.Next())
      values.push_back(Big5ToUtf8(item.FieldByName("F" + std::to_string(field)).AsString()));
    return values;
  }
  ShipmentReading reading;
};

const char* const kShipment = R"(<?xml version="1.0" encoding="UTF-8"?>
<Shipment>
  <ShipmentID>S1</ShipmentID>
  <shipper><ID>22099131</ID><NAME>ACME</NAME><Address>1 ROAD</Address><Address2>TAIPEI</Address2>
    <Address3>TAIWAN</Address3></shipper>
  <Consignee><Name>𠀀 TRADING</Name></Consignee>
  <GW>1234.5</GW><GWUnit>KGS</GWUnit>
  <ETD>20240305</ETD>
  <ShippingMark>MARK A
  MADE IN TAIWAN
C/NO. 1-2</ShippingMark>
  <DNInfos>
    <DNInfo><DNNO>DN1</DNNO><Commoditys>
      <Commodity><ProductName>WIDGET</ProductName><ProductNameCN>小工具</ProductNameCN>
        <QTY>100</QTY><QTYUnit>PCS</QTYUnit><HTSCode>8479.89</HTSCode></Commodity>
      <Commodity><ProductName>BOLT</ProductName><QTY>5</QTY></Commodity>
    </Commoditys></DNInfo>
    <DNInfo><DNNO>DN2</DNNO></DNInfo>
  </DNInfos>
</Shipment>
)";

// The shipment's values in their entries and the first delivery note's goods
// lines in item rows, a Chinese name on a row of its own.
TEST_F(ShipmentXmlTest, HeaderAndGoodsLinesOfADeliveryNote) {
  ASSERT_TRUE(Read(kShipment)) << reading.Error;
  const std::pair<int, std::string> entries[] = {
      {99002, "S1"},
      {13090, "22099131"},
      {13100, "22099131"},
      {13096, "ACME"},
      {13098, "1 ROAD\r\nTAIPEI\r\nTAIWAN"},
      {16068, "1234.5KGS"},
      {11154, "2024/03/05"},
      {11126, "MARK A\r\n  MADE IN TAIWAN\r\nC/NO. 1-2"},
      {11142, "DN1"},
  };
  for (const auto& [entry, text] : entries) EXPECT_EQ(Entry(entry), text) << entry;
  EXPECT_EQ(Column(1), (std::vector<std::string>{"   1", "", "   2"}));
  EXPECT_EQ(Column(4), (std::vector<std::string>{"WIDGET", "小工具", "BOLT"}));
  EXPECT_EQ(Column(5), (std::vector<std::string>{"100PCS", "", "5"}));
  EXPECT_EQ(Column(900), (std::vector<std::string>{"DN1", "", "DN1"}));
  EXPECT_EQ(reading.DeliveryNoteNo, "DN1");
  EXPECT_EQ(reading.DeliveryNoteCount, 2);
  // A character outside Big5 is named for the import's summary.
  ASSERT_EQ(reading.ReplacedValues.size(), 1u);
  EXPECT_EQ(Big5ToUtf8(reading.ReplacedValues[0]).rfind("Consignee/Name: ", 0), 0u);
}

// Single values and counts, one case per rule.
TEST_F(ShipmentXmlTest, ValueRules) {
  const struct {
    const char* Name;
    std::string Xml;
    int Index, Entry;
    std::string Expected;
    int Count;
  } cases[] = {
      {"not a date", "<S><ETD>TBA 2024</ETD></S>", 1, 11154, "TBA 2024", 0},
      {"second delivery note", kShipment, 2, 11142, "DN2", 2},
      {"index beyond the notes", kShipment, 3, 11142, "", 2},
      {"notify lines", "<S><Notify><Name>N</Name><Tel>02</Tel></Notify></S>", 1, 11104, "N\r\n02", 0},
      {"goods in two languages", "<S><Goods>TOYS</Goods><GoodsCN>玩具</GoodsCN></S>", 1, 11128,
       "TOYS\r\n玩具", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FindDatabase(Folder())->EmptyTable("Entry");
    ASSERT_TRUE(Read(c.Xml, c.Index)) << reading.Error;
    EXPECT_EQ(Entry(c.Entry), c.Expected);
    EXPECT_EQ(reading.DeliveryNoteCount, c.Count);
  }
}

// A document the parser refuses writes nothing and says where it failed.
TEST_F(ShipmentXmlTest, RefusedDocumentWritesNothing) {
  EXPECT_FALSE(Read("<S><ShipmentID>S1</ShipmentID><Open></S>"));
  EXPECT_NE(reading.Error.find(" ("), std::string::npos) << reading.Error;
  EXPECT_EQ(Entry(99002), "");
  EXPECT_FALSE(WriteShipmentXMLFile(Folder(), Folder() + "missing.xml", 1, reading));
}

}  // namespace
}  // namespace vyr::test
