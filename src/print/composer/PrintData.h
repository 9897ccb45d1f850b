// The print data of a form: the body table (or its private copy) seen
// through the form's filter, with the reads of a row's fields and marker
// that every layout uses, and the ditto lists of repeated values.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vyr {

class Table;
class FormTemplates;

// A row's stored text of a column; nullopt when the row has no such column.
using ColumnText = std::function<std::optional<std::string>(const std::string& column)>;

// The print value of a column of a row: the goods name with the extra-charges
// text laid over it when the form prints it; carton numbers of a packing
// list without their leading "#" unless they print. Empty for a missing
// column.
std::string PrintFieldValue(const std::string& column, const ColumnText& raw, const std::string& formType,
                            bool printExtraCharges);
// The print value of body field n ("F" + n): as PrintFieldValue, and the
// addition code following its field when the setting asks for it.
std::string PrintBodyFieldValue(int fieldNo, const ColumnText& raw, const std::string& formType,
                                bool printExtraCharges);

class PrintData {
 public:
  PrintData();
  ~PrintData();

  // Opens table of folder, leaving out rows marked "-", unless totals print
  // rows marked "T", and with headingsLeftOut also the heading, subtotal and
  // total rows ("B", "S", "T"). False when the table cannot be opened.
  bool Open(const std::string& folder, const std::string& table, const std::string& markColumn,
            bool printTotal, bool headingsLeftOut = false);
  void Close();
  bool IsOpen() const;
  Table& Rows() { return *table_; }
  const std::string& MarkColumn() const { return markColumn_; }

  // The print value of a column of the current row (PrintFieldValue);
  // empty for a missing column or any error.
  std::string Field(const std::string& column) const;
  // The print value of body field n of the current row (PrintBodyFieldValue).
  std::string BodyField(int fieldNo) const;
  // Whether the print data has a column of that name.
  bool HasColumn(const std::string& column) const;
  // The row's marker, trimmed, inherited where the data file says so.
  std::string Marker() const;

  // Read by Field and BodyField: the form's type and extra-charges switch.
  std::string FormType;
  bool PrintExtraCharges = false;

 private:
  ColumnText CurrentRowText() const;

  std::unique_ptr<Table> table_;
  std::string markColumn_;
};

// The row-mark column of a form's body type.
std::string FormRowMarkColumn(const std::string& formType);

// A marker that is a whole number: a row that starts an item.
bool IsItemMarker(const std::string& marker);

}  // namespace vyr
