// TSetFileReportFrm ("設定 [自定報表] 格式"): the window in which a supervisor
// creates, renames, deletes, sets up, exports and imports user reports: the
// report rows (FileRepM), the field and label items of the current report
// (FileRepX), the properties of their printed texts, and the commands that
// open the header, summary and footer editors, the layout editor, the user
// columns, the formulas, the text-export headings and the custom paper.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filemgr/userreports/ReportElementProperties.h"
#include "filemgr/userreports/ReportFieldLists.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vyr {

class DataSet;
class Table;
class TMKGrid;

class TSetFileReportFrm : public QDialog {
 public:
  // Shows the named report, or the first one when there is none of the name.
  explicit TSetFileReportFrm(const std::string& reportName, QWidget* parent = nullptr);
  ~TSetFileReportFrm() override;

  // The report current when the window was left.
  std::string CurrentReportName() const;
  Table& Reports() { return *reports_; }
  Table& Items() { return *items_; }
  const ReportFieldLists& FieldLists() const { return lists_; }

  // The dialogs the window opens; tests put their own here.
  std::function<bool(ReportElementProperties& values)> EditProperties;
  std::function<bool(const std::string& reportName)> AdjustLayout;

  // The report rows.
  void InsertReport();
  bool PostReport();
  void CancelReport();
  void DeleteReport();
  // The items of the current report.
  void InsertItem();
  bool PostItem();
  void DeleteItem();
  // Chooses the current item's field by its caption; false (with the
  // message) when no field has that caption.
  bool ChooseItemField(const std::string& caption);
  // The commands.
  void SetPosSBtnClick();
  void SetTitleSBtnClick();
  void FormularBtnClick();
  void CustomSBtnClick();
  void SetPageHeaderBBtnClick();
  void SummaryBBtnClick();
  void SetPageFooterBBtnClick();
  void AdjustFormBtnClick();
  void ExportBtnClick();
  void ImportBtnClick();
  void SetFieldBBtnClick();
  void ExitBBtnClick();
  // The element property dialog of one of the nine clickable texts, by the
  // text's object name ("TitleDBText" ... "ItemFieldDBText").
  void EditElement(const std::string& textName);

  TMKGrid* FileRepMDBGrid = nullptr;
  TMKGrid* FileRepXDBGrid = nullptr;
  QWidget* ItemArea = nullptr;
  QLabel* BlockLabel = nullptr;
  QComboBox* PaperSizeDBCBox = nullptr;
  QPushButton* CustomSBtn = nullptr;
  QRadioButton* PortraitRBtn = nullptr;
  QRadioButton* LandscapeRBtn = nullptr;
  // The sort order of SortMode: ascending or descending.
  QRadioButton *SortAscRBtn = nullptr, *SortDescRBtn = nullptr;
  QCheckBox* AutoSetPosDBCBox = nullptr;
  QComboBox* BreakDataFieldDBCBox = nullptr;
  QComboBox* SortFieldDBCBox = nullptr;
  QComboBox* ItemFieldCBox = nullptr;
  QLabel* MaskLabel = nullptr;
  QLineEdit* MaskDBEdit = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  struct Binding;
  struct ElementText;

  void BuildReportPanel(QWidget* panel);
  void BuildItemPanel(QWidget* panel);
  QWidget* BuildButtons();
  void Bind(QWidget* widget, DataSet& rows, const std::string& field, int kind);
  void LoadBindings(const DataSet& rows);
  void StoreBinding(const Binding& binding);
  void BuildFieldLists(bool force = false);
  void ShowReport();
  void ShowItem();
  void ShowElementTexts();
  void ReopenItems();
  void SetBlocked(const char* note);
  void ApplyVisibility();
  bool PostPending();
  void EditSettings(const std::function<bool(std::string& settings)>& edit);
  void StoreSettings(const std::string& settings);
  std::string Settings() const;
  bool HasReport() const;
  bool HasItem() const;

  std::unique_ptr<Table> reports_;
  std::unique_ptr<Table> items_;
  ReportFieldLists lists_;
  std::optional<bool> lastBuild_;
  std::string editName_;
  bool loading_ = false;
  bool importing_ = false;
  std::vector<Binding> bindings_;
  std::vector<ElementText> texts_;
};

// Opens the window modally on the report; the report it was left on. Only a
// supervisor may open it: anyone else is told so and gets the name back.
std::string EditUserReportSettings(const std::string& reportName);

}  // namespace vyr
