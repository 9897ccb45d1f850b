#include "shell/upgrade/RebuildDefinitions.h"

#include <algorithm>

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

// A table the catalogue defines is rebuilt to the catalogue's definition,
// the customer code at the width this database uses.
TableDef CataloguedDefinition(const char* table, const char* customerColumn, int customerCodeWidth) {
  const TableDef* catalogued = TableCatalogue().Find(table);
  if (!catalogued) return {};
  TableDef def = *catalogued;
  if (customerColumn && customerCodeWidth > 0)
    for (FieldDef& field : def.Fields)
      if (SameName(field.Name, customerColumn)) field.Size = customerCodeWidth;
  return def;
}

TableDef FirmDefinition() {
  TableDef def;
  def.Name = "TWCO";
  def.Field("Code", K::String, 10, true)
      .Field("CName", K::String, 70)
      .Field("CAddress", K::Memo)
      .Field("EName", K::String, 70)
      .Field("EAddress", K::Memo)
      .Field("BanOf", K::String, 3)
      .Field("BusinessCode", K::String, 12)
      .Field("BrokerID", K::String, 5)
      .Field("AEONo", K::String, 20)
      .Field("Payment", K::String, 1)
      .Field("PaymentID", K::String, 8)
      .Field("DOCID", K::String, 12)
      .Field("Term", K::String, 3)
      .Field("BankBox", K::String, 14)
      .Field("BossName", K::String, 30)
      .Field("BossID", K::String, 10)
      .Field("TalkerMan", K::String, 8)
      .Field("TelNo", K::String, 20)
      .Field("FaxNo", K::String, 20)
      .Field("TaxNo", K::String, 10)
      .Field("AppointNo", K::String, 16)
      .Field("CondenseNo", K::String, 10)
      .Field("EMail", K::String, 60)
      .Field("Customer", K::String, 10)
      .Field("StartDate", K::Date)
      .Field("EndDate", K::Date)
      .Field("AppointBox", K::String, 80)
      .Field("ZipCode", K::String, 5)
      .Field("ZAddress", K::Memo)
      .Field("X401DOCNo", K::String, 10)
      .Field("Note", K::Memo)
      .Field("PAppointNo", K::String, 16)
      .Field("PStartDate", K::Date)
      .Field("PEndDate", K::Date)
      .Field("PAppointBox", K::String, 80)
      .Field("CodeNo", K::String, 8)
      .Field("ForSea", K::String, 1)
      .Field("ForAir", K::String, 1)
      .Field("IDNo", K::String, 8)
      .Field("BankName", K::String, 60)
      .Field("BankID", K::String, 20);
  for (const char* date : {"NX101", "NX201", "NX301", "NX3DN", "NX3AX", "NX401", "NX501", "NX601", "NX603"})
    def.Field(date, K::Date);
  def.PrimaryKey("Code");
  return def;
}

}  // namespace

TableDef RebuildDefinition(int kind, int customerCodeWidth) {
  TableDef def;
  switch (kind) {
    case 0: return CataloguedDefinition("Company", nullptr, customerCodeWidth);
    case 1: return CataloguedDefinition("FileMgr", "Customer", customerCodeWidth);
    case 2: return FirmDefinition();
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
    field.Name = old->Name;
    if (field.Kind == FieldKind::String && old->Kind == FieldKind::String)
      field.Size = std::max(field.Size, old->Size);
  }
  for (const FieldDef& old : stored.Fields) {
    if (target.FindField(old.Name)) continue;
    FieldDef kept = old;
    kept.Required = false;
    target.Fields.push_back(kept);
  }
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
