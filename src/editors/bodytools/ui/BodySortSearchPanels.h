// The sort and the search halves of the line-item editor's column dialogs:
// each panel shows what the editor hands in and reads back what was chosen.
// The sort dialog, the search dialog and the sort-or-search dialog are made
// of them.
#pragma once

#include <QDialog>
#include <QWidget>

#include "editors/body/ColumnToolDialogs.h"

class QKeyEvent;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vyr {

class TBodySortPanel : public QWidget {
  Q_OBJECT

 public:
  TBodySortPanel(const BodySortDialog& values, QWidget* parent);
  // The choices taken into a copy of the values handed in.
  BodySortDialog Chosen() const;
  void SW1RBtnClick();

 private:
  BodySortDialog values_;
  QLabel* titleLabel_;
  QRadioButton *sw1Btn_, *sw2Btn_, *ascendingBtn_, *descendingBtn_, *slipBtn_, *packingBtn_;
  QWidget* pakgTypePanel_;
  QCheckBox *sortByF1Box_, *delSameBox_;
};

class TBodySearchPanel : public QWidget {
  Q_OBJECT

 public:
  TBodySearchPanel(const BodySearchDialog& values, QWidget* parent);
  BodySearchDialog Chosen() const;
  // The message that keeps the dialog from searching; empty when it may.
  std::string SearchRefusal() const;
  QLineEdit* SearchEdit() const { return searchEdit_; }

 private:
  BodySearchDialog values_;
  QListWidget* fieldList_;
  QLineEdit* searchEdit_;
  QCheckBox* nextBox_;
};

// The sort dialog, the search dialog, or the two in one: the panels and
// their buttons; Answer is kDialogOK for sort, kDialogYes for search.
class TBodySortSearchFrm : public QDialog {
  Q_OBJECT

 public:
  TBodySortSearchFrm(const BodySortDialog* sort, const BodySearchDialog* search, QWidget* parent = nullptr);

  TBodySortPanel* SortPanel() const { return sortPanel_; }
  TBodySearchPanel* SearchPanel() const { return searchPanel_; }
  int Answer = 0;

  void SortBtnClick();
  void SearchBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TBodySortPanel* sortPanel_ = nullptr;
  TBodySearchPanel* searchPanel_ = nullptr;
};

int RunBodySortForm(BodySortDialog& dialog);
int RunBodySearchForm(BodySearchDialog& dialog);
int RunBodySortAndSearchForm(BodySortAndSearchDialog& dialog);

}  // namespace vyr
