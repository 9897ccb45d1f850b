/*
 * Keeps the column and index definitions of the master-form tables in code and uses them to make
 * those tables empty in a folder. One builder per table fills a TableDef, MasterFormTableDef picks
 * the builder by name, and CreateDBTTables collects the definitions and passes them to
 * ReplaceFormTables. The source parser looks up its keys, column kinds and text sizes in the same
 * definitions, so a change of a column here also changes what a source text may contain.
 */
#include "formats/masterform/MasterFormTables.h"

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <exception>
#include <vector>

namespace vyr {

namespace {

constexpr int kLookupPairs = 12;

// The source parser measures the String sizes in Big5 bytes. Its NewRowValues and RequiredColumns
// name columns of this table as plain text, so a column renamed here must be renamed there too.
TableDef FormsDef() {
  TableDef def;
  def.Name = "CB20";
  def.Field("FormNo", FieldKind::Integer)
      .Field("FormName", FieldKind::String, 8)
      .Field("FormDesc", FieldKind::String, 40)
      .Field("Class", FieldKind::String, 8)
      .Field("FormWidth", FieldKind::Float)
      .Field("FormHeight", FieldKind::Float)
      .Field("BodyHeight", FieldKind::Float)
      .Field("TitleType", FieldKind::String, 1)
      .Field("TailerType", FieldKind::String, 1)
      .Field("FormType", FieldKind::String, 1)
      .Field("BodyPrintMode", FieldKind::String, 1)
      .Field("HOffset", FieldKind::Float)
      .Field("VOffset", FieldKind::Float)
      .Field("BHOffset", FieldKind::Float)
      .Field("BVOffset", FieldKind::Float)
      .Field("MasterForm", FieldKind::Boolean)
      .Field("PrintForm", FieldKind::Boolean)
      .Field("NextFormNo", FieldKind::Integer)
      .Field("NextFormName", FieldKind::String, 8)
      .Field("NextBodyHeight", FieldKind::Float)
      .Field("LibraryName", FieldKind::String, 8)
      .Field("SubFormName", FieldKind::String, 8)
      .Field("ExcelDBName", FieldKind::String, 20)
      .Field("Orientation", FieldKind::Boolean);
  // Of these flags NewRowValues gives a default to PMValue, CombineD and CombineE; the others are
  // Null in a source row that does not set them.
  for (const char* flag :
       {"Continued",   "PMValue",    "NotSpace",   "AddBySEQ",   "AddBrand",   "AddModelNo",
        "AddSpecific", "AddGoodsNo", "AddCountry", "AddOrgName", "AddDeclNo",  "AddBondedNo",
        "CombineA",    "CombineB",   "CombineC",   "CombineD",   "CombineE",   "vLinePos",
        "AddDashLine", "ToNext",     "SpaceLine",  "BSpaceLine", "UseDeclQty", "Print1Line"})
    def.Field(flag, FieldKind::Boolean);
  def.Field("AddItemLineNo", FieldKind::SmallInt)
      .Field("AddBodyLineNo", FieldKind::SmallInt)
      .Field("SpaceLines", FieldKind::SmallInt)
      .Field("PrintLines", FieldKind::SmallInt)
      .Field("NullCondition", FieldKind::SmallInt)
      .Field("LineHeight", FieldKind::Float)
      .Field("PrintTotal", FieldKind::Boolean)
      .Field("PrintV", FieldKind::Boolean)
      .Field("ImageFile", FieldKind::String, 64)
      .Field("FontName", FieldKind::String, 30)
      .Field("FontSize", FieldKind::SmallInt)
      .Field("Note", FieldKind::String, 40)
      .PrimaryKey("FormNo")
      .Index("FormNameKey", "FormName", true);
  return def;
}

// The look-up columns of CB21 and CB22: table, key column and twelve pairs of
// a reference column and the entry or field that receives it.
void AddLookupColumns(TableDef& def, bool bodyFields) {
  def.Field("LookupMode", FieldKind::String, 1)
      .Field("LookupTable", FieldKind::String, 64)
      .Field("LookupField", FieldKind::String, 25);
  for (int n = 1; n <= kLookupPairs; ++n) {
    def.Field("ListField" + std::to_string(n), FieldKind::String, 25);
    // The kind follows the number column it points at: FieldNo of CB22 is a SmallInt, EntryNo of
    // CB21 an Integer.
    def.Field(LookupPairTargetColumn(bodyFields, n), bodyFields ? FieldKind::SmallInt : FieldKind::Integer);
  }
}

}  // namespace

// Stands outside the unnamed namespaces so that code elsewhere can ask for the same spelling.
// Number 3 gives "ListEntryNo3" for entries and "ListfieldNo3" for body fields, number 4 gives
// "ListFieldNo4" for body fields. The number is not checked against kLookupPairs.
std::string LookupPairTargetColumn(bool bodyFields, int number) {
  const std::string digits = std::to_string(number);
  if (!bodyFields) return "ListEntryNo" + digits;
  // The table has always spelled these two with a small f.
  return (number == 3 || number == 9 ? "ListfieldNo" : "ListFieldNo") + digits;
}

namespace {

TableDef EntriesDef() {
  TableDef def;
  def.Name = "CB21";
  def.Field("EntryNo", FieldKind::Integer)
      .Field("EntryName", FieldKind::String, 40)
      .Field("Attribute", FieldKind::String, 1)
      .Field("InputWidth", FieldKind::SmallInt)
      .Field("InputHeight", FieldKind::SmallInt)
      .Field("CopyClear", FieldKind::Boolean)
      .Field("CopyDo", FieldKind::Boolean)
      .Field("LogicCheckMode", FieldKind::String, 5)
      .Field("FormularMode", FieldKind::String, 1)
      // As long as the designer writes it: the master-form file holds texts
      // of up to 32767 bytes.
      .Field("Formular", FieldKind::Memo);
  AddLookupColumns(def, false);
  def.Field("SourceNo", FieldKind::Integer)
      .Field("Note", FieldKind::String, 40)
      .PrimaryKey("EntryNo")
      .Index("EntryNameKey", "EntryName", true);
  return def;
}

TableDef BodyFieldsDef() {
  TableDef def;
  def.Name = "CB22";
  def.Field("Type", FieldKind::String, 1)
      .Field("FieldNo", FieldKind::SmallInt)
      .Field("FieldName", FieldKind::String, 40)
      .Field("FieldLength", FieldKind::SmallInt)
      .Field("GridWidth", FieldKind::SmallInt)
      .Field("UnitLength", FieldKind::SmallInt)
      .Field("UnitPosition", FieldKind::String, 1)
      .Field("DefaultUnit", FieldKind::String, 8)
      .Field("Decimal", FieldKind::SmallInt)
      .Field("Attribute", FieldKind::String, 1)
      .Field("SumMode", FieldKind::String, 1);
  for (const char* number : {"TransferNo", "Transfer2ndNo", "ToX1stNo", "ToX2ndNo", "ToX3rdNo", "ToT1stNo",
                             "ToT2ndNo", "ToT3rdNo", "SourceNo"})
    def.Field(number, FieldKind::SmallInt);
  def.Field("LogicCheckMode", FieldKind::String, 5);
  // NewRowValues sets these same twelve flags to false for a source row. A flag added here alone
  // would be Null there unless the source gives it.
  for (const char* flag : {"Hide", "SubTotal", "SumLine", "Unicode", "UseDOZ", "SuspendFormular", "EnterCopy",
                           "ExitCopy", "AutoEditMode", "KeepBackUnit", "CopyClear", "SumField"})
    def.Field(flag, FieldKind::Boolean);
  def.Field("FormularMode", FieldKind::String, 1).Field("Formular", FieldKind::Memo);
  AddLookupColumns(def, true);
  def.Field("Note", FieldKind::String, 40)
      .PrimaryKey("Type;FieldNo")
      .Index("TypeNameKey", "Type;FieldName", true)
      .Index("FieldNameKey", "FieldName", true);
  return def;
}

// The key is the form with SEQ, not with EntryNo, so one entry can be placed more than once on a
// form. The source parser numbers rows in steps of 10, which leaves room for 3276 of them per form
// in a SmallInt.
TableDef FormItemsDef() {
  TableDef def;
  def.Name = "CB23";
  def.Field("FormNo", FieldKind::Integer)
      .Field("SEQ", FieldKind::SmallInt)
      .Field("EntryNo", FieldKind::Integer)
      .Field("EntryName", FieldKind::String, 40)
      .Field("Type", FieldKind::String, 1)
      .Field("RefEntryNo", FieldKind::Integer)
      .Field("VPos", FieldKind::Float)
      .Field("HPos", FieldKind::Float)
      .Field("PrintWidth", FieldKind::Float)
      .Field("PrintHeight", FieldKind::Float)
      .Field("Attribute", FieldKind::String, 1)
      .Field("Adjust", FieldKind::String, 1)
      .Field("VDepend", FieldKind::Boolean)
      .Field("Combine", FieldKind::Boolean)
      .Field("WordWrap", FieldKind::Boolean)
      .Field("Underline", FieldKind::Boolean)
      .Field("IsM", FieldKind::Boolean)
      .Field("Character", FieldKind::String, 1)
      .Field("FontName", FieldKind::String, 30)
      .Field("FontSize", FieldKind::SmallInt)
      .Field("FontStyle", FieldKind::SmallInt)
      .Field("FontColor", FieldKind::Integer)
      .Field("LineHeight", FieldKind::Float)
      .Field("ImageFile", FieldKind::String, 64)
      .Field("ImageWidth", FieldKind::Float)
      .Field("ImageHeight", FieldKind::Float)
      .Field("HOffset", FieldKind::Float)
      .Field("Mask", FieldKind::String, 60)
      .Field("Note", FieldKind::String, 40)
      .PrimaryKey("FormNo;SEQ")
      .Index("RefEntryNo", "RefEntryNo")
      .Index("EntryNo", "EntryNo");
  // The definition depends on Global at the moment of the call, so the two site flags must be set
  // before the tables are made, or the index is left out.
  if (Global.MakerSite || Global.DesignPartnerSite) def.Index("ByEntryNo", "FormNo;EntryNo");
  return def;
}

// EntryNo, the number of the body item, is part of the key, so the same SEQ may occur under two
// body items of one form. FieldNoR starts with the body type because FieldNo alone does not
// identify a field.
TableDef FormFieldsDef() {
  TableDef def;
  def.Name = "CB24";
  def.Field("FormNo", FieldKind::Integer)
      .Field("EntryNo", FieldKind::Integer)
      .Field("SEQ", FieldKind::SmallInt)
      .Field("Type", FieldKind::String, 1)
      .Field("FieldNo", FieldKind::SmallInt)
      .Field("FieldName", FieldKind::String, 40)
      .Field("IsEdit", FieldKind::Boolean)
      .Field("VPos", FieldKind::Float)
      .Field("VLine", FieldKind::SmallInt)
      .Field("HField", FieldKind::SmallInt)
      .Field("HPos", FieldKind::Float)
      .Field("PrintDec", FieldKind::SmallInt)
      .Field("PrintWidth", FieldKind::Float)
      .Field("PrintHeight", FieldKind::SmallInt)
      .Field("WidthUnit", FieldKind::SmallInt)
      .Field("WordWrap", FieldKind::Boolean)
      .Field("Underline", FieldKind::Boolean)
      .Field("IsM", FieldKind::Boolean)
      .Field("LineWidth", FieldKind::SmallInt)
      .Field("Attribute", FieldKind::String, 1)
      .Field("Adjust", FieldKind::String, 1)
      .Field("PrintLines", FieldKind::Boolean)
      .Field("Part", FieldKind::String, 1)
      .Field("FixField", FieldKind::SmallInt)
      .Field("Condition", FieldKind::String, 1)
      .Field("FontName", FieldKind::String, 30)
      .Field("FontSize", FieldKind::SmallInt)
      .Field("FontStyle", FieldKind::SmallInt)
      .Field("FontColor", FieldKind::Integer)
      .Field("ImageWidth", FieldKind::Integer)
      .Field("ImageHeight", FieldKind::Integer)
      .Field("IsDummy", FieldKind::Boolean)
      .Field("PrintNo", FieldKind::SmallInt)
      .Field("Mask", FieldKind::String, 60)
      .Field("Note", FieldKind::String, 40)
      .PrimaryKey("FormNo;EntryNo;SEQ")
      .Index("FieldNoR", "Type;FieldNo");
  if (Global.MakerSite || Global.DesignPartnerSite) def.Index("ByFieldNo", "FormNo;EntryNo;Type;FieldNo");
  return def;
}

// Memo has no size and the source parser sets no limit on its length; BlockName is held to 15
// bytes.
TableDef BlocksDef() {
  TableDef def;
  def.Name = "CB25";
  def.Field("BlockName", FieldKind::String, 15)
      .Field("Memo", FieldKind::Memo)
      .Field("Note", FieldKind::String, 40)
      .PrimaryKey("BlockName");
  return def;
}

// ApplyCodes finds its rows by Code. FieldNo is an Integer because the role decides what it
// addresses, and form numbers are Integers while body field numbers are SmallInts.
TableDef CodesDef() {
  TableDef def;
  def.Name = "CB2F0";
  def.Field("Code", FieldKind::String, 4)
      .Field("Type", FieldKind::String, 1)
      .Field("Description", FieldKind::String, 30)
      .Field("FieldType", FieldKind::String, 1)
      .Field("FieldNo", FieldKind::Integer)
      .Field("DoIt", FieldKind::Boolean)
      .PrimaryKey("Code");
  return def;
}

}  // namespace

const std::array<std::string, 7>& MasterFormTableNames() {
  static const std::array<std::string, 7> names{"CB20", "CB21", "CB22", "CB23", "CB24", "CB25", "CB2F0"};
  return names;
}

// Builds a new definition at each call, so a pointer into it lasts no longer than the result,
// which must be kept in a local as ValueLine does. An unknown name gives an empty definition;
// KeyOf follows the primary index without a test and so needs one of the known names.
TableDef MasterFormTableDef(std::string_view name) {
  const std::string base = BaseTableName(name);
  if (SameName(base, "CB20")) return FormsDef();
  if (SameName(base, "CB21")) return EntriesDef();
  if (SameName(base, "CB22")) return BodyFieldsDef();
  if (SameName(base, "CB23")) return FormItemsDef();
  if (SameName(base, "CB24")) return FormFieldsDef();
  if (SameName(base, "CB25")) return BlocksDef();
  if (SameName(base, "CB2F0")) return CodesDef();
  return {};
}

// A table is made anew from its definition or, when it cannot be dropped, emptied with the columns
// it already had. Failures are not passed on, and a folder whose database cannot be found is left
// as it is.
void ReplaceFormTables(const std::string& folder, const std::vector<TableDef>& defs) {
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase(folder);
  } catch (const std::exception&) {
    return;
  }
  for (const TableDef& def : defs) {
    // The try is inside the loop, so a table that fails does not keep the following ones from
    // being replaced.
    try {
      if (db->TableExists(def.Name)) {
        try {
          db->DeleteTable(def.Name);
        } catch (const DbError&) {
          // Held open elsewhere: it cannot be dropped, so it is emptied.
          db->EmptyTable(def.Name);
        }
      }
      // Asked again, because after the fallback to EmptyTable the table still exists and must not
      // be created a second time.
      if (!db->TableExists(def.Name)) db->CreateTable(def);
    } catch (const std::exception&) {
      // The caller meets the database's own error when it opens the table.
    }
  }
}

// Discards what the tables held, so it belongs before any filling. The result is true even when a
// table could not be made; FillMasterFormTables learns of that from the DbError of a later step.
bool CreateDBTTables(const std::string& folder) {
  Global.MasterFormFormatDate = std::string(kNewestMasterFormDate);
  std::vector<TableDef> defs;
  for (const std::string& name : MasterFormTableNames()) defs.push_back(MasterFormTableDef(name));
  ReplaceFormTables(folder, defs);
  return true;
}

}  // namespace vyr
