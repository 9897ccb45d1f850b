/*
 * Supports edits of a registry row and builds header texts from its values. The text builders lay
 * a date or declaration number out as two lines, a marker line of carets with the value under it,
 * and StoreEntryRocDate writes a release date in that layout. A column is changed in two calls:
 * PrepareFieldChange checks the rights and the row and fills a request, then ChangeRegistryField
 * compares the answer with it and runs the update. The request carries the row's key, so the
 * update does not depend on the cursor staying put.
 */
#include "filemgr/RowEdits.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/registry/RegistryFilters.h"
#include "common/registry/RowTools.h"
#include "common/text/Wording.h"
#include "filemgr/FieldCaptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Each caret with its underscores stands over one part of the value on the next line. When such a
// text is read back into a registry row, the line under the marker is the one taken.
const char* const kTwoDigitYearMarker = "^_  ^_  ^_";
const char* const kThreeDigitYearMarker = "^__  ^_  ^_";
const char* const kDeclNoMarker = "^_    ^_    ^_     ^__     ^____";

TDateTime DateOf(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  return field && !field->IsNull() ? field->AsDateTime() : 0;
}

}  // namespace

std::string FileMgrHeaderDateText(TDateTime date) {
  if (date <= 0) return {};
  // The program's date format without its "/" signs, spaced 3, 2 and 2.
  std::string pattern = Big5ReplaceAll(Global.DateFormatText, "/", "");
  if (pattern.size() < 7) return DateToDisplayText(date);
  // With a format such as eee/mm/dd the slashes are already gone, leaving eeemmdd, and the cuts
  // give eee, mm and dd with two blanks between them.
  pattern = pattern.substr(0, 3) + "  " + pattern.substr(3, 2) + "  " + pattern.substr(5, 2);
  const std::string text = FormatDateTokens(pattern, date);
  // The length tells the width of the year: with two gaps of two blanks, a two-digit year makes 10
  // characters and a three-digit year 11. Any other length would not line up with a marker, so the
  // plain display text is used.
  if (text.size() == 10) return std::string(kTwoDigitYearMarker) + "\r\n" + text;
  if (text.size() == 11) return std::string(kThreeDigitYearMarker) + "\r\n" + text;
  return DateToDisplayText(date);
}

std::string FileMgrHeaderDeclNoText(const std::string& appNo) {
  // Start and length of the five parts, 14 characters in total; the gaps put them under the carets
  // at offsets 0, 6, 12, 19 and 27. For example, AA, two blanks and 1234567890 are cut into AA,
  // the two blanks, 12, 345 and 67890.
  static const std::pair<std::size_t, std::size_t> kParts[] = {{0, 2}, {2, 2}, {4, 2}, {6, 3}, {9, 5}};
  static const char* const kGaps[] = {"", "    ", "    ", "     ", "     "};
  std::string spaced;
  // The start is checked first because substr throws for a start past the end. A shorter number
  // stops after its last part, and characters after the 14th are dropped.
  for (std::size_t i = 0; i < 5 && kParts[i].first < appNo.size(); ++i)
    spaced += kGaps[i] + appNo.substr(kParts[i].first, kParts[i].second);
  return std::string(kDeclNoMarker) + "\r\n" + spaced;
}

// The old dates must be taken before the edit, with 0 for a null, as DateOf reads them. After the
// reset a row with neither status code nor release shows 尚未傳輸. The row is not posted here.
bool ClearTimesAfterDateEdit(DataSet& row, TDateTime oldAppDate, TDateTime oldCreateDate) {
  if (DateOf(row, "AppDate") == oldAppDate && DateOf(row, "CreateDate") == oldCreateDate) return false;
  row.FieldByName("Times").SetAsInteger(0);
  return true;
}

bool ConfirmRenameTarget(const std::string& oldPath, const std::string& newPath) {
  // A free name, or a target that is the very file being renamed, needs no question. Otherwise any
  // answer but Yes refuses the rename.
  if (!LocalFileExists(newPath) || IsSameDataFile(oldPath, newPath)) return true;
  return ShowMessageBox("檔案 ["_b5 + newPath + "] 已存在 !"_b5 + "\r\n" + "是否要用目前這個檔案覆寫 ?"_b5 +
                            "\r\n\r\n" + "要覆寫，按 [是] 鈕，"_b5 + "\r\n" + "不覆寫，按 [否] 鈕。"_b5 +
                            "\r\n" + "如不覆寫，請更改檔名。"_b5,
                        mtInformation, mbYes | mbNo) == mrYes;
}

bool StoreEntryRocDate(const std::string& folder, const std::string& appWay, TDateTime releaseDate) {
  try {
    if (releaseDate > 0) {
      // The ROC year is the Gregorian year less 1911, so 2010 is 99, the last with two digits, and
      // 2011 is 100.
      const bool twoDigits = DecodeDate(releaseDate).Year <= 2010;
      const std::string text = std::string(twoDigits ? kTwoDigitYearMarker : kThreeDigitYearMarker) + "\r\n" +
                               FormatDateTokens(twoDigits ? "ee  mm  dd" : "eee  mm  dd", releaseDate);
      if (!WriteEntryFieldIn(folder, Global.Roles.EntryField("EY96"), text)) return false;
    }
    // Without a release date only this entry is written and the date entry keeps its value.
    return WriteEntryFieldIn(folder, Global.Roles.EntryField("EY36"), appWay);
  } catch (const DbError&) {
    return false;
  }
}

FieldChangeRequest PrepareFieldChange(DataSet& rows, const std::string& field) {
  FieldChangeRequest request;
  const TTitleName* caption = FindFileMgrFieldCaption(field);
  // A column without a caption gets an empty kind and is turned away below, so caption is known to
  // be set where the prompt uses it.
  const std::string kind = caption ? caption->Kind : "";
  if ((kind != "A" && kind != "D") || !rows.FindField(field)) {
    ShowMessageBox("目前沒有支援數值的欄位 !"_b5, mtInformation, mbOK);
    return request;
  }
  if (!Global.CanUpdate && !Global.Supervisor) {
    ShowMessageBox("您沒有更改檔案管理資訊的權限 !"_b5, mtWarning, mbOK);
    return request;
  }
  if (IsRowLockedAfterRelease(rows)) {
    ShowMessageBox("這個檔案已放行，不可更改 !"_b5, mtWarning, mbOK);
    return request;
  }
  request.Field = field;
  request.Date = kind == "D";
  request.Folder = rows.FieldByName("FilePath").AsString();
  request.Name = rows.FieldByName("FileName").AsString();
  request.Op = rows.FieldByName("OPName").AsString();
  Field& value = rows.FieldByName(field);
  // The old date is kept as yyyy/mm/dd whatever the display format, because ChangeRegistryField
  // formats the answer the same way to compare them.
  request.OldText =
      request.Date ? (value.IsNull() ? std::string() : FormatDateTokens("yyyy/mm/dd", value.AsDateTime()))
                   : value.AsString();
  request.Prompt = LocalizeWording("請輸入"_b5 + caption->Caption + "的資料　　"_b5);
  request.Allowed = true;
  return request;
}

bool ChangeRegistryField(const FieldChangeRequest& request, const std::string& answer,
                         const std::function<bool()>& passesCheck) {
  if (!request.Allowed) return false;
  Variant value = answer;
  if (request.Date) {
    TDateTime date = 0;
    if (!ParseDateText(Trim(answer), date)) return false;
    if (FormatDateTokens("yyyy/mm/dd", date) == request.OldText) return false;
    value = SQLDateValue(date);
  } else if (answer == request.OldText) {
    return false;
  }
  // Running the check last spares it for an unreadable or unchanged answer; an empty function
  // means there is no check.
  if (passesCheck && !passesCheck()) return false;
  // The field comes from the caption table, never from the user.
  const std::string table = FileMgrListTable();
  try {
    Query update(MainDatabaseName());
    // The operator belongs to the key: without it, rows of the same file under other operators
    // would change too.
    update.SetSQL("Update `" + table + "` Set `" + request.Field + "` = :iData\r\n" +
                  "Where (`FilePath` = :iFilePath)\r\n and  (`FileName` = :iFileName)\r\n" +
                  " and  (`OPName`   = :iOPName  )");
    update.ParamByName("iData").SetValue(value);
    update.ParamByName("iFilePath").SetAsString(request.Folder);
    update.ParamByName("iFileName").SetAsString(request.Name);
    update.ParamByName("iOPName").SetAsString(request.Op);
    update.ExecSQL();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace vyr
