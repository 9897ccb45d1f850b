/*
 * Creates the newer column-order table once and copies the older rows into it, splitting each
 * order text at its colon. The existence of FormSEQ2 is the only sign that the work is done.
 */
#include "session/FormSEQUpgrade.h"

#include "common/Global.h"
#include "common/db/TableRepair.h"
#include "platform/db/Database.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

namespace vyr {

std::string FormSEQFolder() {
  // Column orders are each user's own; the program folder is read only.
  return Global.WindowsPath;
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
    // If this fails the table is still missing, so the next call tries again.
    FindDatabase(folder)->CreateTable(def);
  } catch (const std::exception&) {
    return;
  }
  if (!TableExistsIn("FormSEQ", folder)) return;
  // From here on FormSEQ2 exists, so a copy that breaks off is not repeated; rows already posted
  // remain.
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
      // Without a colon, find gives npos and substr returns the whole text: "1,2" goes to FieldNo1
      // and HideNo1 is not set.
      newer.FieldByName("FieldNo1").SetAsString(order.substr(0, colon));
      if (colon != std::string::npos) newer.FieldByName("HideNo1").SetAsString(order.substr(colon + 1));
      newer.Post();
    }
  } catch (const std::exception&) {
    // Orders that cannot be carried over are set again by the users.
  }
}

}  // namespace vyr
