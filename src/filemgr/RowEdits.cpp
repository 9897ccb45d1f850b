#include "filemgr/RowEdits.h"

#include "common/DateFormats.h"
#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/HeaderFields.h"
#include "common/MessageBox.h"
#include "filemgr/RowTools.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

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
  pattern = pattern.substr(0, 3) + "  " + pattern.substr(3, 2) + "  " + pattern.substr(5, 2);
  const std::string text = FormatDateTokens(pattern, date);
  if (text.size() == 10) return std::string(kTwoDigitYearMarker) + "\r\n" + text;
  if (text.size() == 11) return std::string(kThreeDigitYearMarker) + "\r\n" + text;
  return DateToDisplayText(date);
}

std::string FileMgrHeaderDeclNoText(const std::string& appNo) {
  static const std::pair<std::size_t, std::size_t> kParts[] = {{0, 2}, {2, 2}, {4, 2}, {6, 3}, {9, 5}};
  static const char* const kGaps[] = {"", "    ", "    ", "     ", "     "};
  std::string spaced;
  for (std::size_t i = 0; i < 5 && kParts[i].first < appNo.size(); ++i)
    spaced += kGaps[i] + appNo.substr(kParts[i].first, kParts[i].second);
  return std::string(kDeclNoMarker) + "\r\n" + spaced;
}

bool ClearTimesAfterDateEdit(DataSet& row, TDateTime oldAppDate, TDateTime oldCreateDate) {
  if (DateOf(row, "AppDate") == oldAppDate && DateOf(row, "CreateDate") == oldCreateDate) return false;
  row.FieldByName("Times").SetAsInteger(0);
  return true;
}

bool ConfirmRenameTarget(const std::string& oldPath, const std::string& newPath) {
  if (!LocalFileExists(newPath) || IsSameDataFile(oldPath, newPath)) return true;
  return ShowMessageBox("檔案 ["_b5 + newPath + "] 已存在 !" + "\r\n" + "是否要用目前這個檔案覆寫 ?"_b5 +
                            "\r\n\r\n" + "要覆寫，按 [Yes] 鈕，"_b5 + "\r\n" + "不覆寫，按 [No]  鈕。"_b5 +
                            "\r\n" + "如不覆寫，請更改檔名。"_b5,
                        mtInformation, mbYes | mbNo) == mrYes;
}

bool StoreEntryRocDate(const std::string& folder, const std::string& appWay, TDateTime releaseDate) {
  try {
    if (releaseDate > 0) {
      const bool twoDigits = DecodeDate(releaseDate).Year <= 2010;
      const std::string text = std::string(twoDigits ? kTwoDigitYearMarker : kThreeDigitYearMarker) + "\r\n" +
                               FormatDateTokens(twoDigits ? "ee  mm  dd" : "eee  mm  dd", releaseDate);
      if (!WriteEntryFieldIn(folder, Global.Roles.EntryField("EY96"), text)) return false;
    }
    return WriteEntryFieldIn(folder, Global.Roles.EntryField("EY36"), appWay);
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace vyr
