// The help viewer "操作說明": the topic tree beside the page of the chosen
// topic; with the right to edit help the page can be changed and saved, with
// the print right printed; outside Taiwan every page can be given the
// mainland wording.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QSplitter;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vyr {

class THelpFrm : public QDialog {
  Q_OBJECT

 public:
  explicit THelpFrm(QWidget* parent = nullptr);

  // The page to open, set before showing; -1 keeps the current page.
  int HelpNo = -1;
  int CurrentPage() const { return page_; }
  bool Modified() const { return modified_; }

  void FormShow();
  void TreeViewClick();
  void SaveSBtnClick();
  void PrintSBtnClick();
  void FullExapndSBtnClick();
  void GBLabelClick();
  // Shows the page and selects the first topic of it.
  void ShowPage(int page);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void LoadPage(int page);
  void GuardChanges();
  int SelectedPage() const;

  int page_ = 0;
  bool modified_ = false;
  bool loading_ = false;
  bool shown_ = false;
  QTreeWidget* TreeView = nullptr;
  QTextEdit* HelpREdit = nullptr;
  QSplitter* Splitter = nullptr;
  QLabel* HelpFileNameLabel = nullptr;
  QToolButton* FullExapndSBtn = nullptr;
  QToolButton* GBLabel = nullptr;
  QToolButton* SaveSBtn = nullptr;
  QToolButton* PrintSBtn = nullptr;
  QToolButton* ExitSBtn = nullptr;
  std::vector<QTreeWidgetItem*> nodes_;
};

// Opens the help viewer at a page, over the owner window, and waits for it.
void ShowHelpWindow(QWidget* owner, int helpNo);
// F1 opens the help viewer at the page and gives true; other keys give false.
bool ShowHelpOnF1(QWidget* owner, const QKeyEvent* event, int helpNo);

}  // namespace vyr
