// Read-only access to the legacy tables users bring from the old program:
// Paradox tables (.DB with their .MB memo files) and dBASE tables (.DBF with
// their .DBT memo files). Texts are handed over exactly as stored: Big5
// (code page 950) bytes, never converted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

enum class LegacyFieldKind {
  Text,      // fixed-width text (Paradox alpha, dBASE character)
  Memo,      // memo text kept beside the table
  Bytes,     // binary data: blobs, pictures, OLE, raw bytes
  Integer,   // short, long and auto-increment numbers
  Number,    // floating-point, currency, BCD and dBASE numeric fields
  Date,      // a day
  Time,      // a time of day
  DateTime,  // a day and a time of day
  Boolean,
};

// The type a Paradox table declares for a field, where the kinds above join
// several (short and long integers, number and currency, the blob types);
// None for dBASE fields.
enum class ParadoxFieldType {
  None,
  Alpha,
  Date,
  Short,
  Long,
  Currency,
  Number,
  Logical,
  Memo,
  Blob,
  FmtMemo,
  OLE,
  Graphic,
  Time,
  Timestamp,
  AutoInc,
  BCD,
  Bytes,
};

struct LegacyField {
  std::string Name;  // as stored
  LegacyFieldKind Kind = LegacyFieldKind::Text;
  int Size = 0;      // the width the field takes in a row, in bytes
  int Decimals = 0;  // decimal places of dBASE numbers and Paradox BCD fields
  ParadoxFieldType ParadoxType = ParadoxFieldType::None;
};

struct LegacyValue {
  bool Null = true;
  // Text, Memo and Bytes: the stored bytes (Big5 for texts, trailing padding removed).
  std::string Text;
  // Integer and Number: the value; Date, Time and DateTime: the day count
  // (TDateTime); Boolean: 1 or 0.
  double Number = 0;
};

using LegacyFieldList = std::shared_ptr<const std::vector<LegacyField>>;

// One row of a legacy table. Field names match without regard to ASCII case,
// as both engines treat them.
class LegacyRow {
 public:
  LegacyRow() = default;
  LegacyRow(LegacyFieldList fields, std::vector<LegacyValue> values);

  const std::vector<LegacyField>& Fields() const;
  const std::vector<LegacyValue>& Values() const { return values_; }
  // Position of the field, -1 when the table has none of that name.
  int FieldIndex(std::string_view name) const;
  // nullptr when the table has no field of that name.
  const LegacyValue* Find(std::string_view name) const;

  // True also for a field the table does not have.
  bool IsNull(std::string_view name) const;
  // Texts as stored; numbers in their shortest form, Booleans as "True" or
  // "False", days as "yyyy/mm/dd" and times as "hh:nn:ss", as the old
  // engine's field texts read. Empty for a null or missing field.
  std::string Text(std::string_view name) const;
  // Numbers, day counts and Booleans (1 or 0); 0 for texts, nulls and missing fields.
  double Number(std::string_view name) const;
  // The day count of a date, time or date-time field; 0 (no date) otherwise.
  TDateTime Date(std::string_view name) const;
  bool Boolean(std::string_view name) const;

 private:
  LegacyFieldList fields_;
  std::vector<LegacyValue> values_;
};

class LegacyTable {
 public:
  virtual ~LegacyTable() = default;

  const std::vector<LegacyField>& Fields() const { return *fields_; }
  // Position of the field, -1 when the table has none of that name.
  int FieldIndex(std::string_view name) const;
  // The number of rows ForEachRow visits.
  virtual std::size_t RowCount() = 0;
  // Calls visit with each row in stored order until it answers false. Rows a
  // dBASE table marks as deleted are skipped. False when a row cannot be read
  // (LastError says why); the rows before it have been visited.
  virtual bool ForEachRow(const std::function<bool(const LegacyRow&)>& visit) = 0;
  const std::string& LastError() const { return error_; }
  // The leading fields that form the primary key of a keyed Paradox table;
  // 0 for tables without a key and for dBASE tables.
  int KeyFieldCount() const { return keyFields_; }

 protected:
  explicit LegacyTable(std::vector<LegacyField> fields);
  void SetKeyFieldCount(int count) { keyFields_ = count; }
  const LegacyFieldList& FieldList() const { return fields_; }
  bool Fail(std::string error);

 private:
  LegacyFieldList fields_;
  std::string error_;
  int keyFields_ = 0;
};

// Opens a Paradox (".DB") or dBASE (".DBF") table by the ending of its file
// name (a Big5 path, any letter case). nullptr when it cannot be opened, with
// the reason in error.
std::unique_ptr<LegacyTable> OpenLegacyTable(const std::string& path, std::string& error);

// The companion file of a table (its memo file): the file in the table's
// folder named like the table with the given ending, letter case ignored, as
// tables copied from Windows folders come in any case. Empty when there is none.
std::string FindCompanionFile(const std::string& tablePath, std::string_view ending);

}  // namespace vyr
