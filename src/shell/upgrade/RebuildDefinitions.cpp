/*
 * Supplies the target structure for a table rebuild and merges it with the structure the table has
 * now. The target starts as a copy of the catalogue entry, so changing widths or adding columns
 * leaves the catalogue itself untouched.
 */
#include "shell/upgrade/RebuildDefinitions.h"

#include <algorithm>

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

// A table the catalogue defines is rebuilt to the catalogue's definition,
// the customer code at the width this database uses.
TableDef CataloguedDefinition(const char* table, const char* customerColumn, int customerCodeWidth) {
  const TableDef* catalogued = TableCatalogue().Find(table);
  // An uncatalogued table gives a definition without fields, the same result as an unknown kind.
  if (!catalogued) return {};
  TableDef def = *catalogued;
  if (customerColumn && customerCodeWidth > 0)
    for (FieldDef& field : def.Fields)
      if (SameName(field.Name, customerColumn)) field.Size = customerCodeWidth;
  return def;
}

}  // namespace

TableDef RebuildDefinition(int kind, int customerCodeWidth) {
  TableDef def;
  switch (kind) {
    case 0: return CataloguedDefinition("Company", nullptr, customerCodeWidth);
    case 1: return CataloguedDefinition("FileMgr", "Customer", customerCodeWidth);
    case 2: return CataloguedDefinition("TWCO", nullptr, customerCodeWidth);
    case 3: return CataloguedDefinition("Transfer", nullptr, customerCodeWidth);
    case 4: return CataloguedDefinition("Customer", "Code", customerCodeWidth);
    case 5: return CataloguedDefinition("Qty2NetW", nullptr, customerCodeWidth);
    case 6: return CataloguedDefinition("SayUnits", nullptr, customerCodeWidth);
    case 7: return CataloguedDefinition("Complex", nullptr, customerCodeWidth);
    case 8: return CataloguedDefinition("ExpMsg", nullptr, 0);
    case 9: return CataloguedDefinition("ExpApp", nullptr, 0);
    default: return def;
  }
}

TableDef MergeWithStored(TableDef target, const TableDef& stored) {
  for (FieldDef& field : target.Fields) {
    const FieldDef* old = stored.FindField(field.Name);
    if (!old) continue;
    // The stored spelling of the column name wins over the catalogue's.
    field.Name = old->Name;
    // A target width of 10 against a stored 14 gives 14. Where either side is not a String, the
    // target's size stands.
    if (field.Kind == FieldKind::String && old->Kind == FieldKind::String)
      field.Size = std::max(field.Size, old->Size);
  }
  for (const FieldDef& old : stored.Fields) {
    if (target.FindField(old.Name)) continue;
    FieldDef kept = old;
    // The kept column may be one the target knows nothing of, so rows written without a value for
    // it must not be refused.
    kept.Required = false;
    target.Fields.push_back(kept);
  }
  // This loop must follow the one that appends the old columns, or an index over a kept column
  // would look incomplete and be dropped. The old primary key is never carried over: the target's
  // key stands.
  for (const IndexDef& index : stored.Indexes) {
    if (index.Primary || target.FindIndex(index.Name)) continue;
    bool complete = true;
    for (const std::string& name : SplitFieldList(index.Fields))
      complete = complete && target.FindField(name);
    if (complete) target.Indexes.push_back(index);
  }
  return target;
}

}  // namespace vyr
