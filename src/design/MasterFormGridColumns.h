// The columns the raw grid editor shows for each table of a master form, with
// their titles, and which of them hold millimetres.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct MasterFormGridColumn {
  std::string Name;
  std::string Title;  // Big5
};

// The grid columns of CB20, CB21, CB22, CB23 or CB24 in their order; empty
// for another table.
std::vector<MasterFormGridColumn> MasterFormGridColumns(const std::string& table);

// The first count look-up pairs of the entry (entries) or field dictionary:
// each reference column followed by the column of the number it fills.
void AppendListGridColumns(std::vector<MasterFormGridColumn>& columns, bool entries, int count);

// True for the columns shown as millimetres with two decimals (and a placed
// field's print width, which may count characters).
bool IsMillimetreGridColumn(const std::string& table, const std::string& column);

// The millimetre display: two decimals rounded half up, zero as blank; a
// placed field's (CB24, CB24L) whole print width without decimals.
std::string MillimetreGridText(const std::string& table, const std::string& column, double value);

}  // namespace vyr
