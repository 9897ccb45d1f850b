/*
 * Carries one breakdown from the open data file to its stored text. RunBreakDown fills the options
 * for the chosen way from database tables or the form definitions, reads Packing into plain text
 * rows and hands both to MakeBreakDown. Shoe lists need more: the range of their count fields, the
 * declared widths and the size names are gathered while Packing is still open. A result marked
 * Store is joined into one text for a header entry, and the data file is saved after that.
 * Global.Roles decides which columns are read, so the same code serves lists with different
 * fields.
 */
#include "editors/bodytools/BreakDownRun.h"

#include <cstdint>
#include <tuple>
#include <utility>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/datafile/RoleFields.h"
#include "common/db/TableRoutines.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/tables/BreakDownTables.h"
#include "common/text/NumberTexts.h"
#include "common/text/TableWording.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// A role without a field name and a field the table lacks both read as empty text, so callers can
// ask for optional columns without a check of their own.
std::string BreakDownFieldText(DataSet& table, const std::string& field) {
  if (field.empty() || table.FindField(field) == nullptr) return {};
  return table.FieldByName(field).AsString();
}

// The column of the database table in its key order; empty without the table.
std::vector<std::string> ReadDatabaseColumn(const std::string& tableName, const std::string& column) {
  std::vector<std::string> values;
  if (!DbTableExists(tableName)) return values;
  Table table(tableName, MainDatabaseName());
  table.SetOpenMode(OpenMode::ReadOnly);
  table.Open();
  if (table.FindField(column) == nullptr) return values;
  for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(column).AsString());
  return values;
}

// Keeps the table's order and takes the rows whose Mode is exactly the given text;
// LoadBreakDownSettings asks for "P" and "S" in separate calls.
std::vector<BreakDownLabel> ReadPOStyleLabels(const std::string& mode) {
  std::vector<BreakDownLabel> labels;
  if (!DbTableExists("POStyle")) return labels;
  Table table("POStyle", MainDatabaseName());
  table.SetOpenMode(OpenMode::ReadOnly);
  table.Open();
  for (table.First(); !table.Eof(); table.Next())
    if (table.FieldByName("Mode").AsString() == mode)
      labels.push_back(
          {table.FieldByName("POStyle_In").AsString(), table.FieldByName("POStyle_Out").AsString()});
  return labels;
}

// The decimal code of a packing column: the data file's field definitions,
// else the master form's, else 2.
int PackingDecimalCode(const std::string& field) {
  const int fieldNo = RoleFieldNumber(field);
  for (const auto& [name, folder] :
       {std::pair{"CB22D", Global.WorkDataPath}, {"CB22", Global.WorkMainPath}}) {
    // The try stands inside the loop, so a database error on the first table still lets the second
    // be asked, and errors on both end in the default of 2.
    try {
      Table defs(name, folder);
      if (!defs.Exists()) continue;
      defs.SetOpenMode(OpenMode::ReadOnly);
      defs.Open();
      if (defs.Locate("Type;FieldNo", {Variant("P"), Variant(static_cast<std::int64_t>(fieldNo))}))
        return static_cast<int>(defs.FieldByName("Decimal").AsInteger());
    } catch (const DbError&) {
    }
  }
  return 2;
}

// The size-count fields of shoe lists (PK18 to PK19); 0 and -1 when either
// role has no field.
std::pair<int, int> ShoeSizeFields() {
  const int first = RoleFieldNumber(Global.Roles.BodyField("PK18"));
  const int last = RoleFieldNumber(Global.Roles.BodyField("PK19"));
  // 0 and -1 form an empty range: the loop from first to last in ReadBreakDownRows then makes no
  // turn and SizeCounts stays empty.
  if (first <= 0 || last <= 0) return {0, -1};
  return {first, last};
}

int DeclaredWidth(DataSet& table, const std::string& field) {
  const Field* found = field.empty() ? nullptr : table.FindField(field);
  return found == nullptr ? 0 : found->Size();
}

// The words of the first line of the header entry that names the shoe sizes.
std::vector<std::string> ShoeSizeNames(DataSet& entry) {
  std::vector<std::string> sizes;
  const int entryNo = Global.Roles.EntryField("EY50");
  if (entryNo < 0 || !entry.Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) return sizes;
  std::string text = entry.FieldByName("Data").AsString();
  text = Trim(text.substr(0, text.find_first_of("\r\n")));
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t blank = text.find(' ', from);
    // Blanks in a row give empty words, which are dropped: "36  37 38" yields three sizes, not
    // four.
    const std::string word = text.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
    if (!word.empty()) sizes.push_back(word);
    if (blank == std::string::npos) break;
    from = blank + 1;
  }
  return sizes;
}

}  // namespace

std::vector<BreakDownPackingRow> ReadBreakDownRows(DataSet& packing,
                                                   const std::function<void(int done, int total)>& progress) {
  const RoleFieldNumbers& roles = Global.Roles;
  const std::string markField = roles.BodyField("PK00");
  const std::string goodsField = roles.BodyField("PK14");
  const auto [first, last] = ShoeSizeFields();
  std::vector<BreakDownPackingRow> rows;
  const int total = progress ? packing.RecordCount() : 0;
  for (packing.First(); !packing.Eof(); packing.Next()) {
    BreakDownPackingRow row;
    row.ItemNo = Trim(BreakDownFieldText(packing, markField));
    // ItemNo is the record's own text, while Mark goes through GetInheritedFieldValue. Without the
    // column that call is skipped and Mark becomes ItemNo, which is empty then.
    row.Mark = markField.empty() || packing.FindField(markField) == nullptr
                   ? row.ItemNo
                   : GetInheritedFieldValue(packing, markField);
    row.Carton = BreakDownFieldText(packing, roles.BodyField("PK01"));
    row.Quantity = BreakDownFieldText(packing, roles.BodyField("PK03"));
    row.Text = BreakDownFieldText(packing, roles.BodyField("PK13"));
    // Tells a list without the goods code column from a row whose code is merely blank; GoodsCode
    // is empty in both cases.
    row.HasGoodsCode = !goodsField.empty() && packing.FindField(goodsField) != nullptr;
    row.GoodsCode = BreakDownFieldText(packing, goodsField);
    row.Style = BreakDownFieldText(packing, roles.BodyField("PK24"));
    row.Color = BreakDownFieldText(packing, roles.BodyField("PK25"));
    row.Size = BreakDownFieldText(packing, roles.BodyField("PK26"));
    row.ShoeStyle = BreakDownFieldText(packing, roles.BodyField("PK21"));
    row.ShoeColorCode = BreakDownFieldText(packing, roles.BodyField("PK22"));
    row.ShoeColorName = BreakDownFieldText(packing, roles.BodyField("PK23"));
    row.CartonSubtotal = BreakDownFieldText(packing, roles.BodyField("PK08"));
    // A count field the table lacks still adds an empty text, so positions hold: a range of 30 to
    // 32 reads F30, F31 and F32 into indexes 0 to 2.
    for (int j = first; j <= last; ++j)
      row.SizeCounts.push_back(BreakDownFieldText(packing, "F" + std::to_string(j)));
    row.RecNo = packing.RecNo();
    rows.push_back(row);
    if (progress) progress(static_cast<int>(rows.size()), total);
  }
  return rows;
}

BreakDownWay PresetBreakDownWay() {
  const FieldDefNo preset = GetFieldDefNo("FI08");
  // An inactive switch wins over whatever field number is set; a number outside 171 to 175 also
  // ends in Cloth.
  if (!IsFormulaActive(preset.DoIt, "FI08")) return BreakDownWay::Cloth;
  switch (preset.FieldNo) {
    case 171: return BreakDownWay::Detail;
    case 172: return BreakDownWay::StyleColor;
    case 173: return BreakDownWay::ColorSize;
    case 174: return BreakDownWay::Shoes;
    case 175: return BreakDownWay::BigMark;
    default: return BreakDownWay::Cloth;
  }
}

void LoadBreakDownSettings(BreakDownOptions& options) {
  options.TextFieldName = Global.Roles.BodyField("PK13");
  switch (options.Way) {
    case BreakDownWay::Cloth:
      // Codes are kept trimmed and in upper case, blank ones dropped. They are appended, unlike
      // the lists assigned below, so a second call on the same options would double them.
      for (const std::string& code : ReadDatabaseColumn("StyleNo", "Code"))
        if (!Trim(code).empty()) options.StyleCodes.push_back(Big5UpperCase(Trim(code)));
      break;
    case BreakDownWay::Detail:
    case BreakDownWay::StyleColor:
      if (options.Way == BreakDownWay::Detail) options.SizeOrder = ReadDatabaseColumn("SOrder", "SizeOrder");
      options.POLabels = ReadPOStyleLabels("P");
      options.StyleLabels = ReadPOStyleLabels("S");
      break;
    case BreakDownWay::ColorSize: options.SizeOrder = ReadDatabaseColumn("SOrder4", "SizeOrder"); break;
    case BreakDownWay::BigMark:
      options.QuantityDecimalCode = PackingDecimalCode(Global.Roles.BodyField("PK03"));
      break;
    case BreakDownWay::Shoes: break;
  }
}

BreakDownResult RunBreakDown(BreakDownOptions options) {
  LoadBreakDownSettings(options);
  std::vector<BreakDownPackingRow> rows;
  {
    // The block ends the Packing table's life before the breakdown is made and the data file
    // saved; the declared widths must be read inside it.
    Table packing("Packing", Global.WorkDataPath);
    packing.Open();
    rows = ReadBreakDownRows(packing, options.Progress);
    if (options.Way == BreakDownWay::Shoes) {
      std::tie(options.ShoeFirstField, options.ShoeLastField) = ShoeSizeFields();
      options.ShoeStyleWidth = DeclaredWidth(packing, Global.Roles.BodyField("PK21"));
      options.ShoeColorCodeWidth = DeclaredWidth(packing, Global.Roles.BodyField("PK22"));
      options.ShoeColorNameWidth = DeclaredWidth(packing, Global.Roles.BodyField("PK23"));
      Table entry("Entry", Global.WorkDataPath);
      entry.Open();
      options.ShoeSizes = ShoeSizeNames(entry);
    }
  }
  BreakDownResult result = MakeBreakDown(rows, options);
  if (!result.Store) return result;
  const int entryNo = Global.Roles.EntryField("EY22");
  // A negative number means the role has no entry, so no text is written. Lines are joined with a
  // line break between them and none after the last.
  if (entryNo >= 0) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    std::string text;
    for (std::size_t i = 0; i < result.Lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + result.Lines[i];
    WriteEntryField(entry, entryNo, text);
  }
  SaveWorkFileToDBD();
  return result;
}

}  // namespace vyr
