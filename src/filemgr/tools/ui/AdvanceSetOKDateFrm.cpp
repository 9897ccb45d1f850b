/*
 * Builds a dialog over the listed registry rows and applies one of four actions to them: set a
 * closing date, clear it, delete the rows, or delete just those without a data file. The radio
 * buttons hold the choice, and leaving the date edit moves it to set or clear. OKSBtnClick turns
 * the choice and the selected keys into one ApplyOKDateAction call, then reopens the query so the
 * list shows the result.
 */
#include "filemgr/tools/ui/AdvanceSetOKDateFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/registry/RegistryFilters.h"
#include "filemgr/tools/OKDateTool.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TAdvanceSetOKDateFrm::TAdvanceSetOKDateFrm(QWidget* owner) : TFileManagerBodyFrm(owner) {
  setObjectName("TAdvanceSetOKDateFrm");
  HelpTopic = 1227;
  setWindowTitle(Caption("多檔 設定/清除結案日 或 刪除管理資訊"));
  auto* row = new QHBoxLayout;
  auto* dateLabel = new QLabel(Caption("結案日期"), this);
  dateLabel->setObjectName("Label9");
  row->addWidget(dateLabel);
  OKDateEdit = new QLineEdit(this);
  OKDateEdit->setObjectName("OKDateEdit");
  OKDateEdit->setToolTip(Caption("以此日期設定已選擇檔案的結案日期"));
  row->addWidget(OKDateEdit);
  const auto radio = [this, row](const char* name, const char* caption) {
    auto* button = new QRadioButton(Caption(caption), this);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
  };
  SetOKDateRBox = radio("SetOKDateRBox", "設定結案日期");
  ClearOKDateRBox = radio("ClearOKDateRBox", "清除結案日期");
  DeleteRBtn = radio("DeleteRBtn", "刪除管理資訊");
  NotExistsOnlyRBtn = radio("NotExistsOnlyRBtn", "只刪不存在檔");
  NotExistsOnlyRBtn->setToolTip(Caption("只刪除已不存在檔案的管理資訊"));
  SetOKDateRBox->setChecked(true);
  FileBakLabel = new QLabel(Caption("(本次操作是檔案管理員查詢檔的資料)"), this);
  FileBakLabel->setObjectName("FileBakLabel");
  FileBakLabel->setVisible(Global.QueryFileInUse);
  row->addWidget(FileBakLabel);
  ExtraPanel->addLayout(row);
  auto* note = new QLabel(
      Caption("搜尋後顯示出來的檔案, 按 [確定] 按鈕後會更改其 [結案日期], 但是不會刪除或更改資料檔案內容。"),
      this);
  note->setObjectName("Label8");
  ExtraPanel->addWidget(note);
  connect(OKDateEdit, &QLineEdit::editingFinished, this, [this] { OKDateEditExit(); });
}

void TAdvanceSetOKDateFrm::showEvent(QShowEvent* event) {
  TFileManagerBodyFrm::showEvent(event);
  // Qt sends a show event whenever the window appears again. The flag keeps a later one from
  // putting today's date over what the user typed.
  if (prepared_) return;
  prepared_ = true;
  SelectOpenDataFile();
  OKDateEdit->setText(QtFromBig5(DateToDisplayText(Today())));
  SetOKDateRBox->setChecked(true);
}

void TAdvanceSetOKDateFrm::OKDateEditExit() {
  const std::string text = Big5FromQt(OKDateEdit->text().trimmed());
  TDateTime date = 0;
  // A readable date is rewritten in display form and selects set; empty or unreadable text selects
  // clear. Either way the choice made before is replaced, a delete choice included.
  if (!text.empty() && ParseDateText(text, date, true)) {
    OKDateEdit->setText(QtFromBig5(DateToDisplayText(date)));
    SetOKDateRBox->setChecked(true);
  } else {
    ClearOKDateRBox->setChecked(true);
  }
}

void TAdvanceSetOKDateFrm::OKSBtnClick() {
  std::vector<FileMgrRowKey> keys = SelectedKeys();
  // With no row selected the whole list is offered; any answer but yes ends here with nothing
  // changed.
  if (keys.empty()) {
    if (ShowMessageBox("是否選擇全部檔案 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
    keys = ListedKeys();
  }
  TDateTime date = 0;
  // Clear is the value that remains when none of the three buttons tested below is checked.
  OKDateAction action = OKDateAction::Clear;
  if (SetOKDateRBox->isChecked()) {
    action = OKDateAction::Set;
    // The text is parsed again because set can be ticked by hand after the edit was left with an
    // unreadable date.
    if (!ParseDateText(Big5FromQt(OKDateEdit->text().trimmed()), date, true)) {
      ShowMessageBox("結案日期錯誤 !"_b5, mtError, mbOK);
      return;
    }
  } else if (DeleteRBtn->isChecked()) {
    action = OKDateAction::Delete;
  } else if (NotExistsOnlyRBtn->isChecked()) {
    action = OKDateAction::DeleteMissing;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FileManagerDBGrid->setEnabled(false);
  try {
    ApplyOKDateAction(FileMgrListTable(), keys, action, date);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileManagerDBGrid->setEnabled(true);
  QApplication::restoreOverrideCursor();
  OpenFileMgrQuery();
}

}  // namespace vyr
