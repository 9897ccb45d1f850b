/*
 * Describes the columns of three tables, CB20L, CB23L and CB24L, as data for a reader that is
 * driven by layouts. Each table is written as a list of short Column entries; Layout turns them
 * into DbtField records and AbsentValue turns the default for older files into a DbtAbsent.
 * SubLibraryLayouts builds the three once and hands out the same list on every call. No file is
 * read here: a change to an entry changes what the reader is told about that column.
 */
#include "formats/sublibrary/SubLibraryLayout.h"

#include <initializer_list>

namespace vyr {

namespace {

using E = DbtEncoding;
using S = DbtStore;

// What a reader stores for a field the file is too old for.
enum class Older { Empty, False, True, Zero, One, MinusOne, TextOne, OldPrintLines };

// One field of the file: its column, encoding, whether the UTF-8 variant
// holds it in UTF-8, the format date from which it is in the file ("" always),
// when a value read is stored, and its default in older files.
struct Column {
  // Entries are filled by position, so the order of these members is part of how the tables are
  // written. To give a later member, an entry must spell out those before it, which is why many
  // carry a plain false, "" or S::Always.
  const char* Name;
  DbtEncoding Encoding;
  bool Utf8 = false;
  // Each date in the tables has seven digits, with a leading zero where needed, so plain text
  // order is also number order: "0980728" comes before "1050705".
  const char* From = "";
  DbtStore Store = S::Always;
  // Matters for a column with a From date. A dated column that leaves it out gets Null in older
  // files, not zero or false.
  Older Absent = Older::Empty;
  // A special treatment of a single column; only BodyPrintMode and VLine name one.
  DbtQuirk Quirk = DbtQuirk::None;
};

// Turns the short name used in the tables into the How, Value and Rule of a DbtAbsent.
DbtAbsent AbsentValue(Older older) {
  DbtAbsent absent;
  // Most cases only set a value, so Value is the starting point and the Empty and OldPrintLines
  // cases replace it. The switch has no default: a new Older name without a case would come out as
  // Value with nothing assigned to it.
  absent.How = DbtAbsent::Kind::Value;
  switch (older) {
    case Older::Empty: absent.How = DbtAbsent::Kind::Null; break;
    // False and Zero stay separate names because one assigns a bool and the other an int.
    case Older::False: absent.Value = false; break;
    case Older::True: absent.Value = true; break;
    case Older::Zero: absent.Value = 0; break;
    case Older::One: absent.Value = 1; break;
    case Older::MinusOne: absent.Value = -1; break;
    case Older::TextOne: absent.Value = "1"; break;
    case Older::OldPrintLines:
      absent.How = DbtAbsent::Kind::Rule;
      // Older is a scoped enum, so this unqualified name is not the enumerator in the case label
      // but the rule declared outside this file's tables.
      absent.Rule = OldPrintLines;
      break;
  }
  return absent;
}

// Keeps the entries in the order they are written. The names and dates are string literals, which
// last as long as the program, so nothing in the result depends on the temporary list of columns.
DbtTableLayout Layout(const char* table, std::initializer_list<Column> columns) {
  DbtTableLayout layout{table, {}};
  for (const Column& column : columns) {
    DbtField field;
    field.Column = column.Name;
    field.Encoding = column.Encoding;
    field.Utf8 = column.Utf8;
    field.From = column.From;
    field.Store = column.Store;
    // Done for undated columns too; they keep the default Older::Empty and so carry Null.
    field.Absent = AbsentValue(column.Absent);
    field.Quirk = column.Quirk;
    layout.Fields.push_back(field);
  }
  return layout;
}

// The entries that give U are all E::Str ones. A Str entry without it, such as FormType or
// Attribute, keeps Utf8 false.
constexpr bool U = true;  // a text the UTF-8 variant holds in UTF-8

// The E::NBool columns here all carry a date and default to False in older files, with two
// exceptions: CombineD defaults to True and Continued to Null. The dated E::Byte columns
// PrintForm, PrintTotal and PrintV default to True. A new switch needs its own date and a default
// that suits files written before it.
DbtTableLayout SubFormsLayout() {
  // AddCountry shows how an entry reads: an NBool, not UTF-8, in the file from "1030918", stored
  // whatever its value, and False in older files. NullCondition is the one column marked NotZero
  // instead of Positive.
  return Layout("CB20L", {
                             {"FormName", E::Str, U},
                             {"FormNo", E::Int},
                             {"FormDesc", E::Str, U, "0890401"},
                             {"FormWidth", E::Dbl, false, "", S::Positive},
                             {"FormHeight", E::Dbl, false, "", S::Positive},
                             {"BodyHeight", E::Dbl, false, "", S::Positive},
                             {"TitleType", E::Str},
                             {"TailerType", E::Str},
                             {"FormType", E::Str},
                             {"BodyPrintMode", E::Str, false, "0890630", S::Always, Older::TextOne,
                              DbtQuirk::EmptyAsOne},
                             {"HOffset", E::Dbl},
                             {"VOffset", E::Dbl},
                             {"BHOffset", E::Dbl, false, "0890720"},
                             {"BVOffset", E::Dbl, false, "0890720"},
                             {"PrintForm", E::Byte, false, "0890801", S::Always, Older::True},
                             {"NextFormNo", E::Int, false, "", S::Positive},
                             {"NextFormName", E::Str, U},
                             {"NextBodyHeight", E::Dbl, false, "", S::Positive},
                             {"ExcelDBName", E::Str, U, "0901008"},
                             {"Orientation", E::Byte},
                             {"Continued", E::NBool, false, "0891101"},
                             {"PMValue", E::NBool, false, "0900226", S::Always, Older::False},
                             {"NotSpace", E::NBool, false, "0920410", S::Always, Older::False},
                             {"AddBySEQ", E::NBool, false, "0970721", S::Always, Older::False},
                             {"AddBrand", E::NBool, false, "0950331", S::Always, Older::False},
                             {"AddModelNo", E::NBool, false, "0951215", S::Always, Older::False},
                             {"AddSpecific", E::NBool, false, "0951215", S::Always, Older::False},
                             {"AddGoodsNo", E::NBool, false, "0950203", S::Always, Older::False},
                             {"AddCountry", E::NBool, false, "1030918", S::Always, Older::False},
                             {"AddOrgName", E::NBool, false, "1060302", S::Always, Older::False},
                             {"AddDeclNo", E::NBool, false, "0950203", S::Always, Older::False},
                             {"AddBondedNo", E::NBool, false, "1020725", S::Always, Older::False},
                             {"CombineA", E::NBool, false, "0920415", S::Always, Older::False},
                             {"CombineB", E::NBool, false, "0950106", S::Always, Older::False},
                             {"CombineC", E::NBool, false, "0951108", S::Always, Older::False},
                             {"CombineD", E::NBool, false, "0970715", S::Always, Older::True},
                             {"CombineE", E::NBool, false, "1051018", S::Always, Older::False},
                             {"vLinePos", E::NBool, false, "0950203", S::Always, Older::False},
                             {"AddDashLine", E::NBool, false, "1041020", S::Always, Older::False},
                             {"ToNext", E::NBool, false, "0920315", S::Always, Older::False},
                             {"SpaceLine", E::NBool, false, "0920315", S::Always, Older::False},
                             {"BSpaceLine", E::NBool, false, "0940708", S::Always, Older::False},
                             {"Print1Line", E::NBool, false, "0931122", S::Always, Older::False},
                             {"AddItemLineNo", E::Int, false, "0900315", S::Always, Older::Zero},
                             {"AddBodyLineNo", E::Int, false, "0900315", S::Always, Older::Zero},
                             {"SpaceLines", E::Int, false, "0900401", S::Always, Older::One},
                             {"PrintLines", E::Int, false, "0940404"},
                             {"NullCondition", E::Int, false, "0900709", S::NotZero},
                             {"LineHeight", E::Dbl, false, "0900424"},
                             {"PrintTotal", E::Byte, false, "0900424", S::Always, Older::True},
                             {"PrintV", E::Byte, false, "0921113", S::Always, Older::True},
                             {"ImageFile", E::Str, U},
                             {"FontName", E::Str, U, "0891017"},
                             {"FontSize", E::Int, false, "0891017", S::Positive},
                             {"Note", E::Str, U},
                         });
}

// Underline is the only column here with a default other than Null for older files: True before
// "0980728". LineHeight, HOffset and Mask are dated as well but fall back to Null.
DbtTableLayout SubFormItemsLayout() {
  // Columns that share a name with CB20L do not share its rules. HOffset is dated and marked
  // Positive here, but undated and stored always there; LineHeight has a later date here and is
  // also marked Positive.
  return Layout("CB23L", {
                             {"FormName", E::Str, U},
                             {"FormNo", E::Int},
                             {"SEQ", E::Int},
                             {"EntryNo", E::Int},
                             {"EntryName", E::Str, U},
                             {"Type", E::Str},
                             {"RefEntryNo", E::Int, false, "", S::Positive},
                             {"VPos", E::Dbl},
                             {"HPos", E::Dbl},
                             {"PrintWidth", E::Dbl, false, "", S::Positive},
                             {"PrintHeight", E::Dbl, false, "", S::Positive},
                             {"Attribute", E::Str},
                             {"Adjust", E::Str},
                             {"VDepend", E::Byte},
                             {"Combine", E::Byte},
                             {"WordWrap", E::Byte},
                             {"Underline", E::Byte, false, "0980728", S::Always, Older::True},
                             {"Character", E::Str, U},
                             {"FontName", E::Str, U},
                             {"FontSize", E::Int, false, "", S::Positive},
                             {"FontStyle", E::Int},
                             {"FontColor", E::Int},
                             {"LineHeight", E::Dbl, false, "1050705", S::Positive},
                             {"ImageFile", E::Str, U},
                             {"ImageWidth", E::Dbl, false, "", S::Positive},
                             {"ImageHeight", E::Dbl, false, "", S::Positive},
                             {"HOffset", E::Dbl, false, "0921126", S::Positive},
                             {"Mask", E::Str, U, "0921230", S::NotEmpty},
                             {"Note", E::Str, U},
                         });
}

// Four columns have a default other than Null in older files: PrintDec gets -1, WordWrap False,
// Underline True, and PrintLines is worked out by a rule instead of a fixed value.
DbtTableLayout SubFormFieldsLayout() {
  // Encodings differ from the other tables under the same names: ImageWidth, ImageHeight and
  // PrintHeight are Int here and Dbl in CB23L, and PrintLines is Byte here and Int in CB20L. An
  // entry copied from one table to another needs its encoding checked.
  return Layout("CB24L",
                {
                    {"FormName", E::Str, U},
                    {"FormNo", E::Int},
                    {"EntryNo", E::Int},
                    {"SEQ", E::Int},
                    {"Type", E::Str},
                    {"FieldNo", E::Int},
                    {"FieldName", E::Str, U},
                    {"VPos", E::Dbl, false, "0921111"},
                    {"VLine", E::Int, false, "0890704", S::Always, Older::Empty, DbtQuirk::AtLeastOne},
                    {"HField", E::Int, false, "0890710", S::Positive},
                    {"HPos", E::Dbl},
                    {"PrintDec", E::Int, false, "0900219", S::Always, Older::MinusOne},
                    {"PrintWidth", E::Dbl, false, "0910812", S::Positive},
                    {"PrintHeight", E::Int, false, "0930108"},
                    {"WidthUnit", E::Int, false, "0910812"},
                    {"WordWrap", E::Byte, false, "0910812", S::Always, Older::False},
                    {"Underline", E::Byte, false, "0980728", S::Always, Older::True},
                    {"LineWidth", E::Int, false, "0910812"},
                    {"Attribute", E::Str},
                    {"Adjust", E::Str},
                    {"PrintLines", E::Byte, false, "0920909", S::Always, Older::OldPrintLines},
                    {"Part", E::Str},
                    {"FixField", E::Int, false, "0920420"},
                    {"Condition", E::Str, false, "0920420"},
                    {"FontName", E::Str, U},
                    {"FontSize", E::Int, false, "", S::Positive},
                    {"FontStyle", E::Int},
                    {"FontColor", E::Int},
                    {"ImageWidth", E::Int, false, "1020905", S::Positive},
                    {"ImageHeight", E::Int, false, "1020905", S::Positive},
                    {"PrintNo", E::Int, false, "1041023", S::Positive},
                    {"Mask", E::Str, U, "0921230", S::NotEmpty},
                    {"Note", E::Str, U},
                });
}

}  // namespace

// The reference stays valid for the rest of the program, so callers may keep it or pointers into
// the list.
const std::vector<DbtTableLayout>& SubLibraryLayouts() {
  // Built on the first call, and only once even when several threads make that call together. The
  // order is CB20L, CB23L, CB24L, so a caller that goes by index depends on it.
  static const std::vector<DbtTableLayout> layouts{SubFormsLayout(), SubFormItemsLayout(),
                                                   SubFormFieldsLayout()};
  return layouts;
}

}  // namespace vyr
