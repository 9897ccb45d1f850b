// The print data of a form: the body table (or its private copy) seen
// through the form's filter, with the reads of a row's fields and marker
// that every layout uses, and the ditto lists of repeated values.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vyr {

class Table;
class FormTemplates;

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

  // A column of the current row; empty for a missing column or any error.
  // The goods name takes the extra-charges text over it when the form
  // prints it; carton numbers of a packing list lose their leading "#"
  // unless they print.
  std::string Field(const std::string& column) const;
  // Body field n ("F" + n); the addition code follows its field when asked.
  std::string BodyField(int fieldNo) const;
  // The row's marker, trimmed, inherited where the data file says so.
  std::string Marker() const;

  // Read by Field and BodyField: the form's type and extra-charges switch.
  std::string FormType;
  bool PrintExtraCharges = false;

 private:
  std::unique_ptr<Table> table_;
  std::string markColumn_;
};

// The row-mark column of a form's body type.
std::string FormRowMarkColumn(const std::string& formType);

// A marker that is a whole number: a row that starts an item.
bool IsItemMarker(const std::string& marker);

}  // namespace vyr
