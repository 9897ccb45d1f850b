// The program's folder picker: its own file dialog listing folders only, with
// the Chinese column heads and ROC dates of its other file dialogs.
#pragma once

#include <string>

class QFileDialog;
class QWidget;

namespace vyr {

// The dialog set up to choose a folder: the Big5 title, starting in the
// folder asked for (the nearest one above it that exists; the user's files
// folder when none is asked for); its objectName is "FolderDialog".
void SetUpFolderDialog(QFileDialog& dialog, const std::string& title, const std::string& startFolder);

// Shows the dialog modally over parent: the chosen folder (Big5, ending
// with "/"), or an empty text when the user cancels. A folder whose name
// Big5 cannot write is refused with a message and the dialog comes back.
std::string ChooseFolderInDialog(QWidget* parent, const std::string& title, const std::string& startFolder);

}  // namespace vyr
