// Column layouts of the line-item grid.
#include "editors/body/FormLayout.h"

#include <algorithm>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Builds the list of grid columns for one form and maintains it while the user hides columns or
// edits jumper rulers. BuildColumnLayout merges the user's stored order with the form's editable
// rows, then finds each field number in several tables to settle title, width, buttons and
// visibility. The lookups work by moving the cursor of a shared DataSet, so a located row must be
// read before the next lookup in that table. Ruler texts live in Global, and JumperTextOf hands
// out pointers to them, so building a layout or toggling a mark changes the shared text itself.
// With the fixed column, field 1 stands twice at the front.
constexpr std::size_t kMaxOrderItems = 300;

// Searches from index from onwards. The start is cut to the list's size, so a list shorter than
// from gives an empty range and false.
bool OrderHolds(const std::vector<int>& list, int n, std::size_t from = 0) {
  return std::find(list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size())), list.end(), n) !=
         list.end();
}

// Opens the table on first use and leaves its cursor on the definition found; callers read their
// columns straight from that row. A null table counts as not found.
bool LocateDef(DataSet* defs, const std::string& type, int fieldNo) {
  if (defs == nullptr) return false;
  if (!defs->Active()) defs->Open();
  return defs->Locate("Type;FieldNo", {Variant(type), Variant(static_cast<std::int64_t>(fieldNo))});
}

// A row with IsEdit off does not match, so a field the form holds only as non-editable is treated
// as lacking.
bool LocateFormField(DataSet& cb24, int formNo, int fieldNo) {
  return cb24.Locate("FormNo;FieldNo;IsEdit", {Variant(static_cast<std::int64_t>(formNo)),
                                               Variant(static_cast<std::int64_t>(fieldNo)), Variant(true)});
}

std::string LayoutText(DataSet& set, const char* column) {
  Field* field = set.FindField(column);
  return field != nullptr ? Trim(field->AsString()) : std::string();
}

int LayoutNumber(DataSet& set, const char* column) {
  Field* field = set.FindField(column);
  return field != nullptr && !field->IsNull() ? static_cast<int>(field->AsInteger()) : 0;
}

// Reports nothing back: the caller locates the row again to learn whether it was added. A field
// without definition adds no row.
void AddDummyFormField(const LayoutSources& s, int seq, int fieldNo) {
  if (!LocateDef(s.FieldDefs, s.BodyType, fieldNo)) return;
  DataSet& cb24 = *s.FormFields;
  // The new row borrows EntryNo from the first row of the same form; a form without rows falls
  // back to its own number.
  int entryNo = s.FormNo;
  for (cb24.First(); !cb24.Eof(); cb24.Next()) {
    if (LayoutNumber(cb24, "FormNo") == s.FormNo) {
      entryNo = LayoutNumber(cb24, "EntryNo");
      break;
    }
  }
  try {
    cb24.Append();
    cb24.FieldByName("FormNo").SetAsInteger(s.FormNo);
    cb24.FieldByName("FieldNo").SetAsInteger(fieldNo);
    cb24.FieldByName("EntryNo").SetAsInteger(entryNo);
    cb24.FieldByName("SEQ").SetAsInteger(seq);
    cb24.FieldByName("Type").SetAsString(s.BodyType);
    cb24.FieldByName("IsEdit").SetAsBoolean(true);
    if (Field* dummy = cb24.FindField("IsDummy")) dummy->SetAsBoolean(true);
    if (Field* adjust = cb24.FindField("Adjust")) adjust->SetAsString("*");
    cb24.FieldByName("FieldName").SetAsString(LayoutText(*s.FieldDefs, "FieldName"));
    if (Field* attribute = cb24.FindField("Attribute"))
      attribute->SetAsString(LayoutText(*s.FieldDefs, "Attribute"));
    cb24.Post();
  } catch (const DbError&) {
    // Cancel drops the half-filled row, so the table is usable again and the caller's second
    // lookup fails, which skips the field.
    cb24.Cancel();
  }
}

// The master form's pick list of a field: the block "Menu." + type + n.
std::vector<std::string> PickListOf(DataSet& cb25, const std::string& bodyType, int fieldNo) {
  if (!cb25.Locate("BlockName", {Variant("Menu." + bodyType + std::to_string(fieldNo))})) return {};
  return TextToLines(cb25.FieldByName("Memo").AsString());
}

// One scan of the blocks lets BuildColumnLayout skip a lookup per field when the body type has no
// list at all.
bool HasPickLists(DataSet* cb25, const std::string& bodyType) {
  if (cb25 == nullptr) return false;
  if (!cb25->Active()) cb25->Open();
  const std::string prefix = "Menu." + bodyType;
  for (cb25->First(); !cb25->Eof(); cb25->Next())
    if (LayoutText(*cb25, "BlockName").starts_with(prefix)) return true;
  return false;
}

// The position within the size fields, counted from 0: if PK18 is field 20 and PK19 field 25,
// field 22 gives 2 and field 26 gives -1. An unset PK18 gives -1 throughout.
int SizeFieldIndex(const std::string& bodyType, int fieldNo) {
  if (bodyType != "P") return -1;
  const int first = RoleFieldNumber(Global.Roles.BodyField("PK18"));
  const int last = RoleFieldNumber(Global.Roles.BodyField("PK19"));
  if (first <= 0 || fieldNo < first || fieldNo > last) return -1;
  return fieldNo - first;
}

}  // namespace

std::string JumperFieldOfBody(const std::string& bodyType) {
  if (bodyType == "I" || bodyType == "X") return Global.Roles.BodyField("IV03");
  if (bodyType == "P") return Global.Roles.BodyField("PK02");
  if (bodyType == "S") return Global.Roles.BodyField("ST21");
  return "nil";
}

std::string* JumperTextOf(const std::string& bodyType, const std::string& field) {
  if (field.empty()) return nullptr;
  const auto& roles = Global.Roles;
  if (bodyType == "I") return field == roles.BodyField("IV03") ? &Global.ItemJumper : nullptr;
  if (bodyType == "S") return field == roles.BodyField("ST21") ? &Global.StatJumper : nullptr;
  if (bodyType != "P") return nullptr;
  if (field == roles.BodyField("PK02")) return &Global.PakgJumper;
  if (field == roles.BodyField("PK13")) return &Global.PK13Jumper;
  if (field == roles.BodyField("PK15")) return &Global.PK15Jumper;
  if (field == roles.BodyField("PK16")) return &Global.PK16Jumper;
  return nullptr;
}

bool SetJumperTitle(LayoutColumn& column, const std::string& title, const std::string& jumper) {
  const bool ruler = !Trim(jumper).empty();
  column.Title = ruler ? jumper : title;
  column.Centred = !ruler;
  return ruler;
}

bool ToggleJumperAt(const std::string& bodyType, LayoutColumn& column, const std::string& title,
                    int position) {
  std::string* jumper = JumperTextOf(bodyType, column.Field);
  if (jumper == nullptr) return false;
  // Positions below 1 count as 1. Position 5 on a ruler of 3 characters gives index 4, and the
  // ruler is first filled with blanks to 5 characters.
  const auto at = static_cast<std::size_t>(std::max(position, 1) - 1);
  if (jumper->size() <= at) jumper->resize(at + 1, ' ');
  (*jumper)[at] = (*jumper)[at] == ' ' ? '^' : ' ';
  SetJumperTitle(column, title, *jumper);
  return true;
}

std::vector<std::string> ReadSizeNames(DataSet* entry, int entryNo) {
  std::vector<std::string> names;
  if (entry == nullptr || entryNo <= 0) return names;
  if (!entry->Active()) entry->Open();
  if (!entry->Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) return names;
  const std::vector<std::string> lines = TextToLines(entry->FieldByName("Data").AsString());
  if (lines.empty()) return names;
  const std::string first = Trim(lines.front());
  std::size_t start = 0;
  // Two blanks in a row yield an empty word, which is skipped: "36  37" gives two names.
  while (start < first.size() && names.size() < 301) {
    const std::size_t blank = first.find(' ', start);
    const std::string word =
        first.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    if (!word.empty()) names.push_back(word);
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return names;
}

std::string FixedColumnHideRefusal(const std::vector<LayoutColumn>& columns, const std::string& field) {
  using namespace literals;
  if (field == "F1") return "固定項次時不可隱藏第一欄 !"_b5;
  const auto visible =
      std::count_if(columns.begin(), columns.end(), [](const LayoutColumn& c) { return !c.Hidden; });
  // Counted before hiding: with 3 visible columns, one more hidden would leave 2. A hidden fixed
  // copy is not in the count.
  if (visible <= 3) return "固定項次時可顯示的欄位不可少於 3 個 !"_b5;
  return {};
}

bool ApplyColumnVisibility(std::vector<LayoutColumn>& columns, const std::string& field, int mode,
                           bool fixedColumn) {
  if (mode > 0) {
    for (LayoutColumn& column : columns) column.Hidden = false;
    if (fixedColumn && columns.size() > 1 && columns[0].Field == columns[1].Field) columns[0].Hidden = true;
    return true;
  }
  // The fixed copy of the item column is not the column the user means.
  const std::size_t from = fixedColumn && columns.size() > 1 && columns[0].Field == columns[1].Field ? 1 : 0;
  for (std::size_t i = from; i < columns.size(); ++i) {
    if (columns[i].Field != field) continue;
    columns[i].Hidden = true;
    return true;
  }
  return false;
}

int NextVisibleColumn(const std::vector<LayoutColumn>& columns, int index, int fixedCols) {
  const int count = static_cast<int>(columns.size());
  // Starting behind index keeps the column just hidden out of the search; the leftward loop starts
  // before it for the same reason.
  for (int i = index + 1; i < count; ++i)
    if (!columns[static_cast<std::size_t>(i)].Hidden) return i;
  for (int i = std::min(index, count) - 1; i >= fixedCols; --i)
    if (!columns[static_cast<std::size_t>(i)].Hidden) return i;
  return fixedCols;
}

std::vector<int> ReadColumnOrder(const std::string& orderText, bool fixedColumn) {
  std::vector<int> list;
  if (fixedColumn) list = {1, 1};
  // The fixed copy of the item column does not count as the column itself.
  const std::size_t counted = fixedColumn ? 1 : 0;
  std::size_t start = 0, items = 0;
  // Skipped items count towards the limit too, so a long text of words or repeats also ends after
  // 300 items.
  for (std::size_t comma = orderText.find(','); comma != std::string::npos && items < kMaxOrderItems;
       comma = orderText.find(',', start)) {
    ++items;
    std::int64_t n = 0;
    const std::string item = Trim(orderText.substr(start, comma - start));
    start = comma + 1;
    if (!TryTextToInt(item, n) || n < 1 || n > 99999) continue;
    // The first occurrence decides the place: "5,1,5,7," gives 5, 1, 7, and with the fixed column
    // 1, 1, 5, 7.
    if (!OrderHolds(list, static_cast<int>(n), counted)) list.push_back(static_cast<int>(n));
  }
  if (list.empty()) list.push_back(1);
  return list;
}

std::vector<LayoutColumn> BuildColumnLayout(const LayoutSources& s) {
  std::vector<LayoutColumn> columns;
  if (s.FormFields == nullptr) return columns;
  DataSet& cb24 = *s.FormFields;
  if (!cb24.Active()) cb24.Open();

  std::string order, hidden;
  if (s.ColumnOrders != nullptr) {
    DataSet& seq = *s.ColumnOrders;
    if (!seq.Active()) seq.Open();
    if (seq.Locate("Type;FormNo", {Variant(s.IEType), Variant(static_cast<std::int64_t>(s.FormNo))})) {
      // The two halves are joined without a separator, so an item may run across the column
      // boundary.
      order = seq.FieldByName("FieldNo1").AsString() + seq.FieldByName("FieldNo2").AsString();
      // The leading comma lets every number be searched with a comma on both sides: in ",3,12,"
      // the text ",12," is found but ",2," is not.
      hidden = "," + seq.FieldByName("HideNo1").AsString() + seq.FieldByName("HideNo2").AsString();
    }
  }
  std::vector<int> fields = ReadColumnOrder(order, s.FixedColumn);
  const std::size_t counted = s.FixedColumn ? 1 : 0;
  for (cb24.First(); !cb24.Eof(); cb24.Next()) {
    if (LayoutNumber(cb24, "FormNo") != s.FormNo || !cb24.FieldByName("IsEdit").AsBoolean()) continue;
    const int n = LayoutNumber(cb24, "FieldNo");
    // Editable fields missing from the user's order follow it in table order. The numbers are
    // gathered before the main loop because its lookups move this same cursor.
    if (!OrderHolds(fields, n, counted)) fields.push_back(n);
  }

  const bool pickLists = HasPickLists(s.Blocks, s.BodyType);
  int seq = 30000;
  for (const int n : fields) {
    if (!LocateFormField(cb24, s.FormNo, n)) {
      AddDummyFormField(s, seq, n);
      if (!LocateFormField(cb24, s.FormNo, n)) continue;
      // Only a row really added uses up a SEQ number, so dummy rows are numbered without gaps.
      ++seq;
    }
    LayoutColumn column;
    column.FieldNo = n;
    column.Field = "F" + std::to_string(n);
    std::string name = LayoutText(cb24, "FieldName");
    if (Field* required = cb24.FindField("IsM"))
      column.Required = !required->IsNull() && required->AsBoolean();
    // Widths are counted in Big5 bytes, where a Chinese character takes two, to be comparable with
    // FieldLength.
    int width = Big5ByteLength(name);
    int fieldLength = 30;
    if (LocateDef(s.FieldDefs, s.BodyType, n)) {
      DataSet& cb22 = *s.FieldDefs;
      if (LayoutText(cb24, "Attribute") == "F") {
        name = LayoutText(cb22, "FieldName");
        width = Big5ByteLength(name);
      }
      fieldLength = LayoutNumber(cb22, "FieldLength");
      width = std::max(width, fieldLength);
      // A GridWidth other than 0 replaces the computed width even when smaller. A name of 8 bytes
      // with FieldLength 20 gives 20, but GridWidth 12 makes it 12, which becomes 12 * 8 + 4 = 100
      // pixels.
      if (LayoutNumber(cb22, "GridWidth") != 0) width = LayoutNumber(cb22, "GridWidth");
      const std::string lookup = LayoutText(cb22, "LookupMode");
      column.Ellipsis = (!lookup.empty() && lookup != "N") ||
                        LayoutText(cb22, "Formular").find("#200") != std::string::npos;
      if (LayoutText(cb24, "Attribute") == "G") {
        column.Ellipsis = true;
        column.PickList = {"ImageFileName"};
      } else if (!column.Ellipsis && pickLists && s.Blocks != nullptr) {
        column.PickList = PickListOf(*s.Blocks, s.BodyType, n);
      }
    } else {
      width = std::max(width, 30);
    }
    column.Title = name;
    bool hide = false;
    // A description field shows its ruler or its plain name, never a unit; the unit is added only
    // in the other branch.
    if (std::string* jumper = JumperTextOf(s.BodyType, column.Field)) {
      // The ruler is kept as long as the field, so that a mark can go anywhere.
      if (static_cast<int>(jumper->size()) < fieldLength)
        jumper->resize(static_cast<std::size_t>(fieldLength), ' ');
      column.Jumper = true;
      SetJumperTitle(column, name, *jumper);
    } else if (LocateDef(s.FileFieldDefs, s.BodyType, n)) {
      DataSet& cb22d = *s.FileFieldDefs;
      const std::string position = LayoutText(cb22d, "UnitPosition");
      const std::string unit = LayoutText(cb22d, "DefaultUnit");
      // "Weight" with unit "KG" becomes "Weight(KG)", 10 bytes, and the column is widened to fit.
      // This can exceed a GridWidth set above.
      if (LayoutNumber(cb22d, "UnitLength") >= 1 && (position == "L" || position == "l") && !unit.empty()) {
        column.Title = name + "(" + unit + ")";
        width = std::max(width, Big5ByteLength(column.Title));
      }
    }
    // Looked up again because the jumper branch does not search this table, whose cursor would
    // then still be on another field's row.
    if (LocateDef(s.FileFieldDefs, s.BodyType, n)) {
      Field* hideField = s.FileFieldDefs->FindField("Hide");
      hide = hideField != nullptr && !hideField->IsNull() && hideField->AsBoolean();
      column.WordWrap = LayoutText(*s.FileFieldDefs, "Attribute") == "W";
    }
    const int size = SizeFieldIndex(s.BodyType, n);
    // A size name replaces whatever title was chosen before, but the width stays as computed;
    // fields beyond the last size keep their title.
    if (size >= 0 && size < static_cast<int>(s.SizeNames.size()))
      column.Title = s.SizeNames[static_cast<std::size_t>(size)];
    // With HideByForm the form's list replaces the definition's Hide flag altogether, so a field
    // flagged there shows unless the list names it.
    if (s.HideByForm) hide = hidden.find("," + std::to_string(n) + ",") != std::string::npos;
    column.Hidden = hide;
    column.Width = width * 8 + 4;
    columns.push_back(column);
  }
  // The comparison is needed because a field 1 that could not be found was skipped, and the first
  // column is then an ordinary one.
  if (s.FixedColumn && columns.size() > 1 && columns[0].Field == columns[1].Field) columns[0].Hidden = true;
  return columns;
}

}  // namespace vyr
