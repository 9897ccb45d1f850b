// Counters kept as rows of a shared table: one row per key, its number
// column holding the last number handed out. Each number is read with the
// row taken for update and written back in the same transaction, so two
// workstations never receive the same number and a number whose write
// failed is never handed out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/DbValue.h"

namespace vyr {

class Database;

using CounterKey = std::vector<std::pair<std::string, DbValue>>;

// The next number of the row key selects in table (1 for a new row), written
// back in the transaction open on db, or in one of its own when none is.
// Empty key texts match rows that hold nothing there. Errors reach the caller.
std::int64_t TakeCounterRow(Database& db, const std::string& table, const std::string& numberColumn,
                            const CounterKey& key);

// Runs work in one write transaction; a key clash of two workstations
// creating the same row, or a lock the server broke, runs it again. Any
// other error reaches the caller with nothing written.
void RunCounterTransaction(Database& db, const std::function<void()>& work);

// TakeCounterRow in a transaction of its own, run again on a clash.
std::int64_t DrawCounterRow(Database& db, const std::string& table, const std::string& numberColumn,
                            const CounterKey& key);

}  // namespace vyr
