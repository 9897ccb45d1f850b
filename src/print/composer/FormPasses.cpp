// The data passes that rewrite a form's print data before its pages are laid
// out, in their fixed order and under their conditions, and the counts of
// the quarantine forms' items.
#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/BodyRowCleanup.h"
#include "common/db/TableCopies.h"
#include "common/db/WorkTableHelpers.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/GoodsNameJoins.h"
#include "print/composer/RowFilterPasses.h"
#include "print/composer/WrapPasses.h"

namespace vyr {

using namespace literals;

namespace {

// The comparison is exact: case counts, and an empty value matches none of the codes used here.
bool OneOfCodes(const std::string& value, std::initializer_list<const char*> codes) {
  for (const char* code : codes) {
    if (value == code) return true;
  }
  return false;
}

bool IsDeclarationLayout(const std::string& mode) { return OneOfCodes(mode, {"3", "9", "7", "F", "D", "E"}); }
bool IsQuarantineLayout(const std::string& mode) { return OneOfCodes(mode, {"A", "B", "C"}); }

// Gathers each heading block of the print data up into its first row; the
// rows themselves stay.
void AlignPrintDataBlocks(const std::string& folder, const std::string& markColumn) {
  Table rows("PrevFrmTempDB", folder);
  try {
    // A database error ends the step without a message, and the passes after it work on the table
    // as the error left it.
    AlignBodyBlocksToTop(rows, markColumn, false);
  } catch (const DbError&) {
  }
}

// The quarantine forms print the two goods-name columns of an item as one:
// the column of the goods name (key X401272) is joined onto its partner,
// block by block.
void MergePrintDataGoodsNames(const std::string& folder, const std::string& markColumn) {
  const std::string field = XNoMapKeyToFieldName("X401272");
  Table rows("PrevFrmTempDB", folder);
  try {
    rows.Open();
    const Field* column = rows.FindField(field);
    // The join needs a column with a positive size; a print table without one keeps its rows as
    // they are.
    if (column == nullptr || column->Size() <= 0) return;
    MergePairedFieldInBlocks(rows, markColumn, field);
  } catch (const DbError&) {
  }
}

}  // namespace

// A code other than these three, an empty one included, gives layout 1.
int FormComposition::BodyLayoutFor(const std::string& bodyPrintMode) {
  if (bodyPrintMode == "6") return 2;
  if (bodyPrintMode == "G") return 3;
  if (bodyPrintMode == "H") return 4;
  return 1;
}

bool FormComposition::MakePrintDataCopy() {
  // Copying only once matters: a second copy of the source would overwrite what earlier passes
  // have stored. After a failed copy the flag stays false, so the next caller tries again.
  if (CopyMade) return true;
  const std::string folder = Composer.workFolder_;
  if (!CopyParadoxTable(folder + SourceTable + ".DB", folder + "PrevFrmTempDB.DB")) return false;
  CopyMade = true;
  return true;
}

// Runs one pass over rows held in memory, so that consecutive passes can share one load of the
// table. The result tells whether copying, loading and storing worked, not whether the pass
// changed something. Code that opens PrevFrmTempDB itself must call StoreHeldPrintRows first, or
// it reads the table without the held changes.
bool FormComposition::RewritePrintRows(const std::function<bool(PrintRows&)>& pass) {
  if (!MakePrintDataCopy()) return false;
  PrintRows& rows = PassRows;
  if (!PassRowsHeld) {
    if (!LoadPrintRows(Composer.workFolder_, "PrevFrmTempDB", MarkColumn, rows, &PassFields)) return false;
    PassRowsHeld = true;
  }
  // A pass that changes nothing may still have set the widths it would
  // have stored.
  const std::vector<int> sizes = rows.Sizes;
  if (!pass(rows)) {
    // Only the widths are put back, so a pass that returns false must not have altered the rows.
    rows.Sizes = sizes;
    return true;
  }
  // On true the write is put off until StoreHeldPrintRows, and the next pass goes on with these
  // same rows.
  if (KeepPrintRowsAsStored(rows, PassFields)) {
    PassRowsChanged = true;
    return true;
  }
  // Otherwise the rows are written at once and the hold is dropped, so the next pass loads them
  // from the table again.
  PassRowsHeld = PassRowsChanged = false;
  return StorePrintRows(Composer.workFolder_, "PrevFrmTempDB", rows);
}

// Writes the changes still waiting. The hold ends even when nothing changed, because the caller
// may go on to alter the table itself, and the next pass must then load it afresh. Having nothing
// to write counts as success.
bool FormComposition::StoreHeldPrintRows() {
  const bool changed = PassRowsChanged;
  PassRowsHeld = PassRowsChanged = false;
  return !changed || StorePrintRows(Composer.workFolder_, "PrevFrmTempDB", PassRows);
}

void FormComposition::ExcludeUnprintedItems() {
  Composer.Status(" 處理排除不印資料中 ........ "_b5);
  if (!MakePrintDataCopy()) return;
  StoreHeldPrintRows();
  const FormParameters& p = Templates.Params;
  // With form type S and NullCondition 7 the cleanup is given "S7"; a form without a type counts
  // as "I".
  const std::string bodyType = p.FormType.empty() ? std::string("I") : p.FormType;
  Table rows("PrevFrmTempDB", Composer.workFolder_);
  bool hasTotals = false;
  try {
    rows.Open();
    // The cleanup closes the table.
    ItemCount = TrimBodyBlankRows(rows, MarkColumn, bodyType + std::to_string(p.NullCondition), false);
    rows.Open();
    // The search stops at the first "T" row, since one is enough to call for new totals.
    for (rows.First(); !rows.Eof() && !hasTotals; rows.Next()) {
      const Field* mark = rows.FindField("F1");
      hasTotals = mark && Trim(mark->AsString()) == "T";
    }
    rows.Close();
  } catch (const DbError&) {
    return;
  }
  // The total block is summed again over the items left.
  const auto& recompute = HooksOf<ComposerChoiceHooks>().Installed().RecomputePrintTotals;
  // The hook may be unset, and then nothing is summed again. It is given the table's file, so it
  // runs after the table is closed.
  if (hasTotals && recompute) recompute(bodyType, Composer.workFolder_, "PrevFrmTempDB.DB");
}

int FormComposition::WrapWidthOf(const BodyFieldParam& field) {
  if (field.WidthUnit != 2) return static_cast<int>(field.PrintWidth);
  const double letter = Writers.TextWidthMM("W");
  return letter > 0 ? static_cast<int>(field.PrintWidth / letter) : static_cast<int>(field.PrintWidth);
}

// The order matters: the goods-name joins come before the wrap, so that the wrap measures the
// joined text, and blank rows are removed before it too. Passes run through RewritePrintRows can
// share the held rows, while the aligning, excluding and counting steps need them stored first. A
// failed copy is tried again by the later steps that ask for it.
void FormComposition::RunDataPasses() {
  const FormParameters& p = Templates.Params;
  const std::string& mode = p.BodyPrintMode;
  const std::string& type = p.FormType;
  const std::vector<BodyFieldParam>& fields = Templates.Fields;
  MakePrintDataCopy();
  if (std::any_of(fields.begin(), fields.end(), [](const BodyFieldParam& f) { return f.PrintNo != 0; }))
    RewritePrintRows([&](PrintRows& rows) { return ApplyPrintNoFallbacks(rows, fields); });
  if (Big5Find(Templates.Form.FormName, "5105") != std::string::npos && MakePrintDataCopy())
    RunGoodsNameJoin(" 處理航材品名資料中 ........ "_b5, JoinAviationMaterialNames);
  // AddBySEQ takes precedence: when it is on, the permit number join does not run, even if
  // CombineD is on too.
  if (p.Added[kAddBySEQ] == 1) {
    if (MakePrintDataCopy())
      RunGoodsNameJoin(" 處理許可證、牌名、型號、規格中 ........ "_b5, JoinPermitBrandModelSpec);
  } else if (p.Added[kCombineD] == 1 && (type == "I" || type == "S") && IsDeclarationLayout(mode)) {
    if (MakePrintDataCopy()) RunGoodsNameJoin(" 處理許可證號碼接印資料中 ........ "_b5, JoinPermitNumbers);
  }
  auto limitLines = [&] {
    Composer.Status(" 處理排除行數資料中 ........ "_b5);
    RewritePrintRows([&](PrintRows& rows) { return LimitItemLines(rows, p.PrintLines); });
  };
  if (IsQuarantineLayout(mode)) {
    Composer.Status(" 處理檢疫檢驗申請書中 ........ "_b5);
    if (MakePrintDataCopy()) {
      StoreHeldPrintRows();
      AlignPrintDataBlocks(Composer.workFolder_, MarkColumn);
      // ItemCount, which CheckSinglePageItem reads below, comes from either branch.
      if (p.NullConditionField.empty())
        CountPrintItems();
      else
        ExcludeUnprintedItems();
      MergePrintDataGoodsNames(Composer.workFolder_, MarkColumn);
      if (p.PrintLines > 0) limitLines();
    }
    CheckSinglePageItem();
  } else if (mode == "7" || mode == "E") {
    Composer.Status(" 處理報單資料中(B) ........ "_b5);
    if (MakePrintDataCopy()) {
      // The alignment opens the table directly, so the held changes must be in it first.
      StoreHeldPrintRows();
      AlignPrintDataBlocks(Composer.workFolder_, MarkColumn);
    }
    if (!p.NullConditionField.empty()) ExcludeUnprintedItems();
  } else {
    if (!p.NullConditionField.empty()) ExcludeUnprintedItems();
    if (OneOfCodes(mode, {"1", "6", "G", "H"}) && p.PrintLines > 0) limitLines();
  }
  if ((IsDeclarationLayout(mode) || mode == "5") && MakePrintDataCopy()) AddVehicleNumbersPass();
  // One switch is enough to run the join, and it runs once however many are on.
  if ((p.Added[kAddGoodsNo] == 1 || p.Added[kAddBondedNo] == 1 || p.Added[kAddDeclNo] == 1 ||
       p.Added[kAddBrand] == 1 || p.Added[kAddModelNo] == 1 || p.Added[kAddSpecific] == 1 ||
       p.Added[kAddCountry] == 1 || p.Added[kAddOrgName] == 1) &&
      (type == "I" || type == "S" || type == "X") && MakePrintDataCopy())
    RunGoodsNameJoin(" 處理品名接印資料中 ........ "_b5, JoinGoodsNameAdditions);
  if (IsDeclarationLayout(mode)) {
    if (p.Added[kCombineE] == 1 && (type == "I" || type == "S") && MakePrintDataCopy())
      RunGoodsNameJoin(" 處理品名接印國外製造廠資料中 ........ "_b5, JoinManufacturer);
    // The header line must read "Y", in either case; an empty one leaves the rows unmarked.
    if (Big5UpperCase(Trim(HeaderLine(Global.Roles.EZ[53]))) == "Y") {
      Composer.Status(" 處理報單印 Free of charge 資料中 ........ "_b5);
      RewritePrintRows(MarkFreeOfCharge);
    }
  }
  if (mode == "9" || mode == "D") {
    Composer.Status(" 處理報單資料中 ........ "_b5);
    RewritePrintRows([&](PrintRows& rows) { return SeparateDeclarationHeadings(rows, fields, type, mode); });
  }
  if (IsDeclarationLayout(mode) && !Global.Settings.On("DeclSheetIncludeSpace")) {
    Composer.Status(" 處理空白行資料中 ........ "_b5);
    RewritePrintRows([&](PrintRows& rows) { return RemoveBlankRows(rows, fields, type, p.PMValue); });
  }
  if (Templates.HasAddedPrintBlocks && MakePrintDataCopy()) AddBodyPrintBlocksPass();
  MakePrintDataCopy();
  if (std::any_of(fields.begin(), fields.end(), [](const BodyFieldParam& f) { return f.WordWrap; })) {
    Composer.Status(" 處理資料折行中 ........ "_b5);
    RewritePrintRows([&](PrintRows& rows) {
      return WrapPrintRows(
          rows, WrapColumnsOf(fields, rows, [this](const BodyFieldParam& f) { return WrapWidthOf(f); }));
    });
  }
  if (Global.BigBPrintUnderline) {
    Composer.Status(" 處理大品名加底線中 ........ "_b5);
    RewritePrintRows([&](PrintRows& rows) {
      const std::vector<std::string> columns = UnderlineColumnsOf(rows, type);
      // The underscores need two more characters than the column holds.
      for (const std::string& column : columns) {
        // When the pass returns false, RewritePrintRows undoes this widening.
        if (column != "LongDesc") rows.Sizes[rows.ColumnIndex(column)] += 2;
      }
      return UnderlineBigGoodsNames(rows, columns);
    });
  }
  AppendGoodsNameExtraPass();
  // The last changes may still be only in memory; without this, whoever opens the table next would
  // miss them.
  StoreHeldPrintRows();
}

// Counts the rows whose mark is neither empty nor one of the four listed: the marks 1, empty, -, 2
// and T give 2. Without a copy the source table is read. An error midway leaves the count reached
// so far.
void FormComposition::CountPrintItems() {
  ItemCount = 0;
  StoreHeldPrintRows();
  Table rows(CopyMade ? "PrevFrmTempDB" : SourceTable, Composer.workFolder_);
  rows.SetOpenMode(OpenMode::ReadOnly);
  try {
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const std::string mark = Trim(rows.FieldByName(MarkColumn).AsString());
      if (!mark.empty() && mark != "-" && mark != "B" && mark != "S" && mark != "T") ++ItemCount;
    }
  } catch (const DbError&) {
  }
}

// Acts only when the form has exactly one item; otherwise both flags stay as they were.
void FormComposition::CheckSinglePageItem() {
  if (ItemCount != 1) return;
  StoreHeldPrintRows();
  const std::string folder = Composer.workFolder_;
  OneItemFlag = Trim(ReadEntryFieldIn(folder, 10855)) == "N";
  std::int64_t limit = 0;
  // A limit that is missing, not a number, zero or negative means the rows are not measured;
  // OneItemFlag has been set by then.
  if (!TryTextToInt(Trim(ReadEntryFieldIn(folder, 10854)), limit) || limit <= 0) return;
  // The walk sees the print data: rows marked "-", and "T" rows of a form
  // that prints no totals, neither end a block nor count in one.
  PrintData data;
  if (!data.Open(folder, CopyMade ? "PrevFrmTempDB" : SourceTable, MarkColumn, Templates.Params.PrintTotal))
    return;
  Table& rows = data.Rows();
  try {
    int count = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const std::string mark = Trim(rows.FieldByName(MarkColumn).AsString());
      if (mark.empty()) {
        // Rows without a mark belong to the item above them, so they count only after a numeric
        // mark. With a limit of 3, a mark of 1 and three empty ones give 4, which is too many.
        if (count > 0) ++count;
        continue;
      }
      // A marked row closes the block before it, so the check must come before the count starts
      // over.
      if (limit < count) {
        TooManyRows = true;
        return;
      }
      std::int64_t number = 0;
      // A mark that is not a number sets the count to 0, so the unmarked rows after it are
      // skipped.
      count = TryTextToInt(mark, number) ? 1 : 0;
    }
    // The last block has no marked row after it: it is measured here.
    if (limit < count) TooManyRows = true;
  } catch (const DbError&) {
  }
}

}  // namespace vyr
