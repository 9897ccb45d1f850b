// The field editor of a text export format ("定義文字檔匯出格式"): the
// ExpApp rows of one format with their start positions, the option boxes
// the export form stores in DTXName, and the text form and listing buttons.
// Every decision is taken in the core (ExportEditorChoices, ExportFormatRows).
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "exchange/export/ExportEditorChoices.h"
#include "exchange/export/ExportFormatRows.h"
#include "platform/db/Table.h"

class QCheckBox;
class QGridLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vyr {

class TExportAppEditFrm : public QDialog {
  Q_OBJECT

 public:
  TExportAppEditFrm(std::string code, std::string name, std::string optionString, QWidget* parent = nullptr);

  // The boxes as the export form reads them when the editor closes.
  ExportOptionBoxes OptionBoxes() const { return boxes_; }
  // The format shown; an import inside the editor may have switched it.
  const std::string& Code() const { return code_; }

  void FormShow();
  void SelectRow(int index);
  void InsertRow();
  // False when the database refused the row; it stays in edit.
  bool PostRow();
  void CancelRow();
  void DeleteRow();
  void ExportFormatClick();
  void ImportFormatClick();
  // The listing of the format as a modal print preview.
  void PrintFormatClick();
  // The navigator: moving past the last row inserts a row after it.
  void FirstRow();
  void PriorRow();
  void NextRow();
  void LastRow();
  // Screens 800 pixels wide or less keep the narrow layout with the option
  // boxes 4 pixels higher; wider ones get a 900-pixel form with the UTF-8
  // box beside the TAB box.
  void ApplyScreenLayout(int screenWidth);
  // Esc and the title bar close the editor as its exit button does: the row
  // being typed is posted first, and a row the database refuses keeps it open.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* AddEdit(const char* name);
  QComboBox* AddList(const char* name, const std::vector<std::string>& captions);
  void OptionBoxClicked(ExportOptionBox box, bool checked);
  void ShowOptionBoxes();
  void MoveTo(int index);
  bool Editing() const { return inserting_ || edited_; }
  void ShowRow(const ExportFieldRow& row, int startPosition);
  void ShowCaptions();
  void Reload(int select);
  ExportFieldRow RowOfControls() const;

  std::string code_;
  std::string name_;
  ExportOptionBoxes boxes_;
  Table fields_;
  std::vector<ExportFieldRow> rows_;
  bool inserting_ = false;
  bool edited_ = false;  // the user changed a box of the row shown
  int current_ = -1;

  QTableWidget* DBGrid1 = nullptr;
  QLineEdit* CodeEdit = nullptr;
  QLineEdit* RecNameEdit = nullptr;
  QLineEdit* SEQEdit = nullptr;
  QLineEdit* CNameEdit = nullptr;
  QLineEdit* LengthEdit = nullptr;
  QLineEdit* FixStringEdit = nullptr;
  QLineEdit* FieldNoEdit = nullptr;
  QLineEdit* LineNoEdit = nullptr;
  QLineEdit* StartPosEdit = nullptr;
  QLineEdit* WidthEdit = nullptr;
  QComboBox* AttributeBox = nullptr;
  QComboBox* DecBox = nullptr;
  QComboBox* TypeBox = nullptr;
  QComboBox* PartBox = nullptr;
  QLabel* LineNoLabel = nullptr;
  QLabel* StartPosLabel = nullptr;
  QLabel* WidthLabel = nullptr;
  QLabel* RecSPOSLabel = nullptr;
  QCheckBox* TABCheck = nullptr;
  QCheckBox* CSVCheck = nullptr;
  QCheckBox* SeparatorCheck = nullptr;
  QCheckBox* TrimCheck = nullptr;
  QCheckBox* UTF8Check = nullptr;
  QLineEdit* SeparatorEdit = nullptr;
  QWidget* OptionPanel = nullptr;
  QGridLayout* OptionGrid = nullptr;
  QPushButton* ExportBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
};

}  // namespace vyr
