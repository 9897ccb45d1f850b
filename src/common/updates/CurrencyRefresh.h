// Refreshing the exchange-rate tables Currency and CurrPool from an update
// package or a folder the user picked, with the retention of the newest
// ten-day rate periods.
#pragma once

#include <string>

namespace vyr {

// Takes every currency and the rate periods that start within the last 30
// days (all periods with allPeriods) from folder/Currency.DB and
// folder/CurrPool.DB, then, with RetentionCheck and RetentionDays above 0,
// keeps only the newest RetentionDays periods (counted on USD) of every
// currency. Refuses with a warning, touching nothing, when a table is
// missing or (local mode) the folder is the database folder. All changes
// are made in one transaction.
bool UpdateCurrencyTables(const std::string& folder, bool allPeriods);

}  // namespace vyr
