#include "common/datafile/DataFilePaths.h"

#include <gtest/gtest.h>

#include "support/TestServices.h"

namespace vyr {
namespace {

class DataFilePathsTest : public test::ProgramTest {};

// The file system tells capitals apart: an existing data file is named with
// its own extension, and only a file not there yet gets ".DBD".
TEST_F(DataFilePathsTest, ExistingDataFileKeepsItsExtension) {
  for (const char* file : {"low.dbd", "Both.DBD", "Both.dbd", "Mixed.dBd", "stem.dbd", "A.1"})
    WriteFile(file, "x");
  const struct {
    const char* Name;
    const char* Expected;
  } cases[] = {
      {"low", "low.dbd"},       {"low.DBD", "low.dbd"}, {"low.dbd", "low.dbd"}, {"Both", "Both.DBD"},
      {"Both.dbd", "Both.dbd"}, {"Mixed", "Mixed.dBd"}, {"STEM", "STEM.DBD"},   {"new", "new.DBD"},
      {"new.dbd", "new.DBD"},   {"A.1", "A.1.DBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(DBDFilePathOf(Folder(), c.Name), Folder() + c.Expected) << c.Name;
  EXPECT_EQ(DBDFilePathOf(Folder() + "none/", "low"), Folder() + "none/low.DBD");
}

}  // namespace
}  // namespace vyr
