/*
 * Puts data files into the registry and stamps the header of new ones. AddFileToFileMgr looks in
 * the window's listing first, then in the whole table, and appends a row only when both come up
 * empty. ConfirmDuplicateFileName is a separate question asked by name alone, whatever the folder.
 * StampEntryCreateInfo writes through StampEntry, which decides whether a missing header row may
 * be added. Operator and import/export type come from Global, so they must be set before a file is
 * registered.
 */
#include "filemgr/RegisterFiles.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/tables/RegistryTables.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The local date of the file's last change; 0 when it cannot be read.
TDateTime FileChangeDate(const std::string& path) {
  std::error_code error;
  const auto stamp = std::filesystem::last_write_time(ToFsPath(path), error);
  if (error) return 0;
  // The file clock has its own epoch, so the stamp is converted to system time before it can be
  // read as a local date.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(stamp));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  // The C library counts years from 1900 and months from 0, so 124 and 0 mean January 2024. The
  // time of day is dropped.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Lengths are counted in bytes, so a Big5 Chinese character takes two of the allowed letters. A
// text exactly as wide as its column passes.
bool WidthsFit(const std::string& folder, const std::string& name) {
  if (static_cast<int>(folder.size()) > kRegistryFolderWidth) {
    ShowMessageBox("[" + folder + "]\r\n" + "資料夾名稱超長 ! 不可大於 "_b5 +
                       std::to_string(kRegistryFolderWidth) + " 個英文字母。"_b5,
                   mtError, mbOK);
    return false;
  }
  if (static_cast<int>(name.size()) > kRegistryNameWidth) {
    ShowMessageBox("[" + name + "]\r\n" + "檔案名稱超長 ! 不可大於 "_b5 + std::to_string(kRegistryNameWidth) +
                       " 個英文字母。"_b5,
                   mtError, mbOK);
    return false;
  }
  return true;
}

// Writes one header row; a missing row only when it may be added.
bool StampEntry(DataSet& entry, int entryNo, const std::string& text, bool addMissing) {
  // An entry number of 0 or less names no header row, so nothing is written and the result is
  // false.
  if (entryNo <= 0) return false;
  if (!addMissing && !entry.Locate("EntryNo", {Variant(entryNo)})) return false;
  return WriteEntryField(entry, entryNo, text);
}

}  // namespace

bool AddFileToFileMgr(DataSet& rows, const std::string& path, const std::string& customer) {
  const DataFilePathParts parts = SplitRegistryPath(path);
  if (!WidthsFit(parts.Folder, parts.Name)) return false;
  const LocateOptions anyCase{.CaseInsensitive = true};
  const std::vector<Variant> key{Variant(parts.Folder), Variant(parts.Name)};
  // On a match rows is left standing on the row found, and customer is not written to it.
  if (rows.Locate("FilePath;FileName", key, anyCase)) return true;
  try {
    Query count(MainDatabaseName());
    count.SetSQL("Select Count(*) as `CNT` from `" + FileMgrTableName() + "`");
    count.AddSQL("where (Upper(`FilePath`) = :iFP)");
    count.AddSQL("  and (Upper(`FileName`) = :iFN)");
    // Upper-cased with Big5 in mind, because the second byte of a Chinese character can have the
    // value of a small letter, and plain byte-wise upper-casing would turn it into another
    // character.
    count.ParamByName("iFP").SetAsString(Big5UpperCase(parts.Folder));
    count.ParamByName("iFN").SetAsString(Big5UpperCase(parts.Name));
    count.Open();
    // Registered under other capitals but outside the listing: the row is
    // there, so nothing is added.
    if (count.FieldByName("CNT").AsInteger() > 0) return true;
  } catch (const DbError&) {
    // Without an answer from the table it is unknown whether the file is registered, so nothing is
    // added that might double a row.
    return false;
  }
  const TDateTime changed = FileChangeDate(path);
  std::string name = Trim(customer);
  if (name.empty()) name = LocalizeWording("未定"_b5);
  try {
    rows.Append();
    // A change date of 0 means it could not be read, and today takes its place.
    rows.FieldByName("CreateDate").SetAsDateTime(changed > 0 ? changed : Today());
    rows.FieldByName("OPName").SetAsString(Global.OPName);
    rows.FieldByName("FileName").SetAsString(parts.Name);
    rows.FieldByName("FilePath").SetAsString(parts.Folder);
    rows.FieldByName("IEType").SetAsString(Global.IEType);
    Field& customerField = rows.FieldByName("Customer");
    // Cut at a character boundary: with a width of 5, three Chinese characters of two bytes each
    // cannot be cut at byte 5 without splitting the third. A field that reports no size is not
    // cut.
    if (customerField.Size() > 0) name = std::string(Big5SafeHead(name, customerField.Size()));
    customerField.SetAsString(name);
    // Written only when the listing has this column; a table without it still takes the row.
    if (Field* seaAir = rows.FindField("SeaAir")) seaAir->SetAsString(Global.SeaEdition ? "S" : "A");
    rows.Post();
    return true;
  } catch (const DbError&) {
    rows.Cancel();
    return false;
  }
}

bool ConfirmDuplicateFileName(const std::string& path, bool goOn) {
  // A goOn of false comes back unchanged, so an earlier refusal is not asked about again.
  if (!goOn || !Global.Settings.On("CheckNewFileExists")) return goOn;
  // The registry keeps names without their extension, so it is taken off before the comparison.
  const std::string name = Big5UpperCase(RemoveFileExt(NameOfPath(path)));
  std::string list;
  try {
    Query files(MainDatabaseName());
    files.SetSQL("Select `FilePath`, `FileName` from `FileMgr`");
    files.AddSQL("Where Upper(`FileName`) = :iFN");
    files.ParamByName("iFN").SetAsString(name);
    files.Open();
    if (files.IsEmpty()) return true;
    for (files.First(); !files.Eof(); files.Next())
      list += "\r\n" + AddPathBackslash(files.FieldByName("FilePath").AsString()) +
              files.FieldByName("FileName").AsString() + ".DBD";
  } catch (const DbError&) {
    // A failed lookup does not stop the new file; the question is simply left out.
    return true;
  }
  return ShowMessageBox("檔名 ["_b5 + name + "] 已經使用在以下的檔案中"_b5 + "\r\n" + list + "\r\n\r\n" +
                            "要繼續開此新檔，按 [是] 鈕。"_b5 + "\r\n" + "不再開這個檔案，按 [否] 鈕。"_b5,
                        mtInformation, mbYes | mbNo) == mrYes;
}

bool StampEntryCreateInfo(DataSet& entry, bool addMissing) {
  // Read once, so the creation time and the receipt date cannot fall on different days around
  // midnight.
  const TDateTime now = Now();
  StampEntry(entry, 10980, FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", now), addMissing);
  StampEntry(entry, 10981, Global.OPName, addMissing);
  // The ROC year is the Western year less 1911: 2010 gives 99 and 2011 gives 100. The marker line
  // and the date format have to change together, or the digits would not sit under their marks.
  const bool twoDigits = DecodeDate(now).Year <= 2010;
  const std::string received = std::string(twoDigits ? "^_  ^_  ^_" : "^__  ^_  ^_") + "\r\n" +
                               FormatDateTokens(twoDigits ? "ee  mm  dd" : "eee  mm  dd", now);
  // Only this last write decides the result; the outcome of the two stamps before it is not passed
  // on.
  return StampEntry(entry, Global.Roles.EntryField("EZ76"), received, addMissing);
}

}  // namespace vyr
