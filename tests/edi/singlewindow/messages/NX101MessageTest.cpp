/*
 * Checks the NX101 certificate message from both sides: the findings of CheckNX101Data and the XML
 * of WriteNX101XML. Both read the data from the work folder, so a test writes its header entries
 * and item rows first and then calls Xml or CheckFindings. SetUp stores a complete set of header
 * entries, and each test overwrites just the ones it is about. The role, the long-name switch and
 * the plug-in version are set outside the folder and also steer the result.
 */
#include "edi/singlewindow/messages/NX101Message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/messages/CheckFindings.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/StrictXml.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// A manufacturer record as the entry keeps it: English name, Chinese name,
// business id, telephone, e-mail, main mark and identity code at their columns.
std::string Maker(const std::string& english, const std::string& chinese, const std::string& id,
                  const std::string& phone, const std::string& mail, const std::string& mark,
                  const std::string& code) {
  // The record has fixed columns counted in bytes from 1, so each text overwrites blanks at from -
  // 1 and the length stays 1033. The code starts at 1031, which leaves room for exactly three
  // bytes such as ZZZ. Chinese texts go in as Big5 because the columns count Big5 bytes.
  std::string record(1033, ' ');
  const auto put = [&](int from, const std::string& text) { record.replace(from - 1, text.size(), text); };
  put(1, english);
  put(222, Utf8ToBig5(chinese));
  // Each maker gets this address, which is why it also appears for the second manufacturer of the
  // golden message.
  put(443, Utf8ToBig5("台北市"));
  put(885, id);
  put(936, phone);
  put(978, mail);
  put(1029, mark);
  put(1031, code);
  return record;
}

class NX101MessageTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    // The item marks are in F1 here; the role has to say so before the body is read.
    Global.Roles.IV[0] = "F1";
    test::CreateEntry(Folder());
    TableDef body;
    body.Name = "eTrade";
    // Tests address columns by number, up to 294, and a width of 300 lets a goods name row of 250
    // characters fit.
    for (int i = 1; i <= 300; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 300);
    test::CreateWorkTable(Folder(), body);
    DatabaseParams main;
    main.Folder = Folder() + "db/";
    // The main database gets a folder of its own below the work folder, made before any table is
    // created in it.
    std::filesystem::create_directories(FolderPath() / "db");
    RegisterDatabase("VYR", main);
    for (const char* name : {"VYR06", "VYR26", "VYR27", "VYR111", "VYR123", "VYR124", "VYR125", "VYR126",
                             "VYR127", "Port", "PortCN", "CNCode", "ECFAUnit"}) {
      TableDef codes;
      codes.Name = name;
      codes.Field("Type", FieldKind::String, 8)
          .Field("Code", FieldKind::String, 8)
          .Field("NCode", FieldKind::String, 8);
      FindDatabase("")->CreateTable(codes);
    }
    // These are the two country codes used by entry 15712; the other code tables stay empty.
    for (const char* code : {"TW", "JP"})
      Sql("Insert Into `VYR26` (`Code`) Values ('" + std::string(code) + "')");
    // A fixed version keeps the result independent of any plug-in on the machine.
    hooks.Install(&PlugInVersionHooks::Version, [] { return std::string("01.24.01"); });
    // Several entries are stored in a raw form the writer has to take apart. "1,000 PCE" becomes
    // quantity 1000 and unit PCE, the container entry gives only its number, and the line end
    // after CO-1 is dropped. The second line of 15726 has blanks where the declaration number
    // stands, so it repeats the number of the line above with sequence 2.
    const std::pair<int, std::string> entries[] = {
        {15700, "2209913100261213000B"},
        {15754, "9"},
        {15702, "01"},
        {15716, "CO-1\r\n"},
        {15160, Maker("ACME", "甲廠", "22099131", "02-1", "", "Y", "58") + "\r\n" +
                    Maker("B&B", "", "", "", "b@x.tw", "N", "")},
        {15712, "TW/JP"},
        {16052, "JPTYO"},
        {11120, "TOKYO"},
        {15798, "0012E"},
        {11223, "TWKEL"},
        {11154, "2026/12/20"},
        {15765, "CSQU3054383  22G1"},
        {15766, "JPTYO"},
        {15744, "22099131"},
        {15745, "58"},
        {15738, "ACME EXPORT"},
        {15736, "甲公司"},
        {15764, "1,000 PCE"},
        {15726, "AA  1512345678 1\r\n               2"},
        {15708, "1"},
        {15254, "22099131"},
        {15255, "58"},
        {15260, "甲公司"},
        {15262, "台北市"},
        {15266, "02-2"},
        {11200, "IMPORTER"},
        {11155, "i@x.jp"},
    };
    for (const auto& [entry, text] : entries) Entry(entry, Big5Of(text));
  }
  // The length alone tells the two kinds apart: one maker record is 1033 bytes, while the other
  // entries are short. Converting a record a second time would garble its Chinese names.
  static std::string Big5Of(const std::string& text) {
    // Records are already Big5; other texts are written in UTF-8 here.
    return text.size() > 1000 ? text : Utf8ToBig5(text);
  }
  void Sql(const std::string& sql) {
    Query query;
    query.SetSQL(sql);
    query.ExecSQL();
  }
  // The bytes are stored as given, so callers pass Big5 or plain ASCII. A failed assertion leaves
  // only this helper, not the calling test.
  void Entry(int entry, const std::string& text) { ASSERT_TRUE(WriteEntryFieldIn(Folder(), entry, text)); }
  void Rows(const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    // The table is emptied first, so a call replaces the items of an earlier one instead of adding
    // to them.
    FindDatabase(Folder())->EmptyTable("eTrade");
    Table body("eTrade", Folder());
    body.Open();
    for (const auto& row : rows) {
      std::vector<std::pair<std::string, Variant>> values;
      // Values are converted to Big5 here, so tests write rows in UTF-8, unlike the texts given to
      // Entry.
      for (const auto& [field, value] : row)
        values.emplace_back("F" + std::to_string(field), Variant(Utf8ToBig5(value)));
      test::AppendRow(body, values);
    }
  }
  // Returns the message as UTF-8 text with a line end after each line. Parsing it on the way makes
  // each test that calls this also prove that the message is well formed.
  std::string Xml() {
    std::vector<std::string> lines;
    EXPECT_TRUE(WriteNX101XML(Folder(), lines));
    std::string text;
    for (const std::string& line : lines) text += Big5ToUtf8(line) + "\n";
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str())) << text;
    return text;
  }
  // The findings of a check whose wording holds one of the texts (UTF-8,
  // from that text on).
  std::vector<std::string> CheckFindings(const std::vector<std::string>& texts) {
    std::vector<std::string> lines;
    // The verdict of the check is not used. The test data may raise other findings too, so only
    // those holding one of the texts are compared.
    CheckNX101Data(Folder(), lines);
    return test::FindingsHolding(lines, texts);
  }
  test::ScopedHooks hooks;
};

// Typed values holding the characters XML escapes, or looking like markup,
// come out as their own text in a message a strict parser reads; a control
// byte in an item's value refuses the message, naming its field.
TEST_F(NX101MessageTest, TypedValuesCannotBreakTheMessage) {
  Entry(15738, "A&B <C> \"D\" 'E'");
  Entry(11200, "<!x>");
  Rows({{{1, "1"}, {194, "1"}, {4, "<!x> & 'y'"}, {9, "73181500006"}, {17, "10 PCE"}}});
  std::vector<std::string> lines;
  WrittenMessage written;
  ASSERT_TRUE(WriteNX101XML(Folder(), lines, &written));
  test::ElementTexts texts;
  EXPECT_EQ(test::StrictXmlError(lines, &texts), "");
  // Name occurs in several groups of the message, so it is enough that one of them holds the text;
  // tw_Name must hold exactly this one.
  EXPECT_THAT(texts["Name"], ::testing::Contains("A&B <C> \"D\" 'E'"));
  EXPECT_THAT(texts["tw_Name"], ::testing::ElementsAre("<!x>"));
  EXPECT_THAT(texts["Description"], ::testing::Contains("<!x> & 'y'"));

  // The blank after \x07 ends the hex escape, so the value holds one control byte followed by "
  // M8".
  Rows({{{1, "1"}, {194, "1"}, {4, "BOLT\x07 M8"}, {9, "73181500006"}, {17, "10 PCE"}}});
  // Emptied so that the check below shows that a refused message leaves no lines behind.
  lines.clear();
  EXPECT_FALSE(WriteNX101XML(Folder(), lines, &written));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(Big5ToUtf8(written.Refusal),
            "欄位 4 <Description> 的資料含有控制字元 (0x07)，XML 訊息沒有產生 !");
}

TEST_F(NX101MessageTest, GoldenCertificate) {
  // The second row has no certificate sequence in field 194 and must be missing from the message,
  // so the third row follows as sequence 2. Its goods code comes from field 146 instead of 9 and
  // is therefore typed ZZZ, not HS.
  Rows({{{1, "1"},
         {194, "1"},
         {4, "BOLT"},
         {9, "73181500006"},
         {17, "10 PCE"},
         {294, "10 PCE"},
         {190, "INV1"},
         {189, "2026/12/01"},
         {43, "USD"},
         {188, "22099131"}},
        {{1, "2"}, {194, ""}, {4, "NOT ON THE CERTIFICATE"}},
        {{1, "3"}, {194, "2"}, {4, "NUT"}, {146, "7318160000"}}});
  // The whole text is compared, so element order, indentation and the final line end count as
  // well. Groups without content, such as the GoodsMeasure of item 2 and the Address of the
  // importer, are still written. Dates change from 2026/12/20 to 2026-12-20.
  EXPECT_EQ(Xml(), R"(<?xml version="1.0" encoding="UTF-8"?>
<Declaration xmlns="urn:wco:datamodel:TW:NX101:R-01-00" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:wco:datamodel:TW:NX101:R-01-00 NX101.xsd">
    <FunctionalReferenceID>2209913100261213000B</FunctionalReferenceID>
    <FunctionCode>9</FunctionCode>
    <Consignment>
        <AdditionalDocument>
            <ID>CO-1</ID>
        </AdditionalDocument>
        <GovernmentAgencyGoodsItem>
            <Manufacturer>
                <ID>22099131</ID>
                <Name>ACME</Name>
                <tw_ChineseName>甲廠</tw_ChineseName>
                <tw_MainManufacturer>Y</tw_MainManufacturer>
                <tw_TypeCode>58</tw_TypeCode>
                <Address>
                    <tw_ChineseLine>台北市</tw_ChineseLine>
                </Address>
                <Communication>
                    <ID>02-1</ID>
                    <TypeID>TE</TypeID>
                </Communication>
            </Manufacturer>
            <Manufacturer>
                <Name>B&amp;B</Name>
                <tw_MainManufacturer>N</tw_MainManufacturer>
                <Address>
                    <tw_ChineseLine>台北市</tw_ChineseLine>
                </Address>
                <Communication>
                    <ID>b@x.tw</ID>
                    <TypeID>MA</TypeID>
                </Communication>
            </Manufacturer>
            <Origin>
                <CountryCode>TW</CountryCode>
            </Origin>
            <Origin>
                <CountryCode>JP</CountryCode>
            </Origin>
        </GovernmentAgencyGoodsItem>
        <UnloadingLocation>
            <ID>JPTYO</ID>
            <Name>TOKYO</Name>
        </UnloadingLocation>
    </Consignment>
    <GoodsShipment>
        <Consignment>
            <BorderTransportMeans>
                <JourneyID>0012E</JourneyID>
            </BorderTransportMeans>
            <LoadingLocation>
                <ID>TWKEL</ID>
                <LoadingDateTime>2026-12-20</LoadingDateTime>
            </LoadingLocation>
            <TransportEquipment>
                <ID>CSQU3054383</ID>
            </TransportEquipment>
            <UnloadingLocation>
                <ID>JPTYO</ID>
            </UnloadingLocation>
        </Consignment>
        <Exporter>
            <ID>22099131</ID>
            <Name>ACME EXPORT</Name>
            <tw_ChineseName>甲公司</tw_ChineseName>
            <tw_TypeCode>58</tw_TypeCode>
        </Exporter>
        <GoodsMeasure>
            <TariffQuantity>1000</TariffQuantity>
            <tw_CustomUnitCode>PCE</tw_CustomUnitCode>
        </GoodsMeasure>
        <GovernmentAgencyGoodsItem>
            <SequenceNumeric>1</SequenceNumeric>
            <Commodity>
                <Description>BOLT</Description>
                <Classification>
                    <ID>73181500006</ID>
                    <IdentificationTypeCode>HS</IdentificationTypeCode>
                </Classification>
                <Invoice>
                    <ID>INV1</ID>
                    <IssueDateTime>2026-12-01</IssueDateTime>
                </Invoice>
                <InvoiceLine>
                    <tw_CurrencyTypeCode>USD</tw_CurrencyTypeCode>
                </InvoiceLine>
            </Commodity>
            <GoodsMeasure>
                <TariffQuantity>10</TariffQuantity>
                <tw_UnitCode>PCE</tw_UnitCode>
                <tw_CustomUnitCode>PCE</tw_CustomUnitCode>
            </GoodsMeasure>
            <Manufacturer>
                <ID>22099131</ID>
            </Manufacturer>
        </GovernmentAgencyGoodsItem>
        <GovernmentAgencyGoodsItem>
            <SequenceNumeric>2</SequenceNumeric>
            <Commodity>
                <Description>NUT</Description>
                <Classification>
                    <ID>7318160000</ID>
                    <IdentificationTypeCode>ZZZ</IdentificationTypeCode>
                </Classification>
            </Commodity>
            <GoodsMeasure>
            </GoodsMeasure>
        </GovernmentAgencyGoodsItem>
        <tw_AdditionalDeclaration>
            <tw_ID>AA  1512345678</tw_ID>
            <tw_SequenceNumeric>1</tw_SequenceNumeric>
        </tw_AdditionalDeclaration>
        <tw_AdditionalDeclaration>
            <tw_ID>AA  1512345678</tw_ID>
            <tw_SequenceNumeric>2</tw_SequenceNumeric>
        </tw_AdditionalDeclaration>
    </GoodsShipment>
    <tw_Application>
        <tw_OriginalCopyQuantity>1</tw_OriginalCopyQuantity>
        <tw_TypeCode>01</tw_TypeCode>
        <tw_Applicant>
            <tw_ChineseName>甲公司</tw_ChineseName>
            <tw_ID>22099131</tw_ID>
            <tw_TypeCode>58</tw_TypeCode>
            <Address>
                <tw_ChineseLine>台北市</tw_ChineseLine>
            </Address>
            <Communication>
                <ID>02-2</ID>
                <TypeID>TE</TypeID>
            </Communication>
        </tw_Applicant>
    </tw_Application>
    <tw_COImporter>
        <tw_Name>IMPORTER</tw_Name>
        <Address>
        </Address>
            <Communication>
                <ID>i@x.jp</ID>
                <TypeID>MA</TypeID>
            </Communication>
    </tw_COImporter>
</Declaration>
)");
}

TEST_F(NX101MessageTest, ManufacturerRecords) {
  Rows({{{1, "1"}, {194, "1"}, {4, "BOLT"}}});
  // Records are joined by a line end, as in SetUp; both makers here are marked as the main one.
  const std::string twoMains =
      Maker("A", "", "22099131", "", "", "Y", "58") + "\r\n" + Maker("B", "", "22099131", "", "", "Y", "58");
  // Each case gives the application kind, the maker records, the certificate numbers and the
  // findings expected. The id 123 needs both a kind such as 09 and the identity code ZZZ, so
  // changing either one brings its own finding. A blank main mark brings two: the mark is not
  // valid, and no main maker is left. Kind 17 accepts two main makers but asks for a certificate
  // number.
  const struct {
    const char* Kind;
    std::string Records;
    const char* Certificates;
    std::vector<std::string> Found;
  } cases[] = {
      {"09", Maker("A", "", "123", "", "", "Y", "ZZZ"), "", {}},
      {"01", Maker("A", "", "123", "", "", "Y", "ZZZ"), "", {"申請業務別為 09/11/13/14 時,才可填 123 !"}},
      {"09", Maker("A", "", "123", "", "", "Y", "58"), "", {"統一編號為 123 時，身分識別代碼必須為 ZZZ !"}},
      {"01", twoMains, "", {"主要製造廠商僅能唯一 !"}},
      {"01",
       Maker("A", "", "22099131", "", "", " ", "58"),
       "",
       {"必須為 Y 或 N !", "必須要有一家主要製造廠商 !"}},
      {"17", twoMains, "", {"申請業務別為 17 時此欄必須填入 !"}},
      {"17", twoMains, "CO-1", {}},
  };
  // The same three entries are overwritten for each case; the remaining ones keep their values
  // from SetUp.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " " + c.Records.substr(0, 3));
    Entry(15702, c.Kind);
    Entry(15160, c.Records);
    Entry(15716, c.Certificates);
    // The search always covers the openings of all these wordings, so an empty expectation also
    // proves that none of the other rules fired.
    EXPECT_EQ(CheckFindings({"申請業務別為 09/11/13/14 時,", "統一編號為 123", "主要製造廠商僅能",
                             "必須為 Y 或 N", "申請業務別為 17 時", "必須要有一家"}),
              c.Found);
  }
}

TEST_F(NX101MessageTest, ItemOrderInvoiceDateAndQuantities) {
  // The number serves as both item mark and certificate sequence. The quantity is always 10 PCE,
  // and only the printed quantity varies against it.
  const auto item = [](const char* number, const char* invoice, const char* printed) {
    return std::vector<std::pair<int, std::string>>{{1, number},    {194, number},  {4, "BOLT"},
                                                    {189, invoice}, {17, "10 PCE"}, {294, printed}};
  };
  // "10.0 PCE" is written differently from "10 PCE" but has the same value, while 9 in the second
  // row differs. The sequence jumps from 2 to 4.
  Rows({item("1", "2026/12/13", "10.0 PCE"), item("2", "2026/12/14", "9 PCE"),
        item("4", "2026/12/13", "10 PCE"), item("5", "2026/12/13", "10 PCE")});
  const std::vector<std::string> wanted = {"產證項次沒有", "當申請業務別為 15 時，發票",
                                           "數量(產證列印)[X294]", "ECFA 正本", "正本份數 5"};
  // Only the first gap is reported, as 4 instead of 3; the 5 after it brings no finding of its
  // own. The invoice and original-copy rules stay silent for kind 01 with one original.
  EXPECT_EQ(CheckFindings(wanted), (std::vector<std::string>{"數量(產證列印)[X294] 與 數量[X17] 數值不同 !",
                                                             "產證項次沒有按順序排列，應該改 4 為 3。"}));
  // ECFA: an invoice dated tomorrow is refused, and one original only.
  Entry(15702, "15");
  // Two originals are one too many for kind 15, though the limit for other kinds is higher.
  Entry(15708, "2");
  EXPECT_EQ(
      CheckFindings(wanted),
      (std::vector<std::string>{"當申請業務別為 15 時，發票日期應早於或等於申請日期 !",
                                "數量(產證列印)[X294] 與 數量[X17] 數值不同 !",
                                "產證項次沒有按順序排列，應該改 4 為 3。", "ECFA 正本只能申請 1 份 !"}));
  // Back to kind 01, where the single-original rule no longer applies and 6 copies reach the limit
  // for a special application.
  Entry(15702, "01");
  Entry(15708, "6");
  EXPECT_EQ(CheckFindings({"正本份數 5"}),
            std::vector<std::string>{"正本份數 5 份以上時需專案申請，另填寫專案申請書 !"});
}

TEST_F(NX101MessageTest, LongGoodsNames) {
  // One item of three rows of 250 characters each.
  const std::string part(250, 'A');
  // The second and third rows have no mark, so they continue item 1. Its name is 3 x 250
  // characters plus one for each of the two joins, 752 in all.
  Rows({{{1, "1"}, {194, "1"}, {4, part}, {17, "10 PCE"}, {9, "73181500006"}}, {{4, part}}, {{4, part}}});
  // The switch is global, so each half of the test sets it before the check and the writer run.
  // When off, the long name is reported and the item is flagged in the message; when on, the item
  // is split instead and neither appears.
  Global.LongGoodsNameRule = false;
  EXPECT_EQ(CheckFindings({"共 752"}), std::vector<std::string>{"共 752 個 Byte，長度超過 512 個 Byte !"});
  std::string xml = Xml();
  EXPECT_NE(xml.find("<tw_DescriptionTooLong>Y</tw_DescriptionTooLong>"), std::string::npos);
  Global.LongGoodsNameRule = true;
  EXPECT_TRUE(CheckFindings({"共 752"}).empty());
  xml = Xml();
  EXPECT_EQ(xml.find("tw_DescriptionTooLong"), std::string::npos);
  std::size_t items = 0;
  for (auto at = xml.find("<SequenceNumeric>"); at != std::string::npos;
       at = xml.find("<SequenceNumeric>", at + 1))
    ++items;
  // The test asks only for a split, not for the exact number of parts.
  EXPECT_GE(items, 2u);
  // The data file itself keeps its one item.
  Table body("eTrade", Folder());
  // The table is opened anew to read what is stored after both messages were written: still the
  // three rows.
  body.Open();
  EXPECT_EQ(body.RecordCount(), 3);
}

TEST_F(NX101MessageTest, EnglishNamesAndConsignmentOrigins) {
  Rows({{{1, "1"}, {194, "1"}, {4, "BOLT"}}});
  Entry(15702, "15");
  // Kind 15 leaves out the exporter's English name unless entry 15799 is Y. Kind 01 writes it
  // without that entry, as the golden message shows.
  EXPECT_EQ(Xml().find("<Name>ACME EXPORT</Name>"), std::string::npos);
  Entry(15799, "Y");
  EXPECT_NE(Xml().find("<Name>ACME EXPORT</Name>"), std::string::npos);
  // Kind 08 without countries or import documents: no origin group and no
  // unloading place at consignment level, the revision whatever the plug-in.
  hooks.Install(&PlugInVersionHooks::Version, [] { return std::string("01.00.24"); });
  // The kind and the country list change together; with countries left in 15712 the missing origin
  // group would prove nothing about an empty list.
  Entry(15702, "08");
  Entry(15712, "");
  const std::string xml = Xml();
  EXPECT_NE(xml.find("TW:NX101:R-01-00"), std::string::npos);
  EXPECT_EQ(xml.find("<Origin>"), std::string::npos);
  // In the golden message the place name TOKYO stands only in the unloading place at consignment
  // level; the one in the shipment has just an ID. Searching for the name therefore tells the two
  // apart.
  EXPECT_EQ(xml.find("<Name>TOKYO</Name>"), std::string::npos);
}

}  // namespace
}  // namespace vyr
