// The links between the start-up settings and the parts of start-up that
// read them (the database-structure upgrade), installed once at program start.
#pragma once

namespace vyr {

void InstallStartupServices();

}  // namespace vyr
