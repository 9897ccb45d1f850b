/*
 * Rows are held in memory and walked by a position: AddRow fills the table, First and Next move,
 * and Value reads the current row at an index that FieldIndex found by name.
 */
#include "platform/report/RowSource.h"

#include <cctype>

namespace vyr {

bool SameFieldName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void RowListSource::AddRow(std::vector<ReportValue> values) {
  // Padding or cutting the row to the column count lets Value index it after checking the field
  // alone.
  values.resize(names_.size());
  rows_.push_back(std::move(values));
}

int RowListSource::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (SameFieldName(names_[i], name)) return static_cast<int>(i);
  return -1;
}

ReportValue RowListSource::Value(int field) const {
  if (Eof() || field < 0 || field >= FieldCount()) return {};
  return rows_[position_][static_cast<std::size_t>(field)];
}

}  // namespace vyr
