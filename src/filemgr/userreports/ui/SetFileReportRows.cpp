// The report settings window's rows: a report or an item inserted, posted,
// cancelled or deleted, and the field an item prints.
#include "filemgr/userreports/ui/SetFileReportFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/db/FieldChecks.h"
#include "common/db/SeqNumbers.h"
#include "common/db/TableRoutines.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ReportDefinitionCommands.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/UserReportModel.h"
#include "filemgr/userreports/ui/AdjustFileRepFrm.h"
#include "filemgr/userreports/ui/SetFieldFrm.h"
#include "filemgr/userreports/ui/SetFileReportInternals.h"
#include "filemgr/userreports/ui/SetPageFooterFrm.h"
#include "filemgr/userreports/ui/SetPageHeaderFrm.h"
#include "filemgr/userreports/ui/SetPageSummaryFrm.h"
#include "filemgr/userreports/ui/SetPaperSizeFrm.h"
#include "filemgr/userreports/ui/SetReportFontFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// The item goes first because a successful PostReport ends by calling ReopenItems, and no item
// edit may be pending by then. Each half answers true when it has nothing to post, and a refusal
// by the item leaves the report row untouched and still in edit.
bool TSetFileReportFrm::PostPending() { return PostItem() && PostReport(); }

void TSetFileReportFrm::InsertReport() {
  // A refused post keeps the user on the row that needs correcting, and no new row is appended.
  if (!PostPending()) return;
  try {
    reports_->Append();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileRepMDBGrid->DataChanged();
  LoadBindings(*reports_);
  ApplyVisibility();
  FileRepMDBGrid->setFocus();
}

bool TSetFileReportFrm::PostReport() {
  // A closed set or a row in Browse state has nothing to post and counts as success, so callers
  // need not check first.
  if (!reports_->Active() || reports_->State() == DataSetState::Browse) return true;
  const std::string name = Trim(reports_->FieldByName("ReportName").AsString());
  if (name.empty()) {
    ShowMessageBox("報表名稱不可為空白 !"_b5, mtError, mbOK);
    return false;
  }
  // The length is counted in bytes. A Chinese character takes two bytes in Big5, so a name of
  // seven such characters already counts as 14.
  if (name.size() > static_cast<std::size_t>(kReportNameWidth)) {
    ShowMessageBox("報表名稱 ["_b5 + name + "] 長度超過 14 個字母 !"_b5, mtError, mbOK);
    return false;
  }
  // The old name and the insert state are taken before Post, which ends the insert state;
  // editName_ is replaced only once the whole transaction has succeeded.
  const std::string oldName = editName_;
  const bool inserting = reports_->State() == DataSetState::Insert;
  try {
    // A rename takes the items along in the same transaction; a name taken
    // by another report fails on the key and changes nothing.
    reports_->Db()->RunInTransaction([&] {
      // The trimmed name is written back, so the stored key, the comparison below and the items'
      // ReportName all use the same text.
      reports_->FieldByName("ReportName").SetAsString(name);
      reports_->Post();
      // Only a stored report whose name really changed has items to carry along. Renaming A to B
      // sets ReportName to B on each FileRepX row that held A.
      if (!inserting && !oldName.empty() && oldName != name) {
        Query rename(MainDatabaseName());
        rename.SetSQL("Update `FileRepX` Set `ReportName` = :New Where (`ReportName` = :Old)");
        rename.ParamByName("New").SetAsString(name);
        rename.ParamByName("Old").SetAsString(oldName);
        rename.ExecSQL();
      }
    });
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    // Browse state here means Post itself went through and a later step failed, so the row shows
    // values the rollback has undone and must be read again. When Post failed, the row is still
    // being edited and the user's input stays.
    if (reports_->State() == DataSetState::Browse) reports_->Refresh();
    return false;
  }
  editName_ = name;
  FileRepMDBGrid->DataChanged();
  BlockLabel->hide();
  ItemArea->setEnabled(true);
  BuildFieldLists();
  ReopenItems();
  return true;
}

void TSetFileReportFrm::CancelReport() {
  if (!reports_->Active()) return;
  reports_->Cancel();
  BlockLabel->hide();
  FileRepMDBGrid->DataChanged();
  ShowReport();
}

void TSetFileReportFrm::DeleteReport() {
  if (!HasReport()) return;
  // A row still being inserted was never stored, so cancelling it is the whole deletion and needs
  // no question.
  if (reports_->State() == DataSetState::Insert) {
    CancelReport();
    return;
  }
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  const std::string name = CurrentReportName();
  // Pending edits are dropped first, since DeleteUserReport removes the report by name and not
  // through this data set; the Refresh below then brings the rows in line.
  reports_->Cancel();
  if (!DeleteUserReport(name)) {
    ShowMessageBox("刪除報表 ["_b5 + name + "] 失敗 !"_b5, mtError, mbOK);
    return;
  }
  reports_->Refresh();
  FileRepMDBGrid->DataChanged();
  ShowReport();
}

void TSetFileReportFrm::InsertItem() {
  // Items refer to their report by name, so the report must be posted before an item can be
  // attached to it.
  if (!HasReport() || !PostPending()) return;
  try {
    // The sequence number is worked out while the set still stands on the row the user chose;
    // after Insert the current row is the new, blank one.
    const int seq = GetInsertSeqHere(*items_);
    items_->Insert();
    items_->FieldByName("ReportName").SetAsString(CurrentReportName());
    items_->FieldByName("SEQ").SetAsInteger(seq);
    SetNewItemDefaults(*items_);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileRepXDBGrid->DataChanged();
  ShowItem();
  ItemFieldCBox->setFocus();
}

bool TSetFileReportFrm::PostItem() {
  if (!items_->Active() || items_->State() == DataSetState::Browse) return true;
  // An item needs both a field and a sequence number; lacking either, it stays in edit and the
  // caller gets false.
  if (items_->FieldByName("FieldName").AsString().empty() || items_->FieldByName("SEQ").IsNull()) {
    ShowMessageBox("欄位名稱不可為空白 !"_b5, mtError, mbOK);
    return false;
  }
  // The two name options exclude each other, and TWCOName wins when both are ticked.
  if (items_->FieldByName("TWCOName").AsBoolean()) items_->FieldByName("FullName").SetAsBoolean(false);
  try {
    items_->Post();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  FileRepXDBGrid->DataChanged();
  ShowItem();
  return true;
}

void TSetFileReportFrm::DeleteItem() {
  if (!HasItem()) return;
  // As with a report, an item not yet stored is cancelled without asking. Whichever way the row
  // goes, or if the delete fails, the grid and the item controls are shown afresh below.
  if (items_->State() == DataSetState::Insert) {
    items_->Cancel();
  } else {
    if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
    try {
      items_->Delete();
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
  }
  FileRepXDBGrid->DataChanged();
  ShowItem();
}

bool TSetFileReportFrm::ChooseItemField(const std::string& caption) {
  // While loading_ is set the controls are being filled by the program, and a change in them must
  // not be taken for the user's choice.
  if (!HasItem() || loading_) return false;
  const ReportField* field = lists_.FindCaption(Trim(caption));
  if (field == nullptr) {
    ShowMessageBox("欄位名稱 ["_b5 + caption + "] 錯誤 !"_b5, mtError, mbOK);
    // Showing the item again replaces the unknown caption with what the row holds.
    ShowItem();
    return false;
  }
  // Field values can be set only on a row in edit. A stored row is switched from Browse here,
  // while one being inserted is left as it is.
  EnsureEditing(*items_);
  SetItemFieldAs(*items_, field->Name, field->Caption, field->Kind);
  FileRepXDBGrid->DataChanged();
  ShowItem();
  // Right after a field is chosen the format label names what its format
  // is for; moving to another item shows the usual captions again.
  const char kind = field->Kind;
  MaskLabel->setText(kind == 'P'                  ? Caption("報單格式")
                     : kind == 'I' || kind == 'F' ? Caption("數值格式")
                                                  : Caption("列印條件"));
  return true;
}

}  // namespace vyr
