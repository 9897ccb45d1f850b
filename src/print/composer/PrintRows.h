// The rows of a form's print data held in memory while the data passes rewrite
// them: read once, changed in place, and written back as a whole in one
// transaction, so that a pass that fails leaves the print data as it was.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"
#include "platform/db/Variant.h"
#include "print/composer/PrintRow.h"

namespace vyr {

class PrintRows {
 public:
  using Row = PrintRow;

  std::vector<std::string> Columns;
  std::vector<int> Sizes;  // each column's text width (0 when not text)
  std::vector<Row> Rows;
  std::string MarkColumn;

  // The column's position (names compared without case); -1 when missing.
  int ColumnIndex(const std::string& name) const;
  bool Has(const std::string& name) const { return ColumnIndex(name) >= 0; }
  int SizeOf(const std::string& name) const;

  // A cell as text; empty for a missing column.
  std::string Text(std::size_t row, const std::string& column) const;
  // Writes a cell; nothing for a missing column.
  void Set(std::size_t row, const std::string& column, const std::string& value);
  // The row's marker as stored, trimmed.
  std::string Marker(std::size_t row) const;
  // Whether the row starts an item: its marker is a number above 0.
  bool StartsItem(std::size_t row) const;
  // The rows of the item that starts at the row: it and the rows after it
  // without a marker.
  std::size_t ItemRowCount(std::size_t start) const;
  // The marker with inheritance where the data file asks for it: an empty
  // marker reads as the nearest one above ("B" when there is none).
  std::string InheritedMarker(std::size_t row) const;
  // A row of empty (null) cells.
  Row BlankRow() const { return Row(Columns.size()); }
  // Adds a text column at the end, empty on every row; nothing when present.
  void AddColumn(const std::string& name, int size);
};

// Reads every row of the table in the folder except those marked "-" (which
// never print), in place of the rows held, whose storage it reuses; defs,
// when given, receives the table's fields. False when the table cannot be
// read.
bool LoadPrintRows(const std::string& folder, const std::string& table, const std::string& markColumn,
                   PrintRows& rows, std::vector<FieldDef>* defs = nullptr);

// Makes the rows what StorePrintRows into a table of the fields defs and
// LoadPrintRows from it would give, and defs that table's fields after the
// store: the columns it adds or widens move to the end, texts are cut to
// their width and empty ones read as null, other values take their field's
// kind, and rows marked "-" go. So passes can follow one another in memory
// and store once. False, with rows and defs untouched, where only the table
// can tell: a field of fixed width, or a widening in a table of so many
// columns that it drops some.
bool KeepPrintRowsAsStored(PrintRows& rows, std::vector<FieldDef>& defs);

// Replaces the table's rows by the rows given (columns the table lacks are
// added first), all in one transaction: on any failure the table keeps its
// rows and columns, the error is shown and the result is false.
bool StorePrintRows(const std::string& folder, const std::string& table, const PrintRows& rows);

}  // namespace vyr
