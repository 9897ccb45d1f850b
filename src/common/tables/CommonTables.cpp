#include "common/tables/CommonTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterCommonTables() {
  [[maybe_unused]] Catalogue& catalogue = TableCatalogue();
  // One call per theme, e.g. RegisterRegistryTables(catalogue);
}

}  // namespace vyr
