/*
 * Sets up the shared firm editor for foreign firms by handing its base the table, the grid columns
 * and the searchable fields. On show it fits the boxes to the columns the opened table really has,
 * and printing runs over the editor's own table.
 */
#include "refdata/ui/UNCOEditFrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "platform/db/Table.h"
#include "refdata/ui/UNCOSelForm.h"

namespace vyr {

TEditUNCOFrm::TEditUNCOFrm(QWidget* parent)
    : TFirmPickFrm(
          parent, "EditUNCOFrm", "國外廠商資料維護",
          Global.UNCOFileName.empty() ? "UNCO" : Global.UNCOFileName, "UNCO",
          {{"Code", "公司代碼", 84}, {"EName", "公 司 英 文 名 稱", 455}, {"CountryCode", "國別代碼", 70}},
          {{"VANID", "外站名稱"},
           {"Code", "公司代碼"},
           {"EName", "公司英文名稱"},
           {"EAddress", "公司英文地址", true},
           {"BusinessID", "統一編號"},
           {"BanOf", "識別碼"},
           {"CountryCode", "國別代碼"},
           {"BrokerID", "海關監管編號"},
           {"AEONo", "AEO 編號"},
           {"ShipName", "發貨公司英文名稱"},
           {"ShipAddress", "發貨公司英文地址", true},
           {"TalkerMan", "聯絡人"},
           {"TelNo", "電話號碼"},
           {"FaxNo", "傳真號碼"},
           {"EMail", "E-MAIL"},
           {"Note", "備註", true}}) {
  HelpPage = 1106;
  PickerExitCaption = "取 消(X)";
  PickModeSelectCaption = "確 定(O)";
  WalkOnFailedLocate = false;
}

// The base class goes first; without an active table there are no fields to test, so the layout is
// left alone.
void TEditUNCOFrm::showEvent(QShowEvent* event) {
  TFirmPickFrm::showEvent(event);
  if (!FirmTable().Active()) return;
  // Databases without notes give the e-mail the notes' room; without the
  // identifier its box and label stay disabled.
  const bool note = FirmTable().FindField("Note") != nullptr;
  for (const char* name : {"NoteLabel", "NoteDBMemo"})
    if (auto* widget = findChild<QWidget*>(name)) widget->setVisible(note);
  if (auto* email = findChild<QLineEdit*>("EMailDBEdit")) {
    email->setMinimumWidth(note ? 0 : 593);
    // A widget's span is fixed when it is added, so the e-mail box is taken out and put back in
    // the same cell, over 1 column with notes and 3 without. Grids that do not hold it return -1
    // and are passed over.
    for (QGridLayout* grid : findChildren<QGridLayout*>()) {
      const int at = grid->indexOf(email);
      if (at < 0) continue;
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
      grid->removeWidget(email);
      grid->addWidget(email, row, column, 1, note ? 1 : 3);
      break;
    }
  }
  if (auto* label = findChild<QLabel*>("BanOfLabel"))
    label->setEnabled(FirmTable().FindField("BanOf") != nullptr);
}

// Pending edits are posted first, and a failed post ends the printing. Reading the codes moves the
// table's cursor, so the bound controls are switched off meanwhile. The grid and boxes are
// refreshed at the end even after a cancel.
void TEditUNCOFrm::PrintBtnClick() {
  Table& firms = FirmTable();
  if (!firms.Active() || !PostPending()) return;
  TSelUNCOForm select(this);
  std::vector<std::string> codes;
  firms.DisableControls();
  for (firms.First(); !firms.Eof(); firms.Next()) codes.push_back(firms.FieldByName("Code").AsString());
  firms.First();
  firms.EnableControls();
  select.SetCodes(codes);
  if (select.exec() == QDialog::Accepted) select.PrintChosen(firms);
  firms.First();
  FirmDBGrid->DataChanged();
  ShowRow();
}

}  // namespace vyr
