// One interface over every kind of outside export target: open (creating the
// table from the format's fields when it is missing), write a record by its
// key (update the row found, else append), delete earlier rows by the
// leading fields, and close (a file target is written then).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/dbexport/ExportRecord.h"
#include "exchange/dbexport/ExportTableLayout.h"
#include "platform/legacy/ParadoxWriter.h"

namespace vyr {

class ExportTarget {
 public:
  virtual ~ExportTarget() = default;
  // False when the target cannot be opened or created; LastError says why.
  virtual bool Open(bool clearFirst) = 0;
  // Removes the rows whose first leadingFields fields equal the record's.
  virtual bool DeleteByKey(const ExportRecord& record, int leadingFields) = 0;
  // Writes the record: the row whose first keyFields fields equal the
  // record's is updated, else a row is appended (always with keyFields 0).
  // False when the record was refused; LastError says why.
  virtual bool Post(const ExportRecord& record, int keyFields) = 0;
  // False when the written target could not be saved.
  virtual bool Close() = 0;
  const std::string& LastError() const { return error_; }
  // True when Open failed because the target's database could not be reached.
  bool ConnectFailed() const { return connectFailed_; }

 protected:
  bool Fail(std::string error) {
    error_ = std::move(error);
    return false;
  }
  bool FailToConnect(std::string error) {
    connectFailed_ = true;
    return Fail(std::move(error));
  }

 private:
  std::string error_;
  bool connectFailed_ = false;
};

// A CSV file: a head line of the quoted field names and one line of quoted
// values per record, new records after the lines already in the file.
std::unique_ptr<ExportTarget> MakeCsvExportTarget(const std::string& path);

// A dBASE IV table file, created from the format's fields when missing
// (names upper-cased, refused when not dBASE names), rows located by key
// and the file written whole when closed; today dates its header.
std::unique_ptr<ExportTarget> MakeDbaseExportTarget(const std::string& path,
                                                    const std::vector<ExportFormatField>& fields,
                                                    TDateTime today);

// A Paradox table file, created from the format's fields when missing (the
// leading key rows its primary key), rows located by key and the file
// written anew through pxlib when closed.
std::unique_ptr<ExportTarget> MakeParadoxExportTarget(const std::string& path,
                                                      const std::vector<ExportFormatField>& fields);

// The column a Paradox table is written back with for a field read from a
// table file: integers as long, numbers as number, text as alpha.
ParadoxColumn ParadoxColumnOfLegacyField(const LegacyField& field);
// False for the Paradox fields a table is never rewritten with (blobs,
// pictures, OLE, bytes and logical fields), so that their data is kept.
bool ParadoxFieldRewritable(ParadoxFieldType type);

// A table of an outside database reached by its alias (MariaDB, or the
// local engine): created from the format's fields when missing, values
// always bound, names checked against the table's columns.
// The format's code and table (JRWForm or JRWBody) are named when the table
// cannot be dropped.
std::unique_ptr<ExportTarget> MakeSqlExportTarget(const std::string& alias, ExportTargetKind kind,
                                                  const std::string& table,
                                                  const std::vector<ExportFormatField>& fields,
                                                  const std::string& formatCode = {},
                                                  const std::string& formatTable = "JRWForm");

}  // namespace vyr
