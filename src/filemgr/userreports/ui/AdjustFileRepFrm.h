// The layout editor of a user-defined registry report: its items placed on a
// picture of the page, opened modally by the report definition window.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "filemgr/userreports/ReportLayoutStore.h"

class QAction;
class QMenu;
class QPushButton;
class QScrollArea;
class QWidget;

namespace vyr {

class QtTextMeasurer;
class ReportLayoutView;

// Opens the layout editor on the named report; true when the user saved the
// layout with OK.
bool AdjustUserReportLayout(QWidget* parent, const std::string& reportName);

class TAdjustFileRepFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TAdjustFileRepFrm(QWidget* parent = nullptr);
  ~TAdjustFileRepFrm() override;

  // Loads the report; false (with a message) when it is gone.
  bool Open(const std::string& reportName);
  bool Saved() const { return saved_; }
  ReportLayoutDocument& Document() { return document_; }
  ReportLayoutView* Page() const { return BackImage; }
  QMenu* Menu() const { return PopupMenu; }
  QAction* MenuItem(const char* name) const;

  // Saves the layout; without the settings items after the page-parameter
  // dialog stored them. Then checks the items' Excel cells.
  bool SaveBtnClick(bool settingsItems = true);
  void ExitBtnClick();
  // Enables the pop-up commands for the selection and the last right-click.
  void PopupMenuPopup();
  void ScalePageMenuItemClick();
  void UpdateTokenMenuItemClick();
  void AddObjectMenuItemClick();
  void UpdateObjectMenuItemClick();
  void DeleteObjectMenuItemClick();
  void EditLabel(int slot);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void BuildMenu();
  void RunExportCheck();
  bool CloseQuery();
  void Reload();
  void Changed();

  ReportLayoutDocument document_;
  std::unique_ptr<QtTextMeasurer> measurer_;
  bool saved_ = false;
  bool closing_ = false;
  QScrollArea* ScrollBox = nullptr;
  ReportLayoutView* BackImage = nullptr;
  QMenu* PopupMenu = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
};

}  // namespace vyr
