/*
 * Checks how the rows of CB2F0 become the role variables in Global.Roles. Tests fill the table
 * with the built-in rows or single ones, change or delete some, run LoadFieldCodes and read the
 * variables back. Text roles hold a column name such as F8, number roles a plain number. Some
 * results depend on Global.IEType, so it has to be set before the load.
 */
#include "common/datafile/RoleFields.h"

#include <gtest/gtest.h>

#include <set>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/RoleTables.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class RoleFieldsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // LoadFieldCodes called without a folder finds the test's tables through this path.
    Global.WorkMainPath = Folder();
    test::CreateCB2F0(Folder());
    test::CreateCB21(Folder());
  }
  // Edits the row if the code is there and appends it if not, so it serves both a filled table and
  // the empty one left by SetUp.
  void SetRole(const std::string& code, int fieldNo) {
    Table cb2f0("CB2F0", Folder());
    cb2f0.Open();
    if (cb2f0.Locate("Code", {code})) {
      cb2f0.Edit();
      cb2f0.FieldByName("FieldNo").SetAsInteger(fieldNo);
      cb2f0.Post();
    } else {
      test::AppendRow(cb2f0, {{"Code", code}, {"Type", "P"}, {"FieldNo", fieldNo}});
    }
  }
  void DeleteRole(const std::string& code) {
    Table cb2f0("CB2F0", Folder());
    cb2f0.Open();
    if (cb2f0.Locate("Code", {code})) cb2f0.Delete();
  }
};

TEST_F(RoleFieldsTest, BuiltInTablesHoldEveryRoleOnce) {
  std::set<std::string> codes;
  // insert reports false in second for a code already in the set, so a repeated row fails and
  // names its code.
  for (const TParameter& row : ParameterTable()) EXPECT_TRUE(codes.insert(row.Code).second) << row.Code;
  EXPECT_EQ(codes.size(), 409u);
  // Every role variable has its built-in row.
  for (const std::string& code : TextRoleCodes()) EXPECT_TRUE(codes.count(code)) << code;
  for (const std::string& code : NumberRoleCodes()) EXPECT_TRUE(codes.count(code)) << code;
  EXPECT_EQ(FormularTable().front().Code, std::string("FI01"));
  EXPECT_EQ(FormularTable().back().Code, std::string("FM50"));
  const TFormular* fm45 = FindFormular("FM45");
  ASSERT_NE(fm45, nullptr);
  EXPECT_EQ(fm45->DefaultParameter, 3);
  EXPECT_FALSE(fm45->DefaultOn);
}

TEST_F(RoleFieldsTest, DefaultsLoadIntoTheRoleVariables) {
  FillCB2F0Defaults(Folder());
  Table cb2f0("CB2F0", Folder());
  cb2f0.Open();
  EXPECT_EQ(cb2f0.RecordCount(), 409 + 76);
  ASSERT_TRUE(cb2f0.Locate("Code", {"FI07"}));
  EXPECT_EQ(cb2f0.FieldByName("Type").AsString(), "F");
  EXPECT_EQ(cb2f0.FieldByName("Description").AsString(), "加總時自動計算應加應減費用"_b5);
  EXPECT_EQ(cb2f0.FieldByName("FieldNo").AsInteger(), 160);
  EXPECT_FALSE(cb2f0.FieldByName("DoIt").AsBoolean());
  ASSERT_TRUE(cb2f0.Locate("Code", {"EY39"}));
  EXPECT_EQ(cb2f0.FieldByName("FieldType").AsString(), "E");
  EXPECT_EQ(cb2f0.FieldByName("Description").AsString(), "報單號碼"_b5);
  cb2f0.Close();

  Global.IEType = "I";
  EXPECT_TRUE(LoadFieldCodes());
  const RoleFieldNumbers& roles = Global.Roles;
  EXPECT_EQ(roles.IV[24], "F8");
  EXPECT_EQ(roles.BodyField("PK99"), "F99");
  EXPECT_EQ(roles.ST[25], "F9");
  EXPECT_EQ(roles.EY[39], 16004);
  EXPECT_EQ(roles.EntryField("AF02"), 11200);
  EXPECT_EQ(roles.ED[38], 10074);
  EXPECT_EQ(roles.IV[59], "F12");
  EXPECT_EQ(roles.IV[60], "F13");
  // ED01 to ED10 and the gaps of the families have no variable.
  EXPECT_EQ(roles.NumberRole("ED05"), nullptr);
  EXPECT_EQ(roles.TextRole("PK50"), nullptr);
  EXPECT_EQ(roles.TextRole("EY01"), nullptr);
  EXPECT_EQ(roles.FieldMapMode, "O");
  EXPECT_EQ(roles.FieldCodesIEType, "I");
  EXPECT_EQ(Global.PowerOfAttorneyLabel, "長期委任書編號："_b5);
}

TEST_F(RoleFieldsTest, MissingRowsZeroNumbersAndExportCountryColumns) {
  FillCB2F0Defaults(Folder());
  // A missing row and a zero number are different cases: the deleted rows leave an empty text and
  // -1, while a stored 0 gives F0 and 0.
  DeleteRole("IV24");
  DeleteRole("EY39");
  SetRole("IV25", 0);
  SetRole("EY23", 0);
  Global.IEType = "E";
  LoadFieldCodes(Folder());
  EXPECT_EQ(Global.Roles.IV[24], "");
  EXPECT_EQ(Global.Roles.EY[39], -1);
  EXPECT_EQ(Global.Roles.IV[25], "F0");
  EXPECT_EQ(Global.Roles.EY[23], 0);
  EXPECT_EQ(Global.Roles.IV[59], "F160");
  EXPECT_EQ(Global.Roles.IV[60], "F14");
  EXPECT_EQ(Global.Roles.FieldCodesIEType, "E");

  // Other columns are kept as the master form gives them.
  SetRole("IV59", 30);
  LoadFieldCodes(Folder());
  EXPECT_EQ(Global.Roles.IV[59], "F30");
}

TEST_F(RoleFieldsTest, PowerOfAttorneyLabelFromTheOtherMattersEntryNote) {
  // EY90 holds the number of the CB21 entry whose Note carries the label. The label is the text
  // between the square brackets, without the brackets.
  SetRole("EY90", 16078);
  Table cb21("CB21", Folder());
  cb21.Open();
  test::AppendRow(cb21, {{"EntryNo", 16078}, {"Note", "說明 [委任書字號] 其他"_b5}});
  cb21.Close();
  LoadFieldCodes();
  EXPECT_EQ(Global.PowerOfAttorneyLabel, "委任書字號"_b5);

  cb21.Open();
  ASSERT_TRUE(cb21.Locate("EntryNo", {16078}));
  cb21.Edit();
  // The closing bracket comes before the opening one, so no label can be cut out. The built-in
  // label must return and replace the one set by the first load.
  cb21.FieldByName("Note").SetAsString("說明] [反了"_b5);
  cb21.Post();
  cb21.Close();
  LoadFieldCodes();
  EXPECT_EQ(Global.PowerOfAttorneyLabel, "長期委任書編號："_b5);
}

TEST_F(RoleFieldsTest, MissingRoleTableLeavesNoField) {
  // Set beforehand to show that a failed load clears the old value instead of keeping it.
  Global.Roles.IV[24] = "F8";
  EXPECT_FALSE(LoadFieldCodes(Folder() + "none/"));
  EXPECT_EQ(Global.Roles.IV[24], "");
  EXPECT_EQ(Global.Roles.EY[39], -1);
  EXPECT_EQ(RoleFieldNumber("F160"), 160);
  EXPECT_EQ(RoleFieldNumber(""), 0);
  // One trailing letter makes the whole text invalid: the result is 0, not the leading 1.
  EXPECT_EQ(RoleFieldNumber("F1x"), 0);
}

}  // namespace
}  // namespace vyr
