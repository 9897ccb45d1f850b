// The one-line view of the header editor: one row per entry of the current
// form, whose value the user types straight into the row. A posted value is
// laid through the entry's print mask into the memo and stored by the same
// leave step as a memo edit. Rows are never added or removed by the user.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class EntryEditor;

struct OneLineRow {
  int EntryNo = 0;
  std::string EntryName;
  int Lines = 0;
  std::string Data;
};

class OneLineEntries {
 public:
  explicit OneLineEntries(EntryEditor& editor) : editor_(editor) {}

  // Rebuilds the rows from the editor's entry list, in its order, with the
  // values as stored now (after formulas, lookups, the line items).
  void Fill();
  // Stores a typed value into the row's entry. A value wider than the
  // entry's input width asks: OK refuses it (false, the user shortens it),
  // Cancel stores it and switches the width limit off for this data file.
  bool Post(int row, const std::string& value);

  const std::vector<OneLineRow>& Rows() const { return rows_; }

 private:
  bool IsDateEntry(int entryNo) const;

  EntryEditor& editor_;
  std::vector<OneLineRow> rows_;
};

}  // namespace vyr
