/*
 * Decides by handler name whether a main window command may run, using the flags of the global
 * user state. Being logged in is tested first; then a fixed table maps a handler to a condition,
 * and a name without an entry passes.
 */
#include "mainwindow/CommandRights.h"

#include <functional>
#include <map>

#include "common/Global.h"

namespace vyr {

bool IsMainHandlerAllowed(const std::string& handler) {
  if (!Global.LoggedIn) return false;
  // The table is built once, on the first call that gets past the login test, but its entries are
  // functions that read Global at each call. A change of user or rights therefore takes effect
  // without rebuilding it. Storing plain bool values here would freeze the rights of the first
  // user.
  static const std::map<std::string, std::function<bool()>> kRights = {
      {"MenuDataClick", [] { return Global.CanUpdate; }},
      {"MenuExchangeDataClick", [] { return Global.CanUpdate; }},
      {"MenuBreakDownClick", [] { return Global.CanUpdate; }},
      {"MenuSetRateClick", [] { return Global.CanUpdate; }},
      {"MenuSetParameterClick", [] { return Global.CanUpdate; }},
      {"MenuSetEnviromentClick", [] { return Global.CanUpdate; }},
      {"MenuSetDefaultClick", [] { return Global.CanUpdate; }},
      {"MenuDatabaseClick", [] { return Global.CanDBMgr; }},
      // Converting every table to GB code is database maintenance too.
      {"ConvertTablesToGBClick", [] { return Global.CanDBMgr; }},
      // Restoring or repairing replaces tables of the whole database.
      {"MenuRestoreClick", [] { return Global.CanDBMgr; }},
      {"MenuDBRepairClick", [] { return Global.CanDBMgr; }},
      {"MenuExportDataClick", [] { return Global.CanExport; }},
      {"ExportToDatabaseClick", [] { return Global.CanExport; }},
      {"MenuImportDataClick", [] { return Global.CanImport && Global.CanUpdate; }},
      // Whether an EDI sender is installed is the EDI form's own concern.
      {"MenuEDIClick", [] { return Global.CanEDI; }},
      {"MenuLogicalCheck1Click", [] { return Global.CanEDI; }},
      {"MenuCompanyClick", [] { return Global.Supervisor; }},
      {"MenuLockEDIClick", [] { return Global.CanEDI; }},
      {"MenuLoginSNoClick", [] { return Global.Supervisor; }},
      // The hub opens for either right; its buttons follow each.
      {"MenuGenTableClick", [] { return Global.CanTable || Global.CanLIB; }},
      {"ImportMasterFormClick", [] { return Global.CanTable; }},
      {"ExportMasterFormClick", [] { return Global.CanTable; }},
      {"ImportSubFormClick", [] { return Global.CanLIB; }},
      {"ExportSubFormClick", [] { return Global.CanLIB; }},
      {"ExcelItemMenuClick", [] { return Global.CanExport; }},
      {"MemuDBase2DBDClick", [] { return Global.CanImport; }},
      {"Export95aMenuItemClick", [] { return Global.CanExport; }},
      {"ExportEDI304MenuItemClick", [] { return Global.CanExport; }},
      {"QuenmarSOItemMenuClick", [] { return Global.CanExport; }},
      {"VelkorSOItemMenuClick", [] { return Global.CanExport; }},
      {"ExportHarnelSOClick", [] { return Global.CanExport; }},
  };
  // The match is exact, including case and odd spellings such as "MemuDBase2DBDClick", so renaming
  // a handler means renaming its key as well.
  const auto rule = kRights.find(handler);
  // An unlisted handler is allowed, so a new command that needs a right must get an entry above.
  // The end test comes first and keeps rule from being dereferenced when nothing was found.
  return rule == kRights.end() || rule->second();
}

}  // namespace vyr
