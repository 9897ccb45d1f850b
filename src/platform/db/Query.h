// The SQL cursor: a statement with :name parameters, run as a result cursor
// (Open) or for its effect (ExecSQL). A "SELECT * FROM t ..." on one table
// with RequestLive gives an editable result, written back by the table's
// row identity. DDL runs through the same call; an ALTER TABLE is carried
// out action by action with the layer's column types.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace vyr {

class Param {
 public:
  explicit Param(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  const Variant& Value() const { return value_; }
  void SetValue(Variant value) { value_ = std::move(value); }
  void SetAsString(const std::string& text) { value_ = Variant(text); }
  void SetAsInteger(std::int64_t value) { value_ = Variant(value); }
  void SetAsFloat(double value) { value_ = Variant(value); }
  void SetAsBoolean(bool value) { value_ = Variant(value); }
  void SetAsDate(TDateTime value) { value_ = Variant::Date(value); }
  void SetAsTime(TDateTime value) { value_ = Variant::Time(value); }
  void SetAsDateTime(TDateTime value) { value_ = Variant::DateTime(value); }
  void Clear() { value_ = Variant(); }

 private:
  std::string name_;
  Variant value_;
};

class Query : public DataSet {
 public:
  // databaseName: an alias, a folder text, or "" for the default alias.
  explicit Query(std::string databaseName = {});
  ~Query() override;

  void SetDatabaseName(std::string name);
  const std::string& DatabaseName() const { return databaseName_; }
  // The statement text; lines added with AddSQL are joined with CR LF.
  void SetSQL(std::string text);
  void AddSQL(const std::string& line);
  void ClearSQL() { SetSQL({}); }
  const std::string& SQL() const { return sql_; }
  // A parameter the text names; DbError InvalidName for any other name.
  Param& ParamByName(const std::string& name);
  std::vector<Param>& Params() { return params_; }

  void SetRequestLive(bool live) { requestLive_ = live; }
  bool RequestLive() const { return requestLive_; }
  // True when the open result is editable.
  bool CanModify() const override { return live_ != nullptr && requestLive_; }
  // A result of one table (ordered, without LIMIT), editable with
  // RequestLive or read only without, read as the cursor moves on rather
  // than all at Open: on a server a page at a time, in the statement's order
  // with the row's identity last. A write through the connection reads it to
  // the end first. Set before opening.
  void SetStreamed(bool streamed) { streamed_ = streamed; }

  // Runs a statement that returns no rows.
  void ExecSQL();
  std::int64_t RowsAffected() const { return rowsAffected_; }

  std::shared_ptr<Database> Db();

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
  void StreamEnded() const override;

 private:
  // The statement of a streamed result, or null when this one is read at once.
  std::unique_ptr<Statement> StreamStatement();
  std::unique_ptr<Statement> PrepareBound(const std::string& sql);
  std::string LiveSql();

  std::string databaseName_;
  std::string sql_;
  std::vector<Param> params_;
  bool requestLive_ = false;
  bool streamed_ = false;
  std::shared_ptr<Database> db_;
  std::unique_ptr<Table> live_;
  std::string runSql_;
  std::int64_t rowsAffected_ = 0;
};

}  // namespace vyr
