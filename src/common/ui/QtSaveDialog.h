// The save dialog that core asks for (SaveDialog.h), as a Qt file dialog.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <string>

#include "common/SaveDialog.h"

class QFileDialog;

namespace vyr {

// The dialog set up for the request: title, filters with the asked one
// selected, starting folder (the user's files folder when the request names
// none) and preset name, the overwrite prompt; its objectName is "SaveDialog".
void SetUpSaveDialog(QFileDialog& dialog, const SaveDialogRequest& request);
// The size of the program's file dialogs: the detail view, wide enough for
// the name, size, type and date columns, the name taking the room left.
void SizeFileDialog(QFileDialog& dialog);
// A Big5 text worded by core as a dialog shows it (in mainland mode with the
// mainland terms, LocalizeWording, in simplified characters).
QString DialogText(const std::string& big5);
// The folder a file dialog starts in: the one asked for, else the nearest
// folder above it that exists (the one asked for may have gone missing),
// else the home folder.
QDir DialogStartFolder(const std::string& big5Folder);
// The folder asked for, or the user's files folder when none is: a dialog
// never starts in the folder the program happened to be started from.
std::string DialogFolderOrUsers(const std::string& big5Folder);
// The program's filter text as the name filters of a Qt dialog.
QStringList QtNameFilters(const std::string& big5Filter);

// The dialog's chosen path as Big5; empty when nothing was chosen, or after
// telling the user that the path has characters Big5 lacks.
std::string ChosenBig5Path(const QFileDialog& dialog);

// The path with the extension of the chosen type (index into the filter's
// entries) when its name has none and the type's first mask is "*.EXT".
std::string WithChosenTypeExtension(const std::string& path, const std::string& big5Filter, int chosenFilter);

// Shows the dialog modally; the chosen full path (Big5; an empty text when
// the user cancels) and the file type chosen.
SaveDialogAnswer ShowQtSaveDialog(const SaveDialogRequest& request);

// Installs ShowQtSaveDialog as the program's save dialog.
void InstallQtSaveDialog();

}  // namespace vyr
