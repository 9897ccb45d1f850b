// What surrounds loading, printing and saving a data file: its underline
// print options, setting aside the options of the current data file while
// another is worked on, one value of a work folder's EntryParam.BIN, the
// path limits before a save, the names of the program's own exchange forms,
// the duplicate order-number warning and a few small text routines.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Header fields holding the underline options as "Y"/"N".
inline constexpr int kBigBUnderlineEntry = 10986;
inline constexpr int kUnderlineEntry = 10987;
inline constexpr int kUnderlineKeepPosEntry = 10988;

// Keeps the three underline options, then sets them from the settings
// defaults and the Entry table of the work database at workPath.
void LoadUnderlineOptions(const std::string& workPath);
// Puts back the options kept by LoadUnderlineOptions or PushFileContext.
void RestoreUnderlineOptions();

// Keeps the current data file's options and sets those of a fresh file;
// contexts do not nest.
void PushFileContext();
void PopFileContext();

// Changes key's value in <folder>EntryParam.BIN; true when the file was
// changed (a missing file or key, or an equal value, change nothing).
bool UpdateEntryParamValue(const std::string& folder, const std::string& key, const std::string& value);

// status: 1 go on with resultPath, 2 give up the new file, 4 choose another
// name. mode 1 checks a new file, 2 any other.
void CheckDataFilePathLimits(const std::string& path, int mode, int& status, std::string& resultPath);

// The file name for writing the data file in an exchange form; empty when
// the user cancels the dialog asked for a name that came out empty.
std::string ExchangeFormFileName(const std::string& workPath, const std::string& dataFilePath,
                                 const std::string& folder, const std::string& namePattern,
                                 const std::string& extension);
std::string VYRXmlExportFileName(const std::string& workPath, const std::string& dataFilePath);
std::string VYRTextExportFileName(const std::string& workPath, const std::string& dataFilePath);

// True when the save may go on: the order number is blank, no other data
// file of the registry carries it, or the user chose [Ignore].
bool CheckOrderNoUnique(const std::string& folder, const std::string& name, const std::string& orderNo);

// A number text with a decimal point without its leading and trailing zeros.
std::string TrimNumberZeros(const std::string& text);

// The non-blank lines, trimmed, joined by a blank, or directly between two
// Chinese characters or with noBlank.
std::string JoinLinesAsText(const std::vector<std::string>& list, bool noBlank);

}  // namespace vyr
