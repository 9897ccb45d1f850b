// The table cursor: a table opened by name (".DB" ending ignored, "[alias]"
// prefix allowed) in a database (an alias or a folder), in the order of its
// primary key, of a named secondary index, of chosen fields, or (a table
// without a key) in its stored order.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

namespace vyr {

enum class OpenMode { Shared, Exclusive, ReadOnly };

class Table : public DataSet {
 public:
  Table() = default;
  // databaseName: an alias, a folder text, or "" for the default alias.
  explicit Table(std::string tableName, std::string databaseName = {});
  ~Table() override;

  void SetTableName(std::string name);
  const std::string& TableName() const { return tableName_; }
  void SetDatabaseName(std::string name);
  const std::string& DatabaseName() const { return databaseName_; }
  void SetOpenMode(OpenMode mode) { mode_ = mode; }
  OpenMode GetOpenMode() const { return mode_; }
  bool CanModify() const override;

  // A named secondary index ("" for the primary key or the stored order).
  void SetIndexName(std::string name);
  const std::string& IndexName() const { return indexName_; }
  // Order by these fields ("A;B") instead of an index.
  void SetIndexFieldNames(std::string fields);
  // The fields the current order uses.
  std::vector<std::string> IndexFields() const;
  // Walks the rows from the last of the chosen order to the first; set
  // before opening.
  void SetReverseOrder(bool reverse) { reverse_ = reverse; }

  // Exact match on the leading fields of the current order.
  bool FindKey(const std::vector<Variant>& values);
  // Rows whose leading order fields lie between low and high (inclusive).
  void SetRange(const std::vector<Variant>& low, const std::vector<Variant>& high);
  void CancelRange();
  // A condition of the statement that reads the rows, in the program's SQL
  // with ":name" parameters ("(`Times` % 100) > 0 and `AppDate` >= :D1"):
  // it narrows the rows whatever Filtered says; empty for none.
  void SetSqlFilter(std::string condition, std::vector<std::pair<std::string, Variant>> params = {});
  const std::string& SqlFilter() const { return sqlFilter_; }

  // This cursor shows the rows of its table whose detailFields equal the
  // masterFields of master's current row; new rows get those values.
  void SetMaster(DataSet* master, std::string detailFields, std::string masterFields);

  // The definition used by CreateTable (fields and indexes as data).
  TableDef Definition;
  // Creates the table from Definition (replacing one of the same name).
  void CreateTable();
  void DeleteTable();
  void EmptyTable();
  void RenameTable(const std::string& newName);
  bool Exists();

  // Puts the rows first .. first + n - 1 (1-based, n the size of oldRows)
  // into a new order by swapping their stored order values: the row at
  // first + k becomes the one that stood at oldRows[k]. One write per row
  // that moves, no copies. False (nothing changed) when the cursor shows
  // another order than the stored one or oldRows is no permutation of the
  // range. The cursor is read again and stands on row first.
  bool ReorderRows(int first, const std::vector<int>& oldRows);

  std::shared_ptr<Database> Db();
  const TableInfo& Info() const { return info_; }

 protected:
  void DoOpen() override;
  void DoClose() override;
  void LoadRows() override;
  void WriteInsert(std::vector<DbValue>& row, const RowData* before, const RowData* after) override;
  void WriteUpdate(const RowData& original, std::vector<DbValue>& row,
                   const std::vector<bool>& changed) override;
  void WriteDelete(const RowData& row) override;
  void LockRow(const RowData& row) override;
  void UnlockRow(const RowData& row) override;
  RowData RefetchRow(const RowData& row) override;
  bool RowStillAsRead(const RowData& row) override;
  void PrepareNewRow(std::vector<DbValue>& row) override;
  void StreamEnded() const override;

 private:
  friend class Query;
  // Opens again (a new order or range) when open.
  void Reopen();
  std::string IdentityWhere() const;
  void BindIdentity(Statement& statement, int first, const RowData& row) const;
  const std::string& FieldList() const { return fieldList_; }
  // A column of the row as the statement names it.
  std::string ColumnSql(int column) const;
  // The sort expression of a column, folded for a case-insensitive order,
  // and a value as it is compared with it.
  std::string SortExpression(int column) const;
  DbValue SortBound(int column, const DbValue& value) const;
  // " WHERE …" with conditions and those of the master link, the range, the
  // filter (as far as the engine can test it) and the cursor's own
  // condition, then " ORDER BY" the cursor's order; binds receive their
  // values in turn.
  std::string RowConditions(std::vector<std::string> conditions, std::vector<DbValue>& binds) const;
  // Whether two rows (each with at least its identity) are the same row of
  // the table, and the place of a row among the cursor's rows (-1: none).
  bool SameIdentity(const RowData& a, const RowData& b) const;
  int PlaceOfIdentity(const RowData& row) const;
  bool FindKeyOnServer(const std::vector<DbValue>& key,
                       const std::function<int(const RowData&)>& comparePrefix,
                       const std::function<std::size_t()>& search);
  void Renumber();
  void StoreBlankKeyTextsAsEmpty(std::vector<DbValue>& row) const;
  std::int64_t NextOrderValue();
  // Notes a row this cursor wrote or read (none: a delete) while the
  // connection's locked change count stood at before.
  void NoteFresh(const std::string* identity, std::int64_t before);
  std::vector<DbValue> MasterValues(bool& present) const;

  std::string tableName_;
  std::string databaseName_;
  OpenMode mode_ = OpenMode::Shared;
  std::string indexName_;
  std::string indexFieldNames_;
  bool reverse_ = false;
  std::shared_ptr<Database> db_;
  std::string table_;  // the resolved name
  TableInfo info_;
  std::vector<std::string> identSql_;
  std::string insertSql_;
  Database::KeptStatement insert_;
  std::string maxOrderSql_;
  std::string fieldList_;   // every column the cursor reads, as the statements name them
  std::string refetchSql_;  // reads one row by its identity
  // The largest order value of the table as this cursor last wrote it, true
  // while the connection's locked change count stays at orderMark_ (-1: not known).
  std::int64_t knownMaxOrder_ = 0;
  std::int64_t orderMark_ = -1;
  // The connection's locked change count when editing began (-1: none).
  std::int64_t editChangeMark_ = -1;
  // The identities of the rows this cursor wrote or read last, and the
  // connection's locked change count after (-1: none): while the count stays
  // there, only this cursor changed the table since, and those rows are as
  // it holds them. An import goes back to the rows of the line it is on.
  std::array<std::string, 16> freshRows_;
  std::size_t nextFreshRow_ = 0;
  std::int64_t freshMark_ = -1;
  DataSet* master_ = nullptr;
  std::vector<std::string> detailFields_, masterFields_;
  std::vector<Variant> pendingLow_, pendingHigh_;
  bool pendingRange_ = false;
  std::string sqlFilter_;
  std::vector<std::pair<std::string, Variant>> sqlFilterParams_;
};

}  // namespace vyr
