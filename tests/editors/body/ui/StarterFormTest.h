// The line-item editor's form tests over the starter import master form,
// with the real data-file writer installed.
#pragma once

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "formats/datasave/DataSaveServices.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {

class StarterFormTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    InstallDataFileServices();
  }
  void TearDown() override {
    ResetDataFileServices();
    ProgramTest::TearDown();
  }
};

// Three items of the starter import form ("1", "2", "3", described BOLTS) in
// an unchanged work file, its item form shown first.
class StarterItemsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    AddStarterItems({"1", "2", "3"}, "BOLTS");
    Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
    Global.WorkFileSlots[0].Modified = false;
  }
  void TearDown() override {
    Global.WorkFileSlots[0].Modified = false;
    ProgramTest::TearDown();
  }
};

}  // namespace vyr::test
