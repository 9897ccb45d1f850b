// TDBaseLoginFrm, "登入至資料庫": the account of an SQL Server target of the
// export to outside databases, and whether to remember it once it connects.
#pragma once

#include <QDialog>

#include "exchange/dbexport/DbExportLogin.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vyr {

class TDBaseLoginFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBaseLoginFrm(QWidget* owner = nullptr);
  void Show(const DbExportLoginAnswer& request);
  void Read(DbExportLoginAnswer& answer) const;

  QLabel* DBaseNameLabel = nullptr;
  QLineEdit *UserNameEdit = nullptr, *PasswordEdit = nullptr;
  QCheckBox* SaveIDPSWCBox = nullptr;
};

// Installs the dialog as the login of the export's SQL Server targets.
void InstallDBaseLoginDialog();

}  // namespace vyr
