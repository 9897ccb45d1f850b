// The columns of an outside export table made from the rows of a database
// export format: key rows, decimal places, the field-name rules of each
// target kind, and the statements that create the table in MariaDB or in
// SQL Server. Names are checked against a whitelist and quoted per dialect,
// since they are typed by users.
#pragma once

#include <string>
#include <vector>

#include "exchange/dbexport/ExportTargetKinds.h"

namespace vyr {

// One row of a format (JRWForm or JRWBody) as the writer uses it.
struct ExportFormatField {
  std::string FieldName;
  std::string FieldType;  // the code: "A", "a", "-", "I", "N", "#", "0", "n", "c", "D", "T", "@", "M"
  int FieldLength = 0;
  bool Key = false;
  bool DelKey = false;
  std::string Note;
};

// The decimal places a note asks for with "[P<n>]": n, 4 when n is no
// number, 0 when no "]" follows; 4 without "[P".
int NoteDecimals(const std::string& note);

// The leading rows marked as key (delete key); a marked row after an
// unmarked one counts no more.
int LeadingKeyCount(const std::vector<ExportFormatField>& fields);
int LeadingDelKeyCount(const std::vector<ExportFormatField>& fields);

// True for the types that make a column (not the joined-text kinds "a", "-").
bool FieldTypeMakesColumn(const std::string& fieldType);
// True for the text kinds "A", "c", "n".
bool IsTextFieldType(const std::string& fieldType);

// The messages of a refused field name, empty when the name passes: Paradox
// and SQL targets take up to 25 characters without , | ! or a leading blank,
// and only letters, digits, blanks inside, "_", "-", "#", "$" and Chinese
// characters (so a name can never end a quoted identifier); dBase names are
// upper-cased and take only A-Z, 0-9 and _ up to 10 characters.
std::string CheckTableFieldName(const std::string& name);
std::string CheckDbaseFieldName(const std::string& upperName);
// The same rule as CheckTableFieldName for a table name.
bool IsSafeTableName(const std::string& name);

// An MSSQL target may name its owner, and the database before that, ahead
// of the table: "dbo.Orders", "[dbo].[Orders]". The parts without their
// brackets, at most three; empty when a part is empty or fails
// IsSafeTableName. Other kinds take the whole name as one part.
std::vector<std::string> ExportTableNameParts(ExportTargetKind kind, const std::string& name);
// The target name as SQL names it: each part quoted, joined by ".".
std::string QuoteExportTableName(ExportTargetKind kind, const std::string& name);
// The table's own name, the last part; empty for a refused name.
std::string ExportTableBaseName(ExportTargetKind kind, const std::string& name);

struct ExportSqlStatement {
  std::string Text;
  // Values bound to the :name parameters in order.
  std::vector<std::string> Values;
};

struct ExportTableStatements {
  std::vector<ExportSqlStatement> Statements;  // drop, then create
  std::vector<std::string> Errors;             // one message per refused name
  bool Ok() const { return Errors.empty(); }
};

// The drop and create statements of the table for kind MariaDb or MSSQL.
ExportTableStatements BuildExportTableStatements(ExportTargetKind kind, const std::string& table,
                                                 const std::vector<ExportFormatField>& fields);

// The identifier quoted for the kind: `name` (MariaDB), [name] (SQL Server),
// "name" (Paradox); as it stands for dBase and CSV.
std::string QuoteExportIdentifier(ExportTargetKind kind, const std::string& name);

}  // namespace vyr
