// "更改欄位參數": one body field's definition in the open data file (unit,
// sum mode, decimals, attribute, switches) and the per-file options of its
// role (net-weight split code, width unit, the #5 and #18 switches, carton
// numbers by item), kept in header entries. OK writes both; Cancel writes
// nothing.
#pragma once

#include <QDialog>

#include "editors/body/ColumnDialogs.h"
#include "editors/body/FieldDefinitionRow.h"

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace vyr {

class TEditBodyParamFrm : public QDialog {
  Q_OBJECT

 public:
  // Reads the definition row; the caller has made sure it exists.
  TEditBodyParamFrm(EditBodyParamDialog& parameters, QWidget* parent = nullptr);

  // Runs the dialog modally; "設成主表單的參數" hides it while the sync
  // dialog runs, and it shows again after, or ends with 6 when the sync
  // changed the definitions.
  int exec() override;

  void OkBtnClick();
  void StopFormularBtnClick();
  void SameBtnClick();

  QLabel* FieldNameDBText = nullptr;
  QLabel* FieldNoDT = nullptr;
  QLabel* FieldLengthDBText = nullptr;
  QLabel* FormularLabel = nullptr;
  QWidget* MainPanel = nullptr;
  QSpinBox* MFieldUnitLengthDBEdit = nullptr;
  QComboBox* MFieldUnitPositionDBCBox = nullptr;
  QLineEdit* MFieldDefautUnitDBEdit = nullptr;
  QCheckBox* ReplaceCBox = nullptr;
  QComboBox* MFieldSumModeDBCBox = nullptr;
  QComboBox* MFieldDecimalDBCBox = nullptr;
  QComboBox* MFieldAttributeDBCBox = nullptr;
  QCheckBox* UseDOZDBCBox = nullptr;
  QCheckBox* MFieldHideDBCBox = nullptr;
  QCheckBox* SubTotalDBCBox = nullptr;
  QCheckBox* SumLineDBCBox = nullptr;
  QCheckBox* SuspendFormularDBCBox = nullptr;
  QCheckBox* AutoEditModeDBCBox = nullptr;
  QCheckBox* KeepBackUnitDBCBox = nullptr;
  QCheckBox* EnterCopyDBCBox = nullptr;
  QCheckBox* ExitCopyDBCBox = nullptr;
  QLabel* SelectionLabel = nullptr;
  QComboBox* SelectionCBox = nullptr;
  QCheckBox* No02CBox = nullptr;
  QCheckBox* No05CBox = nullptr;
  QCheckBox* No18CBox = nullptr;
  QPushButton* StopFormularBtn = nullptr;
  QPushButton* SameBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  // Enter or Alt+O runs OK (none on a read-only file), Esc or Alt+X
  // cancels, F1 shows the dialog's help page.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The sync dialog over the body type; true when it changed definitions
  // (their fields then in parameters_.ChangedFields).
  bool RunUnitSync();
  // The definition row as the controls show it.
  FieldDefinitionRow EditedRow() const;
  // Closing after a sync posts this dialog's own edits too; this field then
  // stands among the changed ones.
  void PostEditsAfterSync();
  void BuildControls();
  void ShowDefinition();
  void ShowOptions();

  EditBodyParamDialog& parameters_;
  FieldDefinitionRow row_;
  // The row as the controls first showed it (codes without an item read
  // back as none), to tell the user's edits from the stored values.
  FieldDefinitionRow shownRow_;
  FieldParameterContext context_;
  FieldParameterOptions initial_;
  bool fi12On_ = false;
  bool running_ = false;
  bool syncAsked_ = false;
};

}  // namespace vyr
