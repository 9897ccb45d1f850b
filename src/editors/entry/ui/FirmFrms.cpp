/*
 * Adapts the table form TDBaseAddFrm to firm records, with a domestic and a foreign variant that
 * differ in name, caption and default table.
 */
#include "editors/entry/ui/FirmFrms.h"

#include "common/Global.h"
#include "common/forms/ui/WordingCaption.h"

namespace vyr {

TFirmPickFrm::TFirmPickFrm(QWidget* parent, const char* name, const char* caption,
                           const std::string& defaultTable)
    : TDBaseAddFrm(parent), defaultTable_(defaultTable) {
  setObjectName(name);
  setWindowTitle(Caption(caption));
}

// Callers fill the public fields after construction, so they are passed to the base form only
// here. On cancel, KeyValue keeps the caller's key.
int TFirmPickFrm::exec() {
  TableName = LookupTableName.empty() ? defaultTable_ : LookupTableName;
  ReturnField = KeyFieldName;
  ReturnValue = KeyValue;
  const int result = TDBaseAddFrm::exec();
  if (result == QDialog::Accepted) KeyValue = ReturnValue;
  return result;
}

TEditTWCOFrm::TEditTWCOFrm(QWidget* parent)
    : TFirmPickFrm(parent, "EditTWCOFrm", "國內廠商資料維護",
                   Global.TWCOFileName.empty() ? "TWCO" : Global.TWCOFileName) {}

TEditUNCOFrm::TEditUNCOFrm(QWidget* parent)
    : TFirmPickFrm(parent, "EditUNCOFrm", "國外廠商資料維護",
                   Global.UNCOFileName.empty() ? "UNCO" : Global.UNCOFileName) {}

}  // namespace vyr
