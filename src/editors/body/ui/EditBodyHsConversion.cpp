// The line-item editor's "轉換 HS2002 的稅則至 HS2007" (Ctrl+Alt+S): the
// tariff codes of the body moved to the HS 2007 nomenclature. Without the
// correspondence tables of the database the entry stays greyed and says why.
#include <QAction>
#include <QKeySequence>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/RoleFields.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/text/Wording.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/formula/HsCodeConversion.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace vyr::literals;

void TEditBodyFrm::AddHsConversionAction() {
  auto* action = new QAction(QtFromBig5(LocalizeWording("轉換 HS2002 的稅則至 HS2007"_b5)), this);
  action->setObjectName("HS2002ToHS2007MenuItem");
  action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+S")));
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, &TEditBodyFrm::HS2002ToHS2007MenuItemClick);
  addAction(action);
  dataMKGrid_->addAction(action);
  if (!ReferenceLists.HsMapTables) {
    action->setEnabled(false);
    const QString reason = QtFromBig5("資料庫沒有 HS02To07 及 HS02Map7，不能轉換稅則。"_b5);
    action->setToolTip(reason);
    action->setStatusTip(reason);
  }
}

void TEditBodyFrm::HS2002ToHS2007MenuItemClick() {
  if (ReadOnlyData) return;
  HsConversionResult result;
  RunRowCommand([&result](BodyEditor& editor) {
    result = ConvertBodyHS2002ToHS2007(editor, Global.Roles.BodyField("IV25"), MainDatabaseName());
  });
  ShowMessageBox(HsConversionMessage(result), mtInformation, mbOK);
}

}  // namespace vyr
