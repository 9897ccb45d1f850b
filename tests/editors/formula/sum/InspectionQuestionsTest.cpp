// The sum's inspection-mode questions are asked once per loaded editor and
// per opened data file: loading either forgets that they were dealt with.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "formats/datasave/DataSaveServices.h"
#include "session/datafile/DataFileLoading.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class InspectionQuestionsTest : public test::ProgramTest {
 protected:
  static void MarkAsked() { Global.GoodsTaxInspectionAsked = Global.SpecialTaxInspectionAsked = true; }
  static bool NoneAsked() { return !Global.GoodsTaxInspectionAsked && !Global.SpecialTaxInspectionAsked; }
};

TEST_F(InspectionQuestionsTest, LoadingTheEditorOrAFileAsksAgain) {
  test::BuildStarterImportWork(Folder());
  ASSERT_FALSE(HasFatalFailure());
  MarkAsked();
  {
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    EXPECT_TRUE(NoneAsked());
  }
  MarkAsked();
  test::ScopedHooks hooks;
  hooks.Install(&DataSaveServices::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
  ASSERT_TRUE(LoadOrCreateDataFile(Folder() + "new.DBD", true, false, false));
  EXPECT_TRUE(NoneAsked());
}

}  // namespace
}  // namespace vyr
