#include "common/printing/BatchPrintLists.h"

#include <algorithm>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/TextFiles.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

constexpr std::size_t npos = std::string::npos;

// The three form-section headers as the lists are collected and filtered
// (with the mainland terms in mainland mode).
struct FormHeaders {
  // The comparison is exact, so callers trim the line first.
  std::string Print, Import, Export;
  bool Is(const std::string& line) const { return line == Print || line == Import || line == Export; }
};

// The headers are not cached: every call asks LocalizeWording again.
FormHeaders LocalHeaders() {
  return {LocalizeWording("[列印表單]"_b5), LocalizeWording("[進口表單]"_b5),
          LocalizeWording("[出口表單]"_b5)};
}

// The name is later joined into SQL text, where a table name cannot be a bound parameter; one that
// is no valid identifier therefore falls back to FileMgr.
std::string RegistryTable() {
  if (Global.QueryFileInUse && IsValidIdentifier(Global.QueryFileTable)) return Global.QueryFileTable;
  return "FileMgr";
}

// The hook is empty until InstallBatchDeviceDialogHook is called, so it has to be tested before
// use.
BatchDeviceDialogHook& DeviceDialogHook() {
  static BatchDeviceDialogHook hook;
  return hook;
}

// The parts of "a;b;c;rest": the first three and all after the third ";".
std::vector<std::string> SplitArgs(const std::string& args) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Stops after three parts, so later semicolons stay in the rest: "a;b;c;d;e" gives "a", "b", "c"
  // and "d;e".
  while (parts.size() < 3) {
    const std::size_t semi = Big5Find(args, ";", start);
    if (semi == npos) break;
    parts.push_back(args.substr(start, semi - start));
    start = semi + 1;
  }
  parts.push_back(start <= args.size() ? args.substr(start) : std::string());
  // Fills up with empty texts, so callers may index 0 to 3 even for an empty argument.
  parts.resize(4);
  return parts;
}

std::string Unquoted(const std::string& text) {
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

// Cuts the first token off the line and returns it, so callers repeat the call until the line is
// empty. A quoted token keeps its dots and loses its quotes: "My.Form".A gives My.Form and leaves
// A. A quote that is never closed is treated as an ordinary character.
std::string NextDotToken(std::string& line) {
  std::string token;
  if (line.empty()) return token;
  if (line.front() == '"') {
    // The search starts behind the opening quote and wants quote and dot together, so a quote
    // inside the name does not end it.
    const std::size_t close = Big5Find(line, "\".", 1);
    if (close != npos) {
      token = line.substr(1, close - 1);
      line.erase(0, close + 2);
      return token;
    }
    // The last token of a line has no dot after its closing quote.
    if (line.size() >= 2 && line.back() == '"') {
      token = line.substr(1, line.size() - 2);
      line.clear();
      return token;
    }
  }
  std::size_t dot = Big5Find(line, ".");
  if (dot == npos) {
    token.swap(line);
    return token;
  }
  // A file name in a device's arguments keeps its dots.
  const std::size_t open = Big5Find(line, "(");
  const std::size_t close = Big5Find(line, ")");
  // In "P(a.b;1).X" the first dot, at 3, lies between the parentheses at 1 and 7, so the search
  // goes on from 7 and finds the dot at 8. The token is "P(a.b;1)".
  if (open != npos && open < dot && close != npos && close > dot) dot = Big5Find(line, ".", close);
  if (dot == npos) {
    token.swap(line);
    return token;
  }
  token = line.substr(0, dot);
  line.erase(0, dot + 1);
  return token;
}

// The first two tokens name the form and the others are devices: "Lib.Form.Prn(1;2)" gives
// "Lib.Form" and the device "Prn(1;2)". The reference keeps its letter case even when upperCase is
// set.
std::string SplitBatchEntry(const std::string& line, std::vector<std::string>& devices, bool upperCase) {
  devices.clear();
  std::vector<std::string> tokens;
  std::string rest = line;
  while (!rest.empty()) tokens.push_back(Trim(NextDotToken(rest)));
  if (tokens.empty()) return {};
  std::string reference = tokens[0];
  // An empty second token adds no dot, so "Lib..Prn" gives the reference "Lib" and still the
  // device "Prn".
  if (tokens.size() > 1 && !tokens[1].empty()) reference += "." + tokens[1];
  for (std::size_t i = 2; i < tokens.size(); ++i)
    devices.push_back(upperCase ? Big5UpperCase(tokens[i]) : tokens[i]);
  return reference;
}

// Takes what lies between the first "(" and the first ")", without enclosing quotes. A token that
// has no such pair in this order is itself taken as the arguments.
std::string ExtractParenArgs(const std::string& token) {
  const std::size_t open = Big5Find(token, "(");
  const std::size_t close = Big5Find(token, ")");
  const std::string args =
      open == npos || close == npos || close < open ? token : token.substr(open + 1, close - open - 1);
  return Unquoted(args);
}

// "1;3;2" gives from 1, to 3 and 2 copies; "5" gives from 5 and leaves the others empty. The third
// part takes all that follows the second semicolon.
void SplitPrintRange(const std::string& args, std::string& from, std::string& to, std::string& copies) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (int i = 0; i < 2; ++i) {
    const std::size_t semi = Big5Find(args, ";", start);
    if (semi == npos) break;
    parts.push_back(args.substr(start, semi - start));
    start = semi + 1;
  }
  parts.push_back(args.substr(std::min(start, args.size())));
  parts.resize(3);
  from = parts[0];
  to = parts[1];
  copies = parts[2];
}

// The target stands first in the text although it is the third result: "T;1;3;x" gives target "T",
// from "1", to "3" and rest "x".
void SplitDeviceTarget(const std::string& args, std::string& from, std::string& to, std::string& target,
                       std::string& rest) {
  const std::vector<std::string> parts = SplitArgs(args);
  target = parts[0];
  from = parts[1];
  to = parts[2];
  rest = parts[3];
}

void SplitFileTarget(const std::string& args, std::string& from, std::string& to, std::string& target,
                     std::string& rest) {
  SplitDeviceTarget(args, from, to, target, rest);
  // The quotes come off after the split, and from the target alone.
  target = Unquoted(target);
}

// Appends to formLines without clearing it. The headers are copied along with their forms, as
// later steps need them to tell the sections apart.
void CollectBatchFormSections(const std::vector<std::string>& memoLines,
                              std::vector<std::string>& formLines) {
  const FormHeaders headers = LocalHeaders();
  bool inSection = false, hasImport = false, hasExport = false;
  for (const std::string& raw : memoLines) {
    const std::string line = Trim(raw);
    if (headers.Is(line)) {
      formLines.push_back(line);
      inSection = true;
      hasImport = hasImport || line == headers.Import;
      hasExport = hasExport || line == headers.Export;
      continue;
    }
    if (!inSection || line.empty()) continue;
    // Another header ends the section; its lines belong to the notes that ExtractBatchNonFormLines
    // gathers.
    if (line.front() == '[') {
      inSection = false;
      continue;
    }
    if (std::find(formLines.begin(), formLines.end(), line) == formLines.end()) formLines.push_back(line);
  }
  // An empty memo thus still yields the import and export headers, under which forms can be added.
  // The print header is not supplied.
  if (!hasImport) formLines.push_back(headers.Import);
  if (!hasExport) formLines.push_back(headers.Export);
}

// The counterpart of CollectBatchFormSections: it keeps the lines outside the form sections,
// trimmed and with their blank lines, so that a save can write them back.
void ExtractBatchNonFormLines(const std::vector<std::string>& memoLines,
                              std::vector<std::string>& noteLines) {
  const FormHeaders headers = LocalHeaders();
  bool inSection = false;
  for (const std::string& raw : memoLines) {
    const std::string line = Trim(raw);
    if (headers.Is(line)) {
      inSection = true;
      continue;
    }
    if (inSection) {
      // Inside a form section everything is skipped up to the next other header, which itself
      // falls through and is kept as a note.
      if (line.empty() || line.front() != '[') continue;
      inSection = false;
    }
    noteLines.push_back(line);
  }
}

namespace {

// The form sections of the current row's ToDoList; a memo that does not read
// as text counts as empty.
void CollectRowFormSections(DataSet& row, std::vector<std::string>& formLines) {
  std::string memo;
  try {
    memo = row.FieldByName("ToDoList").AsString();
  } catch (const std::exception&) {
  }
  CollectBatchFormSections(vyr::SplitTextLines(memo), formLines);
}

}  // namespace

// A customer code takes precedence over folder and file name. False stands for a missing row as
// well as for a database error; a row with an empty memo gives true.
bool ReadBatchPrintList(std::vector<std::string>& formLines, const std::string& customerCode,
                        const std::string& folder, const std::string& fileName, const std::string&) {
  formLines.clear();
  try {
    Query query;
    if (!customerCode.empty()) {
      query.SetSQL("Select `ToDoList` From `Customer`\r\nWhere (`Code` = :code)");
      query.ParamByName("code").SetAsString(customerCode);
    } else {
      query.SetSQL("Select `ToDoList` From `" + RegistryTable() +
                   "`\r\nWhere (`FilePath` = :folder)\r\n and  (`FileName` = :name)");
      query.ParamByName("folder").SetAsString(folder);
      query.ParamByName("name").SetAsString(fileName);
    }
    query.Open();
    if (query.IsEmpty()) return false;
    CollectRowFormSections(query, formLines);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Finds the row through LocateFileMgrRowOfUser, which also takes op, instead of by folder and name
// alone. The table is opened read-only, since nothing is written.
bool ReadBatchPrintListOfUser(std::vector<std::string>& formLines, const std::string& folder,
                              const std::string& fileName, const std::string& op) {
  formLines.clear();
  try {
    Table rows(RegistryTable());
    rows.SetOpenMode(OpenMode::ReadOnly);
    rows.Open();
    if (!LocateFileMgrRowOfUser(rows, folder, fileName, op)) return false;
    CollectRowFormSections(rows, formLines);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Puts a blank line before each header but the first and one before the notes: "[A]", "x", "[B]"
// with note "n" become "[A]", "x", "", "[B]", "", "n". Blank lines inside a form section are
// dropped on reading, so they do not pile up from save to save.
std::string ComposeBatchPrintMemo(const std::vector<std::string>& formLines,
                                  const std::vector<std::string>& noteLines) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < formLines.size(); ++i) {
    if (i > 0 && !formLines[i].empty() && formLines[i].front() == '[') lines.emplace_back();
    lines.push_back(formLines[i]);
  }
  lines.emplace_back();
  lines.insert(lines.end(), noteLines.begin(), noteLines.end());
  return JoinTextLines(lines);
}

// Returns mrYes when the row was written, the user's answer when the question was not met with
// yes, and kBatchListNotSaved when there is no row or the database fails. With noAsk the question
// is left out.
int SaveBatchPrintList(const std::vector<std::string>& formLines, const std::string& customerCode,
                       const std::string& folder, const std::string& fileName, const std::string& op,
                       bool noAsk) {
  if (!noAsk) {
    const int answer = ShowMessageBox(
        "批次列印的程序已經更改，\r\n需要儲存嗎 ?\r\n\r\n要儲存按 [是] 鈕、不儲存按 [否] 鈕 。"_b5,
        mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer != mrYes) return answer;
  }
  std::string reason;
  try {
    Table rows(customerCode.empty() ? RegistryTable() : "Customer");
    rows.Open();
    // A customer is found by code alone. For a file the user's own row is tried first, and
    // LocateFileMgrRow is the second attempt; the "or" belongs to this branch only.
    const bool found = !customerCode.empty() ? rows.Locate("Code", {Variant(customerCode)})
                                             : LocateFileMgrRowOfUser(rows, folder, fileName, op) ||
                                                   LocateFileMgrRow(rows, folder, fileName, true);
    if (found) {
      std::vector<std::string> notes;
      // The notes come from the row about to be written, as formLines carries the form sections
      // alone and the whole memo is replaced.
      ExtractBatchNonFormLines(SplitTextLines(rows.FieldByName("ToDoList").AsString()), notes);
      rows.Edit();
      try {
        rows.FieldByName("ToDoList").SetAsString(ComposeBatchPrintMemo(formLines, notes));
        rows.Post();
        return mrYes;
      } catch (...) {
        // Takes the row out of edit mode before the error goes on to the outer handler, which
        // shows its text.
        rows.Cancel();
        throw;
      }
    }
    // Reached when no row was found; the message then names the customer or file.
    reason = customerCode.empty() ? folder + fileName : customerCode;
  } catch (const std::exception& e) {
    reason = e.what();
  }
  // The list was not written: say so, so that a closing dialog does not
  // take the changes for saved.
  ShowMessageBox("批次列印的程序無法儲存 !"_b5 + "\r\n" + reason, mtError, mbOK);
  return kBatchListNotSaved;
}

// Appends to lines without clearing it. For DataIEType "I" the forms under the print and import
// headers are taken, for "E" those under print and export; the headers themselves are left out.
void FilterBatchPrintList(const std::vector<std::string>& formLines, std::vector<std::string>& lines) {
  const FormHeaders headers = LocalHeaders();
  const bool hasHeaders = std::any_of(formLines.begin(), formLines.end(),
                                      [&](const std::string& line) { return headers.Is(Trim(line)); });
  // A list without any form header is taken whole, apart from blank lines.
  if (!hasHeaders) {
    for (const std::string& line : formLines)
      if (!Trim(line).empty()) lines.push_back(line);
    return;
  }
  // Once there are headers, lines ahead of the first one belong to no section and are dropped.
  bool taken = false;
  for (const std::string& line : formLines) {
    const std::string trimmed = Trim(line);
    if (trimmed == headers.Print) {
      taken = true;
    } else if (trimmed == headers.Import) {
      taken = Global.DataIEType == "I";
    } else if (trimmed == headers.Export) {
      taken = Global.DataIEType == "E";
    } else if (!trimmed.empty() && trimmed.front() == '[') {
      taken = false;
    } else if (taken && !trimmed.empty()) {
      lines.push_back(line);
    }
  }
}

// Inserts before the selected line or appends, and sets changed when the list was altered. A
// duplicate or a cancelled question leaves both the list and changed as they were.
void AddBatchFormLine(BatchListBox& listBox, const std::string& formReference, bool& changed) {
  std::vector<std::string> devices;
  auto& items = listBox.Items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The form reference alone is compared, so "Lib.Form.Prn" already counts as "Lib.Form".
    if (SplitBatchEntry(items[i], devices, true) != formReference) continue;
    listBox.ItemIndex = static_cast<int>(i);
    ShowMessageBox(formReference + "表單已存在！"_b5, mtConfirmation, mbYes);
    return;
  }
  const int count = static_cast<int>(items.size());
  int& selected = listBox.ItemIndex;
  if (selected < 0 || selected >= count) {
    items.push_back(formReference);
    // The old count is the index of the line just appended.
    selected = count;
  } else if (selected == count - 1) {
    const int answer = ShowMessageBox("用插入方式按 [是]。\r\n加在最後一行按[確定]。"_b5, mtConfirmation,
                                      mbYes | mbOK | mbCancel);
    if (answer == mrOk)
      items.push_back(formReference);
    else if (answer == mrYes)
      items.insert(items.begin() + selected, formReference);
    else
      return;
  } else if (selected == 0 && !items[0].empty() && items[0].front() == '[') {
    // The list's first header takes the new form under it.
    items.insert(items.begin() + 1, formReference);
    selected = 1;
  } else {
    // The selection index stays, so it now points to the new line.
    items.insert(items.begin() + selected, formReference);
  }
  changed = true;
}

void DeleteBatchFormLine(BatchListBox& listBox, bool& changed) {
  auto& items = listBox.Items;
  int& selected = listBox.ItemIndex;
  if (selected < 0 || selected >= static_cast<int>(items.size())) {
    ShowMessageBox("沒有選擇要刪除的批次表單"_b5, mtConfirmation, mbYes);
    return;
  }
  static const std::string kHeaders[] = {"[列印表單]"_b5, "[進口表單]"_b5, "[出口表單]"_b5, "[工作附記]"_b5};
  // Headers are kept, without a message, because the sections depend on them.
  if (std::find(std::begin(kHeaders), std::end(kHeaders), items[selected]) != std::end(kHeaders)) return;
  items.erase(items.begin() + selected);
  selected = items.empty() ? -1 : std::max(selected - 1, 0);
  changed = true;
}

void SetBatchFormDevices(BatchListBox& listBox, bool& changed) {
  auto& items = listBox.Items;
  const int selected = listBox.ItemIndex;
  if (selected < 0 || selected >= static_cast<int>(items.size())) {
    ShowMessageBox("沒有選擇要設定的表單"_b5, mtConfirmation, mbYes);
    return;
  }
  if (!items[selected].empty() && items[selected].front() == '[') {
    ShowMessageBox("表單抬頭不可設定參數 !"_b5, mtConfirmation, mbYes);
    return;
  }
  // The dialog works on a copy, so the list is untouched when it returns false or no hook is
  // installed.
  std::string line = items[selected];
  if (!DeviceDialogHook() || !DeviceDialogHook()(line)) return;
  items[selected] = line;
  changed = true;
}

// A later call replaces the hook, and an empty one removes it.
void InstallBatchDeviceDialogHook(BatchDeviceDialogHook hook) { DeviceDialogHook() = std::move(hook); }

// Searches form names by the letters typed so far, first in the form table and then, if given, in
// the library table. With formSearch "AB", the key "c" looks for "ABC"; a hit clears
// librarySearch, so the two searches do not mix.
void LocateFormNameByKey(char key, DataSet& formTable, std::string& librarySearch, std::string& formSearch,
                         DataSet* libraryTable) {
  const std::string letter = Big5UpperCase(std::string(1, key));
  const LocateOptions prefix{false, true};
  auto locate = [&](DataSet& table, const std::string& text) {
    try {
      return table.Locate("FormName", {Variant(text)}, prefix);
    } catch (const std::exception&) {
      return false;
    }
  };
  formSearch += letter;
  if (locate(formTable, formSearch)) {
    librarySearch.clear();
    return;
  }
  // After a miss the text restarts with this letter, which is not looked up alone but extended by
  // the next key.
  formSearch = letter;
  if (!libraryTable) {
    librarySearch.clear();
    return;
  }
  librarySearch += letter;
  // The library search likewise grows while it matches and restarts from this letter after a miss.
  if (!locate(*libraryTable, librarySearch)) librarySearch = letter;
}

}  // namespace vyr
