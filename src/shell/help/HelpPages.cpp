#include "shell/help/HelpPages.h"

#include <filesystem>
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

std::string HelpFolder() { return Global.ProgramPath + "Help" + kPathDelim; }

bool SaveRtfFile(const std::string& file, const RichDocument& document) {
  return SaveStringsWithPrompt(SplitFileLines(WriteRtf(document)), file);
}

}  // namespace

std::string HelpPageFile(int page) { return HelpFolder() + "Help" + ZeroPad4(page) + ".RTF"; }

std::string HelpPageLabel(int page) { return "(Help" + ZeroPad4(page) + ")"; }

std::string HelpPrintTitle(int page) { return "VYR Help" + ZeroPad4(page); }

bool LoadHelpPage(int page, RichDocument& document) {
  document = RichDocument{};
  std::string rtf;
  if (!LocalFileExists(HelpPageFile(page)) || !ReadWholeFile(HelpPageFile(page), rtf)) return false;
  document = ReadRtf(rtf);
  return true;
}

bool SaveHelpPage(int page, const RichDocument& document) {
  return SaveRtfFile(HelpPageFile(page), document);
}

bool ConfirmSaveHelpChanges() {
  if (Global.CanHelp)
    return ShowMessageBox("這份資料已被更改，要存檔嗎 ?"_b5, mtConfirmation, mbYes | mbNo) == mrYes;
  ShowMessageBox("你沒有更改說明檔的權限，\r\n已被更改的資料不被存檔。"_b5, mtConfirmation, mbOK);
  return false;
}

bool HelpConversionOffered() { return Global.LocaleCountryCode != "886"; }

bool LocalizeAllHelpPages() {
  if (ShowMessageBox("轉換全部說明為簡體字。"_b5, mtConfirmation, mbYes | mbCancel) != mrYes) return false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(HelpFolder()), error)) {
    const std::string name = FromFsPath(entry.path().filename());
    const std::string upper = Big5UpperCase(name);
    if (!upper.starts_with("HELP") || !upper.ends_with(".RTF")) continue;
    const std::string file = HelpFolder() + name;
    std::string rtf;
    if (!ReadWholeFile(file, rtf)) continue;
    RichDocument document = ReadRtf(rtf);
    for (RichParagraph& paragraph : document.Paragraphs)
      for (RichRun& run : paragraph.Runs) run.Text = LocalizeWording(run.Text);
    SaveRtfFile(file, document);
  }
  return true;
}

}  // namespace vyr
