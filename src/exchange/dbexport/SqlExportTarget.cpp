// The database-table target of an export: a table of an outside database
// reached through its alias. Every value is a bound parameter; the field
// names in the statements are those the table itself reports, so nothing a
// user typed reaches the SQL text but a checked table name.
#include <cmath>
#include <cstdlib>

#include "exchange/dbexport/ExportTarget.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// A record field the table has, with the table's own column.
struct BoundColumn {
  // Points into the record handed to Bind, so a BoundColumn must not outlive that record.
  const ExportRecordField* Field = nullptr;
  FieldDef Column;
  bool AsKey = false;  // a null key is written as blank text or 0
};

// Converts the value to the kind of the table's column, not of the format's field. On false the
// parameter has not been set, and the caller decides whether to drop the field, append the record
// or report an error.
bool BindExportValue(Param& param, const BoundColumn& bound, bool asKey) {
  const ExportRecordField& field = *bound.Field;
  const FieldDef& column = bound.Column;
  const bool textValue = field.Kind == ExportValueKind::Text || field.Kind == ExportValueKind::Memo;
  if (field.Value.Null && !asKey) {
    param.Clear();
    return true;
  }
  if (IsTextKind(column.Kind)) {
    std::string text = field.Value.Null ? std::string() : ExportValueText(field);
    // Only String columns with a known size are cut; other text kinds get the whole text.
    if (column.Kind == FieldKind::String && column.Size > 0)
      text = FitExportText(text, static_cast<std::size_t>(column.Size));
    param.SetAsString(text);
    return true;
  }
  double number = field.Value.Null ? 0 : field.Value.Number;
  if (textValue && !field.Value.Null) {
    // Blank text is handled before the date test below, so a blank date becomes NULL instead of
    // being refused.
    if (field.Value.Text.empty()) {
      if (asKey) {
        number = 0;
      } else {
        param.Clear();
        return true;
      }
    } else if (IsDateKind(column.Kind)) {
      return false;
    } else {
      char* end = nullptr;
      number = std::strtod(field.Value.Text.c_str(), &end);
      // The number must use up the whole text: "12.5" is taken, "12kg" is not.
      if (end == nullptr || *end != '\0') return false;
    }
  }
  if (IsIntegerKind(column.Kind)) {
    // The limit lies just under the largest 64-bit integer, about 9.22e18, beyond which llround
    // has no defined result. 1e19 is refused; 2.5 is rounded to 3 and -2.5 to -3.
    if (!std::isfinite(number) || std::fabs(number) > 9.2e18) return false;
    param.SetAsInteger(std::llround(number));
  } else if (column.Kind == FieldKind::Date) {
    param.SetAsDate(number);
  } else if (column.Kind == FieldKind::Time) {
    param.SetAsTime(number);
  } else if (column.Kind == FieldKind::DateTime) {
    param.SetAsDateTime(number);
  } else {
    param.SetAsFloat(number);
  }
  return true;
}

// Every call runs its own Query on the alias, and the only state kept between calls is columns_,
// filled by Open. Statements name their values :V0, :V1 and so on and their key conditions :K0,
// :K1, so the builders and the binding loops must number the same lists in the same order.
class SqlExportTarget : public ExportTarget {
 public:
  SqlExportTarget(std::string alias, ExportTargetKind kind, std::string table,
                  std::vector<ExportFormatField> fields, std::string formatCode, std::string formatTable)
      : alias_(std::move(alias)),
        kind_(kind),
        table_(std::move(table)),
        fields_(std::move(fields)),
        formatCode_(std::move(formatCode)),
        formatTable_(std::move(formatTable)) {}

  // The settings are checked before connecting, and a missing table is created before anything is
  // read from it. Until columns_ is filled by the last step, Bind finds no column and Post would
  // return true without writing.
  bool Open(bool clearFirst) override {
    if (alias_.empty()) return Fail("匯出資料至資料庫時，\r\n沒有設定資料庫名稱 !"_b5);
    if (table_.empty()) return Fail("匯出資料至資料庫時，\r\n沒有設定資料表名稱 !"_b5);
    if (ExportTableNameParts(kind_, table_).empty())
      return Fail("資料表名稱 ["_b5 + table_ + "] 不正確 !"_b5);
    std::shared_ptr<Database> db;
    try {
      // This query is never run; it only obtains the connection, so that a failure here can be
      // told as a connection failure apart from later errors.
      Query probe(alias_);
      db = probe.Db();
    } catch (const std::exception& error) {
      return FailToConnect("匯出資料至資料庫時，\r\n連接至資料庫 ["_b5 + alias_ + "] 失敗 !"_b5 + "\r\n" +
                           error.what());
    }
    bool exists = false;
    try {
      exists = db->TableExists(ExportTableBaseName(kind_, table_));
    } catch (const std::exception& error) {
      return Fail("檢查資料表 ["_b5 + table_ + "] 是否存在時發生錯誤 !"_b5 + "\r\n" + error.what());
    }
    if (!exists && !Create()) return false;
    try {
      if (clearFirst) Run("DELETE FROM " + QuotedTable(), {});
    } catch (const std::exception& error) {
      return Fail("清空資料表 ["_b5 + table_ + "] 失敗 !"_b5 + "\r\n" + error.what());
    }
    try {
      // Comes before Describe because Create may just have changed the table.
      db->ForgetSchema();
      columns_ = db->Describe(ExportTableBaseName(kind_, table_)).Fields;
    } catch (const std::exception& error) {
      return Fail("開啟資料表 ["_b5 + table_ + "] 失敗 !"_b5 + "\r\n" + error.what());
    }
    return true;
  }

  // Deletes all rows that match the leading fields. A null in a non-text key column is searched
  // for as NULL here, whereas Post searches for 0. A key value that cannot be bound is an error,
  // not a reason to go on.
  bool DeleteByKey(const ExportRecord& record, int leadingFields) override {
    const std::vector<BoundColumn> bound = Bind(record);
    const std::vector<BoundColumn> key(bound.begin(), bound.begin() + Leading(bound, leadingFields));
    // Without conditions the statement would empty the whole table.
    if (key.empty()) return true;
    Query query(alias_);
    query.SetSQL("DELETE FROM " + QuotedTable() + Where(key, true));
    if (!BindWhere(query, key, true)) return Fail(ValueError());
    return Execute(query);
  }

  // A key that cannot be bound is not located (the record is appended); a
  // value that does not fit its column leaves that field out.
  bool Post(const ExportRecord& record, int keyFields) override {
    std::vector<BoundColumn> bound = Bind(record);
    if (bound.empty()) return true;
    // A copy of its own, because the passes below may drop fields from bound while the conditions
    // must keep the full key.
    const std::vector<BoundColumn> key(bound.begin(), bound.begin() + Leading(bound, keyFields));
    // Key columns are written with blank text or 0 instead of NULL. The search below compares a
    // null number with 0, so a record stored with NULL there would not be found by the next Post
    // with the same key.
    for (std::size_t i = 0; i < key.size(); ++i) bound[i].AsKey = true;
    bool found = false;
    if (!key.empty()) {
      Query count(alias_);
      count.SetSQL("SELECT COUNT(*) AS " + Quote("N") + " FROM " + QuotedTable() + Where(key, false));
      try {
        found = BindWhere(count, key, false);
        if (found) {
          count.Open();
          // Any count but 0 leads to an UPDATE, which changes all the rows that match and not just
          // one.
          found = count.Fields(0).AsString() != "0";
        }
      } catch (const std::exception&) {
        found = false;  // positioning failed: the record is appended
      }
    }
    Query write(alias_);
    // Written with every field first; when some value does not fit, once
    // more without those fields.
    for (int pass = 0; pass < 2; ++pass) {
      // The statement is built anew in each pass because the parameter numbers follow the list. If
      // the second of three fields does not fit, the next pass writes the other two as :V0 and
      // :V1.
      write.SetSQL(found ? UpdateSql(bound, key) : InsertSql(bound));
      std::vector<BoundColumn> fitting;
      // The key mark is read from the field itself and not from its position, which shifts once a
      // field has been dropped.
      for (std::size_t i = 0; i < bound.size(); ++i)
        if (BindExportValue(write.ParamByName("V" + std::to_string(i)), bound[i], bound[i].AsKey))
          fitting.push_back(bound[i]);
      if (fitting.size() == bound.size()) break;
      bound = std::move(fitting);
      if (bound.empty()) return true;
    }
    // The key is bound after the passes, since each SetSQL replaces the statement it belongs to.
    // The result needs no test: found is true only if the same key was already bound for the
    // count.
    if (found) BindWhere(write, key, false);
    return Execute(write);
  }

  // Each record was sent when it was posted, so nothing is left to write.
  bool Close() override { return true; }

 private:
  // The first statement is the drop and the last one the create. The errors found while building
  // them are joined and told together, and then nothing is sent.
  bool Create() {
    const ExportTableStatements statements = BuildExportTableStatements(kind_, table_, fields_);
    if (!statements.Ok()) {
      std::string errors;
      for (const std::string& error : statements.Errors) errors += (errors.empty() ? "" : "\r\n") + error;
      return Fail(errors);
    }
    // A failed drop is told and the create is still sent; the table counts
    // as not created.
    std::string dropError;
    try {
      Run(statements.Statements.front().Text, statements.Statements.front().Values);
    } catch (const std::exception& error) {
      dropError = "JRWData:刪除資料庫時發生錯誤 !"_b5 + "\r\nCode:" + formatCode_ +
                  "\r\nType:" + std::to_string(static_cast<int>(kind_)) + "\r\nDatabase:" + alias_ +
                  "\r\nJRWAlias:" + alias_ + "\r\nJRWFile:" + table_ + "\r\nDBName:" + formatTable_ +
                  "\r\n\r\n" + error.what();
    }
    try {
      Run(statements.Statements.back().Text, statements.Statements.back().Values);
    } catch (const std::exception& error) {
      const std::string created = "JRWData:建立 "_b5 +
                                  (kind_ == ExportTargetKind::MSSQL ? "MSSQL" : "MySQL") +
                                  " 資料庫時發生錯誤 !"_b5 + "\r\n\r\n" + error.what();
      return Fail(dropError.empty() ? created : dropError + "\r\n" + created);
    }
    if (!dropError.empty()) return Fail(dropError);
    return true;
  }

  // Binds the values by position, as text. Errors leave as exceptions, so each caller can add its
  // own message.
  void Run(const std::string& sql, const std::vector<std::string>& values) {
    Query query(alias_);
    query.SetSQL(sql);
    for (std::size_t i = 0; i < values.size() && i < query.Params().size(); ++i)
      query.Params()[i].SetAsString(values[i]);
    query.ExecSQL();
  }

  bool Execute(Query& query) {
    try {
      query.ExecSQL();
      return true;
    } catch (const std::exception& error) {
      return Fail("寫入資料表 ["_b5 + table_ + "] 失敗 !"_b5 + "\r\n" + error.what());
    }
  }

  // For fields A and B with key A this gives SET A = :V0, B = :V1 WHERE (A = :K0), with the names
  // quoted. A key column occurs twice, which is why its two parameters have different prefixes.
  std::string UpdateSql(const std::vector<BoundColumn>& bound, const std::vector<BoundColumn>& key) const {
    std::string sql = "UPDATE " + QuotedTable() + " SET ";
    for (std::size_t i = 0; i < bound.size(); ++i)
      sql += (i ? ", " : "") + Quote(bound[i].Column.Name) + " = :V" + std::to_string(i);
    return sql + Where(key, false);
  }

  // Names and placeholders grow in one loop, so the third column always stands against :V2.
  std::string InsertSql(const std::vector<BoundColumn>& bound) const {
    std::string names;
    std::string values;
    for (std::size_t i = 0; i < bound.size(); ++i) {
      names += (i ? ", " : "") + Quote(bound[i].Column.Name);
      values += (i ? ", " : "") + std::string(":V") + std::to_string(i);
    }
    return "INSERT INTO " + QuotedTable() + " (" + names + ") VALUES (" + values + ")";
  }

  std::string Quote(const std::string& name) const { return QuoteExportIdentifier(kind_, name); }
  std::string QuotedTable() const { return QuoteExportTableName(kind_, table_); }

  // The record's fields that the table has, in the record's order.
  std::vector<BoundColumn> Bind(const ExportRecord& record) const {
    std::vector<BoundColumn> bound;
    for (const ExportRecordField& field : record.Fields()) {
      for (const FieldDef& column : columns_) {
        if (Big5SameText(column.Name, field.Name)) {
          bound.push_back({&field, column});
          break;
        }
      }
    }
    return bound;
  }

  // Keeps the key within the list: a negative count gives 0, and 5 for three bound fields gives 3.
  static std::size_t Leading(const std::vector<BoundColumn>& bound, int count) {
    return std::min(bound.size(), static_cast<std::size_t>(count < 0 ? 0 : count));
  }

  // Conditions on the key columns. A key that is blank text also matches a
  // null, since an empty text is kept as null.
  std::string Where(const std::vector<BoundColumn>& key, bool nullStaysNull) const {
    // With nullStaysNull, as in DeleteByKey, a null number becomes IS NULL; without it, as in
    // Post, it becomes a comparison with a parameter that BindWhere sets to 0. Conditions that
    // test for NULL use no parameter but still count, so with a blank text first and a number
    // second only :K1 appears.
    std::string where;
    for (std::size_t i = 0; i < key.size(); ++i) {
      const std::string name = Quote(key[i].Column.Name);
      const ExportValue& value = key[i].Field->Value;
      const bool blankText =
          IsTextKind(key[i].Column.Kind) && (value.Null || ExportValueText(*key[i].Field).empty());
      std::string condition;
      if (value.Null && nullStaysNull && !IsTextKind(key[i].Column.Kind)) {
        condition = "(" + name + " IS NULL)";
      } else if (blankText) {
        condition = "((" + name + " IS NULL) OR (" + name + " = ''))";
      } else {
        condition = "(" + name + " = :K" + std::to_string(i) + ")";
      }
      where += (i ? " AND " : " WHERE ") + condition;
    }
    return where;
  }

  // Must get the same key and the same nullStaysNull as the Where call that built the statement,
  // or null keys are bound differently from what the conditions expect.
  bool BindWhere(Query& query, const std::vector<BoundColumn>& key, bool nullStaysNull) const {
    for (std::size_t i = 0; i < key.size(); ++i) {
      const std::string name = "K" + std::to_string(i);
      bool named = false;
      for (const Param& param : query.Params()) named = named || param.Name() == name;
      // Conditions for null or blank keys have no placeholder, so there is nothing to bind for
      // them.
      if (!named) continue;
      if (!BindExportValue(query.ParamByName(name), key[i], !nullStaysNull)) return false;
    }
    return true;
  }

  std::string ValueError() const { return "鍵值的資料無法放入資料表 ["_b5 + table_ + "] !"; }

  std::string alias_;
  ExportTargetKind kind_;
  std::string table_;
  std::vector<ExportFormatField> fields_;
  // This and formatTable_ serve only the message about a failed drop.
  std::string formatCode_;
  std::string formatTable_;
  std::vector<FieldDef> columns_;
};

}  // namespace

// Only stores the settings; names are checked and the connection is made in Open.
std::unique_ptr<ExportTarget> MakeSqlExportTarget(const std::string& alias, ExportTargetKind kind,
                                                  const std::string& table,
                                                  const std::vector<ExportFormatField>& fields,
                                                  const std::string& formatCode,
                                                  const std::string& formatTable) {
  return std::make_unique<SqlExportTarget>(alias, kind, table, fields, formatCode, formatTable);
}

}  // namespace vyr
