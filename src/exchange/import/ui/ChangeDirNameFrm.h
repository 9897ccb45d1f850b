// "更改資料夾名稱": renames a folder in every row of a catalogue table, for
// the conversion-table catalogue and the export-format form.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;

namespace vyr {

class Table;

class TChangeDirNameFrm : public QDialog {
  Q_OBJECT

 public:
  // The table and field whose folders are renamed, a note on the field, the
  // old folder proposed, and the rows the user may change (all when empty).
  TChangeDirNameFrm(const std::string& tableName, const std::string& fieldName, const std::string& fieldNote,
                    const std::string& oldFolder, std::function<void(Table&)> narrow = {},
                    QWidget* parent = nullptr);

  // Refuses empty folders (the reason shown, the focus on the edit), else
  // renames and ends with OK.
  void OkBtnClick();

 private:
  std::string tableName_, fieldName_;
  std::function<void(Table&)> narrow_;
  QLineEdit* oldDir_;
  QLineEdit* newDir_;
};

}  // namespace vyr
