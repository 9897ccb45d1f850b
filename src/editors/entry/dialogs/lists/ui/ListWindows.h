// Opens the list window of a header entry's kind: the fixed-column lists, the
// manufacturers and the export special declaration.
#pragma once

#include <string>
#include <vector>

#include "editors/entry/EntryWindows.h"

namespace vyr {

// Shows the window of request.Form when it is one of these and gives its
// modal result (1 OK, 2 Cancel, 4 Retry, 6 Yes), with the lines and values
// written back on OK and Yes; -1 for any other form.
int RunListWindow(const EntryWindowRequest& request, std::vector<std::string>& lines,
                  std::vector<std::string>& values);

}  // namespace vyr
