// Rows appended to one keyed table through one prepared insert, for a routine
// that writes many rows and never reads them back while it writes (the page
// composer's page table): the values go in as a cursor would store them, with
// none of a cursor's row keeping.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DbValue.h"
#include "platform/db/FieldDefs.h"

namespace vyr {

class Database;
class Statement;

class RowAppender {
 public:
  // Opens table of db for appending, exclusively when asked (as a cursor
  // opened so holds it). columns names the fields the caller sets, by
  // position; a name the table lacks is reported when a row sets it. Raises
  // TableMissing, TableBusy and errors of the engine. A table without a
  // primary key (it keeps a stored order) or with a field the layer numbers
  // raises InvalidName: a cursor appends to those.
  RowAppender(std::shared_ptr<Database> db, const std::string& table, const std::vector<std::string>& columns,
              bool exclusive);
  ~RowAppender();
  RowAppender(const RowAppender&) = delete;
  RowAppender& operator=(const RowAppender&) = delete;

  bool HasColumn(int column) const { return slots_[static_cast<std::size_t>(column)] >= 0; }

  // The values of the row being built (Null until set), as Field::SetAsString
  // and SetAsInteger store them: a text cut Big5-safely to its width, an
  // empty text Null. A column the table lacks raises InvalidName.
  void SetText(int column, std::string_view big5);
  void SetInteger(int column, std::int64_t value);

  // Writes the row and starts the next one empty; a failed write (a taken
  // key: KeyViolation) keeps the row's values for another try. A required
  // field left Null raises RequiredMissing before anything is written.
  void Post();
  // Empties the row being built.
  void Clear();

 private:
  int Slot(int column) const;

  std::shared_ptr<Database> db_;
  std::string table_;
  bool exclusive_;
  std::vector<FieldDef> fields_;    // every field of the table, in its order
  std::vector<bool> keyText_;       // a text field of the key: blank is stored as ""
  std::vector<int> slots_;          // per asked column: its field, -1 when absent
  std::vector<std::string> names_;  // the asked columns, for the error
  std::vector<DbValue> row_;
  std::unique_ptr<Statement> insert_;
};

}  // namespace vyr
