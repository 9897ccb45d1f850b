#include <gtest/gtest.h>

#include "common/DataFileHooks.h"
#include "common/Global.h"
#include "filemgr/OpenFiles.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class OpenFilesTest : public test::ProgramTest {};

TEST_F(OpenFilesTest, UnsavedWorkThatCannotBeWrittenIsNotReplaced) {
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "WORK.DBD";
  Global.OpenDataPath = Folder() + "WORK.DBD";
  Global.WorkFileSaved = false;
  const std::string other = WriteFile("OTHER.DBD");
  int writes = 0;
  test::ScopedHooks hooks;
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                  ++writes;
                  return false;
                });
  int reads = 0;
  hooks.Install(&DataFileHooks::ReadDBDToFolder, [&](const std::string&, const std::string&, bool, bool) {
    ++reads;
    return true;
  });
  EXPECT_FALSE(OpenRegisteredDataFile(Folder(), "OTHER"));
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(Global.OpenDataPath, Folder() + "WORK.DBD");
  EXPECT_FALSE(Global.WorkFileSaved);
}

}  // namespace
}  // namespace vyr
