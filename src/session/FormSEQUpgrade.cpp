#include "session/FormSEQUpgrade.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/Global.h"
#include "common/db/TableRepair.h"
#include "platform/db/Database.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

// A folder the user may not write into, also for root: the owner's write bit
// is the read-only mark of an installation.
bool FolderRefusesWriting(const std::string& folder) {
  struct stat info {};
  const std::string path = ToFsPath(folder).string();
  if (stat(path.c_str(), &info) != 0) return false;
  return (info.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0;
}

}  // namespace

std::string FormSEQFolder() {
  if (Global.UsageWindowsDir) return Global.WindowsPath;
  // A read-only installation keeps the users' column orders with their settings.
  if (!Global.ProgramPath.empty() && FolderRefusesWriting(Global.ProgramPath)) return Global.WindowsPath;
  return Global.ProgramPath;
}

void UpgradeFormSEQTable() {
  const std::string folder = FormSEQFolder();
  if (TableExistsIn("FormSEQ2", folder)) return;
  try {
    TableDef def;
    def.Name = "FormSEQ2";
    def.Field("Type", FieldKind::String, 1)
        .Field("FormNo", FieldKind::Integer)
        .Field("FieldNo1", FieldKind::String, 255)
        .Field("FieldNo2", FieldKind::String, 255)
        .Field("HideNo1", FieldKind::String, 255)
        .Field("HideNo2", FieldKind::String, 255)
        .PrimaryKey("Type;FormNo");
    FindDatabase(folder)->CreateTable(def);
  } catch (const std::exception&) {
    return;
  }
  if (!TableExistsIn("FormSEQ", folder)) return;
  try {
    Table older("FormSEQ", folder);
    older.Open();
    Table newer("FormSEQ2", folder);
    newer.Open();
    for (older.First(); !older.Eof(); older.Next()) {
      const std::string order = older.FieldByName("FieldNo").AsString();
      const auto colon = order.find(':');
      newer.Append();
      newer.FieldByName("Type").SetAsString(older.FieldByName("Type").AsString());
      newer.FieldByName("FormNo").SetAsString(older.FieldByName("FormNo").AsString());
      newer.FieldByName("FieldNo1").SetAsString(order.substr(0, colon));
      if (colon != std::string::npos) newer.FieldByName("HideNo1").SetAsString(order.substr(colon + 1));
      newer.Post();
    }
  } catch (const std::exception&) {
    // Orders that cannot be carried over are set again by the users.
  }
}

}  // namespace vyr
