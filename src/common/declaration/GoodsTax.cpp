/*
 * Rebuilds GoodsTax from the CCCode table by marking and sweeping. All rows are first marked "F",
 * each taxed code's row is then written and marked "T", and rows still at "F" are deleted before
 * the marks are cleared. The order matters: deleting before the marking loop would drop every
 * marked row.
 */
#include "common/declaration/GoodsTax.h"

#include "common/db/DatabaseErrors.h"
#include "common/db/TableRoutines.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace vyr {
namespace {

// Runs a statement whose failure the rebuild ignores.
void ExecQuietly(const std::string& sql, const std::string& param, const Variant& value) {
  // An empty parameter name skips the binding, as the last statement of the rebuild needs.
  try {
    Query query(MainDatabaseName());
    query.SetSQL(sql);
    if (!param.empty()) query.ParamByName(param).SetValue(value);
    query.ExecSQL();
  } catch (const DbError&) {
  }
}

}  // namespace

void RefreshGoodsTaxTable() {
  if (!DbTableExists("GoodsTax")) return;
  ExecQuietly("Update `GoodsTax` Set `Updated` = :Mark", "Mark", Variant(std::string("F")));
  try {
    Query codes(MainDatabaseName());
    // Periods in date order, so that a code's newest rule is the one kept.
    codes.SetSQL(
        "Select `CCCode`, `Mode` From `CCCode` Where (`Mode` Like :Taxed) Order By `CCCode`, `StartDate`");
    codes.ParamByName("Taxed").SetAsString("%T%");
    codes.Open();
    Table goodsTax("GoodsTax", MainDatabaseName());
    goodsTax.Open();
    for (; !codes.Eof(); codes.Next()) {
      const std::string code = codes.FieldByName("CCCode").AsString();
      // Any mode text holding "T*" is stored as "T*"; the query let in only texts with a "T", so
      // the rest become "T".
      const std::string mode =
          codes.FieldByName("Mode").AsString().find("T*") != std::string::npos ? "T*" : "T";
      try {
        // Editing the row found by its key, instead of replacing it, leaves its other columns as
        // they are.
        if (goodsTax.FindKey({Variant(code)})) {
          goodsTax.Edit();
        } else {
          goodsTax.Append();
          goodsTax.FieldByName("CCCode").SetAsString(code);
        }
        goodsTax.FieldByName("Mode").SetAsString(mode);
        goodsTax.FieldByName("Updated").SetAsString("T");
        goodsTax.Post();
      } catch (const DbError&) {
        // Ends the unfinished edit or append so that the next code can start on a clean state.
        goodsTax.Cancel();
      }
    }
  } catch (const DbError&) {
  }
  ExecQuietly("Delete From `GoodsTax` Where (`Updated` = :Mark)", "Mark", Variant(std::string("F")));
  ExecQuietly("Update `GoodsTax` Set `Updated` = Null", {}, {});
}

}  // namespace vyr
