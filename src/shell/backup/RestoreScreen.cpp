/*
 * Turns the course and the outcome of a restore into panel, memo and button states, without
 * touching a widget. Run() resets them, wraps the caller's callbacks and passes the result to
 * Finish(), which picks the closing state. Panel is also the stop signal: PanelClick() can change
 * it while Run() is still working.
 */
#include "shell/backup/RestoreScreen.h"

#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

void RestoreScreen::Run(Database& db, const std::string& folder, const BackupTableFilter& filter,
                        const BackupProgress& progress) {
  Panel = MessagePanelState::Running;
  PanelText.clear();
  ErrorLines.clear();
  MemoShown = ExecSaves = ExitHidesMemo = false;
  BackupProgress served = progress;
  served.Label = [this, &progress](const std::string& text) {
    PanelText = text;
    if (progress.Label) progress.Label(text);
  };
  served.StopRequested = [this, &progress] {
    // The caller's callback is run only for its effects, such as letting a click reach
    // PanelClick(); its answer is dropped and Panel decides.
    if (progress.StopRequested) progress.StopRequested();
    return Panel == MessagePanelState::StopAsked;
  };
  Finish(RestoreFromBackupFiles(db, folder, filter, served));
}

void RestoreScreen::Finish(const BackupRestoreResult& result) {
  ErrorLines = result.ErrorLines;
  if (result.End == RestoreEnd::NoFiles) {
    Panel = MessagePanelState::Message;
    PanelText = LocalizeWording("備份資料夾不存在或找不到要回存的資料檔！"_b5);
    return;
  }
  // Errors are tested before a stop, so a restore that was stopped after some failures still shows
  // its error lines.
  if (!ErrorLines.empty()) {
    Panel = MessagePanelState::Hidden;
    MemoShown = ExecSaves = ExitHidesMemo = true;
    return;
  }
  // A file of the other database kind has shown its own message; the panel
  // does not stay in the running state behind it.
  if (Panel == MessagePanelState::StopAsked || result.End == RestoreEnd::WrongSource) {
    Panel = MessagePanelState::Hidden;
    return;
  }
  Panel = MessagePanelState::Message;
  PanelText = LocalizeWording("資料轉換完成！"_b5);
}

void RestoreScreen::PanelClick() {
  if (Panel == MessagePanelState::Message) {
    Panel = MessagePanelState::Hidden;
  } else if (Panel == MessagePanelState::Running) {
    // Further clicks in this state change nothing, because neither branch matches StopAsked.
    Panel = MessagePanelState::StopAsked;
    PanelText = "請等待目前資料檔轉完！"_b5;
  }
}

bool RestoreScreen::SaveErrorLog(const std::string& folder) {
  if (!WriteLineFile(AddPathBackslash(folder) + "JsonImportDB.log", ErrorLines)) return false;
  MemoShown = ExecSaves = ExitHidesMemo = false;
  return true;
}

bool RestoreScreen::ExitClick() {
  if (!ExitHidesMemo) return false;
  MemoShown = ExitHidesMemo = false;
  return true;
}

}  // namespace vyr
