/*
 * Checks the partner message from its smallest text pieces up to the saved file. The plain tests
 * fix how numbers, dates, identifiers and escaped elements are written. WaybillMessageTest stores
 * one waybill with a row in each of five tables, sends it and compares the file byte for byte with
 * a golden text, so a change in spacing, order or spelling shows up. It also follows the SendTimes
 * counters, which go up after a successful save and stay as they were when the file cannot be
 * written. The clock and the message input share one fixed moment, which makes the file name and
 * the message tail predictable.
 */
#include "edi/partner/PartnerMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <pugixml.hpp>

#include "common/Global.h"
#include "edi/partner/PartnerMessageFixture.h"
#include "edi/partner/WaybillMessage.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::AddPartnerRow;
using test::Day;
using test::FirstNumber;

TEST(PartnerMessageValuesTest, NumbersDatesAndPadding) {
  struct NumberCase {
    double Value;
    int Decimals;
    const char* Text;
  } numbers[] = {{12.9, 0, "12"},     {-12.9, 0, "-12"}, {12.50, 2, "12.5"},
                 {0.125, 3, "0.125"}, {1625, 2, "1625"}, {1.0 / 3, 2, "0.333333333333333"},
                 {0, 0, "0"}};
  // With 0 decimals the fraction is cut toward zero, so 12.9 gives "12" and -12.9 gives "-12".
  // Otherwise trailing zeros go and nothing is rounded to the given count: 1/3 with 2 decimals
  // keeps fifteen digits.
  for (const NumberCase& c : numbers) EXPECT_EQ(MessageNumberText(c.Value, c.Decimals), c.Text) << c.Value;
  // A value that is not a number becomes empty text, so "nan" cannot end up in the message.
  EXPECT_EQ(MessageNumberText(std::nan(""), 2), "");

  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The waybill below uses both
  // values, and the golden text holds 2 and 4 for them.
  EXPECT_EQ(WholeCountText(2.5), "2");
  EXPECT_EQ(WholeCountText(3.5), "4");
  EXPECT_EQ(WholeCountText(2.6), "3");

  EXPECT_EQ(MessageDateText(EncodeDate(2024, 3, 5)), "20240305Z");
  // Zero and negative dates stand for no date and give empty text instead of a day around 1899.
  EXPECT_EQ(MessageDateText(0), "");
  EXPECT_EQ(MessageDateText(-3), "");

  EXPECT_EQ(PadToWidth("AB", 4), "AB  ");
  // Padding does not cut: five characters stay five at width 4. Width 0 is the exception and gives
  // empty text.
  EXPECT_EQ(PadToWidth("ABCDE", 4), "ABCDE");
  EXPECT_EQ(PadToWidth("AB", 0), "");
  EXPECT_EQ(IndentText(-1), "");
}

// The sender fills at most four places and the end of the 14-digit time stamp fills the rest up to
// 15. "SND" takes the last 12 digits, "AB" the last 13, and "SENDER" is cut to "SEND" and takes
// the last 11.
TEST(PartnerMessageValuesTest, DocumentIdentifierKeepsFifteenCharacters) {
  const TDateTime moment = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
  EXPECT_EQ(MakeDocumentIdentifier("SND", moment), "SND240305140709");
  EXPECT_EQ(MakeDocumentIdentifier("AB", moment), "AB0240305140709");
  EXPECT_EQ(MakeDocumentIdentifier("SENDER", moment), "SEND40305140709");
  // Without a sender the whole stamp is used, which gives 14 characters, not 15.
  EXPECT_EQ(MakeDocumentIdentifier("", moment), "20240305140709");
  EXPECT_EQ(MessageActionText(MessageAction::Delete), "Delete");
}

TEST(PartnerMessageValuesTest, ElementsEscapeEveryContentAndAttribute) {
  // The calls below add one line each, in order, so the index into Lines() is the number of the
  // call.
  PartnerMessage message("CTCOL");
  message.CustomizeTag(12, "A&B", "x & <y>");
  // Both the content and the attribute value need escaping; a raw quote or "<" in either could
  // break the XML.
  message.Element(4, "HAWBNO", "H\"1'", "HAWBNOType", "M<H");
  // A missing date still writes its element, left empty, so the receiver finds the tag in its
  // place.
  message.DateTimeElement(4, "ETD", 0);
  message.DateTimeElement(4, "ETA", EncodeDate(2024, 1, 31) + EncodeTime(8, 5, 0, 0));
  // A date without a time is written as midnight, T0000Z. Seconds do not appear in this form.
  message.DateTimeElement(4, "ETB", EncodeDate(2024, 1, 31));
  EXPECT_EQ(message.Lines()[0],
            "            <CustomizeTag TagName=\"A&amp;B\">x &amp; &lt;y&gt;</CustomizeTag>");
  EXPECT_EQ(message.Lines()[1], "    <HAWBNO HAWBNOType=\"M&lt;H\">H&quot;1&apos;</HAWBNO>");
  EXPECT_EQ(message.Lines()[2], "    <ETD></ETD>");
  EXPECT_EQ(message.Lines()[3], "    <ETA>20240131T0805Z</ETA>");
  EXPECT_EQ(message.Lines()[4], "    <ETB>20240131T0000Z</ETB>");
}

// The party block of one VURole row, as the message writes it at indent n.
constexpr const char* kGoldenCTCOL = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE CTCOL SYSTEM "CTCOL.DTD">
<CTCOL>
    <MessageHeader Action="Create">
        <MessageName>CTCOL</MessageName>
        <MessageVersion>A</MessageVersion>
        <DataTransferVersion>0</DataTransferVersion>
        <FromRole>
            <GlobalCountryCode>TW</GlobalCountryCode>
            <OrganizationCode>12345678</OrganizationCode>
            <OrganizationSubCode></OrganizationSubCode>
            <OrganizationName>SENDER LTD</OrganizationName>
            <OrganizationBriefName></OrganizationBriefName>
            <PhysicalAddress>
                <AddressLine1></AddressLine1>
                <AddressLine2></AddressLine2>
                <AddressLine3></AddressLine3>
                <CityName></CityName>
                <StateName></StateName>
                <CountryName></CountryName>
                <GlobalCountryCode>TW</GlobalCountryCode>
                <NationalPostalCode></NationalPostalCode>
            </PhysicalAddress>
            <ContactInformation>
                <ContactCode></ContactCode>
                <ContactName></ContactName>
                <ContactEmail></ContactEmail>
                <ContactTelNO></ContactTelNO>
                <ContactFaxNO></ContactFaxNO>
            </ContactInformation>
        </FromRole>
        <ToRole>
            <GlobalCountryCode></GlobalCountryCode>
            <OrganizationCode></OrganizationCode>
            <OrganizationSubCode></OrganizationSubCode>
            <OrganizationName>夥伴公司</OrganizationName>
            <OrganizationBriefName></OrganizationBriefName>
            <PhysicalAddress>
                <AddressLine1></AddressLine1>
                <AddressLine2></AddressLine2>
                <AddressLine3></AddressLine3>
                <CityName></CityName>
                <StateName></StateName>
                <CountryName></CountryName>
                <GlobalCountryCode></GlobalCountryCode>
                <NationalPostalCode></NationalPostalCode>
            </PhysicalAddress>
            <ContactInformation>
                <ContactCode></ContactCode>
                <ContactName></ContactName>
                <ContactEmail></ContactEmail>
                <ContactTelNO></ContactTelNO>
                <ContactFaxNO></ContactFaxNO>
            </ContactInformation>
        </ToRole>
    </MessageHeader>
    <MessageBody>
        <T1>
            <Consigner>
                <GlobalCountryCode>TW</GlobalCountryCode>
                <OrganizationCode></OrganizationCode>
                <OrganizationSubCode></OrganizationSubCode>
                <OrganizationName>SMITH &amp; SONS</OrganizationName>
                <OrganizationBriefName></OrganizationBriefName>
                <PhysicalAddress>
                    <AddressLine1></AddressLine1>
                    <AddressLine2></AddressLine2>
                    <AddressLine3></AddressLine3>
                    <CityName></CityName>
                    <StateName></StateName>
                    <CountryName></CountryName>
                    <GlobalCountryCode></GlobalCountryCode>
                    <NationalPostalCode></NationalPostalCode>
                </PhysicalAddress>
                <ContactInformation>
                    <ContactCode></ContactCode>
                    <ContactName></ContactName>
                    <ContactEmail></ContactEmail>
                    <ContactTelNO>02-1234</ContactTelNO>
                    <ContactFaxNO></ContactFaxNO>
                </ContactInformation>
            </Consigner>
            <ShippingType>H</ShippingType>
            <FlightNO>CI5148</FlightNO>
            <MAWBDate>20240305Z</MAWBDate>
            <MAWBNO>297-12345675</MAWBNO>
            <AirfreightCharges>P</AirfreightCharges>
            <Original>TPE&amp;X</Original>
            <Destination>LAX</Destination>
            <TotalPackageQTY Unit="CTN">0</TotalPackageQTY>
            <TotalGrossWeight Unit="KGS">125.5</TotalGrossWeight>
            <DeclaredWeightforCarriage>130</DeclaredWeightforCarriage>
            <ChargeUnit>KG</ChargeUnit>
            <ChargeUnitPrice>12.5</ChargeUnitPrice>
            <Currency>TWD</Currency>
            <TotalAirFreight>1625</TotalAirFreight>
            <OtherCharges></OtherCharges>
            <DeclaredValueforCarriage></DeclaredValueforCarriage>
            <CustomizeTag TagName="MinTotalPackageQty">2</CustomizeTag>
            <CustomizeTag TagName="OtherChargesNote">ECC12XDC3</CustomizeTag>
            <CustomizeTag TagName="OtherChargePay">P</CustomizeTag>
            <CustomizeTag TagName="RateClass">Q</CustomizeTag>
            <CustomizeTag TagName="FirstPort">LAX</CustomizeTag>
            <CustomizeTag TagName="GeneralDescription">BOLTS &amp; &lt;NUTS&gt;</CustomizeTag>
            <CustomizeTag TagName="VolumnAmount">1.25</CustomizeTag>
            <T2 ItemNO="1">
                <VolumnWeight Unit="KGS">0.125</VolumnWeight>
                <Length Unit="CM">50</Length>
                <Width Unit="CM">40</Width>
                <Height Unit="CM">30</Height>
                <TotalPackageQTY Unit="CTN">10</TotalPackageQTY>
            </T2>
            <T3 ItemNO="1">
                <HAWBNO>H001</HAWBNO>
                <Destination>LAX</Destination>
                <GeneralDescription>BOLTS</GeneralDescription>
                <PackageQTY Unit="CTN">10</PackageQTY>
                <GrossWeight Unit="KGS">125.5</GrossWeight>
                <VolumnWeight Unit="KGS">0</VolumnWeight>
                <CustomizeTag TagName="MinHousePackageQty">4</CustomizeTag>
                <T4 ItemNo="1">
                  <Length Unit="CM">50</Length>
                  <Width Unit="CM">40</Width>
                  <Height Unit="CM">30</Height>
                  <PackageQty Unit="CTN">10</PackageQty>
                </T4>
            </T3>
            <T5 ItemNO="1">
                <TransportationSequence>1</TransportationSequence>
                <FlightNum>CI5148</FlightNum>
                <FlightDate>20240306Z</FlightDate>
            </T5>
        </T1>
    </MessageBody>
    <MessageTail>
        <DocumentGenerationDateTime TimeZone="+8">20240305T140709.000Z</DocumentGenerationDateTime>
        <DocumentIdentifier>SND240305140709</DocumentIdentifier>
    </MessageTail>
</CTCOL>
)";

// Prepares a waybill that can be sent, with the parties, the output folder and the fixed moment it
// needs. A test changes the one thing it is about, and since a new fixture is built for each test,
// changes to input or entries do not carry over.
class WaybillMessageTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this check stops the rest of
    // the preparation from running.
    if (IsSkipped()) return;
    test::CreatePartnerTables(*db);
    // The path has no separator at its end, and the first test expects one before the file name,
    // so the sending code has to add it.
    Global.Settings.Texts["VrundSenderPath"] = Folder() + "VrundSender";
    // The folder must exist before sending; the failure test points the setting at a folder that
    // was not created.
    std::filesystem::create_directories(ToFsPath(Folder() + "VrundSender"));
    test::AddPartnerParties();
    // The name is stored in Big5 and the golden text holds it in UTF-8, so this party proves that
    // the message converts its text. It is the receiver in these tests, in place of the PARTNER
    // row from AddPartnerParties.
    AddPartnerRow("VURole",
                  {{"Customer", "PARTNER2"}, {"FromOrTo", "T"}, {"OrganizationName", "夥伴公司"_b5}});
    AddWaybill();
    // The clock and input.Moment hold the same time, so the stamp in the file name and the one in
    // the message tail agree.
    clock->Set(moment);
    // Gives "SND240305140709", the identifier in the golden tail. Changing the sender or the
    // moment means changing the golden text as well.
    input.DocumentId = MakeDocumentIdentifier("SND", moment);
    input.Moment = moment;
    input.FromRole = "SND";
    input.ToRole = "PARTNER2";
  }

  // Stores the rows behind the golden text, so the two must be changed together. The values are
  // picked for their edge cases: "&" and "<" for escaping, halves for rounding, parties that do
  // not exist, and columns left out.
  void AddWaybill() {
    const Variant c = "PARTNER", m = "297-12345675";
    // Consignee NOBODY has no VURole row, and the golden text has no Consignee block. ECCharge
    // 12.7 and XDCharge 3.0 are cut to whole numbers and joined as "ECC12XDC3". ComItemNo is set
    // but not written, because the rate class is Q. TotalPackageQTY is left out and written as 0,
    // while the DeclaredValueforCarriage of 0 is written as an empty element.
    AddPartnerRow("VUCTCOL1", {{"Customer", c},
                               {"MAWBNO", m},
                               {"Consigner", "CNR"},
                               {"Consignee", "NOBODY"},
                               {"ShippingType", "H"},
                               {"FlightNO", "CI5148"},
                               {"MAWBDate", Day(2024, 3, 5)},
                               {"AirfreightCharges", "P"},
                               {"Original", "TPE&X"},
                               {"Destination", "LAX"},
                               {"TotalPackageQTYUnit", "CTN"},
                               {"TotalGrossWeight", 125.5},
                               {"TotalGrossWeightUnit", "KGS"},
                               {"DeclaredWeightforCarriage", 130.0},
                               {"ChargeUnit", "KG"},
                               {"ChargeUnitPrice", 12.5},
                               {"Currency", "TWD"},
                               {"TotalAirFreight", 1625.0},
                               {"DeclaredValueforCarriage", 0.0},
                               {"MinTotalPackageQty", 2.5},
                               {"ECCharge", 12.7},
                               {"XDCharge", 3.0},
                               {"RateClass", "Q"},
                               {"ComItemNo", "9999"},
                               {"FirstPort", "LAX"},
                               {"OtherChargePay", "P"},
                               {"GeneralDescription", "BOLTS & <NUTS>"},
                               {"VolumnAmount", 1.25},
                               {"SendTimes", 0}});
    AddPartnerRow("VUCTCOL2", {{"Customer", c},
                               {"MAWBNO", m},
                               {"ItemNo", 1},
                               {"VolumnWeight", 0.125},
                               {"VolumnWeightUnit", "KGS"},
                               {"Length", 50.0},
                               {"LengthUnit", "CM"},
                               {"Width", 40.0},
                               {"WidthUnit", "CM"},
                               {"Height", 30.0},
                               {"HeightUnit", "CM"},
                               {"TotalPackageQTY", 10.0},
                               {"TotalPackageQTYUnit", "CTN"}});
    // The consigner of the house row is unknown too, so its block is missing from T3. VolumnWeight
    // is left out and appears as 0 with its unit, and MinHousePackageQty 3.5 is rounded to 4.
    AddPartnerRow("VUCTCOL3", {{"Customer", c},
                               {"MAWBNO", m},
                               {"ItemNO", 1},
                               {"Consigner", "NOBODY"},
                               {"HAWBNO", "H001"},
                               {"Destination", "LAX"},
                               {"GeneralDescription", "BOLTS"},
                               {"PackageQTY", 10.0},
                               {"PackageQTYUnit", "CTN"},
                               {"GrossWeight", 125.5},
                               {"GrossWeightUnit", "KGS"},
                               {"VolumnWeightUnit", "KGS"},
                               {"MinHousePackageQty", 3.5}});
    // ItemNO 1 ties this row to the house row above, so it is written inside that T3. Its
    // attribute ItemNo="1" has the value of ItemNO and SEQ alike, so the golden text cannot tell
    // which of the two is used.
    AddPartnerRow("VUCTCOL4", {{"Customer", c},
                               {"MAWBNO", m},
                               {"ItemNO", 1},
                               {"SEQ", 1},
                               {"Length", 50.0},
                               {"LengthUnit", "CM"},
                               {"Width", 40.0},
                               {"WidthUnit", "CM"},
                               {"Height", 30.0},
                               {"HeightUnit", "CM"},
                               {"PackageQTY", 10.0},
                               {"PackageQTYUnit", "CTN"}});
    // The flight leaves one day after the waybill date, so the two dates cannot be swapped
    // unnoticed.
    AddPartnerRow("VUCTCOL5", {{"Customer", c},
                               {"MAWBNO", m},
                               {"ItemNO", 1},
                               {"TransportationSequence", "1"},
                               {"FlightNum", "CI5148"},
                               {"FlightDate", Day(2024, 3, 6)}});
  }

  // Sums over the whole table without a filter, which works because each table holds a single row.
  // SendTimes is set in VUCTCOL1 alone; the other rows leave it out, and they are still expected
  // to read 0 before sending and 1 after.
  std::int64_t SendTimes(const char* table) {
    return FirstNumber(std::string("Select Sum(`SendTimes`) From `") + table + "`");
  }

  // Customer and MAWBNO must match the stored rows. The third part is the consigner here, whereas
  // the shipping order tests put the house number there.
  std::vector<WaybillListEntry> entries = {{"PARTNER", "297-12345675", "CNR"}};
  TDateTime moment = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
  PartnerSendInput input;
};

TEST_P(WaybillMessageTest, WritesTheGoldenFileAndCountsEveryRowItCarries) {
  const PartnerSendResult sent = SendWaybillMessage(entries, input);
  ASSERT_TRUE(sent.Saved) << sent.Error;
  // The name is the message name, a dot and the 14-digit time stamp, so two messages sent in the
  // same second get the same path.
  EXPECT_EQ(sent.Path, Folder() + "VrundSender/CTCOL.20240305140709");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(sent.Path, bytes));
  std::string golden = kGoldenCTCOL;
  std::string expected;
  // The golden text has plain line feeds and the file is expected with CR LF, so each line feed is
  // widened before the comparison.
  for (char ch : golden) expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  // Since every byte counts, small irregularities are part of the expected format: T4 writes its
  // attribute as ItemNo and indents its children by two blanks, while T2, T3 and T5 use ItemNO and
  // four.
  EXPECT_EQ(bytes, expected);
  pugi::xml_document document;
  // Parsing the file shows that it is well-formed XML and that "TPE&amp;X" reads back as the
  // stored "TPE&X".
  ASSERT_TRUE(document.load_buffer(bytes.data(), bytes.size()));
  EXPECT_STREQ(document.child("CTCOL").child("MessageBody").child("T1").child_value("Original"), "TPE&X");

  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("檔案已存檔。"), std::string::npos);
  // The sender's role is remembered after a successful save; the failure test expects the setting
  // to stay empty.
  EXPECT_EQ(Global.Settings.Text("VrundSendRole"), "SND");
  for (const char* table : {"VUCTCOL1", "VUCTCOL2", "VUCTCOL3", "VUCTCOL4", "VUCTCOL5"})
    EXPECT_EQ(SendTimes(table), 1) << table;

  // A second message of the same second must not replace the first.
  const PartnerSendResult again = SendWaybillMessage(entries, input);
  EXPECT_FALSE(again.Saved);
  EXPECT_EQ(SendTimes("VUCTCOL1"), 1);
  std::string still;
  ASSERT_TRUE(ReadWholeFile(sent.Path, still));
  EXPECT_EQ(still, bytes);
}

TEST_P(WaybillMessageTest, AFailedSaveLeavesTheCountersAsTheyWere) {
  // This folder does not exist, so the save has to fail after the waybill has been stored and is
  // ready to send.
  Global.Settings.Texts["VrundSenderPath"] = Folder() + "Removed";
  const PartnerSendResult sent = SendWaybillMessage(entries, input);
  EXPECT_FALSE(sent.Saved);
  EXPECT_FALSE(sent.Error.empty());
  // The counters must not run ahead of the files: a row counted as sent without a file would be
  // passed over by a later run with NotSentOnly.
  for (const char* table : {"VUCTCOL1", "VUCTCOL2", "VUCTCOL3", "VUCTCOL4", "VUCTCOL5"})
    EXPECT_EQ(SendTimes(table), 0) << table;
  // The user gets exactly one message, of the error type, besides the text returned in sent.Error.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);
  EXPECT_EQ(Global.Settings.Text("VrundSendRole"), "");
}

TEST_P(WaybillMessageTest, TheFilterAndTheRateClassDecideWhatIsWritten) {
  PartnerMessage message("CTCOL");
  SendCounters counters;
  input.NotSentOnly = true;
  // One statement prepares both halves of the test: SendTimes 1 makes the waybill count as sent,
  // and rate class S with an empty ComItemNo prepares the check of the tag further down.
  db->Conn().Execute("Update `VUCTCOL1` Set `SendTimes` = 1, `RateClass` = 'S', `ComItemNo` = NULL");
  EXPECT_FALSE(WriteWaybillRecord(message, counters, entries[0], input));
  // A waybill that is not stored gives false as well, and neither refusal may leave a line in the
  // message.
  EXPECT_FALSE(WriteWaybillRecord(message, counters, {"PARTNER", "OTHER", ""}, input));
  EXPECT_TRUE(message.Lines().empty());
  input.NotSentOnly = false;
  ASSERT_TRUE(WriteWaybillRecord(message, counters, entries[0], input));
  // With rate class S the ComItemNo tag is written even though its value is NULL, as an empty
  // element. With class Q the golden text leaves the tag out although the value is 9999.
  bool comItem = false;
  for (const std::string& line : message.Lines())
    comItem = comItem || line == "            <CustomizeTag TagName=\"ComItemNo\"></CustomizeTag>";
  EXPECT_TRUE(comItem);
}

TEST(WaybillListEntryTest, EntriesRoundTripThroughTheirColumns) {
  // Each of the three parts is padded to 21 characters, 63 in all, so the number starts at
  // position 21 and the consigner at 42.
  const std::string text = FormatWaybillListEntry({"PARTNER", "297-12345675", "CNR"}, 21);
  EXPECT_EQ(text.substr(21, 12), "297-12345675");
  EXPECT_EQ(text.size(), 63u);
  // Parsing is given no width and must remove the padding: "PARTNER" comes back without its 14
  // blanks.
  const WaybillListEntry back = ParseWaybillListEntry(text);
  EXPECT_EQ(back.Customer, "PARTNER");
  EXPECT_EQ(back.MAWBNO, "297-12345675");
  EXPECT_EQ(back.Third, "CNR");
}

// The message must come out the same from either engine, since both runs are compared with one
// golden text.
INSTANTIATE_TEST_SUITE_P(Engines, WaybillMessageTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
