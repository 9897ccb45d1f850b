/*
 * Builds the fixed-column text records of the flat-file messages and runs the writing of one
 * message from opening its tables to handing over its lines. A layout is a list of columns;
 * BuildUdfRecord starts from the record type, fills each column whose condition holds and trims
 * the end. Containers, codes and documents become one record per entry line instead. The run
 * object is shared by all steps: it holds the tables, the current item block and the attachments
 * gathered. An item walk must be started before its blocks are asked for, and values can be read
 * just while the tables are open.
 */
#include "edi/singlewindow/messages/UdfRecords.h"

#include <algorithm>

#include "common/Global.h"
#include "edi/singlewindow/messages/FileNumbers.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kUdfContainerEntry = 10888;
// The width with all ten seals: the last starts at 26 + 17 * 9 = 179 and ends at 195.
constexpr std::size_t kUdfContainerRecordBytes = 195;
constexpr int kUdfAgentIdEntry = 13124;
constexpr int kUdfRoutingEntry = 21002;
constexpr int kUdfStatementCodesEntry = 16007;

std::vector<std::string> UdfEntryLines(DXWorkSet& run, int field) {
  std::vector<std::string> lines;
  ReadHeaderLines(run, field, lines);
  return lines;
}

// Trims each line and joins with single spaces, so " A", "" and "B " become "A B". Blank lines
// leave no double space.
std::string JoinNonBlankLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) continue;
    text += (text.empty() ? "" : " ") + trimmed;
  }
  return text;
}

void PutUdfColumn(DXWorkSet& run, std::string& record, const UdfColumn& column) {
  switch (column.Source) {
    case UdfSource::Field:
      PutUdfField(run, record, column.Field, column.Column, column.Width, column.Code);
      break;
    case UdfSource::BlockText: PutUdfBlockText(run, record, column.Field, column.Column, column.Width); break;
    case UdfSource::HeaderLines:
      PutUdfHeaderLines(run, record, column.Field, column.Column, column.Width);
      break;
    case UdfSource::HeaderSlice: {
      const std::vector<std::string> lines = UdfEntryLines(run, column.Field);
      // Line counts from 1. An entry with fewer lines leaves the column blank, and a Line of 0
      // wraps to a huge index and is skipped too.
      const auto index = static_cast<std::size_t>(column.Line - 1);
      if (index < lines.size())
        PutUdfSlice(record, lines[index], column.From, column.Length, column.Column, column.Width);
      break;
    }
    // Air is "4"; everything else goes out as "1".
    case UdfSource::TransportMode: PutUdfText(record, Global.AirMode ? "4" : "1", column.Column, 1); break;
  }
}

}  // namespace

UdfColumn UdfField(int column, int width, int field, const char* code, const char* xmlName,
                   RuleCondition when) {
  // Designated initializers must follow the order in which UdfColumn declares its members; the
  // same holds for the builders below.
  return {.Column = column, .Width = width, .Field = field, .Code = code, .XmlName = xmlName, .When = when};
}

UdfColumn UdfBlockText(int column, int width, int field, const char* xmlName) {
  return {
      .Column = column, .Width = width, .Source = UdfSource::BlockText, .Field = field, .XmlName = xmlName};
}

UdfColumn UdfHeaderLines(int column, int width, int field, const char* xmlName) {
  return {
      .Column = column, .Width = width, .Source = UdfSource::HeaderLines, .Field = field, .XmlName = xmlName};
}

UdfColumn UdfTransportMode(int column) {
  return {.Column = column, .Width = 1, .Source = UdfSource::TransportMode};
}

// Adds two columns per document line: two characters of type code, then 35 of number. A pair takes
// 37 columns, so a smaller stride would make pairs overlap. With column 100, stride 37 and count 2
// they start at 100, 102, 137 and 139.
void AddUdfDocumentListColumns(UdfLayout& layout, int field, int column, int stride, int count) {
  for (int i = 0; i < count; ++i) {
    const int at = column + stride * i;
    layout.push_back({.Column = at,
                      .Width = 2,
                      .Source = UdfSource::HeaderSlice,
                      .Field = field,
                      .XmlName = "AdditionalDocument/TypeCode",
                      .Line = i + 1,
                      .From = 1,
                      .Length = 2});
    layout.push_back({.Column = at + 2,
                      .Width = 35,
                      .Source = UdfSource::HeaderSlice,
                      .Field = field,
                      .XmlName = "AdditionalDocument/ID",
                      .Line = i + 1,
                      .From = 4,
                      .Length = 35});
  }
}

void PutUdfField(DXWorkSet& run, std::string& record, int field, int column, int width,
                 const std::string& code) {
  // Text entries numbered above 10000 can have several lines, which are joined into one; other
  // codes and lower numbers take the single value.
  const std::string value =
      field > 10000 && code == "A" ? JoinNonBlankLines(UdfEntryLines(run, field)) : GetFieldValue(run, field);
  FormatUdfValue(record, value, column, width, code, -1);
}

void PutUdfBlockText(DXWorkSet& run, std::string& record, int field, int column, int width) {
  if (!run.BodyTable) return;
  PutUdfText(record, GetBlockFieldText(run, *run.BodyTable, field, "", false), column, width);
}

void PutUdfHeaderLines(DXWorkSet& run, std::string& record, int field, int column, int width) {
  PutUdfText(record, JoinNonBlankLines(UdfEntryLines(run, field)), column, width);
}

// Cuts length characters from position first, counted from 1, and drops trailing blanks before
// placing them.
void PutUdfSlice(std::string& record, const std::string& line, int first, int length, int column, int width) {
  PutUdfText(record, TrimRight(Big5ColumnSlice(line, first, length)), column, width);
}

std::string BuildUdfRecord(DXWorkSet& run, const std::string& type, const UdfLayout& layout) {
  std::string record = type;
  for (const UdfColumn& column : layout) {
    // A skipped column shifts nothing, because each column is placed by its own absolute position.
    if (column.When == nullptr || column.When(run)) PutUdfColumn(run, record, column);
  }
  return TrimRight(record);
}

void AddUdfContainerRecords(DXWorkSet& run, const std::string& type, std::vector<std::string>& records,
                            bool withSeals) {
  for (const std::string& line : UdfEntryLines(run, kUdfContainerEntry)) {
    if (Trim(line).empty()) continue;
    std::string record = type;
    PutUdfSlice(record, line, 1, 12, 4, 17);
    PutUdfSlice(record, line, 14, 4, 21, 4);
    PutUdfSlice(record, line, 29, 1, 25, 1);
    if (withSeals) {
      // Seals stand 18 apart in the entry line, 17 characters and a separator, but are packed 17
      // apart in the record: the second moves from 140 to 43.
      for (int seal = 0; seal < 10; ++seal)
        PutUdfSlice(record, line, 122 + 18 * seal, 17, 26 + 17 * seal, 17);
    }
    record = TrimRight(record);
    // Trimming first shows whether any slice held text. A line filled just outside the slices
    // gives no record.
    if (record == type) continue;
    // Padded back to full width even without seals, unlike the other records built here, which
    // stay trimmed.
    if (record.size() < kUdfContainerRecordBytes) record.resize(kUdfContainerRecordBytes, ' ');
    records.push_back(record);
  }
}

void AddUdfCodeRecords(DXWorkSet& run, std::vector<std::string>& records, bool withT02, bool withT03) {
  const auto addLines = [&](int field, const char* type, int width) {
    for (const std::string& line : UdfEntryLines(run, field)) {
      if (Trim(line).empty()) continue;
      std::string record = type;
      // The line goes in at column 4 cut to the width of its kind: 2 for T02, 20 for T03.
      PutUdfText(record, line, 4, width);
      records.push_back(TrimRight(record));
    }
  };
  if (withT02) addLines(kUdfRoutingEntry, "T02", 2);
  if (withT03) addLines(kUdfStatementCodesEntry, "T03", 20);
}

void AddUdfDocumentRecords(DXWorkSet& run, const std::string& type, int field, const std::string& kind,
                           UdfDocumentTail tail, std::vector<std::string>& records) {
  const std::vector<std::string> lines = UdfEntryLines(run, field);
  if (lines.empty()) return;
  // The flat file names its attachments after the agent's id (Agent/ID of
  // the first record), as the plug-in's conversion reads it.
  const auto pathOf = [](const std::string& line) { return Trim(Big5ColumnSlice(line, 128, 200)); };
  const bool namesFile =
      std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return !pathOf(line).empty(); });
  // Fetched once before the loop, so all attachments of the message share one batch code. One line
  // with a path is enough to set namesFile.
  const std::string batchCode = DocumentBatchCode(run, GetFieldValue(run, kUdfAgentIdEntry), namesFile);
  for (const std::string& line : lines) {
    const std::string path = pathOf(line);
    const auto names = MakeAttachmentName(run, kind, batchCode, Trim(Big5ColumnSlice(line, 125, 2)), path);
    std::string record = type;
    PutUdfSlice(record, line, 7, 50, 4, 50);
    PutUdfSlice(record, line, 4, 2, 54, 2);
    // The attached file travels under its new name, as the XML form names it.
    PutUdfText(record, names.first, 56, 200);
    PutUdfSlice(record, line, 119, 5, 256, 5);
    // The last column depends on the message: the type code from 1 to 2 of the line, or the text
    // from 58 to 117.
    if (tail == UdfDocumentTail::TypeCode) {
      PutUdfSlice(record, line, 1, 2, 261, 2);
    } else {
      PutUdfSlice(record, line, 58, 60, 261, 60);
    }
    records.push_back(TrimRight(record));
    AddAttachmentFile(run, batchCode, names.second, path);
  }
}

// Clears the block left by an earlier walk; otherwise NextUdfItemBlock would carry on behind it.
void StartUdfItemWalk(DXWorkSet& run) {
  run.Block = ItemBlock{};
  if (run.BodyTable) run.BodyTable->First();
}

bool NextUdfItemBlock(DXWorkSet& run) {
  if (!run.BodyTable) return false;
  Table& body = *run.BodyTable;
  const int rows = body.RecordCount();
  if (rows <= 0) return false;
  // A Last above 0 means a block was already given. Row numbers count from 1: with 5 rows and Last
  // 3 the walk goes on at row 4, and with Last 5 it ends.
  if (run.Block.Last > 0) {
    if (run.Block.Last >= rows) return false;
    body.SetRecNo(run.Block.Last + 1);
  }
  LocateItemBlock(run, body);
  return run.Block.First >= 0 && run.Block.Last >= 0;
}

// Records are collected apart from lines and appended at the very end, so a message that is not
// written leaves lines untouched.
bool WriteUdfMessage(const UdfMessageFrame& frame, const std::string& folder, std::vector<std::string>& lines,
                     WrittenMessage* written) {
  DXWorkSet run(folder);
  std::vector<std::string> records;
  std::string refusal;
  if (OpenDXDataTables(run, DXBodyKind::Item, true)) {
    frame.Records(run, records);
  } else {
    // A message without its data would be sent as if it were whole.
    refusal = "資料表 Entry 或 Item 無法讀取，UDF 訊息沒有產生 !"_b5;
  }
  // Filled on refusal as well, so the caller can show the reason, and before the tables are closed
  // because GetFieldValue still needs them.
  if (written) {
    written->MessageID = GetFieldValue(run, frame.MessageIDEntry);
    written->DocumentID = GetFieldValue(run, 16004);
    written->FunctionCode = GetFieldValue(run, frame.FunctionCodeEntry);
    written->Attachments = run.AttachmentFiles;
    written->Refusal = refusal;
  }
  CloseDXDataTables(run);
  // Attached files without a batch code of their own would be named as
  // another send's: the message is not written at all.
  if (!refusal.empty() || run.AttachmentNumberMissing) return false;
  lines.insert(lines.end(), records.begin(), records.end());
  return true;
}

}  // namespace vyr
