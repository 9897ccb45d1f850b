/*
 * Lets the user pick one column of a reference table from a modal list. PickLookupField checks the
 * table text, resolves it and reads the columns before it builds the form, so the dialog opens
 * only when there is something to read from. SetTable must run before exec: it fills the list and
 * keeps the same columns in columns_, through which OKBtnClick turns the chosen row back into a
 * column name. The OK button, a double click, Enter and Alt+O end in OKBtnClick, so the test for a
 * selection stands in one place.
 */
#include "design/ui/SelectFieldFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "design/LookupFieldPicking.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/CodeDatabasePicker.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kSelectFieldHelpPage = 1149;
// Longer descriptions leave the table's name out of the label.
constexpr std::size_t kTableLabelDescriptionWidth = 34;

}  // namespace

// The child widgets get the form as their parent, so Qt deletes them with it and the raw member
// pointers own nothing.
TSelectFieldFrm::TSelectFieldFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TSelectFieldFrm");
  setWindowTitle(Caption("選擇資料庫欄位"));
  resize(420, 460);
  auto* layout = new QVBoxLayout(this);
  auto* tableLine = new QHBoxLayout;
  tableLine->addWidget(new QLabel(Caption("資料庫檔名稱："), this));
  TableLabel = new QLabel(this);
  TableLabel->setObjectName("TableLabel");
  tableLine->addWidget(TableLabel, 1);
  layout->addLayout(tableLine);
  TableNameLabel = new QLabel(this);
  TableNameLabel->setObjectName("TableNameLabel");
  layout->addWidget(TableNameLabel);
  layout->addWidget(new QLabel(Caption("資料庫欄位名稱"), this));
  FieldNameLBox = new QListWidget(this);
  FieldNameLBox->setObjectName("FieldNameLBox");
  QFont fixed("Monospace");
  // The style hint makes Qt fall back on another fixed-pitch font where no family called Monospace
  // is installed.
  fixed.setStyleHint(QFont::TypeWriter);
  FieldNameLBox->setFont(fixed);
  layout->addWidget(FieldNameLBox, 1);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", "確 定(O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消(X)", false);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(FieldNameLBox, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });

  PrepareForm(this);
}

void TSelectFieldFrm::SetTable(const std::string& databaseName, const std::string& tableName,
                               const std::vector<std::string>& columns, const std::string& aliasName) {
  columns_ = columns;
  // A database name ending in the path delimiter is a folder and is joined to the table name
  // directly, as a path. Otherwise a wording goes between: alias "ABC" and table "CUST" give "ABC
  // 的 CUST" before localizing.
  const bool folder = !databaseName.empty() && databaseName.back() == kPathDelim;
  const std::string joiner = folder ? std::string() : LocalizeWording(" 的 "_b5);
  std::string where;
  if (!aliasName.empty())
    where = aliasName;
  else if (Global.DatabaseMode == 2)
    where = databaseName;
  else
    where = "VYR";
  TableLabel->setText(QtFromBig5(tableName));
  TableNameLabel->setText(QtFromBig5(where + joiner + tableName));
  std::vector<std::string> captions;
  // Registered tables are looked up by folder or by alias. For an unregistered table captions
  // stays empty and the window title and TableLabel keep their plain text.
  const RegisteredTable registered = FindRegisteredTable(folder ? databaseName : aliasName, tableName);
  if (registered.Found) {
    captions = FieldTitles(registered.CaptionLines, columns);
    setWindowTitle(windowTitle() + QtFromBig5(" (" + registered.Description + ")"));
    const std::string label = registered.Description + " (" + tableName + ")";
    // The width is compared in Big5 bytes of the whole label, brackets included. With an 8-byte
    // table name, a 23-byte description makes 34 and keeps the name; one of 24 bytes makes 35 and
    // is shown alone.
    TableLabel->setText(
        QtFromBig5(label.size() > kTableLabelDescriptionWidth ? registered.Description : label));
  }
  FieldNameLBox->clear();
  // PickedFieldName later maps a row number back to a column, so the rows must stay in the order
  // FieldPickLines gives them; sorting the list would return the wrong column.
  for (const std::string& line : FieldPickLines(columns, captions)) FieldNameLBox->addItem(QtFromBig5(line));
}

void TSelectFieldFrm::OKBtnClick() {
  const int row = FieldNameLBox->currentRow();
  // An item can be current without being selected, so both are tested. The row test comes first
  // because currentItem() is null when there is no current row.
  if (row < 0 || !FieldNameLBox->currentItem()->isSelected()) {
    ShowMessageBox("要先選擇一個欄位名稱 !"_b5, mtError, mbOK);
    return;
  }
  Result = PickedFieldName(columns_, row);
  accept();
}

// Handled keys return before QDialog sees them, so Enter cannot also press a default button. Other
// keys, such as Escape, which rejects the dialog, go on to QDialog.
void TSelectFieldFrm::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, kSelectFieldHelpPage);
    return;
  }
  // Key_Return is the main keyboard's key and Key_Enter the one of the numeric pad.
  if ((alt && event->key() == Qt::Key_O) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OKBtnClick();
    return;
  }
  if (alt && event->key() == Qt::Key_X) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool PickLookupField(QWidget* owner, const std::string& lookupTable, std::string& column) {
  if (Trim(lookupTable).empty()) {
    ShowMessageBox("必須先輸入參考資料庫的名稱 !"_b5, mtError, mbOK);
    return false;
  }
  const LookupTableSource source = ResolveLookupTable(lookupTable);
  // Tested before the columns are read, so that a missing table gets its own message and not the
  // one for a failed opening.
  if (!source.Exists) {
    ShowMessageBox(source.Folder + source.Table + " 資料庫不存在 !"_b5, mtError, mbOK);
    return false;
  }
  std::vector<std::string> columns;
  std::string error;
  if (!ReadLookupTableColumns(source, columns, error)) {
    const std::string where = source.Alias.empty() ? source.Folder : source.Alias + " 的 "_b5;
    ShowMessageBox("開啟資料庫 "_b5 + where + source.Table + " 時發生錯誤 !"_b5, mtError, mbOK);
    return false;
  }
  TSelectFieldFrm form(owner);
  // Without an alias the folder stands in as the database name, and SetTable recognizes it by its
  // trailing path delimiter.
  form.SetTable(source.Alias.empty() ? source.Folder : source.Alias, source.Table, columns, source.Alias);
  // Cancelling returns false without a message. As on the earlier failures, column keeps the
  // caller's value, so an empty column together with true can only be a choice made in the list.
  if (form.exec() != QDialog::Accepted) return false;
  column = form.Result;
  return true;
}

}  // namespace vyr
