/*
 * Lists by name the filter controls whose values are remembered and holds the one set of those
 * values. A static local keeps the set, built at the first call, and each caller gets a reference
 * to the same object.
 */
#include "filemgr/FilterMemory.h"

namespace vyr {

const std::array<const char*, 25> kFileMgrFilterTextControls = {
    "AppNoFromEdit",    "AppNoToEdit",      "AppDateFromEdit", "AppDateToEdit",      "SendDateFromEdit",
    "SendDateToEdit",   "IEDateFromEdit",   "IEDateToEdit",    "CreateDateFromEdit", "CreateDateToEdit",
    "CustomNoFromEdit", "CustomNoToEdit",   "ExtraFilterEdit", "BrokerBoxEdit",      "BrokerIDEdit",
    "OrderNoFromEdit",  "OrderNoToEdit",    "FileFromEdit",    "FileToEdit",         "InvoiceFromEdit",
    "InvoiceToEdit",    "RegistrationEdit", "SONoEdit",        "MAWBNoFromEdit",     "MAWBNoToEdit"};

const std::array<const char*, 6> kFileMgrFilterCheckControls = {
    "OnlyOKDateCBox", "NotOKDateCBox", "SendEDICBox", "UnsendEDICBox", "EDIReleaseCBox", "EDIUnreleaseCBox"};

const std::array<const char*, 4> kFileMgrFilterComboControls = {"CustomerCBox", "OPNameCBox", "IETypeCBox",
                                                                "ExtraFilterCBox"};

FileMgrFilterMemory& RememberedFileMgrFilters() {
  static FileMgrFilterMemory memory;
  return memory;
}

// Assigning a default-built object empties the three maps, clears Saved and sets SearchFieldIndex
// back to 5; references handed out earlier stay valid.
void ForgetFileMgrFilters() { RememberedFileMgrFilters() = FileMgrFilterMemory(); }

}  // namespace vyr
