// "匯入Plen出口資料": a customer's shipment XML file becomes one export data
// file per delivery note in a chosen folder.
#pragma once

#include <QDialog>

class QLineEdit;

namespace vyr {

class TImportPlenFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TImportPlenFrm(QWidget* parent = nullptr);

  void OkBtnClick();
  void PickFolder();
  void PickFile();

  QLineEdit *XMLSrcEdit, *DBDPathEdit;
};

}  // namespace vyr
