// The extra files sent with an export: named after the file sent (the first
// PDF takes its name unchanged, every other file a running "_NN"), renamed in
// their folder or copied into the program's TempFile folder.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The new full names of the extras: each in its own folder, or in
// targetFolder when one is given.
std::vector<std::string> ExtraFileNames(const std::string& fileToSend, const std::vector<std::string>& extras,
                                        const std::string& targetFolder = {});

// The switches of the extra-file panel.
struct ExtraFileChoice {
  bool Rename = false;
  bool Keep = false;
  bool PanelOpen = false;
};

// True (and the warning shown) when a send must be refused: renaming is
// ticked, the panel is open and no file was added.
bool ExtraFilesRefuseSend(const ExtraFileChoice& choice, const std::vector<std::string>& extras);

// Renames the extras after fileToSend, or copies them into TempFile under
// the new names with Keep. An entry that got its new name holds it
// afterwards. A name already taken by another file is not replaced: that
// file gets the warning "無法更改檔名 !" (a failed copy "無法拷貝檔案 !") and
// the others still go on. True when every file succeeded, and always when
// renaming is off or the panel is closed. A send with renaming stores both
// switches in the settings when either differs from them.
bool PrepareExtraFiles(const std::string& fileToSend, const ExtraFileChoice& choice,
                       std::vector<std::string>& extras);

}  // namespace vyr
