// The search dialog over any table of a database: the rows in a grid, a
// search by the chosen field with the rules of its kind, memo viewing, adding
// or changing a row in its editor, CSV export, and the chosen row's values
// handed back. Callers: set DBName, SetTableName, SetKeyField, the optional
// values, PrepareSearch, then SetStartValue or OpenSearchQuery, exec().
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "common/search/SearchQuery.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vyr {

class Query;
class TMKGrid;

class TSearchFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSearchFrm(QWidget* owner = nullptr);
  ~TSearchFrm() override;

  // The state the callers set and read (DBName, KeyValue, ReturnField...).
  SearchSession Session;

  void SetTableName(const std::string& name) { Session.SetTableName(name); }
  void SetKeyField(const std::string& name) { Session.KeyField = name; }
  // caption empty: found through the table index; fieldType 0: the field's own kind.
  void PrepareSearch(const std::string& caption, const std::string& fieldName, int fieldType);
  void SetStartValue();
  void OpenSearchQuery();

  // The handlers, also run by the keys and by tests.
  void SearchBBtnClick();
  void OKBBtnClick();
  void ExitBBtnClick();
  void UpdateBBtnClick(bool add);
  void StrAllSBtnClick();
  void ValueAllSBtnClick();
  void BoolAllSBtnClick();
  void SearchEditExit(QLineEdit* edit);
  void SearchDBGridTitleClick(int column);
  void SearchDBGridEditButtonClick();
  // Asks the file with the save dialog, then ExportToFile.
  void ExportBtnClick();
  // Writes the result rows as CSV; a failure is reported, false.
  bool ExportToFile(const std::string& fileName);

  // The open result (its current row is the grid's).
  Query& DBQuery() { return *query_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void ShowPanelOfKind();
  // The search field's caption in the three labels and the window title.
  void SetSearchLabels(const std::string& caption);
  SearchInput ReadInput() const;
  void WriteBackValues(const SearchInput& input);
  void OpenAndDecorate(const SearchStatement& statement);
  void FillGrid();
  // Makes a row of the query current and shows it in the grid.
  void ShowRow(int row, int column);
  void RemoveMemoButton();
  void DecorateColumns();
  void ArrangeStyleColumns();
  void CurrentRowChanged(int row, int column);
  void UpdateCounter(bool opened);

  std::unique_ptr<Query> query_;
  SearchStatement statement_;

  QFrame* MainPanel = nullptr;
  QFrame* ListPanel = nullptr;
  QFrame* StrPanel = nullptr;
  QLineEdit* Str1Edit = nullptr;
  QComboBox* StrAndCBox = nullptr;
  QLineEdit* Str2Edit = nullptr;
  QRadioButton* PerfixRBtn = nullptr;
  QRadioButton* PartRBtn = nullptr;
  QRadioButton* FullRBtn = nullptr;
  QCheckBox* CaseCBox = nullptr;
  QToolButton* StrAllSBtn = nullptr;
  QLabel* SearchStrLabel = nullptr;
  QFrame* ValuePanel = nullptr;
  QComboBox* ValueOP1CBox = nullptr;
  QLineEdit* Value1Edit = nullptr;
  QComboBox* ValueAndCBox = nullptr;
  QComboBox* ValueOP2CBox = nullptr;
  QLineEdit* Value2Edit = nullptr;
  QToolButton* ValueAllSBtn = nullptr;
  QLabel* TitleLabel = nullptr;
  QLabel* SearchValueLabel = nullptr;
  QFrame* BoolPanel = nullptr;
  QGroupBox* BooleanRGroup = nullptr;
  QRadioButton* BoolTrueRBtn = nullptr;
  QRadioButton* BoolFalseRBtn = nullptr;
  QToolButton* BoolAllSBtn = nullptr;
  QLabel* SearchBoolLabel = nullptr;
  TMKGrid* SearchMKGrid = nullptr;
  QLabel* CountPanel = nullptr;
  QPushButton* SearchBBtn = nullptr;
  QPushButton* OKBBtn = nullptr;
  QPushButton* ExportBtn = nullptr;
  QPushButton* AddBBtn = nullptr;
  QPushButton* UpdateBBtn = nullptr;
  QPushButton* ExitBBtn = nullptr;
  QFrame* DBNavigator = nullptr;
  QPointer<QToolButton> memoButton_;
  int memoRow_ = -1, memoColumn_ = -1;
  bool filling_ = false;
};

}  // namespace vyr
