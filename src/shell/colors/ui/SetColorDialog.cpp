#include "shell/colors/ui/SetColorDialog.h"

#include <QPixmap>

#include "common/DatabaseErrors.h"
#include "platform/db/DbError.h"
#include "shell/colors/ui/SetColorFrm.h"

namespace vyr {

bool ShowSetColorDialog(QWidget* owner, const QPixmap& logo) {
  try {
    TSetColorFrm form(owner);
    form.SetLogoImage(logo);
    return form.exec() == QDialog::Accepted;
  } catch (const DbError& error) {
    ShowDBEngineError("SetColorFrm.FormCreate", error);
    return false;
  }
}

}  // namespace vyr
