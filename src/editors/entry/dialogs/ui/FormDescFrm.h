// TFormDescFrm ("顯示表單說明"): picks a form of a form table from the list of
// numbers, names and descriptions.
#pragma once

#include <QDialog>

#include <vector>

#include "editors/entry/dialogs/FormDescriptions.h"

class QTableWidget;

namespace vyr {

class TFormDescFrm : public QDialog {
 public:
  TFormDescFrm(const FormDescRequest& request, QWidget* parent = nullptr);

  // The request with the form picked after OK.
  const FormDescRequest& Request() const { return request_; }

  void OKBtnClick();
  // A click on a column title: the list reopened in the other order.
  void TitleClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillList();

  FormDescRequest request_;
  std::vector<FormDescRow> rows_;
  QTableWidget* formNoDBGrid_;
};

// Shows the picker modally: kDialogOK (1) with the form picked in request,
// else kDialogCancel (2).
int RunFormDescriptions(FormDescRequest& request, QWidget* parent = nullptr);

}  // namespace vyr
