// The windows of the manufacturer register: its maintenance (TX101TWCOFrm)
// and the picker that copies chosen rows into a manufacturer list
// (TX101ListFrm).
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "editors/entry/dialogs/manufacturers/ManufacturerRegister.h"

class QCheckBox;
class QListWidget;
class QTableWidget;

namespace vyr {

class GridRowEdits;
class GridRowNavigator;

// The register's rows in a grid, the fields of the current row in boxes
// below it; a changed row is written when it is left, posted or the window
// closes. Read-only without the CanDBase right.
class TX101TWCOFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TX101TWCOFrm(QWidget* parent = nullptr);

  // Writes the rows changed since the last write; false when one was refused.
  // onlyRow: that row alone (the row the cursor left).
  bool PostChanges(int onlyRow = -1);

 private:
  void Load();
  void AddRow(const RegisterRecord& record, bool stored);
  void InsertRow();
  void DeleteRow();
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;

  QTableWidget* grid_ = nullptr;
  GridRowNavigator* navigator_ = nullptr;
  GridRowEdits* rowEdits_ = nullptr;
  bool identityTypes_ = false;
  bool loading_ = false;
  bool removing_ = false;
};

// Lists the register rows of the applicant and those without customer; OK
// gives the ticked rows with the chosen languages.
class TX101ListFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TX101ListFrm(const std::string& applicantCode, QWidget* parent = nullptr);

  std::vector<ManufacturerRow> PickedRows() const;
  // Opens the maintenance window and lists the rows again, the ticks kept
  // by name.
  void EditRegister();

 private:
  void Fill(const std::vector<std::string>& tickedNames);

  std::string applicant_;
  std::vector<RegisterPickItem> items_;
  QListWidget* list_ = nullptr;
  QCheckBox* chinese_ = nullptr;
  QCheckBox* english_ = nullptr;
};

}  // namespace vyr
