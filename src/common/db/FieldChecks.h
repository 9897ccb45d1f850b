// Checks that forms share before a file or table name goes into a dataset
// field (pictures, table files, a table chosen from a database), forced file
// extensions, deposit marks on tax amounts, classifying Big5 text and the
// text-file editor. Refusals are shown as errors with an OK button.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Stores a picture file into the field after checking that it exists and is
// a BMP, TIF or JPG file: the name alone when it lies in UserImagePath, else
// the full path. Refusals leave the field unchanged.
void SetImageFileField(const std::string& fileName, DataSet& table, const std::string& fieldName);

// Stores a table into the field: a name without extension gets ".DB";
// "[alias]table" names a table of that database, a name without folder or in
// DatabasePath a table of the main database, any other path a table file.
// The field takes the name alone when the table lies in DatabasePath.
void SetTableFileField(const std::string& fileName, DataSet& table, const std::string& fieldName);

// The table-choice dialog: the names to choose from; true with the chosen
// name on OK, false on Cancel.
using SelectTableDialog = std::function<bool(const std::vector<std::string>& names, std::string& chosen)>;
// Installed by the front end; the default chooses nothing.
void InstallSelectTableDialog(SelectTableDialog dialog);

// Lets the user choose a table of the database that the field names
// ("[alias]..." or the main database) and stores "[alias]name" or the name
// into the field, posting the row. Errors of the posting reach the caller.
void SelectTableToField(DataSet& table, const std::string& fieldName);

// True when the name has the extension (ext given in upper case, without a
// dot); a name without extension or ending in a bare dot gets it first and
// result takes the completed name. Otherwise, with show, the error
// "副檔名必須是 .<ext>" and result unchanged.
bool CheckFileExt(const std::string& name, const std::string& ext, std::string& result, bool show);

// The amount marked as a deposit by the parameter of the master form's
// switch FI59: 0 in parentheses, 10 to 19 "押" padded to that many bytes,
// any other parameter unchanged.
std::string DepositAmountText(const std::string& amount);

// The number of a text whose thousands separators are deleted first (0 when
// it is none).
double NumTextToFloat(const std::string& text);

// True when a byte of the text is above 128.
bool HasBig5Char(const std::string& text);

// A pattern of the same length: "12" for each Big5 character, "0" for a
// digit, "A" for a letter, a blank for a blank, "." for anything else.
std::string CharClassPattern(const std::string& text);

// The plain-text editor of conversion tables and other text files: the file
// name (empty: a new text; the editor may choose one in its save dialog),
// caption, help topic and read-only switch. It returns the modal result.
// With TextMode the editor works on Text in memory (no file is read or
// written; the edited text comes back in Text), and a help text gives it a
// help button showing that text under its caption.
struct EditTextFileRequest {
  std::string FileName;
  std::string Caption;
  int HelpTopic = 0;
  bool ReadOnly = false;
  bool TextMode = false;
  std::string Text;
  std::string HelpCaption, HelpText;
};
using EditTextFileDialogHook = std::function<int(EditTextFileRequest& request)>;
// Installed by the front end; the default returns mrCancel.
void InstallEditTextFileDialog(EditTextFileDialogHook dialog);

// Opens the text-file editor on the file and returns its modal result. With
// check, a named file that does not exist is refused ("檔案 [...] 不存在 !")
// with mrCancel. On mrOk the name takes the editor's file name.
int EditTextFileDialog(std::string& fileName, bool checkExists, const std::string& caption, int helpTopic,
                       bool readOnly);
// Opens the editor on a text held in memory; on mrOk the text is the edited one.
int EditTextInMemory(std::string& text, const std::string& caption, const std::string& helpCaption = {},
                     const std::string& helpText = {});

}  // namespace vyr
