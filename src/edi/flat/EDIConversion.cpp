/*
 * Turns chosen declaration files into customs EDI text files and runs the logic check over the
 * file open in the editors. ConvertSelectedFiles splits the message entry, stops on missing
 * layouts and calls DoEDITransfer, which passes each row to ConvertRow and saves the gathered
 * lines once at the end. Batch rows and CheckOpenDataFile both produce their records through
 * WriteDataFolder. They share RuleCheckState and EDIOutputLines, so a run starts with
 * BeginCheckRun, and its results must be copied before EndCheckRun empties the lists. The free
 * functions work out folders, file names and sender programs from the form's choices.
 */
#include "edi/flat/EDIConversion.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/RegistryCounters.h"
#include "common/system/ExternalPrograms.h"
#include "common/text/Wording.h"
#include "edi/flat/EDILayout.h"
#include "edi/flat/FlatConversion.h"
#include "edi/flat/FlatEDIWriter.h"
#include "edi/flat/LogicCheckEngine.h"
#include "platform/db/DbError.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// substr throws when the start lies past the end of the text, so short entries and lines give an
// empty piece here instead.
std::string EntryPiece(const std::string& text, std::size_t from, std::size_t count = std::string::npos) {
  return from < text.size() ? text.substr(from, count) : std::string();
}

// The loop is bounded by both the count and the vector's size, because the two are separate
// values. A blank box matches no company, not even one whose own box is blank. The first match
// wins. The result points into Global.CompanyEdiPaths, so it must not be kept across a change of
// that list.
const GlobalState::TCompanyEdiPath* CompanyEdiOfBox(const std::string& choice) {
  const std::string box = Trim(EntryPiece(choice, 0, 4));
  for (int i = 0; i < Global.CompanyEdiCount && i < static_cast<int>(Global.CompanyEdiPaths.size()); ++i)
    if (Global.CompanyEdiPaths[static_cast<std::size_t>(i)].BrokerBox == box && !box.empty())
      return &Global.CompanyEdiPaths[static_cast<std::size_t>(i)];
  return nullptr;
}

}  // namespace

// An entry of 50 characters or fewer gives an empty OutputName, and EDIFileOfConversion then names
// the file after the rule code. With otherSender, the code "5105" gives layout "5105D" but keeps
// rule code "5105", so the default file is still 5105.TXT.
MessageEntryParts SplitMessageEntry(const std::string& entry, bool otherSender) {
  MessageEntryParts parts;
  parts.OutputName = Trim(EntryPiece(entry, 50));
  parts.RuleCode = Trim(EntryPiece(entry, 0, 6));
  parts.LayoutCode = parts.RuleCode + (otherSender ? "D" : "");
  return parts;
}

std::vector<std::string> EDIFolderChoices() {
  std::vector<std::string> choices;
  if (Global.EDIUseCompanyEDI) {
    for (int i = 0; i < Global.CompanyEdiCount && i < static_cast<int>(Global.CompanyEdiPaths.size()); ++i) {
      const auto& entry = Global.CompanyEdiPaths[static_cast<std::size_t>(i)];
      std::string box = entry.BrokerBox;
      // The padding lets CompanyEdiOfBox cut the box back out of the choice: "AB1" is listed as
      // "AB1  " plus the name, and its first four characters trim to "AB1" again.
      if (box.size() < 5) box.resize(5, ' ');
      choices.push_back(box + entry.CName);
    }
    return choices;
  }
  for (const std::string& folder : Global.EDIPaths)
    if (!folder.empty()) choices.push_back(folder);
  return choices;
}

std::string ResolveEDIFolder(const std::string& choice) {
  if (Trim(choice).empty()) return UserFilesFolder();
  if (Global.EDIUseCompanyEDI) {
    const auto* entry = CompanyEdiOfBox(choice);
    return entry ? AddPathBackslash(entry->Folder) : UserFilesFolder();
  }
  return AddPathBackslash(choice);
}

// The folder is joined without a separator, so it must already end with one. "/edi/" with rule
// code "5105" and no output name gives "/edi/5105.TXT", while the output name "/out/A.TXT" is used
// as it stands.
std::string EDIFileOfConversion(const std::string& folder, const std::string& outputName,
                                const std::string& ruleCode) {
  if (outputName.empty()) return folder + Trim(ruleCode) + ".TXT";
  return outputName.find('/') != std::string::npos ? outputName : folder + outputName;
}

// lastTried is set before the existence test, so after a failure it still holds a path for
// MissingSenderText to show. It stays empty when the box is unknown or no program name is set.
std::string FindEDISenderProgram(const std::string& choice, std::string& lastTried) {
  lastTried.clear();
  if (Global.EDIUseCompanyEDI) {
    const auto* entry = CompanyEdiOfBox(choice);
    if (!entry) return {};
    lastTried = AddPathBackslash(entry->Folder) + entry->FileName;
    return LocalFileExists(lastTried) ? lastTried : std::string();
  }
  const std::string folder = ResolveEDIFolder(choice);
  // Only the first 32 names are tried, in their stored order, so the order decides which program
  // is used when several exist in the folder.
  for (std::size_t i = 0; i < Global.EDIPrograms.size() && i < 32; ++i) {
    if (Global.EDIPrograms[i].empty()) continue;
    lastTried = folder + Global.EDIPrograms[i];
    if (LocalFileExists(lastTried)) return lastTried;
  }
  return {};
}

std::string MissingSenderText(const std::string& lastTried) {
  // The EDI file is written either way; only its hand-over to the customs
  // network waits for the sender program named in the settings.
  const std::string where =
      Global.EDIUseCompanyEDI
          ? "EDI 箱號的傳送程式在 [設定] 選單的 [公司基本資料] (Ctrl+P) 的 [通關連線資料] 設定。"_b5
          : "EDI 傳送程式的資料夾及程式名稱在 [設定] 選單的 [系統環境參數] (Ctrl+V) 的 [EDI] 頁設定 (EDI 資料夾、EDI 程式)。"_b5;
  std::string text = LocalizeWording("找不到 EDI 資料夾及程式 !"_b5) + "\r\n" + lastTried;
  if (!lastTried.empty()) text += "\r\n";
  return text + LocalizeWording("轉換好的 EDI 檔留在 EDI 資料夾，要由 EDI 服務商的傳送程式送出；"_b5) +
         "\r\n" + LocalizeWording(where);
}

bool LogicCheckOffered() {
  // The customs' own check-and-send program is the one that takes checked
  // files; in EDI box mode the senders are the companies' programs.
  if (Global.EDIUseCompanyEDI) {
    for (int i = 0; i < Global.CompanyEdiCount && i < static_cast<int>(Global.CompanyEdiPaths.size()); ++i)
      if (Global.CompanyEdiPaths[static_cast<std::size_t>(i)].FileName == "EDISYS.EXE") return true;
    return false;
  }
  // The name must match exactly, in upper case and without a path.
  for (const std::string& name : Global.EDIPrograms)
    if (name == "EDISYS.EXE") return true;
  return false;
}

bool StartEDISender(const std::string& choice) {
  // Without this test a blank box would end in the message about a missing program, which hides
  // that the user has only to choose a box.
  if (Global.EDIUseCompanyEDI && Trim(choice).empty()) {
    ShowMessageBox(LocalizeWording("沒有選擇 EDI 箱號 !"_b5) + "\r\n", mtWarning, mbOK);
    return false;
  }
  std::string lastTried;
  const std::string program = FindEDISenderProgram(choice, lastTried);
  if (program.empty()) {
    ShowMessageBox(MissingSenderText(lastTried), mtWarning, mbOK);
    return false;
  }
  // The sender works in its own folder; nothing is read back from it.
  const std::string folder = program.substr(0, program.find_last_of('/') + 1);
  // The working folder is the program path up to and including its last slash: "/edi/SEND.EXE"
  // gives "/edi/". True says only that the program started, not that anything was sent.
  return RunProgram(program, {}, false, true, folder).Started;
}

std::string EDIViewFileName(const std::string& choice, const std::string& messageEntry) {
  return ResolveEDIFolder(choice) + Trim(EntryPiece(messageEntry, 0, 6)) + ".TXT";
}

namespace {

std::string LargeEDITextCopy() { return PerUserFilePath("EDIView.TXT"); }

}  // namespace

void RemoveLargeEDITextCopy() {
  std::error_code ignored;
  // The error_code form does not throw on a file system error, so a copy that was never written or
  // cannot be deleted is passed over.
  std::filesystem::remove(ToFsPath(LargeEDITextCopy()), ignored);
}

bool OpenLargeEDIText(const std::vector<std::string>& ruledLines) {
  const std::string copy = LargeEDITextCopy();
  // The copy is saved before the question, so a Cancel leaves it on disk until
  // RemoveLargeEDITextCopy runs.
  if (!SaveStringsWithPrompt(ruledLines, copy)) return false;
  if (ShowMessageBox(
          LocalizeWording(
              "因資料太大，只能用桌面的文字程式顯示。\r\n您必須將字型改成等寬字型，文字才會排列整齊。"_b5),
          mtConfirmation, mbOK | mbCancel) != mrOk)
    return false;
  return OpenWithDesktop(copy);
}

// Callers treat any returned line as a reason to stop, so a line added here for information would
// block both the check and the conversion.
std::vector<std::string> MissingLayoutNotice(const std::string& layoutCode) {
  if (LayoutRowsExist(layoutCode)) return {};
  std::vector<std::string> lines = {
      LocalizeWording("沒有 ["_b5 + layoutCode + "] 訊息的 EDI 轉換格式，沒有檢查也沒有轉換任何資料。"_b5)};
  // The check runs from the editors too, while the settings and the EDI
  // system open only from the main window: the lines say to go back there.
  // A firm often brings the layout of the other air message: which of the
  // two a declaration goes as is a setting, and the broker must find it.
  if (const std::string other = AirMessageOfOtherSwitch(layoutCode); !other.empty()) {
    // layoutCode is taken as the message of the current switch position and other as that of the
    // opposite one. With the switch off and "5105" missing, plain is "5105" and airA is "5105A";
    // with it on and "5105A" missing, the same pair comes out.
    const bool converted = Global.Settings.On("AirEDIAMode");
    const std::string plain = converted ? other : layoutCode, airA = converted ? layoutCode : other;
    const bool otherImported = LayoutRowsExist(other);
    lines.push_back(LocalizeWording("[使用轉型空運 EDI] 不勾選時用 ["_b5 + plain + "] 訊息，勾選時用 ["_b5 +
                                    airA + "] 訊息，目前"_b5 + (converted ? "已勾選；"_b5 : "沒有勾選；"_b5) +
                                    "[" + other + "] 訊息的格式"_b5 +
                                    (otherImported ? "已經匯入。"_b5 : "也還沒有匯入。"_b5)));
    // With the other layout in, the switch is all that is missing.
    if (otherImported) {
      lines.push_back(
          LocalizeWording("要改用 ["_b5 + other +
                          "] 訊息，請回主選單畫面，在 [設定] 選單的 [系統環境參數] (Ctrl+V) 的 [EDI] 頁"_b5 +
                          (converted ? "取消勾選"_b5 : "勾選"_b5) + " [使用轉型空運 EDI]。"_b5));
      // The import steps below are left out here, since changing the switch is enough.
      return lines;
    }
    lines.push_back(
        LocalizeWording("此選項在主選單畫面的 [設定] 選單的 [系統環境參數] (Ctrl+V) 的 [EDI] 頁。"_b5));
  }
  lines.push_back(LocalizeWording(
      "請由管理者回主選單畫面，在 [EDI 通關系統 (N)] 選此訊息，按訊息旁的 [...] (定義訊息轉換欄位)，"_b5));
  lines.push_back(LocalizeWording(
      "再按 [匯入格式] 匯入此訊息的格式文字檔 (由您的 EDI 服務商或海關提供，本程式不附)。"_b5));
  return lines;
}

void DropEarlierDeclarationCopy(std::vector<std::string>& lines, const std::string& declNo) {
  // An empty number would equal the empty piece cut from every T1 line, and the block of an
  // unrelated declaration would be dropped.
  if (declNo.empty()) return;
  auto isStart = [](const std::string& line) { return line.rfind("T1", 0) == 0; };
  std::size_t first = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!isStart(lines[i]) || EntryPiece(lines[i], 13, declNo.size()) != declNo) continue;
    if (first == lines.size()) {
      first = i;
      continue;
    }
    std::size_t end = first + 1;
    while (end < lines.size() && !isStart(lines[end])) ++end;
    // The block ends at the next T1 line at the latest at the second match, so the newer copy is
    // never touched. The indexes are stale after the erase, hence the return.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
    return;
  }
}

// Code that changes a memo line in place bypasses this method and must call MemoChanged itself, as
// ConvertRow does.
void FlatConversionRun::AddMemo(const std::string& line) {
  Memo.push_back(line);
  if (MemoChanged) MemoChanged();
}

void FlatConversionRun::BeginCheckRun() {
  ResetCheckContext(RuleCheckState);
  RuleCheckState.CheckMessages.clear();
  EDIOutputLines.clear();
}

// Only the two lists are emptied. Memo stays for the form, and the rest of RuleCheckState stands
// until the next reset.
void FlatConversionRun::EndCheckRun() {
  RuleCheckState.CheckMessages.clear();
  EDIOutputLines.clear();
}

bool FlatConversionRun::WriteDataFolder(const std::string& layoutCode, const std::string& folder,
                                        const std::string& bodyTable, const std::string& dataPath,
                                        bool check) {
  // The generic type rules pair a code with the type of the declaration checked.
  RuleCheckState.PairIEType = Global.IEType;
  FlatEDIWriter writer(RuleCheckState);
  writer.MessageCode = layoutCode;
  writer.DataFilePath = dataPath;
  writer.BodyTableName = bodyTable;
  // Without FieldCheck the writer has no callback into the rules, so an unchecked conversion
  // writes the same kind of records without running RunLogicCheckRule from here.
  if (check)
    writer.FieldCheck = [this](const std::string& value, const std::string& shown, const std::string& rule) {
      RunLogicCheckRule(RuleCheckState, value, shown, rule);
    };
  bool converted = false;
  try {
    // The layout is loaded inside the try because LoadLayoutRows lets database errors through.
    // Turned into false, such an error costs one declaration and the remaining rows still run.
    converted = writer.WriteFlatEDIRecords(LoadLayoutRows(layoutCode), folder);
  } catch (const DbError&) {
    converted = false;
  }
  // Lines are appended, not replaced, because one EDI file gathers the records of several rows
  // and, when appending, those of the earlier file.
  EDIOutputLines.insert(EDIOutputLines.end(), writer.Output.begin(), writer.Output.end());
  return converted;
}

void FlatConversionRun::CheckOpenDataFile(const std::string& messageCode) {
  if (std::vector<std::string> missing = MissingLayoutNotice(messageCode); !missing.empty()) {
    RuleCheckState.AllPassed = false;
    RuleCheckState.CheckMessages = std::move(missing);
    return;
  }
  // The open declaration is already unpacked in WorkDataPath, so nothing is unpacked or cleared
  // here. The prefix returned by the next call is not needed: CheckMessages and AllPassed carry
  // the result.
  const bool converted = WriteDataFolder(messageCode, Global.WorkDataPath, "Item", Global.OpenDataPath, true);
  CheckWholeDeclaration(messageCode, converted);
}

// Must follow WriteDataFolder for the same declaration, whose states and totals it reads from
// RuleCheckState. Success leaves no check line and failure at least one; RunLogicalCheck relies on
// this to tell that there were no errors.
std::string FlatConversionRun::CheckWholeDeclaration(const std::string& messageCode, bool converted) {
  EDICheckContext& c = RuleCheckState;
  auto add = [&c](const std::string& text) { c.CheckMessages.push_back(LocalizeWording(text)); };
  // The message is added only when all four states are "space". One state with another value,
  // "error" included, keeps it out.
  if (c.CurDeclType == "D4" || c.CurDeclType == "D5") {
    const std::string states[] = {c.FactoryIDState, c.OutWarehouseCodeState, c.OutWarehouseIDState,
                                  c.FactorySupervisionState};
    bool anyError = false, allSpace = true;
    for (const std::string& state : states) {
      anyError = anyError || state == "error";
      allSpace = allSpace && state == "space";
    }
    if (!anyError && allSpace) {
      c.AllPassed = false;
      add("必須輸入[製造之保稅工廠]或[出倉保稅倉庫業者]兩者統一編號的其中之一。"_b5);
    }
  }
  // Applies to exports while formula FM01 is active. A difference of exactly 100 passes, and the
  // 1e-9 absorbs floating-point noise: a header of 50000 accepts an item sum of 50100 but not
  // 50101.
  if (Global.IEType == "E" && IsFormulaActive(GetFieldDefNo("FM01").DoIt, "FM01") &&
      std::fabs(c.ItemFOBTotal - c.HeaderFOBValue) > 100 + 1e-9) {
    c.AllPassed = false;
    add("各項貨物之臺幣離岸價格加總與臺幣離岸價格之差應小於 +100 大於 -100。"_b5);
  }
  if (converted && c.AllPassed) {
    c.CheckMessages.clear();
    return LocalizeWording("  OK : ");
  }
  // The two reasons are independent, so a declaration can get both lines.
  if (!converted) add(messageCode + " 資料轉換失敗。"_b5);
  if (!c.AllPassed) add(messageCode + " 資料邏輯檢查失敗。"_b5);
  return LocalizeWording("錯誤 : "_b5);
}

// In ConvertRow this must run after the result line is set, because it adds lines behind it.
// Clearing the messages keeps them from showing again under the next declaration.
void FlatConversionRun::FlushDeclarationResult() {
  for (const std::string& line : RuleCheckState.CheckMessages) AddMemo(std::string(7, ' ') + line);
  RuleCheckState.CheckMessages.clear();
  DropEarlierDeclarationCopy(EDIOutputLines, RuleCheckState.CurDeclNo);
}

bool FlatConversionRun::ConvertSelectedFiles(const ConversionRequest& request) {
  if (request.Rows.empty()) {
    ShowMessageBox(LocalizeWording("必須先選擇要轉換及檢查的檔案 !"_b5), mtError, mbOK);
    return false;
  }
  // Resetting the answer makes each press ask again when the EDI file exists.
  ConvertAnswer = -1;
  const MessageEntryParts parts = SplitMessageEntry(request.MessageEntry, Global.Settings.On("UseMorvekEDI"));
  const bool express = parts.LayoutCode.substr(0, 4) == "5205";
  // No EDI file is written or counted for a message without its layout.
  bool layoutMissing = false;
  // Both express layouts are tested before any transfer, so no header file is written when only
  // the detail layout is missing.
  for (const std::string& code :
       express ? std::vector<std::string>{"5205H", "5205D"} : std::vector<std::string>{parts.LayoutCode}) {
    for (const std::string& line : MissingLayoutNotice(code)) {
      AddMemo(line);
      layoutMissing = true;
    }
  }
  if (layoutMissing) return false;
  bool done;
  if (!express) {
    BeginCheckRun();
    done = DoEDITransfer(request, parts.LayoutCode, parts.OutputName, parts.RuleCode);
  } else {
    // The express export travels as a header file and a detail file.
    BeginCheckRun();
    // The suffixed code is passed as the rule code too, so without an output name the files are
    // 5205H.TXT and 5205D.TXT.
    done = DoEDITransfer(request, "5205H", parts.OutputName, "5205H");
    EndCheckRun();
    // A Cancel at the question holds for the detail file too.
    if (ConvertAnswer != mrCancel) {
      BeginCheckRun();
      // The transfer stands left of the &&, so the detail file is still attempted when the header
      // file could not be written, and the result stays false.
      done = DoEDITransfer(request, "5205D", parts.OutputName, "5205D") && done;
    }
  }
  EndCheckRun();
  return done;
}

bool FlatConversionRun::DoEDITransfer(const ConversionRequest& request, const std::string& layoutCode,
                                      const std::string& outputName, const std::string& ruleCode) {
  const std::string file =
      EDIFileOfConversion(ResolveEDIFolder(request.EDIFolderChoice), outputName, ruleCode);
  // The question comes up only when there is a file to lose and no answer yet in this press.
  if (LocalFileExists(file) && ConvertAnswer == -1) {
    ConvertAnswer = ShowMessageBox("[" + file + LocalizeWording("] EDI 檔已經存在 !"_b5) + "\r\n\r\n" +
                                       LocalizeWording("要累加，請按 [是]。"_b5) + "\r\n" +
                                       LocalizeWording("要覆寫，請按 [否]。"_b5) + "\r\n" +
                                       LocalizeWording("要取消，請按 [取消]。"_b5),
                                   mtConfirmation, mbYes | mbNo | mbCancel);
  }
  EDIOutputLines.clear();
  if (LocalFileExists(file) && ConvertAnswer == mrCancel) {
    AddMemo(LocalizeWording("使用者強制中斷 !"_b5));
    return false;
  }
  // Appending loads the old lines and rewrites the whole file, which lets FlushDeclarationResult
  // replace a declaration sent before. Lines shorter than two characters are left out. After a No
  // the list stays empty, so the save overwrites.
  if (LocalFileExists(file) && ConvertAnswer == mrYes) {
    std::vector<std::string> earlier;
    LoadTextLines(file, earlier);
    for (std::string& line : earlier)
      if (line.size() >= 2) EDIOutputLines.push_back(std::move(line));
  }
  // Row results are not looked at: one failing row does not stop the others, and the return value
  // tells only whether the file was written.
  for (const ConversionRow& row : request.Rows) ConvertRow(request, row, layoutCode);
  // The broker hands this file to the sender or the VAN: the memo names it.
  std::string written;
  if (!SaveStringsWithPrompt(EDIOutputLines, file, &written)) {
    AddMemo(LocalizeWording("EDI 檔 ["_b5 + file + "] 沒有寫入 !"_b5));
    return false;
  }
  AddMemo(LocalizeWording("EDI 檔已寫入 ["_b5 + written + "] (" + std::to_string(EDIOutputLines.size()) +
                          " 行)。"_b5));
  return true;
}

bool FlatConversionRun::ConvertRow(const ConversionRequest& request, const ConversionRow& row,
                                   const std::string& layoutCode) {
  // Each row needs a fresh context, or states and totals of the previous declaration would enter
  // its check.
  ResetCheckContext(RuleCheckState);
  const std::string path = row.FilePath + row.FileName + ".DBD";
  bool exists = false;
  // Rows refused from here down to the read-only test are not counted by INCTimesByFile, because
  // no conversion was begun for them.
  if (WarnReadOnlyDataFile(path, false, exists)) return false;
  if (!exists) {
    AddMemo(LocalizeWording("資料檔 ["_b5) + path + LocalizeWording("] 不存在 !"_b5));
    return false;
  }
  if (StopOnReadOnlyDataFile(row.FilePath, row.FileName, Global.CurrentSlot)) return false;
  AddMemo("處理 "_b5 + row.FileName + " (" + row.FilePath + ")");
  const std::string source = Global.WorkSourcePath;
  // The Source folder is shared by all rows, so it is cleared before unpacking and again on the
  // way out.
  ClearWorkFolder(source);
  // A data file that cannot be unpacked keeps its line without a result;
  // like one that failed its conversion, it still counts as sent to EDI.
  if (!MakeWorkTables(source, false, false) || !ReadDBDToFolder(path, source, false, false)) {
    ClearWorkFolder(source);
    INCTimesByFile(row.FilePath, row.FileName, 1);
    return false;
  }
  // The mark goes into the work tables first and is saved back to the data file only when the
  // update returns true. This happens before the records are written, so it does not depend on
  // their outcome.
  if (Global.Settings.On("SetLockedByEDI") && UpdateEntryParamValue(source, "LockedByEDI", "Yes"))
    SaveFolderToDBD(source, path, false, true, false, true, false, false);
  const bool converted =
      WriteDataFolder(layoutCode, source, request.Condensed ? "Statis" : "Item", path, request.Check);
  std::string prefix;
  if (request.Check) {
    prefix = CheckWholeDeclaration(layoutCode, converted);
  } else {
    prefix = LocalizeWording("完成 : "_b5);
    // An express row is reported once for each of its two files, and the code in front tells the
    // lines apart.
    if (layoutCode.rfind("5205", 0) == 0) prefix = layoutCode + " " + prefix;
  }
  // Memo.back() must still be the line added above, so nothing in between may call AddMemo; the
  // checks collect their lines in CheckMessages instead. The leading word is replaced by the
  // result: a checked row that passed then reads "  OK : " plus file name and folder.
  std::string& last = Memo.back();
  last = prefix + last.substr(std::string("處理 "_b5).size());
  if (MemoChanged) MemoChanged();
  FlushDeclarationResult();
  ClearWorkFolder(source);
  INCTimesByFile(row.FilePath, row.FileName, 1);
  return converted;
}

}  // namespace vyr
