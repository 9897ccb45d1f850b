#include "edi/singlewindow/sender/TemplateKindChecks.h"

#include <cstdlib>

#include "common/Global.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/formulas/FormulaSwitches.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/DeclNoTables.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/SendLog.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/PartnerChecks.h"
#include "edi/etrade/checks/X101Check.h"
#include "edi/etrade/checks/X401Check.h"
#include "edi/etrade/checks/XSEACheck.h"
#include "edi/singlewindow/messages/DXWorkSet.h"
#include "edi/singlewindow/messages/Findings.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Runs one kind's rules with the program's own value services and hands
// the memo's lines and counts to the sender's result list.
template <typename Rules>
bool RunTemplateKindCheck(const std::string& folder, const std::string& mode, std::vector<std::string>& lines,
                          Rules rules) {
  static const MainDeclNoCodeTables declNoTables;
  SendContext context;
  context.WorkFolder = folder;
  context.LogDatabase = Global.DatabasePath;
  CheckMemo memo;
  FieldMapCheck check(memo, folder, Global.WorkLibraryPath);
  check.Services.DeclNoTables = &declNoTables;
  check.Services.Context = &context;
  check.Services.CodeDatabase = Global.DatabasePath;
  const FieldDefNo plain = GetFieldDefNo("FI54");
  check.Services.PlainNumbers = IsFormulaActive(plain.DoIt, "FI54") && plain.FieldNo == 1;
  if (!check.OpenFieldMap(mode)) return false;
  // The findings go into the work folder's findings table and are listed,
  // merged over items and errors first, as the single-window checks list
  // theirs.
  DXWorkSet run(folder);
  CreateDXErrorTable(run);
  memo.Finding = [&run, &memo](bool isError, const std::string& message, const std::string& value) {
    run.CurrentCheckItemNo = std::atoi(Trim(memo.CurrentItemNo).c_str());
    const std::string& ref = memo.Field.FNo;
    const int field = ref.size() > 1 ? std::atoi(ref.c_str() + 1) : 0;
    AddDXFinding(run, field, "[X]" + memo.Field.CName, value, message, isError);
  };
  rules(check, memo);
  check.CloseFieldMap();
  ListDXCheckErrors(run, lines);
  Global.LastDXCheckErrors = run.CheckErrorCount;
  Global.LastDXCheckWarnings = run.CheckWarningCount;
  const bool passed = DXCheckPassed(run);
  CloseDXErrorTable(run);
  return passed;
}

// Hands the memo's lines and counts of a partner check to the result list.
bool ListPartnerCheck(const CheckMemo& memo, bool passed, std::vector<std::string>& lines) {
  CountMemoFindings(memo.Lines(), Global.LastDXCheckErrors, Global.LastDXCheckWarnings);
  for (const std::string& line : memo.Lines()) lines.push_back("    " + line);
  return passed;
}

}  // namespace

bool CheckX101Data(const std::string& folder, std::vector<std::string>& lines) {
  return RunTemplateKindCheck(folder, "X101", lines, [](FieldMapCheck& check, CheckMemo& memo) {
    const ETradeSettings settings = LoadETradeSettings();
    X101CheckOptions options;
    options.FR16 = Global.Since20120229;
    options.ECFA = Global.Since20110101;
    options.FR05 = Global.Since20080501;
    options.DTXFolder = settings.DTXPath;
    options.DataFolder = settings.DataPath;
    options.SendLogDatabase = Global.SendRecordBase;
    return CheckX101Rules(check, memo, options);
  });
}

bool CheckX401Data(const std::string& folder, std::vector<std::string>& lines) {
  return RunTemplateKindCheck(folder, "X401", lines, CheckX401Rules);
}

bool CheckXSEAData(const std::string& folder, std::vector<std::string>& lines) {
  return RunTemplateKindCheck(folder, "XSEA", lines, [](FieldMapCheck& check, CheckMemo& memo) {
    return CheckXSEARules(check, memo, Global.SendRecordBase);
  });
}

bool CheckXSVTData(const std::string& folder, std::vector<std::string>& lines) {
  CheckMemo memo;
  const bool passed = CheckXSVTRules(memo, folder);
  return ListPartnerCheck(memo, passed, lines);
}

bool CheckKOVAData(const std::string& folder, std::vector<std::string>& lines) {
  CheckMemo memo;
  const bool passed = CheckKOVARules(memo, folder, Global.KOVADataMode);
  return ListPartnerCheck(memo, passed, lines);
}

bool CheckHVMRData(const std::string& folder, std::vector<std::string>& lines) {
  CheckMemo memo;
  const bool passed = CheckHVMRRules(memo, folder, LoadETradeSettings().HVMRMode);
  return ListPartnerCheck(memo, passed, lines);
}

}  // namespace vyr
