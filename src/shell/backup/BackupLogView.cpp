/*
 * Passes the lines of a backup log to the installed viewer, or joins them into one message box.
 */
#include "shell/backup/BackupLogView.h"

#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {
// The hook is built at the first call, so it can be installed even while other static objects are
// still being set up.
ShowLogMemoHook& LogMemo() {
  static ShowLogMemoHook hook;
  return hook;
}
}  // namespace

void InstallShowLogMemo(ShowLogMemoHook hook) { LogMemo() = std::move(hook); }

void ShowBackupLog(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  const std::string title = LocalizeWording("完成備份的工作記錄"_b5);
  if (LogMemo()) {
    LogMemo()(title, lines);
    return;
  }
  std::string text = title;
  for (const std::string& line : lines) text += "\r\n" + line;
  ShowMessageBox(text, mtInformation, mbOK);
}

}  // namespace vyr
