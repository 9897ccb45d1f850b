// The backup reminder's decision and its answers.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/files/LineFiles.h"
#include "platform/interaction/UiPort.h"
#include "shell/backup/BackupReminder.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

TEST(BackupReminderDecision, AgeAgainstInterval) {
  const TDateTime today = kTestNow;
  struct Case {
    bool exists;
    double age;
    BackupReminderStep step;
  } cases[] = {
      {false, 0, BackupReminderStep::WriteToday}, {true, -1, BackupReminderStep::WriteToday},
      {true, 0, BackupReminderStep::Nothing},     {true, 7, BackupReminderStep::Nothing},
      {true, 8, BackupReminderStep::Ask},
  };
  // With an interval of 7, an age of exactly 7 days is still quiet and 8 asks. An age of -1 is a
  // date in the future; it is replaced by today, just like a missing file.
  for (const Case& c : cases)
    EXPECT_EQ(DecideBackupReminder(c.exists, DateToDisplayText(today - c.age), today, 7), c.step) << c.age;
  EXPECT_EQ(DecideBackupReminder(true, "", today, 7), BackupReminderStep::Ask);  // no date: very old
}

class BackupReminderTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.BaseDatabasePath = Folder();
    // The test does not create this file, so each test starts as if the program had never run.
    file = Folder() + "BakDate.SYS";
  }
  std::string FirstLine() {
    std::vector<std::string> lines;
    ReadLineFile(file, lines);
    return lines.empty() ? std::string() : lines[0];
  }
  std::string file;
};

TEST_F(BackupReminderTest, FirstStartWritesTodayWithoutAsking) {
  RemindBackup();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(FirstLine(), DateToDisplayText(kTestNow));
}

TEST_F(BackupReminderTest, AnswersOfTheQuestion) {
  const std::string old = DateToDisplayText(kTestNow - 30);
  int opened = 0;
  InstallOpenBackupForm([&] { ++opened; });

  WriteLineFile(file, {old});
  // Answers are queued before the call, because the question is asked and answered inside
  // RemindBackup.
  ui->Answer(mrYes);  // the backup form opens; without a backup the date stays
  RemindBackup();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(FirstLine(), old);

  ui->Answer(mrCancel);
  RemindBackup();
  EXPECT_EQ(FirstLine(), old);

  ui->Answer(mrNo);  // the interval restarts today
  RemindBackup();
  EXPECT_EQ(FirstLine(), DateToDisplayText(kTestNow));
  // One question for each call: Yes and Cancel leave the old date in place, so the next call asks
  // again.
  EXPECT_EQ(ui->Messages().size(), 3u);
  // The installed function refers to the local variable opened, so it must be gone before the test
  // returns.
  InstallOpenBackupForm(nullptr);
}

// The interval is the one the program runs with (VYRNet.INI may have
// overridden the workstation's), not the one VYR.INI holds.
TEST_F(BackupReminderTest, IntervalIsTheProgramWideSetting) {
  WriteLineFile(file, {DateToDisplayText(kTestNow - 30)});
  // The date is 30 days old, so 45 keeps quiet and no answer is queued; with 20 below, the
  // question comes and names the number.
  Global.Settings.Numbers["CheckBackupDay"] = 45;
  RemindBackup();
  EXPECT_TRUE(ui->Messages().empty());

  Global.Settings.Numbers["CheckBackupDay"] = 20;
  ui->Answer(mrCancel);
  RemindBackup();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("20"), std::string::npos);
  // Global outlives the test, so the setting is taken out again for those that follow.
  Global.Settings.Numbers.erase("CheckBackupDay");
}

}  // namespace
}  // namespace vyr::test
