/*
 * Turns a stored selection of extra prints into a set of checks, and the checks back into lines of
 * text. Reading matches a line by its wording, not its position, against one Big5 list whose order
 * is also the index into the checks, so list and check array must agree in order and length.
 * Writing builds the same line shape that reading takes apart. Saving puts the lines in the work
 * folder first and then, if a path is given, in the data file.
 */
#include "print/composer/AddedPrintChoice.h"

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string DirectPrintLabel() { return LocalizeWording("直接列印："_b5); }
std::string StateSeparator() { return LocalizeWording("："_b5); }

}  // namespace

const std::vector<std::string>& AddedPrintChoiceTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> big5;
    for (const char* text :
         {"貨品名稱按順序加印輸出入許可證號碼、牌名、型號、規格", "貨品名稱加印輸出入許可證號碼",
          "貨品名稱加印商標(牌名)", "貨品名稱加印型號", "貨品名稱加印規格", "貨品名稱加印料號",
          "貨品名稱加印生產國別代碼", "貨品名稱加印生產國家名稱", "貨品名稱加印原報單號碼",
          "貨品名稱加印原進倉報單號碼", "貨品名稱加印料號及原報單號碼", "貨品名稱加印製造廠名稱及地址",
          "其他申報事項加印保稅廠商資料", "其他申報事項加印原報單號碼"})
      big5.push_back(Utf8ToBig5(text));
    return big5;
  }();
  return texts;
}

SavedAddedPrint ApplySavedAddedPrint(const std::vector<std::string>& lines, AddedPrintChecks& checks) {
  SavedAddedPrint saved;
  const std::string label = DirectPrintLabel();
  // Without the label in front nothing counts as stored: the result stays 2 with mode 0, and the
  // checks are untouched.
  if (lines.empty() || lines[0].compare(0, label.size(), label) != 0) return saved;
  saved.Mode = lines[0].size() > label.size() ? lines[0][label.size()] : ' ';
  if (saved.Mode == 'X') {
    saved.Result = -1;
    return saved;
  }
  saved.Result = saved.Mode == 'Y' ? 1 : 2;
  const std::vector<std::string>& texts = AddedPrintChoiceTexts();
  const std::string separator = StateSeparator();
  static const std::string oldBrand = "貨品名稱加印牌名"_b5;
  bool allKnown = true;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    // The separator and the state letter end the line.
    if (line.size() < separator.size() + 1) {
      allKnown = false;
      continue;
    }
    // For "貨品名稱加印規格：Y" this drops "：Y" and leaves the wording to look up. A choice that no line
    // names keeps the value the caller put in.
    std::string text = line.substr(0, line.size() - separator.size() - 1);
    if (text == oldBrand) text = texts[kAddBrand];
    std::size_t choice = 0;
    while (choice < texts.size() && texts[choice] != text) ++choice;
    if (choice == texts.size()) {
      allKnown = false;
      continue;
    }
    const char state = line.back();
    checks[choice] = state == 'Y' ? 1 : state == 'G' ? kSwitchGrey : 0;
  }
  // A full "Y" selection has 15 lines, the label line and one for each of the 14 choices. With 14
  // lines, or a wording not in the list, the result goes from 1 to 2, but the checks read so far
  // are kept.
  if (saved.Mode == 'Y' && (!allKnown || lines.size() != texts.size() + 1)) {
    saved.Outdated = true;
    saved.Result = 2;
  }
  return saved;
}

std::vector<std::string> AddedPrintLines(char mode, const AddedPrintChecks& checks) {
  std::vector<std::string> lines{DirectPrintLabel() + mode};
  const std::vector<std::string>& texts = AddedPrintChoiceTexts();
  for (std::size_t n = 0; n < texts.size(); ++n)
    lines.push_back(texts[n] + StateSeparator() +
                    (checks[n] == 1             ? "Y"
                     : checks[n] == kSwitchGrey ? "G"
                                                : "N"));
  return lines;
}

std::string OutdatedAddedPrintMessage() {
  return "貨品名稱及其他申報事項加印選擇\r\n\r\n因以前的設定與目前的選項不同，\r\n所以需要再次確認。"_b5;
}

void SaveAddedPrintChoice(const std::string& workFolder, const std::string& dataFilePath,
                          const std::vector<std::string>& lines) {
  // This comes before WriteDBDFile, which saves the work folder, so the data file receives the new
  // entry.
  WriteEntryFieldIn(workFolder, kAddedPrintEntry, LinesToText(lines));
  const std::string path = Trim(dataFilePath);
  if (path.empty()) return;
  // The work data goes into the data file at once, so that the next print
  // of it finds the choice.
  Global.SaveOriginTag = "SelAddPr.SaveSetting";
  WriteDBDFile(workFolder, path, false, true, false, false, false, false);
}

bool AddedPrintSwitchMayChange() { return Global.OwnCompanyName != "Kestrane" || Global.IEType == "E"; }

}  // namespace vyr
