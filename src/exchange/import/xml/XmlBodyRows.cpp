// The body rows of an XML data import: columns collected in memory, rows
// opened by loops, slots joined into their rows, and every row written into
// its work table when a body element closes.
#include <algorithm>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/text/QuantityTexts.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/xml/XmlTreeImport.h"
#include "platform/text/Trim.h"

namespace vyr::xmlimport {

namespace {

// A number with its unit laid out by the field definition: the unit after
// the number in its own width where the unit stands right, else the number
// alone; a leading "@" or "#" mark kept in front of the first character.
std::string FormatXmlQuantityLine(const XmlFieldDefinition& definition, const std::string& dataType,
                                  std::string line) {
  std::string mark;
  if (!line.empty() && (line[0] == '@' || line[0] == '#')) {
    mark = line.substr(0, 1);
    line.erase(0, 1);
  }
  if (Trim(line).empty()) return line;
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(line, prefix, number, unit);
  if (unit.empty()) unit = definition.DefaultUnit;
  const bool numeric = dataType == "N" || dataType == "n";
  if (definition.UnitPosition == "R") {
    std::string fitted = unit.substr(0, static_cast<std::size_t>(std::max(definition.UnitLength, 0)));
    fitted.resize(static_cast<std::size_t>(std::max(definition.UnitLength, 0)), ' ');
    line = QuantityText(prefix, "", definition.Decimal, number,
                        definition.FieldLength - definition.UnitLength, definition.Attribute) +
           fitted;
  } else if (numeric) {
    line = QuantityText(prefix, "", definition.Decimal, number, definition.FieldLength, definition.Attribute);
  } else if (static_cast<int>(line.size()) < definition.FieldLength) {
    line = std::string(static_cast<std::size_t>(definition.FieldLength) - line.size(), ' ') + line;
  }
  if (!mark.empty() && !line.empty()) {
    const std::size_t first = line.find_first_not_of(' ');
    line[first == std::string::npos || first == 0 ? 0 : first - 1] = mark[0];
  }
  return line;
}

// One row to append: its field numbers, ascending, each with its line.
using XmlRecord = std::vector<std::pair<int, std::string>>;

// The line of the field in the record, made empty first when it has none.
std::string& RecordCell(XmlRecord& record, int fieldNo) {
  auto at = std::lower_bound(record.begin(), record.end(), fieldNo,
                             [](const auto& cell, int number) { return cell.first < number; });
  if (at == record.end() || at->first != fieldNo) at = record.insert(at, {fieldNo, std::string()});
  return at->second;
}

bool RecordHasCell(const XmlRecord& record, int fieldNo) {
  return std::binary_search(record.begin(), record.end(), std::pair<int, std::string>{fieldNo, {}},
                            [](const auto& a, const auto& b) { return a.first < b.first; });
}

// A packing line that gives the item's first field, or a trade-facilitation
// line that gives its key, begins an item: its item number is marked "N"
// when the row has none, so the editors number it.
void MarkXmlItemStarts(char kind, std::vector<XmlRecord>& records) {
  int startField = 0, itemField = 0;
  if (kind == 'P') {
    startField = RoleFieldNumber(Global.Roles.BodyField("PK01"));
    itemField = RoleFieldNumber(Global.Roles.BodyField("PK00"));
  } else if (kind == 'X') {
    for (const auto& [key, name] : Global.ETradeFields.Names)
      if (key == "X501280") startField = RoleFieldNumber(name);
    itemField = RoleFieldNumber(Global.Roles.BodyField("IV00"));
  }
  if (startField <= 0 || itemField <= 0) return;
  for (auto& record : records)
    if (RecordHasCell(record, startField) && Trim(RecordCell(record, itemField)).empty())
      RecordCell(record, itemField) = "N";
}

}  // namespace

XmlBodyColumn& XmlTreeImport::BodyColumn(char kind, int fieldNo) {
  for (XmlBodyColumn& column : columns_)
    if (column.Kind == kind && column.FieldNo == fieldNo) return column;
  XmlBodyColumn column{kind, fieldNo, {{}}, "", {}};
  const auto copy = headerCopies_.find({kind, fieldNo});
  if (copy != headerCopies_.end()) column.Rows[0] = SplitXmlEntryLines(copy->second);
  columns_.push_back(std::move(column));
  return columns_.back();
}

void XmlTreeImport::EmptySlotsIntoRows() {
  for (XmlBodyColumn& column : columns_) {
    for (const std::vector<std::string>& slot : column.Slots) {
      if (slot.size() == 1 && slot.front().empty()) continue;
      column.Rows.back().insert(column.Rows.back().end(), slot.begin(), slot.end());
    }
    column.Slots.clear();
  }
}

int XmlTreeImport::OpenNewBodyRow() {
  EmptySlotsIntoRows();
  std::size_t longest = 0;
  for (const XmlBodyColumn& column : columns_) longest = std::max(longest, column.Rows.size());
  for (XmlBodyColumn& column : columns_) column.Rows.resize(longest + 1);
  return static_cast<int>(longest);
}

void XmlTreeImport::RunBodyLoop(const std::string& element) {
  for (TBodyLoopRec& loop : tree_.Loops) {
    if (loop.Element != element) continue;
    if (loop.CarryRow < 0) {
      loop.CarryRow = 0;
      return;
    }
    const int row = OpenNewBodyRow();
    for (const std::string& carried : loop.Columns) {
      int number = 0;
      if (carried.size() < 2 || !ReadDtxNumber(carried.substr(1), number)) continue;
      for (XmlBodyColumn& column : columns_)
        if (column.Kind == carried[0] && column.FieldNo == number &&
            static_cast<std::size_t>(loop.CarryRow) < column.Rows.size())
          column.Rows.back() = column.Rows[loop.CarryRow];
    }
    loop.CarryRow = row;
    return;
  }
}

void XmlTreeImport::FormatColumnLines(const XmlBodyColumn& column, std::vector<std::string>& lines) {
  const auto found = definitions_.find({column.Kind, column.FieldNo});
  if (found == definitions_.end()) return;
  const XmlFieldDefinition& definition = found->second;
  for (std::string& line : lines) {
    const int width = definition.FieldLength;
    const int length = static_cast<int>(line.size());
    if (definition.Attribute == "R" || definition.Attribute == "m")
      line = FormatXmlQuantityLine(definition, column.DataType, line);
    else if ((definition.Attribute == "T" || definition.Attribute == "A") && length < width)
      line = std::string(width - length, ' ') + line;
    else if (definition.Attribute == "C" && length < width)
      line = std::string((width - length) / 2, ' ') + line;
  }
}

void XmlTreeImport::FlushBodyRows() {
  for (const auto& [key, text] : headerCopies_) BodyColumn(key.first, key.second);
  EmptySlotsIntoRows();
  for (std::size_t pass = 0;; ++pass) {
    bool anyRow = false;
    // The records this pass appends, per kind: a row's field numbers, each
    // with its line.
    std::map<char, std::vector<XmlRecord>> records;
    for (XmlBodyColumn& column : columns_) {
      if (column.FieldNo == 0 || pass >= column.Rows.size()) continue;
      anyRow = true;
      // Each pass reads its row of a column once: the columns are emptied
      // after the flush.
      std::vector<std::string> lines = std::move(column.Rows[pass]);
      FormatColumnLines(column, lines);
      auto& kindRecords = records[column.Kind];
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kindRecords.size() <= i) kindRecords.emplace_back().reserve(columns_.size());
        RecordCell(kindRecords[i], column.FieldNo) = std::move(lines[i]);
      }
    }
    if (!anyRow) return;
    for (auto& [kind, kindRecords] : records) {
      Table* table = bodies_[kind].get();
      if (table == nullptr || kindRecords.empty()) continue;
      for (const TSaveFixStrRec& fix : tree_.FixBody[DtxBodyKindIndex(kind)])
        if (!RecordHasCell(kindRecords[0], fix.FieldNo)) RecordCell(kindRecords[0], fix.FieldNo) = fix.Text;
      MarkXmlItemStarts(kind, kindRecords);
      for (const auto& record : kindRecords) {
        table->Append();
        for (const auto& [fieldNo, text] : record) SetImportCell(*table, "F" + std::to_string(fieldNo), text);
        try {
          table->Post();
        } catch (...) {
          table->Cancel();
        }
      }
    }
  }
}

}  // namespace vyr::xmlimport
