#include "formats/sublibrary/SubLibraryTables.h"

#include <vector>

#include "common/Global.h"
#include "formats/masterform/MasterFormTables.h"

namespace vyr {

namespace {

TableDef SubFormsDef() {
  TableDef def;
  def.Name = "CB20L";
  def.Field("FormName", FieldKind::String, 8)
      .Field("FormNo", FieldKind::Integer)
      .Field("FormDesc", FieldKind::String, 40)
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
      .Field("PrintForm", FieldKind::Boolean)
      .Field("NextFormNo", FieldKind::Integer)
      .Field("NextFormName", FieldKind::String, 8)
      .Field("NextBodyHeight", FieldKind::Float)
      .Field("ExcelDBName", FieldKind::String, 20)
      .Field("Orientation", FieldKind::Boolean);
  for (const char* flag :
       {"Continued",   "PMValue",    "NotSpace",   "AddBySEQ",   "AddBrand",  "AddModelNo",
        "AddSpecific", "AddGoodsNo", "AddCountry", "AddOrgName", "AddDeclNo", "AddBondedNo",
        "CombineA",    "CombineB",   "CombineC",   "CombineD",   "CombineE",  "vLinePos",
        "AddDashLine", "ToNext",     "SpaceLine",  "BSpaceLine", "Print1Line"})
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
      .PrimaryKey("FormName;FormNo");
  return def;
}

TableDef SubFormItemsDef() {
  TableDef def;
  def.Name = "CB23L";
  def.Field("FormName", FieldKind::String, 8)
      .Field("FormNo", FieldKind::Integer)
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
      .PrimaryKey("FormName;FormNo;SEQ;EntryNo");
  return def;
}

TableDef SubFormFieldsDef() {
  TableDef def;
  def.Name = "CB24L";
  def.Field("FormName", FieldKind::String, 8)
      .Field("FormNo", FieldKind::Integer)
      .Field("EntryNo", FieldKind::Integer)
      .Field("SEQ", FieldKind::SmallInt)
      .Field("Type", FieldKind::String, 1)
      .Field("FieldNo", FieldKind::SmallInt)
      .Field("FieldName", FieldKind::String, 40)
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
      .Field("PrintNo", FieldKind::SmallInt)
      .Field("Mask", FieldKind::String, 60)
      .Field("Note", FieldKind::String, 40)
      .PrimaryKey("FormName;FormNo;EntryNo;SEQ");
  return def;
}

}  // namespace

const std::array<std::string, 3>& SubLibraryTableNames() {
  static const std::array<std::string, 3> names{"CB20L", "CB23L", "CB24L"};
  return names;
}

TableDef SubLibraryTableDef(std::string_view name) {
  const std::string base = BaseTableName(name);
  if (SameName(base, "CB20L")) return SubFormsDef();
  if (SameName(base, "CB23L")) return SubFormItemsDef();
  if (SameName(base, "CB24L")) return SubFormFieldsDef();
  return {};
}

void CreateDBLTables(const std::string& folder) {
  Global.LibraryFormatDate = std::string(kNewestLibraryDate);
  std::vector<TableDef> defs;
  for (const std::string& name : SubLibraryTableNames()) defs.push_back(SubLibraryTableDef(name));
  ReplaceFormTables(folder, defs);
}

}  // namespace vyr
