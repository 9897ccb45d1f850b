/*
 * Derives the library table definitions from the master-form ones at each call, so a column added
 * to a master table turns up here as well unless its name is put on the dropped list. Creation
 * sets the global format date first, then gathers the definitions in name-list order and hands
 * them over in a single call.
 */
#include "formats/sublibrary/SubLibraryTables.h"

#include <initializer_list>
#include <vector>

#include "common/Global.h"
#include "formats/masterform/MasterFormTables.h"

namespace vyr {

namespace {

// A library table is the master-form table it follows, led by the sub-form
// name, without the columns that only a master form has, keyed anew and
// without secondary indexes.
TableDef FromMasterFormTable(const char* name, const char* masterTable,
                             std::initializer_list<const char*> dropped, const char* key) {
  const TableDef master = MasterFormTableDef(masterTable);
  TableDef def;
  def.Name = name;
  // FormName is placed first wherever the master table has it, with the master's width, or 8 when
  // the master lacks the column. The loop below skips it so that it is not defined twice.
  const FieldDef* formName = master.FindField("FormName");
  def.Field("FormName", FieldKind::String, formName ? formName->Size : 8);
  for (const FieldDef& field : master.Fields) {
    if (SameName(field.Name, "FormName")) continue;
    bool drop = false;
    for (const char* column : dropped) drop = drop || SameName(field.Name, column);
    if (!drop) def.Fields.push_back(field);
  }
  def.PrimaryKey(key);
  return def;
}

}  // namespace

const std::array<std::string, 3>& SubLibraryTableNames() {
  static const std::array<std::string, 3> names{"CB20L", "CB23L", "CB24L"};
  return names;
}

TableDef SubLibraryTableDef(std::string_view name) {
  const std::string base = BaseTableName(name);
  if (SameName(base, "CB20L"))
    return FromMasterFormTable("CB20L", "CB20",
                               {"Class", "MasterForm", "LibraryName", "SubFormName", "UseDeclQty"},
                               "FormName;FormNo");
  if (SameName(base, "CB23L"))
    return FromMasterFormTable("CB23L", "CB23", {"IsM"}, "FormName;FormNo;SEQ;EntryNo");
  // EntryNo comes before SEQ in this key, the reverse of CB23L.
  if (SameName(base, "CB24L"))
    return FromMasterFormTable("CB24L", "CB24", {"IsEdit", "IsM", "IsDummy"}, "FormName;FormNo;EntryNo;SEQ");
  return {};
}

void CreateDBLTables(const std::string& folder) {
  Global.LibraryFormatDate = std::string(kNewestLibraryDate);
  std::vector<TableDef> defs;
  for (const std::string& name : SubLibraryTableNames()) defs.push_back(SubLibraryTableDef(name));
  ReplaceFormTables(folder, defs);
}

}  // namespace vyr
