// A reference table rebuilt from a file: its rows are built in memory,
// written to a staging table beside it, and put in its place in one
// transaction, so that other workstations read the old rows until the swap
// and a file that fails half-way changes nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Variant.h"

namespace vyr {

// One value per field of the table, in the table's field order.
using StagedRow = std::vector<Variant>;

class TableRebuild {
 public:
  // DbError TableMissing when the table does not exist.
  TableRebuild(std::shared_ptr<Database> db, std::string table);
  ~TableRebuild();
  TableRebuild(const TableRebuild&) = delete;
  TableRebuild& operator=(const TableRebuild&) = delete;

  const std::vector<FieldDef>& Fields() const { return fields_; }
  // The position of a field; DbError InvalidName when the table lacks it.
  int Column(std::string_view field) const;
  bool HasColumn(std::string_view field) const;
  StagedRow NewRow() const { return StagedRow(fields_.size()); }
  // The name of a required field the row leaves empty; empty when none.
  std::string MissingRequired(const StagedRow& row) const;

  // Writes the rows, in this order, into a fresh staging table.
  void Stage(const std::vector<StagedRow>& rows);
  // The same for count rows that fill(i, row) writes into one row buffer
  // (emptied before each), so that a large file is never held twice.
  void Stage(std::size_t count, const std::function<void(std::size_t i, StagedRow& row)>& fill);
  // In one transaction: the table's rows become the staged ones, then the
  // last rows are added (a date marker goes last), then more runs (changes
  // of other tables that belong to the same import).
  void Swap(const std::vector<StagedRow>& lastRows, const std::function<void()>& more = {});
  // Stage(count, fill), then Swap(lastRows, more). On SQLite, where a write
  // transaction locks the whole file and other connections read the rows of
  // the last commit until it ends, the rows go straight into the table in
  // the one transaction of the swap: they are written once, not twice.
  void Rebuild(std::size_t count, const std::function<void(std::size_t i, StagedRow& row)>& fill,
               const std::vector<StagedRow>& lastRows, const std::function<void()>& more = {});
  // Inside a running transaction, for a small companion table: its rows
  // become these, without staging.
  void ReplaceRows(const std::vector<StagedRow>& rows);

 private:
  std::string InsertSql(const std::string& table) const;
  void InsertRows(const std::string& table, std::size_t count,
                  const std::function<void(std::size_t i, StagedRow& row)>& fill, std::int64_t firstOrder);
  void InsertRows(const std::string& table, const std::vector<StagedRow>& rows, std::int64_t firstOrder);

  std::shared_ptr<Database> db_;
  std::string table_;
  std::string staging_;
  std::vector<FieldDef> fields_;
  bool ordered_ = false;
  std::int64_t staged_ = 0;
};

}  // namespace vyr
