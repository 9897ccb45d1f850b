/*
 * Reads the parts of a conversion table that act on a whole import and stores them in the
 * ImportContext. ReadDTXHeader loads the table just run, works out the next pair of files from it
 * and from the previous names, and records the pair in PairsRun, which must live as long as the
 * chain for the repeat check to work. The empty switches and the unit map are read from lines the
 * caller has already loaded.
 */
#include "exchange/import/dtx/DtxChain.h"

#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/text/CommentLines.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The DATAFILE value read against the data file of the pair just run.
std::string NextDataFileName(const std::string& value, const std::string& previous) {
  const std::string folder = FolderOfPath(previous);
  const std::string name = NameOfPath(previous);
  if (!value.empty() && value.front() == '-') {
    // A value starting with "-" replaces the name from its first dash on. After "A-1.TXT", the
    // value "-2.DAT" gives "A-2.DAT" in the same folder, while "-2" and "-2." both take over the
    // old extension and give "A-2.TXT".
    const std::size_t dash = Big5Find(name, "-");
    if (dash == std::string::npos) return value;
    std::string result = folder + name.substr(0, dash) + value;
    const std::string ext = ExtractFileExt(result);
    if (ext.empty() || ext == ".") {
      result += ExtractFileExt(previous);
      result = Big5ReplaceAll(result, "..", ".");
    }
    return result;
  }
  if (value == "*.*") return previous;
  // Only the extension changes: "*.TXT" after "ORDER.DAT" gives "ORDER.TXT".
  if (!value.empty() && value.front() == '*')
    return previous.substr(0, previous.size() - ExtractFileExt(previous).size()) + ExtractFileExt(value);
  if (Big5Find(value, "?") != std::string::npos) {
    // Each "?" takes the character at its place in the previous full name; a
    // place beyond that name has none, and the "?" is dropped.
    const std::string pattern = folder + value;
    std::string result;
    for (std::size_t pos = 0; pos < pattern.size();) {
      const std::size_t size = Big5CharSize(pattern, pos);
      if (size == 1 && pattern[pos] == '?') {
        if (pos < previous.size()) result += previous[pos];
      } else {
        result.append(pattern, pos, size);
      }
      pos += size;
    }
    return Trim(result);
  }
  return FolderOfPath(value).empty() ? folder + value : value;
}

std::string AskForFile(const std::string& title, const std::string& what, const std::string& previous) {
  const std::string pattern = "*" + ExtractFileExt(previous);
  OpenDialogRequest request;
  request.Title = LocalizeWording(title);
  request.Filter = LocalizeWording(what + " [" + pattern + "]|" + pattern + "|所有檔案 [*.*]|*.*"_b5);
  request.InitialFolder = FolderOfPath(previous);
  return ShowOpenDialog(request).Path;
}

}  // namespace

bool LoadDTXLines(const std::string& dtxFile, std::vector<std::string>& lines) {
  lines.clear();
  if (!LoadTextLines(dtxFile, lines)) return false;
  // Values are read from fixed columns, so tabs must become blanks before any column is counted.
  ExpandTabs(lines);
  StripCommentLines(lines);
  return true;
}

// Both names are input and output. Once a NEXT block is found they are overwritten, so after a
// false result they may be empty or name a pair that must not be run.
bool ReadDTXHeader(ImportContext& context, std::string& dataFile, std::string& dtxFile) {
  context.Import.SetAll(true);
  const std::string previousData = dataFile;
  const std::string previousDtx = dtxFile;
  // The first call also records the pair the chain started with, so a table that leads back to it
  // is caught.
  if (context.PairsRun.empty()) context.PairsRun.emplace(previousData, previousDtx);
  std::vector<std::string> lines;
  // A table that cannot be read leaves no lines and so ends the chain like one without a block.
  LoadDTXLines(previousDtx, lines);
  bool inBlock = false;
  for (const std::string& line : lines) {
    if (MatchDTXKeyword(line, "NEXT")) {
      // Only the first NEXT line clears the names; a second one inside the block must not wipe
      // what was read since.
      if (!inBlock) {
        dataFile.clear();
        dtxFile.clear();
        inBlock = true;
      }
      continue;
    }
    if (!inBlock) continue;
    if (MatchDTXKeyword(line, "END")) break;
    if (MatchDTXKeyword(line, "DTXFILE")) {
      // The column is the one right after the keyword: "::DTXFILE::" has 11 characters, so its
      // value starts at 12. The other columns here follow the same count.
      dtxFile = Trim(DTXValueFrom(line, 12));
      if (FolderOfPath(dtxFile).empty()) dtxFile = FolderOfPath(previousDtx) + dtxFile;
    } else if (MatchDTXKeyword(line, "DATAFILE")) {
      dataFile = NextDataFileName(Trim(DTXValueFrom(line, 13)), previousData);
    } else {
      static const struct {
        const char* Keyword;
        char Letter;
        int Column;
      } kImportStatements[] = {{"IMPORTENTRY", 'E', 16},
                               {"IMPORTITEM", 'I', 15},
                               {"IMPORTPAKG", 'P', 15},
                               {"IMPORTETRADE", 'X', 17},
                               {"IMPORTBODY", 'T', 15}};
      for (const auto& statement : kImportStatements) {
        if (!MatchDTXKeyword(line, statement.Keyword)) continue;
        // Any value other than TRUE, even an empty one, turns the switch off.
        context.Import.Set(statement.Letter,
                           Big5UpperCase(Trim(DTXValueFrom(line, statement.Column))) == "TRUE");
        break;
      }
    }
  }
  if (!inBlock) {
    dataFile = previousData;
    dtxFile = previousDtx;
    return false;
  }
  if (dtxFile.empty()) {
    dtxFile = AskForFile("選擇轉換表名稱"_b5, "匯入轉換表"_b5, previousDtx);
    if (dtxFile.empty()) return false;
  }
  if (dataFile.empty()) {
    dataFile = AskForFile("選擇要匯入的資料檔名稱"_b5, "匯入資料"_b5, previousData);
    if (dataFile.empty()) return false;
  }
  if (!LocalFileExists(dataFile)) {
    ShowMessageBox("資料檔 ["_b5 + dataFile + "] 不存在 !"_b5, mtError, mbOK);
    return false;
  }
  if (!LocalFileExists(dtxFile)) {
    ShowMessageBox("轉換表檔 ["_b5 + dtxFile + "] 不存在 !"_b5, mtError, mbOK);
    return false;
  }
  // The insertion is also the test: it fails when the pair is already recorded. It comes after the
  // file checks, so only pairs that can be run are recorded.
  if (!context.PairsRun.emplace(dataFile, dtxFile).second) {
    ShowMessageBox(
        "資料檔 ["_b5 + dataFile + "] 與轉換表檔 ["_b5 + dtxFile + "] 已經匯入過，連續匯入停止 !"_b5, mtError,
        mbOK);
    return false;
  }
  return true;
}

void ReadEmptyDataSwitch(ImportContext& context, const std::string& line, char tableLetter) {
  // The value has to start exactly at column 14 and in upper case; any other text leaves the
  // switch as it was.
  const std::string value = DTXValueFrom(line, 14);
  if (value.substr(0, 2) == "NO")
    context.Empty.Set(tableLetter, false);
  else if (value.substr(0, 3) == "YES")
    context.Empty.Set(tableLetter, true);
}

void LoadDTXUnitMap(ImportContext& context, const std::vector<std::string>& lines) {
  context.Units.clear();
  // Pairs are gathered here and handed over only at the END line, so a block that is cut short
  // leaves no half-filled map.
  std::vector<UnitPair> units;
  bool inBlock = false;
  for (const std::string& line : lines) {
    if (!inBlock) {
      inBlock = Big5UpperCase(line.substr(0, 8)) == "::UNIT::";
      continue;
    }
    if (Big5UpperCase(line.substr(0, 7)) == "::END::") {
      context.Units = std::move(units);
      return;
    }
    const std::size_t arrow = Big5Find(line, "=>");
    if (arrow == std::string::npos) continue;
    // The ten bytes are counted straight after the arrow, before trimming, so leading blanks use
    // up some of them.
    units.push_back({Trim(std::string_view(line).substr(0, arrow)),
                     Trim(Big5SafeHead(std::string_view(line).substr(arrow + 2), 10))});
  }
}

}  // namespace vyr
