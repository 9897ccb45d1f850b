/*
 * Picks the customs message for a declaration, runs the logic check on the open file and saves the
 * resulting records. RunLogicalCheck chooses the code from the mode, the switch and the
 * declaration types, then calls the check through the installed hook, which by default is
 * CheckAndConvertOpenDataFile. That function wraps one FlatConversionRun and copies its results
 * out. WriteFlatEDIFileOfMessage goes to the writer directly and runs no check.
 */
#include "edi/flat/FlatConversion.h"

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "common/registry/RegistryCounters.h"
#include "common/text/Wording.h"
#include "edi/flat/EDIConversion.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

template <>
HookSet<FlatConversionHooks>& HooksOf<FlatConversionHooks>() {
  // The static is built on the first call, so the default hook is in place whichever code asks
  // first.
  static HookSet<FlatConversionHooks> hooks{FlatConversionHooks{CheckAndConvertOpenDataFile}};
  return hooks;
}

// Uses a context of its own, so no check state is shared with a conversion. Unlike
// FlatConversionRun, it catches no DbError from loading the layout, so the caller must be ready
// for one.
std::vector<std::string> WriteFlatEDIFileOfMessage(const std::string& dataFolder,
                                                   const std::string& messageCode,
                                                   const std::string& bodyTable,
                                                   std::vector<FlatNumberOverflow>* overflows) {
  // Air transit has a single layout, "5301", so "5301A" borrows it, while the writer is still
  // given the code asked for.
  const std::string layoutCode = Global.AirMode && messageCode == "5301A" ? "5301" : messageCode;
  EDICheckContext context;
  FlatEDIWriter writer(context);
  writer.MessageCode = messageCode;
  writer.BodyTableName = bodyTable;
  writer.DataFilePath = Global.OpenDataPath;
  writer.WriteFlatEDIRecords(LoadLayoutRows(layoutCode), dataFolder);
  if (overflows) *overflows = writer.Overflows;
  return writer.Output;
}

FlatCheckRun CheckAndConvertOpenDataFile(const std::string& messageCode) {
  FlatConversionRun conversion;
  conversion.BeginCheckRun();
  conversion.CheckOpenDataFile(messageCode);
  FlatCheckRun run;
  // The results are copied before EndCheckRun, which empties both lists.
  run.Messages = conversion.RuleCheckState.CheckMessages;
  run.Records = conversion.EDIOutputLines;
  run.AllPassed = conversion.RuleCheckState.AllPassed;
  conversion.EndCheckRun();
  return run;
}

// I, T and E decide by themselves. X counts as express only with program type I, and Y only with
// E; any other pairing falls back to plain import or export. X with E, for example, gives
// codes[4].
std::string PickMessageByFileType(const std::array<std::string, 5>& codes, const std::string& dataIEType,
                                  const std::string& programIEType) {
  if (dataIEType == "I") return codes[0];
  if (dataIEType == "T") return codes[2];
  if (dataIEType == "E") return codes[4];
  if (dataIEType == "X" && programIEType == "I") return codes[1];
  if (dataIEType == "Y" && programIEType == "E") return codes[3];
  return programIEType == "I" ? codes[0] : codes[4];
}

namespace {

// import, express import, transit, express export, export
const std::array<std::string, 5> kSeaCodes = {"5105S", "5135S", "5301S", "5205S", "5203S"};
// Must stay in step with kAirCodes position by position, since AirMessageOfOtherSwitch pairs the
// two lists by index.
const std::array<std::string, 5> kConvertedAirCodes = {"5105A", "5135A", "5301", "5205A", "5203A"};
const std::array<std::string, 5> kAirCodes = {"5105", "5135", "5301", "5205", "5203"};

}  // namespace

// The switch matters only in air mode. Air with the switch on and type E gives "5203A"; sea gives
// "5203S" either way.
std::string PickCheckMessageCode(bool airMode, bool airEDIAMode, const std::string& dataIEType,
                                 const std::string& currentIEType) {
  return PickMessageByFileType(!airMode      ? kSeaCodes
                               : airEDIAMode ? kConvertedAirCodes
                                             : kAirCodes,
                               dataIEType, currentIEType);
}

// "5205H" is first reduced to "5205" and gives "5205A". Sea codes are in neither list and give an
// empty string.
std::string AirMessageOfOtherSwitch(const std::string& code) {
  // The express export without the switch travels as a header and a detail file.
  const std::string message = code == "5205H" || code == "5205D" ? "5205" : code;
  for (std::size_t i = 0; i < kAirCodes.size(); ++i) {
    // "5301" is the same in both lists; without this skip it would be offered as its own
    // alternative.
    if (kAirCodes[i] == kConvertedAirCodes[i]) continue;
    if (message == kAirCodes[i]) return kConvertedAirCodes[i];
    if (message == kConvertedAirCodes[i]) return kAirCodes[i];
  }
  return {};
}

std::string MessageOfOpenFile() {
  // Air mode is passed as true whatever Global.AirMode holds, so no sea code comes from here.
  return PickCheckMessageCode(true, Global.Settings.On("AirEDIAMode"), Global.DataIEType, Global.IEType);
}

std::string BuildEDISaveFilter(const std::string& dataIEType, std::string& extension) {
  std::string label;
  if (dataIEType == "I") {
    extension = ".105";
    label = "進口"_b5;
  } else if (dataIEType == "E") {
    extension = ".203";
    label = "出口"_b5;
  } else if (dataIEType == "T") {
    extension = ".301";
    label = "轉運"_b5;
  } else {
    extension.clear();
    return {};
  }
  return LocalizeWording(label + " EDI 資料 (*"_b5 + extension + ")|*" + extension);
}

// Only the exact code "5205" is split into header and detail; "5205S" and "5205A" are checked as
// one message.
LogicalCheckResult RunLogicalCheck() {
  LogicalCheckResult result;
  result.MessageCode = PickCheckMessageCode(Global.AirMode, Global.Settings.On("AirEDIAMode"),
                                            Global.DataIEType, Global.IEType);
  const bool express = result.MessageCode == "5205";
  const auto& hooks = HooksOf<FlatConversionHooks>().Installed();
  const std::string noErrors = LocalizeWording("邏輯檢查沒有錯誤。"_b5);
  FlatCheckRun first = hooks.CheckAndConvertMessage(express ? "5205H" : result.MessageCode);
  result.Memo = first.Messages;
  result.FirstRecords = first.Records;
  // An empty memo means the check passed. For the express pair this is decided only after the
  // second run, so the line cannot appear above errors of the detail file.
  if (!express && result.Memo.empty()) result.Memo.push_back(noErrors);
  if (express) {
    FlatCheckRun second = hooks.CheckAndConvertMessage("5205D");
    result.Memo.insert(result.Memo.end(), second.Messages.begin(), second.Messages.end());
    result.SecondRecords = second.Records;
    if (result.Memo.empty()) result.Memo.push_back(noErrors);
  }
  return result;
}

bool SaveLogicalCheckRecords(const std::vector<std::string>& records, const std::string& fileName) {
  // An empty file would pass for a declaration sent.
  if (records.empty() || !SaveStringsWithPrompt(records, fileName)) return false;
  // The count rises only after a successful save, so a cancelled or failed one leaves it
  // unchanged.
  INCTimesByFile(Global.OpenDataFolder, Global.OpenDataName, 1);
  return true;
}

}  // namespace vyr
