// The map between the import and the export master form, kept in the SourceNo
// column of the loaded master form's CB21 (header entries) and CB22 (item and
// packing fields): the names the numbers point to in the other master form,
// and the other master form offered first.
#pragma once

#include <string>
#include <vector>

namespace vyr {
class DataSet;
}

namespace vyr::exchange {

// "VYRE.DBT" beside the loaded master form when it is an import form ("I"),
// else "VYRI.DBT".
std::string DefaultMapSourceMasterForm(const std::string& masterFormFolder, const std::string& loadedType);

// The name of the other form's entry (CB21, open) or field (CB22, open) that
// a SourceNo points to: empty for 0, "<<*>> 無此項次" / "<<*>> 無此欄位" when
// the other form has none.
std::string MappedEntryName(DataSet& sourceCB21, int sourceNo);
std::string MappedFieldName(DataSet& sourceCB22, const std::string& type, int sourceNo);

// One map row of the loaded master form (in masterFolder): its number, name
// and SourceNo; fields also their type. Only the item ("I") and packing
// ("P") fields are mapped.
struct ExchangeMapRow {
  std::string Type;
  int Number = 0;
  std::string Name;
  int SourceNo = 0;
};
std::vector<ExchangeMapRow> ReadEntryMap(const std::string& masterFolder);
std::vector<ExchangeMapRow> ReadFieldMap(const std::string& masterFolder);

// Posts a new SourceNo into the map row; false when the row is missing or
// the database refused it.
bool SetMappedSource(const std::string& masterFolder, const ExchangeMapRow& row, int sourceNo);

}  // namespace vyr::exchange
