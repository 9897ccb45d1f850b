/*
 * Turns stored registry columns into the texts a grid displays, and typed cell text back into
 * column values. Two paths lead to the same formatters: CalcFileMgrFields reads the dataset's
 * current row through its fields, while FileMgrShownText reads the listed texts of a row by its
 * index, so a change to a formatter shows on both. Either path starts a size lookup when the
 * stored size reads as 0. That lookup shares a program-wide off switch and a set of paths already
 * tried, so painting a row again does not repeat it.
 */
#include "filemgr/RegistryRecord.h"

#include <cmath>
#include <unordered_set>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// The table is UTF-8 and the grid texts are Big5, so a match is converted on the way out.
// FileMgrStatusText relies on an unknown code coming back unchanged, because it sends its finished
// texts through here too.
std::string FileMgrStatusCodeText(const std::string& code) {
  static const std::pair<const char*, const char*> kTexts[] = {
      {"DP", "報單重號"}, {"CC", "封包未傳"}, {"CS", "已傳未回"}, {"CT", "已有回訊"},
      {"XX", "只有回訊"}, {"FS", "傳送失敗"}, {"FX", "憑證錯誤"},
  };
  for (const auto& [key, text] : kTexts)
    if (code == key) return Utf8ToBig5(text);
  return code;
}

std::string FileMgrStatusText(std::int64_t times, TDateTime ieDate, const std::string& appWay,
                              const std::string& status) {
  if (ieDate > 0 && !appWay.empty()) return appWay + " 放行"_b5;
  std::string text = status;
  if (text.empty()) {
    // Only the last two digits count: 203 gives 3 and shows 已傳03次, while 200 gives 0 and shows
    // 尚未傳輸.
    const std::int64_t sent = times % 100;
    if (sent > 0) {
      const std::string digits = (sent < 10 ? "0" : "") + std::to_string(sent);
      text = "已傳"_b5 + digits + "次"_b5;
    } else {
      text = "尚未傳輸"_b5;
    }
  }
  return FileMgrStatusCodeText(text);
}

std::string FileMgrCountText(std::int64_t count) {
  if (count == 0) return {};
  return MoneyText(0, static_cast<double>(count));
}

std::string FileMgrSizeText(std::int64_t bytes) {
  // Plain rounding would turn 300 bytes into 0 and show nothing, so 1 to 1024 bytes count as 1.
  // Above that the quotient is rounded: 1536 / 1024 = 1.5 gives 2. Zero and negative sizes give 0
  // and so no text.
  const std::int64_t kilobytes =
      bytes <= 1024 ? (bytes > 0 ? 1 : 0) : RoundHalfAway(static_cast<double>(bytes) / 1024.0);
  if (kilobytes == 0) return {};
  return FileMgrCountText(kilobytes) + "KB";
}

namespace {

// A column the row lacks, a null and a value that refuses conversion give the same 0, so a
// conversion error does not stop the other display fields.
std::int64_t IntegerOrZero(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  if (!field || field->IsNull()) return 0;
  try {
    return field->AsInteger();
  } catch (const DbError&) {
    return 0;
  }
}

std::string TextOrEmpty(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  return field ? field->AsString() : std::string();
}

bool IsNetworkFolder(const std::string& folder) {
  return folder.size() >= 2 && (folder[0] == '\\' || folder[0] == '/') && folder[1] == folder[0];
}

void LookUpFileSize(const std::string& folder, const std::string& name) {
  if (Global.FileMgrSizeLookupOff || folder.empty()) return;
  std::string withDelim = folder;
  if (withDelim.back() != '/' && withDelim.back() != '\\') withDelim += kPathDelim;
  if (FolderExists(withDelim)) {
    // A listed row shows the stored size from its next reading: the cell is
    // drawn again and again before that, and the file is looked up once.
    static std::unordered_set<std::string> lookedUp;
    const std::string path = withDelim + name + ".DBD";
    // insert reports true only for a path not yet in the set. The path is recorded before the
    // update starts, so it is not tried again in this run even if the update stored nothing.
    if (lookedUp.insert(path).second) UpdateFileMgrFileSize(path);
  } else if (IsNetworkFolder(folder)) {
    // A network folder that cannot be found ends the lookup for the rows of every folder. A
    // missing local folder skips just this lookup and is tested again next time.
    Global.FileMgrSizeLookupOff = true;
  }
}

}  // namespace

FileMgrComputedFields CalcFileMgrFields(DataSet& row) {
  FileMgrComputedFields out;
  if (row.FindField("Status")) {
    Field* ieDate = row.FindField("IEDate");
    const TDateTime released = ieDate && !ieDate->IsNull() ? ieDate->AsDateTime() : 0;
    out.StatusStr = FileMgrStatusText(IntegerOrZero(row, "Times"), released, TextOrEmpty(row, "AppWay"),
                                      TextOrEmpty(row, "Status"));
  }
  if (row.FindField("FileSize")) {
    const std::int64_t size = IntegerOrZero(row, "FileSize");
    // size was read before this call and is not read again, so the text made below is still empty
    // for a row looked up now.
    if (size == 0) LookUpFileSize(TextOrEmpty(row, "FilePath"), TextOrEmpty(row, "FileName"));
    out.FileSizeStr = FileMgrSizeText(size);
  }
  if (row.FindField("ItemNo")) out.ItemNoStr = FileMgrCountText(IntegerOrZero(row, "ItemNo"));
  if (row.FindField("PAKGNo")) out.PAKGNoStr = FileMgrCountText(IntegerOrZero(row, "PAKGNo"));
  return out;
}

namespace {

std::string ListedText(DataSet& rows, int row, const char* name) {
  Field* field = rows.FindField(name);
  return field ? rows.FieldTextAt(row, field->Index()) : std::string();
}

// std::stoll takes the leading number and ignores what follows, so 12.5 gives 12. A text without a
// number at its start, or with one too large for 64 bits, throws and gives 0.
std::int64_t ListedNumber(DataSet& rows, int row, const char* name) {
  const std::string text = ListedText(rows, row, name);
  try {
    return text.empty() ? 0 : std::stoll(text);
  } catch (const std::exception&) {
    return 0;
  }
}

// Showing and storing both ask this list, so a column added here is at once shown in the program's
// date form and parsed when typed.
bool IsShownDateColumn(const std::string& name) {
  for (const char* date : {"CreateDate", "AppDate", "OKDate", "IEDate", "ImportDate", "SendDate"})
    if (name == date) return true;
  return false;
}

}  // namespace

bool FileMgrShownText(DataSet& rows, int row, const std::string& fieldName, std::string& text) {
  if (fieldName == "StatusStr") {
    // An empty release date text is no release.
    const TDateTime released = ListedText(rows, row, "IEDate").empty() ? 0 : 1;
    text = FileMgrStatusText(ListedNumber(rows, row, "Times"), released, ListedText(rows, row, "AppWay"),
                             ListedText(rows, row, "Status"));
  } else if (fieldName == "FileSizeStr") {
    const std::int64_t size = ListedNumber(rows, row, "FileSize");
    if (size == 0) LookUpFileSize(ListedText(rows, row, "FilePath"), ListedText(rows, row, "FileName"));
    text = FileMgrSizeText(size);
  } else if (fieldName == "ItemNoStr") {
    text = FileMgrCountText(ListedNumber(rows, row, "ItemNo"));
  } else if (fieldName == "PAKGNoStr") {
    text = FileMgrCountText(ListedNumber(rows, row, "PAKGNo"));
  } else if (IsShownDateColumn(fieldName)) {
    // The registry's dates in the program's date form, as every other
    // window shows them; an edited cell reads that form back.
    TDateTime date = 0;
    const std::string stored = ListedText(rows, row, fieldName.c_str());
    // A text that does not parse, or gives no date above 0, is shown as stored, so an odd value
    // stays visible instead of turning blank.
    text =
        !stored.empty() && ParseDateOfDateTime(stored, date) && date > 0 ? DateToDisplayText(date) : stored;
  } else if (fieldName == "IEType") {
    const std::string type = ListedText(rows, row, "IEType");
    // The length tested below is in bytes: four Big5 characters of two bytes each make 8.
    const std::string caption = IETypeCaption(type);
    const std::string side = Global.FileMgrHas.SeaAir ? ListedText(rows, row, "SeaAir") : std::string();
    // The express captions are four characters already and stand alone.
    text = caption.size() == 8 ? caption : SeaAirIETypeCaption(type, side);
  } else {
    return false;
  }
  return true;
}

// True means the column has its own rule here, not that a value was stored: an unreadable date
// also returns true and leaves the field alone. A caller that took it for false would go on to
// treat the text as a plain value.
bool StoreFileMgrCellText(Field& field, const std::string& text, DataSet& row) {
  if (IsShownDateColumn(field.FieldName())) {
    TDateTime date = 0;
    if (Trim(text).empty())
      field.Clear();
    else if (ParseDateText(Trim(text), date))
      field.SetAsDateTime(date);
    return true;
  }
  if (field.FieldName() == "IEType") {
    SetIETypeFromCaption(text, row);
    return true;
  }
  return false;
}

}  // namespace vyr
