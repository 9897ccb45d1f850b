// The customs code tables of the main database behind the number checks.
#include "common/declaration/Validators.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace vyr {

namespace {

class MainDatabaseCodes : public CodeTableLookup {
 public:
  bool HasCode(std::string_view table, std::string_view code) const override {
    try {
      // The statement names the table and column as the database holds them.
      const auto database = FindDatabase("");
      if (!database || !database->TableExists(std::string(table))) return false;
      const TableInfo& info = database->Describe(std::string(table));
      const int column = info.FieldIndex("Code");
      if (column < 0) return false;
      const std::string& name = info.Fields[static_cast<std::size_t>(column)].Name;
      Query query;
      query.SetSQL("Select `" + name + "` From `" + info.Name + "` Where `" + name + "` = :Code");
      query.ParamByName("Code").SetAsString(std::string(code));
      query.Open();
      return !query.IsEmpty();
    } catch (const DbError&) {
      return false;
    }
  }
};

}  // namespace

const CodeTableLookup& MainCodeTables() {
  static const MainDatabaseCodes codes;
  return codes;
}

}  // namespace vyr
