// Column layouts of the line-item grid.
#include "editors/body/FormLayout.h"

#include <algorithm>

#include "common/Big5Text.h"
#include "common/NumberTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr std::size_t kMaxOrderItems = 300;

bool OrderHolds(const std::vector<int>& list, int n, std::size_t from = 0) {
  return std::find(list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size())), list.end(), n) !=
         list.end();
}

bool LocateDef(DataSet* defs, const std::string& type, int fieldNo) {
  if (defs == nullptr) return false;
  if (!defs->Active()) defs->Open();
  return defs->Locate("Type;FieldNo", {Variant(type), Variant(static_cast<std::int64_t>(fieldNo))});
}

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

void AddDummyFormField(const LayoutSources& s, int seq, int fieldNo) {
  if (!LocateDef(s.FieldDefs, s.BodyType, fieldNo)) return;
  DataSet& cb24 = *s.FormFields;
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
    cb24.Cancel();
  }
}

}  // namespace

std::vector<int> ReadColumnOrder(const std::string& orderText, bool fixedColumn) {
  std::vector<int> list;
  if (fixedColumn) list = {1, 1};
  // The fixed copy of the item column does not count as the column itself.
  const std::size_t counted = fixedColumn ? 1 : 0;
  std::size_t start = 0, items = 0;
  for (std::size_t comma = orderText.find(','); comma != std::string::npos && items < kMaxOrderItems;
       comma = orderText.find(',', start)) {
    ++items;
    std::int64_t n = 0;
    const std::string item = Trim(orderText.substr(start, comma - start));
    start = comma + 1;
    if (!TryTextToInt(item, n) || n < 1 || n > 99999) continue;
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
      order = seq.FieldByName("FieldNo1").AsString() + seq.FieldByName("FieldNo2").AsString();
      hidden = "," + seq.FieldByName("HideNo1").AsString() + seq.FieldByName("HideNo2").AsString();
    }
  }
  std::vector<int> fields = ReadColumnOrder(order, s.FixedColumn);
  const std::size_t counted = s.FixedColumn ? 1 : 0;
  for (cb24.First(); !cb24.Eof(); cb24.Next()) {
    if (LayoutNumber(cb24, "FormNo") != s.FormNo || !cb24.FieldByName("IsEdit").AsBoolean()) continue;
    const int n = LayoutNumber(cb24, "FieldNo");
    if (!OrderHolds(fields, n, counted)) fields.push_back(n);
  }

  int seq = 30000;
  for (const int n : fields) {
    if (!LocateFormField(cb24, s.FormNo, n)) {
      AddDummyFormField(s, seq, n);
      if (!LocateFormField(cb24, s.FormNo, n)) continue;
      ++seq;
    }
    LayoutColumn column;
    column.FieldNo = n;
    column.Field = "F" + std::to_string(n);
    std::string name = LayoutText(cb24, "FieldName");
    int width = Big5ByteLength(name);
    if (LocateDef(s.FieldDefs, s.BodyType, n)) {
      DataSet& cb22 = *s.FieldDefs;
      if (LayoutText(cb24, "Attribute") == "F") {
        name = LayoutText(cb22, "FieldName");
        width = Big5ByteLength(name);
      }
      width = std::max(width, LayoutNumber(cb22, "FieldLength"));
      if (LayoutNumber(cb22, "GridWidth") != 0) width = LayoutNumber(cb22, "GridWidth");
      const std::string lookup = LayoutText(cb22, "LookupMode");
      column.Ellipsis = (!lookup.empty() && lookup != "N") ||
                        LayoutText(cb22, "Formular").find("#200") != std::string::npos;
    } else {
      width = std::max(width, 30);
    }
    column.Title = name;
    bool hide = false;
    if (LocateDef(s.FileFieldDefs, s.BodyType, n)) {
      DataSet& cb22d = *s.FileFieldDefs;
      const std::string position = LayoutText(cb22d, "UnitPosition");
      const std::string unit = LayoutText(cb22d, "DefaultUnit");
      if (LayoutNumber(cb22d, "UnitLength") >= 1 && (position == "L" || position == "l") && !unit.empty()) {
        column.Title = name + "(" + unit + ")";
        width = std::max(width, Big5ByteLength(column.Title));
      }
      if (Field* hideField = cb22d.FindField("Hide")) hide = !hideField->IsNull() && hideField->AsBoolean();
    }
    if (s.HideByForm) hide = hidden.find("," + std::to_string(n) + ",") != std::string::npos;
    column.Hidden = hide;
    column.Width = width * 8 + 4;
    columns.push_back(column);
  }
  if (s.FixedColumn && columns.size() > 1 && columns[0].Field == columns[1].Field) columns[0].Hidden = true;
  return columns;
}

}  // namespace vyr
