// The editor of one batch-print list ("編輯工作計劃表的[列印表單]"): a
// customer's or a registered data file's list, edited from the master
// form's forms and written into its own row or into many rows.
#pragma once

#include <QDialog>

#include <string>

#include "common/printing/BatchPrintLists.h"
#include "print/dialogs/BatchListPush.h"

class QPushButton;

namespace vyr {

class BatchLineList;
class DataSet;
class FormPickerGrids;
struct WorkPlanFormsRequest;

class TBatchStrEditForm : public QDialog {
 public:
  explicit TBatchStrEditForm(QWidget* parent = nullptr);

  // Set before the dialog is shown.
  bool CustomerMode = false, FileMode = false;
  std::string CustomerCode, FilePath, FileName, OPName;
  DataSet* FileMgrDataSet = nullptr;
  std::string SelectedFileKeys;

  void AddBtnClick();
  void DelBtnClick();
  void SetBtnClick();
  void SaveBtnClick();
  void ExitBtnClick();
  void Push(BatchListPush where);
  void DropBatchLine(int from, int row);
  const BatchListBox& List() const { return list_; }
  bool Changed() const { return changed_; }
  FormPickerGrids& Grids() { return *grids_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void ShowList();
  std::string ListCustomer() const { return CustomerMode ? CustomerCode : std::string(); }

  BatchListBox list_;
  bool changed_ = false, rowFound_ = false;
  FormPickerGrids* grids_;
  BatchLineList* BatchLBox;
  QPushButton *AddBtn, *DelBtn, *SetBtn, *SaveBtn, *ExitBtn;
  QPushButton *AddToAllCustomerBtn, *AddToAllFileBtn, *AddToCustomBtn, *SelectFileBtn;
};

// The editor on a work plan's list, as the memo editor asks for it.
void EditWorkPlanForms(WorkPlanFormsRequest& request);

}  // namespace vyr
