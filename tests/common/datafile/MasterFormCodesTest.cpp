#include "common/datafile/MasterFormCodes.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class MasterFormCodesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    test::CreateCB2F0(Folder());
  }
};

// The value switches read in one walk over the open code table are what a
// search for each code finds: a row's number and switch, a blank number,
// a code the table lacks, and codes of another letter case or with spaces.
TEST_F(MasterFormCodesTest, ValueSwitchesAreWhatASearchForEachCodeFinds) {
  {
    Table cb2f0("CB2F0", Folder());
    cb2f0.Open();
    test::AppendRow(cb2f0, {{"Code", "fi06"}, {"Type", "F"}, {"FieldNo", 9}, {"DoIt", true}});
    test::AppendRow(cb2f0, {{"Code", "FI06"}, {"Type", "F"}, {"FieldNo", 4}, {"DoIt", false}});
    test::AppendRow(cb2f0, {{"Code", "FI22"}, {"Type", "F"}, {"DoIt", false}});
    test::AppendRow(cb2f0, {{"Code", "FI32 "}, {"Type", "F"}, {"FieldNo", 2}, {"DoIt", true}});
    test::AppendRow(cb2f0, {{"Code", "FI66"}, {"Type", "F"}, {"FieldNo", 1500}, {"DoIt", true}});
  }
  Global.ValueSwitches = DeclarationValueSwitches{};
  Table codes("CB2F0", Folder());
  codes.SetOpenMode(OpenMode::ReadOnly);
  codes.Open();
  ReadValueSwitches(codes);
  const DeclarationValueSwitches& read = Global.ValueSwitches;
  EXPECT_EQ(read.FI06Param, GetFieldDefNo("FI06").FieldNo);
  EXPECT_EQ(read.FI06Param, 4);
  EXPECT_EQ(read.FI22, GetFieldDefNo("FI22").DoIt);
  EXPECT_FALSE(read.FI22);
  // Missing from the table: off, whatever the built-in default.
  EXPECT_EQ(read.FI27, GetFieldDefNo("FI27").DoIt);
  EXPECT_FALSE(read.FI27);
  EXPECT_EQ(read.FI32, GetFieldDefNo("FI32").DoIt);
  EXPECT_EQ(read.FI66, GetFieldDefNo("FI66").DoIt);
  EXPECT_TRUE(read.FI66);
  EXPECT_EQ(read.FI66Param, 1500);

  // The same through the table opened anew.
  Global.ValueSwitches = DeclarationValueSwitches{};
  ReadValueSwitches();
  EXPECT_EQ(Global.ValueSwitches.FI06Param, 4);
  EXPECT_EQ(Global.ValueSwitches.FI66Param, 1500);
  EXPECT_FALSE(Global.ValueSwitches.FI27);
}

}  // namespace
}  // namespace vyr
