/*
 * Reshapes print rows before they are printed, in two separate passes. WrapColumnsOf turns the
 * body fields into columns with widths, and WrapPrintRows breaks their long texts over following
 * rows, adding rows where needed. UnderlineColumnsOf picks the goods-name columns of a form type,
 * and UnderlineBigGoodsNames puts underscores around their heading texts. Both passes change the
 * rows in place and tell whether they did.
 */
#include "print/composer/WrapPasses.h"

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextWrap.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PrintData.h"

namespace vyr {

// A field without word wrap or print width is left out. Its added column shares its width, and so
// do CarDesc and LongDesc when the field is the goods name.
std::vector<WrapColumn> WrapColumnsOf(const std::vector<BodyFieldParam>& fields, const PrintRows& rows,
                                      const std::function<int(const BodyFieldParam&)>& widthOf) {
  std::vector<WrapColumn> columns;
  for (const BodyFieldParam& field : fields) {
    if (!field.WordWrap || field.PrintWidth <= 0) continue;
    const int width = widthOf(field);
    const std::string column = "F" + std::to_string(field.FieldNo);
    columns.push_back({column, width, {}});
    if (!field.AddedPrintColumn.empty()) columns.push_back({field.AddedPrintColumn, width, {}});
    if (SameName(column, Global.Roles.IV[3])) {
      if (rows.Has("CarDesc")) columns.push_back({"CarDesc", width, {}});
      if (rows.Has("LongDesc")) columns.push_back({"LongDesc", width, {}});
    }
  }
  return columns;
}

namespace {

// New rows with nothing but the pending lines, one line of each column a
// row, until no column has lines left.
void FlushWrappedLines(std::vector<WrapColumn>& columns, const PrintRows& rows,
                       std::vector<PrintRows::Row>& out) {
  for (;;) {
    bool started = false;
    PrintRows::Row row = rows.BlankRow();
    for (WrapColumn& column : columns) {
      if (column.Pending.empty()) continue;
      // A line is used up even if its column is not found; otherwise the loop would not end.
      const int at = rows.ColumnIndex(column.Column);
      if (at >= 0) row[at] = Variant(column.Pending.front());
      column.Pending.erase(column.Pending.begin());
      started = true;
    }
    if (!started) return;
    out.push_back(std::move(row));
  }
}

}  // namespace

// The columns are taken by value because Pending is filled and emptied here as working state. It
// carries a text's remaining lines from row to row.
bool WrapPrintRows(PrintRows& rows, std::vector<WrapColumn> columns) {
  // After this each column is known to exist, so the index lookups below need no check.
  std::erase_if(columns, [&](const WrapColumn& c) { return !rows.Has(c.Column) || c.Width <= 0; });
  if (columns.empty()) return false;
  bool tooLong = false;
  for (std::size_t r = 0; r < rows.Rows.size() && !tooLong; ++r) {
    for (const WrapColumn& column : columns) {
      // The length is in bytes, which is also how Big5 text fills a fixed-pitch column: two bytes,
      // two cells.
      if (static_cast<int>(rows.Text(r, column.Column).size()) > column.Width) tooLong = true;
    }
  }
  if (!tooLong) return false;
  std::vector<PrintRows::Row> out;
  out.reserve(rows.Rows.size());
  std::string lastMark;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    const std::string mark = rows.Marker(r);
    // Left-over lines must come out before the next marked row, or they would print under the
    // wrong item. Rows with a blank or repeated marker don't flush.
    if (!mark.empty() && mark != lastMark) {
      FlushWrappedLines(columns, rows, out);
      lastMark = mark;
    }
    PrintRows::Row row = rows.Rows[r];
    for (WrapColumn& column : columns) {
      const int at = rows.ColumnIndex(column.Column);
      const std::string value = row[at].AsString();
      // A blank value takes the next pending line, so long text first fills the blank rows below
      // it. Three lines with one blank row below use the text's row, the blank row and one new
      // row.
      if (!value.empty()) {
        WrapTextBig5(value, column.Width, column.Pending, true, true, false);
      }
      // Gives front() something to read when the column has nothing left to print.
      if (column.Pending.empty()) column.Pending.emplace_back();
      row[at] = Variant(column.Pending.front());
      column.Pending.erase(column.Pending.begin());
    }
    out.push_back(std::move(row));
  }
  FlushWrappedLines(columns, rows, out);
  // Replaced last, since the loop still reads markers, columns and cells from the old rows.
  rows.Rows = std::move(out);
  return true;
}

// Takes one underscore off each end and blanks the rest: "_A_B_" becomes "A B".
std::string UnderscoresToBlanks(const std::string& text) {
  std::string result = text;
  if (!result.empty() && result.front() == '_') result.erase(0, 1);
  // An underscore byte can be the second half of a Big5 character. The boundary check here, and
  // the steps by whole characters below, keep such characters intact.
  if (!result.empty() && result.back() == '_' && IsBig5CharBoundary(result, result.size() - 1))
    result.pop_back();
  for (std::size_t i = 0; i < result.size(); i += Big5CharSize(result, i)) {
    if (result[i] == '_') result[i] = ' ';
  }
  return result;
}

std::vector<std::string> UnderlineColumnsOf(const PrintRows& rows, const std::string& formType) {
  // LongDesc, when present, is underlined in place of the form type's own columns.
  if (rows.Has("LongDesc")) return {"LongDesc"};
  const RoleFieldNumbers& roles = Global.Roles;
  std::vector<std::string> columns;
  auto add = [&](const std::string& column) {
    if (column.empty() || !rows.Has(column)) return;
    // Two roles may name the same column; it is listed once.
    for (const std::string& c : columns) {
      if (SameName(c, column)) return;
    }
    columns.push_back(column);
  };
  if (formType == "I") {
    add(roles.IV[3]);
    add(roles.IV[21]);
  } else if (formType == "P") {
    add(roles.PK[2]);
    add(roles.PK[16]);
  } else if (formType == "S") {
    add(roles.ST[21]);
  }
  return columns;
}

bool UnderlineBigGoodsNames(PrintRows& rows, const std::vector<std::string>& columns) {
  // A form type without underline columns underlines nothing, CarDesc
  // included.
  if (columns.empty()) return false;
  std::vector<std::string> marked = columns;
  if (rows.Has("CarDesc")) marked.push_back("CarDesc");
  bool changed = false;
  auto underline = [&](std::size_t r) {
    for (const std::string& column : marked) {
      // Old underscores come off first, so a second run gives "_ABC_" again and not a doubled
      // pair.
      const std::string inner = UnderscoresToBlanks(TrimRight(rows.Text(r, column)));
      if (Trim(inner).empty()) continue;
      rows.Set(r, column, "_" + inner + "_");
      changed = true;
    }
  };
  bool itemsBegun = false, inHeading = false;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    std::string mark = rows.Marker(r);
    std::int64_t number = 0;
    if (TryTextToInt(mark, number) && number > 0) itemsBegun = true;
    // Unmarked rows before the first numbered item are made headings, and so get underlined too.
    if (!itemsBegun && mark.empty()) {
      mark = "B";
      rows.Set(r, rows.MarkColumn, mark);
      changed = true;
    }
    if (mark == "B") {
      underline(r);
      inHeading = true;
    } else if (mark == "T" || mark == "S" || mark == "N" || IsItemMarker(mark)) {
      // A total, subtotal, N or item row ends the heading; until then the rows after a B row are
      // underlined with it.
      inHeading = false;
    } else if (inHeading) {
      underline(r);
    }
  }
  return changed;
}

}  // namespace vyr
