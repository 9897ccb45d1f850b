/*
 * Finds, loads, saves and converts the help pages, which are RTF files named by page number.
 * Reading looks in the user's folder first and falls back to the program's folder, while saving
 * goes to the user's folder, so a saved page hides the program's copy from then on. LoadHelpPage
 * and SaveHelpPage pass through ReadRtf and WriteRtf, and the conversion of all pages uses the
 * same pair for each file it finds.
 */
#include "shell/help/HelpPages.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/files/TextFiles.h"
#include "common/text/Wording.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// The program's own pages are read only; pages a user edits or converts are
// kept in the user's data folder and read before the program's.
std::string ProgramHelpFolder() { return Global.ProgramPath + "Help" + kPathDelim; }

std::string PageName(int page) { return "Help" + ZeroPad4(page) + ".RTF"; }

// The folder may not exist before the first save. The error code keeps create_directories from
// throwing; if the folder could not be made, the save that follows is what fails and reports it.
bool SaveRtfFile(const std::string& name, const RichDocument& document) {
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(UserHelpFolder()), error);
  return SaveStringsWithPrompt(SplitFileLines(WriteRtf(document)), UserHelpFolder() + name);
}

// Compares in upper case, so "help0012.rtf" counts as a page. The part between prefix and
// extension is not checked.
bool IsHelpPageName(const std::string& name) {
  const std::string upper = Big5UpperCase(name);
  return upper.starts_with("HELP") && upper.ends_with(".RTF");
}

}  // namespace

std::string UserHelpFolder() { return UserDataFolder() + "Help" + kPathDelim; }

// The lookup is repeated on each call, so a page just saved is found in the user's folder the next
// time it is loaded.
std::string HelpPageFile(int page) {
  const std::string own = UserHelpFolder() + PageName(page);
  return LocalFileExists(own) ? own : ProgramHelpFolder() + PageName(page);
}

std::string HelpPageLabel(int page) { return "(Help" + ZeroPad4(page) + ")"; }

std::string HelpPrintTitle(int page) { return "VYR Help" + ZeroPad4(page); }

bool LoadHelpPage(int page, RichDocument& document) {
  document = RichDocument{};
  std::string rtf;
  if (!LocalFileExists(HelpPageFile(page)) || !ReadWholeFile(HelpPageFile(page), rtf)) return false;
  document = ReadRtf(rtf);
  return true;
}

bool SaveHelpPage(int page, const RichDocument& document) { return SaveRtfFile(PageName(page), document); }

bool ConfirmSaveHelpChanges() {
  if (Global.CanHelp)
    return ShowMessageBox("這份資料已被更改，要存檔嗎 ?"_b5, mtConfirmation, mbYes | mbNo) == mrYes;
  ShowMessageBox("你沒有更改說明檔的權限，\r\n已被更改的資料不被存檔。"_b5, mtConfirmation, mbOK);
  return false;
}

bool HelpConversionOffered() { return Global.LocaleCountryCode != "886"; }

bool LocalizeAllHelpPages() {
  if (ShowMessageBox("轉換全部說明為簡體字。"_b5, mtConfirmation, mbYes | mbCancel) != mrYes) return false;
  // Every page of either folder, by its name as the user's folder spells it
  // first; each is read where the viewer reads it and saved to the user's folder.
  std::map<std::string, std::string> pages;
  for (const std::string& folder : {UserHelpFolder(), ProgramHelpFolder()}) {
    // With an error code a missing folder gives an empty iteration instead of an exception; the
    // user's folder need not exist yet.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
      const std::string name = FromFsPath(entry.path().filename());
      // try_emplace keeps the first entry. With "help0012.rtf" in the user's folder and
      // "Help0012.RTF" in the program's, the key HELP0012.RTF keeps the user's spelling and the
      // page is converted once.
      if (IsHelpPageName(name)) pages.try_emplace(Big5UpperCase(name), name);
    }
  }
  // Saving starts after both folders have been listed, because it adds files to one of them.
  for (const auto& [upper, name] : pages) {
    std::string file = UserHelpFolder() + name;
    if (!LocalFileExists(file)) file = ProgramHelpFolder() + name;
    std::string rtf;
    // An unreadable page is skipped and the rest go on; the final true tells that the user agreed,
    // not that each page was converted.
    if (!ReadWholeFile(file, rtf)) continue;
    RichDocument document = ReadRtf(rtf);
    for (RichParagraph& paragraph : document.Paragraphs)
      for (RichRun& run : paragraph.Runs) run.Text = LocalizeWording(run.Text);
    SaveRtfFile(name, document);
  }
  return true;
}

}  // namespace vyr
