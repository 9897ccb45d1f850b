/*
 * Rewrites a form's print rows in memory before they are printed: it fills empty fields, shortens
 * items, writes the free-of-charge text, puts in blank headings and takes out rows with nothing to
 * show. The passes share no state but the PrintRows they are handed, and the columns with a
 * special role come from Global.Roles. Three of them walk the row markers to tell items from
 * headings, and those that insert or erase during the walk adjust their own index.
 * GoodsNameColumns tells the last two passes which fields are goods names.
 */
#include "print/composer/RowFilterPasses.h"

#include <algorithm>

#include "common/Global.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PrintData.h"

namespace vyr {

// Unset roles and names already listed are skipped, so the result holds no empty or repeated
// column. A form type not tested here gives an empty list, which the callers must accept.
std::vector<std::string> GoodsNameColumns(const std::string& formType) {
  const RoleFieldNumbers& roles = Global.Roles;
  std::vector<std::string> columns;
  auto add = [&columns](const std::string& column) {
    if (!column.empty() && std::none_of(columns.begin(), columns.end(),
                                        [&](const std::string& c) { return SameName(c, column); }))
      columns.push_back(column);
  };
  if (formType == "I" || formType == "T") {
    add(roles.IV[3]);
  } else if (formType == "X") {
    // The trade-facilitation tables keep their goods names in fields 170 and 171.
    add("F170");
    add("F171");
  } else if (formType == "P") {
    add(roles.PK[2]);
    add(roles.PK[16]);
  } else if (formType == "S") {
    add(roles.ST[21]);
  }
  return columns;
}

namespace {

std::string PassFieldColumn(const BodyFieldParam& field) { return "F" + std::to_string(field.FieldNo); }

bool IsGoodsColumn(const std::vector<std::string>& goods, const std::string& column) {
  return std::any_of(goods.begin(), goods.end(), [&](const std::string& c) { return SameName(c, column); });
}

}  // namespace

// The pairs run in field order on the same rows, so a later pair sees what an earlier one filled
// in: where field 5 falls back on 6 and field 8 on 5, field 8 can end up with the text of field 6.
bool ApplyPrintNoFallbacks(PrintRows& rows, const std::vector<BodyFieldParam>& fields) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const BodyFieldParam& field : fields) {
    if (field.PrintNo != 0) pairs.emplace_back(PassFieldColumn(field), "F" + std::to_string(field.PrintNo));
  }
  if (pairs.empty()) return false;
  bool changed = false;
  // The item runs from its numbered row to the next row with any marker.
  auto finishItem = [&](std::size_t first, std::size_t end) {
    for (const auto& [target, fallback] : pairs) {
      bool blank = true;
      // One row with text in the target keeps the whole item as it is. A missing target column
      // also reads as empty here, so the Has test after the loop has to stop it.
      for (std::size_t r = first; r < end && blank; ++r) blank = Trim(rows.Text(r, target)).empty();
      if (!blank || !rows.Has(target) || !rows.Has(fallback)) continue;
      for (std::size_t r = first; r < end; ++r) rows.Set(r, target, rows.Text(r, fallback));
      changed = true;
    }
  };
  // An itemStart equal to the row count means that no item is open.
  std::size_t itemStart = rows.Rows.size();
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    const std::string mark = rows.Marker(r);
    if (mark.empty()) continue;
    if (itemStart < r) finishItem(itemStart, r);
    // A marker that is not an item's closes the item without opening another, so the unmarked rows
    // below it are left alone.
    itemStart = IsItemMarker(mark) ? r : rows.Rows.size();
  }
  // The last item has no marker after it to close it.
  if (itemStart < rows.Rows.size()) finishItem(itemStart, rows.Rows.size());
  return changed;
}

// With printLines 2, the numbered row sets the count to 1, the first unmarked row makes it 2 and
// stays, and the next makes it 3 and is erased. The numbered row is not compared with the limit,
// so it stays even when printLines is 0.
bool LimitItemLines(PrintRows& rows, int printLines) {
  bool changed = false;
  int lines = 0;
  for (std::size_t r = 0; r < rows.Rows.size();) {
    const std::string mark = rows.InheritedMarker(r);
    if (mark == "T") break;
    if (!mark.empty()) {
      // A count of 0 switches the limit off for the unmarked rows below a heading or note.
      lines = IsItemMarker(mark) ? 1 : 0;
    } else if (lines > 0 && ++lines > printLines) {
      rows.Rows.erase(rows.Rows.begin() + static_cast<std::ptrdiff_t>(r));
      changed = true;
      // After the erase the next row stands at r, so r must not advance.
      continue;
    }
    ++r;
  }
  return changed;
}

bool MarkFreeOfCharge(PrintRows& rows) {
  const std::string& codeColumn = Global.Roles.IV[26];
  const std::string& textColumn = Global.Roles.IV[28];
  if (!rows.Has(textColumn) || !rows.Has(codeColumn)) return false;
  const int size = rows.SizeOf(textColumn);
  // A width of 20 gives 6 blanks and the 14 characters of the long text; a width of 10 gives 7
  // blanks and "FOC". Below a width of 3 there are no blanks.
  const std::string text = size < 14
                               ? std::string(static_cast<std::size_t>(std::max(size - 3, 0)), ' ') + "FOC"
                               : std::string(static_cast<std::size_t>(size - 14), ' ') + "Free of charge";
  bool changed = false;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    if (Trim(rows.Text(r, codeColumn)) != "04") continue;
    rows.Set(r, textColumn, text);
    changed = true;
  }
  return changed;
}

bool SeparateDeclarationHeadings(PrintRows& rows, const std::vector<BodyFieldParam>& fields,
                                 const std::string& formType, const std::string& mode) {
  const std::vector<std::string> goods = GoodsNameColumns(formType);
  int offset = 0;
  for (const BodyFieldParam& field : fields) {
    if (!IsGoodsColumn(goods, PassFieldColumn(field))) continue;
    offset = field.VLine - 1;
    break;
  }
  const std::string textColumn = rows.Has("LongDesc") ? "LongDesc" : (goods.empty() ? "" : goods.front());
  bool changed = false;
  bool inItem = false;
  // Holds the texts of the latest item only. Any other marker clears it too, so a heading after a
  // subtotal, or a second heading in a row, gets no blank row.
  std::vector<std::string> lines;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    const std::string mark = rows.InheritedMarker(r);
    if (mark == "B") {
      inItem = false;
      if (!lines.empty()) {
        while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
        // Blank lines at the item's end no longer count here. With an offset of 1, three lines of
        // text make 4, which fills a block in mode "9".
        const int count = offset + static_cast<int>(lines.size());
        if (mode == "D" || (mode == "9" && count % 4 == 0)) {
          PrintRows::Row blank = rows.BlankRow();
          const int markAt = rows.ColumnIndex(rows.MarkColumn);
          if (markAt >= 0) blank[markAt] = Variant(std::string("B"));
          rows.Rows.insert(rows.Rows.begin() + static_cast<std::ptrdiff_t>(r), std::move(blank));
          // Brings r back to the heading, which the insertion moved down by one.
          ++r;
          changed = true;
        }
      }
      lines.clear();
    } else if (!mark.empty()) {
      inItem = IsItemMarker(mark);
      lines.clear();
    }
    if (inItem) lines.push_back(rows.Text(r, textColumn));
  }
  return changed;
}

bool RemoveBlankRows(PrintRows& rows, const std::vector<BodyFieldParam>& fields, const std::string& formType,
                     bool printExtraCharges) {
  const std::vector<std::string> goods = GoodsNameColumns(formType);
  // A goods name prints its added-print column, else the vehicle or joined
  // description when there is one; every other field its print value.
  std::vector<std::string> substitutes;
  for (const BodyFieldParam& field : fields) {
    const std::string column = PassFieldColumn(field);
    std::string substitute;
    if (IsGoodsColumn(goods, column)) {
      if (!field.AddedPrintColumn.empty()) {
        substitute = field.AddedPrintColumn;
      } else if (SameName(column, Global.Roles.IV[3])) {
        if (rows.Has("CarDesc"))
          substitute = "CarDesc";
        else if (rows.Has("LongDesc"))
          substitute = "LongDesc";
      }
    }
    // One entry for each field, empty or not, because the loop below reads both lists with the
    // same index.
    substitutes.push_back(substitute);
  }
  const auto before = rows.Rows.size();
  std::size_t kept = 0;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    // A missing column is reported as no value, so that PrintBodyFieldValue can tell it from an
    // empty cell.
    const ColumnText raw = [&rows, r](const std::string& column) -> std::optional<std::string> {
      if (!rows.Has(column)) return std::nullopt;
      return rows.Text(r, column);
    };
    bool hasValue = false;
    for (std::size_t f = 0; f < fields.size() && !hasValue; ++f) {
      const std::string value = substitutes[f].empty()
                                    ? PrintBodyFieldValue(fields[f].FieldNo, raw, formType, printExtraCharges)
                                    : rows.Text(r, substitutes[f]);
      hasValue = !Trim(value).empty();
    }
    if (!hasValue) continue;
    // Kept rows move up over the dropped ones in a single walk, in their old order. The test
    // avoids moving a row onto itself.
    if (kept != r) rows.Rows[kept] = std::move(rows.Rows[r]);
    ++kept;
  }
  rows.Rows.resize(kept);
  return kept != before;
}

}  // namespace vyr
