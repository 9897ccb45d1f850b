// The holiday list of the main database that the late-declaration days read.
#pragma once

namespace vyr {

class Catalogue;

void RegisterHolidayTables(Catalogue& catalogue);

}  // namespace vyr
