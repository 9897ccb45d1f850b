/*
 * Tests the check and the writer of the NX301_AX message on one sound declaration with a single
 * item. The writer's output is first compared as a whole text; the other tests change the version
 * or a few entries and look for particular elements or findings. SetUp must leave the declaration
 * sound, because the rule cases count findings by wording and would pick up a defect of the base
 * data as well. Tests that loop over cases put changed entries back before the next case starts.
 */
#include "edi/singlewindow/messages/NX301AXMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/singlewindow/messages/InspectionMessageTest.h"

namespace vyr {
namespace {

class NX301AXMessageTest : public test::InspectionMessageTest {
 protected:
  // The base fixture is set up before Start, and the version, entries and rows follow it. Every
  // value set here feeds the exact text in GoldenMessage, so a change to one may need the same
  // change there.
  void SetUp() override {
    InspectionMessageTest::SetUp();
    Start(CheckNX3AXData, WriteNX301AXXML,
          {"VYR06", "VYR26", "VYR27", "VYR43", "VYR47", "VYR48", "VYR101", "VYR101N", "VYR108", "VYR113",
           "VYR115", "VYR116", "Port"});
    // The version decides the schema revision: 01.25.01 gives R-01-00 and the bulk port code, as
    // RevisionAndBulkPortCode shows.
    Version("01.25.01");
    // Some entries hold two values in one text, which the message splits: ABC1 in 13134 becomes
    // agent ABC with sub-box 1, and the container text becomes the ID CSQU3054383 and the
    // characteristic code 22G1. The container stands in both 10888 and 16070, but one
    // TransportEquipment is written.
    Entries({{15502, "2209913100261213000A"},
             {15500, "9"},
             {16004, "AA  1512345678"},
             {13134, "ABC1"},
             {16028, "2026/12/10"},
             {21687, "FEEDCO"},
             {21683, "US"},
             {15561, "M01"},
             {15562, "FEED MILL"},
             {15543, "CA"},
             {15563, "555-1234"},
             {10012, "USD"},
             {16055, "VESSEL1"},
             {16056, "0012E"},
             {16030, "C2001"},
             {16006, "MAWB1"},
             {10888, "CSQU3054383  22G1"},
             {16070, "CSQU3054383  22G1"},
             {13100, "22099131"},
             {13102, "58"},
             {13096, "ACME & SONS"},
             {13092, "甲公司"},
             {13098, "1 ROAD"},
             {13094, "台北市"},
             {13104, "02-1234"},
             {21680, "BULK0000000001"},
             {21685, "1"},
             {21056, "Y"},
             {15518, "A1"},
             {15530, "1"},
             {15546, "2026/12/20"},
             {15548, "1"}});
    // One item in three rows: the first has the item number and the mark in F132, the next two
    // have just lot values. The golden message shows lot L1 alone, so L2 and L3 prove that the
    // continuation rows add neither an item nor a further lot.
    Rows({{{1, "1"},
           {132, "1"},
           {4, "CORN"},
           {170, "玉米"},
           {9, "10059000002"},
           {185, "BAG"},
           {45, "1000"},
           {8, "12.5"},
           {17, "100 KGM"},
           {238, "L1"},
           {239, "2027/06/01"},
           {240, "2026/11/01"}},
          {{238, "L2"}, {239, "2027/07/01"}},
          {{238, "L3"}}});
  }
};

// Compares the complete text, so element order, indentation, omitted groups and the final line
// break all count. It also pins the conversions: 2026/12/10 becomes 2026-12-10, "100 KGM" becomes
// quantity 100 and unit KGM, the ampersand in the importer's name is escaped, and the double space
// inside the declaration number is kept. The currency reads TWD although entry 10012 holds USD.
TEST_F(NX301AXMessageTest, GoldenMessage) {
  EXPECT_EQ(XmlText(), R"(<?xml version="1.0" encoding="UTF-8"?>
<Declaration xmlns="urn:wco:datamodel:TW:NX301_AX:R-01-00" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:wco:datamodel:TW:NX301_AX:R-01-00 NX301_AX.xsd">
    <FunctionalReferenceID>2209913100261213000A</FunctionalReferenceID>
    <FunctionCode>9</FunctionCode>
    <ID>AA  1512345678</ID>
    <Agent>
        <ID>ABC</ID>
        <RoleCode>CB</RoleCode>
        <tw_SubBoxID>1</tw_SubBoxID>
    </Agent>
    <BorderTransportMeans>
        <ArrivalDateTime>2026-12-10</ArrivalDateTime>
        <TypeCode>1</TypeCode>
    </BorderTransportMeans>
    <Consignment>
        <ConsignmentItem>
            <Commodity>
                <Name>FEEDCO</Name>
            </Commodity>
            <Origin>
                <CountryCode>US</CountryCode>
            </Origin>
        </ConsignmentItem>
        <GovernmentAgencyGoodsItem>
            <Manufacturer>
                <ID>M01</ID>
                <Name>FEED MILL</Name>
                <Address>
                    <CountrySubDivisionID>CA</CountrySubDivisionID>
                </Address>
                <Communication>
                    <ID>555-1234</ID>
                    <TypeID>TE</TypeID>
                </Communication>
            </Manufacturer>
        </GovernmentAgencyGoodsItem>
    </Consignment>
    <CurrencyExchange>
        <CurrencyTypeCode>TWD</CurrencyTypeCode>
    </CurrencyExchange>
    <GoodsShipment>
        <Consignment>
            <BorderTransportMeans>
                <ID>VESSEL1</ID>
                <JourneyID>0012E</JourneyID>
            </BorderTransportMeans>
            <GoodsLocation>
                <ID>C2001</ID>
            </GoodsLocation>
            <TransportContractDocument>
                <ID>MAWB1</ID>
                <TypeCode>704</TypeCode>
            </TransportContractDocument>
            <TransportEquipment>
                <CharacteristicCode>22G1</CharacteristicCode>
                <ID>CSQU3054383</ID>
            </TransportEquipment>
        </Consignment>
        <GovernmentAgencyGoodsItem>
            <SequenceNumeric>1</SequenceNumeric>
            <Commodity>
                <Description>CORN</Description>
                <tw_ChineseDescription>玉米</tw_ChineseDescription>
                <Classification>
                    <ID>10059000002</ID>
                </Classification>
                <CommodityRelatedPackaging>
                    <PackingMethodDescription>BAG</PackingMethodDescription>
                </CommodityRelatedPackaging>
                <DutyTaxFee>
                    <AdValoremTaxBaseAmount>1000</AdValoremTaxBaseAmount>
                </DutyTaxFee>
            </Commodity>
            <GoodsMeasure>
                <NetWeightMeasure>12.5</NetWeightMeasure>
                <TariffQuantity>100</TariffQuantity>
                <tw_UnitCode>KGM</tw_UnitCode>
            </GoodsMeasure>
            <tw_ShippingIdentification>
                <tw_LotNumberID>L1</tw_LotNumberID>
                <tw_ProductBestBeforeDateTime>2027-06-01</tw_ProductBestBeforeDateTime>
                <tw_ProductManufacturedDate>2026-11-01</tw_ProductManufacturedDate>
            </tw_ShippingIdentification>
        </GovernmentAgencyGoodsItem>
    </GoodsShipment>
    <Importer>
        <ID>22099131</ID>
        <Name>ACME &amp; SONS</Name>
        <tw_ChineseName>甲公司</tw_ChineseName>
        <tw_TypeCode>58</tw_TypeCode>
        <Address>
            <Line>1 ROAD</Line>
            <tw_ChineseLine>台北市</tw_ChineseLine>
        </Address>
        <Communication>
            <ID>02-1234</ID>
            <TypeID>TE</TypeID>
        </Communication>
    </Importer>
    <tw_Application>
        <AdditionalInformation>
            <tw_BulkApplicationID>BULK0000000001</tw_BulkApplicationID>
            <tw_BulkPortCode>1</tw_BulkPortCode>
            <tw_ElectronicReceipt>Y</tw_ElectronicReceipt>
        </AdditionalInformation>
        <ContactOffice>
            <ID>A1</ID>
        </ContactOffice>
        <Payment>
            <MethodCode>1</MethodCode>
        </Payment>
        <tw_Appointment>
            <tw_ReservationDate>2026-12-20</tw_ReservationDate>
            <tw_ReservationPeriodCode>1</tw_ReservationPeriodCode>
        </tw_Appointment>
    </tw_Application>
</Declaration>
)");
}

// Two neighbouring versions mark the point where the revision changes and the bulk port code comes
// in. The element and the rule on its value must appear together: the older version neither writes
// 21685 nor complains about it.
TEST_F(NX301AXMessageTest, RevisionAndBulkPortCode) {
  const struct {
    const char* Version;
    const char* Revision;
    // True where the version both writes the bulk port code and checks it.
    bool PortCode;
  } cases[] = {{"01.25.00", "R-00-01", false}, {"01.25.01", "R-01-00", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    Version(c.Version);
    const auto lines = Xml();
    EXPECT_TRUE(Has(lines, std::string("TW:NX301_AX:") + c.Revision + "\""));
    EXPECT_EQ(Has(lines, "<tw_BulkPortCode>"), c.PortCode);
    // 5 is not among 0/1/2/9, so the newer version gives one finding and the older one none.
    Entry(21685, "5");
    EXPECT_EQ(CheckFindings({"字串必須為 0/1/2/9"}).size(), c.PortCode ? 1U : 0U);
    // Restores an accepted code, because the next case expects to find the sound declaration
    // again.
    Entry(21685, "1");
  }
}

// Each case changes some entries of the sound declaration and expects the
// findings holding the listed wordings (E: an error, W: a warning).
TEST_F(NX301AXMessageTest, PartyAndApplicationRules) {
  const struct {
    const char* Name;
    // Entry numbers with their new texts; an empty text blanks the entry. Entries not listed keep
    // the values from SetUp.
    std::vector<std::pair<int, const char*>> Changes;
    // A wording listed several times must be found exactly that many times, as with the three
    // blank-field errors of the agent case.
    std::vector<std::string> Found;
  } cases[] = {
      {"blank voyage warns only", {{16056, ""}}, {"W:此項資料不可為空白 !"}},
      {"seller without country or address",
       {{11150, "SELLER"}},
       {"E:出口人(或賣方)國家代碼及英文地址不能空白 !"}},
      {"agent telephone alone runs the agent rules",
       {{15202, "02-5555"}},
       {"E:此項資料不可為空白 !", "E:此項資料不可為空白 !", "E:此項資料不可為空白 !"}},
      {"no appointment", {{15546, ""}, {15548, ""}}, {"W:預約日期及時段必須輸入 !"}},
      {"no telephone nor e-mail", {{13104, ""}}, {"E:進口人(納稅義務人)電話及電子郵件不能皆為空白 !"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Holds the earlier texts of the changed entries, so that the cases do not depend on their
    // order.
    std::vector<std::pair<int, std::string>> before;
    for (const auto& [entry, text] : c.Changes) {
      // The old text has to be read before Entry overwrites it on the next line.
      before.emplace_back(entry, ReadEntryField(*run.EntryTable, entry));
      Entry(entry, text);
    }
    const std::vector<std::string> found = Findings();
    // Further findings are allowed here, and a repeated wording needs as many separate matches.
    // This alone would accept a fourth copy of an error listed three times.
    EXPECT_THAT(found, ::testing::IsSupersetOf(c.Found));
    // Turns the lower bound above into an exact count. With three equal wordings the same
    // comparison simply runs three times.
    for (const std::string& finding : c.Found)
      EXPECT_EQ(std::count(found.begin(), found.end(), finding),
                std::count(c.Found.begin(), c.Found.end(), finding));
    // The texts go back as they were read, without passing through Entry. A failed write stops the
    // test, since the following cases would start from a changed declaration.
    for (const auto& [entry, text] : before) ASSERT_TRUE(WriteEntryField(*run.EntryTable, entry, text));
  }
}

// With date and period both blank the whole group disappears rather than being written empty. The
// check still warns about the same input, as the "no appointment" case above shows.
TEST_F(NX301AXMessageTest, NoAppointmentNoGroup) {
  Entries({{15546, ""}, {15548, ""}});
  EXPECT_FALSE(Has(Xml(), "<tw_Appointment>"));
}

}  // namespace
}  // namespace vyr
