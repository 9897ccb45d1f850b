// The code pickers and the file dialog of the permit window.
#include <algorithm>
#include <iterator>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/forms/ui/PickListDelegate.h"
#include "common/forms/ui/WordingCaption.h"
#include "editors/entry/dialogs/permits/ui/TWApplicationFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/DBaseAddFrm.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// The columns of the attached-document grid, in the order shown.
constexpr const char* kPickerDocumentColumns[] = {"ID",    "Content",  "Format",  "FileName",
                                                  "eType", "TypeCode", "AgencyID"};
// This and the next constant are zero-based positions in the column list above, so Format is 2 and
// FileName is 3. Reordering the list means changing them too, or the delegate and the file dialog
// attach to the wrong column.
constexpr int kPickerFormatColumn = 2;
constexpr int kPickerFileNameColumn = 3;

}  // namespace

// Returns the widget to put in the page layout: the edit itself when the field has no picker,
// otherwise a new box that holds the edit and its button. Adding the edit to the box's layout
// makes the box its parent, so callers must place the returned widget and not the edit.
QWidget* TTWApplicationFrm::WithPickerButton(QLineEdit* edit, const std::string& field) {
  const auto& pickers = PermitFieldPickers();
  const auto picker = std::find_if(pickers.begin(), pickers.end(),
                                   [&](const PermitCodePicker& p) { return field == p.Field; });
  if (picker == pickers.end()) return edit;
  auto* box = new QWidget(edit->parentWidget());
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(edit, 1);
  auto* button = new QPushButton("...", box);
  button->setObjectName(QString::fromStdString(field) + "SBtn");
  button->setFixedWidth(28);
  row->addWidget(button);
  pickerButtons_[field] = button;
  // The field name is captured by value because the reference parameter may be gone by the time
  // the button is clicked.
  connect(button, &QPushButton::clicked, this, [this, field] { PickFieldCode(field); });
  return box;
}

// Both grids must exist before this runs, and it should run once: a second call would connect the
// slots again and open the picker twice for one double click.
void TTWApplicationFrm::ConnectGridPickers() {
  connect(documentGrid_, &QTableWidget::cellDoubleClicked, this, &TTWApplicationFrm::DocumentCellPicked);
  // The document's format is picked from the image kinds the message takes.
  documentGrid_->setItemDelegateForColumn(kPickerFormatColumn,
                                          new PickListDelegate(
                                              [] {
                                                return QStringList{"PDF", "JPG", "GIF"};
                                              },
                                              QStringLiteral("FormatPickList"), documentGrid_));
  connect(markGrid_, &QTableWidget::cellDoubleClicked, this, &TTWApplicationFrm::MarkCellPicked);
}

// Returns true with the chosen code in the out parameter; a cancelled form returns false and
// leaves it untouched.
bool TTWApplicationFrm::PickCode(const PermitCodePicker& picker, std::string& code) {
  CodePick pick{picker.Table, {}, {}, {}};
  if (picker.Filter != PermitPickerFilter::None) {
    pick.FilterField = "Type";
    // The filter value is worked out from the kind box at the moment of picking, so a later change
    // of kind applies to the next pick.
    pick.FilterValue = PermitPickerFilterValue(picker.Filter, Trim(Big5FromQt(kindBox_->currentText())));
  }
  if (picker.Filter == PermitPickerFilter::DocumentType) pick.HiddenFields = {"ID", "SEQ"};
  // The hook receives the finished table, filter and hidden fields, and its answer is final: no
  // form is built and its code is not trimmed.
  if (PickCodeHook) return PickCodeHook(pick, code);
  TDBaseAddFrm form(this);
  form.DBaseName = Global.DatabasePath;
  form.TableName = pick.Table;
  form.ReturnField = "Code";
  form.FilterField = pick.FilterField;
  form.FilterValue = pick.FilterValue;
  for (const std::string& hidden : pick.HiddenFields) form.AddField(hidden);
  if (form.exec() != QDialog::Accepted) return false;
  code = Trim(form.ReturnValue);
  return true;
}

// Does nothing without a current application or for a field that has no picker. Cancelling leaves
// the box and the modified flag as they were.
void TTWApplicationFrm::PickFieldCode(const std::string& field) {
  if (current_ < 0) return;
  for (const PermitCodePicker& picker : PermitFieldPickers()) {
    if (field != picker.Field) continue;
    std::string code;
    if (!PickCode(picker, code)) return;
    edits_.at(field)->setText(QtFromBig5(code));
    Changed();
    return;
  }
}

void TTWApplicationFrm::DocumentCellPicked(int row, int column) {
  // The upper bound also protects the array lookup below: seven names allow columns 0 to 6.
  if (row < 0 || column < 0 || column >= static_cast<int>(std::size(kPickerDocumentColumns))) return;
  if (column == kPickerFileNameColumn) {
    OpenDialogRequest request;
    request.Title = "檢附文件名稱"_b5;
    request.Filter = "PDF 檔 [*.pdf]|*.pdf|JPG 檔 [*.jpg]|*.jpg|GIF 檔 [*.gif]|*.gif|所有檔案 [*.*]|*.*"_b5;
    request.FileMustExist = true;
    const QTableWidgetItem* format = documentGrid_->item(row, kPickerFormatColumn);
    const int preset = PermitFileFilterOfFormat(format ? Big5FromQt(format->text()) : std::string());
    // The preset counts from 0 and the dialog's filters from 1, so preset 0 becomes index 1. A
    // negative preset means the format decides nothing, and the type last chosen is used.
    request.FilterIndex = preset >= 0 ? preset + 1 : lastFileFilter_;
    const OpenDialogAnswer answer = ShowOpenDialog(request);
    if (answer.Path.empty()) return;
    lastFileFilter_ = answer.FilterIndex;
    // The grid takes ownership of the new item and deletes the one it replaces.
    documentGrid_->setItem(row, column, new QTableWidgetItem(QtFromBig5(answer.Path)));
    Changed();
    return;
  }
  const PermitCodePicker* picker = PermitDocumentColumnPicker(kPickerDocumentColumns[column]);
  std::string code;
  // The null test comes first because a column may have no picker, and the pointer is dereferenced
  // right after.
  if (picker == nullptr || !PickCode(*picker, code)) return;
  documentGrid_->setItem(row, column, new QTableWidgetItem(QtFromBig5(code)));
  Changed();
}

void TTWApplicationFrm::MarkCellPicked(int row, int column) {
  std::string code;
  // Only column 0 has a picker. The position is tested first, so a double click elsewhere never
  // opens the form.
  if (row < 0 || column != 0 || !PickCode(PermitMarkStatePicker(), code)) return;
  markGrid_->setItem(row, column, new QTableWidgetItem(QtFromBig5(code)));
  Changed();
}

}  // namespace vyr
