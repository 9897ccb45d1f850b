/*
 * Turns table contents into filter texts and row marks. The dialog text sets the row filter on its
 * own Transfer table first, then opens it and adds one entry for each row that passes. Who sees
 * which rows depends on the login state in Global at the time of the call.
 */
#include "common/text/TableWording.h"

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace literals;

bool TransferHasVanId() {
  try {
    return FindDatabase(MainDatabaseName())->Describe("Transfer").FieldIndex("VANID") >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

std::string TrimmedField(DataSet& dataSet, const std::string& fieldName) {
  try {
    return Trim(dataSet.FieldByName(fieldName).AsString());
  } catch (const DbError&) {
    return {};
  }
}

}  // namespace

void SetTransferTableFilter(Table& table) {
  table.SetTableName("Transfer");
  table.SetDatabaseName(MainDatabaseName());
  // Rows keep the clerk's whole name; rows written while the column held 8
  // bytes keep its head, and stay the clerk's.
  const std::string operatorCondition =
      "(([OPName] = :AllUsers) or ([OPName] = :OPName) or ([OPName] = :OPHead))";
  const FilterParams params = {{"AllUsers", Variant(LocalizeWording("全部"_b5))},
                               {"OPName", Variant(Global.OPName)},
                               {"OPHead", Variant(std::string(Big5SafeHead(Global.OPName, 8)))},
                               {"VANID", Variant(Global.VANID)}};
  // Without a VANID column the filter must not name it, so at most the operator condition is left;
  // with CanAgent filtering is switched off.
  if (!TransferHasVanId() || Global.Supervisor) {
    table.SetFilter(Global.CanAgent ? std::string() : operatorCondition, params);
    table.SetFiltered(!Global.CanAgent);
    return;
  }
  std::string filter = "([VANID] = :VANID)";
  // The outer parentheses of operatorCondition keep its "or" parts together under this "and".
  if (!Global.CanAgent) filter += " and " + operatorCondition;
  table.SetFilter(filter, params);
  table.SetFiltered(true);
}

std::string BuildDataFileFilter() {
  std::string filter = "|VYRXML 資料檔(*.XML)|*.XML|VYRTXT 資料檔(*.TXT)|*.TXT"_b5;
  try {
    Table transfer;
    SetTransferTableFilter(transfer);
    transfer.SetOpenMode(OpenMode::ReadOnly);
    transfer.Open();
    for (transfer.First(); !transfer.Eof(); transfer.Next()) {
      std::string extName = transfer.FieldByName("ExtName").AsString();
      // An empty ExtName becomes "*.*" and gives "*" as its bare part; "*.xls" gives "XLS", a
      // value without a dot an empty text.
      if (extName.empty()) extName = "*.*";
      const std::size_t dot = extName.find('.');
      const std::string bare =
          dot == std::string::npos ? std::string() : Big5UpperCase(extName.substr(dot + 1));
      filter += "|" + MakeFileFilterEntry(transfer.FieldByName("CName").AsString(), extName, bare);
    }
  } catch (const std::exception&) {
  }
  return filter;
}

std::string GetInheritedFieldValue(DataSet& dataSet, const std::string& fieldName) {
  const std::string own = TrimmedField(dataSet, fieldName);
  // TrimmedField gives an empty text for a missing field too, so FindField keeps such a field from
  // inheriting a mark.
  if (!Global.UseOneBigBMark || !own.empty() || !dataSet.FindField(fieldName)) return own;
  const bool editing = dataSet.State() == DataSetState::Edit || dataSet.State() == DataSetState::Insert;
  std::string result = "B";
  try {
    // The pending row is posted before its bookmark is taken and the cursor leaves it.
    if (editing) dataSet.Post();
    const Bookmark row = dataSet.GetBookmark();
    // Any answer but -1 ends the climb. With marks "A", "", "" the third row gets "A".
    while (dataSet.MoveBy(-1) == -1) {
      const std::string mark = TrimmedField(dataSet, fieldName);
      if (!mark.empty()) {
        result = mark;
        break;
      }
    }
    dataSet.GotoBookmark(row);
    if (editing) dataSet.Edit();
  } catch (const DbError&) {
  }
  return result;
}

}  // namespace vyr
