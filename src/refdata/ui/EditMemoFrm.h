// The memo editor "資料庫筆記欄位編輯": one memo field of the current row of
// a cursor (table or live query) in a large text box, with the caret label,
// symbols and phrases from the picker, the field-list fill and the work
// plan's print-form list.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vyr {

class DataSet;

class TEditMemoFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditMemoFrm(QWidget* parent = nullptr);

  // The cursor whose current row is edited (a table or a live query).
  DataSet* Source = nullptr;
  std::string MemoField;
  std::string ReadOnlyText;  // shown read-only instead of a field
  // A text edited in place of a field: shown, and on OK replaced by the text typed.
  std::string* EditedText = nullptr;
  bool WorkPlanMode = false;
  std::string PlanCustomer, PlanFilePath, PlanFileName, PlanOPName, PlanFileList;
  bool PlanForCustomer = false, PlanForFile = false;
  DataSet* FieldDataSet = nullptr;
  bool FieldListMode = false;
  // Our cursors read every field in place: the source is never reopened.
  bool QueryReopened = false;

  void SetFieldList(int count, const std::vector<std::string>& captions,
                    const std::vector<std::string>& fieldNames);
  void SetTitle(const std::string& text);

  void FormShow();
  void OKBBtnClick();
  void CancelBBtnClick() { reject(); }
  void CharMapSBtnClick();
  void BatchStrEditSBtnClick();
  void UpdateCaretLabel();
  // The picker's text, inserted at the caret.
  void WMCharMapText(const QString& text);

  QLabel* TitleCaption1 = nullptr;
  QLabel* TitleCaption2 = nullptr;
  QPlainTextEdit* DataMemo = nullptr;
  QLabel* CaretLabel = nullptr;
  QPushButton* OKBBtn = nullptr;
  QPushButton* CancelBBtn = nullptr;
  QToolButton* CharMapSBtn = nullptr;
  QToolButton* BatchStrEditSBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  // The cursor the text goes back to; nullptr when read-only.
  DataSet* Target() const;
  // Writes the memo into the target; false (reported) on failure.
  bool WriteMemo(bool post);
  bool readOnly_ = false;
  std::vector<std::string> listCaptions_, listFieldNames_;
};

}  // namespace vyr
