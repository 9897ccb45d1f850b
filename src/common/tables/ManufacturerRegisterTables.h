// The manufacturer register of the program database: manufacturers entered
// for certificates of origin, kept per applicant to be picked again.
#pragma once

namespace vyr {

class Catalogue;

void RegisterManufacturerRegisterTables(Catalogue& catalogue);

}  // namespace vyr
