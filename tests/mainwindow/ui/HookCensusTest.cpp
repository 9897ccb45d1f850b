// The census of the program's hooks: every member of every hook set is either
// installed by the program's own wiring, as the main window starts it, or
// left at its default with the work that will install it named beside it. A
// member of a listed set that is missing here fails the census, so no hook
// stays silently at its default; a new hook set is listed as it is made.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/HookSet.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/transport/TransferWait.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/etrade/transport/XmlView.h"
#include "edi/flat/DeclarationListing.h"
#include "edi/flat/FlatConversion.h"
#include "edi/flat/replies/StatusQueries.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/ResultTexts.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "edi/singlewindow/sender/MessageIDs.h"
#include "edi/singlewindow/sender/SendFlow.h"
#include "edi/singlewindow/sender/SenderEntry.h"
#include "edi/singlewindow/sender/TemplateMessageSend.h"
#include "edi/singlewindow/x601/X601SplitRun.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/EditButton.h"
#include "editors/body/RefLookup.h"
#include "editors/body/SpecialWindows.h"
#include "editors/bodytools/SecondaryFiles.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/EntryMenuHooks.h"
#include "editors/entry/EntryWindows.h"
#include "editors/formula/sum/SumHooks.h"
#include "exchange/dbexport/DbExportLogin.h"
#include "exchange/export/ExportFormatText.h"
#include "exchange/export/ExportService.h"
#include "exchange/import/customers/PlenImport.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/sheet/SheetSpecialLayouts.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/reports/ReportHooks.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/exchange/ExchangeImport.h"
#include "mainwindow/ui/ProgramWiring.h"
#include "print/composer/FormTemplates.h"
#include "print/printing/PrintingHooks.h"
#include "refdata/FirmLookupHooks.h"
#include "refdata/RefDataHooks.h"
#include "session/datafile/DataFileLoading.h"
#include "session/openfile/DataImportHooks.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/declparams/DeclParamHooks.h"
#include "shell/unittables/UnitTables.h"

namespace vyr {
namespace {

// A hook set holds std::function members only, all of one size, so the
// number of its hooks follows from its size.
constexpr std::size_t kHookSize = sizeof(std::function<void()>);

// What a hook holds: the type of its target and, for a plain function, which
// one. Installing anything but the default changes it.
using HookTarget = std::pair<const std::type_info*, void (*)()>;

// The signature is deduced from the hook, so one template serves hooks of differing result and
// argument types. The type alone tells lambdas apart, since each lambda expression has a type of
// its own. Two plain functions of one signature share their target type, which is why the address
// is taken as well. An empty hook gives the type void and a null address, so emptiness compares
// like any other target.
template <class Result, class... Args>
HookTarget TargetOf(const std::function<Result(Args...)>& hook) {
  using Function = Result (*)(Args...);
  // target() gives a pointer to the stored callable only when the type asked for matches exactly.
  // Here that is a pointer to the function pointer, or null when the hook holds a lambda, a
  // functor or nothing. The word template is needed because the type of hook depends on the
  // template parameters.
  const Function* function = hook.template target<Function>();
  // Function pointers of differing signatures are cast to one common type so that they fit into
  // HookTarget. The cast pointer serves for comparison alone; calling it through this type would
  // be undefined behaviour.
  return {&hook.target_type(), function ? reinterpret_cast<void (*)()>(*function) : nullptr};
}

// One hook of the census: installed by the wiring (InstalledBy empty) or at
// its default until the named work installs it.
struct CensusLine {
  // The key under which CensusProblems gathers the lines of one hook set. It points at a typeid
  // result, which lives as long as the program, so nobody has to free it.
  const std::type_info* Set = nullptr;
  // Counted from zero in the order in which the set declares its members, and taken from the
  // member's offset, not from the line's place in the census.
  std::size_t Position = 0;
  // The number of hooks in the whole set, repeated on each of its lines, so that any one line is
  // enough to size the tally of the set.
  std::size_t Hooks = 0;
  std::string Name;
  // CensusProblems looks only at whether this is empty. Any text, a reason as much as the name of
  // a coming work, means that the wiring must leave the hook alone.
  std::string InstalledBy;
  // Reads the hook afresh at each call, so the same closure gives the default before the wiring
  // and the installed target after it. Wrapping it in std::function also hides the types of set
  // and member, which lets lines of all sets stand in one vector.
  std::function<HookTarget()> Target;
  // Filled in by Listed through Target, and later compared with what Target returns once the
  // wiring has run.
  HookTarget Default;
};

// Read before the wiring runs, so the target it finds is the default.
template <class Set, class Member>
CensusLine Listed(Member Set::*member, const char* name, const char* installedBy) {
  // The positions and the hook count below are plain divisions by kHookSize, so a member of
  // another kind would falsify them. With a std::function of 32 bytes, three hooks and a bool make
  // 104 bytes, which leaves a remainder of 8 and stops the build.
  static_assert(sizeof(Set) % kHookSize == 0, "a hook set holds std::function members only");
  const Set& hooks = HooksOf<Set>().Installed();
  // The distance in bytes from the start of the set to the member. With hooks of 32 bytes, an
  // offset of 64 gives position 2, which CensusProblems reports as hook 3.
  const auto offset = reinterpret_cast<const char*>(&(hooks.*member)) - reinterpret_cast<const char*>(&hooks);
  // The values follow the order of the fields in CensusLine, so a field added or moved there has
  // to be added or moved here too. The closure captures only the member pointer and asks HooksOf
  // again at each call; it does not hold on to the reference taken above.
  CensusLine line{&typeid(Set),
                  static_cast<std::size_t>(offset) / kHookSize,
                  sizeof(Set) / kHookSize,
                  name,
                  installedBy,
                  [member] { return TargetOf(HooksOf<Set>().Installed().*member); },
                  {}};
  // Taken through the line's own Target, so that the default and the later reading are made in the
  // same way and differ only if the hook itself changed.
  line.Default = line.Target();
  return line;
}

// A hook the program's wiring installs; one whose default is the program's
// own routine, replaced only by tests; and one left at its default until the
// work named installs it.
#define WIRED(Set, Member) Listed(&Set::Member, #Set "::" #Member, "")
// The note makes the census expect the default after the wiring, just as LATER does. Should the
// wiring begin to replace such a hook, the census fails until the line is changed to WIRED.
#define BUILT_IN(Set, Member) \
  Listed(&Set::Member, #Set "::" #Member, "its default is the program's own routine")
// The set and the member are both used as code and turned into text, so FolderForms and
// MappedDriveToUNC give the name "FolderForms::MappedDriveToUNC". A member renamed or removed in
// its set therefore breaks the build here and cannot leave a stale line behind.
#define LATER(Set, Member, installedBy) Listed(&Set::Member, #Set "::" #Member, installedBy)

// The works that will install hooks left at their defaults.
constexpr const char* kExportWork =
    "The data export form, sending with extra files, the customs-reply picker, "
    "and the table-driven partner EDI with its delivery";
constexpr const char* kComposerWork =
    "Composed pages to files: text, PDF, pictures, Word and Excel, "
    "batch device lists, after-output steps and the BMP/TIF tool";
constexpr const char* kLineItemTools =
    "Line-item tools: invoice/packing transfers, net weights, carton numbers, "
    "breakdowns, secondary data files and parameter dialogs";
constexpr const char* kBodyFieldDialogs =
    "Body-field dialogs, the remaining main-menu commands, unit tables, default values, report settings, "
    "login statistics and the service-host channel";
constexpr const char* kUserReportsWork =
    "User-designed registry reports: definition window, user columns, layout editor, printing and text "
    "export";
constexpr const char* kDeadCommands =
    "the commands that do nothing yet: each works or is disabled with its reason in its hint";

// Every hook set, in the order of its members.
std::vector<CensusLine> ProgramHooks() {
  using namespace exchange;
  // Building this list is what reads the defaults, as Listed runs for each line. The order of the
  // lines is for the reader, since positions come from the members' offsets. A hook added to a set
  // listed here shows up as a gap, because the size of the set grows. A set without a single line
  // is not noticed, so a new set needs at least one line before the census can watch over it.
  return {
      // BodyToolHooks
      WIRED(BodyToolHooks, PerCartonQuantity),
      WIRED(BodyToolHooks, StatConversion),
      WIRED(BodyToolHooks, GoodsTax),
      WIRED(BodyToolHooks, HsMap),
      WIRED(BodyToolHooks, VehicleNumbers),
      WIRED(BodyToolHooks, AdvancedTransfer),
      WIRED(BodyToolHooks, ChooseFont),
      WIRED(BodyToolHooks, ShowMemo),
      WIRED(BodyToolHooks, BlankRows),
      WIRED(BodyToolHooks, ItemCopies),
      WIRED(BodyToolHooks, AdvanceDataCopy),
      WIRED(BodyToolHooks, LookupRefDB),
      WIRED(BodyToolHooks, WriteBackToRefDB),
      WIRED(BodyToolHooks, TransferInvoicePacking),
      WIRED(BodyToolHooks, OpenEntryEditor),
      WIRED(BodyToolHooks, OpenLogicalCheck),
      WIRED(BodyToolHooks, TradeReplyReader),
      WIRED(BodyToolHooks, TradeCheckViewer),
      WIRED(BodyToolHooks, TradeItemTransfer),
      WIRED(BodyToolHooks, ChooseWorkFileSlot),
      WIRED(BodyToolHooks, DeclarationParameters),
      WIRED(BodyToolHooks, OpenRateDatabase),
      WIRED(BodyToolHooks, OpenWQEDIExport),
      // BodyToolHooks: net weights and the invoice/packing transfer
      WIRED(BodyToolHooks, DispatchNetWeight),
      WIRED(BodyToolHooks, SumNetWeight),
      WIRED(BodyToolHooks, TransPakgCNo2ECFA),
      WIRED(BodyToolHooks, DispatchCCCode),
      WIRED(BodyToolHooks, IPSelection),
      // BodyToolHooks: the column dialogs
      WIRED(BodyToolHooks, JumpToOneField),
      WIRED(BodyToolHooks, DisableHideField),
      WIRED(BodyToolHooks, AddBodyField),
      WIRED(BodyToolHooks, EditBodyParam),
      // BodyToolHooks: column dialogs
      WIRED(BodyToolHooks, BodySearch),
      WIRED(BodyToolHooks, BodyReplaceData),
      WIRED(BodyToolHooks, BodySort),
      WIRED(BodyToolHooks, BodySortAndSearch),
      WIRED(BodyToolHooks, FillString),
      WIRED(BodyToolHooks, FieldOperator),
      // BodyToolHooks of the items, series, carton numbers and form list
      WIRED(BodyToolHooks, BodyDelete),
      WIRED(BodyToolHooks, FillSequence),
      WIRED(BodyToolHooks, SetCartonNumbers),
      WIRED(BodyToolHooks, RenumberCartons),
      WIRED(BodyToolHooks, BreakDown),
      WIRED(BodyToolHooks, CombineForms),
      WIRED(BodyToolHooks, FormDescriptions),
      WIRED(BodyToolHooks, SumDescription),
      // EditButtonHooks
      WIRED(EditButtonHooks, ChoosePicture),
      WIRED(EditButtonHooks, ChooseReferenceRow),
      WIRED(EditButtonHooks, ChooseTariffRow),
      WIRED(EditButtonHooks, CloseSymbolPicker),
      // BodyLookupHooks
      WIRED(BodyLookupHooks, PickReference),
      // SpecialWindowHooks
      WIRED(SpecialWindowHooks, ImportTaxWindow),
      WIRED(SpecialWindowHooks, BodyDataWindow),
      WIRED(SpecialWindowHooks, CarDataWindowOf),
      // SumHooks
      WIRED(SumHooks, CartonMode),
      WIRED(SumHooks, SimpleSumOptions),
      WIRED(SumHooks, RenumberItems),
      // EntryToolHooks
      WIRED(EntryToolHooks, Calculator),
      WIRED(EntryToolHooks, Calendar),
      WIRED(EntryToolHooks, SayTotalWizard),
      WIRED(EntryToolHooks, ToDate),
      WIRED(EntryToolHooks, LogicCheck),
      WIRED(EntryToolHooks, SimplePrintDialog),
      WIRED(EntryToolHooks, FileManager),
      WIRED(EntryToolHooks, TradeSender),
      // EntryMenuHooks
      WIRED(EntryMenuHooks, ManifestQuery),
      WIRED(EntryMenuHooks, StopFormulas),
      // EntryLookupHooks
      WIRED(EntryLookupHooks, PickLookupRow),
      WIRED(EntryLookupHooks, EditOriginCriteria),
      // EntryWindowHooks
      WIRED(EntryWindowHooks, InputWindow),
      WIRED(EntryWindowHooks, PickBlockName),
      // DataFileHooks
      WIRED(DataFileHooks, MakeWorkTables),
      WIRED(DataFileHooks, ReadDBDToFolder),
      WIRED(DataFileHooks, SaveFolderToDBD),
      WIRED(DataFileHooks, WriteDBDFile),
      WIRED(DataFileHooks, RegisterDBDFile),
      WIRED(DataFileHooks, ReloadChangedDataFile),
      WIRED(DataFileHooks, SaveChangedDataFileAs),
      // FolderForms
      WIRED(FolderForms, DriveFolderToUNC),
      LATER(FolderForms, MappedDriveToUNC,
            "none: Linux maps no network drives, so a folder stays as written"),
      // DeclParamHooks
      WIRED(DeclParamHooks, SumTotalItemBody),
      WIRED(DeclParamHooks, ExtraValueDialog),
      // ExportFormatTextHooks
      BUILT_IN(ExportFormatTextHooks, ChooseSaveFile),
      BUILT_IN(ExportFormatTextHooks, ChooseOpenFile),
      // ExportFormHooks
      WIRED(ExportFormHooks, OpenDatabaseExport),
      WIRED(ExportFormHooks, ExportByOlderPreview),
      WIRED(ExportFormHooks, WriteFlatFile),
      WIRED(ExportFormHooks, FlatLayoutTool),
      WIRED(ExportFormHooks, MailFiles),
      WIRED(ExportFormHooks, PickDataFiles),
      // ImportReaderHooks
      WIRED(ImportReaderHooks, ReadSheet),
      WIRED(ImportReaderHooks, ReadConvertedCsv),
      WIRED(ImportReaderHooks, ReadXmlTree),
      WIRED(ImportReaderHooks, FetchByFtp),
      // DataSaveServices
      BUILT_IN(DataSaveServices, WriteDBDContent),
      BUILT_IN(DataSaveServices, ReadDBDFile),
      BUILT_IN(DataSaveServices, MakeWorkTables),
      WIRED(DataSaveServices, SendToCustomerFtp),
      WIRED(DataSaveServices, SendFilesToCustomerFtp),
      WIRED(DataSaveServices, AutoExportDataFile),
      WIRED(DataSaveServices, ExportFormatsSelectSave),
      WIRED(DataSaveServices, FillRecordFromDBD),
      // DbExportLoginHooks
      WIRED(DbExportLoginHooks, AskLogin),
      // ExchangeImportHooks
      WIRED(ExchangeImportHooks, RunEntryFormulars),
      WIRED(ExchangeImportHooks, FillFileMgrRow),
      WIRED(ExchangeImportHooks, ShowMemo),
      // CustomerImportHooks
      WIRED(CustomerImportHooks, ReadShipmentDeliveryNote),
      // DataFileLoadingHooks
      WIRED(DataFileLoadingHooks, RearmItemEditorReminders),
      WIRED(DataFileLoadingHooks, RunEntryFormulars),
      // WorkFileHooks
      WIRED(WorkFileHooks, ShowFileManager),
      WIRED(WorkFileHooks, OpenEntryEditor),
      WIRED(WorkFileHooks, OpenBodyEditor),
      WIRED(WorkFileHooks, OpenDataEditors),
      WIRED(WorkFileHooks, SetFileManagerIEType),
      WIRED(WorkFileHooks, ResetEDIMessageChoice),
      WIRED(WorkFileHooks, SetReplyReportIEType),
      LATER(WorkFileHooks, RecentFileOpened,
            "the main window, which keeps the recent files, while it stands"),
      // DataImportHooks
      WIRED(DataImportHooks, ImportDataFileHeadless),
      // ExchangeReaders
      BUILT_IN(ExchangeReaders, ReadVYRXMLFile),
      BUILT_IN(ExchangeReaders, ReadVYRTextFile),
      // FileMgrHooks
      WIRED(FileMgrHooks, ChooseDataFiles),
      WIRED(FileMgrHooks, ChooseFolder),
      WIRED(FileMgrHooks, InputText),
      WIRED(FileMgrHooks, SearchDataFiles),
      WIRED(FileMgrHooks, UpdateFileMgrRowFromDBD),
      WIRED(FileMgrHooks, SearchCustomer),
      WIRED(FileMgrHooks, EditCustomers),
      WIRED(FileMgrHooks, PrintForms),
      WIRED(FileMgrHooks, BatchPrintForms),
      WIRED(FileMgrHooks, BatchPrintOneFile),
      // FileMgrReportHooks
      WIRED(FileMgrReportHooks, PrintFixedReport),
      WIRED(FileMgrReportHooks, PrintUserReport),
      WIRED(FileMgrReportHooks, EditReportSettings),
      // RefDataHooks
      WIRED(RefDataHooks, EditWorkPlanForms),
      // ComposerChoiceHooks
      WIRED(ComposerChoiceHooks, ChooseAddedPrint),
      WIRED(ComposerChoiceHooks, RecomputePrintTotals),
      WIRED(ComposerChoiceHooks, ChooseVehicles),
      // PrintingHooks
      WIRED(PrintingHooks, ChoosePrinterFonts),
      WIRED(PrintingHooks, ShowConnectionWindow),
      WIRED(PrintingHooks, PreviewClosed),
      WIRED(PrintingHooks, ExportPagesToOffice),
      WIRED(PrintingHooks, MailOutputFiles),
      WIRED(PrintingHooks, SendXmlFileToFtp),
      WIRED(PrintingHooks, ExportByCode),
      // DeclarationListingHooks
      WIRED(DeclarationListingHooks, QueryClearanceStatus),
      // FlatConversionHooks
      BUILT_IN(FlatConversionHooks, CheckAndConvertMessage),
      // SingleWindowReplyHooks
      WIRED(SingleWindowReplyHooks, OpenReplyWindow),
      // ReplyReceiveHooks
      WIRED(ReplyReceiveHooks, Receive),
      // DXSenderEntryHooks
      WIRED(DXSenderEntryHooks, OpenSender),
      // SendRecordHooks
      WIRED(SendRecordHooks, RewriteX000BaseTime),
      // DXSendHooks
      BUILT_IN(DXSendHooks, ReadAccount),
      BUILT_IN(DXSendHooks, ReadCertificate),
      BUILT_IN(DXSendHooks, SendByPlugIn),
      // PlugInVersionHooks
      WIRED(PlugInVersionHooks, Version),
      // RegulationHintHooks
      WIRED(RegulationHintHooks, ShowHint),
      // ETradeTransportHooks
      WIRED(ETradeTransportHooks, ReadVANAccounts),
      BUILT_IN(ETradeTransportHooks, GetTradeVanDataFolder),
      WIRED(ETradeTransportHooks, SendByTradeVan),
      WIRED(ETradeTransportHooks, SendByUVC),
      WIRED(ETradeTransportHooks, UploadPartnerFile),
      // ETradeCheckHooks
      WIRED(ETradeCheckHooks, CheckKind),
      WIRED(ETradeCheckHooks, CheckField),
      // ETradePartnerHooks
      WIRED(ETradePartnerHooks, WritePartnerXML),
      WIRED(ETradePartnerHooks, ChooseHalvarFiles),
      WIRED(ETradePartnerHooks, ChooseSovettFiles),
      WIRED(ETradePartnerHooks, SumTotalBodyType),
      WIRED(ETradePartnerHooks, BuildEPolicyText),
      WIRED(ETradePartnerHooks, InsuredAmountMatches),
      // XmlViewHooks
      WIRED(XmlViewHooks, ShowXML),
      // VanLinkHooks
      WIRED(VanLinkHooks, TradeVanLink),
      WIRED(VanLinkHooks, UvcHttps),
      WIRED(VanLinkHooks, PartnerFtp),
      WIRED(VanLinkHooks, OpenWaitWindow),
      WIRED(VanLinkHooks, WaitClosed),
      WIRED(VanLinkHooks, CloseWaitWindow),
      WIRED(VanLinkHooks, DownloadTransportTools),
      // TransferWaitHooks
      WIRED(TransferWaitHooks, RunWhileWaiting),
      // TemplateSendHooks
      WIRED(TemplateSendHooks, ShowX101Differences),
      // ClearanceStatusHooks
      WIRED(ClearanceStatusHooks, RunStatusQuery),
      // UnitTableHooks
      WIRED(UnitTableHooks, RatiosChanged),
      // FirmLookupHooks
      WIRED(FirmLookupHooks, QueryFirmByWebHelper),
      // X601SplitHooks
      WIRED(X601SplitHooks, SumItemFile),
      // SecondaryFileHooks
      WIRED(SecondaryFileHooks, OpenIntoSlot),
      // SheetReferenceHooks
      WIRED(SheetReferenceHooks, AskReferenceFile),
  };
}

// Turns the compiler's name of a type into the one written in the source, so that a problem can be
// found by searching for it: "N3vyr1AE" becomes "vyr::A".
std::string TypeName(const std::type_info& type) {
  int status = 0;
  // With no buffer passed in, __cxa_demangle allocates the result with malloc, so it has to be
  // released by free and not by delete.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  // Falls back to the raw name when demangling fails, so a message still names its set. The
  // returned string is made before the buffer is released, so it does not point into freed memory.
  return status == 0 && name ? name.get() : type.name();
}

// What the census finds wrong after the program's wiring ran; empty when
// every hook is where the list says.
std::vector<std::string> CensusProblems() {
  // Must come before InstallProgramHooks. In the other order Default would already hold the wired
  // targets, nothing would seem to change, and the WIRED lines would be reported as not installed.
  const std::vector<CensusLine> census = ProgramHooks();
  // Changes the hooks of the whole process and is not undone here, so this function belongs in a
  // process that ends afterwards.
  InstallProgramHooks();
  std::vector<std::string> problems;
  // For each set, how many census lines name each position. One is right, zero is a gap and more
  // is a repeat.
  std::map<const std::type_info*, std::vector<int>> listed;
  for (const CensusLine& line : census) {
    // Calls Target a second time, now after the wiring. A hook counts as installed when either the
    // type of its target or the address of its plain function differs from the default.
    const bool installed = line.Target() != line.Default;
    if (line.InstalledBy.empty() && !installed)
      problems.push_back(line.Name + " is not installed by the program's wiring");
    // The opposite case keeps the list honest: once a work installs its hook, the LATER or
    // BUILT_IN line is out of date and fails the test until it is listed as WIRED.
    if (!line.InstalledBy.empty() && installed)
      problems.push_back(line.Name + " is installed now: list it as wired");
    // The first line of a set creates its tally with zeros. Later lines of the same set carry the
    // same Hooks, so resize leaves the counts gathered so far as they are.
    std::vector<int>& positions = listed[line.Set];
    positions.resize(line.Hooks);
    // Position stays below Hooks, because the member lies inside the set and both numbers are
    // divided by the same hook size.
    ++positions[line.Position];
  }
  // Runs after all lines are counted, since a gap is only certain then. The map is ordered by
  // pointer, so the order in which sets are reported may differ between runs; within a set it
  // follows the positions.
  for (const auto& [set, positions] : listed)
    for (std::size_t position = 0; position < positions.size(); ++position) {
      // A hook without a line has no name to print, so the message gives its place, counted from
      // one. Position 2 in a set of five reads "hook 3 of 5", meaning the third member in the
      // set's declaration.
      const std::string hook = TypeName(*set) + " hook " + std::to_string(position + 1) + " of " +
                               std::to_string(positions.size());
      if (positions[position] == 0) problems.push_back(hook + " is not in the census");
      // A repeat is reported by itself, as a line copied without changing its member would
      // otherwise hide behind the correct one.
      if (positions[position] > 1) problems.push_back(hook + " is listed more than once");
    }
  return problems;
}

// The census runs in a process of its own: the wiring installs real windows,
// which no other test of this executable may meet, and stand-ins that other
// tests installed must not count as installed.
TEST(HookCensusTest, EveryHookIsInstalledByTheWiringOrNamesTheWorkThatWillInstallIt) {
  // In this style GoogleTest starts the executable anew for the child and runs only this test in
  // it, so hooks installed by earlier tests are not there. A child that was merely forked would
  // inherit them, and ProgramHooks would read them as defaults. The flag has to be set before
  // EXPECT_EXIT.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in the child, and only its exit code and its stderr reach the parent. The
  // problems are therefore printed there, and GoogleTest shows them when the code is not 0. _Exit
  // ends the child without running static destructors or exit handlers, so nothing the wiring set
  // up is torn down; as it need not flush streams either, stderr is flushed first.
  EXPECT_EXIT(
      {
        const std::vector<std::string> problems = CensusProblems();
        for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
        std::fflush(stderr);
        std::_Exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vyr
