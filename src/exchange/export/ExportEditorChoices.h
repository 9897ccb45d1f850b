// What the export-format field editor and its listing decide: the entries of
// the code lists, the captions that follow a row's attribute, the option
// boxes and the listing's texts of a row.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct CodeEntry {
  char Code;            // ' ' for the blank entry
  const char* Caption;  // UTF-8 source text; Big5 by CodeEntryCaption
};

// The lists as the editor shows them: attributes (35 entries), types (19,
// the first blank), parts (23, the first blank).
const std::vector<CodeEntry>& ExportAttributeEntries();
const std::vector<CodeEntry>& ExportTypeEntries();
const std::vector<CodeEntry>& ExportPartEntries();
std::string CodeEntryCaption(const CodeEntry& entry);
// The list index of a stored code; -1 (shown blank) for a code outside the list.
int CodeEntryIndex(const std::vector<CodeEntry>& entries, char code);

// The number-format list (18 entries, the first blank) and its stored values.
const std::vector<std::string>& ExportDecCaptions();
int DecEntryIndex(int dec);
int DecOfEntry(int index);

// The captions of LineNo, StartPos and Width, and which are shown.
struct RowCaptions {
  bool LineShown = true;
  bool StartShown = true;
  std::string LineCaption;
  std::string StartCaption;
  std::string WidthCaption;
};
RowCaptions CaptionsForAttribute(char attribute);

// The four separator boxes exclude each other; the UTF-8 box is on its own.
struct ExportOptionBoxes {
  bool Tab = false;
  bool Csv = false;
  bool Separator = false;
  bool Trim = false;
  bool Utf8 = false;
  std::string SeparatorChars;
};
enum class ExportOptionBox { Tab, Csv, Separator, Trim, Utf8 };
ExportOptionBoxes OptionBoxesOf(const std::string& optionString);
// Ticking a separator box clears the other three; clearing changes nothing else.
void SetOptionBox(ExportOptionBoxes& boxes, ExportOptionBox box, bool checked);

// The listing's number-format text (0 to 8, ".", ".0", ".00", "<", ">") and
// the text under "擷取": the width for parts P and p (blank when 0), else the part.
std::string ListingDecText(int dec);
std::string ListingPartText(char part, int width);

}  // namespace vyr
