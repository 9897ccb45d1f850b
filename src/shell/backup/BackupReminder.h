// The backup reminder: when the last complete backup to the default place
// lies more days back than the configured interval, the user is offered the
// backup at once.
#pragma once

#include <functional>
#include <string>

#include "platform/system/DateTime.h"

namespace vyr {

enum class BackupReminderStep { WriteToday, Ask, Nothing };

// The decision from BakDate.SYS: a missing file or a date in the future
// restarts the count from today; an age above the interval (days) asks. A
// first line that reads as no date counts as a very old backup.
BackupReminderStep DecideBackupReminder(bool fileExists, const std::string& firstLine, TDateTime today,
                                        int intervalDays);

// The interval of CheckBackupDay as the program runs with it; below 1 reads as 7.
int BackupReminderInterval();

// Opens the backup form modally; installed by the user interface.
using OpenBackupFormHook = std::function<void()>;
void InstallOpenBackupForm(OpenBackupFormHook hook);

// The reminder as the main window runs it after enabling its menus. Yes opens
// the backup form, No restarts the interval from today, Cancel asks again the
// next time.
void RemindBackup();

}  // namespace vyr
