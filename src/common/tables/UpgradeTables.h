// Tables the start-up upgrade creates when the database lacks them: the
// network drives of the old workstation set-up (VRDisk) and the daily
// login serial numbers (LoginSNo).
#pragma once

namespace vyr {

class Catalogue;

void RegisterUpgradeTables(Catalogue& catalogue);

}  // namespace vyr
