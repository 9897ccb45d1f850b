/*
 * Checks the test a master form has to pass before it is accepted, and the way back to the stored
 * file. ParameterCheck looks for parameters that name missing forms and for body forms without
 * fields, and tells where it stopped. Abandoning fills the work tables again from the master-form
 * file, whatever was posted to them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "design/MasterFormEditing.h"
#include "design/MasterFormFixture.h"
#include "formats/masterform/MasterFormReader.h"
#include "platform/text/TextCodec.h"
#include "support/ProgramPath.h"

namespace vyr {
namespace {

using namespace literals;

class MasterFormEditingTest : public test::MasterFormFixture {};

TEST_F(MasterFormEditingTest, AParameterNamingAMissingFormStopsTheCheckAndZeroPasses) {
  // Number 0 marks a form that is not used, so no form is looked up for it.
  AddRow("CB2F0", {{"Code", "PF01"}, {"Type", "P"}, {"FieldType", "F"}, {"FieldNo", 0}});
  EXPECT_TRUE(ParameterCheck(Work()).Passed);
  AddRow("CB2F0", {{"Code", "PF02"}, {"Type", "P"}, {"FieldType", "F"}, {"FieldNo", 300}});
  const ParameterCheckResult result = ParameterCheck(Work());
  EXPECT_FALSE(result.Passed);
  EXPECT_EQ(result.Stop, ParameterCheckStop::Parameters);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text,
            "參數表內的 [PF02] 為 300，但在表單中找不到。\r\n\r\n如果沒有使用這種表單，請將號碼設為 0。");
}

TEST_F(MasterFormEditingTest, BodyFormsWithoutFieldsPassOnlyWithIgnore) {
  // Forms 100 and 200 are of body type P and have no row in CB24. Form 300 has none either, but
  // its type E keeps it out of the message.
  for (int form : {100, 200}) AddRow("CB20", {{"FormNo", form}, {"FormName", "F"}, {"FormType", "P"}});
  AddRow("CB20", {{"FormNo", 300}, {"FormName", "H"}, {"FormType", "E"}});
  // A body entry alone is not enough: form 100 is still reported, and as the first one found it is
  // the form number returned.
  AddRow("CB23", {{"FormNo", 100}, {"SEQ", 10}, {"EntryNo", 11002}, {"EntryName", "<Pakg>"}, {"Type", "P"}});
  ui->Answer(mrOk);
  const ParameterCheckResult refused = ParameterCheck(Work());
  EXPECT_FALSE(refused.Passed);
  EXPECT_EQ(refused.Stop, ParameterCheckStop::Forms);
  EXPECT_EQ(refused.FormNo, 100);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text.rfind("表單號碼 [100], [200] 沒有設定表身欄位，\r\n", 0), 0u)
      << ui->Messages()[0].Text;
  EXPECT_EQ(ui->Messages()[0].Buttons, mbOK | mbIgnore);
  ui->Answer(mrIgnore);
  EXPECT_TRUE(ParameterCheck(Work()).Passed);
}

TEST_F(MasterFormEditingTest, AbandoningReadsTheFileBackOverStoredEdits) {
  Global.WorkMainPath = Work();
  Global.MasterFormFile =
      (std::filesystem::path(VYR_EXECUTABLE).parent_path() / "MasterForms" / "VYRIStarter.DBT").string();
  // The first call only loads the file, to get the number of forms it holds. The second must bring
  // back that count and drop the posted form 99999.
  ASSERT_TRUE(AbandonMasterFormEdits());
  const auto forms = IntColumn("Select Count(*) From `CB20`");
  AddRow("CB20", {{"FormNo", 99999}, {"FormName", "NEW"}});
  ASSERT_TRUE(AbandonMasterFormEdits());
  EXPECT_EQ(IntColumn("Select Count(*) From `CB20`"), forms);
  EXPECT_EQ(IntColumn("Select Count(*) From `CB20` Where `FormNo` = 99999"), std::vector<std::int64_t>{0});
}

}  // namespace
}  // namespace vyr
