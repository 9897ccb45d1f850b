/*
 * Writes the print list being edited into many customer or file rows at once. PushBatchList first
 * offers to save the edited row itself, then asks whether to clear, replace or overlay, describes
 * the target rows and returns the result of WriteBatchListToRows. Declining a question about the
 * push, or lacking a usable target, gives 0.
 */
#include "print/dialogs/BatchListPush.h"

#include <algorithm>

#include "common/MessageBox.h"
#include "common/forms/EditorRoutines.h"
#include "common/printing/BatchPrintLists.h"
#include "common/printing/BatchPrintListsMerge.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Blank lines and lines starting with "[" do not count: a list of just "[A]" and an empty line has
// no forms and leads to the clearing question.
bool HasFormLines(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& raw) {
    const std::string line = Trim(raw);
    return !line.empty() && line.front() != '[';
  });
}

std::string ClearQuestion(BatchListPush where, const std::string& code) {
  switch (where) {
    case BatchListPush::AllCustomers:
      return "這個動作會將[客戶資料檔]內全部客戶\r\n的[工作計劃表]之[列印表單]清為空白。"_b5;
    case BatchListPush::AllFiles:
      return "這個動作會將[檔案管理員]內所有檔案\r\n的[工作計劃表]之[列印表單]清為空白。"_b5;
    case BatchListPush::CustomerFiles:
      return "這個動作會將[檔案管理員]內客戶("_b5 + code + ")" + "\r\n" +
             "的 [工作計劃表] 之 [列印表單 ]清為空白。"_b5;
    default: return "這個動作會將 [檔案管理員] 內某些檔案\r\n的 [工作計劃表] 之 [列印表單] 清為空白。"_b5;
  }
}

// The closing text promises replacing for Yes and overlaying for OK; PushBatchList must read the
// answers the same way.
std::string WriteQuestion(BatchListPush where, const std::string& code) {
  std::string lead;
  switch (where) {
    case BatchListPush::AllCustomers:
      lead = "這個動作會將您的設定，寫入全部客戶的\r\n[工作計劃表] 之 [列印表單] 中。\r\n\r\n"_b5;
      break;
    case BatchListPush::AllFiles:
      lead = "這個動作會將您的設定，寫入[檔案管理員]\r\n內所有檔案的[工作計劃表]之[列印表單]中。\r\n\r\n"_b5;
      break;
    case BatchListPush::CustomerFiles:
      lead = "這個動作會將您的設定，寫入[檔案管理員]內\r\n客戶("_b5 + code +
             ")的[工作計劃表]之[列印表單]中。"_b5 + "\r\n\r\n";
      break;
    default:
      lead =
          "這個動作會將您的設定，寫入[檔案管理員]內\r\n被挑選到(或篩選出)檔案的[工作計劃表] 之\r\n[列印表單] 中。\r\n\r\n"_b5;
      break;
  }
  return lead + "要用 [取代] 的方式，按 [是] 鈕。"_b5 + "\r\n" + "要用 [疊加] 的方式，按 [確定] 鈕。"_b5;
}

}  // namespace

// The localized word for an undecided customer stands in the code's place and names no customer,
// so it is refused like an empty code.
bool CustomerFilesPushable(const std::string& customerCode) {
  return !customerCode.empty() && customerCode != LocalizeWording("未定"_b5);
}

int PushBatchList(BatchListEdit& edit, BatchListPush where) {
  // Trims the caller's list in place, before it is saved or compared; the trimming remains even if
  // the user then cancels.
  DeleteTrailingBlankLines(edit.Lines);
  // If this save is not answered with Yes, Changed stays set, yet the push goes on with the edited
  // lines.
  if (edit.Changed && edit.RowFound) {
    const std::string customer = edit.CustomerMode ? edit.CustomerCode : std::string();
    if (SaveBatchPrintList(edit.Lines, customer, edit.FilePath, edit.FileName, edit.OPName, true) == mrYes)
      edit.Changed = false;
  }
  // Clear stays in force only for a list without forms; otherwise the answer below replaces it or
  // ends the push.
  BatchListWrite how = BatchListWrite::Clear;
  if (!HasFormLines(edit.Lines)) {
    if (ShowMessageBox(ClearQuestion(where, edit.CustomerCode), mtInformation, mbYes | mbNo) != mrYes)
      return 0;
  } else {
    const int answer =
        ShowMessageBox(WriteQuestion(where, edit.CustomerCode), mtInformation, mbYes | mbOK | mbCancel);
    if (answer == mrYes)
      how = BatchListWrite::Replace;
    else if (answer == mrOk)
      how = BatchListWrite::Overlay;
    else
      return 0;
  }
  BatchListTarget target;
  switch (where) {
    case BatchListPush::AllCustomers: target.TableName = "Customer"; break;
    case BatchListPush::AllFiles: target.TableName = "FileMgr"; break;
    case BatchListPush::CustomerFiles:
      // The code is tested only for this target, before any of its rows are written.
      if (!CustomerFilesPushable(edit.CustomerCode)) return 0;
      target.TableName = "FileMgr";
      target.CustomerCode = edit.CustomerCode;
      break;
    case BatchListPush::ChosenFiles: {
      if (!edit.FileMgrDataSet) return 0;
      const int rows = ShowMessageBox(
          "請選擇要處理的資料：\r\n針對在[檔案管理員]內被挑選的檔案，按 [是] 鈕。\r\n針對在[檔案管理員]內篩選出的檔案，按 [確定] 鈕。"_b5,
          mtConfirmation, mbYes | mbOK | mbCancel);
      // Yes takes the files marked by key, OK the rows of the data set as filtered; both need the
      // data set tested above.
      if (rows == mrYes) {
        target.What = BatchListTarget::Kind::SelectedRows;
        target.SelectedKeys = edit.SelectedFileKeys;
      } else if (rows == mrOk) {
        target.What = BatchListTarget::Kind::AllRows;
      } else {
        return 0;
      }
      target.Rows = edit.FileMgrDataSet;
      break;
    }
  }
  return WriteBatchListToRows(edit.Lines, target, how);
}

}  // namespace vyr
