/*
 * Deletes the rows of FileXRep whose chosen column equals a value or lies in a range, after the
 * user confirms. The typed texts are checked first and turned into values of the column's kind,
 * then one condition and the matching question are built side by side. Rows are counted before and
 * after, and the difference is reported. Every early return leaves Deleted false, and Focus names
 * the edit to correct when an input is at fault.
 */
#include "filemgr/reports/ReportDataDeletion.h"

#include <cstdio>
#include <optional>

#include "common/MessageBox.h"
#include "common/dates/Dates.h"
#include "common/db/SharedTables.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

long long CountReportRows() {
  Query count(MainDatabaseName());
  count.SetSQL("Select Count(*) as `Cnt` From `FileXRep`");
  count.Open();
  return count.FieldByName("Cnt").AsInteger();
}

// The value of an edit by the column's kind: a null value when empty, none
// (after the message) when it does not read.
std::optional<Variant> ReadDeletionValue(FieldKind kind, const std::string& typed, bool& refused) {
  // The trimmed text serves the empty test and the parsing; a text column gets the value as typed,
  // blanks included.
  const std::string text = Trim(typed);
  refused = false;
  if (text.empty()) return Variant();
  if (IsTextKind(kind)) return Variant(typed);
  if (IsIntegerKind(kind)) {
    std::int64_t value = 0;
    if (TryTextToInt(text, value)) return Variant(value);
    ShowMessageBox("請輸入整數資料！"_b5, mtError, mbOK);
  } else if (IsFloatKind(kind)) {
    double value = 0;
    if (TryTextToFloat(text, value)) return Variant(value);
    ShowMessageBox("請輸入數值資料！"_b5, mtError, mbOK);
  } else if (IsDateKind(kind)) {
    TDateTime date = 0;
    if (ParseDateText(text, date, true)) return SQLDateValue(date);
  }
  // The flag separates a refused text from an empty one, which is valid and returns a null
  // Variant.
  refused = true;
  return std::nullopt;
}

}  // namespace

ReportDataDeletionResult DeleteReportData(const ReportDataDeletion& d) {
  ReportDataDeletionResult result;
  const bool hasFrom = !Trim(d.From).empty(), hasTo = !Trim(d.To).empty();
  // To counts only in range mode, and blanks alone count as empty.
  if (!(hasFrom || (d.Range && hasTo))) {
    result.Focus = "From";
    ShowMessageBox("請輸入刪除條件！"_b5, mtError, mbOK);
    return result;
  }
  const bool known = IsTextKind(d.Kind) || IsIntegerKind(d.Kind) || IsFloatKind(d.Kind) || IsDateKind(d.Kind);
  // The field name becomes part of the SQL text, so it must be a valid identifier; the values are
  // bound as parameters.
  if (!known || !IsValidIdentifier(d.Field)) {
    ShowMessageBox("未提供此欄位格式的刪除條件！"_b5, mtInformation, mbOK);
    return result;
  }
  bool refused = false;
  const auto from = ReadDeletionValue(d.Kind, d.From, refused);
  if (refused) {
    result.Focus = "From";
    return result;
  }
  std::optional<Variant> to = Variant();
  if (d.Range) {
    to = ReadDeletionValue(d.Kind, d.To, refused);
    if (refused) {
      result.Focus = "To";
      return result;
    }
  }
  std::string question = "是否確定要刪除欄位 ["_b5 + d.Caption + "] ";
  std::string condition;
  const std::string f = BackquoteFieldList(d.Field);
  Variant bound = *from;
  Variant second;
  if (!d.Range) {
    question += "= " + d.From;
    condition = f + " = :FromField";
  } else if (!hasFrom) {
    question += "<= " + d.To;
    condition = f + " <= :FromField";
    // With only To filled, its value is bound to :FromField, the one parameter of this condition.
    bound = *to;
  } else if (!hasTo) {
    question += ">= " + d.From;
    condition = f + " >= :FromField";
  } else {
    question += "為 "_b5 + d.From + " 至 "_b5 + d.To;
    // Both ends are included. A From above To matches no row.
    condition = f + " Between :FromField and :ToField";
    second = *to;
  }
  question += " 的資料？"_b5;
  if (ShowMessageBox(question, mtConfirmation, mbOK | mbCancel) != mrOk) return result;
  result.Before = CountReportRows();
  Query remove(MainDatabaseName());
  remove.SetSQL("Delete From `FileXRep` Where " + condition);
  remove.ParamByName("FromField").SetValue(bound);
  // :ToField exists only in the Between statement, and second is non-null only there.
  if (!second.IsNull()) remove.ParamByName("ToField").SetValue(second);
  remove.ExecSQL();
  PackDatabaseTable("FileXRep");
  // Counted after the delete so that Before minus After gives the rows removed.
  result.After = CountReportRows();
  result.Deleted = true;
  char text[160];
  // Fixed widths put the fields at offsets 0, 8 and 18, where they are cut out below. 1200 rows
  // before and 1150 after give "   1200|       50|   1150". Widths and offsets must change
  // together.
  std::snprintf(text, sizeof text, "%7lld|%9lld|%7lld", result.Before, result.Before - result.After,
                result.After);
  const std::string counts = text;
  ShowMessageBox(" 刪除前有 "_b5 + counts.substr(0, 7) + " 筆資料，\r\n 已經刪除 "_b5 + counts.substr(8, 9) +
                     " 筆資料，\r\n 目前共有 "_b5 + counts.substr(18) + " 筆資料。"_b5,
                 mtInformation, mbOK);
  return result;
}

}  // namespace vyr
