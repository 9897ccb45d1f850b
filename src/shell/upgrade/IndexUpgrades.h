// The catalogue's secondary indexes brought to a server database made by an
// older build: there a non-unique index ends in the row identity, so that
// the listings ordered by it read a page from the index.
#pragma once

#include <string>
#include <vector>

#include "shell/upgrade/UpgradePass.h"

namespace vyr {

// On the server: every catalogued non-unique index of a present table that
// lacks the row identity at its end is made again with it, and one that is
// missing is made. An index the firm changed (other columns) stays as it
// is. Each change and failure (which sets Failed) is a line added to log.
// Reads the indexes of the whole database in one statement; does nothing on
// the local engine, whose indexes end in the row identity by themselves.
void BringIndexesToRowIdentity(UpgradePass& pass, std::vector<std::string>& log);

}  // namespace vyr
