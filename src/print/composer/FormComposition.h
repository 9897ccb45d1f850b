// The composition of one form for one data file: its print data, the
// header, footer and fixed entries of every page, the body laid out page by
// page, and the form's finishing (page numbers, the page count written back
// into the data file, underline rows folded).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/DataSet.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/ItemWriters.h"
#include "print/composer/PrintData.h"
#include "print/composer/PrintRows.h"
#include "print/composer/ValueFormatter.h"

namespace vyr {

struct BodyFieldParam;

// The print item of a body field's value, laid out by the field's template
// and placed at x with the line step and row mark given.
PrintItem BodyPrintItem(const BodyFieldParam& field, std::string value, double lineStep, double x,
                        std::string rowMark);

class FormPageComposer;
class FormTemplates;
class PageTable;

// An entry printed in or after the body, with its wrapped lines, its groups
// (first line of each, then the line count) and how far it has printed.
// The records keep their own copy of the entry's row: a page with a next
// form reads that form's entries, which replaces the rows they came from.
struct BodyAreaEntry {
  std::optional<EntryTemplate> Entry;
  int EntryNo = 0;
  std::vector<std::string> Lines;
  std::vector<int> GroupStarts;
  double TextWidth = 0, VPos = 0;
  int LinesDone = 0;
  std::string Note;
  // An over-long entry whose heading has printed after the body.
  bool AfterBodyStarted = false;
  // An underlined span open at the last line printed goes on at the next.
  MarkupState Markup;
};

// The ship-mark entry: its wrapped lines, their groups (as BodyAreaEntry)
// and how far they have printed.
struct ShipMarkEntry {
  std::optional<EntryTemplate> Entry;
  int EntryNo = 0;
  std::vector<std::string> Lines;
  std::vector<int> GroupStarts;
  double Width = 0;
  int LinesDone = 0;
  MarkupState Markup;
  // Where the marks print on the current page (SetBodyTop).
  double Top = 0, Left = 0;
};

// The container entry: at its own place ("C") or after the body, with the
// container numbers still to print.
struct ContainerEntry {
  std::optional<EntryTemplate> Entry;
  int EntryNo = 0;
  bool OwnPlace = false;
  std::vector<std::string> Numbers;
  int NumbersDone = 0;
};

// The note without its added-print markers; "加印[...]" puts its text in
// front of a first line that is not blank, and a "加印{...}" block is added
// to the lines by addBlock (when given).
std::string ApplyAddPrintNote(
    std::string note, std::vector<std::string>& lines,
    const std::function<void(std::vector<std::string>&, const std::string&)>& addBlock = {});
// The groups of lines: lines starting with "~" (which loses it), else with
// splitBySpace every line after an empty one; the starts then the count.
void FindLineGroups(std::vector<std::string>& lines, bool splitBySpace, std::vector<int>& starts);

// The words of an entry joined by "/" (blank runs count as one); in the
// declaration-number entry a number of 12 characters keeps a run of three
// blanks as two. Line breaks stay.
void JoinEntryWordsWithSlash(int entryNo, std::vector<std::string>& lines);

// The entry an item shows: its own number, or the end of its RefEntryNo
// chain through CB23 of the master form's work folder; a missing row ends
// the chain at the missing number, and so does a chain that comes back to
// an entry already seen.
int ResolveEntryReference(int entryNo, int refEntryNo);

// The largest page number the page table holds.
inline constexpr int kMostPages = 32767;

struct GoodsJoinSettings;

struct FormComposition {
  explicit FormComposition(FormPageComposer& composer);
  ~FormComposition();

  // Lays out every page of the form; false when the form cannot be composed.
  bool Compose();
  // Closes the form's tables and deletes its print-data copy.
  void Close();

  // Entries (header, footer, fixed places).
  int ResolveEntryNo(int entryNo, int refEntryNo) const;
  void PlaceEntries(EntryView view);
  void PlaceEntry(const EntryTemplate& entry, bool depends);
  // The composed entry texts: a tax or deposit amount (empty when not above
  // 0, a deposit marked by switch FI59), the container numbers compacted or
  // matched, the declaration's other items around the entry's lines, and the
  // invoice total of the condensed export forms.
  std::string MarkDepositTaxValue(int entryNo, std::string text) const;
  std::string BuildContainerText(int entryNo, const std::string& text);
  void AddOtherDeclarationItems(std::vector<std::string>& lines);
  bool UsesExportInvoiceTotal(int entryNo) const;
  // The vehicle's position while one copy per vehicle body number is
  // composed; -1 otherwise.
  int VehicleCopy = -1;

  // The cars of a vehicle certificate form (body layout "5"), one page run
  // each in the order found; a car left out of the print has no item row.
  struct Vehicle {
    std::string BodyNo, EngineNo;
    std::vector<std::string> GoodsLines;
    Bookmark ItemRow;  // the item's first print-data row
    bool Selected = true;
  };
  std::vector<Vehicle> Vehicles;
  int CurrentVehicle = -1;
  // The user's choice to print each car's sequence number in the entry of
  // the certificate's number.
  bool PrintCarSequence = false;
  std::size_t VehicleLine = 0;  // the next goods line of the current car
  // Fills the car list from the print data; false (after its message) when
  // the form is not to be composed.
  bool PrepareVehicleNumbers();
  // Makes the first selected car from index on current; false when none is.
  bool SelectVehicleFrom(int index);
  // One certificate page: the car's fields at their own places, then its
  // goods lines from where the last page stopped, closed by the blank mark.
  void LayoutVehicleCertificateBody();

  // Body area.
  void SetBodyTop();
  void PlaceContinuationLine(bool lastPage);
  void PlaceTotalMarkBlock(double step);
  bool IsSuppressedRuleLine(int fieldNo, const std::string& value) const;
  void LayoutBody();
  void LayoutSingleLineBody(int columns);
  // With the form's ToNext: true when the item (or the heading with its
  // first item) that starts at the row would not end on this page.
  bool ItemOverflowsPage(const std::string& marker, double step);

  // The data passes in their order, the private copy of the print data
  // they work on, and the item counts of the quarantine forms.
  void RunDataPasses();
  // Runs a pass over the rows of the private copy in memory. The rows stay
  // held for the next pass, as storing and loading them would give them
  // (KeepPrintRowsAsStored), until StoreHeldPrintRows writes them back in
  // one transaction; false when the copy could not be read or written (the
  // copy then keeps its rows).
  bool RewritePrintRows(const std::function<bool(PrintRows&)>& pass);
  // Writes the held rows back when a pass changed them and lets them go:
  // before anything else reads or changes the copy.
  bool StoreHeldPrintRows();
  // Deletes the items whose condition field is empty (their headings with
  // them), counts the rest and sums the total block again over them.
  void ExcludeUnprintedItems();
  // A word-wrapped field's width in characters.
  int WrapWidthOf(const BodyFieldParam& field);
  bool MakePrintDataCopy();
  // Added print: an entry's filled block ("加印{...}", its "[n]" from the
  // total block), the header entries it lists ("加印<...>"), the body
  // fields' blocks and the goods name's extra lines ("加印[Xn]").
  void AddEntryPrintBlock(std::vector<std::string>& lines, const std::string& note);
  void AddEntryPrintItems(std::vector<std::string>& lines, const std::string& note);
  void AddBodyPrintBlocksPass();
  void AppendGoodsNameExtraPass();
  // A goods-name join over the print data, with the form's settings.
  void RunGoodsNameJoin(const std::string& status, bool (*join)(PrintRows&, const GoodsJoinSettings&));
  // The vehicle list under the goods names, when the form places the
  // vehicle-list entry and its first line reads "Y[,keywords]".
  void AddVehicleNumbersPass();
  void ReadHeaderEntryLines(int entryNo, std::vector<std::string>& lines);
  void CountPrintItems();
  // One item whose rows pass the row limit of header field 10854 makes
  // TooManyRows; the last block is measured too.
  void CheckSinglePageItem();
  // The body layout's column count (1: single line) for a layout code.
  static int BodyLayoutFor(const std::string& bodyPrintMode);
  // Whether the entries placed in the body area still have lines to print.
  bool BodyAreaEntriesPending() const;

  // Loads the overflow entries (at most eleven) and the entries printed in
  // the body, the marks after it, the over-long entries and those after the
  // body and the marks, wrapped as they will print.
  void LoadBodyAreaEntries();
  std::vector<BodyAreaEntry> OverflowEntries;
  std::array<std::vector<BodyAreaEntry>, 4> DetailEntries;  // D, M, over-long, L
  // The overflow entries in their boxes on every page, and the entries
  // printed below the items once the body is done (from BodyTextIndex on).
  void PlaceContinuedEntries();
  void PlaceBodyTextEntries();
  std::size_t BodyTextIndex = 0;
  // The entries printed after the body once the items and the entries below
  // them are done ("L"; pictures one a page), from AfterBodyIndex on.
  void PlaceAfterBodyEntries();
  std::size_t AfterBodyIndex = 0;
  // The marks after the body ("M", "m"), from BodyMarkIndex on, once the
  // entries below the items and the ship marks are done.
  void PlaceBodyMarkEntries();
  // The container numbers: on the first page joined, or "On List" when the
  // items go to a list; on later pages the rest, ten a page at the entry's
  // place or in rows of five after the body.
  void PlaceContainerEntry();
  bool BodyMarksPlaceable() const;
  std::size_t BodyMarkIndex = 0;
  // Places the entries of the list from the index on below the body cursor,
  // as many lines as fit; false when an entry is left unfinished (the page
  // is full).
  bool PlaceEntriesBelowBody(std::vector<BodyAreaEntry>& list, std::size_t& index, bool afterBody);
  // The over-long entry being printed and its line (0: from its LinesDone).
  int OverlongIndex = 0, OverlongLine = 0;
  // Whether over-long entries still have lines to print.
  bool HasPendingOverflowLines() const;
  // The over-long entries: on the first page in their boxes (or a hint when
  // the box stays empty), the rest after the body once the entries below
  // the items, the ship marks and the marks after the body are done.
  void PlaceOverlongEntries();
  void PlaceOverlongBox(BodyAreaEntry& record);
  bool PlaceOverlongAfterBody(BodyAreaEntry& record);
  bool OverlongBoxesPlaced = false;
  // A lowercase over-long code sent text after the body: none of it prints
  // on the first page.
  bool OverlongAfterFirstPage = false;
  // The ship marks in their column at the entry's place, spreading into
  // columns below the body once the items are done ("S" column by column,
  // "s" in rows of columns).
  void PlaceShipMarkEntry();

  // The ship-mark and container entries of the form, read once per form
  // (the container entry again on each page of the quarantine layouts).
  void LoadShipMarkEntry();
  void LoadContainerEntry();
  ShipMarkEntry ShipMark;
  ContainerEntry Containers;
  // The packing-list quantity parts: one record per SEQ of the fields whose
  // part code prints quantities or subtotals, however many; their print flags
  // carry over every page of the form.
  struct QuantityPart {
    int Seq = 0, FieldNo = 0;
    bool Print = false;
  };
  void FillQuantityParts();
  std::vector<QuantityPart> QuantityParts;
  // The single-line layout with the quantity parts applied; a row is placed
  // whole or left for the next page.
  void LayoutPackingBody();
  // One item a page: each field prints the item's lines down from its own
  // place, at most its PrintHeight lines; the applications' first page shows
  // the item or marks it "On List" when the items go to the list.
  void LayoutItemFieldsBody();
  bool QuarantineListMode() const;
  // The quarantine application's list pages: one item a list line, its
  // goods names joined into one.
  void LayoutQuarantineList();
  // The inspection application's list pages: an item's own line, then its
  // goods-name continuation rows two to a list line.
  void LayoutInspectionQuarantineList();
  // The inspection sub-list's list pages: an item's own line, its
  // continuation rows below it within the list line while they fit, else
  // on the next list line.
  void LayoutInspectionSubList();
  // The list lines a page holds (at least one) and their pitch.
  long ListLinesOfPage(double& pitch);
  // Moves past the item's continuation rows; the item's row count.
  int CountItemRows();
  // The field's value on the item's first row; for the goods-name fields the
  // item's rowCount values joined by blanks. The row stays where it was.
  std::string JoinItemFieldLines(const BodyFieldParam& field, int rowCount);
  // Writes a field's value at y (mm on the page).
  void WriteFieldAt(const BodyFieldParam& field, const std::string& value, double step, double y,
                    const std::string& marker);
  // The text a packing-list field prints on the current row by its part code.
  std::string PackingPartValue(const BodyFieldParam& field, std::string value, const std::string& marker);

  // The data file's Item table, open while the declaration layout writes
  // the page of each item (the forms that ask for it, with a four-character
  // F134 column).
  void OpenItemPageNumbers();
  // Writes the page into F134 of the item row; a failure leaves the row.
  void WriteItemPageNumber(const std::string& itemNo, int page);
  std::unique_ptr<Table> ItemPages;
  // The item pages written, item number and page, for the data file on disk.
  std::vector<std::pair<std::string, int>> ItemPagesWritten;
  // Writes the header field (field > 0: value) or else the item pages into
  // the data file at path (open in the editors) unpacked whole into the
  // provisional work folder, unless it now holds another declaration than
  // declNo.
  void WriteIntoFileOnDisk(const std::string& path, const std::string& declNo, int field,
                           const std::string& value);

  // The declaration layout: items of several lines on a four-line grid or
  // spaced by blank lines; a field whose lines pass the body bottom goes on
  // at the top of the next page (OverPageFields) before the next item.
  struct OverPageField {
    int FieldNo = 0;
    std::string FieldName;
    Bookmark ResumeRow;  // empty when its lines are all printed
  };
  std::vector<OverPageField> OverPageFields;
  bool OverPageLinesPending() const;
  struct DeclarationRun {
    bool Grid = false;
    double BaseLine = 0, Limit = 0, RowStep = 0;
    int ItemLines = 0, LargestLine = 4;
    std::string DashLine, Previous;
  };
  void LayoutDeclarationBody(bool grid);
  // Moves the cursor below the last item for the next one (and its dashed
  // rule); false when the item does not fit on the page.
  bool PlaceDeclarationItemTop(DeclarationRun& run, const std::string& marker);
  // Prints the lines left over from the last page; true while some remain.
  bool ContinueOverPageFields(DeclarationRun& run);
  void WriteDeclarationTotalBlock(DeclarationRun& run, const std::string& marker);
  // The last row (from 1) of the item at the current row on which the field
  // prints a value; 0 when none.
  int CountFieldRowsOfItem(const BodyFieldParam& field);
  // The lines the item at the current row takes.
  int ItemLineCount();
  // The print-data column a field prints: its added-print column, for the
  // goods name the vehicle or joined description, else its own.
  std::string PrintedColumnOf(const BodyFieldParam& field) const;

  // The multi-line layout: fields on their VLine, continuation rows below;
  // ResumeSkip counts the lines of the item the last page already printed.
  void LayoutMultiLineBody();
  void WriteMultiLineTotalBlock(const std::string& marker);
  int ResumeSkip = 0;

  // The subtotal or total block that starts at the current row, gathered by
  // column (HField) over lineCount lines; false when a field has no column
  // (multi-line layout only). The row stays where it was.
  struct TotalLine {
    const BodyFieldParam* Field = nullptr;
    std::string Text;
  };
  struct TotalColumn {
    std::vector<TotalLine> Lines;
    int RuleWidth = 0;
    bool HasVRule = false;
  };
  std::vector<TotalColumn> TotalColumns;
  int TotalBlockLineCount = 0;
  bool BuildTotalBlock(const std::string& marker, bool declarationMode, int lineCount);
  void ShapeMultiLineTotalBlock(const std::string& marker);

  // The smallest x at which body text starts (forms with a body block).
  double LeftmostBodyX = 0;

  // Finishing.
  void WriteLastPageMark();
  void FinishFormPages();
  // Writes value into header field (0: none) of the work folder and saves
  // the work folder into the data file named in its DataName.SYS, unless
  // that file now holds another declaration; a file that no longer exists
  // is saved anew. A data file open in the editors may hold the user's
  // unsaved edits, which printing never saves: it gets only what printing
  // wrote, that header field or the item pages, and the rest waits for the
  // user's save.
  void WriteBackToDataFile(int field = 0, const std::string& value = {});

  FormPageComposer& Composer;
  FormTemplates& Templates;
  PageTable& Pages;
  ItemWriters Writers;
  PrintData Data;
  ValueFormatter Formatter;

  bool HeaderOnPage = true;
  bool FooterOnPage = false;
  double BodyTop = 0, BodyHeight = 0, BodyCursor = 0, BaseStep = 0;
  double LastFixedEntryPos = 0;
  bool TotalBlockBegun = false, HasTotalNote = false;
  int TotalNoteMode = 3;
  Bookmark Resume;  // where the next page's body begins; empty when done
  bool BodyFinished = false;
  std::string MarkColumn;
  std::string SourceTable;  // the body table of the form's type
  bool CopyMade = false;
  // The rows the passes work on, with the copy's fields as storing them
  // would leave them; once let go, the next load reuses their storage.
  PrintRows PassRows;
  std::vector<FieldDef> PassFields;
  bool PassRowsHeld = false, PassRowsChanged = false;
  int ItemCount = 0;
  bool TooManyRows = false, OneItemFlag = false;
  std::unique_ptr<Table> Entries;  // the data file's Entry table

  bool VehicleForm = false;

 private:
  bool Fits(double y, double h) const;
  // Reads a form's parameters into force for the pages that follow, with
  // its font and offsets, header and (by its tailer type) footer on.
  void UseFormParameters(const std::string& formName);
  // The error box of a form past the largest page number; false.
  bool ReportTooManyPages() const;
  bool RowsFollowFewerThan(int count);
  bool StartNewPage();
  // A body field's value on the current row; the pallet field's "#" is
  // blanked unless the caller does that itself later, and a fixed text on
  // a subtotal or total row unless the caller prints it there.
  std::string FieldValue(const struct BodyFieldParam& field, const std::string& marker,
                         bool blankPallet = true, bool blankFixedOnTotals = true);
  bool IsPalletField(const struct BodyFieldParam& field) const;
  // Ditto fields compare an item's values over all its rows with the
  // previous item's. The lists are emptied at the start of a page's body;
  // an item's first row remembers its values for the next item.
  void ClearDittoValues();
  void RememberDittoValues();
  // 0 same as the previous item, 1 different, 2 both empty, 3 a heading,
  // subtotal or total row.
  int CompareDittoValues(const std::string& marker, const struct BodyFieldParam& field);
  // The value a ditto field prints on the current row: in full for the
  // first ditto value since the page or the last heading, subtotal or total
  // row (dittoSeen), the ditto mark on an item's first row when the item
  // repeats the previous one, blank on its continuation rows.
  std::string DittoValue(struct BodyFieldParam& field, std::string value, const std::string& marker,
                         bool& dittoSeen);
  // The entry's data text; "\x01" when the data file lacks the entry.
  std::string EntryData(int entryNo) const;
  // The first entry of the view and its data, when the data file has it.
  const EntryTemplate* FirstEntryWithData(EntryView view, int& entryNo, std::string& data) const;
  // The current form's row of a body-area entry of the view (by its entry
  // number): the next form of later pages places the entry by its own row,
  // or lacks it. Null when the form has no such row.
  const EntryTemplate* CurrentEntryRow(const BodyAreaEntry& record, EntryView view) const;
  // Passes over an entry the current form lacks: it is done for this form.
  static void PassOver(BodyAreaEntry& record);
  // Header field n of the data file: its whole text, or its first value line
  // (empty when the field is missing).
  std::string HeaderText(int entryNo) const;
  std::string HeaderLine(int entryNo) const;
  void OpenPrintData();
};

// A packing-list quantity on a row, by the field's print flag: unit
// quantities print on item rows and alternate on continuation rows; parts
// "@" and "&" mark the quantity with "@" (in place of "#", or just before
// it). Total rows print it as it is.
std::string ApplyQuantityPart(bool& printFlag, std::string text, const std::string& marker,
                              const std::string& part);
// A packing-list subtotal on a row: a line beginning with "@" prints the
// next row's value (its own on the last row: nextRowValue gives nullopt);
// a continuation row right after it prints nothing.
std::string ApplySubtotalPart(bool& printFlag, std::string text, const std::string& marker,
                              const std::function<std::optional<std::string>()>& nextRowValue);

// The text of a fixed-text field on a row: condition "1" always, "2" when
// the tested field is empty, "3" when it is not, "4" when it holds a number
// above 0; anything else prints nothing.
std::string ApplyFixedTextCondition(const std::string& fixedText, const std::string& condition,
                                    const std::string& testedValue);

}  // namespace vyr
