/*
 * Decides which kind boxes and accounts the sender offers, and checks or sends an X601 message for
 * a data file that need not be the open one. ComputeKindBoxes works out the box states, and
 * DefaultKindBox reads them to see whether a remembered kind can still be preselected.
 * CheckDataFile and SendX601DataFile work through Global's current file, so each holds a
 * CurrentFileScope for its whole run.
 */
#include "edi/etrade/SenderOperations.h"

#include <algorithm>

#include "edi/etrade/TransportHooks.h"

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"

namespace vyr {

namespace {

// Makes a data file current for the length of a call and puts back what was
// current before when it ends, however it ends.
class CurrentFileScope {
 public:
  // The old values are saved in the initialiser list, before the body changes anything in Global.
  CurrentFileScope(const std::string& workFolder, const std::string& dataFilePath)
      : workDataPath_(Global.WorkDataPath),
        openDataPath_(Global.OpenDataPath),
        openDataFolder_(Global.OpenDataFolder),
        openDataName_(Global.OpenDataName),
        openDataBareName_(Global.OpenDataBareName),
        slot_(Global.CurrentSlot),
        slotFolder_(Global.WorkFileSlots[static_cast<std::size_t>(slot_)].Folder),
        slotName_(Global.WorkFileSlots[static_cast<std::size_t>(slot_)].Name) {
    Global.WorkDataPath = workFolder;
    SetCurrentDBDFile(dataFilePath);
  }
  ~CurrentFileScope() {
    Global.WorkDataPath = workDataPath_;
    Global.OpenDataPath = openDataPath_;
    Global.OpenDataFolder = openDataFolder_;
    Global.OpenDataName = openDataName_;
    Global.OpenDataBareName = openDataBareName_;
    Global.CurrentSlot = slot_;
    // Refers to the slot that was current at the start, whichever one is current now. Only this
    // slot is put back; changes to other slots would remain.
    TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(slot_)];
    slot.Folder = slotFolder_;
    slot.Name = slotName_;
  }
  // A copy would restore Global a second time, at the end of its own life.
  CurrentFileScope(const CurrentFileScope&) = delete;
  CurrentFileScope& operator=(const CurrentFileScope&) = delete;

 private:
  std::string workDataPath_, openDataPath_, openDataFolder_, openDataName_, openDataBareName_;
  // Must stay declared before slotFolder_ and slotName_: members are initialised in declaration
  // order, and both use it as the index into WorkFileSlots.
  int slot_;
  std::string slotFolder_, slotName_;
};

// LogDatabase stays empty, so these sends are logged in the main database.
SendContext ContextOf(const std::string& workFolder, const std::string& dataFilePath,
                      const ETradeSettings& settings) {
  SendContext context;
  context.WorkFolder = workFolder;
  context.DataFilePath = dataFilePath;
  context.VANID = settings.VANID;
  context.HVMRMode = settings.HVMRMode;
  return context;
}

}  // namespace

// The order of the steps matters: later rules read and overwrite the visibility set by earlier
// ones.
std::map<std::string, KindBox> ComputeKindBoxes(const KindBoxInputs& inputs) {
  std::map<std::string, KindBox> boxes;
  for (const char* name : {"A101CBox", "X2A7CBox", "A204CBox"}) boxes[name].Enabled = true;
  // A type other than "I" or "E" leaves both the import and the export boxes disabled.
  const bool import = inputs.IEType == "I", exportFile = inputs.IEType == "E";
  for (const char* name : {"A201CBox", "A203CBox", "A301CBox", "A501CBox", "A601CBox"})
    boxes[name].Enabled = import;
  for (const char* name : {"A302CBox", "A401CBox"}) boxes[name].Enabled = exportFile;
  boxes["A401CBox"].Visible = exportFile;
  const ETradeSettings& settings = inputs.Settings;
  boxes["SeaCargoCBox"] = {true, settings.DoSeaCargo};
  boxes["SVTPolicyCBox"] = {true, settings.DoSVTPolicy};
  boxes["KOVAPolicyCBox"] = {true, settings.DoKOVAPolicy};
  boxes["HVMRPolicyCBox"] = {true, settings.DoHVMRPolicy};
  // Has to be settled before the account rules below, which hide other boxes depending on it.
  boxes["A601CBox"].Visible = import && inputs.HasX602Base;
  // The GTM box stays hidden; the sender turns it on once it has a GTM
  // account.
  boxes["GTMCBox"] = {false, false};
  if (inputs.HasGTMIDPSW) {
    // The GTM accounts take the place of the tax-exemption box; X601 takes
    // the place of the export quarantine box.
    boxes["A501CBox"].Visible = false;
    if (boxes["A601CBox"].Visible) boxes["A302CBox"].Visible = false;
  } else {
    boxes["A501CBox"].Visible = inputs.HasX502Base;
    // X601 wins over X501: an import file with both HasX502Base and HasX602Base shows A601CBox and
    // hides A501CBox.
    if (boxes["A601CBox"].Visible) boxes["A501CBox"].Visible = false;
  }
  return boxes;
}

namespace {

// Default kind numbers and their boxes, in the order the last checked wins.
constexpr std::pair<int, const char*> kDefaultKinds[] = {
    {1, "A101CBox"},        {2, "X2A7CBox"},        {3, "A201CBox"},      {4, "A203CBox"},
    {5, "A204CBox"},        {6, "A301CBox"},        {7, "A302CBox"},      {8, "A401CBox"},
    {9, "A501CBox"},        {10, "A601CBox"},       {13, "SeaCargoCBox"}, {17, "SVTPolicyCBox"},
    {18, "KOVAPolicyCBox"}, {19, "HVMRPolicyCBox"}, {14, "GTMCBox"}};

}  // namespace

// The last match in table order wins, not the highest number: with HVMRPolicyCBox and GTMCBox both
// checked the result is 14, not 19. Nothing checked gives 0.
int DefaultKindNumber(const std::vector<std::string>& checkedBoxes) {
  int number = 0;
  for (const auto& [kind, box] : kDefaultKinds)
    if (std::find(checkedBoxes.begin(), checkedBoxes.end(), box) != checkedBoxes.end()) number = kind;
  return number;
}

std::string DefaultKindBox(int number, const KindBoxInputs& inputs,
                           const std::map<std::string, KindBox>& boxes) {
  const ETradeSettings& settings = inputs.Settings;
  // A kind whose account or setting is gone falls back to 8, the A401CBox. That box still has to
  // pass the enabled test below, so for an import file the result is empty.
  if ((number == 14 && !inputs.HasGTMIDPSW) || (number == 13 && !settings.DoSeaCargo) ||
      (number == 17 && !settings.DoSVTPolicy) || (number == 18 && !settings.DoKOVAPolicy))
    number = 8;
  const auto found = std::find_if(std::begin(kDefaultKinds), std::end(kDefaultKinds),
                                  [&](const auto& kind) { return kind.first == number; });
  if (found == std::end(kDefaultKinds)) return {};
  const std::string box = found->second;
  const auto state = boxes.find(box);
  // A box missing from the map is judged by the defaults of KindBox.
  const KindBox shown = state == boxes.end() ? KindBox{} : state->second;
  switch (number) {
    case 1:
    case 2:
    // These three are enabled for every data file, so their state is not asked.
    case 5: return box;
    case 9:
    // Either can be enabled and still hidden by the account rules, so both flags count.
    case 10: return shown.Enabled && shown.Visible ? box : std::string();
    case 17:
    case 18:
    // ComputeKindBoxes always enables the partner boxes, so only visibility tells whether the
    // format is on.
    case 19: return shown.Visible ? box : std::string();
    default: return shown.Enabled ? box : std::string();
  }
}

// The remembered position is used only while it fits the list: position 3 of two accounts becomes
// 0. With no accounts, Index keeps its default. A single account is taken without offering a
// choice.
AccountChoice ChooseSendAccount(const std::vector<VanAccountLine>& accounts, int remembered) {
  AccountChoice choice;
  for (const VanAccountLine& account : accounts) choice.Names.push_back(account.Name);
  const int count = static_cast<int>(accounts.size());
  if (count > 0) choice.Index = remembered >= 0 && remembered < count ? remembered : 0;
  choice.Offered = count > 1;
  return choice;
}

// Remembers by name, so a reordered list still finds the same account; an unknown name selects the
// first. Unlike ChooseSendAccount, it offers even a single name.
AccountChoice ChooseGtmAccount(const std::vector<std::string>& names, const std::string& remembered) {
  AccountChoice choice;
  choice.Names = names;
  const auto found = std::find(names.begin(), names.end(), remembered);
  if (!names.empty()) choice.Index = found == names.end() ? 0 : static_cast<int>(found - names.begin());
  choice.Offered = !names.empty();
  return choice;
}

bool SumX101Body() {
  const auto& hook = HooksOf<ETradePartnerHooks>().Installed().SumTotalBodyType;
  // Without an installed hook the result is false, the same as when the hook itself reports
  // failure.
  return hook && hook("X");
}

bool CheckDataFile(const std::string& workFolder, const std::string& dataFilePath, bool& warnings,
                   std::vector<std::string>& lines) {
  // Must live until the check has ended, as the destructor puts the former file back.
  CurrentFileScope scope(workFolder, dataFilePath);
  CheckMemo memo;
  KindParameters kind;
  // An error noted in the memo fails the file even when the check itself returned true.
  const bool passed = CheckMessageKind("A601", memo, kind) && !memo.ErrorFound;
  warnings = memo.WarningFound;
  // Appended, so the caller can gather the lines of several files in one list; warnings, by
  // contrast, is overwritten by each call.
  lines.insert(lines.end(), memo.Lines().begin(), memo.Lines().end());
  return passed;
}

bool SendX601DataFile(const std::string& workFolder, const std::string& dataFilePath,
                      const std::string& accountName, const std::string& mode) {
  CurrentFileScope scope(workFolder, dataFilePath);
  SendRun run;
  // Loaded before the context is built, which takes VANID and HVMRMode from it.
  run.Settings = LoadETradeSettings();
  run.Context = ContextOf(workFolder, dataFilePath, run.Settings);
  // Compares only the beginning of the name, and the first match is taken: "AB" selects "AB01" if
  // that comes before "AB02". An empty accountName matches the first account.
  for (const VanAccountLine& account : ReadVANAccounts(run.Settings.VANID, "T"))
    if (account.Name.compare(0, accountName.size(), accountName) == 0) {
      run.Account = account;
      break;
    }
  run.BodyTypeLetter = "X";
  XSendMessage(run, "A601", "X601", mode);
  // Success is judged by the number of messages counted in the run, not by a result of
  // XSendMessage.
  return run.MessageCount > 0;
}

}  // namespace vyr
