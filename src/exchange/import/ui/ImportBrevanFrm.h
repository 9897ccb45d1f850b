// "匯入 Brevan 資料": the customer's invoice, invoice-detail and packing-detail
// text files become export data files in a chosen folder.
#pragma once

#include <QDialog>

class QLineEdit;

namespace vyr {

class TImportBrevanFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TImportBrevanFrm(QWidget* parent = nullptr);

  void OkBtnClick();
  // A folder picked through the save dialog, or a file through the open dialog.
  void PickFolder(QLineEdit* edit, bool textFolder);
  void PickFile(QLineEdit* edit);

  QLineEdit *TextSrcEdit, *InvoiceEdit, *InvoiceDEdit, *PackingEdit, *PackingDEdit, *DBDPathEdit;
};

}  // namespace vyr
