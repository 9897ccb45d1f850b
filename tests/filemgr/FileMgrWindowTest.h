// The file manager window's tests: three registry rows of operator ANN in
// the shared database, and no filters kept from another window.
#pragma once

#include <string>
#include <utility>

#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/FilterMemory.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

class FileMgrWindowTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // Each closing window leaves its filters for the next one.
    ForgetFileMgrFilters();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.CanAgent = true;
    Global.OPName = "ANN";
    Table rows("FileMgr");
    rows.Open();
    const std::pair<const char*, int> files[] = {{"B2", 1}, {"A1", 0}, {"C3", 100}};
    for (const auto& [name, times] : files) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString("/data/");
      rows.FieldByName("FileName").SetAsString(name);
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.FieldByName("Customer").SetAsString(std::string("C") + name);
      rows.FieldByName("Times").SetAsInteger(times);
      rows.FieldByName("IEType").SetAsString("I");
      rows.FieldByName("FileSize").SetAsInteger(1536);
      rows.Post();
    }
  }
  void TearDown() override {
    ForgetFileMgrFilters();
    MainDatabaseTest::TearDown();
  }
};

}  // namespace vyr::test
