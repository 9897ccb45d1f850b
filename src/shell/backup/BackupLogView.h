// Showing the log of a backup run. The memo viewer is installed by the user
// interface; until then the log is shown as an information message.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

using ShowLogMemoHook = std::function<void(const std::string& title, const std::vector<std::string>& lines)>;
void InstallShowLogMemo(ShowLogMemoHook hook);

// "完成備份的工作記錄" with the log lines; nothing for an empty log.
void ShowBackupLog(const std::vector<std::string>& lines);

}  // namespace vyr
