// The dialogs the line-item editor and its formulas open: each takes its
// values set before it is shown and gives back what the user chose. The Qt
// forms install them; without one a dialog answers Cancel and changes nothing.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "edi/singlewindow/sender/SenderEntry.h"
#include "editors/body/ColumnDialogs.h"
#include "editors/body/ColumnToolDialogs.h"
#include "editors/body/ItemCommandDialogs.h"
#include "editors/body/ItemCopies.h"
#include "editors/body/WeightTransferDialogs.h"
#include "editors/formula/SameDescriptionSum.h"

namespace vyr {

// Dialog results as the forms return them.
inline constexpr int kDialogOK = 1;
inline constexpr int kDialogCancel = 2;
// The HS 2002 map dialog: OK and remember the choice for this editor.
inline constexpr int kDialogOKRemember = 10;

// Per-carton quantity of a total divided over the cartons.
struct PerCartonQuantityDialog {
  std::string TotalText;   // the total with its unit
  std::string CartonText;  // the carton count followed by "箱"
  double Total = 0;
  double WholePerCarton = 0;
  // Remembered choices, in and out.
  int Mode = 1;  // 1 use the subtotal, 2 use the per-carton quantity, 9 do not ask again
  bool WholeQuantities = true;
  bool LastCartonNotMixed = true;
  bool AbbreviatedNote = false;
  std::string NoteText;
  // Out.
  double Subtotal = 0;
  double PerCarton = 0;
};

// Statistical quantity by a conversion formula of the tariff code.
struct StatConversionDialog {
  std::string Formula, QuantityUnit, StatUnit, TariffCode, ItemNo;
  std::vector<double> Values;
  double Quantity = 0;
  std::string StatQuantity;  // in: the current one; out: the new one with its unit
};

// Goods-tax rate of a tariff code.
struct GoodsTaxDialog {
  std::string TariffCode, ModeText;
  bool NoTaxSelected = false, NoTaxEnabled = true, ByQuantity = false;
  double Rate = 0;
  bool NoTax = false;  // out
};

// HS 2007 code for an HS 2002 code with several candidates.
struct HsMapDialog {
  std::string Code2002;
  std::string Candidates;  // each in double quotes, joined with ","
  std::string Chosen;      // out
};

// Vehicle body and engine numbers of a quantity group.
struct VehicleNumbersDialog {
  int BodyNoSize = 20, EngineNoSize = 20;
  bool CopyToDescription = false;
  bool ReadOnly = false;  // shown only: the data file is held read-only
  std::vector<std::string> BodyNumbers, EngineNumbers;
};

// Advanced invoice and packing transfer over copies in the source folder.
struct AdvancedTransferDialog {
  bool SwitchActive = false;
  int SwitchParameter = 0;
  std::string SourceFolder;
};

// Font of the grids.
struct FontDialog {
  std::string Name;
  int Size = 9;
  bool Bold = false;
};

// A text shown in the memo viewer.
struct MemoViewer {
  std::string Title;
  std::vector<std::string> Lines;
  int Width = 440, Height = 540;
};

// The blank-row dialog: the choice taken (0 none) and the count of each
// of the first three choices (-1 when not a number).
struct BlankRowDialog {
  int Choice = 0;
  std::array<int, 3> Counts{1, 1, 1};
};
// The copy-by-number dialog: up to 12 lines of item ranges and copies.
struct ItemCopyDialog {
  std::vector<ItemCopyLine> Lines;
  bool SkipBlankRows = false;
};

class BodyEditor;
class DataSet;

// The advanced data-copy window ("進階資料檔拷貝") over the open data file:
// no source file copies within it. The kind of the body: 0 items or
// condensed list, 1 packing list, 2 trade-facilitation body, 3 other forms.
// The window closes and reopens the editor's tables around an undo.
struct AdvanceDataCopyDialog {
  std::string SourceFile;
  int InitialKind = 0;
  DataSet* FieldDefTable = nullptr;  // the data file's CB22D
  DataSet* BodyTable = nullptr;
  DataSet* EntryTable = nullptr;
};

struct BodyToolHooks {
  std::function<int(PerCartonQuantityDialog&)> PerCartonQuantity;
  std::function<int(StatConversionDialog&)> StatConversion;
  std::function<int(GoodsTaxDialog&)> GoodsTax;
  std::function<int(HsMapDialog&)> HsMap;
  std::function<int(VehicleNumbersDialog&)> VehicleNumbers;
  std::function<int(AdvancedTransferDialog&)> AdvancedTransfer;
  std::function<int(FontDialog&)> ChooseFont;
  std::function<void(const MemoViewer&)> ShowMemo;
  std::function<int(BlankRowDialog&)> BlankRows;
  std::function<int(ItemCopyDialog&)> ItemCopies;
  std::function<int(AdvanceDataCopyDialog&)> AdvanceDataCopy;
  // Commands of other tools on the editor's rows, installed with them;
  // without one the command does nothing. The reference lookup of a field's
  // value into the row (true when found), the write-back of the current row
  // or of every item row to the reference database and the transfer between
  // invoice and packing list (true when done).
  std::function<bool(BodyEditor&, const std::string& field, bool overwrite)> LookupRefDB;
  std::function<void(BodyEditor&, bool allRows)> WriteBackToRefDB;
  std::function<bool(BodyEditor&)> TransferInvoicePacking;
  // The header/footer editor opened from the items over the saved work
  // file; its exit code comes back (1: the items close too). Not
  // installed: nothing opens and 0 comes back.
  std::function<int()> OpenEntryEditor;
  // The customs data check (or, with F5_DoToEDI, the EDI sender) of the
  // saved data file, for the body type shown. Not installed: nothing opens.
  std::function<void(const std::string& bodyType)> OpenLogicalCheck;
  // The trade-facilitation tools of F8 with Ctrl, Shift and Alt: the reply
  // reader (the data file it asks to open; empty: none), the check-result
  // viewer (the place the user picked there) and the transfer between the
  // item bodies (true on OK, the body then changed). Not installed: nothing
  // opens.
  std::function<std::string()> TradeReplyReader;
  std::function<DXSenderOutcome()> TradeCheckViewer;
  std::function<bool(bool fi36Active, int fi36Parameter, const std::string& bodyType,
                     const std::string& formName)>
      TradeItemTransfer;
  // The window of the open work files (F6, "開啟及關閉副檔"), which opens
  // and closes secondary data files in the work-file slots: the slot to
  // make current on OK, -1 otherwise. Not installed: nothing opens.
  std::function<int()> ChooseWorkFileSlot;
  // The declaration parameters dialog of the open data file (F3,
  // "報單資料參數"), which writes the header and may sum the items, even
  // when cancelled: kDialogOK, kDialogCancel, or 0 when no dialog opened.
  // Not installed: nothing opens.
  std::function<int()> DeclarationParameters;
  // The exchange-rate database window (F2, "匯率資料庫") and the export of
  // the saved data file in the WQ EDI format ("匯出 WQ EDI 檔案"). Not
  // installed: their commands show disabled.
  std::function<void()> OpenRateDatabase;
  std::function<void()> OpenWQEDIExport;
  // Net weights and the invoice/packing transfer: the apportioning dialog,
  // the packing-list net weights added to the items, the carton numbers to
  // the certificate body, the detail tariff codes and the transfer's
  // choices. Not installed: their commands show disabled.
  std::function<int(NetWeightApportionDialog&)> DispatchNetWeight;
  std::function<int(PackingToolDialog&)> SumNetWeight;
  std::function<int(PackingToolDialog&)> TransPakgCNo2ECFA;
  std::function<int(DetailTariffDialog&)> DispatchCCCode;
  std::function<int(TransferSelectionDialog&)> IPSelection;
  // Column dialogs of the form shown: jump to a field, hidden fields,
  // fields added to the form, one field's parameters. Not installed: their
  // commands show disabled and say so.
  std::function<int(JumpToOneFieldDialog&)> JumpToOneField;
  std::function<int(DisableHideFieldDialog&)> DisableHideField;
  std::function<int(AddBodyFieldDialog&)> AddBodyField;
  std::function<int(EditBodyParamDialog&)> EditBodyParam;
  // Column dialogs: search, replace, sort, fill and field arithmetic. Not
  // installed: Cancel, and their commands show disabled.
  std::function<int(BodySearchDialog&)> BodySearch;
  std::function<int(BodyReplaceDialog&)> BodyReplaceData;
  std::function<int(BodySortDialog&)> BodySort;
  std::function<int(BodySortAndSearchDialog&)> BodySortAndSearch;
  std::function<int(FillStringDialog&)> FillString;
  std::function<int(FieldOperatorDialog&)> FieldOperator;
  // Items, series, carton numbers and the form list: the deletion dialog,
  // consecutive values, carton numbers and their renumbering, the
  // break-down tool, the combined form and the form descriptions. Not
  // installed: their commands show disabled.
  std::function<int(BodyDeleteDialog&)> BodyDelete;
  std::function<int(FillSequenceDialog&)> FillSequence;
  std::function<int(SetCartonDialog&)> SetCartonNumbers;
  std::function<int(RenumberCartonsDialog&)> RenumberCartons;
  std::function<int(BreakDownDialog&)> BreakDown;
  std::function<int(CombineFormsDialog&)> CombineForms;
  std::function<int(FormDescriptionsDialog&)> FormDescriptions;
  // The same-description options, the block choice offered only with a
  // marked block.
  std::function<int(SumDescriptionOptions&, bool blockMarked)> SumDescription;
};

template <>
HookSet<BodyToolHooks>& HooksOf<BodyToolHooks>();
const BodyToolHooks& InstalledBodyToolHooks();

// Each returns the dialog's result, kDialogCancel without an installed form.
int ShowPerCartonQuantityDialog(PerCartonQuantityDialog& dialog);
int ShowStatConversionDialog(StatConversionDialog& dialog);
int ShowGoodsTaxDialog(GoodsTaxDialog& dialog);
int ShowHsMapDialog(HsMapDialog& dialog);
int ShowVehicleNumbersDialog(VehicleNumbersDialog& dialog);
int ShowAdvancedTransferDialog(AdvancedTransferDialog& dialog);
int ShowFontDialog(FontDialog& dialog);
void ShowMemoViewer(const MemoViewer& memo);
int ShowBlankRowDialog(BlankRowDialog& dialog);
int ShowItemCopyDialog(ItemCopyDialog& dialog);
int ShowAdvanceDataCopyDialog(AdvanceDataCopyDialog& dialog);
int ShowNetWeightApportionDialog(NetWeightApportionDialog& dialog);
int ShowSumNetWeightDialog(PackingToolDialog& dialog);
int ShowCartonNumbersToCertificateDialog(PackingToolDialog& dialog);
int ShowDetailTariffDialog(DetailTariffDialog& dialog);
int ShowTransferSelectionDialog(TransferSelectionDialog& dialog);
int ShowSumDescriptionDialog(SumDescriptionOptions& options, bool blockMarked);

}  // namespace vyr
