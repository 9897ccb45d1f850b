// TGenTableFrm, the designer hub: shows the loaded master form and sub-form
// library, chooses or creates either, opens the master-form, library and
// block editors on them, and at close restores the master form that was
// loaded when it opened.
#pragma once

#include <QDialog>

#include "design/DesignerHub.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace vyr {

struct MainWindowState;

class TGenTableFrm : public QDialog {
  Q_OBJECT

 public:
  TGenTableFrm(MainWindowState& state, QWidget* owner = nullptr);

  QLabel* MainTableNameLabel = nullptr;
  QLabel* LIBTableNameLabel = nullptr;
  QPushButton* ModifyMainTableBtn = nullptr;
  QToolButton* SelectTableSBtn = nullptr;
  QPushButton* ModifyBlockBtn = nullptr;
  QToolButton* SelectBlockSBtn = nullptr;
  QPushButton* ModifyLibraryBtn = nullptr;
  QToolButton* SelectLIBSBtn = nullptr;
  QPushButton* ExitBtn = nullptr;

  // True when the open data file's work tables were built again at close.
  bool Rebuilt = false;

  void ModifyMainTableBtnClick();
  // Both choosing buttons: the master-form editor after SelectTableSBtn,
  // the block editor after SelectBlockSBtn.
  void SelectTableSBtnClick(bool blockEditor);
  void ModifyBlockBtnClick();
  void ModifyLibraryBtnClick();
  void SelectLIBSBtnClick();
  void ShowLibraryName();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenMasterFormEditor();
  void OpenLibraryEditor();
  void ApplyRights();
  // The report buttons, enabled with the master-form or the library right.
  void AddReportButtons(QGridLayout* grid);

  MainWindowState& state_;
  DesignerHubSession session_;
  std::vector<QPushButton*> tableButtons_;
  std::vector<QPushButton*> libraryButtons_;
  bool closed_ = false;
};

}  // namespace vyr
