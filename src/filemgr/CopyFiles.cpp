#include "filemgr/CopyFiles.h"

#include <filesystem>

#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SettingsFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool CopyOneFile(const std::string& from, const std::string& to, std::string& error) {
  std::error_code code;
  std::filesystem::copy_file(ToFsPath(from), ToFsPath(to), std::filesystem::copy_options::overwrite_existing,
                             code);
  if (code) error = Utf8ToBig5(code.message());
  return !code;
}

// Asks before a file is replaced; "to all" answers are kept in yesToAll and
// noToAll. True to replace.
bool MayReplace(const std::string& path, bool& yesToAll, bool& noToAll) {
  if (yesToAll) return true;
  if (noToAll) return false;
  const int answer = ShowMessageBox(path + "\r\n\r\n" + "目的檔已存在 !"_b5 + "\r\n" + "要覆寫嗎 ?"_b5,
                                    mtWarning, mbYes | mbNo | mbYesToAll | mbNoToAll);
  yesToAll = answer == mrYesToAll;
  noToAll = answer == mrNoToAll;
  return answer == mrYes || answer == mrYesToAll;
}

// Writes the registry row of a copy from the source row's values.
void RegisterCopy(const std::vector<std::pair<std::string, Variant>>& values, const std::string& folder,
                  const std::string& name) {
  Table table("FileMgr");
  table.Open();
  if (table.Locate("FilePath;FileName;OPName", {folder, name, Global.OPName}, {true, false}))
    table.Edit();
  else
    table.Append();
  for (const auto& [field, value] : values) {
    if (Field* target = table.FindField(field)) {
      try {
        target->SetValue(value);
      } catch (const DbError&) {
      }
    }
  }
  table.FieldByName("FilePath").SetAsString(folder);
  table.FieldByName("FileName").SetAsString(name);
  table.FieldByName("OPName").SetAsString(Global.OPName);
  table.FieldByName("CreateDate").SetAsDateTime(Today());
  for (const char* cleared : {"OKDate", "IEDate", "AppWay", "Status"})
    if (Field* field = table.FindField(cleared)) field->Clear();
  table.FieldByName("Times").SetAsInteger(0);
  try {
    table.Post();
  } catch (const DbError&) {
    table.Cancel();
  }
}

}  // namespace

std::vector<std::string> NumberedCopyNames(const std::string& name, int count) {
  if (count < 1 || count > 99 || name.empty()) return {};
  const int digits = count < 10 ? 1 : 2;
  if (static_cast<int>(name.size()) > 29 - digits) return {};
  std::vector<std::string> names;
  for (int k = 1; k <= count; ++k) {
    const std::string number = "0" + std::to_string(k + 1);
    names.push_back(name + "-" + number.substr(number.size() - static_cast<std::size_t>(digits)));
  }
  return names;
}

int MultiCopyDataFile(DataSet& rows, int count) {
  if (rows.IsEmpty()) return 0;
  const std::string folder = AddPathBackslash(rows.FieldByName("FilePath").AsString());
  const std::string name = rows.FieldByName("FileName").AsString();
  const std::vector<std::string> names = NumberedCopyNames(name, count);
  if (names.empty()) {
    ShowMessageBox("檔案名稱太長 !\r\n\r\n不要超過 "_b5 + std::to_string(count < 10 ? 28 : 27) + " 個字。"_b5,
                   mtWarning, mbOK);
    return 0;
  }
  const std::string source = folder + name + ".DBD";
  if (!LocalFileExists(source)) {
    ShowMessageBox(source + "\r\n\r\n" + "來源檔不存在 !"_b5, mtWarning, mbOK);
    return 0;
  }
  bool yesToAll = false, noToAll = false;
  for (const std::string& copy : names) {
    const std::string target = folder + copy + ".DBD";
    if (LocalFileExists(target) && !MayReplace(target, yesToAll, noToAll)) return 0;
  }
  std::vector<std::pair<std::string, Variant>> values;
  for (int i = 0; i < rows.FieldCount(); ++i)
    values.emplace_back(rows.Fields(i).FieldName(), rows.Fields(i).Value());
  int made = 0;
  for (const std::string& copy : names) {
    std::string error;
    if (!CopyOneFile(source, folder + copy + ".DBD", error)) {
      ShowMessageBox(folder + copy + ".DBD\r\n\r\n" + "拷貝沒有成功 !"_b5 + "\r\n" + error, mtWarning, mbOK);
      break;
    }
    ++made;
    RegisterCopy(values, folder, copy);
  }
  return made;
}

int CopySelectedFilesToFolder(DataSet& rows, const std::vector<std::string>& selected,
                              const std::string& folder) {
  const std::string target = AddPathBackslash(folder);
  int copied = 0;
  bool yesToAll = false, noToAll = false;
  std::vector<std::string> failed;
  for (const std::string& mark : selected) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    const std::string name = rows.FieldByName("FileName").AsString() + ".DBD";
    const std::string source = AddPathBackslash(rows.FieldByName("FilePath").AsString()) + name;
    if (!LocalFileExists(source)) continue;
    if (LocalFileExists(target + name) && !MayReplace(target + name, yesToAll, noToAll)) continue;
    std::string error;
    if (CopyOneFile(source, target + name, error))
      ++copied;
    else
      failed.push_back(source + "  " + error);
  }
  WriteSystemINI("System", "DirForCopyFile", target, true);
  if (!failed.empty()) {
    std::string text = "以下的資料檔沒有拷貝成功 :"_b5;
    for (const std::string& line : failed) text += "\r\n" + line;
    ShowMessageBox(text, mtWarning, mbOK);
  }
  return copied;
}

}  // namespace vyr
