/*
 * Compares a table name with the filter text, both in upper case, as a whole or by prefix.
 */
#include "shell/backup/BackupTableFilter.h"

#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

bool TablePassesFilter(const std::string& table, const BackupTableFilter& filter) {
  if (filter.All) return true;
  const std::string wanted = Big5UpperCase(Trim(filter.SelectText));
  if (wanted.empty()) return false;
  const std::string name = Big5UpperCase(table);
  // "cb2*" takes CB201; a lone "*" leaves an empty prefix and takes every table.
  if (wanted.ends_with('*')) return name.starts_with(std::string_view(wanted).substr(0, wanted.size() - 1));
  return name == wanted;
}

}  // namespace vyr
