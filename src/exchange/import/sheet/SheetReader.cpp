// The frame of the sheet reader: one run per source (or sheet), the
// pre-scan of the conversion table, the conversion of a workbook to CSV,
// the NEXT chain and the hook the dispatcher calls.
#include "exchange/import/sheet/SheetReader.h"

#include <algorithm>
#include <filesystem>

#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/text/CommentLines.h"
#include "common/text/MainlandText.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/dtx/DtxChain.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/SourceLoading.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The keywords the frame reads before converting: the keyword must start
// the line.
void PrescanSheetOptions(const std::vector<std::string>& lines, SheetSettings& settings,
                         ImportContext& context) {
  // These values are needed before the interpreter runs: the sheet and the file name steer the
  // conversion, and DataMode decides whether the columns are analysed. The keyword is compared in
  // upper case, but the value is cut from the original line and keeps its case.
  for (const std::string& line : lines) {
    const std::string upper = Big5UpperCase(line);
    if (upper.starts_with("::SHEET::")) settings.Sheet = Trim(line.substr(9));
    if (upper.starts_with("::DATAMODE::")) settings.DataMode = Trim(line.substr(12));
    if (upper.starts_with("::TEMPFILE::")) settings.TempFile = Trim(line.substr(12));
    // The first ::RENAME:: with YES or NO wins; once the switch is set, later lines and later
    // tables of the chain do not change it.
    if (upper.starts_with("::RENAME::") && context.RenameSwitch.empty()) {
      if (upper.starts_with("::RENAME::YES")) context.RenameSwitch = "1";
      if (upper.starts_with("::RENAME::NO")) context.RenameSwitch = "0";
    }
    if (upper.starts_with("::READBYVYR::")) ReadDTXYesNo(line, "::READBYVYR::", settings.ReadByOwnReaders);
  }
}

void RemoveSheetCsv(const std::string& name) {
  // The error code form does not throw when the file is missing or cannot be removed.
  std::error_code ignored;
  std::filesystem::remove(ToFsPath(name), ignored);
}

// The first ::LEADID:: line decides. No such line, or a negative number, gives 0, and a lead
// column of 0 switches the filter off.
int ReadLeadIDColumn(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (Big5UpperCase(Trim(line)).starts_with("::LEADID::"))
      return std::max(0, DTXIntegerOr(Trim(line).substr(10), 0));
  return 0;
}

}  // namespace

SheetReader::SheetReader(ImportContext& context) : context_(context) {}

SheetReader::~SheetReader() {
  if (work_ != nullptr) {
    work_->Close();
    delete work_;
  }
}

// The reader owns one work table at a time. Asking for the same name again reuses it and reopens
// it if a section has closed it; another name closes and deletes the old table, so no pointer to
// it or its fields may be kept across this call.
void SheetReader::PointWorkTable(const std::string& name) {
  if (work_ != nullptr && workName_ == name) {
    if (!work_->Active()) work_->Open();
    return;
  }
  if (work_ != nullptr) {
    work_->Close();
    delete work_;
  }
  work_ = new Table(name, context_.WorkFolder);
  workName_ = name;
  work_->Open();
}

// Every section loads the source anew, so an ::UPPERCASE:: read before its ::END:: counts for it.
// The flag has to be in extraction_ before the lines are joined, as the join is given that object.
std::vector<std::string> SheetReader::LoadSectionLines(const std::string& csvFile) {
  std::vector<std::string> lines;
  LoadSourceCSV(csvFile, lines, settings_.UpperCase);
  extraction_.UpperCase = settings_.UpperCase;
  JoinQuotedLines(lines, &extraction_);
  return lines;
}

void SheetReader::RunEntryBlock(const std::string& csvFile) {
  // When header import is switched off the section is skipped without touching the table.
  if (!context_.Import.Get('E')) return;
  PointWorkTable("Entry");
  ImportEntryLines(LoadSectionLines(csvFile));
}

std::string SheetReader::SourceLine(const std::string& line, int index) {
  if (!settings_.GbToBig5) return line;
  std::vector<int> missing;
  std::string big5 = Gb2312ToTraditionalBig5(line, missing);
  for (int column : missing) {
    // Line and character as shown to the user: index 4 with column 7 gives "5:7".
    const std::string place = std::to_string(index + 1) + ":" + std::to_string(column);
    // A line read by several sections is reported once.
    if (std::find(gbMissing_.begin(), gbMissing_.end(), place) == gbMissing_.end())
      gbMissing_.push_back(place);
  }
  return big5;
}

// Runs a single table on a CSV that already exists, without conversion and without following a
// chain. A refused table shows its message and still returns true; false means that the table file
// is missing.
bool SheetReader::RunReadConvertedText(const std::string& csvFile, const std::string& dtxFile) {
  if (!LocalFileExists(dtxFile)) return false;
  std::vector<std::string> table;
  LoadSourceCSV(dtxFile, table, false);
  StripCommentLines(table);
  std::string error;
  if (!InterpretConversionTable(csvFile, table, error)) ShowMessageBox(error, mtError, mbOK);
  return true;
}

// Each round of the loop handles one table: pre-scan, conversion to CSV, interpretation, then the
// step to the next table. Settings, lead value and work table live on between the rounds. A failed
// conversion or a refused table ends the chain with false, but what earlier tables have imported
// stays.
bool SheetReader::RunReadXLS(const std::string& dataFileIn, const std::string& dtxFileIn, int leadColumn,
                             bool quiet, const std::string& leadValue) {
  leadColumn_ = leadColumn;
  leadValue_ = leadValue;
  clMode_ = leadColumn > 0;
  std::string dataFile = dataFileIn, dtxFile = dtxFileIn;
  if (!LocalFileExists(dtxFile)) return false;
  for (;;) {
    std::vector<std::string> table;
    LoadSourceCSV(dtxFile, table, false);
    // Cleared for each table, so a file name given by one table does not redirect the conversion
    // of the next.
    settings_.TempFile.clear();
    PrescanSheetOptions(table, settings_, context_);
    // order.xls becomes $$$order.CSV in the same folder. A left-over of that name is removed
    // before the conversion.
    std::string csvName = FolderOfPath(dataFile) + "$$$" + RemoveFileExt(NameOfPath(dataFile)) + ".CSV";
    RemoveSheetCsv(csvName);
    // A named temporary file is written over by the conversion.
    if (!settings_.TempFile.empty()) csvName = BesideSource(settings_.TempFile, dataFile);
    std::string message;
    // Our own readers read every workbook: ::READBYVYR:: NO reads the same.
    if (!ConvertSheetToCSV(dataFile, settings_.Sheet, csvName, true, message)) {
      if (!quiet && !message.empty()) ShowMessageBox(message, mtError, mbOK);
      return false;
    }
    // The C1 columns belong to this sheet alone.
    c1Layout_ = SheetC1Layout{};
    if (settings_.DataMode == "C1") {
      std::vector<std::string> sheetLines;
      LoadSourceCSV(csvName, sheetLines, false);
      c1Layout_ = AnalyzeC1Layout(sheetLines);
    }
    // The pre-scan above has read the table with its comment lines; the unit map and the
    // interpreter get it without them.
    StripCommentLines(table);
    LoadDTXUnitMap(context_, table);
    std::string error;
    const bool interpreted = InterpretConversionTable(csvName, table, error);
    // Done before the result is looked at, so the working CSV also goes away when the table is
    // refused. A file named by the table is kept.
    if (settings_.TempFile.empty()) RemoveSheetCsv(csvName);
    if (!interpreted) {
      if (!quiet) ShowMessageBox(error, mtError, mbOK);
      return false;
    }
    if (!gbMissing_.empty() && !quiet) {
      std::string places;
      for (const std::string& place : gbMissing_) places += (places.empty() ? "" : ", ") + place;
      ShowMessageBox("下列位置 (行:字) 的簡體字沒有對應的 Big5 字碼，沒有匯入 :\r\n"_b5 + places, mtWarning,
                     mbOK);
      gbMissing_.clear();
    }
    // The loop goes on with dataFile and dtxFile as this call leaves them, and ends when it
    // returns false.
    if (!ReadDTXHeader(context_, dataFile, dtxFile)) break;
    if (clMode_) {
      std::vector<std::string> next;
      LoadSourceCSV(dtxFile, next, false);
      // The next table may name another lead column, while the lead value and clMode_ stay those
      // of the call.
      leadColumn_ = ReadLeadIDColumn(next);
    }
  }
  return true;
}

// Both hooks build a new reader for each call, so no setting of one import reaches the next. A
// negative lead column is turned into 0, which means no lead filter.
void InstallSheetReader() {
  InstallHook(&ImportReaderHooks::ReadSheet, [](ImportContext& context, const std::string& source,
                                                const std::string& dtxFile, int leadIdColumn, bool quiet,
                                                const std::string& leadIdValue) {
    SheetReader reader(context);
    return reader.RunReadXLS(source, dtxFile, leadIdColumn < 0 ? 0 : leadIdColumn, quiet, leadIdValue);
  });
  InstallHook(&ImportReaderHooks::ReadConvertedCsv, [](ImportContext& context, const std::string& csvFile,
                                                       const std::string& dtxFile, std::string& keepFile) {
    SheetReader reader(context);
    reader.CSVFromWord = true;
    const bool ok = reader.RunReadConvertedText(csvFile, dtxFile);
    // The name must be copied out while the reader still exists. It is handed over whatever the
    // result, and is empty if the table names no file.
    keepFile = reader.Settings().TempFile;
    return ok;
  });
}

}  // namespace vyr
