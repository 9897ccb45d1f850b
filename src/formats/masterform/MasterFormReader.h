// Loading a master-form file (.DBT) into the seven master-form tables of a
// work folder, bringing old files up to date on the way.
#pragma once

#include <string>

namespace vyr {

// Reads the file into the tables of the folder, which the caller has made
// empty (CreateDBTTables) and given the built-in codes (FillCB2F0Defaults).
// Sets MasterFormFileDate and MasterFormFormatDate to the file's format date,
// MasterFormUTF8Flag, ThreeDecimalMode, TaxFieldsSwitch (only with taxFields)
// and the IV97/IV98 item columns. True only when the whole file was read.
// False without a message when the file is missing or cannot be opened;
// false with an error box (only with showErrors) for a signature it does not
// know or a format date newer than this program. A file that ends early or
// is damaged is logged (and shown with showErrors) and gives false; the rows
// read before the damage stay in the tables.
bool ReadDBTFile(const std::string& file, const std::string& folder, bool taxFields, bool showErrors);

}  // namespace vyr
