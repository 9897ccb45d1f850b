// HAWB: which field of a house air waybill's data file goes to which field of
// the air manifest when house waybills are loaded into it.
#pragma once

namespace vyr {

class Catalogue;

void RegisterHouseWaybillTables(Catalogue& catalogue);

}  // namespace vyr
