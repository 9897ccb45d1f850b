// The run of the advanced table transfer: rows of a table or lines of a
// spreadsheet copied into a target table along the field pairs, appended or
// matched by key pairs, each row posted by itself. A row the target refuses
// is cancelled and counted, and the run goes on; a stopped run keeps the
// rows it posted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbadmin/transfer/TransferPairs.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Variant.h"

namespace vyr {

class DataSet;
class LegacyTable;
class Table;

// A table source read row by row: its fields and, per row, one value per
// field in field order.
class TransferSource {
 public:
  virtual ~TransferSource() = default;
  virtual const std::vector<FieldDef>& Fields() const = 0;
  virtual long long RowCount() = 0;
  // False when a row could not be read (error says why).
  virtual bool ForEachRow(const std::function<bool(const std::vector<Variant>&)>& visit,
                          std::string& error) = 0;
};

// A Paradox or dBASE file; a table of a database ("[alias]table" or a name
// in databaseName). nullptr with the reason when it cannot be opened.
std::unique_ptr<TransferSource> OpenLegacySource(const std::string& path, std::string& error);
std::unique_ptr<TransferSource> OpenDatabaseSource(const std::string& table, const std::string& databaseName,
                                                   std::string& error);
// The program's field definition of a legacy field.
FieldDef LegacyFieldDef(const LegacyTable& table, std::size_t index);

struct TableTransferOptions {
  std::vector<std::string> FieldPairs;  // the pair entries with their marks
  std::vector<std::string> KeyPairs;    // empty: append every row
  bool AddNew = false;                  // key mode: append rows whose key is missing
  bool EmptyFirst = false;              // empty the target inside the run
  bool NotCopyNull = false;             // an empty text adds no memo line
  // Progress: (row, total); false stops the run.
  std::function<bool(long long row, long long total)> Progress;
  // A key run's row that failed otherwise than by its post ("寫入目的資料庫時
  // 失敗 !" and the reason): false asks no more for the rest of the run.
  // Unset: asked through the message box with Yes and Yes to all.
  std::function<bool(const std::string& message)> RowFailed;
};

struct TableTransferResult {
  enum class End { Done, Aborted, Refused, NotEmptied, TargetBusy, SourceFailed } Kind = End::Done;
  long long Rows = 0;     // rows read
  long long Written = 0;  // rows appended or changed
  long long Failed = 0;   // rows the target refused
  std::string FirstError;
};

// The runs. The target table is emptied when asked and opened exclusively
// by the run; the rows posted are committed at each progress point and at
// the end, also of a stopped run.
TableTransferResult TransferTableRows(TransferSource& source, const std::string& target,
                                      const std::string& targetDb, const TableTransferOptions& options);
TableTransferResult TransferCSVLines(const std::vector<std::string>& lines, const std::string& target,
                                     const std::string& targetDb, const TableTransferOptions& options);

// The closing message of a run, shown through the message box.
void ReportTransfer(const TableTransferResult& result);

// One record filled from a source row or a spreadsheet line (the rules of
// the pairs and their marks); the target must be in edit or insert state.
void FillFromSourceRecord(const std::vector<FieldDef>& sourceFields, const std::vector<Variant>& row,
                          const std::vector<FieldPair>& pairs, bool notCopyNull, DataSet& target);
void FillFromCSVLine(const std::string& line, const std::vector<FieldPair>& pairs, bool notCopyNull,
                     DataSet& target);

}  // namespace vyr
