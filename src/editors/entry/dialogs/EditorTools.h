// The rules behind the header editor's small tools: the data file's three
// underline print options, the seven case-number entries of one customer's
// case (firm Kestrane) and the editing area's font kept in the settings.
#pragma once

#include <array>
#include <string>

namespace vyr {

class DataSet;

// The underline options of the open data file, kept with it in its options
// file and mirrored into header entries 10986 to 10988 as "Y" or "N".
struct UnderlineOptions {
  bool BigBPrintUnderLine = false;
  bool PrintUnderLine = true;
  bool UnderLineKeepPos = false;
};
UnderlineOptions CurrentUnderlineOptions();
// The switches take the options and the three entries of the work folder's
// Entry their "Y" or "N"; false when an entry could not be written.
bool StoreUnderlineOptions(const UnderlineOptions& options);

// The case-number entries in the order of the dialog's boxes; the fifth
// (11128) is the multi-line description, the sixth (11142) the case number
// the file registry keeps as InvoiceNo.
inline constexpr std::array<int, 7> kCaseNumberEntries{10862, 10864, 10866, 10870, 11128, 11142, 10508};
inline constexpr std::size_t kCaseDescriptionBox = 4;
inline constexpr std::size_t kCaseNumberBox = 5;
using CaseNumberValues = std::array<std::string, kCaseNumberEntries.size()>;

// The values of the entries; the description's lines joined with CR LF.
CaseNumberValues ReadCaseNumbers(DataSet& entry);
// Writes every value back; a case number other than the one read goes into
// the registry row of the data file too. False when an entry could not be
// written (the others are written all the same).
bool WriteCaseNumbers(DataSet& entry, const CaseNumberValues& values, const std::string& caseNumberRead);

// The font of the editing area: one of five named choices or a font of the
// user's own, for this run or kept in the settings.
struct EditorFontChoice {
  std::string Name;
  int Size = 12;
};
inline constexpr int kOwnFontChoice = 5;
// The five named choices: the system default ("Fixedsys") and four Chinese
// fonts with their sizes.
const std::array<EditorFontChoice, kOwnFontChoice>& NamedEditorFonts();
// The choice the stored font selects: 0 without one (the system default),
// 1 to 4 for a named font at its size, 5 for any other font or size.
int StoredEditorFontChoice(const std::string& font, int size);
// "使用" + font + "," + size: the caption of the user's own font.
std::string OwnEditorFontCaption(const EditorFontChoice& font);
// Kept in CustomerEditorFont and CustomerEditorSize of the settings (the
// system default keeps an empty name); Clear forgets them (size 12).
void KeepEditorFont(int choice, const EditorFontChoice& font);
void ClearKeptEditorFont();

}  // namespace vyr
