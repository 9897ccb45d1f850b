// The fixed repairs the master-form reader applies to known forms, entries,
// body fields and codes while it loads a file, the permit-review updates of
// the customs rules, the mainland wording of the texts, and the tax item
// fields that the tax switch FI12 needs.
#pragma once

#include <set>
#include <string>

#include "formats/masterform/MasterFormLayout.h"

namespace vyr {

class Table;

// What the reader learns while it loads one file and the repairs look at.
struct DbtReadContext {
  std::string Folder;
  std::string FileName;    // the name of the file as the caller gave it, without its folder
  std::string FormatDate;  // of the file
  bool TaxFields = false;
  // The permit-review updates of the customs rules: wanted with the rule
  // switch, kept only when the master form has a permit-review form.
  bool PermitRepairs = false;
  std::set<std::int64_t> FormNos;
  bool PermitFormSeen = false;
  bool CondensedFormSeen = false;  // a form named "濃縮表", under the mainland locale
};

// Repairs one record of the table (CB20 ... CB25) before it is posted;
// false when the record is dropped.
bool RepairDbtRecord(const std::string& table, DbtRecord& record, DbtReadContext& context);

// Repairs after a whole section of CB20 ... CB25 was read, on the open table.
void RepairDbtSection(const std::string& table, Table& open, DbtReadContext& context);

// Repairs one CB2F0 row that the reader has just stored (code, field number
// and switch), and notes the switches it sets: ThreeDecimalMode,
// TaxFieldsSwitch and the IV97/IV98 item columns.
void RepairDbtCode(DbtRecord& code, DbtReadContext& context);

// The repairs after the code section: permit switches, summed fields of old
// files, default forms that the master form lacks, the TWD duty-paid value
// column of import master forms.
void RepairAfterCodes(DbtReadContext& context);

// Puts the texts of every table of the folder through LocalizeWording.
void LocalizeMasterFormTexts(const std::string& folder);

// Makes the item fields of the tax amounts suit the tax computation: widens
// them to 16 and gives them the decimal code, and adds the IV97, IV98 and 803
// fields when they are missing. Database failures are ignored.
void EnsureTaxItemFields(const std::string& folder);

}  // namespace vyr
