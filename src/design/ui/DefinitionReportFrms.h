// The printouts of the definitions from the designer hub: the preview of a
// definition listing, and the dialogs that choose the forms of the detailed
// form reports (TPrtSelListForm, TPrtSelListLibForm) and the switch tables
// (TPrtSelParamForm).
#pragma once

#include <QDialog>

#include <vector>

#include "design/DefinitionListings.h"
#include "design/MasterFormExchange.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vyr {

// Builds the listing over the work tables and shows it in the modal
// preview, from which it prints or is saved; a database error is shown.
void PreviewDefinitionReport(DefinitionReport report, const ListingSelection& selection, QWidget* owner);

// The choice of forms for the detailed form report of ReportKind (1 the
// detailed, 2 the simple one), or of sub-forms for the library's.
class TPrtSelListForm : public QDialog {
  Q_OBJECT

 public:
  TPrtSelListForm(bool library, int reportKind, QWidget* owner = nullptr);

  QRadioButton* AllFormsRBtn = nullptr;
  QRadioButton* SomeFormsRBtn = nullptr;
  QRadioButton* NewPageYesRBtn = nullptr;
  QRadioButton* NewPageNoRBtn = nullptr;
  // The forms (number and name; by name: name and number), several
  // selectable, and its title; shown only for the partial range.
  QTableWidget* SelDBGrid = nullptr;
  QLabel* SelTitleLabel = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // The selection that the print button takes; false (after the message)
  // when the partial range has no form chosen.
  bool TakeSelection(ListingSelection& selection) const;
  void OKBtnClick();
  // A title click lists the master forms by name, and back by number; the
  // current form stays current.
  void ToggleOrder();
  // The form picker over the grid; its form becomes the grid's current row,
  // with the selection cleared.
  void PickForm();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillGrid(int currentRow);
  bool library_;
  int reportKind_;
  bool byName_ = false;
  std::vector<ListedForm> forms_;
};

class TPrtSelParamForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrtSelParamForm(QWidget* owner = nullptr);

  QRadioButton* ParamRBtn = nullptr;
  QRadioButton* FormularRBtn = nullptr;
  QRadioButton* HelpRBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  DefinitionReport Chosen() const;
};

}  // namespace vyr
