/*
 * Runs the transfer dialog that fits the database mode through a common base pointer, and reports
 * success only when it was accepted and made at least one table.
 */
#include "dbadmin/ui/TableFileTransfer.h"

#include <memory>

#include "common/Global.h"
#include "dbadmin/ui/DBaseTransferFrm.h"

namespace vyr {

bool ShowTableFileTransfer(QWidget* parent, std::vector<std::string>& createdTables) {
  std::unique_ptr<TDBaseTransferFrm> form;
  if (Global.DatabaseMode == 1)
    form = std::make_unique<TMySQLTransferFrm>(parent);
  else
    form = std::make_unique<TDBaseTransferFrm>(parent);
  const bool ok = form->exec() == QDialog::Accepted;
  // Replaces the caller's list even after a cancel.
  createdTables = form->CreatedTables;
  return ok && !createdTables.empty();
}

}  // namespace vyr
