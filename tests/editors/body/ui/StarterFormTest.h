// The line-item editor's form tests over the starter import master form,
// with the real data-file writer installed.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace vyr::test
