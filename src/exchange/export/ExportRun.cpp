// An export run: the work tables read, the format's rows turned into the
// export file's lines, the lines written, and the run as a whole.
#include "exchange/export/ExportRun.h"

#include <algorithm>
#include <cctype>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "exchange/export/ExportRunMarks.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr std::size_t kMostRegroupTags = 20;

// 'D' has no case of its own and reaches "Body" through the default.
const char* TableNameOf(char letter) {
  switch (letter) {
    case 'I': return "Item";
    case 'P': return "Packing";
    case 'X': return "eTrade";
    default: return "Body";
  }
}

}  // namespace

// Gives -1 for 0, for negative numbers and for numbers beyond the index. Cell answers a column of
// -1 with an empty string, so the two can be chained without a test between them.
int ExportBodyTable::ColumnOf(int number) const {
  return number > 0 && number < static_cast<int>(ColumnIndex.size())
             ? ColumnIndex[static_cast<std::size_t>(number)]
             : -1;
}

// Positions outside the table, above or below, read as empty. Callers rely on this when they look
// at the neighbours of the first and last row.
std::string ExportBodyTable::Cell(int row, int column) const {
  if (row < 0 || column < 0 || row >= static_cast<int>(Rows.size())) return {};
  const std::vector<std::string>& cells = Rows[static_cast<std::size_t>(row)];
  return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : std::string();
}

ExportRun::ExportRun(ExportRunRequest request) : request_(std::move(request)) {}
ExportRun::~ExportRun() = default;

// Reads the work tables once per object; a second BuildExportLines works on the rows already in
// memory.
void ExportRun::LoadWorkTables() {
  if (loaded_) return;
  loaded_ = true;
  auto store = FindDatabase(request_.WorkFolder);
  for (const char letter : {'I', 'P', 'X', 'D'}) {
    // The map entry is made before the test for the table, so a missing table stands as one
    // without rows and with MarkColumn -1.
    ExportBodyTable& body = tables_[letter];
    if (!store->TableExists(TableNameOf(letter))) continue;
    Table table(TableNameOf(letter), request_.WorkFolder);
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    const int count = table.FieldCount();
    for (int i = 0; i < count; ++i) {
      body.Columns.push_back(table.Fields(i).FieldName());
      body.Sizes.push_back(table.Fields(i).Size());
      const int number = RoleFieldNumber(body.Columns.back());
      if (number <= 0) continue;
      // Gaps are filled with -1. If F3 is the table's first column, the index grows to four places
      // and place 3 holds 0, while places 0 to 2 stay -1.
      if (number >= static_cast<int>(body.ColumnIndex.size())) body.ColumnIndex.resize(number + 1, -1);
      body.ColumnIndex[static_cast<std::size_t>(number)] = i;
    }
    for (table.First(); !table.Eof(); table.Next()) {
      std::vector<std::string> cells(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) cells[static_cast<std::size_t>(i)] = table.Fields(i).AsString();
      body.Rows.push_back(std::move(cells));
    }
    table.Close();
    // The mark column is F1 unless the item or packing table has a role assigned for it. The
    // lookup has to follow the column loop, because ColumnOf reads the index filled there.
    std::string markName = "F1";
    if (letter == 'I' || letter == 'P') {
      const std::string role = Global.Roles.BodyField(letter == 'I' ? "IV00" : "PK00");
      if (!role.empty()) markName = role;
    }
    body.MarkColumn = body.ColumnOf(RoleFieldNumber(markName));
  }
  netWeightColumn_ = tables_['I'].ColumnOf(RoleFieldNumber(Global.Roles.BodyField("IV24")));
  declarationEntry_ = Global.Roles.EntryField("EY39");
  // Unlike the body tables, the header entry table stays open while the lines are built; Run
  // releases it afterwards.
  if (store->TableExists("Entry")) {
    entry_ = std::make_unique<Table>("Entry", request_.WorkFolder);
    entry_->SetOpenMode(OpenMode::ReadOnly);
    entry_->Open();
  }
}

// Walks the format's rows in order, with line_ as the line under construction: header fields
// append to it, X and R rows start it anew and an E row moves it to lines_. The state of an
// earlier pass is cleared first, while the loaded tables are kept.
void ExportRun::BuildExportLines(const std::vector<ExportFieldRow>& rows) {
  options_ = ExportOptions{};
  options_.Tab = request_.Tab;
  options_.Csv = request_.Csv;
  options_.Trim = request_.Trim;
  options_.Separator = request_.Separator;
  options_.Utf8 = request_.Utf8;
  options_.Partner = request_.Partner;
  options_.SeparatorText = request_.SeparatorText;
  lines_.clear();
  warnings_.clear();
  line_.clear();
  minimum_ = 0;
  recordCount_ = 0;
  countWritten_ = false;
  tags_.clear();
  mixed_ = false;
  dataCode_.clear();
  cachedEntry_ = -1;
  cachedLines_.clear();
  LoadWorkTables();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ExportFieldRow row = rows[i];
    // Field code takes LineNo - 1 as an index, so a missing line number means the first line.
    if (row.LineNo < 1) row.LineNo = 1;
    pairs_ = ReadReplacementPairs(row.FixString);
    const char attribute = row.Attribute;
    if (IsNumberAttribute(attribute) || IsTextAttribute(attribute) || IsDateAttribute(attribute) ||
        attribute == '#' || attribute == 'F' || attribute == 'f' || attribute == 'l') {
      line_ += HeaderFieldText(row);
    } else if (attribute == 'X') {
      minimum_ = row.Width;
      line_ = RecordIdentifier(row);
      ++recordCount_;
    } else if (attribute == 'R' || attribute == 'm' || attribute == 'M') {
      if (TableLetter(row.Type) == 'P' && Trim(row.FixString) == LocalizeWording("展開箱號"_b5))
        ExpandCartonNumbers();
      // An M row uses Width as the length of its compare range, so its minimum length comes from
      // LineNo instead.
      const int minimum = attribute == 'M' ? row.LineNo : row.Width;
      minimum_ = minimum;
      if (row.Type == ' ') {
        line_ = RecordIdentifier(row);
      } else {
        // LoadRecordFields collects the fields that belong to the repeated record. Setting i to
        // its result below keeps this loop from writing them again as header fields.
        const std::size_t end = LoadRecordFields(rows, i);
        // The first two groups write one set of records per item, the next two per table row, and
        // E or e per line of a header entry. The last argument tells the groups with totals from
        // those without.
        switch (row.Type) {
          case 'I':
          case 'P':
          case 'X':
          case 'D': WriteItemRecords(row.Type, minimum, true); break;
          case 'T':
          case 't':
          case 'A':
          case 'a': WriteItemRecords(row.Type, minimum, false); break;
          case 'i':
          case 'p':
          case 'x':
          case 'd': WriteRowRecords(row.Type, minimum, true); break;
          case 'B':
          case 'b':
          case 'C':
          case 'c': WriteRowRecords(row.Type, minimum, false); break;
          case 'E':
          case 'e': WriteEntryLineRecords(row.FieldNo, minimum); break;
          default: break;
        }
        i = end;
      }
      if (attribute == 'M') {
        // Tags beyond the twentieth are not kept. The compare range is that of the last M row, as
        // each one overwrites it.
        if (tags_.size() < kMostRegroupTags) tags_.push_back(row.FixString);
        comparePos_ = row.StartPos;
        compareLen_ = row.Width;
        mixed_ = true;
      }
    } else if (attribute == 's') {
      // The minimum length applies to each sub-record by itself, so the part so far is treated
      // before its end mark is added. The row's own Width then holds for the next part.
      if (minimum_ > 0) ApplyMinimumLength(line_, minimum_);
      line_ += kSubRecordEnd;
      minimum_ = row.Width;
    } else if (attribute == 'E') {
      if (minimum_ > 0) ApplyMinimumLength(line_, minimum_);
      // An empty line is written only while no minimum length is set.
      if (!line_.empty() || minimum_ == 0) lines_.push_back(CompleteLine(line_));
      line_.clear();
    } else if (attribute == 'J') {
      // The total is not known until the pass ends, so a placeholder of the field's length holds
      // its position. The decrement takes back the count that an X row added for the record
      // carrying the total.
      line_ += std::string(static_cast<std::size_t>(std::max(row.Length, 0)), kCountPlace);
      countWritten_ = true;
      --recordCount_;
    }
  }
  // Both steps need the complete set of lines, so they run after the loop.
  if (countWritten_) FillRecordCount();
  if (mixed_) Regroup();
}

// Appending loads the old lines and saves the whole file again. The old lines go back as they were
// loaded; only the new ones are converted to UTF-8.
bool ExportRun::WriteExportLines() {
  std::vector<std::string> out;
  if (request_.Append && LocalFileExists(request_.TargetFile)) LoadTextLines(request_.TargetFile, out);
  out.reserve(out.size() + lines_.size());
  for (const std::string& line : lines_) out.push_back(options_.Utf8 ? Big5ToUtf8(line) : line);
  return SaveStringsWithPrompt(out, request_.TargetFile);
}

// Works on the saved file, so it must run after WriteExportLines. The first line serves as header
// of the first group; whenever characters 10 to 19 differ from those of the line before, a copy of
// it with the new key goes in between. Keys A, A, B, A thus get a header before B and another
// before the last A.
void ExportRun::InsertGroupHeaders() {
  std::vector<std::string> lines;
  if (!LoadTextLines(request_.TargetFile, lines) || lines.empty()) return;
  const auto keyOf = [](const std::string& line) { return CopyBytes(line, 10, 10); };
  std::vector<std::string> out{lines[0]};
  std::string current = keyOf(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string key = keyOf(lines[i]);
    if (key != current) {
      // Padding to 19 characters makes sure the key's place exists, and padding the key to 10
      // keeps the columns behind it from shifting.
      std::string header = PadRightSpaces(lines[0], 19);
      header.replace(9, 10, PadRightSpaces(key, 10));
      out.push_back(header);
      current = key;
    }
    out.push_back(lines[i]);
  }
  SaveStringsWithPrompt(out, request_.TargetFile);
}

bool ExportRun::Run() {
  // The question comes before any work is done, so declining leaves the file and the run's lines
  // untouched. Append never asks.
  if (LocalFileExists(request_.TargetFile) && !request_.Append && request_.ConfirmOverwrite) {
    const std::string question =
        "檔案 ["_b5 + request_.TargetFile + "] 已經存在 !"_b5 + "\r\n" + "是否要覆寫到此檔案。"_b5;
    if (ShowMessageBox(question, mtConfirmation, mbYes | mbNo) != mrYes) return false;
  }
  BuildExportLines(ReadExportFieldRows(request_.FormatCode));
  // The lines are complete here, and writing them needs no table. LoadWorkTables will not open the
  // entry table again for this object.
  entry_.reset();
  if (!WriteExportLines()) return false;
  if (request_.FormatCode == "N_CM_E" || request_.FormatCode == "ZEQSAP") InsertGroupHeaders();
  return true;
}

}  // namespace vyr
