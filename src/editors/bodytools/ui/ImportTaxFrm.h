// "進口稅率及稅額": the import tax rates and amounts of the current item row,
// edited in place. A changed rate, amount or conversion rate is formatted by
// its field's definition; the notes are written as typed.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;

namespace vyr {

class BodyEditor;

class TImportTaxFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TImportTaxFrm(BodyEditor& editor, QWidget* parent = nullptr);

  // The edit of a body field ("F57"), or nullptr.
  QLineEdit* EditOf(int fieldNo) const;
  // Leaving an edit: a text changed since it was entered goes into the row.
  void EditExit(QLineEdit* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TaxEdit {
    QLineEdit* Edit;
    int FieldNo;
    bool Formatted;  // rates and amounts; notes go in as typed
    std::string Entered;
  };
  void ShowRow();

  BodyEditor& editor_;
  std::vector<TaxEdit> edits_;
};

void RunImportTaxForm(BodyEditor& editor);

}  // namespace vyr
