// TSelectFieldFrm, the modal list of a reference table's columns from which
// the master-form editor takes the name of a lookup column.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace vyr {

class TSelectFieldFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectFieldFrm(QWidget* owner = nullptr);

  // The table shown: its database (alias or folder, empty for the program's
  // database), its name and its columns in column order; aliasName is set
  // when the table belongs to an alias database.
  void SetTable(const std::string& databaseName, const std::string& tableName,
                const std::vector<std::string>& columns, const std::string& aliasName = {});
  // The chosen column after OK; empty for "<Clear>".
  std::string Result;

  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::vector<std::string> columns_;
  QLabel* TableLabel = nullptr;
  QLabel* TableNameLabel = nullptr;
  QListWidget* FieldNameLBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

// Shows the picker over the table the LookupTable text names; true with the
// chosen column (empty: clear it) on OK. Messages say why a table cannot be
// offered.
bool PickLookupField(QWidget* owner, const std::string& lookupTable, std::string& column);

}  // namespace vyr
