/*
 * Hands out consecutive numbers from counter rows. The read, the increment and the write back
 * happen inside one transaction, and the retry wrapper repeats the whole of it when two
 * workstations collide. Callers that save more than the number can put their own work, including
 * the draw, into that wrapper.
 */
#include "common/db/CounterRows.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Engine.h"

namespace vyr {

std::int64_t TakeCounterRow(Database& db, const std::string& table, const std::string& numberColumn,
                            const CounterKey& key) {
  const std::string stored = db.Describe(table).Name;
  // One pass over key builds the condition and the insert lists, so the binds below must follow
  // the same order. The key needs at least one column, or WHERE would stand without a condition.
  std::string where;
  std::string columns;
  std::string marks;
  for (const auto& [name, value] : key) {
    // A null never equals anything in SQL, so text columns are compared through COALESCE and an
    // empty key text also finds rows holding null.
    const bool text = value.Type == DbType::Text;
    where += std::string(where.empty() ? "" : " AND ") +
             (text ? "COALESCE(`" + name + "`, '')" : "`" + name + "`") + " = ?";
    columns += "`" + name + "`, ";
    marks += "?, ";
  }
  std::int64_t number = 0;
  db.RunInTransaction(
      [&] {
        Statement& read = db.Cached("SELECT `" + numberColumn + "` FROM `" + stored + "` WHERE " + where +
                                    db.GetDialect().ForUpdateClause());
        for (std::size_t i = 0; i < key.size(); ++i) read.Bind(static_cast<int>(i), key[i].second);
        if (read.Step()) {
          // A row holding 7 gives 8, and 8 is written back as the last number handed out.
          number = read.Column(0).AsInt64() + 1;
          read.Reset();
          Statement& write =
              db.Cached("UPDATE `" + stored + "` SET `" + numberColumn + "` = ? WHERE " + where);
          // The new number takes position 0, so the key values move up by one.
          write.Bind(0, DbValue::Integer(number));
          for (std::size_t i = 0; i < key.size(); ++i) write.Bind(static_cast<int>(i + 1), key[i].second);
          write.Step();
          write.Reset();
        } else {
          read.Reset();
          number = 1;
          Statement& write = db.Cached("INSERT INTO `" + stored + "` (" + columns + "`" + numberColumn +
                                       "`) VALUES (" + marks + "?)");
          for (std::size_t i = 0; i < key.size(); ++i) write.Bind(static_cast<int>(i), key[i].second);
          write.Bind(static_cast<int>(key.size()), DbValue::Integer(number));
          write.Step();
          write.Reset();
        }
      },
      true);
  return number;
}

// The work may run several times, so it must set its results afresh on each run instead of adding
// to them.
void RunCounterTransaction(Database& db, const std::function<void()>& work) {
  for (int attempt = 0;; ++attempt) {
    try {
      db.RunInTransaction(work, true);
      return;
    } catch (const DbError& error) {
      const bool retry =
          error.Kind() == DbErrorKind::KeyViolation || error.Kind() == DbErrorKind::RecordLocked;
      // Attempts count from 0, so the work runs at most 51 times before the clash reaches the
      // caller.
      if (!retry || attempt >= 50) throw;
    }
  }
}

std::int64_t DrawCounterRow(Database& db, const std::string& table, const std::string& numberColumn,
                            const CounterKey& key) {
  std::int64_t number = 0;
  RunCounterTransaction(db, [&] { number = TakeCounterRow(db, table, numberColumn, key); });
  return number;
}

}  // namespace vyr
