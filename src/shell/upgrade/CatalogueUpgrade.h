// Every start brings the database up to this build's catalogue: a firm keeps
// its database across many updates, so the tables later builds catalogued
// are made and the text columns they widened are widened, rows kept.
#pragma once

#include <string>
#include <vector>

#include "shell/upgrade/UpgradePass.h"

namespace vyr {

// Creates every catalogued table the main database lacks and widens every
// text column narrower than the catalogue's width (never narrowing one).
// Each change and each failure (which sets Failed) is a line of the
// returned list, which also goes to the upgrade log; empty when the
// database already matched.
std::vector<std::string> BringCataloguedStructure(UpgradePass& pass);

}  // namespace vyr
