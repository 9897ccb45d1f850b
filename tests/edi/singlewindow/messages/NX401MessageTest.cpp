/*
 * Runs the NX401 data check and XML writer on a fixture of header entries and one item row that is
 * built anew for each test. SetUp hands CheckNX401Data and WriteNX401XML to the shared base class,
 * and the tests reach them through Xml(), CheckFindings() and CheckLines(). A test changes the
 * direction in Global.IEType, a header entry or the plug-in version, and then searches the output
 * for pieces of text. Direction and version are shared state, so they have to be set before the
 * output is asked for.
 */
#include "edi/singlewindow/messages/NX401Message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/singlewindow/messages/InspectionMessageTest.h"

namespace vyr {
namespace {

class NX401MessageTest : public test::InspectionMessageTest {
 protected:
  void SetUp() override {
    InspectionMessageTest::SetUp();
    Start(CheckNX401Data, WriteNX401XML,
          {"VYR02", "VYR04A", "VYR06", "VYR07", "VYR26", "VYR27", "VYR43", "VYR47", "VYR48", "VYR101",
           "VYR101N", "VYR113", "VYR116", "Port"});
    Version("01.22.01");
    Global.IEType = "I";
    Entries({{15438, "2209913100261213000E"},
             {15439, "9"},
             {16004, "AA  1512345678"},
             {16000, "G1"},
             {10012, "USD"},
             {10000, "30.5"},
             {16028, "2026/12/10"},
             {16022, "2026/12/01"},
             {21244, "1000"},
             {16034, "1"},
             {16055, "VESSEL1"},
             {16056, "0012E"},
             {16030, "C2001"},
             {16052, "JPTYO"},
             {15450, "C2002"},
             {11150, "SELLER"},
             {15402, "40"},
             {15432, "A1"},
             {15408, "1"}});
    ImporterEntries();
    Rows({{{1, "1"},
           {169, "1"},
           {19, "1"},
           {4, "DOG"},
           {9, "01061900001"},
           {45, "1000"},
           {13, "30000"},
           {8, "10"},
           {17, "1 HEAD"},
           {231, "1 CTN"},
           {12, "JP"},
           {135, "2026/11/01"}}});
  }
  void TearDown() override {
    // Global outlives the fixture, so without this a later test in the same program would start
    // with the direction left over from here.
    Global.IEType.clear();
    InspectionMessageTest::TearDown();
  }
};

// The direction decides the parties, the transport and the values written.
TEST_F(NX401MessageTest, DirectionDecidesTheElements) {
  const struct {
    const char* IEType;
    // Texts that must occur and texts that must not. Both directions run on the same entries, so
    // the values show which one is picked: C2002 comes from entry 15450 on export, C2001 from
    // entry 16030 on import. Export expects country TW although field 12 of the row is JP.
    std::vector<const char*> Written, Left;
  } cases[] = {
      {"E",
       {"<Exporter>", "<DepartureTransportMeans>", "<UnloadingLocation>", "<InvoiceLine>",
        "<tw_ItemChargeAmount>", "<CountryCode>TW</CountryCode>", "<ID>2026/12/01</ID>", "<ID>C2002</ID>"},
       {"<Importer>", "<Seller>", "<ArrivalDateTime>", "<ExitDateTime>", "<DutyTaxFee>",
        "<ArrivalTransportMeans>"}},
      {"I",
       {"<Importer>", "<ArrivalDateTime>", "<ExitDateTime>", "<DutyTaxFee>", "<ArrivalTransportMeans>",
        "<CountryCode>JP</CountryCode>", "<ID>C2001</ID>"},
       {"<Exporter>", "<DepartureTransportMeans>", "<UnloadingLocation>", "<InvoiceLine>", "<Seller>",
        "<tw_ItemChargeAmount>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.IEType);
    Global.IEType = c.IEType;
    const auto lines = Xml();
    for (const char* text : c.Written) EXPECT_TRUE(Has(lines, text)) << text;
    for (const char* text : c.Left) EXPECT_FALSE(Has(lines, text)) << text;
  }
  // The seller goes out only with both its English name and address.
  Global.IEType = "I";
  // SetUp already gives the name in entry 11150, so the address is the one thing the import case
  // above lacked.
  Entry(11152, "1 TOKYO");
  EXPECT_TRUE(Has(Xml(), "<Seller>"));
}

TEST_F(NX401MessageTest, BusinessKindAndTelephoneByDirection) {
  const struct {
    const char* IEType;
    const char* Kind;
    bool Fails;
  } cases[] = {{"E", "30", false}, {"I", "30", true}, {"I", "40", false}, {"E", "40", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.IEType) + " " + c.Kind);
    Global.IEType = c.IEType;
    Entry(15402, c.Kind);
    // Both texts are looked for in each case, so a passing kind must raise neither. Kind 30 passes
    // on export and gives one finding on import; kind 40 does the reverse.
    EXPECT_EQ(CheckFindings({"字串必須為 40/60", "字串必須為 30/50"}).size(), c.Fails ? 1U : 0U);
  }
  // The loop ends on export with kind 40, so the direction is put back before the importer's
  // telephone is checked. The number fails here with full-width digits.
  Global.IEType = "I";
  Entry(15402, "40");
  Entry(13104, "０２－１２３４");
  EXPECT_THAT(CheckFindings({"進口人(納稅義務人)電話號碼錯誤"}),
              ::testing::ElementsAre("進口人(納稅義務人)電話號碼錯誤 !"));
}

TEST_F(NX401MessageTest, VersionedRulesAndElements) {
  // The versions sit on both sides of each change: 01.00.24 and 01.00.25, 01.08.01 and 01.08.02,
  // 01.21.09 and 01.22.01. A boundary moved by one step in the code breaks a case.
  const struct {
    const char* Version;
    const char* Revision;
    bool StatisticalRequired, Slaughter;
  } cases[] = {{"01.00.24", "R-00-03", true, false},  {"01.00.25", "R-01-00", true, false},
               {"01.08.01", "R-02-00", true, false},  {"01.08.02", "R-02-01", false, false},
               {"01.21.09", "R-02-01", false, false}, {"01.22.01", "R-03-00", false, true}};
  Entry(21482, "OLD-1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    Version(c.Version);
    const auto lines = Xml();
    EXPECT_TRUE(Has(lines, std::string("TW:NX401:") + c.Revision + "\""));
    EXPECT_EQ(Has(lines, "<tw_SlaughterDateTime>2026-11-01<"), c.Slaughter);
    EXPECT_EQ(Has(lines, "<StatementDescription>OLD-1<"), c.Slaughter);
    // The row from SetUp has no field 11, so the I11 finding appears exactly when that version
    // requires the quantity.
    const auto statistical = CheckLines();
    EXPECT_EQ(Has(statistical, "I11) 統計數量"), c.StatisticalRequired);
  }
}

}  // namespace
}  // namespace vyr
