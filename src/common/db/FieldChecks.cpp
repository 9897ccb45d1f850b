/*
 * Checks and completes values typed or picked for record fields, such as image files, table names,
 * extensions and amounts, and shows a message when one is refused. The image and table setters
 * validate first and write to the dataset last, so a refused value never touches the record. Names
 * inside the program's own folders are stored without a path, others in full. The table picker and
 * text editor are reached through installed hooks; until one is installed, the call acts as if the
 * user had cancelled.
 */
#include "common/db/FieldChecks.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Keeping the hook in a function-local static means it exists whenever the first caller arrives,
// even during start-up of other globals.
SelectTableDialog& SelectTableHook() {
  static SelectTableDialog hook;
  return hook;
}

EditTextFileDialogHook& EditTextFileHook() {
  static EditTextFileDialogHook hook;
  return hook;
}

void ShowError(const std::string& text) { ShowMessageBox(text, mtError, mbOK); }

// Edit is called only when the record is not already open, so an insert in progress is not
// disturbed.
void EditWhenBrowsing(DataSet& table) {
  if (table.State() != DataSetState::Edit && table.State() != DataSetState::Insert) table.Edit();
}

// Sets the field; a refusal of the dataset leaves it as it was.
void TrySetField(DataSet& table, const std::string& fieldName, const std::string& value) {
  // Switching to edit lies inside the try too, since the dataset may refuse that as well as the
  // value.
  try {
    EditWhenBrowsing(table);
    table.FieldByName(fieldName).SetAsString(value);
  } catch (const std::exception&) {
  }
}

bool SameFolderText(const std::string& a, const std::string& b) {
  return Big5UpperCase(a) == Big5UpperCase(b);
}

// "[alias]rest": true with the alias and the rest when a "[" comes before a "]".
bool SplitAliasName(const std::string& name, std::string& alias, std::string& rest) {
  // For "[DATA]A.DB" the brackets are at 0 and 5, giving alias "DATA" and rest "A.DB". On false,
  // alias and rest keep their earlier values.
  const std::size_t open = Big5Find(name, "[");
  const std::size_t close = Big5Find(name, "]");
  if (open == std::string::npos || close == std::string::npos || open > close) return false;
  alias = name.substr(open + 1, close - open - 1);
  rest = name.substr(close + 1);
  return true;
}

bool AliasTableExists(const std::string& alias, const std::string& table) {
  try {
    // The alias test comes first, so FindDatabase is not called for an unknown alias.
    return IsDatabaseAlias(alias) && FindDatabase(alias)->TableExists(table);
  } catch (const std::exception&) {
    return false;
  }
}

// A table of the main database (the tables that lie in DatabasePath) or a
// table file elsewhere.
bool TableFileExists(const std::string& path, bool inDatabaseFolder) {
  // A file on disk is enough. Only for the main folder is the database itself asked, by bare table
  // name.
  if (LocalFileExists(path)) return true;
  if (!inDatabaseFolder) return false;
  try {
    return FindDatabase("")->TableExists(NameOfPath(path));
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void SetImageFileField(const std::string& fileName, DataSet& table, const std::string& fieldName) {
  if (!LocalFileExists(fileName)) {
    ShowError("圖檔不存在 !"_b5);
    return;
  }
  const std::string ext = Big5UpperCase(ExtractFileExt(fileName));
  if (ext != ".BMP" && ext != ".TIF" && ext != ".JPG") {
    ShowError("圖檔必須是 BMP、TIF 或 JPG !"_b5);
    return;
  }
  // Expanded first so that a relative name is compared with the image folder by its full path.
  const std::string fullName = ExpandFileName(fileName);
  const bool inImageFolder = SameFolderText(FolderOfPath(fullName), Global.UserImagePath);
  TrySetField(table, fieldName, inImageFolder ? NameOfPath(fullName) : fullName);
}

void SetTableFileField(const std::string& fileName, DataSet& table, const std::string& fieldName) {
  if (Trim(fileName).empty()) {
    ShowError("沒有定義資料表名稱 !"_b5);
    return;
  }
  std::string name = fileName;
  // Done before the alias is split, so the default extension reaches "[DATA]A" as well, which
  // becomes "[DATA]A.DB".
  if (ExtractFileExt(name).empty()) name += ".DB";

  std::string alias;
  std::string rest;
  bool exists = false;
  // An aliased name is stored whole, brackets included; only the branch without alias replaces
  // this.
  std::string stored = name;
  if (SplitAliasName(name, alias, rest)) {
    exists = AliasTableExists(alias, rest);
  } else {
    const std::string folder = FolderOfPath(name);
    const bool inDatabaseFolder =
        folder.empty() || SameFolderText(ExpandFileName(folder), Global.DatabasePath);
    // "ORDERS" has become "ORDERS.DB" here. With no folder it is looked up under DatabasePath and
    // stored as "ORDERS.DB"; in a foreign folder the full path is stored.
    const std::string fullName = folder.empty() ? Global.DatabasePath + name : ExpandFileName(name);
    exists = TableFileExists(fullName, inDatabaseFolder);
    stored = inDatabaseFolder ? NameOfPath(name) : fullName;
  }
  if (!exists) {
    ShowError(name + "\r\n" + "資料庫不存在 !"_b5);
    return;
  }
  const std::string ext = Big5UpperCase(ExtractFileExt(name));
  if (ext != ".DB" && ext != ".DBF") {
    ShowError(name + "\r\n" + "資料庫必須是 *.DB 或 *.DBF !"_b5);
    return;
  }
  TrySetField(table, fieldName, stored);
}

void InstallSelectTableDialog(SelectTableDialog dialog) { SelectTableHook() = std::move(dialog); }

// The alias in the field's present value decides which database is listed, and the chosen table is
// stored under that same alias. Without one the main database is used.
void SelectTableToField(DataSet& table, const std::string& fieldName) {
  const std::string value = table.FieldByName(fieldName).AsString();
  std::string alias;
  std::string rest;
  const bool hasAlias = SplitAliasName(value, alias, rest);
  const std::string failure = hasAlias ? "開啟資料庫 "_b5 + alias + " 的 "_b5 + rest + " 時發生錯誤 !"_b5
                                       : "開啟資料庫 "_b5 + Global.DatabasePath + " 時發生錯誤 !"_b5;
  std::vector<std::string> names;
  try {
    // Thrown only to reach the handler below, so an unknown alias and a failed listing give the
    // same message.
    if (hasAlias && !IsDatabaseAlias(alias)) throw std::runtime_error("no such alias");
    names = FindDatabase(hasAlias ? alias : std::string())->TableNames();
  } catch (const std::exception&) {
    ShowError(failure);
    return;
  }
  std::string chosen;
  if (!SelectTableHook() || !SelectTableHook()(names, chosen)) return;
  EditWhenBrowsing(table);
  table.FieldByName(fieldName).SetAsString(hasAlias ? "[" + alias + "]" + chosen : chosen);
  // Posts the record at once, together with any other pending changes in it, whereas the two
  // setters above leave posting to the caller.
  table.Post();
}

// ext is given without a dot and in upper case, because only the name's side is upper-cased for
// the comparison. With "TXT", both "A" and "A." become "A.TXT". result is written only on success.
bool CheckFileExt(const std::string& name, const std::string& ext, std::string& result, bool show) {
  std::string completed = name;
  const std::string current = ExtractFileExt(name);
  if (current.empty())
    completed += "." + ext;
  else if (current == ".")
    completed += ext;
  if (Big5UpperCase(ExtractFileExt(completed)) == "." + ext) {
    result = completed;
    return true;
  }
  if (show) ShowError("副檔名必須是 ."_b5 + ext);
  return false;
}

std::string DepositAmountText(const std::string& amount) {
  const int p = GetFieldDefNo("FI59").FieldNo;
  if (p == 0) return "(" + amount + ")";
  if (p < 10 || p > 19) return amount;
  const std::string mark = LocalizeWording("押"_b5);
  // Pads the mark and amount to p bytes in total: with p = 12, a two-byte mark and "1500", there
  // are 12 - 6 = 6 blanks. An amount too long for that gets none and is not cut.
  const int blanks = p - static_cast<int>(mark.size() + amount.size());
  return mark + std::string(blanks > 0 ? blanks : 0, ' ') + amount;
}

// "1,234.5" is read as 1234.5; text that is no number counts as 0.
double NumTextToFloat(const std::string& text) { return TextToFloatOrDefault(RemoveAllOf(text, ","), 0); }

bool HasBig5Char(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 128) return true;
  }
  return false;
}

std::string CharClassPattern(const std::string& text) {
  std::string pattern;
  pattern.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte > 128) {
      // A double-byte character yields "12", or "1" if the text ends after its lead byte, so the
      // pattern stays as long as the text.
      pattern += i + 1 < text.size() ? "12" : "1";
      // Skips the trail byte, which in Big5 can equal an ASCII letter and would otherwise be
      // classed as one.
      ++i;
    } else if (byte >= '0' && byte <= '9') {
      pattern += '0';
    } else if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
      pattern += 'A';
    } else if (byte == ' ') {
      pattern += ' ';
    } else {
      pattern += '.';
    }
  }
  return pattern;
}

void InstallEditTextFileDialog(EditTextFileDialogHook dialog) { EditTextFileHook() = std::move(dialog); }

// An empty name skips the existence check and goes to the dialog. fileName changes only when the
// result is mrOk.
int EditTextFileDialog(std::string& fileName, bool checkExists, const std::string& caption, int helpTopic,
                       bool readOnly) {
  if (!fileName.empty() && checkExists && !LocalFileExists(fileName)) {
    ShowError("檔案 ["_b5 + fileName + "] 不存在 !"_b5);
    return mrCancel;
  }
  EditTextFileRequest request{fileName, caption, helpTopic, readOnly, false, {}, {}, {}};
  const int result = EditTextFileHook() ? EditTextFileHook()(request) : mrCancel;
  if (result == mrOk) fileName = request.FileName;
  return result;
}

// Same hook as for files, with TextMode set and the text carried in the request instead of a file
// name; the edited text comes back only on mrOk.
int EditTextInMemory(std::string& text, const std::string& caption, const std::string& helpCaption,
                     const std::string& helpText) {
  EditTextFileRequest request;
  request.Caption = caption;
  request.TextMode = true;
  request.Text = text;
  request.HelpCaption = helpCaption;
  request.HelpText = helpText;
  const int result = EditTextFileHook() ? EditTextFileHook()(request) : mrCancel;
  if (result == mrOk) text = request.Text;
  return result;
}

}  // namespace vyr
