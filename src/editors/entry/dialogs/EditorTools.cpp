/*
 * Moves small groups of settings between the dialogs and where they are kept. Underline options
 * live in Global and in header entries, case numbers in entries and partly in the file registry,
 * and the editor font in the settings. The writers for entries go through all their values and
 * report a failure only at the end.
 */
#include "editors/entry/dialogs/EditorTools.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/registry/FileRegistryUpdates.h"
#include "platform/text/TextCodec.h"
#include "shell/settings/EnvironmentSettings.h"

namespace vyr {

using namespace literals;

namespace {

// The order must match the values array in StoreUnderlineOptions, which is paired with this one by
// index.
constexpr std::array<int, 3> kUnderlineEntries{10986, 10987, 10988};

}  // namespace

UnderlineOptions CurrentUnderlineOptions() {
  return {Global.BigBPrintUnderline, Global.PrintUnderLine, Global.UnderLineKeepPos};
}

bool StoreUnderlineOptions(const UnderlineOptions& options) {
  // Global is set first, so the new options apply to this run even if an entry cannot be written.
  Global.BigBPrintUnderline = options.BigBPrintUnderLine;
  Global.PrintUnderLine = options.PrintUnderLine;
  Global.UnderLineKeepPos = options.UnderLineKeepPos;
  const std::array<bool, 3> values{options.BigBPrintUnderLine, options.PrintUnderLine,
                                   options.UnderLineKeepPos};
  bool written = true;
  // The write stands before the && so that one failure does not skip the remaining entries.
  for (std::size_t i = 0; i < kUnderlineEntries.size(); ++i)
    written = WriteWorkEntryField(kUnderlineEntries[i], values[i] ? "Y" : "N") && written;
  return written;
}

CaseNumberValues ReadCaseNumbers(DataSet& entry) {
  CaseNumberValues values;
  for (std::size_t i = 0; i < kCaseNumberEntries.size(); ++i) {
    if (i != kCaseDescriptionBox) {
      values[i] = ReadEntryField(entry, kCaseNumberEntries[i]);
      continue;
    }
    std::vector<std::string> lines;
    ReadEntryLines(entry, kCaseNumberEntries[i], lines, true);
    // The break goes in front of each line but the first, so two lines a and b give a, CR LF, b
    // with nothing trailing.
    for (std::size_t line = 0; line < lines.size(); ++line) values[i] += (line ? "\r\n" : "") + lines[line];
  }
  return values;
}

bool WriteCaseNumbers(DataSet& entry, const CaseNumberValues& values, const std::string& caseNumberRead) {
  bool written = true;
  for (std::size_t i = 0; i < kCaseNumberEntries.size(); ++i)
    written = WriteEntryField(entry, kCaseNumberEntries[i], values[i]) && written;
  // The old number is passed along with the new one, and an unchanged number leaves the registry
  // alone.
  if (values[kCaseNumberBox] != caseNumberRead)
    UpdateFileMgrField("InvoiceNo", values[kCaseNumberBox], caseNumberRead);
  return written;
}

const std::array<EditorFontChoice, kOwnFontChoice>& NamedEditorFonts() {
  static const std::array<EditorFontChoice, kOwnFontChoice> fonts{
      {{"Fixedsys", 12}, {"細明體"_b5, 12}, {"新細明體"_b5, 12}, {"標楷體"_b5, 12}, {"微軟正黑體"_b5, 11}}};
  return fonts;
}

int StoredEditorFontChoice(const std::string& font, int size) {
  if (font.empty()) return 0;
  const auto& named = NamedEditorFonts();
  // Fixedsys counts as the default at 12 or any smaller size; at 14 it falls through to the user's
  // own font.
  if (font == named[0].Name && size <= named[0].Size) return 0;
  // The other fonts need their exact size: the last one gives choice 4 at 11, but 5 at 12.
  for (int choice = 1; choice < kOwnFontChoice; ++choice)
    if (font == named[static_cast<std::size_t>(choice)].Name &&
        size == named[static_cast<std::size_t>(choice)].Size)
      return choice;
  return kOwnFontChoice;
}

std::string OwnEditorFontCaption(const EditorFontChoice& font) {
  return "使用"_b5 + font.Name + "," + std::to_string(font.Size);
}

void KeepEditorFont(int choice, const EditorFontChoice& font) {
  // An empty name marks the default, and StoredEditorFontChoice then ignores the size, which is
  // still stored.
  const std::string name = choice == 0 ? std::string() : font.Name;
  // The settings in memory and the stored ones are both updated, so the choice holds now and
  // later.
  Global.Settings.Texts["CustomerEditorFont"] = name;
  Global.Settings.Numbers["CustomerEditorSize"] = font.Size;
  WriteSettingValue("CustomerEditorFont", name);
  WriteSettingValue("CustomerEditorSize", std::to_string(font.Size));
}

void ClearKeptEditorFont() { KeepEditorFont(0, {std::string(), 12}); }

}  // namespace vyr
