// The catalogue of the program's tables: every table the program creates is
// defined here once, as data, and drives the DDL on both engines, the kinds
// of its fields and every cut to a column's width.
#pragma once

#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

class Catalogue {
 public:
  // A second definition of the same name replaces the first.
  void Add(TableDef def);
  // By name, ".DB" ending ignored; nullptr when not catalogued.
  const TableDef* Find(std::string_view name) const;
  std::vector<TableDef> All() const;

 private:
  mutable std::mutex mutex_;
  std::deque<TableDef> tables_;
};

// The program's catalogue, holding the layer's own tables from the start.
Catalogue& TableCatalogue();

// The layer's counters (numbers that several workstations draw from).
inline constexpr const char* kCounterTable = "VyrCounter";

}  // namespace vyr
