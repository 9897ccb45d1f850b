/*
 * Turns database errors into the program's own messages and into plain true or false results.
 * Global.LastDBErrorCode ties the functions together: -1 set beforehand silences the next error,
 * and the handler then stores the real code there for the retry question. Errors that do not come
 * from the engine are passed on by the handler and its wrapper, while the two Try functions report
 * them as a failed attempt.
 */
#include "common/db/DatabaseErrors.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool IsRegistryPlace(const std::string& place) {
  return place.rfind("FileQry", 0) == 0 || place.rfind("FileMgr", 0) == 0;
}

}  // namespace

void ShowDBEngineError(const std::string& place, const DbError& error) {
  if (!error.IsEngineError()) throw error;
  const int code = error.Code();
  if (Global.LastDBErrorCode != -1) {
    std::string message = code == DbErrorCode::RecordLocked
                              ? "資料被其他使用者鎖住("_b5 + place + ") !"
                              : "資料讀寫時發生錯誤("_b5 + place + "." + std::to_string(code) + ") !";
    if (Global.ShowDBErrors) {
      message += "\r\n" + std::string(error.what());
      if (!IsRegistryPlace(place)) {
        ShowMessageBox(message, mtError, mbOK);
      } else {
        message += "\r\n\r\n" + "按 [忽略] 不再顯示此錯誤訊息。"_b5;
        // The ignore button is offered for registry places alone, yet it silences the later
        // messages of all places.
        if (ShowMessageBox(message, mtError, mbOK | mbIgnore) == mrIgnore) Global.ShowDBErrors = false;
      }
    }
  }
  // Overwrites a -1 too, so the silence covers one error and must be asked for again.
  Global.LastDBErrorCode = code;
}

bool RunWithDBErrorHandler(const std::string& place, const std::function<void()>& operation) {
  try {
    operation();
    return true;
  } catch (const DbError& error) {
    // Rethrown here with a plain throw, which passes on the original exception object; the throw
    // inside the handler would pass on a copy.
    if (!error.IsEngineError()) throw;
    ShowDBEngineError(place, error);
    return false;
  }
}

bool AskRetryAfterDBError(const std::string& text) {
  std::string message;
  switch (Global.LastDBErrorCode) {
    case DbErrorCode::RecordLocked: message = "資料被其他使用者鎖住 !"_b5; break;
    case DbErrorCode::RecordChanged: message = "其他使用者正在編輯這筆資料 !"_b5; break;
    default:
      message = "資料讀寫時發生錯誤 (Tools."_b5 + std::to_string(Global.LastDBErrorCode) + ") !\r\n" + text;
  }
  message +=
      "\r\n" + "要重試嗎 ?"_b5 + "\r\n\r\n" + "要重試，請按 [確定]."_b5 + "\r\n" + "要放棄，請按 [取消]."_b5;
  return ShowMessageBox(message, mtConfirmation, mbOK | mbCancel) == mrOk;
}

bool TryDeleteRecord(DataSet& dataset) {
  Global.LastDBErrorCode = -1;
  bool deleted = true;
  try {
    dataset.Delete();
  } catch (const DbError&) {
    deleted = false;
  }
  // Back to 0, since a -1 left behind would silence the next error shown elsewhere.
  Global.LastDBErrorCode = 0;
  return deleted;
}

bool TryEditRecord(DataSet& table) {
  auto editing = [&] { return table.State() == DataSetState::Edit || table.State() == DataSetState::Insert; };
  while (!editing()) {
    Global.LastDBErrorCode = -1;
    try {
      table.Edit();
    } catch (const DbError& error) {
      // LastDBErrorCode is -1: the handler records the code without a message.
      if (error.IsEngineError()) ShowDBEngineError("Tools.Edit", error);
      // An error from outside the engine leaves the code at -1, so the loop ends without a
      // question. An engine error is put to the user, and Cancel ends the loop.
      if (Global.LastDBErrorCode <= 0 || !AskRetryAfterDBError(error.what())) break;
    }
  }
  Global.LastDBErrorCode = 0;
  return editing();
}

}  // namespace vyr
