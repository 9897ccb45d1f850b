/*
 * Checks the switch between a master form's own field numbers and the set used for the export half
 * of a combined declaration. The switch overwrites Global.Roles in place and keeps the earlier
 * values, so the way back must restore them exactly, and FieldMapMode tells which set is active.
 */
#include "common/declaration/CombinedFieldMap.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class CombinedFieldMapTest : public test::ProgramTest {
 protected:
  // Switches back even when a test stops early, so the export numbers do not leak into the next
  // one.
  void TearDown() override {
    UseMainFieldMap();
    ProgramTest::TearDown();
  }
};

TEST_F(CombinedFieldMapTest, ExportHalfAndBackToTheMasterFormsOwnFields) {
  EXPECT_TRUE(IsCombinedIEDeclType("TA"));
  // The type code is compared with its case.
  EXPECT_FALSE(IsCombinedIEDeclType("ta"));
  RoleFieldNumbers& roles = Global.Roles;
  // A master form with numbering of its own.
  roles.IV[2] = "F16";
  // An empty name and the -1 below are values like any other: the switch replaces them and the way
  // back must restore them.
  roles.IV[32] = "";
  roles.EY[0] = 10112;
  roles.EY[48] = -1;
  roles.EZ[55] = 11151;
  roles.FieldMapMode = "O";

  UseExportHalfFieldMap();
  EXPECT_EQ(roles.IV[2], "F126");
  EXPECT_EQ(roles.IV[32], "F129");
  EXPECT_EQ(roles.EY[0], 16246);
  EXPECT_EQ(roles.EY[48], 16242);
  EXPECT_EQ(roles.EZ[55], 16268);
  EXPECT_EQ(roles.FieldMapMode, "E");
  EXPECT_EQ(DeclarationValueFields().InsuranceCurrency, 10296);
  EXPECT_EQ(DeclarationValueFields().InvoiceTotalShown, 16284);
  // A second switch keeps the master form's values, not the export half's.
  UseExportHalfFieldMap();

  UseMainFieldMap();
  EXPECT_EQ(roles.IV[2], "F16");
  EXPECT_EQ(roles.IV[32], "");
  EXPECT_EQ(roles.EY[0], 10112);
  EXPECT_EQ(roles.EY[48], -1);
  EXPECT_EQ(roles.EZ[55], 11151);
  EXPECT_EQ(roles.FieldMapMode, "O");
  EXPECT_EQ(DeclarationValueFields().InsuranceCurrency, 10845);
  EXPECT_EQ(DeclarationValueFields().TotalForeignAmount, 10511);
}

TEST_F(CombinedFieldMapTest, MainMapLeavesAFreshlyLoadedMasterFormAlone) {
  RoleFieldNumbers& roles = Global.Roles;
  roles.EY[1] = 10000;
  UseExportHalfFieldMap();
  // Loading another master form brings its own roles and mode.
  roles.EY[1] = 10300;
  roles.FieldMapMode = "O";
  // The mode is no longer "E", so the saved value 10000 must not be written over the newly loaded
  // 10300.
  UseMainFieldMap();
  EXPECT_EQ(roles.EY[1], 10300);
}

}  // namespace
}  // namespace vyr
