/*
 * Deletes rows of an open body table in place: either the items whose value matches, or the items
 * without a name together with the headings they leave bare. An item is its first row plus the
 * rows below it that carry no item number or mark of their own. Both walks rest on one rule: after
 * a delete the next row moves up under the cursor, so the loop looks at the current row again
 * instead of stepping on. A database error ends a walk quietly.
 */
#include "common/db/BodyRowCleanup.h"

#include <cstdlib>

#include "common/text/QuantityTexts.h"
#include "platform/db/DbError.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

std::string TextOf(DataSet& table, const std::string& column) {
  Field* field = table.FindField(column);
  return field ? field->AsString() : std::string();
}

// Tells whether a row starts an item. The whole text must read as a number above zero, so "12"
// passes while "0", "-3", "12a" and an empty text fail.
bool IsPositiveInteger(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  return end && *end == '\0' && value > 0;
}

bool IsLastRow(DataSet& table) { return table.RecNo() >= table.RecordCount(); }

// Deletes the current row; false when it was the last one (the walk ends).
bool DeleteAndGoOn(DataSet& table) {
  // Asked before the delete, which changes the row count this test compares with.
  const bool last = IsLastRow(table);
  table.Delete();
  return !last && !table.IsEmpty();
}

bool IsBlankRow(DataSet& table, const std::string& markField, const std::string& nameField) {
  for (int i = 0; i < table.FieldCount(); ++i) {
    Field& field = table.Fields(i);
    if (field.FieldName() == markField || field.FieldName() == nameField) continue;
    if (!field.IsNull() && !field.AsString().empty()) return false;
  }
  return true;
}

// Deletes the heading rows directly above the current row.
void DeleteHeadingsAbove(DataSet& table, const std::string& markField) {
  // The cursor ends on the row it started from. With an item in row 1, headings in 2 and 3 and the
  // cursor on 4, deleting 3 and then 2 brings the starting row up to 2; Prior then finds the item
  // and Next steps back.
  while (table.RecNo() > 1) {
    table.Prior();
    if (Trim(TextOf(table, markField)) != "B") {
      table.Next();
      return;
    }
    table.Delete();  // the row below moves up into its place
  }
}

}  // namespace

void DeleteItemRowsByValue(DataSet& bodyTable, int itemFieldNo, int valueFieldNo, double number,
                           bool useNumber, const std::string& text, bool useText) {
  const std::string itemColumn = "F" + std::to_string(itemFieldNo);
  const std::string valueColumn = "F" + std::to_string(valueFieldNo);
  if (!bodyTable.FindField(itemColumn) || !bodyTable.FindField(valueColumn)) return;
  try {
    bodyTable.First();
    while (!bodyTable.Eof() && !bodyTable.IsEmpty()) {
      if (!IsPositiveInteger(Trim(TextOf(bodyTable, itemColumn)))) {
        bodyTable.Next();
        continue;
      }
      const std::string value = Trim(TextOf(bodyTable, valueColumn));
      std::string prefix, suffix;
      double read = 0;
      // Prefix and suffix play no part in the match: useNumber compares the number read, for exact
      // equality.
      SplitNumberText(value, prefix, read, suffix);
      const bool matches = (useNumber && read == number) || (useText && value == text);
      if (!matches) {
        bodyTable.Next();
        continue;
      }
      // The item's first row, then its continuation rows as they move up.
      bool more = DeleteAndGoOn(bodyTable);
      while (more && Trim(TextOf(bodyTable, itemColumn)).empty()) more = DeleteAndGoOn(bodyTable);
      if (!more) break;
    }
  } catch (const DbError&) {
  }
}

int TrimBodyBlankRows(DataSet& bodyTable, const std::string& markField, const std::string& nameField,
                      bool full) {
  int count = 0;
  try {
    bodyTable.First();
    if (full)
      while (!bodyTable.IsEmpty() && IsBlankRow(bodyTable, markField, nameField)) bodyTable.Delete();
    // The test for an empty name matters because substr(1) on an empty text throws
    // std::out_of_range, which the DbError handler below does not catch.
    const std::string nameColumn = "F" + (nameField.empty() ? std::string() : nameField.substr(1));
    if (!bodyTable.FindField(nameColumn)) {
      bodyTable.Close();
      return 0;
    }
    // Unmarked rows share the fate of the item or heading above them through keep. It starts
    // false, so unmarked rows before the first item or heading are deleted.
    bool keep = false;
    bool headingSeen = false;
    bool headingLeftEmpty = false;
    bodyTable.First();
    bool more = !bodyTable.IsEmpty();
    while (more) {
      const std::string mark = Trim(TextOf(bodyTable, markField));
      if (mark == "T") {
        if (!full) break;
        // The total block goes; the row that moves up is looked at afresh.
        more = DeleteAndGoOn(bodyTable);
        continue;
      }
      if (!mark.empty() && mark != "B") {
        keep = !Trim(TextOf(bodyTable, nameColumn)).empty();
        if (keep) ++count;
        // Remembers that a heading came before this item without a kept item between. For heading,
        // nameless item, heading, the flag is still set at the second heading, and the first one
        // is deleted. After a kept item the flag may be set too, but then the row above is no
        // heading and nothing goes.
        headingLeftEmpty = headingSeen;
        if (keep) headingSeen = false;
      } else if (mark == "B") {
        keep = true;
        if (headingLeftEmpty) {
          DeleteHeadingsAbove(bodyTable, markField);
          headingLeftEmpty = false;
        }
        headingSeen = true;
      }
      if (keep) {
        more = !IsLastRow(bodyTable);
        if (more) bodyTable.Next();
      } else {
        more = DeleteAndGoOn(bodyTable);
      }
    }
    // Headings left at the end, above the total block.
    for (int row = bodyTable.RecordCount(); row >= 1; --row) {
      // Going upwards, a delete moves only rows already looked at, so the remaining row numbers
      // stay right.
      bodyTable.SetRecNo(row);
      const std::string mark = Trim(TextOf(bodyTable, markField));
      if (mark == "T") continue;
      if (mark != "B") break;
      bodyTable.Delete();
    }
  } catch (const DbError&) {
  }
  // Reached after an error as well; the count then covers the items kept up to that point.
  bodyTable.Close();
  return count;
}

}  // namespace vyr
