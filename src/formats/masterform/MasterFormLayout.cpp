/*
 * Describes as data how the seven tables of a master form stand in its file at each format date.
 * Each layout function lists the columns of one table in file order, and small helpers add to a
 * field the date from which or until which the file has it, the value it takes when the file is
 * too old for it, and its special treatment. DbtFieldPresent then decides for a date and a record
 * whether the field is in the file. DbtRecord holds one row by column name, and the rules for old
 * files and the look-up group read columns that stand earlier in the row. Moving a line in a
 * layout therefore changes the file format.
 */
#include "formats/masterform/MasterFormLayout.h"

#include <array>

#include "common/text/Wording.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

// Records.

const Variant& DbtRecord::Get(std::string_view column) const {
  // One shared null serves as the answer for a column that was never set, so a reference can be
  // returned in either case. The caller cannot tell a missing column from one that holds null.
  static const Variant kNull;
  for (const auto& [name, value] : values_)
    if (SameName(name, column)) return value;
  return kNull;
}

void DbtRecord::Set(std::string_view column, Variant value) {
  // Empty text is kept as null, so IsNull is true for both, while Text gives "" back for either.
  if (value.GetKind() == Variant::Kind::Text && value.AsString().empty()) value = Variant();
  // A column that is already there is replaced, not added again, so a record holds one value per
  // column.
  for (auto& [name, stored] : values_) {
    if (SameName(name, column)) {
      stored = std::move(value);
      return;
    }
  }
  values_.emplace_back(std::string(column), std::move(value));
}

bool DbtRecord::IsNull(std::string_view column) const { return Get(column).IsNull(); }

// This and the next three give null a plain value: empty text, 0, 0 and false. The rules below can
// therefore compare without testing first; where a stored 0 must differ from null, IsNull has to
// be asked.
std::string DbtRecord::Text(std::string_view column) const {
  const Variant& value = Get(column);
  return value.IsNull() ? std::string() : value.AsString();
}

std::int64_t DbtRecord::Int(std::string_view column) const {
  const Variant& value = Get(column);
  return value.IsNull() ? 0 : value.AsInteger();
}

double DbtRecord::Float(std::string_view column) const {
  const Variant& value = Get(column);
  return value.IsNull() ? 0 : value.AsFloat();
}

bool DbtRecord::Flag(std::string_view column) const {
  const Variant& value = Get(column);
  return !value.IsNull() && value.AsBoolean();
}

namespace {

using E = DbtEncoding;
using S = DbtStore;

// Sets no date limits, so a field made here alone belongs to the file at each format date. The
// helpers below take such a field and return it with one more property, which lets them be nested.
DbtField Fld(const char* column, DbtEncoding encoding, DbtStore store = S::Always) {
  DbtField field;
  field.Column = column;
  field.Encoding = encoding;
  field.Store = store;
  return field;
}

// A text that the UTF-8 variant of the file holds in UTF-8.
DbtField Txt(const char* column, DbtStore store = S::Always) {
  DbtField field = Fld(column, E::Str, store);
  field.Utf8 = true;
  return field;
}

// The four makers from here on say what a column becomes when the file is older than the field:
// null, a fixed value, the value of another column, or the result of a rule.
DbtAbsent Null() { return {}; }
DbtAbsent Is(Variant value) {
  DbtAbsent absent;
  absent.How = DbtAbsent::Kind::Value;
  absent.Value = std::move(value);
  return absent;
}
// The column copied must have its value by then. In the layouts below it stands earlier in the
// same row, as EntryNo does before SourceNo.
DbtAbsent SameAs(const char* column) {
  DbtAbsent absent;
  absent.How = DbtAbsent::Kind::SameAs;
  absent.Column = column;
  return absent;
}
// The rule is a plain function pointer and sees nothing but the record, so it can depend only on
// columns of the same row.
DbtAbsent ByRule(Variant (*rule)(const DbtRecord&)) {
  DbtAbsent absent;
  absent.How = DbtAbsent::Kind::Rule;
  absent.Rule = rule;
  return absent;
}

// The first date counts as having the field: with "0950209" a file of that very date holds it and
// one of 0950208 does not. AfterFrom, set apart from this helper, shifts the limit by excluding
// the date itself.
DbtField Since(DbtField field, std::string_view from, DbtAbsent absent) {
  field.From = from;
  field.Absent = std::move(absent);
  return field;
}

// A field has room for one quirk; a second call would replace the first.
DbtField With(DbtField field, DbtQuirk quirk) {
  field.Quirk = quirk;
  return field;
}

// Marks the field as one that the record's LookupMode can switch off, as DbtFieldPresent checks.
DbtField InLookupGroup(DbtField field) {
  field.LookupGroup = true;
  return field;
}

// The end date is excluded: a field until "0940606" is last found in files dated before that day.
// Together with Since it gives a field a span of dates.
DbtField Before(DbtField field, std::string_view until) {
  field.Until = until;
  return field;
}

// Used as the NotWritten test of the forms and their items, so that the combined print form leaves
// no row in the file and is not counted among the rows.
bool IsCombinedPrintForm(const DbtRecord& record) { return record.Int("FormNo") == kCombinedPrintFormNo; }
bool IsUnwrittenFormField(const DbtRecord& record) {
  return IsCombinedPrintForm(record) || record.Flag("IsDummy");
}

// Being a rule, the word is localized when it is asked for and not once for good when the layouts
// are built.
Variant StandardClass(const DbtRecord&) { return LocalizeWording("標準"_b5); }

// Files before the transfer number had the quantity, price and amount of the
// item and packing bodies pass between the two by their own numbers.
Variant OldTransferNo(const DbtRecord& record) {
  // For type "I" or "P", field 4 gives 4; for type "S" the same field gives 0, as does field 8 of
  // type "I".
  const std::string type = record.Text("Type");
  const std::int64_t fieldNo = record.Int("FieldNo");
  if ((type == "I" || type == "P") && (fieldNo == 1 || fieldNo == 4 || fieldNo == 5)) return fieldNo;
  return 0;
}

// Quantity, weight and amount columns of the item body were summed before
// the summed-field switch existed.
Variant OldSumField(const DbtRecord& record) {
  // The answer is a truth value: true for field 8 of type "I", false for field 8 of type "P".
  const std::int64_t fieldNo = record.Int("FieldNo");
  return record.Text("Type") == "I" && (fieldNo == 5 || fieldNo == 8 || fieldNo == 11 || fieldNo == 17);
}

DbtTableLayout FormsLayout() {
  DbtTableLayout layout{"CB20", {}, IsCombinedPrintForm};
  auto& f = layout.Fields;
  f.push_back(Fld("FormNo", E::Int));
  f.push_back(Txt("FormName"));
  DbtField desc = Since(Txt("FormDesc"), "0890401", Null());
  // Here the date itself is excluded: a file of 0890401 has no FormDesc yet, and one of 0890402
  // has it.
  desc.AfterFrom = true;
  f.push_back(desc);
  f.push_back(Since(Txt("Class"), "0950209", ByRule(StandardClass)));
  f.push_back(Fld("FormWidth", E::Dbl, S::Positive));
  f.push_back(Fld("FormHeight", E::Dbl, S::Positive));
  f.push_back(Fld("BodyHeight", E::Dbl, S::Positive));
  f.push_back(Fld("TitleType", E::Str));
  f.push_back(Fld("TailerType", E::Str));
  f.push_back(Fld("FormType", E::Str));
  // An older file has no such column, and its forms take "1" instead of null.
  f.push_back(With(Since(Fld("BodyPrintMode", E::Str), "0890630", Is("1")), DbtQuirk::EmptyAsOne));
  f.push_back(Fld("HOffset", E::Dbl));
  f.push_back(Fld("VOffset", E::Dbl));
  f.push_back(Since(Fld("BHOffset", E::Dbl), "0890720", Null()));
  f.push_back(Since(Fld("BVOffset", E::Dbl), "0890720", Null()));
  f.push_back(Fld("MasterForm", E::Byte));
  f.push_back(Fld("PrintForm", E::Byte));
  f.push_back(Fld("NextFormNo", E::Int, S::Positive));
  f.push_back(Txt("NextFormName", S::NotEmpty));
  f.push_back(Fld("NextBodyHeight", E::Dbl, S::Positive));
  f.push_back(Txt("LibraryName", S::NotEmpty));
  f.push_back(Since(Txt("SubFormName", S::NotEmpty), "0890731", Null()));
  f.push_back(Since(Txt("ExcelDBName", S::NotEmpty), "0901008", Null()));
  f.push_back(Fld("Orientation", E::Byte));
  f.push_back(Since(Fld("Continued", E::NBool), "0891101", Null()));
  // The switches differ only in name, first date and the value for older files, so a table holds
  // them. Its order is the file's order; the dates do not rise along it, since each column keeps
  // its place whenever it was added.
  struct Flag {
    const char* Column;
    const char* From;
    bool Absent;
  };
  // The count must follow the list: too many rows do not compile, while too few would leave
  // entries with a null column name. CombineD is the only switch that is true for older files.
  static constexpr std::array<Flag, 23> kFlags{
      {{"PMValue", "0900226", false},    {"NotSpace", "0920410", false},    {"AddBySEQ", "0970721", false},
       {"AddBrand", "0950331", false},   {"AddModelNo", "0951215", false},  {"AddSpecific", "0951215", false},
       {"AddGoodsNo", "0950203", false}, {"AddCountry", "1030918", false},  {"AddOrgName", "1060302", false},
       {"AddDeclNo", "0950203", false},  {"AddBondedNo", "1020725", false}, {"CombineA", "0920415", false},
       {"CombineB", "0950106", false},   {"CombineC", "0951108", false},    {"CombineD", "0970715", true},
       {"CombineE", "1051018", false},   {"vLinePos", "0950203", false},    {"AddDashLine", "1041020", false},
       {"ToNext", "0920315", false},     {"SpaceLine", "0920315", false},   {"BSpaceLine", "0940708", false},
       {"UseDeclQty", "0920119", false}, {"Print1Line", "0931122", false}}};
  for (const Flag& flag : kFlags) f.push_back(Since(Fld(flag.Column, E::NBool), flag.From, Is(flag.Absent)));
  f.push_back(Since(Fld("AddItemLineNo", E::Int), "0900315", Is(0)));
  f.push_back(Since(Fld("AddBodyLineNo", E::Int), "0900315", Is(0)));
  // Older files take 1 here, unlike the two line numbers above, which take 0.
  f.push_back(Since(Fld("SpaceLines", E::Int), "0900401", Is(1)));
  f.push_back(Since(Fld("PrintLines", E::Int), "0940404", Null()));
  f.push_back(Since(Fld("NullCondition", E::Int, S::NotZero), "0900709", Null()));
  f.push_back(Since(Fld("LineHeight", E::Dbl), "0900424", Null()));
  f.push_back(Since(Fld("PrintTotal", E::Byte), "0900424", Is(true)));
  f.push_back(Since(Fld("PrintV", E::Byte), "0921113", Is(true)));
  f.push_back(Txt("ImageFile", S::NotEmpty));
  f.push_back(Since(Txt("FontName", S::NotEmpty), "0891017", Null()));
  f.push_back(Since(Fld("FontSize", E::Int, S::Positive), "0891017", Null()));
  f.push_back(Txt("Note", S::NotEmpty));
  return layout;
}

// The look-up group: reference table and key column, then twelve pairs of a
// reference column and the entry (CB21) or field (CB22) that receives it.
// Before 0900206 the group was always there; CB21 then had six pairs, and
// only a positive entry number counted.
void AddLookupGroup(std::vector<DbtField>& f, bool bodyFields) {
  f.push_back(InLookupGroup(Fld("LookupTable", E::Str)));
  f.push_back(InLookupGroup(Fld("LookupField", E::Str)));
  static const std::array<const char*, 12> kEntryColumns{
      "ListEntryNo1", "ListEntryNo2", "ListEntryNo3", "ListEntryNo4",  "ListEntryNo5",  "ListEntryNo6",
      "ListEntryNo7", "ListEntryNo8", "ListEntryNo9", "ListEntryNo10", "ListEntryNo11", "ListEntryNo12"};
  static const std::array<const char*, 12> kFieldColumns{
      "ListFieldNo1", "ListFieldNo2", "ListfieldNo3", "ListFieldNo4",  "ListFieldNo5",  "ListFieldNo6",
      "ListFieldNo7", "ListFieldNo8", "ListfieldNo9", "ListFieldNo10", "ListFieldNo11", "ListFieldNo12"};
  static const std::array<const char*, 12> kListColumns{
      "ListField1", "ListField2", "ListField3", "ListField4",  "ListField5",  "ListField6",
      "ListField7", "ListField8", "ListField9", "ListField10", "ListField11", "ListField12"};
  // Each turn adds a reference column and then the number that receives it, so the pairs stand
  // interleaved in the file and not as two runs of twelve.
  for (std::size_t n = 0; n < 12; ++n) {
    DbtField list = InLookupGroup(Fld(kListColumns[n], E::Str));
    // CB22 has all twelve pairs without a date limit of their own; only the LookupMode can leave
    // them out.
    if (bodyFields) {
      f.push_back(list);
      f.push_back(InLookupGroup(Fld(kFieldColumns[n], E::Int, S::Positive)));
    } else if (n < 6) {
      f.push_back(list);
      // The same column is listed twice with spans that meet: the first form ends at the date
      // where the second begins. A file therefore holds the number once, in the same place, and
      // only the condition for storing it changes, from positive to not zero.
      f.push_back(
          Before(InLookupGroup(Fld(kEntryColumns[n], E::Int, S::Positive)), kLookupGroupOptionalFrom));
      f.push_back(
          Since(InLookupGroup(Fld(kEntryColumns[n], E::Int, S::NotZero)), kLookupGroupOptionalFrom, Null()));
    } else {
      // Pairs 7 to 12 of CB21 do not exist in earlier files and are null there.
      f.push_back(Since(list, kLookupGroupOptionalFrom, Null()));
      f.push_back(
          Since(InLookupGroup(Fld(kEntryColumns[n], E::Int, S::NotZero)), kLookupGroupOptionalFrom, Null()));
    }
  }
}

DbtTableLayout EntriesLayout() {
  DbtTableLayout layout{"CB21", {}};
  auto& f = layout.Fields;
  f.push_back(Fld("EntryNo", E::Int));
  f.push_back(Txt("EntryName"));
  f.push_back(Fld("Attribute", E::Str));
  f.push_back(Fld("InputWidth", E::Int, S::Positive));
  f.push_back(Fld("InputHeight", E::Int, S::Positive));
  f.push_back(Since(Fld("CopyClear", E::Byte), "0910901", Is(false)));
  f.push_back(Since(Fld("CopyDo", E::Byte), "1030828", Is(false)));
  f.push_back(Fld("LogicCheckMode", E::Str));
  f.push_back(With(Fld("FormularMode", E::Str), DbtQuirk::FormularModeTwoAsI));
  f.push_back(Txt("Formular"));
  // Must stand before the look-up group: DbtFieldPresent takes the mode from the record to decide
  // whether the group's columns follow.
  f.push_back(Fld("LookupMode", E::Str));
  AddLookupGroup(f, false);
  // In older files an entry is its own source: entry 25 gets SourceNo 25.
  f.push_back(Since(Fld("SourceNo", E::Int), "0891102", SameAs("EntryNo")));
  f.push_back(Txt("Note", S::NotEmpty));
  return layout;
}

DbtTableLayout BodyFieldsLayout() {
  DbtTableLayout layout{"CB22", {}};
  auto& f = layout.Fields;
  f.push_back(Fld("Type", E::Str));
  f.push_back(Fld("FieldNo", E::Int));
  f.push_back(Txt("FieldName"));
  f.push_back(Fld("FieldLength", E::Int));
  // The width comes as 0, not null, from files older than this column.
  f.push_back(Since(Fld("GridWidth", E::Int), "0900320", Is(0)));
  f.push_back(Fld("UnitLength", E::Int));
  f.push_back(Fld("UnitPosition", E::Str));
  f.push_back(Fld("DefaultUnit", E::Str));
  f.push_back(With(Fld("Decimal", E::Int), DbtQuirk::Decimal191As3));
  f.push_back(Fld("Attribute", E::Str));
  f.push_back(Fld("SumMode", E::Str));
  // The transfer group: one combined number from 0891002, eight numbers from 0940606.
  f.push_back(With(Before(Since(Fld("TransferNo", E::Int), "0891002", ByRule(OldTransferNo)), "0940606"),
                   DbtQuirk::TransferPair));
  // TransferNo appears here a second time, now as the first of the eight. Files before 0891002
  // hold neither form, those up to 0940606 the combined number, and those from that date on the
  // eight in this order.
  for (const char* column : {"TransferNo", "Transfer2ndNo", "ToX1stNo", "ToX2ndNo", "ToX3rdNo", "ToT1stNo",
                             "ToT2ndNo", "ToT3rdNo"})
    f.push_back(Since(Fld(column, E::Int), "0940606", Null()));
  f.push_back(Since(Fld("SourceNo", E::Int), "0891102", SameAs("FieldNo")));
  f.push_back(Fld("LogicCheckMode", E::Str));
  f.push_back(Fld("Hide", E::Byte));
  f.push_back(Since(Fld("SubTotal", E::Byte), "0890922", Is(false)));
  // Older files take true for SumLine and UseDOZ and false for the other switches of the same
  // date, so the default must be chosen column by column.
  f.push_back(Since(Fld("SumLine", E::Byte), "0890922", Is(true)));
  f.push_back(Since(Fld("Unicode", E::Byte), "1060615", Is(false)));
  f.push_back(Since(Fld("UseDOZ", E::Byte), "0890922", Is(true)));
  for (const char* column : {"SuspendFormular", "EnterCopy", "ExitCopy", "AutoEditMode", "KeepBackUnit"})
    f.push_back(Since(Fld(column, E::Byte), "0890922", Is(false)));
  f.push_back(Since(Fld("CopyClear", E::Byte), "0910812", Is(false)));
  // Reads Type and FieldNo, which stand at the head of the row and are known by now.
  f.push_back(Since(Fld("SumField", E::Byte), "0920520", ByRule(OldSumField)));
  f.push_back(Fld("FormularMode", E::Str));
  f.push_back(Fld("Formular", E::Str));
  f.push_back(Fld("LookupMode", E::Str));
  AddLookupGroup(f, true);
  f.push_back(Txt("Note", S::NotEmpty));
  return layout;
}

DbtTableLayout FormItemsLayout() {
  DbtTableLayout layout{"CB23", {}, IsCombinedPrintForm};
  auto& f = layout.Fields;
  f.push_back(Fld("FormNo", E::Int));
  // The number has its place in each row although it is not stored on reading. Dropping the line
  // would shift the columns after it.
  f.push_back(Fld("SEQ", E::Int, S::Never));
  f.push_back(Fld("EntryNo", E::Int));
  f.push_back(Txt("EntryName"));
  f.push_back(Fld("Type", E::Str));
  f.push_back(Fld("RefEntryNo", E::Int, S::Positive));
  f.push_back(Fld("VPos", E::Dbl));
  f.push_back(Fld("HPos", E::Dbl));
  f.push_back(Fld("PrintWidth", E::Dbl, S::Positive));
  f.push_back(Fld("PrintHeight", E::Dbl, S::Positive));
  f.push_back(Fld("Attribute", E::Str));
  f.push_back(Fld("Adjust", E::Str));
  f.push_back(Fld("VDepend", E::Byte));
  f.push_back(Fld("Combine", E::Byte));
  f.push_back(Fld("WordWrap", E::Byte));
  // Older files take true here but false for IsM in the next line.
  f.push_back(Since(Fld("Underline", E::Byte), "0980728", Is(true)));
  f.push_back(Since(Fld("IsM", E::Byte), "0950203", Is(false)));
  f.push_back(Txt("Character", S::NotEmpty));
  f.push_back(With(Txt("FontName", S::NotEmpty), DbtQuirk::EndMarker));
  f.push_back(Fld("FontSize", E::Int, S::Positive));
  f.push_back(Fld("FontStyle", E::Int, S::Positive));
  f.push_back(Fld("FontColor", E::Int, S::Positive));
  f.push_back(Since(Fld("LineHeight", E::Dbl, S::Positive), "1050705", Null()));
  f.push_back(Txt("ImageFile", S::NotEmpty));
  f.push_back(Fld("ImageWidth", E::Dbl, S::Positive));
  f.push_back(Fld("ImageHeight", E::Dbl, S::Positive));
  f.push_back(Since(Fld("HOffset", E::Dbl, S::Positive), "0921126", Null()));
  f.push_back(Since(Txt("Mask", S::NotEmpty), "0921230", Null()));
  f.push_back(Txt("Note", S::NotEmpty));
  return layout;
}

DbtTableLayout FormFieldsLayout() {
  // The test is wider than for CB20 and CB23: besides the rows of the combined print form it
  // leaves out those flagged IsDummy.
  DbtTableLayout layout{"CB24", {}, IsUnwrittenFormField};
  auto& f = layout.Fields;
  f.push_back(Fld("FormNo", E::Int));
  f.push_back(Fld("EntryNo", E::Int));
  f.push_back(Fld("SEQ", E::Int, S::Never));
  f.push_back(Fld("Type", E::Str));
  f.push_back(Fld("FieldNo", E::Int));
  f.push_back(Txt("FieldName"));
  f.push_back(Since(Fld("IsEdit", E::Byte), "0890731", Is(true)));
  f.push_back(Since(Fld("VPos", E::Dbl), "0890615", Null()));
  f.push_back(With(Since(Fld("VLine", E::Int), "0890704", Is(1)), DbtQuirk::AtLeastOne));
  f.push_back(Since(Fld("HField", E::Int, S::Positive), "0890710", Null()));
  f.push_back(Fld("HPos", E::Dbl));
  // The value for older files is -1, which keeps them apart from rows that state 0.
  f.push_back(Since(Fld("PrintDec", E::Int), "0900219", Is(-1)));
  f.push_back(Since(Fld("PrintWidth", E::Dbl, S::Positive), "0910812", Null()));
  f.push_back(Since(Fld("PrintHeight", E::Int), "0930108", Null()));
  f.push_back(Since(Fld("WidthUnit", E::Int), "0910812", Null()));
  f.push_back(Since(Fld("WordWrap", E::Byte), "0910812", Is(false)));
  f.push_back(Since(Fld("Underline", E::Byte), "0980728", Is(true)));
  f.push_back(Since(Fld("IsM", E::Byte), "0950203", Is(false)));
  f.push_back(Since(Fld("LineWidth", E::Int), "0910812", Null()));
  f.push_back(Fld("Attribute", E::Str));
  f.push_back(Fld("Adjust", E::Str));
  // The rule needs Type and FieldNo, both read earlier in this row.
  f.push_back(Since(Fld("PrintLines", E::Byte), "0920909", ByRule(OldPrintLines)));
  // Fields of files from before parts existed take part "A".
  f.push_back(With(Since(Fld("Part", E::Str, S::NotEmpty), "0890731", Is("A")), DbtQuirk::EndMarker));
  f.push_back(Since(Fld("FixField", E::Int, S::Positive), "0920420", Null()));
  f.push_back(Since(Fld("Condition", E::Str, S::NotEmpty), "0920420", Null()));
  f.push_back(Txt("FontName", S::NotEmpty));
  f.push_back(Fld("FontSize", E::Int, S::Positive));
  f.push_back(Fld("FontStyle", E::Int, S::Positive));
  f.push_back(Fld("FontColor", E::Int, S::Positive));
  f.push_back(Since(Fld("ImageWidth", E::Int, S::Positive), "1020905", Null()));
  f.push_back(Since(Fld("ImageHeight", E::Int, S::Positive), "1020905", Null()));
  f.push_back(Since(Fld("PrintNo", E::Int, S::Positive), "1041023", Null()));
  f.push_back(Since(Txt("Mask", S::NotEmpty), "0921230", Null()));
  f.push_back(Txt("Note", S::NotEmpty));
  return layout;
}

DbtTableLayout BlocksLayout() {
  // No column here has a date limit, so the section has the same shape at each format date, and no
  // row is left out of it.
  DbtTableLayout layout{"CB25", {}};
  layout.Fields.push_back(Txt("BlockName"));
  layout.Fields.push_back(With(Txt("Memo"), DbtQuirk::MemoPieces));
  layout.Fields.push_back(Txt("Note"));
  return layout;
}

DbtTableLayout CodesLayout() {
  DbtTableLayout layout{"CB2F0", {}};
  auto& f = layout.Fields;
  // The code has been renamed for some switches; the table of present and former names below holds
  // the pairs.
  f.push_back(With(Fld("Code", E::Str), DbtQuirk::SwitchCode));
  f.push_back(Fld("Type", E::Str));
  // The program's own description stands; the file's is not taken.
  f.push_back(Fld("Description", E::Str, S::Never));
  f.push_back(Fld("FieldType", E::Str));
  f.push_back(Fld("FieldNo", E::Int));
  f.push_back(Fld("DoIt", E::Byte));
  return layout;
}

struct SwitchRename {
  const char* Present;
  const char* Former;
};

// No code appears twice, and none is both a present and a former name. The table can therefore be
// read in both directions, and translating a code that is already translated changes nothing. A
// new pair has to keep this so and raise the count.
constexpr std::array<SwitchRename, 10> kSwitchRenames{{{"FM41", "FI20"},
                                                       {"FM42", "FI21"},
                                                       {"FM25", "FI30"},
                                                       {"FM43", "FI35"},
                                                       {"FM44", "FI38"},
                                                       {"FM21", "FI40"},
                                                       {"FM01", "FI44"},
                                                       {"FM02", "FI48"},
                                                       {"FM22", "FI52"},
                                                       {"FM45", "FI53"}}};

}  // namespace

const std::vector<DbtTableLayout>& MasterFormLayouts() {
  // Built on the first call and kept to the end of the program, so the reference stays valid.
  // WriteFormFileSections writes one section per layout in the order it is given, so the order of
  // this list matters as much as that of the columns.
  static const std::vector<DbtTableLayout> layouts{FormsLayout(),     EntriesLayout(),    BodyFieldsLayout(),
                                                   FormItemsLayout(), FormFieldsLayout(), BlocksLayout(),
                                                   CodesLayout()};
  return layouts;
}

bool DbtFieldTooNew(const DbtField& field, std::string_view formatDate) {
  // The dates are compared as text, which works because they are seven digits each. A field that
  // has passed its Until date is not too new, so this test tells a column that had not been added
  // yet from one that was given up.
  return !field.From.empty() && (field.AfterFrom ? formatDate <= field.From : formatDate < field.From);
}

bool DbtFieldPresent(const DbtField& field, std::string_view formatDate, const DbtRecord& record) {
  if (DbtFieldTooNew(field, formatDate)) return false;
  // From the end date on the field is gone, the end date included.
  if (!field.Until.empty() && formatDate >= field.Until) return false;
  // Before the date given by the constant the group is in the file whatever the mode. After it,
  // mode "N" leaves the whole group out; a null mode reads as empty text and keeps it. The record
  // must hold LookupMode before this is asked for a group field.
  if (field.LookupGroup && formatDate >= kLookupGroupOptionalFrom && record.Text("LookupMode") == "N")
    return false;
  return true;
}

Variant OldPrintLines(const DbtRecord& record) {
  // True for field 4 of type "I" or "S" and false elsewhere; a null FieldNo reads as 0 and gives
  // false.
  const std::string type = record.Text("Type");
  return (type == "I" || type == "S") && record.Int("FieldNo") == 4;
}

std::string PresentSwitchCode(std::string_view code) {
  // FI20 becomes FM41. A code that is not in the table, a present one included, comes back
  // unchanged.
  for (const SwitchRename& rename : kSwitchRenames)
    if (code == rename.Former) return rename.Present;
  return std::string(code);
}

std::string FormerSwitchCode(std::string_view code) {
  // The reverse search: FM41 becomes FI20, and a code without a former name stays as it is.
  for (const SwitchRename& rename : kSwitchRenames)
    if (code == rename.Present) return rename.Former;
  return std::string(code);
}

}  // namespace vyr
