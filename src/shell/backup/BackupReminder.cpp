/*
 * Decides at program start whether the user is asked for a backup, from the date in the first line
 * of the date file. RemindBackup reads that file, lets DecideBackupReminder choose the step, and
 * turns a No into writing today's date.
 */
#include "shell/backup/BackupReminder.h"

#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "shell/backup/CopyBackup.h"

namespace vyr {

using namespace vyr::literals;

namespace {
OpenBackupFormHook& OpenBackupForm() {
  static OpenBackupFormHook hook;
  return hook;
}
}  // namespace

void InstallOpenBackupForm(OpenBackupFormHook hook) { OpenBackupForm() = std::move(hook); }

BackupReminderStep DecideBackupReminder(bool fileExists, const std::string& firstLine, TDateTime today,
                                        int intervalDays) {
  if (!fileExists) return BackupReminderStep::WriteToday;
  const TDateTime last = DisplayTextToDate(firstLine);
  // Both times are cut to whole days, so the hour plays no part. With an interval of 7, an age of
  // 7 days does nothing and an age of 8 asks.
  const double age = std::floor(today) - std::floor(last);
  if (age < 0) return BackupReminderStep::WriteToday;
  return age > intervalDays ? BackupReminderStep::Ask : BackupReminderStep::Nothing;
}

int BackupReminderInterval() {
  // The program-wide value: VYRNet.INI may override the workstation's, and
  // the environment settings dialog changes it while the program runs.
  const int days = Global.Settings.Number("CheckBackupDay");
  return days < 1 ? 7 : days;
}

void RemindBackup() {
  const std::string file = AddPathBackslash(Global.BaseDatabasePath) + kBakDateFile;
  const TDateTime today = Now();
  const int interval = BackupReminderInterval();
  std::vector<std::string> lines;
  const bool exists = LocalFileExists(file);
  if (exists) ReadLineFile(file, lines);
  BackupReminderStep step =
      DecideBackupReminder(exists, lines.empty() ? std::string() : lines[0], today, interval);
  if (step == BackupReminderStep::Ask) {
    const int answer =
        ShowMessageBox("警告 ! 太久沒有作資料備份了 !\r\n\r\n如果要直接作備份請按 [是] 按鈕。\r\n要 "_b5 +
                           std::to_string(interval) + " 天後再提醒請按 [否] 按鈕。"_b5 + "\r\n" +
                           "要取消本次提醒請按 [取消] 按鈕。"_b5,
                       mtInformation, mbYes | mbNo | mbCancel);
    // Yes leaves the date file alone here; only a completed default backup renews it.
    if (answer == mrYes && OpenBackupForm()) OpenBackupForm()();
    if (answer == mrNo) step = BackupReminderStep::WriteToday;
  }
  // The file then holds a single line, so LastBackupCaption, which needs four, shows nothing until
  // the next full default backup.
  if (step == BackupReminderStep::WriteToday) WriteLineFile(file, {DateToDisplayText(today)});
}

}  // namespace vyr
