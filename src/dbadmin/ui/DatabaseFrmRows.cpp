// The database hub's rows: the index's and the data table's events, posting
// and deleting rows, the record label, and closing the data table.
#include "dbadmin/ui/DatabaseFrm.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/FieldChecks.h"
#include "common/db/SeqNumbers.h"
#include "common/db/SharedTables.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/EditorRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/printing/render/PictureImages.h"
#include "common/search/ui/SearchFrm.h"
#include "common/text/Wording.h"
#include "dbadmin/HubDataRules.h"
#include "dbadmin/HubEntries.h"
#include "dbadmin/HubIndex.h"
#include "dbadmin/ui/DBaseReplaceFrm.h"
#include "dbadmin/ui/DBaseReportFrm.h"
#include "dbadmin/ui/NewDBaseFrm.h"
#include "editors/formula/HsCodeConversion.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/BoundFilter.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/CompanyFrm.h"
#include "refdata/ui/EditMemoFrm.h"
#include "refdata/ui/FieldBoxes.h"
#include "refdata/ui/SetCCCodeFrm.h"
#include "refdata/ui/TWCOEditFrm.h"
#include "refdata/ui/UNCOEditFrm.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// A post or delete the hub refuses after telling the user why.
[[noreturn]] void StopHubAction() { throw DbError(DbErrorKind::General, 0, "hub action stopped"); }
// Knows StopHubAction's error by its code and text together, so the two must be changed as a pair.
// PostData and PostIndex rely on it to avoid a second message after the user has been told.
bool IsStopped(const DbError& error) {
  return error.Code() == 0 && std::string(error.what()) == "hub action stopped";
}

}  // namespace

// The index drives the data table: scrolling or posting here opens the entry's table, unless
// autoOpen_ is off because code is moving the cursor.
void TDatabaseFrm::AttachIndexEvents() {
  index_->Events.AfterScroll = [this](DataSet&) {
    if (autoOpen_) OpenSelectedTable();
  };
  // The new row's SEQ is worked out before the insert, while the cursor still stands on the row it
  // goes in at; AfterInsert sees only the new row. The value -1 means that no number was found.
  index_->Events.BeforeInsert = [this](DataSet& rows) {
    pendingSeq_ = -1;
    if (rows.IsEmpty()) return;
    // Finding the row again moves the index: no table opens on the way.
    const bool wasAuto = autoOpen_;
    autoOpen_ = false;
    try {
      pendingSeq_ = GetInsertSeqAtKey(*index_, "", "FilePath", {rows.FieldByName("FilePath").Value()});
    } catch (const DbError&) {
      pendingSeq_ = -1;
    }
    autoOpen_ = wasAuto;
  };
  index_->Events.AfterInsert = [this](DataSet& rows) {
    // In an empty index pendingSeq_ is still -1, so the first entry gets 10. A failed lookup ends
    // the same way.
    rows.FieldByName("SEQ").SetAsInteger(pendingSeq_ == -1 ? 10 : pendingSeq_);
  };
  index_->Events.BeforePost = [this](DataSet& rows) {
    const std::string description = Trim(rows.FieldByName("Description").AsString());
    std::string filePath = Trim(rows.FieldByName("FilePath").AsString());
    // A wholly blank row is stopped without a message, and PostIndex then drops it.
    if (description.empty() && filePath.empty()) StopHubAction();
    if (rows.FieldByName("SEQ").AsInteger() == 0) {
      ShowMessageBox("[序號] 必須輸入 !"_b5, mtWarning, mbOK);
      StopHubAction();
    }
    // A table of the database folder is kept by its name alone.
    const HubEntry entry = ParseHubEntry(filePath);
    // The shortened name is what gets stored and what the existence check below parses again.
    if (entry.What == HubEntry::Kind::Path && InMainDatabase(entry)) filePath = entry.FileName;
    rows.FieldByName("FilePath").SetAsString(filePath);
    // An entry naming no table is told and kept in edit (the index holds
    // each name once, so it cannot be saved without one). The local engine
    // also tells of a missing table and saves the row, to be completed later.
    if (filePath.empty()) {
      ShowMessageBox("沒有設定資料庫名稱 !"_b5, mtError, mbOK);
      FieldCLBox->clear();
      StopHubAction();
    }
    // Only local paths are looked up here. For the others, AfterPost opens the entry, and
    // OpenSelectedTable tells of a missing database or table in the strip.
    if (Global.DatabaseMode == 1 || entry.What == HubEntry::Kind::Alias) return;
    bool databaseMissing = false;
    if (!HubEntryTableExists(ParseHubEntry(filePath), databaseMissing)) {
      ShowMessageBox("["_b5 + filePath + "] 資料庫不存在 !"_b5, mtError, mbOK);
      FieldCLBox->clear();
    }
  };
  // The saved path may name another table, so the view is reopened and the firm buttons are worked
  // out again.
  index_->Events.AfterPost = [this](DataSet&) {
    OpenSelectedTable();
    UpdateFirmButtons();
  };
}

void TDatabaseFrm::AttachDataEvents() {
  // The question about copying is asked while the source row is still current. The answer waits in
  // Pending, which AfterInsert reads and then clears so that it serves one insert only.
  data_->Events.BeforeInsert = [](DataSet& rows) { CopyBuffer().Pending = AskCopyRecordOnInsert(rows); };
  data_->Events.AfterInsert = [this](DataSet& rows) {
    if (CopyBuffer().Pending) {
      InsertCopiedRecordValues(rows);
      CopyBuffer().Pending = false;
    } else {
      // Without a copy, text fields among the first two start as empty text instead of null.
      for (int i = 0; i < std::min(2, rows.FieldCount()); ++i)
        if (IsTextKind(rows.Fields(i).DataType())) rows.Fields(i).SetAsString("");
    }
    // Set after the copied values, so a row copied from another VANID still gets the current one
    // and stays within the user's filter.
    if (hasVanId_ && rows.FindField("VANID")) rows.FieldByName("VANID").SetAsString(Global.VANID);
  };
  data_->Events.BeforePost = [this](DataSet& rows) {
    // A null first text field is saved as empty text, also when the row was not made by an insert
    // here.
    if (rows.FieldCount() > 0 && rows.Fields(0).IsNull() && IsTextKind(rows.Fields(0).DataType()))
      rows.Fields(0).SetAsString("");
    // Only tables with tariff codes are checked. A fault is shown before the post is stopped, and
    // the row stays in edit for correction.
    if (ChecksTariffCodes(tableName_) && rows.FindField("CCCode")) {
      std::string code = rows.FieldByName("CCCode").AsString();
      const std::string fault = CheckTariffCodeOnPost(code);
      if (!fault.empty()) {
        ShowMessageBox(fault, mtError, mbOK);
        StopHubAction();
      }
      rows.FieldByName("CCCode").SetAsString(code);
    }
  };
  data_->Events.AfterScroll = [this](DataSet&) {
    ShowRecordLabel();
    ShowRowImage();
  };
}

void TDatabaseFrm::ShowStrip(const std::string& text) {
  MessagePanel->setText(QtFromBig5(LocalizeWording(text)));
  MessagePanel->setVisible(!text.empty());
}

void TDatabaseFrm::ShowRecordLabel() {
  if (!data_->Active()) {
    RecordLabel->clear();
    return;
  }
  // The index row, not the open table, tells whether the entry is an alias, so an empty or closed
  // index counts as an empty path.
  const bool alias =
      ParseHubEntry(index_->Active() && !index_->IsEmpty() ? index_->FieldByName("FilePath").AsString()
                                                           : std::string())
          .What == HubEntry::Kind::Alias;
  RecordLabel->setVisible(!alias);
  // The server's tables show their row count, the local ones the position.
  std::string text;
  if (Global.DatabaseMode == 1) {
    text = "(共有 "_b5 + std::to_string(data_->RecordCount()) + " 筆資料"_b5 +
           (editable_ ? std::string() : "[唯讀]"_b5) + ")";
  } else {
    // The third of twenty local rows reads (3/20). An empty table shows 0 as its position without
    // asking for a row number.
    text = "(" + std::to_string(data_->IsEmpty() ? 0 : data_->RecNo()) + "/" +
           std::to_string(data_->RecordCount()) + ")";
    if (!editable_) text += "[唯讀]"_b5;
  }
  RecordLabel->setText(QtFromBig5(LocalizeWording(text)));
}

// True means no edit is pending any more, so the caller may move on. False leaves the row in edit,
// the user having been told by the handler or by the message here.
bool TDatabaseFrm::PostData() {
  if (!data_->Active() || data_->State() == DataSetState::Browse) return true;
  try {
    data_->Post();
    return true;
  } catch (const DbError& error) {
    if (IsStopped(error)) return false;
    DataAction action = DataAction::Fail;
    HandleKeyViolationError(*data_, error, action);
    // The key violation handler may change the action when it has dealt with the error; the plain
    // error text appears only if the action is still Fail.
    if (action == DataAction::Fail) ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

bool TDatabaseFrm::PostIndex() {
  if (!index_->Active() || index_->State() == DataSetState::Browse) return true;
  try {
    index_->Post();
    EmptyIndexLabel->setVisible(index_->IsEmpty());
    return true;
  } catch (const DbError& error) {
    if (IsStopped(error)) {
      // A row left without description and table is dropped, not refused.
      const bool blank = Trim(index_->FieldByName("Description").AsString()).empty() &&
                         Trim(index_->FieldByName("FilePath").AsString()).empty();
      // The fields are read before Cancel, which throws the row away. A blank row counts as
      // success, since nothing is left to save. A row with a description but no path is not blank:
      // it stays in edit and the answer is false.
      if (blank) index_->Cancel();
      return blank;
    }
    DataAction action = DataAction::Fail;
    HandleKeyViolationError(*index_, error, action, "序號重複 !"_b5);
    if (action == DataAction::Fail) ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

void TDatabaseFrm::InsertDataRow() {
  // A pending row is saved first; if that fails, no new row is started and the user stays on the
  // faulty one.
  if (!editable_ || !data_->Active() || !PostData()) return;
  data_->Insert();
}

void TDatabaseFrm::DeleteDataRow() {
  if (!editable_ || !data_->Active() || data_->IsEmpty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // A row another user holds, or one gone meanwhile, is told and kept.
  RunWithDBErrorHandler("DBase.Delete", [this] { data_->Delete(); });
  DBDataMKGrid->DataChanged();
  ShowRecordLabel();
}

void TDatabaseFrm::DeleteIndexRow() {
  if (!editable_ || !index_->Active() || index_->IsEmpty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  index_->Delete();
  // The cursor now stands on another entry, or the index is empty; OpenSelectedTable copes with
  // both.
  OpenSelectedTable();
}

// Must run while tableName_ still belongs to the open table, since PostData fires BeforePost.
void TDatabaseFrm::CloseDataTable() {
  if (!data_->Active()) return;
  PostData();
  // A row that could not be posted is given up here, so the table can close whatever state it was
  // in.
  if (data_->State() != DataSetState::Browse) data_->Cancel();
  // The grid lets go of the data set before it closes.
  DBDataMKGrid->SetDataSet(nullptr);
  data_->Close();
  RecordLabel->clear();
  ImagePanel->hide();
  DBaseImage->clear();
}

}  // namespace vyr
