/*
 * Copies rows from a legacy table file, a database table or CSV lines into a target table, pair by
 * pair. TransferTableRows and TransferCSVLines read the rows and hand each one to a RunState with
 * its key values and a callback that fills the record. RunState decides whether the row is
 * appended or changes an existing one, posts it and counts the outcome. Its Open must succeed
 * before Row or Progress is called, and EndRun then closes the table and commits. A row that is
 * refused does not stop the run, and rows already posted are kept after an abort or a failed read.
 */
#include "dbadmin/transfer/TransferRun.h"

#include <map>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/LineFiles.h"
#include "common/text/QuantityTexts.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

constexpr char kCellBreak = 27;  // a line break inside a spreadsheet cell

// Presents a legacy file as a TransferSource. The field definitions are made once, in file order,
// so index i means the same column in fields_ and in the values of a row.
class LegacySource : public TransferSource {
 public:
  explicit LegacySource(std::unique_ptr<LegacyTable> table) : table_(std::move(table)) {
    for (std::size_t i = 0; i < table_->Fields().size(); ++i) fields_.push_back(LegacyFieldDef(*table_, i));
  }
  const std::vector<FieldDef>& Fields() const override { return fields_; }
  long long RowCount() override { return static_cast<long long>(table_->RowCount()); }
  bool ForEachRow(const std::function<bool(const std::vector<Variant>&)>& visit,
                  std::string& error) override {
    // One vector serves all rows and is overwritten by the next, so a visitor that needs values
    // later must copy them.
    std::vector<Variant> values(fields_.size());
    const bool ok = table_->ForEachRow([&](const LegacyRow& row) {
      for (std::size_t i = 0; i < fields_.size(); ++i) values[i] = ToVariant(fields_[i], row.Values()[i]);
      return visit(values);
    });
    if (!ok) error = table_->LastError();
    return ok;
  }

 private:
  // The target Variant follows the converted field definition, not the file's own type. Whole
  // numbers, Booleans, dates and times are all taken from value.Number; a null gives an empty
  // Variant whatever the kind.
  static Variant ToVariant(const FieldDef& field, const LegacyValue& value) {
    if (value.Null) return {};
    switch (field.Kind) {
      case FieldKind::String:
      case FieldKind::Memo: return Variant(value.Text);
      case FieldKind::Bytes: return Variant::Bytes(value.Text);
      case FieldKind::SmallInt:
      case FieldKind::Integer:
      case FieldKind::AutoInc: return Variant(static_cast<std::int64_t>(value.Number));
      case FieldKind::Boolean: return Variant(value.Number != 0);
      case FieldKind::Float:
      case FieldKind::Currency: return Variant(value.Number);
      case FieldKind::Date: return Variant::Date(value.Number);
      case FieldKind::Time: return Variant::Time(value.Number);
      case FieldKind::DateTime: return Variant::DateTime(value.Number);
    }
    return {};
  }

  std::unique_ptr<LegacyTable> table_;
  std::vector<FieldDef> fields_;
};

class DatabaseSource : public TransferSource {
 public:
  // Opening happens in the constructor and may throw; OpenDatabaseSource turns that into an error
  // text and a null pointer. The definitions are copied after Open.
  DatabaseSource(const std::string& table, const std::string& databaseName) : table_(table, databaseName) {
    table_.SetOpenMode(OpenMode::ReadOnly);
    table_.Open();
    fields_ = table_.FieldDefs();
  }
  const std::vector<FieldDef>& Fields() const override { return fields_; }
  long long RowCount() override { return table_.RecordCount(); }
  bool ForEachRow(const std::function<bool(const std::vector<Variant>&)>& visit,
                  std::string& error) override {
    std::vector<Variant> values(fields_.size());
    try {
      for (table_.First(); !table_.Eof(); table_.Next()) {
        for (std::size_t i = 0; i < fields_.size(); ++i)
          values[i] = table_.Fields(static_cast<int>(i)).Value();
        // A visitor that returns false ends the loop but the result stays true, so a run stopped
        // by the user is not taken for a failed read.
        if (!visit(values)) break;
      }
    } catch (const std::exception& e) {
      // An exception thrown by the visitor is caught here as well and is reported like a failed
      // read.
      error = Utf8ToBig5(e.what());
      return false;
    }
    return true;
  }

 private:
  Table table_;
  std::vector<FieldDef> fields_;
};

// Every line gets a line break, the last one too: "a" and "b" give "a\r\nb\r\n", and no lines give
// an empty text.
std::string TransferMemoText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A text field counts as filled only when its text is not empty. Other kinds go by null, so a
// stored 0 or false is a value and keeps an if-empty pair from writing.
bool TargetHasValue(const Field& target) {
  if (target.DataType() == FieldKind::String) return !target.AsString().empty();
  return !target.IsNull();
}

// Every memo target starts each row empty, unless the first pair that
// writes it only fills an empty memo.
void ClearMemoTargets(const std::vector<FieldPair>& pairs, DataSet& target) {
  // Holds the memos whose first pair has been seen, so that later pairs to the same memo do not
  // change the decision.
  std::map<std::string, bool> decided;
  for (const FieldPair& pair : pairs) {
    Field* field = target.FindField(pair.Target);
    if (field == nullptr || field->DataType() != FieldKind::Memo) continue;
    const std::string key = Big5UpperCase(field->FieldName());
    if (decided.count(key)) continue;
    decided[key] = true;
    // The fillers add lines to what the memo already holds. Without this clearing, an existing
    // record that is changed would keep its old text and gain the new lines after it.
    if (!pair.IfEmpty) field->Clear();
  }
}

// Runs one step and drops a std::exception from it, so a single bad value does not cost the whole
// row and the next pairs are still filled. Cancel and Close are wrapped as well, so that their
// failure does not break off the handling of an earlier one.
template <typename Assign>
void IgnoringRefusal(Assign assign) {
  try {
    assign();
  } catch (const std::exception&) {
    // A value the field does not take leaves the field as it was.
  }
}

// The first field of that name, or -1. The filler skips a pair with -1, while a key with -1
// becomes a null key value.
int SourceIndex(const std::vector<FieldDef>& fields, const std::string& name) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (SameName(fields[i].Name, name)) return static_cast<int>(i);
  return -1;
}

// Commas are taken out first, so "1,234.5" is split as "1234.5". Text before and after the number
// is dropped, and the result is 0 when SplitNumberText sets no number.
double TransferNumber(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  std::string plain;
  for (char c : text)
    if (c != ',') plain += c;
  SplitNumberText(plain, prefix, number, suffix);
  return number;
}

}  // namespace

FieldDef LegacyFieldDef(const LegacyTable& table, std::size_t index) {
  // Size is set for text and bytes alone; the other kinds keep the default of FieldDef. The
  // Paradox type decides between the whole-number kinds and between currency and float, with
  // Integer and Float for the rest.
  const LegacyField& field = table.Fields()[index];
  FieldDef def;
  def.Name = field.Name;
  switch (field.Kind) {
    case LegacyFieldKind::Text:
      def.Kind = FieldKind::String;
      def.Size = field.Size;
      break;
    case LegacyFieldKind::Memo: def.Kind = FieldKind::Memo; break;
    case LegacyFieldKind::Bytes:
      def.Kind = FieldKind::Bytes;
      def.Size = field.Size;
      break;
    case LegacyFieldKind::Integer:
      def.Kind = field.ParadoxType == ParadoxFieldType::Short     ? FieldKind::SmallInt
                 : field.ParadoxType == ParadoxFieldType::AutoInc ? FieldKind::AutoInc
                                                                  : FieldKind::Integer;
      break;
    case LegacyFieldKind::Number:
      def.Kind = field.ParadoxType == ParadoxFieldType::Currency ? FieldKind::Currency : FieldKind::Float;
      break;
    case LegacyFieldKind::Date: def.Kind = FieldKind::Date; break;
    case LegacyFieldKind::Time: def.Kind = FieldKind::Time; break;
    case LegacyFieldKind::DateTime: def.Kind = FieldKind::DateTime; break;
    case LegacyFieldKind::Boolean: def.Kind = FieldKind::Boolean; break;
  }
  // The key fields are taken to be the first ones of the file: with a key count of 2, the fields
  // at index 0 and 1 are required.
  def.Required = static_cast<int>(index) < table.KeyFieldCount();
  return def;
}

// On failure the result is null and error holds what OpenLegacyTable put there. On success the
// source owns the table.
std::unique_ptr<TransferSource> OpenLegacySource(const std::string& path, std::string& error) {
  std::unique_ptr<LegacyTable> table = OpenLegacyTable(path, error);
  if (!table) return nullptr;
  return std::make_unique<LegacySource>(std::move(table));
}

std::unique_ptr<TransferSource> OpenDatabaseSource(const std::string& table, const std::string& databaseName,
                                                   std::string& error) {
  try {
    return std::make_unique<DatabaseSource>(table, databaseName);
  } catch (const std::exception& e) {
    error = Utf8ToBig5(e.what());
    return nullptr;
  }
}

// Works through the pairs in list order on a record that is already in append or edit state; the
// caller posts it. Later pairs see what earlier ones wrote, so the order matters for append,
// if-empty and memo targets.
void FillFromSourceRecord(const std::vector<FieldDef>& sourceFields, const std::vector<Variant>& row,
                          const std::vector<FieldPair>& pairs, bool notCopyNull, DataSet& target) {
  ClearMemoTargets(pairs, target);
  std::map<int, std::size_t> memoLine;  // the next line of each memo source
  for (const FieldPair& pair : pairs) {
    const int s = SourceIndex(sourceFields, pair.Source);
    Field* t = target.FindField(pair.Target);
    // A pair naming a field that either side lacks is passed over without an error.
    if (s < 0 || t == nullptr) continue;
    const FieldKind sourceKind = sourceFields[static_cast<std::size_t>(s)].Kind;
    const Variant& value = row[static_cast<std::size_t>(s)];
    const FieldKind targetKind = t->DataType();
    // Tests the target as it stands now, including a value that an earlier pair wrote in this same
    // row.
    if (pair.IfEmpty && TargetHasValue(*t)) continue;
    if (targetKind == FieldKind::Memo) {
      // The lines already there are read back and the new ones added, so two text sources "a" and
      // "b" paired with one memo give "a\r\nb\r\n". A source that is neither text nor memo adds no
      // line.
      std::vector<std::string> lines = SplitFileLines(t->AsString());
      if (sourceKind == FieldKind::String) {
        const std::string text = value.IsNull() ? std::string() : value.AsString();
        // With notCopyNull an empty source text adds no blank line to the memo; without it the
        // blank line keeps its place.
        if (!(notCopyNull && text.empty())) lines.push_back(text);
      } else if (sourceKind == FieldKind::Memo) {
        for (const std::string& line : SplitFileLines(value.IsNull() ? std::string() : value.AsString()))
          lines.push_back(line);
      }
      IgnoringRefusal([&] { t->SetAsString(TransferMemoText(lines)); });
    } else if (sourceKind == FieldKind::Memo && targetKind == FieldKind::String) {
      const std::vector<std::string> lines =
          SplitFileLines(value.IsNull() ? std::string() : value.AsString());
      // Pairs from one memo to several text fields share this counter, and each takes the next
      // line: a memo of "x" and "y" paired with three fields gives "x", "y" and an empty text.
      std::size_t& next = memoLine[s];
      IgnoringRefusal([&] { t->SetAsString(next < lines.size() ? lines[next] : std::string()); });
      // Counted outside the guarded step, so a line that the field refuses is still used up and
      // the later fields keep their lines. A pair skipped by the if-empty test above uses none.
      ++next;
    } else if (sourceKind == FieldKind::Date && targetKind == FieldKind::String) {
      // A null date, or one not above 0, leaves the target text as it was instead of clearing it.
      if (!value.IsNull() && value.AsDateTime() > 0)
        IgnoringRefusal([&] { t->SetAsString(FormatDateTokens(pair.DatePattern, value.AsDateTime())); });
    } else if (sourceKind == FieldKind::String && targetKind == FieldKind::String && pair.Append) {
      IgnoringRefusal(
          [&] { t->SetAsString(t->AsString() + (value.IsNull() ? std::string() : value.AsString())); });
    } else if (sourceKind == FieldKind::String && targetKind == FieldKind::Date) {
      TDateTime date = 0;
      // A text that is no date leaves the target date unchanged.
      if (!value.IsNull() && ParseDateText(value.AsString(), date))
        IgnoringRefusal([&] { t->SetAsDateTime(date); });
    } else {
      // The remaining combinations. A null clears the target; text for a number field goes through
      // TransferNumber first, and the cast for whole numbers drops the fraction, so "1,234.9" is
      // stored as 1234.
      IgnoringRefusal([&] {
        if (value.IsNull())
          t->Clear();
        else if (targetKind == FieldKind::String)
          t->SetAsString(value.AsString());
        else if (IsIntegerKind(targetKind) && value.GetKind() == Variant::Kind::Text)
          t->SetAsInteger(static_cast<std::int64_t>(TransferNumber(value.AsString())));
        else if (IsFloatKind(targetKind) && value.GetKind() == Variant::Kind::Text)
          t->SetAsFloat(TransferNumber(value.AsString()));
        else
          t->SetValue(value);
      });
    }
  }
}

// The counterpart of FillFromSourceRecord for a line of text: the source has no types, so the kind
// of the target alone decides how a cell is read.
void FillFromCSVLine(const std::string& line, const std::vector<FieldPair>& pairs, bool notCopyNull,
                     DataSet& target) {
  ClearMemoTargets(pairs, target);
  for (const FieldPair& pair : pairs) {
    const int column = ColumnNumber(pair.Source);
    Field* t = target.FindField(pair.Target);
    // ColumnNumber gives 0 for a source without a usable number, and such a pair is skipped like
    // one whose target is missing.
    if (column <= 0 || t == nullptr) continue;
    std::string value = GetCSVField(line, column);
    if (pair.IfEmpty && TargetHasValue(*t)) continue;
    const FieldKind kind = t->DataType();
    IgnoringRefusal([&] {
      if (kind == FieldKind::Memo) {
        std::string text;
        // Each cell break becomes a real line break, so one cell can bring several memo lines.
        for (char c : value) text += c == kCellBreak ? std::string("\r\n") : std::string(1, c);
        // Leaves the lambda, which ends this pair only; the loop goes on with the next.
        if (notCopyNull && text.empty()) return;
        std::vector<std::string> lines = SplitFileLines(t->AsString());
        lines.push_back(text);
        t->SetAsString(TransferMemoText(lines));
      } else if (kind == FieldKind::String) {
        // A text field takes the cell up to its first break. Without a break, find gives npos and
        // the cell stays whole.
        value = value.substr(0, value.find(kCellBreak));
        t->SetAsString(pair.Append ? t->AsString() + value : value);
      } else if (!value.empty()) {
        // Reached for a cell that is not empty; an empty one leaves number, date and time fields
        // as they were.
        TDateTime date = 0, time = 0;
        if (kind == FieldKind::Date) {
          if (ParseDateText(value, date)) t->SetAsDateTime(date);
        } else if (IsIntegerKind(kind)) {
          t->SetAsInteger(static_cast<std::int64_t>(TransferNumber(value)));
        } else if (IsFloatKind(kind)) {
          t->SetAsFloat(TransferNumber(value));
        } else if (kind == FieldKind::Time) {
          if (ParseTimeText(value, time)) t->SetAsDateTime(time);
        } else if (kind == FieldKind::DateTime) {
          // Needs a date, a blank and a time: "2024/01/02 10:30" is split at the first blank and
          // both halves must parse, or the field stays unchanged. A TDateTime holds days with the
          // time as a fraction, so the sum is the moment: a date plus 0.5 is noon of that day.
          const std::size_t blank = value.find(' ');
          if (blank != std::string::npos && ParseDateText(Trim(value.substr(0, blank)), date) &&
              ParseTimeText(Trim(value.substr(blank + 1)), time))
            t->SetAsDateTime(date + time);
        }
      }
    });
  }
}

namespace {

// What the run does with each row: fill a record by a filler, matching by
// the key pairs or the primary key.
class RunState {
 public:
  // Only a reference to the options is kept, so they must outlive the run. The pair texts are
  // parsed once here and not again for each row.
  RunState(const std::string& target, const std::string& targetDb, const TableTransferOptions& options)
      : options_(options), table_(target, targetDb) {
    pairs_ = ParsePairs(options.FieldPairs);
    keys_ = ParsePairs(options.KeyPairs);
  }

  // Two separate try blocks let the caller tell a target that could not be emptied from one that
  // could not be opened. After a false result the run must not go on.
  bool Open(TableTransferResult& result) {
    table_.SetOpenMode(OpenMode::Exclusive);
    try {
      db_ = table_.Db();
      // Emptying comes before the first transaction of the run, so a later failure does not bring
      // the old rows back.
      if (options_.EmptyFirst) table_.EmptyTable();
    } catch (const std::exception& e) {
      result.Kind = TableTransferResult::End::NotEmptied;
      result.FirstError = Utf8ToBig5(e.what());
      return false;
    }
    try {
      table_.Open();
      // Joins the primary key for Locate: the fields "A" and "B" give "A;B". It stays empty for a
      // table without a key.
      for (const std::string& field : table_.Info().KeyFields)
        keyFields_ += (keyFields_.empty() ? "" : ";") + field;
      Begin();
      return true;
    } catch (const std::exception& e) {
      result.Kind = TableTransferResult::End::TargetBusy;
      result.FirstError = Utf8ToBig5(e.what());
      // Closes what was opened. If the transaction was not started, the Commit inside finds its
      // flag unset and does nothing.
      Finish();
      return false;
    }
  }

  // Writes one row: keyValues empty for an append. A row the target
  // refuses is cancelled and counted; the run goes on.
  void Row(const std::vector<Variant>& keyValues, const std::function<void(DataSet&)>& fill,
           TableTransferResult& result) {
    // Counts every row handed in, also one that is later skipped or refused, so Rows can exceed
    // Written plus Failed.
    ++result.Rows;
    if (keys_.empty()) {
      AppendRow(fill, result);
      return;
    }
    try {
      std::string fields;
      for (const FieldPair& key : keys_) fields += (fields.empty() ? "" : ";") + key.Target;
      // The targets of the key pairs are joined in the same order as keyValues was built; the two
      // lists must match one to one. When several records fit, just the one Locate stops at is
      // changed.
      if (table_.Locate(fields, keyValues)) {
        table_.Edit();
      } else if (options_.AddNew) {
        table_.Append();
      } else {
        // No match and AddNew is off: the row is left out and counts neither as written nor as
        // failed.
        return;
      }
      fill(table_);
    } catch (const std::exception& e) {
      // Brings the table out of edit or append state before the next row. Locate may have failed
      // before either began, hence the guard around Cancel.
      IgnoringRefusal([&] { table_.Cancel(); });
      RowFailed(Utf8ToBig5(e.what()), result);
      return;
    }
    // Outside the try block, so a refusal at the post goes to Refused, which asks nothing, and not
    // to RowFailed.
    Post(result);
  }

  bool Progress(long long row, long long total) {
    // What was posted so far stays, whatever comes after.
    Commit();
    // Begun again before the callback is asked, so a transaction is open whether the run goes on
    // or stops; Finish commits it.
    Begin();
    return !options_.Progress || options_.Progress(row, total);
  }

  void Finish() {
    IgnoringRefusal([&] { table_.Close(); });
    Commit();
    if (db_) db_->ForgetSchema();
  }

  const std::vector<FieldPair>& Pairs() const { return pairs_; }
  const std::vector<FieldPair>& Keys() const { return keys_; }
  const TableTransferOptions& Options() const { return options_; }

 private:
  // Rows are posted one by one; a transaction only gathers the posts
  // between two progress points into one write.
  void Begin() {
    db_->StartTransaction(true);
    // Set after the start has succeeded, so a failed start leaves nothing for Commit to end.
    inTransaction_ = true;
  }

  void Commit() {
    if (!inTransaction_) return;
    // Cleared before the commit, so if that throws, a later Finish does not try to commit the same
    // transaction again.
    inTransaction_ = false;
    db_->Commit();
  }

  // A row appended; one whose key is there already changes the row of that key.
  void AppendRow(const std::function<void(DataSet&)>& fill, TableTransferResult& result) {
    try {
      table_.Append();
      fill(table_);
      table_.Post();
      ++result.Written;
      return;
    } catch (const DbError& error) {
      // Only a key violation in a table with a primary key leads on to changing the existing row;
      // any other refusal ends the row here.
      if (error.Kind() != DbErrorKind::KeyViolation || keyFields_.empty()) {
        Refused(Utf8ToBig5(error.what()), result);
        return;
      }
    } catch (const std::exception& e) {
      Refused(Utf8ToBig5(e.what()), result);
      return;
    }
    try {
      // The key is read from the new record before Cancel discards it.
      std::vector<Variant> key;
      for (const std::string& field : table_.Info().KeyFields)
        key.push_back(table_.FieldByName(field).Value());
      table_.Cancel();
      if (!table_.Locate(keyFields_, key)) {
        Refused("", result);
        return;
      }
      table_.Edit();
      // The filler runs a second time, now on the existing record, so if-empty and append pairs
      // work on its old values. Two source rows with the same key thus leave one record, with
      // Written counting 2.
      fill(table_);
    } catch (const std::exception& e) {
      Refused(Utf8ToBig5(e.what()), result);
      return;
    }
    Post(result);
  }

  void Post(TableTransferResult& result) {
    try {
      table_.Post();
      // Reached only when the post did not throw, so Written counts rows the table took.
      ++result.Written;
    } catch (const std::exception& e) {
      Refused(Utf8ToBig5(e.what()), result);
    }
  }

  // A row the target did not take: cancelled and counted without a word.
  void Refused(const std::string& why, TableTransferResult& result) {
    IgnoringRefusal([&] { table_.Cancel(); });
    // The old count is tested, so the reason of the first failure is kept and later ones only add
    // to the number.
    if (result.Failed++ == 0) result.FirstError = why;
  }

  // A key run's row that failed before its post: counted, and told unless
  // the user chose to be asked no more.
  void RowFailed(const std::string& why, TableTransferResult& result) {
    if (result.Failed++ == 0) result.FirstError = why;
    // Once the user has chosen yes to all, further failures of the run are still counted but no
    // longer shown.
    if (!askOnFailure_) return;
    const std::string message = "寫入目的資料庫時失敗 !"_b5 + "\r\n\r\n" + why;
    if (options_.RowFailed)
      askOnFailure_ = options_.RowFailed(message);
    else
      askOnFailure_ = ShowMessageBox(message, mtError, mbYes | mbYesToAll) != mrYesToAll;
  }

  bool askOnFailure_ = true;
  const TableTransferOptions& options_;
  Table table_;
  std::shared_ptr<Database> db_;
  bool inTransaction_ = false;
  std::vector<FieldPair> pairs_, keys_;
  std::string keyFields_;
};

// Ends a run, keeping every row posted; rows the target refused make its
// report.
void EndRun(RunState& state, TableTransferResult& result) {
  // A stopped run that also had refused rows is reported by their number, not as an abort. A
  // failed read keeps its own kind.
  if (result.Failed > 0 &&
      (result.Kind == TableTransferResult::End::Done || result.Kind == TableTransferResult::End::Aborted))
    result.Kind = TableTransferResult::End::Refused;
  state.Finish();
}

}  // namespace

TableTransferResult TransferTableRows(TransferSource& source, const std::string& target,
                                      const std::string& targetDb, const TableTransferOptions& options) {
  TableTransferResult result;
  RunState state(target, targetDb, options);
  // Open has already closed what it had opened, so EndRun is not needed on this path.
  if (!state.Open(result)) return result;
  const long long total = source.RowCount();
  const long long step = TransferProgressStep(total);
  std::vector<int> keyIndexes;
  // The key fields are looked up once, before the first row, and keep the order of the key pairs,
  // as Row expects.
  for (const FieldPair& key : state.Keys()) keyIndexes.push_back(SourceIndex(source.Fields(), key.Source));
  std::string error;
  long long count = 0;
  const bool read = source.ForEachRow(
      [&](const std::vector<Variant>& row) {
        // Tested before the row is written: 7000 rows give a step of 2, so at row 4 the rows 1 to
        // 3 are committed, and an abort there leaves row 4 out.
        if (++count % step == 0 && !state.Progress(count, total)) {
          result.Kind = TableTransferResult::End::Aborted;
          return false;
        }
        std::vector<Variant> keys;
        // Key values are compared as text whatever the source type; a key whose source field is
        // missing is passed as null.
        for (int index : keyIndexes)
          keys.push_back(index < 0 ? Variant() : Variant(row[static_cast<std::size_t>(index)].AsString()));
        state.Row(
            keys,
            [&](DataSet& record) {
              // May run twice for one row, when AppendRow turns to the existing record, so it
              // reads the row without changing it.
              FillFromSourceRecord(source.Fields(), row, state.Pairs(), options.NotCopyNull, record);
            },
            result);
        return true;
      },
      error);
  if (!read) {
    // Replaces an earlier first refusal with the reading error; the count of failed rows stays in
    // the result.
    result.Kind = TableTransferResult::End::SourceFailed;
    result.FirstError = error;
  }
  EndRun(state, result);
  return result;
}

// Every line given is treated as a row, the first one included, so a header line must be taken out
// beforehand.
TableTransferResult TransferCSVLines(const std::vector<std::string>& lines, const std::string& target,
                                     const std::string& targetDb, const TableTransferOptions& options) {
  TableTransferResult result;
  RunState state(target, targetDb, options);
  if (!state.Open(result)) return result;
  const long long total = static_cast<long long>(lines.size());
  const long long step = TransferProgressStep(total);
  long long count = 0;
  for (const std::string& line : lines) {
    if (++count % step == 0 && !state.Progress(count, total)) {
      result.Kind = TableTransferResult::End::Aborted;
      break;
    }
    std::vector<Variant> keys;
    for (const FieldPair& key : state.Keys()) {
      const int column = ColumnNumber(key.Source);
      // A key without a column number becomes an empty text here, where TransferTableRows passes a
      // null for a missing field.
      keys.push_back(Variant(column > 0 ? GetCSVField(line, column) : std::string()));
    }
    state.Row(
        keys, [&](DataSet& record) { FillFromCSVLine(line, state.Pairs(), options.NotCopyNull, record); },
        result);
  }
  EndRun(state, result);
  return result;
}

// Shows one message for the way the run ended. The first error text is added only when the target
// could not be opened or the source failed; for refused rows the number is shown.
void ReportTransfer(const TableTransferResult& result) {
  switch (result.Kind) {
    case TableTransferResult::End::Done: ShowMessageBox("執行完畢。"_b5, mtInformation, mbOK); break;
    case TableTransferResult::End::Aborted:
      ShowMessageBox("由使用者中止執行。"_b5, mtInformation, mbOK);
      break;
    case TableTransferResult::End::Refused:
      ShowMessageBox("有 "_b5 + std::to_string(result.Failed) + " 筆資料有誤，沒有匯入 !"_b5, mtConfirmation,
                     mbOK);
      break;
    case TableTransferResult::End::NotEmptied:
      ShowMessageBox("無法清空目的資料庫，可能另有人正在使用 !"_b5, mtError, mbOK);
      break;
    case TableTransferResult::End::TargetBusy:
      ShowMessageBox("無法開啟目的資料庫，可能另有人正在使用 !"_b5 + "\r\n" + result.FirstError, mtError,
                     mbOK);
      break;
    case TableTransferResult::End::SourceFailed: ShowMessageBox(result.FirstError, mtError, mbOK); break;
  }
}

}  // namespace vyr
