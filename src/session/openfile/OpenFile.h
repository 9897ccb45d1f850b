// Opening the file picked in the dialog for opening a data file: a data
// file is loaded, an exchange file is unpacked into data files, and any
// other file is converted through the conversion table the dialog's filter
// entry names into a new data file (one per group when the table says that
// one source holds many declarations), which is then saved and opened.
#pragma once

#include <string>

namespace vyr {

// The filter index of the open dialog is the kind of file: 1 data file,
// 2 VYRXML, 3 VYRText, k >= 4 a file of the (k - 3)-th conversion table the
// user may see (BuildDataFileFilter lists them in the same order).
enum DataFileKind : int { dfkDataFile = 1, dfkVYRXML = 2, dfkVYRText = 3, dfkFirstConversion = 4 };

// True when a data file is open afterwards.
// createWithoutAsking: a missing data file is started without the question;
// for exchange files the data file is source itself (the caller gives a
// .DBD path), else source with the extension ".DBD".
// presetTarget: the data file of a conversion, without the save dialog.
// registerExchangeFiles: exchange readers register each data file they make.
// runNewFileFormulas: a started data file runs the new-file formulas.
// Failures are shown as messages; the data files of the groups converted
// before a failure stay saved.
bool OpenDataFile(const std::string& source, int kind, bool createWithoutAsking,
                  const std::string& presetTarget, bool registerExchangeFiles, bool runNewFileFormulas);

// Reads the data file at path again as the open data file, dropping the
// changes of the work folder (another workstation saved it meanwhile); true
// when read.
bool ReloadDataFile(const std::string& path);

}  // namespace vyr
