/*
 * Composes Big5 wording for messages, dialog filters and the save question, and the sort clause of
 * the registry listing. Texts are put together in Taiwanese terms first and passed through
 * LocalizeWording as a whole, which swaps the terms in mainland mode. MainlandTerms holds the word
 * pairs, converted to Big5 once on first use. The sort clause is SQL and takes no part in this;
 * its column name must pass IsPlainWord before it is joined in.
 */
#include "common/text/Wording.h"

#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/text/TextOperations.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace literals;

// Taiwanese terms and their mainland terms, in the order they are applied.
const std::vector<std::pair<std::string, std::string>>& MainlandTerms() {
  // Spaced forms such as "列  印" have entries of their own, one for each number of blanks, so that
  // the mainland caption keeps the same spacing.
  static const std::vector<std::pair<std::string, std::string>> terms = [] {
    const char* const kPairs[][2] = {
        {"游標", "光標"},       {"存檔", "保存"},     {"程式", "程序"},     {"軟體", "軟件"},
        {"視窗", "窗口"},       {"設定", "配置"},     {"預設", "默認"},     {"列印", "打印"},
        {"檔案", "文件"},       {"備份", "後備"},     {"磁碟", "軟盤"},     {"硬碟", "硬盤"},
        {"螢幕", "屏幕"},       {"更新", "升級"},     {"登出", "注銷"},     {"登入", "登錄"},
        {"內 容", "屬 性"},     {"存 檔", "保 存"},   {"列 印", "打 印"},   {"列  印", "打  印"},
        {"列   印", "打   印"}, {"路徑", "文件夾"},   {"目錄", "文件夾"},   {"印表機", "打印機"},
        {"資料庫", "數據庫"},   {"資料夾", "文件夾"}, {"伺服器", "服務器"},
    };
    std::vector<std::pair<std::string, std::string>> big5;
    for (const auto& pair : kPairs) big5.emplace_back(Utf8ToBig5(pair[0]), Utf8ToBig5(pair[1]));
    return big5;
  }();
  return terms;
}

// Accepts ASCII letters, digits and underscore only. The explicit ranges don't depend on the
// locale and turn away Big5 lead bytes, blanks, quotes and commas; an empty name fails too.
bool IsPlainWord(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

}  // namespace

std::string LocalizeWording(std::string_view text) {
  if (!IsMainlandMode()) return std::string(text);
  std::string out(text);
  // Each pair works on the result of the pairs before it, so a new pair must not match inside a
  // mainland term that an earlier one has put in.
  for (const auto& [taiwan, mainland] : MainlandTerms()) out = SubstituteText(out, taiwan, mainland);
  return out;
}

std::string CommandUnavailableText(const std::string& name, bool built) {
  const std::string quoted = name.empty() ? "這個功能"_b5 : "「"_b5 + name + "」"_b5;
  // The caption is localized along with the sentence: 列印 without the right reads 沒有使用「打印」的權限 ! in
  // mainland mode.
  return LocalizeWording(built ? "沒有使用"_b5 + quoted + "的權限 !"_b5
                               : quoted + "尚未提供，目前不能使用。"_b5);
}

// The tests run in order and are case-sensitive, and "XLS" also matches "*.XLSX". Kind 報表 with
// "*.DBT" and "DBT" falls to the fourth case and gives "報表的 DBT 資料檔 [*.DBT]|*.DBT".
std::string MakeFileFilterEntry(std::string_view kindName, std::string_view extName,
                                std::string_view extWithoutMask) {
  static const std::string kTextFile = "文字檔"_b5;
  std::string d = Trim(kindName);
  if (extName.find("TXT") != std::string_view::npos) {
    // The kind 文字檔 already says text, so it is shortened to give 文字資料檔 instead of naming it twice.
    d = d == kTextFile ? "文字"_b5 : d + "的文字"_b5;
  } else if (extName.find("CSV") != std::string_view::npos) {
    d += "的 CSV "_b5;
  } else if (extName.find("XLS") != std::string_view::npos) {
    d += "的 MS Excel "_b5;
  } else if (!extWithoutMask.empty() && extWithoutMask != "*") {
    d += "的 "_b5 + std::string(extWithoutMask) + " ";
  } else {
    d += "的"_b5;
  }
  return LocalizeWording(d + "資料檔 ["_b5 + std::string(extName) + "]|" + std::string(extName));
}

std::string FileMgrOrderClause(std::string_view columnName, std::uint32_t sortState) {
  // The column name comes from the registry grid; anything but a plain name
  // never reaches the SQL text.
  std::string column = IsPlainWord(columnName) ? std::string(columnName) : "FileName";
  const bool dateColumn = column == "AppDate" || column == "CreateDate" || column == "OKDate";
  // The two conditions act as an exclusive or. AppDate is descending by default and ascending when
  // reversed; Customer is the other way round.
  const bool descending = dateColumn != (sortState == kReversedSortState);
  std::string tieBreak = "FileName";
  if (column == "StatusStr" || column == "FileSizeStr" || column == "ItemNoStr" || column == "PAKGNoStr") {
    // Drops the "Str" ending, so FileSizeStr sorts by the FileSize column.
    column.resize(column.size() - 3);
    tieBreak = column + ", AppDate Desc, FileName";
  } else if (column == "FileName") {
    // FileName can't break its own ties, so the newest AppDate does.
    tieBreak = "AppDate Desc";
  }
  // Has to come after the tie-break is chosen, since that choice compares the column with
  // "FileName". Sorting by FileName gives "Order By OrderFName, AppDate Desc" in this mode.
  if (Global.DatabaseMode == 2) {
    if (column == "FileName") column = "OrderFName";
    if (tieBreak == "FileName") tieBreak = "OrderFName";
  }
  return "Order By " + column + (descending ? " Desc" : "") + ", " + tieBreak;
}

// Doesn't look at the disk itself: the caller must already know that the folder is missing.
std::string AskSaveAsOnMissingFolder(std::string_view kindWord, std::string_view filter,
                                     std::string_view path) {
  // The folder part keeps its closing delimiter. Without a delimiter the whole path is the name
  // and the dialog gets an empty initial folder.
  const std::size_t delim = path.rfind(kPathDelim);
  const std::string folder(delim == std::string_view::npos ? std::string_view() : path.substr(0, delim + 1));
  const std::string name(delim == std::string_view::npos ? path : path.substr(delim + 1));
  const std::string pathText(path);
  // A name that starts with a dot is only an extension, so it is reported as a missing file name.
  const std::string reason = !name.empty() && name.front() != '.'
                                 ? "["_b5 + pathText + "] 的資料夾已不存在 !"_b5
                                 : "[沒有檔案名稱] !"_b5;
  const std::string question = "要存的檔名 ["_b5 + pathText + "]\r\n" + std::string(kindWord) + " " + reason +
                               "\r\n\r\n" + "要存到另外的地方，請按 [是]"_b5 + "\r\n" +
                               "要取消存檔的動作，請按 [取消]。"_b5;
  if (ShowMessageBox(question, mtConfirmation, mbYes | mbCancel) != mrYes) return {};
  SaveDialogRequest request;
  request.Title = LocalizeWording("選取另存"_b5 + std::string(kindWord) + "的資料夾"_b5);
  request.Filter = LocalizeWording(filter);
  request.InitialFolder = folder;
  request.FileName = name;
  const std::string chosen = ShowSaveDialog(request);
  // Cancelling the dialog differs from cancelling the question: the old path comes back, not an
  // empty text, so the caller can tell them apart.
  return chosen.empty() ? pathText : chosen;
}

}  // namespace vyr
