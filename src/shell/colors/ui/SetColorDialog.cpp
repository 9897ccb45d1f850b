/*
 * Runs the colour dialog modally and turns its outcome into a bool, reporting a DbError instead of
 * letting it reach the caller.
 */
#include "shell/colors/ui/SetColorDialog.h"

#include <QPixmap>

#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "platform/db/DbError.h"
#include "shell/colors/ui/SetColorFrm.h"

namespace vyr {

bool ShowSetColorDialog(QWidget* owner, const QPixmap& logo) {
  try {
    TSetColorFrm form(owner);
    form.SetLogoImage(logo);
    return form.exec() == QDialog::Accepted;
  } catch (const DbError& error) {
    // Engine errors get their own report; others show just their text.
    if (error.IsEngineError())
      ShowDBEngineError("SetColorFrm.FormCreate", error);
    else
      ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

}  // namespace vyr
