// The line-item editor's sums: the column sums of a body table by the sum
// mode of each field, the total block written at the end of the table (and
// the subtotal rows of a marked block), the quick sum without checks, and
// the reading of a field's total lines back.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editors/body/EditorStartup.h"
#include "editors/formula/EntryParameters.h"

namespace vyr {

class BodyEditor;
class DataSet;

// One sum of a field: a value with its unit.
struct FieldSumSlot {
  double Value = 0;
  std::string Unit;
};

// The sums of one field over the rows summed. Slot 0 holds the total of the
// plain modes, the pallets of "P" and the grand carton count of "B"/"b";
// the carton fields count per carton unit in slots 1 onward. A field may
// mix any number of units: each gets its slot.
struct FieldSum {
  std::vector<FieldSumSlot> Slots;
  int Count = 0;
  std::string CartonUnit = "CTNS";
  int CartonUnitCount = 0;
  struct CartonStat {
    std::string Pattern, Unit;
    int Count = 0;
  };
  std::vector<CartonStat> CartonStats;
  FieldSumSlot& Slot(int index) {
    if (static_cast<int>(Slots.size()) <= index) Slots.resize(static_cast<std::size_t>(index) + 1);
    return Slots[static_cast<std::size_t>(index)];
  }
  double ValueAt(int index) const {
    return index < static_cast<int>(Slots.size()) ? Slots[static_cast<std::size_t>(index)].Value : 0;
  }
};

// The amounts of lease and deposit items that the header's import-tax
// computation takes apart, summed by the duty step.
struct SeparateTaxTotals {
  double ValueTotal = 0, DutyTotal = 0, PromotionFeeTotal = 0, BusinessTaxBaseTotal = 0, BusinessTaxTotal = 0,
         GoodsTaxTotal = 0, TobaccoTaxTotal = 0, HealthLevyTotal = 0, Method69DutyTotal = 0;
  bool SeparateItems = false, LeaseFeeItems = false, Method69Items = false, Method65Items = false;
};

// The total lines of a field of any body table (see
// SumTotals::ReadTotalLinesOf); empty without a block.
std::vector<std::string> ReadTotalLinesOf(DataSet& body, const std::string& fieldName);

class SumTotals {
 public:
  explicit SumTotals(BodyEditor& editor);

  BodyEditor& Editor() { return editor_; }

  // Messages of the sum steps are shown only while set.
  bool ShowMessages = true;
  // A run without the editor on screen: the pass's "nothing to sum" stays
  // silent; its other notes and questions show as in the editor.
  bool HeadlessRun = false;
  // The editor's mark that the file must be summed before it is saved; a
  // pass that computed to its end clears it. Null: no such mark.
  bool* SumNeeded = nullptr;

  // One letter per field of the body table, in table order: the modes of
  // the field definitions and the modes the column sum uses (a sum over
  // some fields sets the others to "X").
  std::vector<char> DefinedSumModes;
  std::vector<char> SumModes;
  std::vector<FieldSum> Sums;
  // Per field, the row of the last "+"/"-" line a user typed below the
  // total of an "E" field; -1 when none.
  std::vector<int> ExtraLinesEnd;
  int LastItemRow = -1;
  int TotalBlockRow = -1;

  // What the listing of the permit rules of the tariff codes (FM03) found:
  // a code at all, a goods-tax rule, a special-goods-tax rule. Cleared by
  // each pass.
  struct PermitFlagSet {
    bool CodeFound = false, GoodsTax = false, SpecialTax = false;
  };
  PermitFlagSet Permits;

  // Results of the column sum.
  bool DuplicateCartons = false;
  std::string DuplicateCartonText;
  std::string QuantityUnitHint;
  // Tariff codes of the items with their item numbers ("8471.30.00.00-6 1-3,5").
  std::vector<std::string> TariffItemList;
  bool TariffItemListOn = false;
  // The FI41 carton parameter the last column sum started with.
  int SavedCartonParameter = -1;

  void LoadSumModes();
  // Sums only the named fields (their defined modes), every other field "X".
  void RestrictSumModes(const std::vector<std::string>& fieldNames);
  void ExcludeFromSum(const std::vector<std::string>& fieldNames);
  // The row of the total block's first "-" rule: a "T" row with a rule in
  // a summed field; 0 when the table has no block.
  int FirstTotalRuleRow();
  // Rows typed or imported after the total block are items: they move
  // above the block, in their order, so that the sum keeps and sums them.
  // A row with a "+"/"-" line in an "E" field stays: it is a fee line of
  // the block. Returns the number of rows moved.
  int MoveItemsAboveTotalBlock();
  // Finds the old total block, clears it (keeping the extra lines of "E"
  // fields) and returns the last row before it; -1 for an empty table.
  // Items after the block are moved above it first.
  int PrepareTotalBlock();
  // Sums rows first..last (record numbers) by SumModes; true when a row had
  // data. Block mode sums a marked block: the item body's skip rules are off.
  bool ColumnSums(int first, int last, bool blockMode);
  // Writes the total block (or subtotal rows "S") after the current row.
  void WriteTotalLines(bool total);
  // Empties the unit slots of every field.
  void ClearUnitSlots();
  // LoadSumModes, PrepareTotalBlock, ColumnSums and WriteTotalLines with
  // none of the pass's checks; nothing when no row holds data.
  void QuickSumTotal();
  // The block sum: subtotal rows "S" under the marked block, replacing those
  // of an earlier block sum. Nothing for a read-only file or without block.
  void SubTotalBlock();
  // The sum of the numbers of the field's total lines; 0 without any.
  double SumTotalLinesOf(const std::string& fieldName);
  // The field's total lines: the rows between its last "v" rule and the "-"
  // rule above it.
  std::vector<std::string> ReadTotalLinesOf(const std::string& fieldName);
  // Into the open data file's registry row: the packing list's first carton
  // total as its number and unit (switch FI39: 10 both, 11 the number, 12
  // the unit), and the items' taxes (not for exports), net and gross weight
  // from the header. Only while UpdateRegistry is set.
  void UpdateFileMgrTotalQty();
  void UpdateFileMgrTaxAndWeights();
  // Off for a sum over a work folder other than the open data file's.
  bool UpdateRegistry = true;
  // The work list of the header totals: the lines read from the block that
  // go into one header entry.
  std::vector<std::string> WorkLines;
  // The field's total lines into the work list (with the default unit
  // added to a line without one); false without a block.
  bool ReadTotalLines(const std::string& fieldName, bool withUnit);
  // The amount of the first total row of the items or the condensed list.
  bool ReadFirstTotalLine();
  // The field's last total line with the currency in front.
  bool ReadLastTotalLine(const std::string& fieldName);
  // Writes the work list into a header entry; without force an empty list
  // writes nothing.
  void SaveListToEntry(int entryNo, bool force);
  void JoinWorkLines();
  // The totals of the body type into their header entries; a total that
  // vanished empties its entry.
  void CopyTotalsToEntry();
  // An export whose trade-promotion fee comes from the items (header EZ95)
  // and whose body has the fee field and the field that says whether the
  // fee applies.
  bool PerItemPromotionFee(const EntryParameters& params);
  // The fee of every numbered export item: its NT-dollar FOB (IV28) times
  // the fee rate when its flag says the fee applies (IV53; for "B9" the
  // authority code "NB"), empty otherwise and for a re-export of an earlier
  // declaration (method "81" with IV78).
  void ComputeItemPromotionFees(const EntryParameters& params);
  // Empties the field in the total rows at the end of the table.
  void ClearTotalRowsOf(const std::string& fieldName);

  // The trade-facilitation body: an item row carries data in one of the
  // permit-mark pairs of the field map (X301275/X301280, X401265/X401270,
  // X601305/X601310).
  bool HasPermitItemFlags();
  // The net weights, duty-paid values (imports) and invoice amounts of the
  // rows numbered as permit items into the header entries of the field map
  // (X301120, X301145, X401140, X401220); a total of 0 empties its entry.
  void SumPermitItemTotals();
  // The "+"/"-" fee lines of the item block into the plus and minus fees
  // of the header (freight and insurance lines left out).
  void SumPlusMinusRows();
  // Set by each pass; cleared by the header totals of an XML declaration
  // whose check amount is still 0.
  bool SumPassStarted = false;
  // The first invoice-amount total with its currency, and the net weight.
  double ItemTotal = 0;
  std::string ItemTotalLead;
  double ItemsNetWeight = 0;

  // Spreads the header's net weight, export FOB values and import
  // duty-paid value over the item rows by the master form's switches, with
  // the rounding remainder spread back and their lines in the total block;
  // then the statistical quantity and the FOB unit prices from them.
  void ApportionItemValues();
  // The "#37" rule: the last item of a column takes the difference to the
  // total of a header entry.
  void BalanceToEntryTotal();

  // Switch FI10: the duties and taxes of every import item row; rows that
  // are no items have their tax fields emptied. The units from above are
  // off during the step and stay off.
  void ComputeItemDuties(const EntryParameters& params);
  // The duty-free rows of table TaxFree, read when the editor opens.
  std::vector<TaxFreeRow> TaxFreeRows;
  SeparateTaxTotals Separate;
  // A rate as typed: "5%" is 0.05, "5" is 5.
  static double ReadRate(const std::string& text);
  // The current item's tariff code has a TaxFree row of the mode valid on
  // the import date.
  bool IsTaxFreeCode(const std::string& mode, TDateTime importDate);

  // Switch FI10 of an import item body: the item totals of the duties and
  // taxes into the header as whole NT dollars, deposits split off by FI59,
  // and the business tax, the total of taxes and fees and the late-payment
  // fee of the import value computation. The recheck corrects the total of
  // taxes and the business-tax base when they are less than 10 off their
  // parts. Nothing while the header says not to compute.
  void ComputeImportTaxes(bool recheck, TDateTime importDate);
  // The certificate goods tax of the items moved a dollar a row, from the
  // last, until its total meets the header's goods tax; true when it moved.
  bool AlignGoodsTaxCertificate();

  // The declaration quantity (IV09) of the item rows from the invoice
  // quantity (IV01) by the method code of FI05 (body I) or FI13 (body X):
  // 140/150 and 144/154 every row, 141/151 and 145/155 rows whose IV09 is
  // empty; 150 to 155 give IV09 the decimals of IV01 first, once until the
  // editor reads its header parameters again. Without force nothing unless
  // the body's switch is on. Without the table Unit nothing converts, and
  // the editor says so once.
  void MakeDeclQuantity(bool force);
  // IV01 of the current row into IV09 through the table Unit of the main
  // database (OLDUNIT to NEWUNIT, a Note "*n" multiplies); dozens and
  // pieces of a dozen source read as a fraction of a dozen.
  void ConvertUnitsByTable(bool sourceDozen, bool targetDozen);
  // The target field's definition in the data file takes the decimals of
  // the source's, and its values are written anew with them.
  void CopyFieldDecimals(const std::string& source, const std::string& target);
  // Switch FI14: the selected rows of the duty-paid quantity (IV34) are
  // posted again, so that the editor's checks on posting run.
  void MakeDutyPaidQuantity();
  // Switch FI37: the declaration unit price (IV23) from the F.O.C. unit
  // price (IV66); parameter 191 keeps a price already there.
  void MakeDeclUnitPrice(bool force);
  // Switch FI55: an item's quantity counted from the rows with a vehicle
  // body number (IV15), into IV09 (parameter 0, 1) or IV01 (10, 11); a
  // parameter ending in 0 fills only an empty quantity.
  void VehicleCountToQuantity();

  // Switch FI34: the fee lines of header entry EZ42 as rows of the item
  // block under the invoice total (description in IV58, signed amount in
  // IV08 and/or IV72 by the parameter 180, 181, 182), then a rule, the total
  // with the fees and a closing rule. Item rows get IV58 emptied and the
  // amounts with fees copied from IV04 and IV67.
  void GenerateExtraFeeRows();

  // The carton statistic of the first field that has one, as the lines of
  // its header entry.
  std::vector<std::string> BuildCartonStatistics() const;

  // A body row that is not a heading, total or subtotal row and holds a value
  // besides its row mark.
  bool HasItemData();
  // Deletes the rows at the end whose fields other than the row mark are empty.
  void DeleteTrailingBlankRows();

 private:
  // A row after the total block that holds an item's data.
  bool IsItemRowAfterTotals(int row);
  struct CartonRun;
  void SumField(int field, const std::string& mark, CartonRun& run);
  bool CountCartons(int field, const std::string& text, int count, int first, int last,
                    const std::string& prefix, const std::string& suffix, const std::string& mark,
                    CartonRun& run);
  bool SkipOnItemBody(const std::string& fieldName) const;
  void AddTariffItem(const std::string& code, const std::string& item);
  std::string TotalLineText(int field, int k);
  void WriteExtraTotals();
  void SaveTotalLinesToEntry(const std::string& fieldName, int entryNo);
  void SaveTotalWithFreight(bool withFreight);
  std::string AmountText(double value);
  void WritePackageTotals(const std::string& packages);
  bool PairHasData(const std::string& first, const std::string& second);
  void SavePromotionFeeTotal(double feeRate);
  double RowNumber(const std::string& fieldName);
  static double RowNumberOfText(const std::string& text);
  void WriteApportionTotals(
      std::size_t count, const std::function<void(std::size_t, std::string&, double&, std::string&)>& target);
  void FillFromApportioned(int netCode, bool netWeightApportioned);
  void AddSeparateTotals(const std::string& method, const std::string& leaseSetting, double v, double rv,
                         bool depositMode, bool useF803, bool levyInBase);
  void WriteCartonUnitLines();
  void ResetItemFeeFields(int fromRow, int toRow, int parameter);
  void SetFeeFieldAtRow(int row, const std::string& fieldName, const std::string& text);
  void NextRow(bool total);
  void MarkAndPost(bool total);

  BodyEditor& editor_;
  int writeRow_ = 0;
};

// The line of a tariff code with one more item number, runs joined by "-"
// and the rest by ",": "X 1-3" with 4 gives "X 1-4", with 6 "X 1-3,6".
std::string AppendItemNumber(const std::string& line, int number);

}  // namespace vyr
