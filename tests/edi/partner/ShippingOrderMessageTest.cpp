/*
 * Tests the CTSOD message, an XML file built from rows in four tables that share customer, master
 * number and house number. The fixture stores two shipments that differ only in the house number,
 * one of them Null, so a key matched too loosely shows up in the wrong shipment's send counters.
 * SendShippingOrderMessage is checked for the file it saves and the counters it raises, while
 * WriteShippingOrderRecord fills a message in memory so that single lines can be examined. The
 * suite runs against both SQLite and MariaDB.
 */
#include "edi/partner/ShippingOrderMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "common/Global.h"
#include "edi/partner/PartnerMessageFixture.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using test::AddPartnerRow;
using test::Day;
using test::FirstNumber;

// The whole file, byte for byte apart from its line ends. It fixes how gaps are written: a zero
// VolumnWeight in T1 is an empty element, while the insurance value that no row sets is 0 with an
// empty currency. There is no Shipper element, since the rows name NOBODY and no such party is
// stored.
constexpr const char* kGoldenCTSOD = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE CTSOD SYSTEM "CTSOD.DTD">
<CTSOD>
    <MessageHeader Action="Update">
        <MessageName>CTSOD</MessageName>
        <MessageVersion>A</MessageVersion>
        <DataTransferVersion>2</DataTransferVersion>
    </MessageHeader>
    <MessageBody>
        <T1>
            <MAWBNO>297-12345675</MAWBNO>
            <HAWBNO HAWBNOType="MH">H&lt;1</HAWBNO>
            <BrokerBoxNO>B12</BrokerBoxNO>
            <FlightNO>CI5148</FlightNO>
            <DepartureDate>20240131Z</DepartureDate>
            <AirportOfOrigin>TPE</AirportOfOrigin>
            <AirportOfDestination>LAX</AirportOfDestination>
            <CargoTerminalCode></CargoTerminalCode>
            <PackageQTY Unit="CTN">10</PackageQTY>
            <GrossWeight Unit="KGS">125.55</GrossWeight>
            <VolumnWeight></VolumnWeight>
            <GeneralDescription>BOLTS</GeneralDescription>
            <DeclaredValueForCustoms Currency="USD">1200.5</DeclaredValueForCustoms>
            <DeclaredValueForInsurance Currency="">0</DeclaredValueForInsurance>
            <DeclaredValueForCarriage Currency="TWD">300</DeclaredValueForCarriage>
            <AirfreightCharges>C</AirfreightCharges>
            <CustomizeTag TagName="PIMAAddress"></CustomizeTag>
            <CustomizeTag TagName="HSCode1">7318150000</CustomizeTag>
            <CustomizeTag TagName="HSCode2"></CustomizeTag>
            <CustomizeTag TagName="HSCode3"></CustomizeTag>
            <CustomizeTag TagName="HSCode4"></CustomizeTag>
            <CustomizeTag TagName="HSCode5"></CustomizeTag>
            <T2>
                <TransportationSequence>1</TransportationSequence>
                <TransportationType>A</TransportationType>
                <FlightNO>CI5148</FlightNO>
                <ETD>20240131T0805Z</ETD>
                <ETA></ETA>
                <FromPort>TPE</FromPort>
                <ToPort>LAX</ToPort>
            </T2>
            <T3 ItemNO="1">
                <VolumnWeight>6</VolumnWeight>
                <Length Unit="CM">50</Length>
                <Width Unit="CM">40</Width>
                <Height Unit="CM">30</Height>
                <PackageQTY Unit="CTN">10</PackageQTY>
            </T3>
            <T4 ItemNO="1">
                <GlobalCountryCode>US</GlobalCountryCode>
                <InformationId>SHP</InformationId>
                <CustomsInformationId>T</CustomsInformationId>
                <CustomsInformation>A&amp;B</CustomsInformation>
            </T4>
        </T1>
    </MessageBody>
    <MessageTail>
        <DocumentGenerationDateTime TimeZone="+8">20240131T091500.250Z</DocumentGenerationDateTime>
        <DocumentIdentifier>20240131091500</DocumentIdentifier>
    </MessageTail>
</CTSOD>
)";

// Sets up the tables, the two shipments, the clock and the send input afresh for each test, so
// counters start at zero and tests may change rows freely.
class ShippingOrderMessageTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip raised in the base SetUp returns only from that method, so without this check the
    // lines below would go on to use a database that may not be there.
    if (IsSkipped()) return;
    test::CreatePartnerTables(*db);
    Global.Settings.Texts["VrundSenderPath"] = Folder() + "VrundSender";
    std::filesystem::create_directories(ToFsPath(Folder() + "VrundSender"));
    // Both shipments have the same customer and master number. The first needs escaping in XML
    // because of its "<"; the second is added with an empty house number, which the tests find in
    // the tables as Null.
    AddShipment("H<1", "MH");
    AddShipment("", "");
    // The clock runs 250 milliseconds ahead of input.Moment. The golden file shows 091500.250Z as
    // the generation time but 20240131091500 as the identifier, so the two cannot be swapped
    // unnoticed.
    clock->Set(moment + EncodeTime(0, 0, 0, 250));
    input.Action = MessageAction::Update;
    input.TransferVersion = "2";
    // The identifier appears in the message tail and also as the extension of the saved file,
    // CTSOD.20240131091500.
    input.DocumentId = MakeDocumentIdentifier("", moment);
    input.Moment = moment;
  }

  // Adds one row to each of the four tables under the same three-part key. With a single row per
  // table, the sum that Counters reads equals the number of times the shipment was sent. The
  // values are those of the golden file, so change both together.
  static void AddShipment(const char* house, const char* kind) {
    const Variant c = "PARTNER", m = "297-12345675", h = house;
    AddPartnerRow("VUCTSOD1", {{"Customer", c},
                               {"MAWBNO", m},
                               {"HAWBNO", h},
                               {"HAWBNOType", kind},
                               {"Shipper", "NOBODY"},
                               {"BrokerBoxNo", "B12"},
                               {"FlightNO", "CI5148"},
                               {"DepartureDate", Day(2024, 1, 31)},
                               {"AirportOfOrigin", "TPE"},
                               {"AirportOfDestination", "LAX"},
                               {"PackageQTY", 10.0},
                               {"PackageQTYUnit", "CTN"},
                               {"GrossWeight", 125.55},
                               {"GrossWeightUnit", "KGS"},
                               {"VolumnWeight", 0.0},
                               {"GeneralDescription", "BOLTS"},
                               {"DeclaredValueForCustoms", 1200.5},
                               {"ValueForCustomsUnit", "USD"},
                               {"DeclaredValueForCarriage", 300.0},
                               {"ValueForCarriageUnit", "TWD"},
                               {"AirfreightCharges", "C"},
                               {"HSCode1", "7318150000"},
                               {"SendTimes", 0}});
    // Date and time are separate columns that the message joins: January 31 and 8:05 become
    // 20240131T0805Z. No arrival is given, which leaves the ETA element empty.
    AddPartnerRow("VUCTSOD2", {{"Customer", c},
                               {"MAWBNO", m},
                               {"HAWBNO", h},
                               {"TransportationSequence", "1"},
                               {"TransportationType", "A"},
                               {"FlightNO", "CI5148"},
                               {"ETDDate", Day(2024, 1, 31)},
                               {"ETDTime", Variant::Time(EncodeTime(8, 5, 0, 0))},
                               {"FromPort", "TPE"},
                               {"ToPort", "LAX"}});
    AddPartnerRow("VUCTSOD3", {{"Customer", c},
                               {"MAWBNO", m},
                               {"HAWBNO", h},
                               {"ItemNo", 1},
                               {"VolumnWeight", 6},
                               {"Length", 50},
                               {"LengthUnit", "CM"},
                               {"Width", 40},
                               {"WidthUnit", "CM"},
                               {"Height", 30},
                               {"HeightUnit", "CM"},
                               {"PackageQTY", 10},
                               {"PackageUnit", "CTN"}});
    // The ampersand checks escaping in element text; it must appear as "A&amp;B" in the file.
    AddPartnerRow("VUCTSOD4", {{"Customer", c},
                               {"MAWBNO", m},
                               {"HAWBNO", h},
                               {"ItemNo", 1},
                               {"GlobalCountryCode", "US"},
                               {"InformationId", "SHP"},
                               {"CustomsInformationId", "T"},
                               {"CustomsInformation", "A&B"}});
  }

  // The send counters of the shipment's rows, table by table.
  std::vector<std::int64_t> Counters(const std::string& houseCondition) {
    std::vector<std::int64_t> counts;
    // The table order fixes the order of the four numbers the tests compare. Conditions name only
    // the house number, as that is the only part of the key in which the two shipments differ.
    for (const char* table : {"VUCTSOD1", "VUCTSOD2", "VUCTSOD3", "VUCTSOD4"})
      counts.push_back(
          FirstNumber(std::string("Select Sum(`SendTimes`) From `") + table + "` Where " + houseCondition));
    return counts;
  }

  // The date and the time of day are added because a TDateTime counts days, with the time as their
  // fraction.
  TDateTime moment = EncodeDate(2024, 1, 31) + EncodeTime(9, 15, 0, 0);
  PartnerSendInput input;
};

TEST_P(ShippingOrderMessageTest, WritesTheGoldenFileAndCountsOnlyTheShipmentSent) {
  const PartnerSendResult sent = SendShippingOrderMessage({{"PARTNER", "297-12345675", "H<1"}}, input);
  ASSERT_TRUE(sent.Saved) << sent.Error;
  EXPECT_EQ(sent.Path, Folder() + "VrundSender/CTSOD.20240131091500");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(sent.Path, bytes));
  std::string expected;
  // The literal above has bare line feeds while the file is written with CR LF, so each line feed
  // is widened before the comparison.
  for (const char* ch = kGoldenCTSOD; *ch; ++ch)
    expected += *ch == '\n' ? std::string("\r\n") : std::string(1, *ch);
  EXPECT_EQ(bytes, expected);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_buffer(bytes.data(), bytes.size()));
  // Parsing the file back must give the original "H<1", which shows that the escaped text is valid
  // XML and not merely the expected bytes.
  EXPECT_STREQ(document.child("CTSOD").child("MessageBody").child("T1").child_value("HAWBNO"), "H<1");
  EXPECT_EQ(Counters("`HAWBNO` = 'H<1'"), (std::vector<std::int64_t>{1, 1, 1, 1}));
  // The shipment with the Null house number shares the rest of the key and must stay uncounted.
  EXPECT_EQ(Counters("`HAWBNO` Is Null"), (std::vector<std::int64_t>{0, 0, 0, 0}));
}

TEST_P(ShippingOrderMessageTest, AShipmentWithoutHouseNumberHasNoHouseElement) {
  // The empty number must come first, because the second pass renames the Null row to "nil". Both
  // an empty number and the word "nil" mean that there is no house number to write. The update
  // touches only VUCTSOD1, which is enough for the record to be written.
  for (const char* house : {"", "nil"}) {
    if (*house) db->Conn().Execute("Update `VUCTSOD1` Set `HAWBNO` = 'nil' Where `HAWBNO` Is Null");
    PartnerMessage message("CTSOD");
    SendCounters counters;
    ASSERT_TRUE(WriteShippingOrderRecord(message, counters, {"PARTNER", "297-12345675", house}, input))
        << house;
    // Searches for the opening of the tag without its ">", so an empty element or one with
    // attributes would be caught too.
    for (const std::string& line : message.Lines())
      EXPECT_EQ(line.find("<HAWBNO"), std::string::npos) << line;
  }
  // The shipment without a house number is counted by its Null key.
  db->Conn().Execute("Update `VUCTSOD1` Set `HAWBNO` = NULL Where `HAWBNO` = 'nil'");
  // VUCTSOD1 is back to Null by now, so the empty number matches in all four tables. The counters
  // read exactly 1 after this send, which also shows that the two records written above did not
  // count by themselves.
  ASSERT_TRUE(SendShippingOrderMessage({{"PARTNER", "297-12345675", ""}}, input).Saved);
  EXPECT_EQ(Counters("`HAWBNO` Is Null"), (std::vector<std::int64_t>{1, 1, 1, 1}));
  EXPECT_EQ(Counters("`HAWBNO` = 'H<1'"), (std::vector<std::int64_t>{0, 0, 0, 0}));
}

TEST_P(ShippingOrderMessageTest, PartiesKeepTheirOrderAndTheLeastHouseCountIsRounded) {
  test::AddPartnerParties();
  // Covers a party that is found, one that is not, and one that is Null. Only Shipper, Forwarder
  // and CargoTerminal may then produce a block; NOBODY and the Null agent leave no trace.
  db->Conn().Execute(
      "Update `VUCTSOD1` Set `Shipper` = 'CNR', `Consignee` = 'NOBODY', `Forwarder` = 'SND', "
      "`ForwarderOverseasAgent` = NULL, `CargoTerminal` = 'PARTNER'");
  // Halves go to the even neighbour: 2.5 is written as 2 and 3.5 as 4. The -1 is only this loop's
  // mark for a Null column, where no tag at all may be written.
  for (const auto& [least, written] : {std::pair{2.5, "2"}, std::pair{3.5, "4"}, std::pair{-1.0, ""}}) {
    SCOPED_TRACE(least);
    if (least < 0)
      db->Conn().Execute("Update `VUCTSOD1` Set `MinHousePackageQty` = NULL");
    else
      db->Conn().Execute("Update `VUCTSOD1` Set `MinHousePackageQty` = " + std::to_string(least));
    PartnerMessage message("CTSOD");
    SendCounters counters;
    ASSERT_TRUE(WriteShippingOrderRecord(message, counters, {"PARTNER", "297-12345675", "H<1"}, input));
    std::vector<std::string> blocks;
    std::string tag;
    for (const std::string& line : message.Lines()) {
      // Picks the opening lines of the blocks directly inside T1. Twelve blanks before the "<"
      // rule out deeper levels, a first ">" at the very end rules out elements with their value on
      // the same line, and the "</" test rules out closing tags. "<T2>" passes,
      // "<MAWBNO>297-12345675</MAWBNO>" does not.
      if (line.rfind("            <", 0) == 0 && line.find('>') == line.size() - 1 &&
          line.find("</") == std::string::npos)
        blocks.push_back(line.substr(12));
      if (line.find("MinHousePackageQty") != std::string::npos) tag = line;
    }
    // Parties come before the T2, T3 and T4 blocks and follow one another in a fixed order.
    EXPECT_EQ(blocks, (std::vector<std::string>{"<Shipper>", "<Forwarder>", "<CargoTerminal>", "<T2>",
                                                "<T3 ItemNO=\"1\">", "<T4 ItemNO=\"1\">"}));
    // The tag is declared inside the loop and stays empty when no line holds it, so the Null case
    // compares two empty strings.
    EXPECT_EQ(tag, *written ? std::string("            <CustomizeTag TagName=\"MinHousePackageQty\">") +
                                  written + "</CustomizeTag>"
                            : std::string());
  }
}

// Each test runs once per engine, and EngineName supplies the suffix that tells the two runs apart
// in the test names.
INSTANTIATE_TEST_SUITE_P(Engines, ShippingOrderMessageTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
