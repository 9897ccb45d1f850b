// The text form of export formats (ExportDT.TXT by default): one block of
// keyword lines per format, its field rows in a fixed comma layout, carried
// between installations.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/HookSet.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "exchange/export/ExportFormatRows.h"
#include "platform/system/Clock.h"

namespace vyr {

// The file dialogs of the text form. By default they are the program's own
// save and open dialogs.
struct ExportFormatTextHooks {
  std::function<SaveDialogAnswer(const SaveDialogRequest&)> ChooseSaveFile;
  std::function<OpenDialogAnswer(const OpenDialogRequest&)> ChooseOpenFile;
};

template <>
HookSet<ExportFormatTextHooks>& HooksOf<ExportFormatTextHooks>();

// The n-th (from 1) comma-separated field of a field line: quotes protect
// commas, the field is trimmed, and a field in quotes loses them, its doubled
// quotes becoming single.
std::string CSVFieldOfLine(std::string_view line, int n);

// The field line of one row. A name, and a fixed string, holding a comma, a
// quote or the word "Comma" is written in quotes.
std::string ExportFieldLine(const ExportFieldRow& row);

// The lines of the blocks of the formats (codes in order), as written at now.
std::vector<std::string> ExportFormatTextLines(const std::vector<std::string>& codes, TDateTime now);

// The option string of the editor's boxes written into the format's DTXName.
void StoreEditorOptions(const std::string& code, bool tab, bool csv, bool trim, bool separator, bool utf8,
                        const std::string& separatorChars);

// Whether a catalogue row of the kind (0 text, 1 interface) can be written
// in the text form: a text format without a template, or an interface format.
bool FormatTextButtonEnabled(int catalogueKind, const std::string& dtxName);

// Asks for a file name and writes the formats there; tells when done.
// Nothing is written when the dialog is cancelled. True when saved.
bool SaveFormatsAsText(const std::vector<std::string>& codes);

// Reads a text form file. Each block is read whole and then replaces its
// format in one transaction; a block with a bad code or a bad field line is
// refused and its old format kept. code becomes the last block name read.
// False (with the error shown) when the file is not this form or cannot be read.
bool LoadFormatsFromFile(const std::string& fileName, std::string& code);

// Asks for a file and reads it; code as above (empty when cancelled).
bool LoadFormatsFromText(std::string& code);

}  // namespace vyr
