/*
 * Lists the registry through a Table cursor that the constructor hands to the base window, which
 * keeps it as its rows. OpenListing sets the open mode, then filters and orders that cursor in one
 * call to OpenFileMgrTable.
 */
#include "filemgr/ui/FileManagerFrm.h"

#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "filemgr/TableListing.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

TFileManagerFrm::TFileManagerFrm(int callMode, QWidget* owner)
    : TFileMgrQueryFrm(callMode, owner, std::make_unique<Table>("FileMgr", MainDatabaseName())) {
  setObjectName("TFileManagerFrm");
  UseTableWording();
}

// The cast holds because the constructor gives the base a Table and nothing else.
Table& TFileManagerFrm::FileManagerTable() { return static_cast<Table&>(Rows()); }

bool TFileManagerFrm::OpenListing(const FileMgrFilterInput& input, const std::string& sortField) {
  Table& rows = FileManagerTable();
  rows.SetOpenMode(Global.CanUpdate || Global.Supervisor ? OpenMode::Shared : OpenMode::ReadOnly);
  try {
    OpenFileMgrTable(rows, input, sortField);
    return true;
  } catch (const DbError&) {
  }
  // After a failure the cursor is closed and its index name emptied, so the retry by "FilePath"
  // does not meet the index that failed.
  try {
    rows.Close();
    rows.SetIndexName("");
    OpenFileMgrTable(rows, input, "FilePath");
    return true;
  } catch (const DbError&) {
    return false;
  }
}

bool TFileManagerFrm::ListingOrdersBy(const std::string& field) const {
  return FileMgrSortIndex(field).has_value();
}

void TFileManagerFrm::ReportListingFailure() {
  ShowMessageBox("開啟 ["_b5 + FileMgrListTable() + "] 時失敗 !\r\n"_b5 +
                     "請離開 [檔案管理員]，再執行\r\n"_b5 + "[工具]中的[資料庫重整]之[資料救護]。"_b5,
                 mtInformation, mbOK);
}

}  // namespace vyr
