/*
 * Builds one declaration row from the open data file: the number from the header and the item
 * numbers from the body rows, joined into ranges. The number comes first, and without it the body
 * is not opened. The field map then names the body table, whose rows are read in table order and
 * filtered by two whole-number fields. A database error in the body does not reach the caller.
 */
#include "editors/entry/dialogs/lists/DataFileDeclarationItems.h"

#include <charconv>

#include "common/Global.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/HeaderFields.h"
#include "common/messages/XNoMapFields.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// A whole number, nothing else around it but blanks.
bool WholeNumberOf(const std::string& text, int& value) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return false;
  const char* end = trimmed.data() + trimmed.size();
  const auto [next, error] = std::from_chars(trimmed.data(), end, value);
  // The number must reach the end of the text, so "12" passes while "12A" and "1.5" are refused.
  return error == std::errc() && next == end;
}

}  // namespace

DeclarationItems DataFileDeclarationItems(bool& bodyEmpty) {
  bodyEmpty = false;
  DeclarationItems declaration;
  const int numberEntry = Global.Roles.EntryField("EY39");
  if (numberEntry > 0) declaration.AppNo = Trim(ReadWorkEntryField(numberEntry));
  if (declaration.AppNo.empty()) return declaration;
  const std::string bodyField = QueryXNoMapField("X101290");
  const std::string tableName = bodyField.empty() ? std::string() : BodyTypeName(bodyField.substr(0, 1));
  if (tableName.empty()) return declaration;
  std::vector<int> items;
  try {
    Table body(tableName, Global.WorkDataPath);
    body.Open();
    bodyEmpty = body.IsEmpty();
    Field* check = body.FindField(XNoMapKeyToFieldName("X101275"));
    Field* item = body.FindField(Global.Roles.BodyField("IV00"));
    // When either field is missing no row is read, but bodyEmpty has already been set.
    for (body.First(); check != nullptr && item != nullptr && !body.Eof(); body.Next()) {
      int checkValue = 0, itemNo = 0;
      if (!WholeNumberOf(check->AsString(), checkValue) || !WholeNumberOf(item->AsString(), itemNo)) continue;
      if (itemNo > 0) items.push_back(itemNo);
    }
  } catch (const DbError&) {
    // A data file without that body keeps the number alone.
  }
  declaration.ItemNo = ItemRangesText(items);
  return declaration;
}

}  // namespace vyr
