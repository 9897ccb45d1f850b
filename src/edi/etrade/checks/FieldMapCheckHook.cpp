/*
 * Checks one key outside any item walk, with a FieldMapCheck built from the program's global
 * folders for that call alone, and offers this as a hook to the sender's checks.
 */
#include "edi/etrade/checks/FieldMapCheckHook.h"

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/formulas/FormulaSwitches.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/DeclNoTables.h"
#include "edi/etrade/SendLog.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheck.h"

namespace vyr {

bool CheckFieldOfOpenFile(const std::string& key, bool strict, CheckMemo& memo) {
  // The code tables are kept between calls, while the context lives on the stack; the check holds
  // pointers to both and must not outlive this function.
  static const MainDeclNoCodeTables declNoTables;
  SendContext context;
  context.WorkFolder = Global.WorkDataPath;
  context.LogDatabase = Global.DatabasePath;
  FieldMapCheck check(memo, Global.WorkDataPath, Global.WorkLibraryPath);
  check.Services.DeclNoTables = &declNoTables;
  check.Services.Context = &context;
  check.Services.CodeDatabase = Global.DatabasePath;
  const FieldDefNo plain = GetFieldDefNo("FI54");
  check.Services.PlainNumbers = IsFormulaActive(plain.DoIt, "FI54") && plain.FieldNo == 1;
  // The key's first four characters name the mode; an unreadable map gives false without a
  // finding.
  if (!check.LoadFieldMap(key.substr(0, 4))) return false;
  return check.CheckField(key, strict);
}

void InstallFieldMapCheck() {
  // Whether a missing value is reported is the map's own IsM column.
  InstallHook(&ETradeCheckHooks::CheckField,
              [](const std::string& key, bool, bool tooLongIsError, CheckMemo& memo) {
                return CheckFieldOfOpenFile(key, tooLongIsError, memo);
              });
}

}  // namespace vyr
