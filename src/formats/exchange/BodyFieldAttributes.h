// The field definitions of one body type as the exchange-form readers use
// them to fit imported values into a body table: each value is converted to
// its field's form and, when longer than the field, wrapped onto the next
// rows of its item.
#pragma once

#include <string>
#include <vector>

namespace vyr {
class DataSet;
}

namespace vyr::exchange {

// One CB22D row of the body type.
struct BodyFieldAttribute {
  int FieldNo = 0;
  int UnitLength = 0;
  int Decimal = 0;
  int FieldLength = 0;
  std::string DefaultUnit;
  std::string UnitPosition;
  std::string Attribute;
  bool UseDOZ = false;
  std::string CurrentUnit;  // starts as the default unit
};

class BodyFieldAttributes {
 public:
  // Loads every CB22D row of the type from the work database (empty: the
  // work folder Source), in table order; returns how many. A missing table
  // loads none.
  int Load(const std::string& type, const std::string& database);
  void Clear() { fields_.clear(); }

  int Count() const { return static_cast<int>(fields_.size()); }
  const BodyFieldAttribute& At(int index) const { return fields_[static_cast<std::size_t>(index)]; }
  // The index of the definition with that field number; -1 when none.
  int IndexOfFieldNo(int fieldNo) const;

  // The value fitted to definition index (ConvertValueForFieldType with the
  // definition's attribute, unit position, dozen switch, decimals, unit and
  // field length; "F1" is the row mark).
  std::string Convert(const std::string& value, int index) const;
  // A value longer than the field: the first wrapped line (lines end only
  // after a blank or a closing bracket, continuation lines kept untrimmed);
  // the other lines, joined by "||", go in front of rest. A value that fits
  // comes back unchanged.
  std::string Wrap(const std::string& value, int index, std::string& rest) const;

 private:
  std::vector<BodyFieldAttribute> fields_;
};

// The program-wide set the single-window senders share with the readers.
BodyFieldAttributes& SharedBodyFieldAttributes();
int LoadBodyFieldAttributes(const std::string& type, const std::string& database);
void FreeBodyFieldAttributes();
std::string ConvertBodyFieldValue(const std::string& value, int index);
std::string WrapBodyValue(const std::string& value, int index, std::string& rest);

// Spreads a value (rows separated by "||") over the rows of an item block
// from firstRow (record number from 1) of the open body table: the first
// piece goes into the block's first row, each further piece into the next
// row, appended when the table ends there; a piece too long for the field
// continues on the following rows. A value ending with a separator fills one
// more, empty row. The first row is left in edit; every later row is
// posted. continuationMark, when not empty, is also written into F1 of
// every later row filled.
void SpreadBodyValue(DataSet& table, int firstRow, const std::string& fieldName, int index,
                     const std::string& value, const BodyFieldAttributes& attributes,
                     const std::string& continuationMark = {});

}  // namespace vyr::exchange
