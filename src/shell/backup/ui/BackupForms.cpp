/*
 * Hands the reminder a callback that runs the backup dialog modally over the active window.
 */
#include "shell/backup/ui/BackupForms.h"

#include <QApplication>

#include "shell/backup/BackupReminder.h"
#include "shell/backup/ui/BackupFrm.h"

namespace vyr {

void InstallBackupForms() {
  InstallOpenBackupForm([] {
    TBackupFrm form(QApplication::activeWindow());
    form.exec();
  });
}

}  // namespace vyr
