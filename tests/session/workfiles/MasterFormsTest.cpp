/*
 * Writes switches into a master form's CB2F0 table, loads the form and compares
 * Global.ValueSwitches with what was written. The writing happens in the callback given to
 * MasterForm, which passes it the folder of the tables, so the rows are set before LoadMasterForm
 * reads them.
 */
#include "session/workfiles/MasterForms.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "session/workfiles/WorkFilesFixture.h"

namespace vyr {
namespace {

class MasterFormsTest : public test::WorkFilesTest {};

// Changes a row that must already exist and adds none. ASSERT_TRUE returns from this function
// only: after a missing code the test is marked failed, but the caller goes on with its next code.
void SetCode(const std::string& folder, const char* code, int fieldNo, bool on) {
  Table cb2f0("CB2F0", folder);
  cb2f0.Open();
  ASSERT_TRUE(cb2f0.Locate("Code", {Variant(std::string(code))})) << code;
  cb2f0.Edit();
  cb2f0.FieldByName("FieldNo").SetAsInteger(fieldNo);
  cb2f0.FieldByName("DoIt").SetAsBoolean(on);
  cb2f0.Post();
}

// The value computations of the parameters dialog read the switches of the
// form loaded last, and whether its name says XML.
TEST_F(MasterFormsTest, LoadingAFormSetsTheValueSwitches) {
  struct Form {
    const char* Name;
    int FI06Param;
    bool FI22, FI27, FI32, FI66;
    int FI66Param;
    bool XMLForm;
  };
  // Each value differs between the two forms, for example 160 against 150 and 1005 against 5. A
  // switch left over from the first load would therefore fail the second pass.
  const Form forms[] = {
      {"IMPXML.DBT", 160, false, false, false, true, 1005, true},
      {"PLAIN.DBT", 150, true, true, true, false, 5, false},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.Name);
    ASSERT_TRUE(LoadMasterForm(state, MasterForm(f.Name, [&f](const std::string& folder) {
                                 SetCode(folder, "FI06", f.FI06Param, true);
                                 SetCode(folder, "FI22", 0, f.FI22);
                                 SetCode(folder, "FI27", 0, f.FI27);
                                 SetCode(folder, "FI32", 0, f.FI32);
                                 SetCode(folder, "FI66", f.FI66Param, f.FI66);
                               })));
    const DeclarationValueSwitches& s = Global.ValueSwitches;
    EXPECT_EQ(s.FI06Param, f.FI06Param);
    EXPECT_EQ(s.FI22, f.FI22);
    EXPECT_EQ(s.FI27, f.FI27);
    EXPECT_EQ(s.FI32, f.FI32);
    EXPECT_EQ(s.FI66, f.FI66);
    EXPECT_EQ(s.FI66Param, f.FI66Param);
    EXPECT_EQ(s.XMLForm, f.XMLForm);
  }
}

}  // namespace
}  // namespace vyr
