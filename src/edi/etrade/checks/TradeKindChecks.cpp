/*
 * Turns a kind code into the rule set that judges the open data file. CheckTradeKind looks the
 * code up in a static table and hands the entry's field-map mode and rules to RunFieldMapRules,
 * which opens the map, runs the rules and closes it again; SVT, KOVA and HVMR go straight to
 * functions of their own. Findings collect in the memo, while values the send needs go into
 * KindParameters. Folders and databases come from Global at the time of the call, so Global must
 * be filled first.
 */
#include "edi/etrade/checks/TradeKindChecks.h"

#include <functional>
#include <map>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/formulas/FormulaSwitches.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/DeclNoTables.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/SendLog.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/InspectionChecks.h"
#include "edi/etrade/checks/PartnerChecks.h"
#include "edi/etrade/checks/X101Check.h"
#include "edi/etrade/checks/X201Check.h"
#include "edi/etrade/checks/X2SPCheck.h"
#include "edi/etrade/checks/X401Check.h"
#include "edi/etrade/checks/X501Check.h"
#include "edi/etrade/checks/XSEACheck.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

using MapRules = std::function<bool(FieldMapCheck&, CheckMemo&, KindParameters&)>;

// Opens the field map of the mode over the open data file with the
// program's own value services and runs the rules; a map that cannot be
// opened fails the check with the map's own message.
bool RunFieldMapRules(const std::string& mode, CheckMemo& memo, KindParameters& kind, const MapRules& rules) {
  // The check keeps plain pointers to these tables and to the context, so both must outlive it:
  // the tables are static, and the context is declared before the check and so destroyed after it.
  static const MainDeclNoCodeTables declNoTables;
  SendContext context;
  context.WorkFolder = Global.WorkDataPath;
  context.LogDatabase = Global.DatabasePath;
  FieldMapCheck check(memo, Global.WorkDataPath, Global.WorkLibraryPath);
  check.Services.DeclNoTables = &declNoTables;
  check.Services.Context = &context;
  check.Services.CodeDatabase = Global.DatabasePath;
  // PlainNumbers needs both conditions: an active FI54 whose FieldNo is not 1 leaves it false.
  const FieldDefNo plain = GetFieldDefNo("FI54");
  check.Services.PlainNumbers = IsFormulaActive(plain.DoIt, "FI54") && plain.FieldNo == 1;
  // A partner proposal's message number carries the sender id of its own
  // key, not the agent's.
  check.Services.MessageNo.PartnerCheck = mode == "XSEA";
  check.Services.MessageNo.StartedByProgram = kind.StartedByProgram;
  if (!check.OpenFieldMap(mode)) return false;
  const bool passed = rules(check, memo, kind);
  check.CloseFieldMap();
  return passed;
}

// The first value line of a header key, read without findings.
std::string HeaderKeyValue(const std::string& key) {
  // The scratch memo swallows the findings, so reading a value here cannot add a line to the
  // caller's memo or set its error flag.
  CheckMemo scratch;
  FieldMapCheck check(scratch, Global.WorkDataPath, Global.WorkLibraryPath);
  // The map's mode is the first four characters of the key: "X101012" loads "X101".
  if (!check.LoadFieldMap(key.substr(0, 4))) return {};
  check.CheckField(key, false);
  const auto& lines = check.Record.ValueLines;
  return lines.empty() ? std::string() : Trim(lines.front());
}

bool CheckX101Kind(FieldMapCheck& check, CheckMemo& memo, KindParameters& kind) {
  const ETradeSettings settings = LoadETradeSettings();
  const TradeCheckDates dates = TradeCheckDatesOfToday();
  X101CheckOptions options;
  options.FR16 = dates.FR16;
  options.ECFA = dates.ECFA;
  options.FR05 = dates.FR05;
  options.DTXFolder = settings.DTXPath;
  options.DataFolder = settings.DataPath;
  options.SendLogDatabase = Global.SendRecordBase;
  options.TradeSender = true;
  const bool passed = CheckX101Rules(check, memo, options, &kind.X101BackupFile);
  // CertType is filled by the header rules while CheckX101Rules runs, so it must not be read
  // earlier. These parameters are set even when the rules fail.
  kind.X101CertType = check.CertType;
  // Wider than the ECFA rules of the X101 check, which test for "15" alone: a certificate of type
  // "17" is flagged here too.
  kind.X101Ecfa = check.CertType == "15" || check.CertType == "16" || check.CertType == "17";
  // Read through a second check object, because the record of the first one has moved on to the
  // last key its rules looked at.
  kind.X101ApplicantKind = HeaderKeyValue("X101012");
  kind.X101PrintChoice = HeaderKeyValue("X101020");
  return passed;
}

bool CheckX201Kind(FieldMapCheck& check, CheckMemo& memo, KindParameters& kind) {
  X201CheckOptions options;
  options.DTXFolder = LoadETradeSettings().DTXPath;
  options.FR16 = TradeCheckDatesOfToday().FR16;
  options.Today = Today();
  options.SendLogDatabase = Global.SendRecordBase;
  options.WorkFolder = Global.WorkDataPath;
  return CheckX201Rules(check, memo, options, kind);
}

// Shares the X201 map with kind A101 but runs its own, separate rules over it.
bool CheckX2SPKind(FieldMapCheck& check, CheckMemo& memo, KindParameters& kind) {
  return CheckX2SPRules(check, memo, TradeCheckDatesOfToday().FR16, kind);
}

bool CheckX401Kind(FieldMapCheck& check, CheckMemo& memo, KindParameters&) {
  return CheckX401Rules(check, memo, LateErrors::ListOnly);
}

InspectionCheckOptions InspectionOptions() {
  InspectionCheckOptions options;
  options.DTXFolder = LoadETradeSettings().DTXPath;
  // The data file's own type wins; the program's general one is used while the file has none.
  options.IEType = Global.DataIEType.empty() ? Global.IEType : Global.DataIEType;
  return options;
}

// The field-map checks by kind code, with the mode of their map.
const std::map<std::string, std::pair<const char*, MapRules>>& FieldMapKindChecks() {
  // Built once, but the settings, dates and Global values are read inside the functions, so each
  // check sees their current state. The mode is not derivable from the kind code: "A101" and
  // "X2A7" both open "X201".
  static const std::map<std::string, std::pair<const char*, MapRules>> checks = {
      {"A101", {"X201", CheckX201Kind}},
      {"A201",
       {"X301", [](FieldMapCheck& check, CheckMemo& memo,
                   KindParameters& kind) { return CheckX301Rules(check, memo, InspectionOptions(), kind); }}},
      {"A203",
       {"X303",
        [](FieldMapCheck& check, CheckMemo& memo, KindParameters&) { return CheckX303Rules(check, memo); }}},
      {"A204",
       {"X304",
        [](FieldMapCheck& check, CheckMemo& memo, KindParameters&) { return CheckX304Rules(check, memo); }}},
      {"A301", {"X401", CheckX401Kind}},
      {"A302", {"X401", CheckX401Kind}},
      {"A401", {"X101", CheckX101Kind}},
      {"A501-ID",
       {"X501",
        [](FieldMapCheck& check, CheckMemo& memo, KindParameters&) { return CheckX501Rules(check, memo); }}},
      {"A601", {"X601", CheckX601Rules}},
      {"X2A7", {"X201", CheckX2SPKind}},
      {"Cargo",
       {"XSEA", [](FieldMapCheck& check, CheckMemo& memo,
                   KindParameters&) { return CheckXSEARules(check, memo, Global.SendRecordBase, true); }}},
  };
  return checks;
}

}  // namespace

TradeCheckDates TradeCheckDatesOfToday() {
  // The clock is read once so that the three flags agree. The dates are inclusive and the flags
  // add up: 28 February 2012 gives FR05 and ECFA, the next day gives all three.
  const TDateTime today = Today();
  TradeCheckDates dates;
  dates.FR05 = today >= EncodeDate(2008, 5, 1);
  dates.ECFA = today >= EncodeDate(2011, 1, 1);
  dates.FR16 = today >= EncodeDate(2012, 2, 29);
  return dates;
}

bool CheckTradeKind(const std::string& kindCode, CheckMemo& memo, KindParameters& kind) {
  // ErrorFound takes part in the verdict below, so a flag left from an earlier kind would fail
  // this one.
  memo.ClearFlags();
  const auto& checks = FieldMapKindChecks();
  if (const auto found = checks.find(kindCode); found != checks.end()) {
    const bool passed = RunFieldMapRules(found->second.first, memo, kind, found->second.second);
    // Both halves are needed: rules may return true while the memo has been flagged, and a map
    // that fails to open returns false.
    return passed && !memo.ErrorFound;
  }
  constexpr PartnerSender sender = PartnerSender::TradeFacilitation;
  if (kindCode == "SVT") return CheckXSVTRules(memo, Global.WorkDataPath, sender) && !memo.ErrorFound;
  if (kindCode == "KOVA")
    return CheckKOVARules(memo, Global.WorkDataPath, Global.KOVADataMode, sender) && !memo.ErrorFound;
  if (kindCode == "HVMR")
    return CheckHVMRRules(memo, Global.WorkDataPath, LoadETradeSettings().HVMRMode, sender) &&
           !memo.ErrorFound;
  // "GTM" passes without being marked; any other code that gets this far passes as Unchecked.
  kind.Unchecked = kindCode != "GTM";
  return true;
}

void InstallTradeKindChecks() { InstallHook(&ETradeCheckHooks::CheckKind, CheckTradeKind); }

}  // namespace vyr
