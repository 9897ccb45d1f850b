/*
 * Tests the NX301 check and writer with a fixture that opens a run, answers for the plug-in
 * version and creates the code tables itself. Entries and rows go into the run's tables in Big5;
 * the writer and the check then read them through the folder, and their lines are converted to
 * UTF-8 before texts are compared. The tests cover escaping and refusal of control bytes, a
 * complete message, the elements that come with each version, the air codes, and the rules for
 * item numbers and labels. Cases within a test share the run, so whatever a case changes must be
 * replaced by the next.
 */
#include "edi/singlewindow/messages/NX301Message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/messages/CheckFindings.h"
#include "edi/singlewindow/messages/OpenRunTest.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/StrictXml.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Builds on OpenRunTest directly and therefore brings its own helpers for entries, rows and
// results. Unlike the helpers of the other message tests, Entry here stores its text unconverted.
class NX301MessageTest : public test::OpenRunTest {
 protected:
  // The order matters: the run must be open before entries can be written to its table, and the
  // main database must be registered before its code tables can be created.
  void SetUp() override {
    OpenRunTest::SetUp();
    OpenRun(290, 60);
    Version("01.24.01");
    // The code tables of the main database the rules look codes up in.
    DatabaseParams main;
    // Lies below the run's own folder, apart from the run's tables, and has to exist on disk
    // before tables are created in it.
    main.Folder = Folder() + "db/";
    std::filesystem::create_directories(FolderPath() / "db");
    RegisterDatabase("VYR", main);
    for (const char* name : {"VYR06", "VYR26", "VYR27", "VYR37", "VYR43", "VYR47", "VYR48", "VYR101",
                             "VYR101N", "VYR102", "VYR103", "VYR113", "VYR115", "VYR116", "Port"}) {
      // The tables get their two columns but no rows, so no code can be found in them. The tests
      // therefore pick findings by wording instead of expecting an empty list.
      TableDef codes;
      codes.Name = name;
      codes.Field("Type", FieldKind::String, 8).Field("Code", FieldKind::String, 8);
      FindDatabase("")->CreateTable(codes);
    }
    // The last entry holds label lines: status, year, track, first and last number. A line with a
    // blank status continues the label above it, so the three lines make two labels, the first
    // with two ranges. The third line has no numbers, and its detail is written without them.
    const std::pair<int, const char*> entries[] = {
        {15502, "2209913100261213000A"},
        {15500, "9"},
        {16004, "AA  15123456789"},
        {13134, "ABC1"},
        {16028, "2026/12/10"},
        {16022, "2026/12/01"},
        {16030, "C2001"},
        {16052, "JPTYO"},
        {16009, "1234"},
        {16055, "VESSEL1"},
        {16056, "0012E"},
        {16005, "123456"},
        {16006, "MAWB1"},
        {16008, "HAWB1"},
        {10888, "CSQU3054383  22G1"},
        {13100, "22099131"},
        {13102, "58"},
        {13096, "ACME & SONS"},
        {13092, "甲公司"},
        {13094, "台北市"},
        {15526, "請盡速"},
        {21056, "Y"},
        {15518, "A1"},
        {15530, "1"},
        {21080, "乙公司"},
        {21082, "22099131"},
        {21084, "B CO"},
        {21086, "58"},
        {21088, "新北市"},
        {21090, "02-1234"},
        {15554, "1 113 ABC 00000001 00000010\r\n  113 ABD 00000011 00000020\r\n2 113 XYZ"}};
    // The tables hold Big5 while this source is UTF-8. ASCII texts are the same in both, which is
    // why many calls to Entry need no conversion.
    for (const auto& [entry, text] : entries) Entry(entry, Utf8ToBig5(text));
  }
  // The lambda captures the text by value, since it is called long after the argument is gone.
  // Calling this again within a test switches the version for the checks and messages that follow.
  void Version(const std::string& version) {
    hooks.Install(&PlugInVersionHooks::Version, [version] { return version; });
  }
  // A failed ASSERT leaves just this helper, not the calling test, but the test is still marked as
  // failed.
  void Entry(int entry, const std::string& text) {
    ASSERT_TRUE(WriteEntryField(*run.EntryTable, entry, text));
  }
  // Rows of the item body: F1 the item mark, then field values.
  void Rows(const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    // Appends to whatever the body already holds. A row that leaves out F1 continues the item
    // above it, which is how further lots are entered.
    Table& body = *run.BodyTable;
    for (const auto& row : rows) {
      std::vector<std::pair<std::string, Variant>> values;
      for (const auto& [field, value] : row)
        values.emplace_back("F" + std::to_string(field), Variant(Utf8ToBig5(value)));
      test::AppendRow(body, values);
    }
  }
  // Writes the message, converts its lines in place and parses the joined text, so each test using
  // it also proves that the message is well formed. On a parse failure the whole text is shown.
  std::vector<std::string> Xml() {
    std::vector<std::string> lines;
    EXPECT_TRUE(WriteNX301XML(Folder(), lines));
    std::string text;
    for (std::string& line : lines) {
      // The conversion has to come before parsing: the message declares UTF-8, but the writer
      // returns Big5 lines.
      line = Big5ToUtf8(line);
      text += line + "\n";
    }
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str())) << text;
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
  // Counts lines, not occurrences. With an opening tag as the text, closing tags do not match
  // because of their slash.
  static int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }
  // The findings of a check whose wording starts with one of the texts
  // (UTF-8, from that text on).
  std::vector<std::string> CheckFindings(const std::vector<std::string>& texts) {
    std::vector<std::string> lines;
    // The check receives the folder and not the open run, and the run's error table is closed
    // ahead of every call, including repeated ones in a loop.
    CloseDXErrorTable(run);
    CheckNX301Data(Folder(), lines);
    return test::FindingsHolding(lines, texts);
  }
  // A member, so that it lives as long as the test and the installed version still answers when
  // the check or the writer asks for it.
  test::ScopedHooks hooks;
};

// Typed values holding the characters XML escapes, or looking like markup,
// come out as their own text in a message a strict parser reads; a control
// byte inside a value refuses the message, naming its field.
TEST_F(NX301MessageTest, TypedValuesCannotBreakTheMessage) {
  Entry(13096, "A&B <C> \"D\" 'E'");
  Entry(15526, "<!x>");
  // F192 must be filled, as an item without an inspection number would be left out and its two
  // descriptions never written.
  Rows({{{1, "1"}, {192, "1"}, {4, "<!x> & 'y'"}, {170, "<![CDATA[z]]>"}}});
  std::vector<std::string> lines;
  WrittenMessage written;
  ASSERT_TRUE(WriteNX301XML(Folder(), lines, &written));
  EXPECT_EQ(written.Refusal, "");
  test::ElementTexts texts;
  // Also collects the unescaped texts by element name, so the comparisons below see what a reader
  // of the message would get.
  EXPECT_EQ(test::StrictXmlError(lines, &texts), "");
  // Name is used by more than one party, hence Contains; the other elements occur once here and
  // are compared completely.
  EXPECT_THAT(texts["Name"], ::testing::Contains("A&B <C> \"D\" 'E'"));
  EXPECT_THAT(texts["StatementDescription"], ::testing::ElementsAre("<!x>"));
  EXPECT_THAT(texts["Description"], ::testing::ElementsAre("<!x> & 'y'"));
  EXPECT_THAT(texts["tw_ChineseDescription"], ::testing::ElementsAre("<![CDATA[z]]>"));

  // The hex escape ends after 1b because the next character is no hex digit.
  Entry(13094, Utf8ToBig5("台北\x1b市"));
  // Emptied so that the check below speaks for the refused call alone: a refusal must leave no
  // partial message behind.
  lines.clear();
  EXPECT_FALSE(WriteNX301XML(Folder(), lines, &written));
  EXPECT_TRUE(lines.empty());
  // The refusal names the entry, the element and the byte, and is in Big5 like the message lines.
  EXPECT_EQ(Big5ToUtf8(written.Refusal),
            "欄位 13094 <tw_ChineseLine> 的資料含有控制字元 (0x1B)，XML 訊息沒有產生 !");
}

TEST_F(NX301MessageTest, GoldenMessage) {
  // Four kinds of row: item 1 with all its values, a continuation row that adds lot L2 to it, item
  // 2 with a blank F192, and item 3. Item 2 is left out, and item 3 keeps the sequence number 3
  // from F1 although its F192 is 2.
  Rows({{{1, "1"},
         {192, "1"},
         {4, "BOLT"},
         {170, "螺栓"},
         {9, "73181500006"},
         {45, "1000"},
         {8, "12.5"},
         {17, "100 PCE"},
         {284, "100 PCE"},
         {285, "BS"},
         {225, "MAKER"},
         {12, "JP"},
         {238, "L1"},
         {240, "2026/11/01"}},
        {{238, "L2"}},
        {{1, "2"}, {192, ""}, {4, "NUT"}},
        {{1, "3"}, {192, "2"}, {4, "WASHER"}, {28, "STEEL"}, {231, "5 CTN"}}});
  const std::vector<std::string> lines = Xml();
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // Item 3 shows which groups are written even when empty, such as Classification, GoodsMeasure
  // and Origin, and which vanish, such as the licensing measure and the shipping identification.
  // Sea transport gives the codes 704 for the master and 714 for the house document. In a label
  // detail the end number comes before the start number.
  EXPECT_EQ(text, R"(<?xml version="1.0" encoding="UTF-8"?>
<Declaration xmlns="urn:wco:datamodel:TW:NX301:R-05-00" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:wco:datamodel:TW:NX301:R-05-00 NX301.xsd">
    <FunctionalReferenceID>2209913100261213000A</FunctionalReferenceID>
    <FunctionCode>9</FunctionCode>
    <ID>AA  15123456789</ID>
    <Agent>
        <ID>ABC</ID>
        <RoleCode>CB</RoleCode>
        <tw_SubBoxID>1</tw_SubBoxID>
    </Agent>
    <BorderTransportMeans>
        <ArrivalDateTime>2026-12-10</ArrivalDateTime>
        <TypeCode>1</TypeCode>
    </BorderTransportMeans>
    <CurrencyExchange>
        <CurrencyTypeCode>TWD</CurrencyTypeCode>
    </CurrencyExchange>
    <GoodsShipment>
        <ExitDateTime>2026-12-01</ExitDateTime>
        <Consignment>
            <tw_ManifestSerialNumber>1234</tw_ManifestSerialNumber>
            <BorderTransportMeans>
                <ID>VESSEL1</ID>
                <JourneyID>0012E</JourneyID>
                <tw_Registration>123456</tw_Registration>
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
            <TransportContractDocument>
                <ID>HAWB1</ID>
                <TypeCode>714</TypeCode>
            </TransportContractDocument>
            <TransportEquipment>
                <ID>CSQU3054383</ID>
            </TransportEquipment>
        </Consignment>
        <GovernmentAgencyGoodsItem>
            <SequenceNumeric>1</SequenceNumeric>
            <Commodity>
                <Description>BOLT</Description>
                <tw_ChineseDescription>螺栓</tw_ChineseDescription>
                <Classification>
                    <ID>73181500006</ID>
                </Classification>
                <DutyTaxFee>
                    <AdValoremTaxBaseAmount>1000</AdValoremTaxBaseAmount>
                </DutyTaxFee>
            </Commodity>
            <GoodsMeasure>
                <NetWeightMeasure>12.5</NetWeightMeasure>
                <TariffQuantity>100</TariffQuantity>
                <tw_UnitCode>PCE</tw_UnitCode>
            </GoodsMeasure>
            <Manufacturer>
                <Name>MAKER</Name>
            </Manufacturer>
            <Origin>
                <CountryCode>JP</CountryCode>
            </Origin>
            <tw_GoodsLicensingStatisticalMeasure>
                <tw_LicensingQuantity>100</tw_LicensingQuantity>
                <tw_StatisticalUnitCode>PCE</tw_StatisticalUnitCode>
                <ResponsibleGovernmentAgency>
                    <ID>BS</ID>
                </ResponsibleGovernmentAgency>
            </tw_GoodsLicensingStatisticalMeasure>
            <tw_ShippingIdentification>
                <tw_LotNumberID>L1</tw_LotNumberID>
                <tw_ProductManufacturedDate>2026-11-01</tw_ProductManufacturedDate>
            </tw_ShippingIdentification>
            <tw_ShippingIdentification>
                <tw_LotNumberID>L2</tw_LotNumberID>
            </tw_ShippingIdentification>
        </GovernmentAgencyGoodsItem>
        <GovernmentAgencyGoodsItem>
            <SequenceNumeric>3</SequenceNumeric>
            <Commodity>
                <Description>WASHER</Description>
                <Classification>
                </Classification>
                <Constituent>
                    <ElementDescription>STEEL</ElementDescription>
                </Constituent>
                <DutyTaxFee>
                </DutyTaxFee>
            </Commodity>
            <GoodsMeasure>
            </GoodsMeasure>
            <Manufacturer>
            </Manufacturer>
            <Origin>
            </Origin>
            <Packaging>
                <QuantityQuantity>5</QuantityQuantity>
                <TypeCode>CTN</TypeCode>
            </Packaging>
        </GovernmentAgencyGoodsItem>
    </GoodsShipment>
    <Importer>
        <ID>22099131</ID>
        <Name>ACME &amp; SONS</Name>
        <tw_ChineseName>甲公司</tw_ChineseName>
        <tw_TypeCode>58</tw_TypeCode>
        <Address>
            <tw_ChineseLine>台北市</tw_ChineseLine>
        </Address>
    </Importer>
    <tw_Application>
        <AdditionalInformation>
            <StatementDescription>請盡速</StatementDescription>
            <tw_ElectronicReceipt>Y</tw_ElectronicReceipt>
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
        <tw_Label>
            <Status>
                <NameCode>1</NameCode>
            </Status>
            <tw_LabelDetail>
                <tw_EndNumber>00000010</tw_EndNumber>
                <tw_StartNumber>00000001</tw_StartNumber>
                <tw_Track>ABC</tw_Track>
                <tw_Year>113</tw_Year>
            </tw_LabelDetail>
            <tw_LabelDetail>
                <tw_EndNumber>00000020</tw_EndNumber>
                <tw_StartNumber>00000011</tw_StartNumber>
                <tw_Track>ABD</tw_Track>
                <tw_Year>113</tw_Year>
            </tw_LabelDetail>
        </tw_Label>
        <tw_Label>
            <Status>
                <NameCode>2</NameCode>
            </Status>
            <tw_LabelDetail>
                <tw_Track>XYZ</tw_Track>
                <tw_Year>113</tw_Year>
            </tw_LabelDetail>
        </tw_Label>
    </tw_Application>
</Declaration>
)");
}

TEST_F(NX301MessageTest, RevisionsAndVersionedElements) {
  // The blank lot in the middle must be skipped without ending the list: from 01.23.01 on, L1 and
  // L3 are both written, while earlier versions stop at L1.
  Rows({{{1, "1"}, {192, "1"}, {185, "BOX"}, {238, "L1"}}, {{238, ""}}, {{238, "L3"}}});
  const struct {
    const char* Version;
    const char* Revision;
    // Exit also stands for the packing method and Manifest for the container and the second
    // transport block, because these appear in the same versions. Year tells tw_Year from the
    // older tw_YearNumeric.
    bool Exit, Manifest, TwoLots, Year;
  } cases[] = {
      {"01.00.24", "R-00-03", false, false, false, false},
      {"01.00.25", "R-00-04", false, false, false, false},
      {"01.09.06", "R-00-04", false, false, false, false},
      {"01.09.07", "R-01-00", true, false, false, true},
      {"01.11.01", "R-02-00", true, false, false, true},
      {"01.20.01", "R-03-00", true, false, false, true},
      {"01.23.01", "R-04-00", true, false, true, true},
      {"01.23.09", "R-04-00", true, false, true, true},
      {"01.24.01", "R-05-00", true, true, true, true},
  };
  // Several cases sit on both sides of a change: 01.09.06 still gives R-00-04 and 01.09.07 gives
  // R-01-00. Rows and entries stay the same throughout, so any difference comes from the version.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    Version(c.Version);
    const auto lines = Xml();
    EXPECT_TRUE(Has(lines, std::string("TW:NX301:") + c.Revision + "\""));
    EXPECT_EQ(Has(lines, "<ExitDateTime>"), c.Exit);
    EXPECT_EQ(Has(lines, "<PackingMethodDescription>BOX<"), c.Exit);
    EXPECT_EQ(Has(lines, "<tw_ManifestSerialNumber>"), c.Manifest);
    EXPECT_EQ(Has(lines, "<TransportEquipment>"), c.Manifest);
    // One block stands directly under the declaration in every version; the newest adds another
    // inside the consignment for vessel, voyage and registration.
    EXPECT_EQ(Count(lines, "<BorderTransportMeans>"), c.Manifest ? 2 : 1);
    EXPECT_EQ(Count(lines, "<tw_ShippingIdentification>"), c.TwoLots ? 2 : 1);
    EXPECT_EQ(Has(lines, "<tw_LotNumberID>L1<"), true);
    EXPECT_EQ(Has(lines, "<tw_LotNumberID>L3<"), c.TwoLots);
    EXPECT_EQ(Has(lines, "<tw_Year>"), c.Year);
    // Exactly one of the two year elements is written, so a message with both or neither fails.
    EXPECT_EQ(Has(lines, "<tw_YearNumeric>"), !c.Year);
  }
}

// Air transport changes three codes against the golden message: the border transport type from 1
// to 4, the master document from 704 to 741 and the house document from 714 to 703.
TEST_F(NX301MessageTest, AirModeCodes) {
  Global.AirMode = true;
  Global.SeaMode = false;
  const auto lines = Xml();
  EXPECT_TRUE(Has(lines, "        <TypeCode>4</TypeCode>"));
  EXPECT_TRUE(Has(lines, "<TypeCode>741</TypeCode>"));
  EXPECT_TRUE(Has(lines, "<TypeCode>703</TypeCode>"));
  EXPECT_FALSE(Has(lines, "<TypeCode>704</TypeCode>"));
}

TEST_F(NX301MessageTest, ItemNumbering) {
  const struct {
    // The F192 value of each row, in order. With 1, 3, 5 just the first gap is reported, as 3
    // should be 2, and all three items are still written. A blank between 1 and 2 is skipped and
    // does not break the sequence. A body without rows and one with blank numbers alone give the
    // same finding.
    std::vector<const char*> Numbers;
    std::vector<std::string> Found;
    int Written;
  } cases[] = {
      {{"", ""}, {"表身資料必須填報，檢驗項次也須填寫 !"}, 0},
      {{}, {"表身資料必須填報，檢驗項次也須填寫 !"}, 0},
      {{"1", "3", "5"}, {"檢驗項次沒有按順序排列，應該改 3 為 2。"}, 3},
      {{"1", "0", "X", "2"}, {"檢驗項次應該是一個整數值 !"}, 2},
      {{"1", "", "2"}, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Numbers.size());
    // The rows of the previous case are removed through the database, and the run's body table is
    // then closed and opened again before new rows are appended to it.
    FindDatabase(Folder())->EmptyTable("Item");
    run.BodyTable->Close();
    run.BodyTable->Open();
    int item = 0;
    // F1 counts on for every row, whatever F192 holds, so a finding must come from the inspection
    // number and not from the item number.
    for (const char* number : c.Numbers) Rows({{{1, std::to_string(++item)}, {192, number}, {4, "GOODS"}}});
    EXPECT_EQ(CheckFindings({"檢驗項次沒有", "檢驗項次應該", "表身資料必須"}), c.Found);
    // Findings do not stop the writer: the message is produced even for a body with wrong numbers,
    // just with fewer items.
    EXPECT_EQ(Count(Xml(), "<GovernmentAgencyGoodsItem>"), c.Written);
  }
}

TEST_F(NX301MessageTest, LabelRules) {
  const struct {
    // The columns are fixed: in the third case an extra space after the seven-digit number keeps
    // the last number in its place, so the length is the one thing wrong. The second case has a
    // blank status on the first line, where there is no label above to continue.
    const char* Labels;
    std::vector<std::string> Found;
  } cases[] = {
      {"1 113 ABC 00000001 00000010", {}},
      {"  113 ABC 00000001 00000010", {"需填入登錄狀態 !"}},
      {"1 113 ABC 0000001  00000010", {"共 7 個字，長度必須為 8 個字 !"}},
      {"", {"登錄狀態不可空白 !"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Labels);
    Entry(15554, c.Labels);
    EXPECT_EQ(CheckFindings({"需填入登錄狀態", "共 7 個字", "登錄狀態不可空白"}), c.Found);
  }
}

}  // namespace
}  // namespace vyr
