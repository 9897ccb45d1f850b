// Loading and saving the value parameters of import and export declarations
// through the header fields.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/ExportValues.h"
#include "common/declaration/ImportValues.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ValueFieldsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.DatabasePath = Folder();
    Global.WorkDataPath = Folder();
    Global.WorkMainPath = Folder();
    int number = 20000;
    for (const char* code :
         {"EY00", "EY01", "EY02", "EY03", "EY04", "EY05", "EY09", "EY10", "EY12", "EY21", "EY23",
          "EY24", "EY25", "EY26", "EY27", "EY29", "EY30", "EY31", "EY32", "EY48", "EY60", "EY61",
          "EY62", "EY63", "EY64", "EY65", "EY66", "EY67", "EY68", "EY69", "EY70", "EY79", "EY81",
          "EY82", "EY91", "EY92", "EY97", "EZ00", "EZ19", "EZ29", "EZ33", "EZ53", "EZ95"})
      *Global.Roles.NumberRole(code) = number++;
    test::CreateEntry(Folder());
    entry.SetTableName("Entry");
    entry.SetDatabaseName(Folder());
    entry.Open();
  }
  void TearDown() override {
    entry.Close();
    ProgramTest::TearDown();
  }
  int Role(const char* code) const { return Global.Roles.EntryField(code); }
  void Put(const char* code, const std::string& text) { WriteEntryField(entry, Role(code), text); }
  std::string Get(const char* code) { return ReadEntryField(entry, Role(code)); }

  Table entry;
  DeclarationValueParams& p = Global.ValueParams;
};

TEST_F(ValueFieldsTest, ImportValuesRoundTripWithTheirZeroRules) {
  Put("EY00", "USD");
  Put("EY01", "30");
  Put("EY02", "0");  // freight "0" stays "0"
  Put("EY03", "0");  // insurance stored "0" is not blanked by an empty text
  Put("EY48", "1000");
  Put("EY62", "");
  Put("EY69", "0");
  Put("EY09", "1000");
  Put("EY65", "y");
  Put("EY97", ".00");
  LoadImportValueFields(&entry);
  EXPECT_TRUE(p.ChargesIncluded);
  EXPECT_EQ(p.TaxTotal, "0");
  p.Insurance.clear();
  p.AddedCharges.clear();
  p.ImportDuty = "0";
  SaveImportValueFields(&entry, "NOTE");
  EXPECT_EQ(Get("EY02"), "0");
  EXPECT_EQ(Get("EY03"), "0");
  EXPECT_EQ(Get("EY48"), "USD1000");
  EXPECT_EQ(Get("EY09"), "USD1000");
  EXPECT_EQ(Get("EY10"), "30,000");  // FOB x rate as a whole money text
  EXPECT_EQ(Get("EY25"), "0");       // an empty added charge is saved as "0"
  EXPECT_EQ(Get("EY62"), "0");
  EXPECT_EQ(Get("EY69"), "");  // an import duty of "0" is saved empty
  EXPECT_EQ(Get("EY65"), "Y");
  EXPECT_EQ(Get("EY63"), "N");
  EXPECT_EQ(ReadEntryField(entry, 16002), "NOTE");
  // Saved and loaded again, the state is the same.
  const DeclarationValueParams saved = p;
  LoadImportValueFields(&entry);
  EXPECT_EQ(p.FOB, saved.FOB);
  EXPECT_EQ(p.TotalAmount, saved.TotalAmount);
  EXPECT_EQ(p.ChargesIncluded, saved.ChargesIncluded);
  // An empty insurance over a stored non-zero one blanks it.
  Put("EY03", "USD5");
  p.Insurance.clear();
  SaveImportValueFields(&entry);
  EXPECT_EQ(Get("EY03"), "");
}

TEST_F(ValueFieldsTest, ImportSaveMendsABusinessTaxBaseWithinTen) {
  p = DeclarationValueParams{};
  p.NTDutyValue = "30000";
  p.ImportDuty = "1500";
  p.BusinessTaxBase = "31495";
  SaveImportValueFields(&entry, {}, false, true);
  EXPECT_EQ(Get("EY79"), "31,500");
  p.BusinessTaxBase = "31400";  // 100 off: kept as typed
  SaveImportValueFields(&entry, {}, false, true);
  EXPECT_EQ(Get("EY79"), "31400");
}

TEST_F(ValueFieldsTest, ExportLoadDefaultsAndPromotionSwitch) {
  Put("EY27", "D5");
  Put("EY61", "150");
  LoadExportValueFields(&entry);
  EXPECT_FALSE(Global.ValueSwitches.FI27);  // D5 pays only when asked to
  EXPECT_EQ(p.PromotionFee, "");
  EXPECT_DOUBLE_EQ(p.PromotionFeeRate, 0.0004);  // the default 0.000415 reads as 0.0004
  EXPECT_DOUBLE_EQ(p.DailyLateFee, 18);
  EXPECT_FALSE(p.DeclarationDate.empty());  // today
  Put("EY27", "G5");
  Put("EZ00", "5%");  // no percent rule on export: the default
  LoadExportValueFields(&entry);
  EXPECT_TRUE(Global.ValueSwitches.FI27);
  EXPECT_EQ(p.PromotionFee, "150");
  EXPECT_DOUBLE_EQ(p.PromotionFeeRate, 0.0004);
}

TEST_F(ValueFieldsTest, ExportSaveKeepsStoredFOBForZeroAndFillsRatios) {
  Put("EY00", "USD");
  Put("EY09", "USD900");
  Put("EY10", "27000");
  Put("EY29", "Y");
  LoadExportValueFields(&entry);
  EXPECT_TRUE(p.ApplyCharges);
  p.FOB.clear();
  p.NTFOB = "0";
  p.PPercent.clear();
  p.Freight = "50";
  SaveExportValueFields(&entry, {}, false);
  EXPECT_EQ(Get("EY09"), "USD900");
  EXPECT_EQ(Get("EY10"), "27000");
  EXPECT_EQ(Get("EY04"), "1");
  EXPECT_EQ(Get("EY05"), "1");
  EXPECT_EQ(Get("EY02"), "USD50");
  EXPECT_EQ(Get("EY29"), "Y");
  p.FOB = "USD1000";
  SaveExportValueFields(&entry, {}, false);
  EXPECT_EQ(Get("EY09"), "USD1000");
  LoadExportValueFields(&entry);
  EXPECT_EQ(p.FOB, "USD1000");
  EXPECT_EQ(p.Freight, "USD50");
}

}  // namespace
}  // namespace vyr
