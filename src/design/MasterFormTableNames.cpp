/*
 * Finds the master-form table a name stands for by exact comparison after upper-casing and
 * dropping a ".DB" ending, so "CB20L" gives Other.
 */
#include "design/MasterFormTableNames.h"

#include <string>

#include "platform/text/Big5.h"

namespace vyr {

MasterFormTable MasterFormTableOf(std::string_view name) {
  std::string upper = Big5UpperCase(std::string(name));
  // The name is already in upper case here, so "cb2f0.db" arrives as "CB2F0.DB" and leaves as
  // "CB2F0".
  if (upper.size() > 3 && upper.compare(upper.size() - 3, 3, ".DB") == 0) upper.resize(upper.size() - 3);
  if (upper == "CB20") return MasterFormTable::Forms;
  if (upper == "CB21") return MasterFormTable::Entries;
  if (upper == "CB22") return MasterFormTable::Fields;
  if (upper == "CB23") return MasterFormTable::FormEntries;
  if (upper == "CB24") return MasterFormTable::FormFields;
  if (upper == "CB25") return MasterFormTable::Blocks;
  if (upper == "CB2F0") return MasterFormTable::Codes;
  return MasterFormTable::Other;
}

}  // namespace vyr
