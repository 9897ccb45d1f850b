/*
 * Runs the NX603 data check and XML writer, first against one complete expected message and then
 * by version and by rule. SetUp fills the header and one item of two rows for version 01.22.01,
 * and the golden test depends on exactly those values. The other tests add or change a few values
 * on top of them and look for single texts. The last test calls the writer directly, to see what
 * it reports when its tables cannot be read.
 */
#include "edi/singlewindow/messages/NX603Message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/singlewindow/messages/InspectionMessageTest.h"

namespace vyr {
namespace {

// The values in SetUp are tied to the golden message below: changing one of them here usually
// means changing the expected XML as well.
class NX603MessageTest : public test::InspectionMessageTest {
 protected:
  void SetUp() override {
    InspectionMessageTest::SetUp();
    Start(CheckNX603Data, WriteNX603XML,
          {"VYR02", "VYR06", "VYR26", "VYR43", "VYR47", "VYR48", "VYR101", "VYR101N", "VYR111", "VYR113",
           "VYR116", "Port"});
    Version("01.22.01");
    // Several values are reshaped on their way out. Dates turn from 2026/12/10 into 2026-12-10,
    // and "CSQU3054383  22G1" gives only CSQU3054383 as the equipment ID. The two blanks inside
    // entry 16004 are kept. Entries 21149 and 21159 are the code and the value of spare pair 10,
    // written together as one AdditionalInformation.
    Entries({{15274, "2209913100261213000B"},
             {15272, "9"},
             {16004, "AA  15123456789"},
             {16000, "G1"},
             {16028, "2026/12/10"},
             {16022, "2026/12/01"},
             {16009, "1234"},
             {16055, "VESSEL1"},
             {16056, "0012E"},
             {16030, "C2001"},
             {16052, "JPTYO"},
             {16006, "MAWB1"},
             {10888, "CSQU3054383  22G1"},
             {21149, "A"},
             {21159, "SPARE TEN"},
             {13100, "22099131"},
             {13102, "58"},
             {13096, "ACME"},
             {13092, "甲公司"},
             {13094, "台北市"},
             {21120, "01"},
             {21128, "Y"},
             {21130, "A1"},
             {21132, "1"},
             {21080, "乙公司"},
             {21082, "22099131"},
             {21084, "B CO"},
             {21086, "58"},
             {21088, "新北市"},
             {21090, "02-1234"}});
    // Fields 17 and 231 hold a number and a unit in one text: "100 PCE" is written as
    // TariffQuantity 100 with unit PCE, and "2 CTN" as QuantityQuantity 2 with type CTN. The
    // second row carries no item number, only a lot number, so it continues item 1 and adds a
    // second tw_ShippingIdentification instead of a new goods item.
    Rows({{{1, "1"},
           {271, "1"},
           {26, "MEDI"},
           {170, "口罩"},
           {131, "MASK"},
           {9, "63079010001"},
           {210, "1MM"},
           {8, "2"},
           {17, "100 PCE"},
           {231, "2 CTN"},
           {225, "MAKER"},
           {12, "JP"},
           {260, "12345678901234"},
           {261, "22099131"},
           {262, "58"},
           {238, "L1"},
           {239, "2028/01/01"},
           {240, "2026/11/01"}},
          {{238, "L2"}}});
  }
};

// Guards what the searches for single texts cannot see: the order of the elements, their nesting
// and indentation, and that an element without a value is left out. The second
// tw_ShippingIdentification shows the last point, as it holds a lot number and no empty dates.
TEST_F(NX603MessageTest, GoldenMessage) {
  // The comparison is exact, including the four-blank indentation and the line break after the
  // closing Declaration tag. The raw string has to start right behind its opening bracket, since a
  // line break there would become part of the expected text. Currency TWD with rate 1 is expected
  // although the lists in SetUp name no currency.
  EXPECT_EQ(XmlText(), R"(<?xml version="1.0" encoding="UTF-8"?>
<Declaration xmlns="urn:wco:datamodel:TW:NX603:R-02-00" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:wco:datamodel:TW:NX603:R-02-00 NX603.xsd">
    <FunctionalReferenceID>2209913100261213000B</FunctionalReferenceID>
    <FunctionCode>9</FunctionCode>
    <ID>AA  15123456789</ID>
    <TypeCode>G1</TypeCode>
    <BorderTransportMeans>
        <ArrivalDateTime>2026-12-10</ArrivalDateTime>
        <TypeCode>1</TypeCode>
    </BorderTransportMeans>
    <CurrencyExchange>
        <CurrencyTypeCode>TWD</CurrencyTypeCode>
        <RateNumeric>1</RateNumeric>
    </CurrencyExchange>
    <GoodsShipment>
        <ExitDateTime>2026-12-01</ExitDateTime>
        <Consignment>
            <tw_ManifestSerialNumber>1234</tw_ManifestSerialNumber>
            <AdditionalInformation>
                <StatementCode>A</StatementCode>
                <StatementDescription>SPARE TEN</StatementDescription>
            </AdditionalInformation>
            <BorderTransportMeans>
                <ID>VESSEL1</ID>
                <JourneyID>0012E</JourneyID>
            </BorderTransportMeans>
            <GoodsLocation>
                <ID>C2001</ID>
            </GoodsLocation>
            <LoadingLocation>
                <ID>JPTYO</ID>
            </LoadingLocation>
            <TransportContractDocument>
                <ID>MAWB1</ID>
                <TypeCode>704</TypeCode>
            </TransportContractDocument>
            <TransportEquipment>
                <ID>CSQU3054383</ID>
            </TransportEquipment>
        </Consignment>
        <GovernmentAgencyGoodsItem>
            <SequenceNumeric>1</SequenceNumeric>
            <Commodity>
                <Name>MEDI</Name>
                <tw_ChineseDescription>口罩</tw_ChineseDescription>
                <tw_EnglishDescription>MASK</tw_EnglishDescription>
                <Classification>
                    <ID>63079010001</ID>
                </Classification>
                <Constituent>
                    <tw_Thickness>1MM</tw_Thickness>
                </Constituent>
            </Commodity>
            <GoodsMeasure>
                <NetWeightMeasure>2</NetWeightMeasure>
                <TariffQuantity>100</TariffQuantity>
                <tw_UnitCode>PCE</tw_UnitCode>
            </GoodsMeasure>
            <Manufacturer>
                <Name>MAKER</Name>
            </Manufacturer>
            <Origin>
                <CountryCode>JP</CountryCode>
            </Origin>
            <Packaging>
                <QuantityQuantity>2</QuantityQuantity>
                <TypeCode>CTN</TypeCode>
            </Packaging>
            <tw_MedicalInstrument>
                <tw_LPCOID>12345678901234</tw_LPCOID>
                <LPCOAuthorizedParty>
                    <ID>22099131</ID>
                    <tw_TypeCode>58</tw_TypeCode>
                </LPCOAuthorizedParty>
            </tw_MedicalInstrument>
            <tw_ShippingIdentification>
                <tw_LotNumberID>L1</tw_LotNumberID>
                <tw_ProductBestBeforeDateTime>2028-01-01</tw_ProductBestBeforeDateTime>
                <tw_ProductManufacturedDate>2026-11-01</tw_ProductManufacturedDate>
            </tw_ShippingIdentification>
            <tw_ShippingIdentification>
                <tw_LotNumberID>L2</tw_LotNumberID>
            </tw_ShippingIdentification>
        </GovernmentAgencyGoodsItem>
    </GoodsShipment>
    <Importer>
        <ID>22099131</ID>
        <Name>ACME</Name>
        <tw_ChineseName>甲公司</tw_ChineseName>
        <tw_TypeCode>58</tw_TypeCode>
        <Address>
            <tw_ChineseLine>台北市</tw_ChineseLine>
        </Address>
    </Importer>
    <tw_Application>
        <tw_TypeCode>01</tw_TypeCode>
        <AdditionalInformation>
            <tw_ProvedPaper>Y</tw_ProvedPaper>
        </AdditionalInformation>
        <ContactOffice>
            <ID>A1</ID>
        </ContactOffice>
        <Payment>
            <MethodCode>1</MethodCode>
        </Payment>
        <tw_Declarer>
            <tw_ChineseName>乙公司</tw_ChineseName>
            <tw_ID>22099131</tw_ID>
            <tw_Name>B CO</tw_Name>
            <tw_TypeCode>58</tw_TypeCode>
            <Address>
                <tw_ChineseLine>新北市</tw_ChineseLine>
            </Address>
            <Communication>
                <ID>02-1234</ID>
                <TypeID>TE</TypeID>
            </Communication>
        </tw_Declarer>
    </tw_Application>
</Declaration>
)");
}

TEST_F(NX603MessageTest, VersionedElements) {
  // Two changes are covered. From 01.20.01 the elements marked Newer appear, and from 01.22.01 the
  // type code of the declaration is added. Version 01.21.09 proves that the second change does not
  // come early.
  const struct {
    const char* Version;
    const char* Revision;
    bool TypeCode, Newer;
  } cases[] = {{"01.19.01", "R-00-01", false, false},
               {"01.20.01", "R-01-00", false, true},
               {"01.21.09", "R-01-00", false, true},
               {"01.22.01", "R-02-00", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    Version(c.Version);
    const auto lines = Xml();
    EXPECT_TRUE(Has(lines, std::string("TW:NX603:") + c.Revision + "\""));
    // The value G1 is part of the search because other TypeCode elements, such as the 704 of the
    // transport document, are in the message too.
    EXPECT_EQ(Has(lines, "<TypeCode>G1<"), c.TypeCode);
    EXPECT_EQ(Has(lines, "<tw_ManifestSerialNumber>"), c.Newer);
    EXPECT_EQ(Has(lines, "<TransportEquipment>"), c.Newer);
    EXPECT_EQ(Has(lines, "<tw_EnglishDescription>"), c.Newer);
    // The element occurs at two levels: directly under Declaration with the arrival date, and
    // under Consignment with the vessel and voyage. Older versions have one of them, so a plain
    // search would not tell the difference.
    EXPECT_EQ(Count(lines, "<BorderTransportMeans>"), c.Newer ? 2 : 1);
    EXPECT_EQ(Has(lines, "<tw_ProductBestBeforeDateTime>"), c.Newer);
    // Both lot rows are written in each version listed; what the older one lacks is the
    // best-before date inside them.
    EXPECT_EQ(Count(lines, "<tw_ShippingIdentification>"), 2);
    EXPECT_TRUE(Has(lines, "<RateNumeric>1</RateNumeric>"));
  }
}

// Items numbered 1 and 3 give one ordering error; a two-character class
// code fails its pair, the value of pair 10 alone makes its class code
// required, and the blank thickness of the second block warns for it alone.
TEST_F(NX603MessageTest, ItemAndSpareRules) {
  // This row is added behind the item from SetUp. Field 271 is 3 where 2 is due, which gives the
  // ordering error, and field 210, the thickness, is left out.
  Rows({{{1, "2"}, {271, "3"}, {26, "B"}, {170, "乙"}, {131, "B"}}});
  // Pair 1 gets the code AB, one character too long, with the value ONE. Clearing 21149 takes away
  // the code of pair 10, while its value SPARE TEN remains in entry 21159 from SetUp.
  Entries({{21140, "AB"}, {21150, "ONE"}, {21149, ""}});
  const auto found = Findings();
  // Comparing whole texts and counting to exactly one also catches a rule that reports the same
  // error twice, for instance once per row.
  EXPECT_EQ(std::count(found.begin(), found.end(), "E:醫療項次沒有按順序排列，應該改 3 為 2。"), 1);
  EXPECT_EQ(std::count(found.begin(), found.end(), "E:共 2 個字，長度必須為 1 個字 !"), 1);
  // The continuation row from SetUp has no thickness either, yet one warning is expected, so the
  // rule must not ask for it on rows that merely continue an item.
  EXPECT_EQ(std::count(found.begin(), found.end(), "W:此項雖為非必填欄位，但如果有資料最好不要空白 !"), 1);
  // The report line is searched because it names the field with its pair number, which ties the
  // finding to pair 10 and not to the faulty pair 1.
  EXPECT_TRUE(Has(CheckLines(), "備用欄位類別代碼(10)"));
}

// A folder whose tables cannot be read gives no message at all, and the
// refusal names the tables.
TEST_F(NX603MessageTest, UnreadableTablesRefuseTheMessage) {
  std::vector<std::string> lines;
  WrittenMessage written;
  // The writer is called directly so that it can be given a folder without tables. It has three
  // ways to answer, and the test holds them together: it returns false, leaves the lines empty and
  // puts the reason in Refusal.
  EXPECT_FALSE(WriteNX603XML(Folder() + "missing/", lines, &written));
  EXPECT_TRUE(lines.empty());
  // The refusal is Big5 text and has to be converted before it can match the UTF-8 literal.
  EXPECT_EQ(Big5ToUtf8(written.Refusal), "資料表 Entry 或 Item 無法讀取，XML 訊息沒有產生 !");
}

}  // namespace
}  // namespace vyr
