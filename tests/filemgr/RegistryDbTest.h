// Tests over the file registry on both engines: the catalogued tables made
// and the registry's optional columns detected.
#pragma once

#include "common/tables/RegistryTables.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

class RegistryDbTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    db->CreateCataloguedTables();
    DetectRegistryColumns();
  }
};

}  // namespace vyr::test
