// The body rows of an XML data import: columns collected in memory, rows
// opened by loops, slots joined into their rows, and every row written into
// its work table when a body element closes.
#include <algorithm>

#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/xml/XmlTreeImport.h"

namespace vyr::xmlimport {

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
    if ((definition.Attribute == "T" || definition.Attribute == "A") && length < width)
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
    // The records this pass appends, per kind: field number to line.
    std::map<char, std::vector<std::map<int, std::string>>> records;
    for (XmlBodyColumn& column : columns_) {
      if (column.FieldNo == 0 || pass >= column.Rows.size()) continue;
      anyRow = true;
      std::vector<std::string> lines = column.Rows[pass];
      FormatColumnLines(column, lines);
      auto& kindRecords = records[column.Kind];
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kindRecords.size() <= i) kindRecords.emplace_back();
        kindRecords[i][column.FieldNo] = lines[i];
      }
    }
    if (!anyRow) return;
    for (auto& [kind, kindRecords] : records) {
      Table* table = bodies_[kind].get();
      if (table == nullptr || kindRecords.empty()) continue;
      for (const TSaveFixStrRec& fix : tree_.FixBody[DtxBodyKindIndex(kind)])
        kindRecords[0].emplace(fix.FieldNo, fix.Text);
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
