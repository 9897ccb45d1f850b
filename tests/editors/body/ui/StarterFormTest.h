// The line-item editor's form tests over the starter import master form,
// with the real data-file writer installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "editors/StarterWork.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/system/FileSystem.h"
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
  // The work saved as the main file A1150001 (slot 0).
  void SaveMainFile() {
    Global.WorkFileSlots[0].WorkFolder = Global.WorkDataPath;
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
  }
  // The main file saved, and a copy of it, B1150002, named in slot 1 but
  // not yet read into its work folder.
  void SaveMainFileAndNameACopyInSlot1() {
    SaveMainFile();
    std::filesystem::copy_file(ToFsPath(Folder() + "A1150001.DBD"), ToFsPath(Folder() + "B1150002.DBD"));
    TDBDInfo& second = Global.WorkFileSlots[1];
    second.Folder = Folder();
    second.Name = "B1150002";
    second.IEType = "I";
    second.WorkFolder = Folder() + "data/Data1/";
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
