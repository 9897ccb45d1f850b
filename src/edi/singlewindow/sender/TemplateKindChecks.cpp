#include "edi/singlewindow/sender/TemplateKindChecks.h"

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

// A whole number of at most nine digits; 0 for any other text.
int FindingNumber(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(text);
}

// Lists the memo's findings as the single-window checks list theirs: through
// DXError, merged and ordered, each under "[X]" and its field's name, so that
// a double click on a finding finds its field. The field is the number after
// the letter of "E13090" or "X5" (0 for the body as a whole). Sets both
// counts; true when the rules passed and every finding could be listed.
bool ListAsDXFindings(const std::string& folder, const CheckMemo& memo, bool passed,
                      std::vector<std::string>& lines) {
  DXWorkSet run(folder);
  CreateDXErrorTable(run);
  for (const CheckFinding& finding : memo.Findings()) {
    const std::string& ref = finding.Field.FNo;
    const bool lettered = !ref.empty() && (ref[0] == 'E' || ref[0] == 'X');
    run.CurrentCheckItemNo = FindingNumber(Trim(finding.ItemNo));
    AddDXFinding(run, lettered ? FindingNumber(ref.substr(1)) : 0, "[X]" + finding.Field.CName, finding.Value,
                 finding.Message, finding.IsError);
  }
  run.CurrentCheckItemNo = 0;
  ListDXCheckErrors(run, lines);
  Global.LastDXCheckErrors = run.CheckErrorCount;
  Global.LastDXCheckWarnings = run.CheckWarningCount;
  const bool listed = !run.FindingsLost;
  CloseDXErrorTable(run);
  return passed && listed;
}

// Runs one kind's rules with the program's own value services and lists
// their findings in the sender's result list.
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
  const bool passed = rules(check, memo);
  check.CloseFieldMap();
  return ListAsDXFindings(folder, memo, passed, lines);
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
  return RunTemplateKindCheck(folder, "X401", lines, [](FieldMapCheck& check, CheckMemo& memo) {
    return CheckX401Rules(check, memo, LateErrors::Fail);
  });
}

bool CheckXSEAData(const std::string& folder, std::vector<std::string>& lines) {
  return RunTemplateKindCheck(folder, "XSEA", lines, [](FieldMapCheck& check, CheckMemo& memo) {
    return CheckXSEARules(check, memo, Global.SendRecordBase);
  });
}

bool CheckXSVTData(const std::string& folder, std::vector<std::string>& lines) {
  CheckMemo memo;
  const bool passed = CheckXSVTRules(memo, folder);
  return ListAsDXFindings(folder, memo, passed, lines);
}

bool CheckKOVAData(const std::string& folder, std::vector<std::string>& lines) {
  CheckMemo memo;
  const bool passed = CheckKOVARules(memo, folder, Global.KOVADataMode);
  return ListAsDXFindings(folder, memo, passed, lines);
}

bool CheckHVMRData(const std::string& folder, std::vector<std::string>& lines) {
  CheckMemo memo;
  const bool passed = CheckHVMRRules(memo, folder, LoadETradeSettings().HVMRMode);
  return ListAsDXFindings(folder, memo, passed, lines);
}

}  // namespace vyr
