/*
 * Runs the NX201 permit check, the cancellation check and the XML writers against one prepared
 * import entry with two body rows, and compares findings and written lines with expected wordings.
 * The fixture hands a check and a writer to Start, then sets the version, the entries and the
 * rows; a test overrides a few of them and runs the check or the writer again. An override stays
 * in place until the test replaces it, so later expectations in a test build on its earlier
 * changes. The last test reaches the message through the sender's handler table instead.
 */
#include "edi/singlewindow/messages/NX201Message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/singlewindow/messages/InspectionMessageTest.h"
#include "edi/singlewindow/sender/SendFlow.h"

namespace vyr {
namespace {

// Binds the middle argument to "2", so that the check has the folder-and-lines form Start is given
// in the other fixtures.
bool CheckImportPermit(const std::string& folder, std::vector<std::string>& lines) {
  return CheckNX201Data(folder, "2", lines);
}

class NX201MessageTest : public test::InspectionMessageTest {
 protected:
  void SetUp() override {
    InspectionMessageTest::SetUp();
    Start(CheckImportPermit, WriteNX201_01XML,
          {"VYR02", "VYR05", "VYR06", "VYR26", "VYR27", "VYR47", "VYR48", "VYR101", "VYR101N", "Port"});
    Version("01.00.25");
    // A global rather than fixture state: the tests overwrite it to switch sides, and TearDown has
    // to clear it again.
    Global.IEType = "I";
    Entries({{15118, "2209913100261213000F"},
             {15100, "9"},
             {16004, "AA  1512345678"},
             {21050, "2026/12/13 10:00:00"},
             {16052, "JPTYO"},
             {15120, "HKHKG"},
             {21094, "BUYER"},
             {21096, "US"},
             {15216, "CONSIGNEE"},
             {16634, "TWKEL"},
             {15008, "SGSIN"},
             {21100, "SELLER"},
             {21102, "JP"},
             {21052, "1"},
             {15106, "A1"},
             {13092, "甲公司"},
             {13100, "22099131"},
             {15103, "58"},
             {13098, "1 ROAD"},
             {13094, "台北市"},
             {13104, "02-1234"}});
    // The second row has a blank F150, so it is no permit item and must not reach the message.
    // RevisionsAndSides relies on this when it expects one goods item from two rows.
    Rows({{{1, "1"},
           {150, "1"},
           {19, "1"},
           {4, "STEEL"},
           {9, "72085100001"},
           {16, "FOB"},
           {6, "10"},
           {263, "USD"},
           {7, "100"},
           {17, "10 KGM"},
           {12, "JP"}},
          {{1, "2"}, {150, ""}, {4, "NOT PERMITTED"}}});
  }
  void TearDown() override {
    Global.IEType.clear();
    InspectionMessageTest::TearDown();
  }
  // Start was given the permit check, so the cancellation check is called directly here. Its lines
  // come back in Big5 and are converted, because the expected wordings are UTF-8 literals.
  std::vector<std::string> CancelFindings() {
    std::vector<std::string> lines;
    CloseDXErrorTable(run);
    CheckNX201CancelData(Folder(), lines);
    std::vector<std::string> found;
    for (const std::string& line : lines) found.push_back(Big5ToUtf8(line));
    return found;
  }
};

TEST_F(NX201MessageTest, FunctionCodeRules) {
  // Code 52 needs the declaration number, so 16004 is emptied to provoke the finding.
  Entries({{15100, "52"}, {16004, ""}});
  // Rows appends to the body, so the rows from SetUp have to go first. The new row carries no F1,
  // which is what brings up the missing item column.
  ClearRows();
  Rows({{{150, "1"}, {4, "STEEL"}}});
  auto found = Findings();
  EXPECT_THAT(found, ::testing::Contains("E:訊息功能代碼為 52 時，報單號碼必須填列 !"));
  EXPECT_TRUE(Has(CheckLines(), "I1) 項次")) << "the item column is required with 52";

  // Code 50 is outside the accepted list, yet its own rules still run: one check reports the bad
  // code and also the two blank fields that a 50 must fill.
  Entries({{15100, "50"}, {16004, "AA  1512345678"}});
  found = Findings();
  EXPECT_THAT(found, ::testing::IsSupersetOf(
                         {"E:字串必須為 4/5/9/17/52 之一 !",
                          "E:訊息功能代碼為 50 時，此欄必須填列，表示欲註銷之許可文件號碼 !",
                          "E:訊息功能代碼為 50 時，此欄必須填列，表示申請核准後註銷重新申請之理由 !"}));
  EXPECT_TRUE(Has(CheckLines(), "餘額註銷案件之收件編號"));
  // The row still lacks F1, but the item column is not demanded under 50 as it was under 52.
  EXPECT_FALSE(Has(CheckLines(), "I1) 項次"));
}

TEST_F(NX201MessageTest, CancellationRules) {
  Entries({{15100, "5"}, {15108, "AB123456789012"}, {21052, "1"}});
  const auto found = CancelFindings();
  EXPECT_TRUE(Has(found, "文件有效日期"));
  EXPECT_TRUE(Has(found, "當訊息功能為 5 時，申請業務別必須填列 2 !"));
  EXPECT_FALSE(Has(found, "表身資料必須填報")) << "the cancellation has no items";
  // Changing 21052 from 1 to 2 is enough to silence the finding; the function code stays 5.
  Entry(21052, "2");
  EXPECT_FALSE(Has(CancelFindings(), "申請業務別必須填列 2"));
}

// The same entry has two limits: ten documents for the permit check and five for the cancellation
// check. Both are tried at the limit and one above it.
TEST_F(NX201MessageTest, AttachedDocumentLimits) {
  Version("01.06.99");
  const auto documents = [](int count) {
    std::string text;
    // One document per line. The line break after the last one does not count as a further
    // document, since ten such lines pass the limit of ten.
    for (int i = 1; i <= count; ++i) text += "01 DOC" + std::to_string(i) + "\r\n";
    return text;
  };
  Entry(15116, documents(10));
  EXPECT_FALSE(Has(CheckLines(), "資料個數不可超過"));
  Entry(15116, documents(11));
  EXPECT_TRUE(Has(CheckLines(), "資料個數不可超過 10 個 !"));
  Entry(15116, documents(5));
  EXPECT_FALSE(Has(CancelFindings(), "資料個數不可超過"));
  Entry(15116, documents(6));
  EXPECT_TRUE(Has(CancelFindings(), "資料個數不可超過 5 個 !"));
}

TEST_F(NX201MessageTest, RevisionsAndSides) {
  const struct {
    const char* Version;
    const char* IEType;
    const char* Revision;
    // Written lists markup that must occur in the message, Left markup that must not.
    std::vector<const char*> Written, Left;
  } cases[] = {
      {"01.00.24",
       "I",
       "R-00-03",
       {"<TransitDeparture>", "<Seller>", "<ID>JPTYO</ID>"},
       {"<Origin>", "<Buyer>"}},
      {"01.00.25", "I", "R-01-00", {"<Origin>", "<tw_UnitPriceAmount>"}, {"<Consignee>"}},
      {"01.07.01", "I", "R-02-00", {"<Origin>"}, {}},
      {"01.07.01",
       "E",
       "R-02-00",
       {"<Buyer>", "<Consignee>", "<TranshipmentLocation>", "<ID>TWKEL</ID>", "<UnloadingLocation>"},
       {"<Seller>", "<TransitDeparture>", "<Origin>", "<tw_UnitPriceAmount>"}},
      {"01.07.01", "T", "R-02-00", {"<TransitDeparture>"}, {"<Seller>", "<Buyer>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Version) + " " + c.IEType);
    Version(c.Version);
    Global.IEType = c.IEType;
    const auto lines = Xml();
    // The closing quote ends the namespace, so the revision has to match to its last character.
    EXPECT_TRUE(Has(lines, std::string("TW:NX201_01:") + c.Revision + "\""));
    EXPECT_EQ(Count(lines, "<GovernmentAgencyGoodsItem>"), 1) << "only the permit items";
    for (const char* text : c.Written) EXPECT_TRUE(Has(lines, text)) << text;
    for (const char* text : c.Left) EXPECT_FALSE(Has(lines, text)) << text;
  }
}

// The sender checks an export file's permit with the export rules.
TEST_F(NX201MessageTest, SenderChecksAnExportFileAsExport) {
  Global.IEType = "E";
  // The buyer's name is emptied because the export rules are expected to ask for it.
  Entry(21094, "");
  const DXMessageHandlers* handlers = FindDXMessageHandlers("NX201_01");
  ASSERT_NE(handlers, nullptr);
  std::vector<std::string> lines;
  CloseDXErrorTable(run);
  handlers->Check(Folder(), lines);
  EXPECT_TRUE(Has(test::FindingsHolding(lines, {"買方英文名稱"}), "買方英文名稱"));
  // The findings of the check are still in the vector and would otherwise mix with the XML lines.
  lines.clear();
  ASSERT_NE(FindDXMessageHandlers("NX201_07"), nullptr);
  EXPECT_TRUE(FindDXMessageHandlers("NX201_07")->WriteXml(Folder(), lines, nullptr));
  EXPECT_TRUE(Has(lines, "TW:NX201_07:R-00-02"));
}

}  // namespace
}  // namespace vyr
