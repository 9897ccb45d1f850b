/*
 * Reads, names and changes the numbers that tie the loaded master form's entries and fields to
 * those of the opposite form. ReadEntryMap and ReadFieldMap turn CB21 and CB22 into plain rows. A
 * row's SourceNo can then be looked up in the other form's open table for its name, and the row
 * itself serves SetMappedSource as the key for storing a new number. An empty Type marks a header
 * entry, and that alone decides which table is written.
 */
#include "exchange/import/counterpart/ExchangeMap.h"

#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

using namespace literals;

std::string DefaultMapSourceMasterForm(const std::string& masterFormFolder, const std::string& loadedType) {
  // Folder and file name are joined as they stand, so the folder must end with its delimiter.
  return masterFormFolder + (loadedType == "I" ? "VYRE.DBT" : "VYRI.DBT");
}

std::string MappedEntryName(DataSet& sourceCB21, int sourceNo) {
  if (sourceNo == 0) return {};
  // A table that is not open gives the same text as a missing number, and a hit leaves the
  // caller's table on the row found.
  if (!sourceCB21.Active() || !sourceCB21.Locate("EntryNo", {Variant(static_cast<std::int64_t>(sourceNo))}))
    return LocalizeWording("<<*>> 無此項次"_b5);
  return sourceCB21.FieldByName("EntryName").AsString();
}

std::string MappedFieldName(DataSet& sourceCB22, const std::string& type, int sourceNo) {
  if (sourceNo == 0) return {};
  // The type belongs to the key because item and packing fields are numbered separately.
  if (!sourceCB22.Active() ||
      !sourceCB22.Locate("Type;FieldNo", {Variant(type), Variant(static_cast<std::int64_t>(sourceNo))}))
    return LocalizeWording("<<*>> 無此欄位"_b5);
  return sourceCB22.FieldByName("FieldName").AsString();
}

std::vector<ExchangeMapRow> ReadEntryMap(const std::string& masterFolder) {
  std::vector<ExchangeMapRow> rows;
  Table cb21("CB21", masterFolder);
  cb21.Open();
  for (cb21.First(); !cb21.Eof(); cb21.Next())
    rows.push_back({"", static_cast<int>(cb21.FieldByName("EntryNo").AsInteger()),
                    cb21.FieldByName("EntryName").AsString(),
                    static_cast<int>(cb21.FieldByName("SourceNo").AsInteger())});
  return rows;
}

std::vector<ExchangeMapRow> ReadFieldMap(const std::string& masterFolder) {
  std::vector<ExchangeMapRow> rows;
  Table cb22("CB22", masterFolder);
  cb22.Open();
  for (cb22.First(); !cb22.Eof(); cb22.Next()) {
    const std::string type = Trim(cb22.FieldByName("Type").AsString());
    // The trimmed type is kept in the row, since SetMappedSource searches with it later.
    if (type != "I" && type != "P") continue;
    rows.push_back({type, static_cast<int>(cb22.FieldByName("FieldNo").AsInteger()),
                    cb22.FieldByName("FieldName").AsString(),
                    static_cast<int>(cb22.FieldByName("SourceNo").AsInteger())});
  }
  return rows;
}

bool SetMappedSource(const std::string& masterFolder, const ExchangeMapRow& row, int sourceNo) {
  // Opening, searching and posting all lie inside the try, so a DbError from any of them becomes
  // false.
  try {
    const bool field = !row.Type.empty();
    Table table(field ? "CB22" : "CB21", masterFolder);
    table.Open();
    const bool found = field ? table.Locate("Type;FieldNo", {Variant(row.Type),
                                                             Variant(static_cast<std::int64_t>(row.Number))})
                             : table.Locate("EntryNo", {Variant(static_cast<std::int64_t>(row.Number))});
    if (!found) return false;
    table.Edit();
    table.FieldByName("SourceNo").SetAsInteger(sourceNo);
    table.Post();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace vyr::exchange
