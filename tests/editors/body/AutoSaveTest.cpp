#include "editors/body/AutoSave.h"

#include <gtest/gtest.h>

#include "common/DataFileHooks.h"
#include "common/Global.h"
#include "platform/interaction/UiPort.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class AutoSaveTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkFileSlots[0].Modified = true;
    Global.WorkFileSlots[0].ReadOnlySetting = false;
    Global.WorkFileSaved = false;
    steps.RunSum = [this] { ++sums; };
    steps.ConfirmSum = [] { return true; };
  }
  void Written(bool ok) {
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [this, ok](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                    ++writes;
                    return ok;
                  });
  }

  test::ScopedHooks hooks;
  AutoSaveSteps steps;
  int sums = 0;
  int writes = 0;
};

TEST_F(AutoSaveTest, AFailedSaveKeepsTheEditsMarkedAsChanged) {
  Written(false);
  ui->Answer(mrYes);
  ui->Answer(mrOk);
  EXPECT_EQ(AdvanceAutoSave(true, 0, true, steps), AutoSaveResult::Failed);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  EXPECT_FALSE(Global.WorkFileSaved);
  EXPECT_EQ(ui->Messages().size(), 2u);

  Written(true);
  ui->Answer(mrYes);
  EXPECT_EQ(AdvanceAutoSave(true, 0, true, steps), AutoSaveResult::Saved);
  EXPECT_EQ(sums, 2);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
}

TEST_F(AutoSaveTest, OffOrDeclinedSavesNothing) {
  Written(true);
  EXPECT_EQ(AdvanceAutoSave(false, 0, true, steps), AutoSaveResult::Off);
  EXPECT_EQ(AdvanceAutoSave(true, 1, true, steps), AutoSaveResult::Off);
  ui->Answer(mrNo);
  EXPECT_EQ(AdvanceAutoSave(true, 0, true, steps), AutoSaveResult::Declined);
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
}

}  // namespace
}  // namespace vyr
