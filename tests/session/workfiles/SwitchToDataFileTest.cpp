#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/system/AtomicFile.h"
#include "session/datafile/DataFileLoading.h"
#include "session/workfiles/DataFileCommands.h"
#include "session/workfiles/WorkFilesFixture.h"

namespace vyr::test {
namespace {

class SwitchToDataFileTest : public WorkFilesTest {
 protected:
  void SetUp() override {
    WorkFilesTest::SetUp();
    old = DataFile("Old.DBD", "I");
    other = DataFile("Other.DBD", "E");
    ASSERT_TRUE(LoadOrCreateDataFile(old, false, false, false));
    state.TableNameLabel = "FORM";
    state.DataNameLabel = "Old";
  }
  std::string Bytes(const std::string& path) const {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
  }
  std::string old, other;
};

// The open file's unsaved work is written before the work folder is given to
// the other file.
TEST_F(SwitchToDataFileTest, UnsavedWorkIsSavedFirst) {
  work = "edited";
  Global.WorkFileSaved = false;
  ASSERT_TRUE(SwitchToDataFile(state, other));
  EXPECT_EQ(Bytes(old), "edited");
  EXPECT_EQ(Global.OpenDataPath, other);
  EXPECT_EQ(state.DataNameLabel, "Other");
  EXPECT_EQ(work, "E");
  EXPECT_TRUE(Global.WorkFileSaved);
}

// When that write fails the open file stays, with its work.
TEST_F(SwitchToDataFileTest, AFailedSaveKeepsTheOpenFile) {
  work = "edited";
  Global.WorkFileSaved = false;
  refuseWrites = true;
  EXPECT_FALSE(SwitchToDataFile(state, other));
  EXPECT_EQ(Global.OpenDataPath, old);
  EXPECT_EQ(state.DataNameLabel, "Old");
  EXPECT_EQ(work, "edited");
  EXPECT_FALSE(Global.WorkFileSaved);
  // The open file itself is no switch at all.
  EXPECT_TRUE(SwitchToDataFile(state, old));
  EXPECT_EQ(work, "edited");
}

}  // namespace
}  // namespace vyr::test
