#include "common/tables/CommonTables.h"

#include "common/tables/CodeTables.h"
#include "common/tables/RegistryTables.h"
#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterCommonTables() {
  Catalogue& catalogue = TableCatalogue();
  RegisterCodeTables(catalogue);
  RegisterRegistryTables(catalogue);
}

}  // namespace vyr
