/*
 * Swaps the settings in Global that belong to one data file while another is handled, and holds
 * helpers around data files: path checks, export names, the order number check and text clean-up.
 * Saving and restoring use one copy, not a stack, so the pairs cannot be nested. PushFileContext
 * and LoadUnderlineOptions share the underline copy, and whichever runs last decides what is
 * restored. Where the user has to decide, a message box asks and the answer becomes a status or a
 * bool.
 */
#include "common/datafile/DataFileContext.h"

#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/ExportFileNames.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/system/SettingsFiles.h"
#include "common/tables/RegistryTables.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

struct UnderlineOptions {
  bool BigB = false, Plain = true, KeepPos = false;
};

struct FileContext {
  bool LockedByEDI = false, LockedByUser = false, UseOneBigBMark = false, DataFileReadOnly = false;
  std::string DataLoginUser, CountryCode, DataIEType;
};

// One saved copy each, shared by both pairs of routines.
UnderlineOptions savedUnderline;
FileContext savedContext;

UnderlineOptions CurrentUnderline() {
  // The order must follow the fields of UnderlineOptions; all three are bool, so a swap would
  // still compile.
  return {Global.BigBPrintUnderline, Global.PrintUnderLine, Global.UnderLineKeepPos};
}

void SetUnderlineDefaults() {
  Global.BigBPrintUnderline = Global.DefaultBigBPrintUnderline;
  Global.PrintUnderLine = Global.DefaultPrintUnderLine;
  Global.UnderLineKeepPos = Global.DefaultUnderLineKeepPos;
}

// Any other value, an empty one included, leaves the option as it was, which for
// LoadUnderlineOptions is the default set just before.
void ApplyYesNo(const std::string& value, bool& option) {
  if (value == "Y") option = true;
  if (value == "N") option = false;
}

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind(kPathDelim);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.rfind(kPathDelim);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& name) {
  // The extension is the tail of the name with its dot, so cutting off its length leaves the bare
  // name: "A.B.DBD" gives "A.B".
  const std::string ext = ExtractFileExt(name);
  return name.substr(0, name.size() - ext.size());
}

}  // namespace

void LoadUnderlineOptions(const std::string& workPath) {
  // The copy has to be taken before the defaults go in, or RestoreUnderlineOptions would bring
  // back the defaults.
  savedUnderline = CurrentUnderline();
  SetUnderlineDefaults();
  try {
    // The fields are read in turn; if a later read fails, the options already applied stay and the
    // rest keep their defaults.
    ApplyYesNo(Trim(ReadEntryFieldIn(workPath, kBigBUnderlineEntry)), Global.BigBPrintUnderline);
    ApplyYesNo(Trim(ReadEntryFieldIn(workPath, kUnderlineEntry)), Global.PrintUnderLine);
    ApplyYesNo(Trim(ReadEntryFieldIn(workPath, kUnderlineKeepPosEntry)), Global.UnderLineKeepPos);
  } catch (const DbError&) {
    // A work folder without Entry keeps the defaults.
  }
}

void RestoreUnderlineOptions() {
  Global.BigBPrintUnderline = savedUnderline.BigB;
  Global.PrintUnderLine = savedUnderline.Plain;
  Global.UnderLineKeepPos = savedUnderline.KeepPos;
}

void PushFileContext() {
  savedUnderline = CurrentUnderline();
  // Values go in by position, four bools and then three strings in the order of FileContext. A
  // swap within either group would still compile.
  savedContext = {Global.LockedByEDI,      Global.LockedByUser,  Global.UseOneBigBMark,
                  Global.DataFileReadOnly, Global.DataLoginUser, Global.DataCountryCode,
                  Global.DataIEType};
  // DataFileReadOnly is the one saved field that is not reset here; it keeps its value until the
  // caller changes it or PopFileContext puts the saved one back.
  Global.LockedByEDI = false;
  Global.LockedByUser = false;
  Global.UseOneBigBMark = false;
  Global.DataLoginUser = Global.OPName;
  SetUnderlineDefaults();
  Global.DataCountryCode = Global.LocaleCountryCode;
  Global.DataIEType = Global.UserDefaultIEType;
}

// Needs a PushFileContext before it: until the first one the copy holds only its initial values,
// and this call would empty the login user, the country and the type.
void PopFileContext() {
  RestoreUnderlineOptions();
  Global.LockedByEDI = savedContext.LockedByEDI;
  Global.LockedByUser = savedContext.LockedByUser;
  Global.UseOneBigBMark = savedContext.UseOneBigBMark;
  Global.DataFileReadOnly = savedContext.DataFileReadOnly;
  Global.DataLoginUser = savedContext.DataLoginUser;
  Global.DataCountryCode = savedContext.CountryCode;
  Global.DataIEType = savedContext.DataIEType;
}

// True only when the file was rewritten. A missing file, an unknown key, an unchanged value and a
// failed write all give false, so false alone does not mean an error.
bool UpdateEntryParamValue(const std::string& folder, const std::string& key, const std::string& value) {
  const std::string file = AddPathBackslash(folder) + "EntryParam.BIN";
  std::string bytes;
  if (!LocalFileExists(file) || !ReadWholeFile(file, bytes)) return false;
  std::vector<std::string> lines = TextToLines(bytes);
  for (std::string& line : lines) {
    const std::size_t eq = line.find('=');
    // The text before "=" has to equal the key in full, case and blanks included: key "Tax" meets
    // neither "TaxRate=1" nor "tax=1".
    if (eq == std::string::npos || line.compare(0, eq, key) != 0 || eq != key.size()) continue;
    // An equal value leaves the file untouched. Either way the search ends at the first line with
    // the key.
    if (line.substr(eq + 1) == value) return false;
    line = key + "=" + value;
    return WriteFileAtomically(file, LinesToText(lines)).Ok;
  }
  return false;
}

// mode 1 stands for a new file, and only then are the folder length and an existing file of that
// name checked. status becomes 1 when the path can be used, 4 when another name has to be chosen
// and 2 when the user gives up adding a file. A refusal for length leaves resultPath as given;
// after the later checks it is the full path, whatever the status.
void CheckDataFilePathLimits(const std::string& path, int mode, int& status, std::string& resultPath) {
  // The data folders live under the user's own folders here, whose paths
  // run longer than a drive's: a new file's folder may take what the
  // registry holds. The name keeps its short limit.
  static constexpr int kFolderLimit = kRegistryFolderWidth;
  // Lengths are counted in bytes, so a two-byte Big5 character counts twice and 15 of them fill
  // the limit.
  static constexpr int kNameLimit = 30;
  status = 1;
  resultPath = path;
  const std::string folder = AddPathBackslash(Trim(FolderPart(path)));
  std::string name = WithoutExtension(Trim(NamePart(path)));
  const std::string crlf = "\r\n";

  if (mode == 1 && static_cast<int>(folder.size()) > kFolderLimit) {
    ShowMessageBox("檔案的資料夾長度不可以超過 "_b5 + std::to_string(kFolderLimit) + " 個英文字母。"_b5,
                   mtWarning, mbOK);
    status = 4;
  }
  if (status != 4 && static_cast<int>(name.size()) > kNameLimit) {
    const std::string cut = FirstWrappedLine(name, kNameLimit, false, false);
    const int answer = ShowMessageBox(
        "原檔案名稱："_b5 + name + crlf + "檔案的名稱長度不可以超過 "_b5 + std::to_string(kNameLimit) +
            " 個英文字母。"_b5 + crlf + "將用此檔名存檔："_b5 + cut + crlf + crlf +
            "按 [確定] 用切除超長部份後的檔名。"_b5 + crlf + "按 [取消] 要重新選擇檔案名稱。"_b5,
        mtInformation, mbOK | mbCancel);
    // Any answer but cancel takes the cut name, which then goes through the checks below like one
    // that was short enough.
    if (answer == mrCancel) {
      status = 4;
    } else {
      name = cut;
    }
  }
  if (status == 4) return;

  // Only a new file gets ".DBD"; an existing one keeps its own extension.
  const std::string full = mode == 1 ? folder + name + ".DBD" : DBDFilePathOf(folder, name);
  // At most one of these three messages appears, since each check runs only when the one before it
  // found nothing.
  if (folder.find('\'') != std::string::npos) {
    ShowMessageBox("[ " + folder + " ]" + crlf + "資料夾名稱內不可以用 ' (單引號)。"_b5, mtWarning, mbOK);
    status = 4;
  } else if (name.find('\'') != std::string::npos) {
    ShowMessageBox("[ " + name + " ]" + crlf + "檔名內不可以用 ' (單引號)。"_b5, mtWarning, mbOK);
    status = 4;
  } else if (mode == 1 && LocalFileExists(full)) {
    const int answer =
        ShowMessageBox("[" + full + "]" + crlf + "這個檔案已經存在 !"_b5 + crlf +
                           "如果要增加已存在的檔案，"_b5 + crlf + "請用 [增加檔案] 按鈕。"_b5 + crlf + crlf +
                           "按 [確定] 鈕選用其他檔名。"_b5 + crlf + "按 [取消] 放棄新增檔案。"_b5,
                       mtInformation, mbOK | mbCancel);
    // OK means choosing another name here and cancel means giving up, so neither answer lets the
    // existing file through.
    status = answer == mrCancel ? 2 : 4;
  }
  resultPath = full;
}

std::string ExchangeFormFileName(const std::string& workPath, const std::string& dataFilePath,
                                 const std::string& folder, const std::string& namePattern,
                                 const std::string& extension) {
  const std::string savedWork = Global.WorkDataPath;
  // The work folder is a global setting, so it is switched for this one call and put back on both
  // ways out; otherwise an exception would leave the program working in the wrong folder.
  Global.WorkDataPath = workPath;
  std::string fileName;
  try {
    fileName =
        BuildExportFileName(1, folder, namePattern, "1", WithoutExtension(NamePart(dataFilePath)), false, 0);
  } catch (...) {
    Global.WorkDataPath = savedWork;
    throw;
  }
  Global.WorkDataPath = savedWork;

  const std::string ext = ExtractFileExt(fileName);
  // Compared in capitals, so ".xml" passes for ".XML" and keeps its spelling. With ".XML" wanted,
  // "A.TXT" becomes "A.XML" and a plain "A" gets the extension appended.
  if (Big5UpperCase(ext) != Big5UpperCase(extension))
    fileName = fileName.substr(0, fileName.size() - ext.size()) + extension;
  // When the pattern yields no name, only the extension is left, as in ".XML"; the user then has
  // to choose a file.
  if (WithoutExtension(NamePart(fileName)).empty()) {
    SaveDialogRequest request;
    request.Title = "沒有發現檔案名稱，請再選擇正確的檔名"_b5;
    request.Filter = "匯出檔 (*"_b5 + extension + ")|*" + extension;
    request.InitialFolder = folder;
    request.PromptOverwrite = true;
    request.PathMustExist = true;
    fileName = ShowSaveDialog(request);
    // A cancelled dialog must stay an empty text, not become a bare extension. An extension the
    // user typed is kept, even a different one.
    if (!fileName.empty() && ExtractFileExt(fileName).empty()) fileName += extension;
  }
  return fileName;
}

// Folder and name pattern come from the system settings; the text export below differs only in its
// keys and extension.
std::string VYRXmlExportFileName(const std::string& workPath, const std::string& dataFilePath) {
  return ExchangeFormFileName(workPath, dataFilePath, ReadSystemINI("System", "VYRXMLFilePath"),
                              ReadSystemINI("System", "VYRXMLFileName"), ".XML");
}

std::string VYRTextExportFileName(const std::string& workPath, const std::string& dataFilePath) {
  return ExchangeFormFileName(workPath, dataFilePath, ReadSystemINI("System", "VYRTextFilePath"),
                              ReadSystemINI("System", "VYRTextFileName"), ".TXT");
}

// True means the order number may be kept: it is blank, no other file in FileMgr has it, the
// lookup failed or the user chose to ignore the message.
bool CheckOrderNoUnique(const std::string& folder, const std::string& name, const std::string& orderNo) {
  if (Trim(orderNo).empty()) return true;
  std::string rowFolder, rowName, number, date;
  try {
    Query query;
    query.SetSQL("Select * From `FileMgr`");
    query.AddSQL("Where (`OrderNo` = :iOrderNo)");
    // Without both folder and name the file cannot be told from the others, so its own row would
    // count as a duplicate too.
    const bool excludeSelf = !folder.empty() && !name.empty();
    // A row is another file as soon as its folder or its name differs. With "and" a file of the
    // same name in another folder would be missed.
    if (excludeSelf) query.AddSQL(" and ((`FilePath` <> :iPath) or (`FileName` <> :iName))");
    query.ParamByName("iOrderNo").SetAsString(orderNo);
    if (excludeSelf) {
      query.ParamByName("iPath").SetAsString(folder);
      query.ParamByName("iName").SetAsString(name);
    }
    query.Open();
    if (query.IsEmpty()) return true;
    // Only the first file found is named in the message, even when several have the number.
    query.First();
    rowFolder = query.FieldByName("FilePath").AsString();
    rowName = query.FieldByName("FileName").AsString();
    number = Trim(query.FieldByName("AppNo").AsString());
    date = Trim(query.FieldByName("AppDate").AsString());
  } catch (const DbError&) {
    // A lookup that fails with a database error counts as no duplicate, so it does not block the
    // caller.
    return true;
  }
  const std::string blank = "(空白)"_b5;
  const std::string crlf = "\r\n";
  const int answer = ShowMessageBox(
      "此 ["_b5 + orderNo + "] 帳單號碼已存在於下列檔案。"_b5 + crlf + "資料夾　："_b5 + rowFolder + crlf +
          "檔案名稱："_b5 + rowName + crlf + "報單號碼："_b5 + (number.empty() ? blank : number) + crlf +
          "報關日期："_b5 + (date.empty() ? blank : date) + crlf + crlf + "要忽略此訊息請按 [忽略] 鈕。"_b5 +
          crlf + "選 [確定] 則本筆資料不會被儲存。"_b5,
      mtWarning, mbOK | mbIgnore);
  return answer == mrIgnore;
}

// Drops needless zeros around a decimal number: "00.50" gives "0.5", "12.00" gives "12" and ".00"
// gives "0".
std::string TrimNumberZeros(const std::string& text) {
  std::string t = Trim(text);
  const std::size_t point = t.find('.');
  // Without a point the text goes back only trimmed; the loop at the end would otherwise turn
  // "100" into "1".
  if (point == std::string::npos) return t;
  std::size_t start = 0;
  while (start < point && t[start] == '0' && start + 1 < point) ++start;
  // A single zero directly before the point stays ("0.5").
  t = t.substr(start);
  std::size_t end = t.size();
  while (end > 0 && (t[end - 1] == '0' || t[end - 1] == ' ')) --end;
  t.resize(end);
  // When only zeros followed the point, it now stands last and goes too.
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (t.empty()) return "0";
  return t;
}

// Blank lines are left out. Lines are joined with a blank, as "AB" and "CD" give "AB CD", except
// where two-byte characters meet on both sides or noBlank is set.
std::string JoinLinesAsText(const std::vector<std::string>& list, bool noBlank) {
  std::string result;
  for (const std::string& raw : list) {
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    // The line is not empty here, so its first byte can be read.
    const bool lineStartsWide = IsBig5LeadByte(line[0]);
    const bool resultEndsWide =
        result.size() >= 2 && static_cast<unsigned char>(result[result.size() - 2]) >= 129;
    if (!result.empty() && !noBlank && !(lineStartsWide && resultEndsWide)) result += ' ';
    result += line;
  }
  return result;
}

}  // namespace vyr
