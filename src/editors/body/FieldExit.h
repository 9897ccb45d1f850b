// What happens when the user enters and leaves a cell of the line-item
// editor: the entry fill, and on leaving the change test, the packing
// prefixes, formatting, the field's formula, its reference lookup and the
// warning about data on a heading row; and the tariff hint of the row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

class BodyEditor;
class BodyFormula;
class FormulaTables;
class SumTotals;

// The tariff hint strip of a row: the control notes of its tariff code
// valid on the reference date.
struct TariffHintStrip {
  std::vector<std::string> Controls;  // five import (export for E) control codes
  std::string Recovery;
  std::string Mode;
  std::string Notes;
};
// Empty when the row has no tariff code; a failing tariff query is reported.
TariffHintStrip CollectTariffHintStrip(const std::string& code, const std::string& ieType, TDateTime date);

class CellProcessor {
 public:
  // Makes the formula engine of the editor and attaches its lookups.
  explicit CellProcessor(BodyEditor& editor);
  ~CellProcessor();
  CellProcessor(const CellProcessor&) = delete;
  CellProcessor& operator=(const CellProcessor&) = delete;

  BodyFormula& Formula() { return *formula_; }
  // The unit and conversion tables of the main database, open for the
  // editor's life; the editor's other formula runs (the sum) read them too.
  const FormulaTables& LookupTables() const { return *lookupTables_; }

  // The column entry: the field becomes current and the entry fill runs.
  void ColumnEnter(const std::string& field);
  // The column exit of the field; editorModified is the in-place editor's
  // own modification mark.
  void ColumnExit(const std::string& field, bool editorModified = false);
  // The column exit of the current field before its row is posted, so that
  // the value typed last is formatted, computed and looked up as one left by
  // a move. Nothing while ExitOnPost is off (a batch, or another exit); the
  // scroll and post gates are off meanwhile and come back after.
  void ExitBeforePost();
  // The exit pipeline; forced makes the field count as changed.
  void ProcessFieldExit(const std::string& field, bool forced, bool editorModified = false);

  // The tariff hint strip of the current row (DisplayHint): its tariff
  // code's controls, recycling marks, mode and notes on the data file's
  // reference date (the import date, for exports the declaration date); an
  // import's tariff rules then ask for inspection mode 8 (FM48). Empty with
  // the setting ShowCCCodeNote off, during a sum or without a code.
  TariffHintStrip DisplayHint();

  // The unit of the cell when it was entered (KeepBackUnit).
  std::string EnteredUnit;
  // The exit itself posted the row it stored a value in.
  bool RowPostedByExit = false;

 private:
  void StoreCellValue(const std::string& field, const std::string& text);
  // The invoice quantity just left, converted into the declaration quantity
  // of the row by the method of FI05 (items) or FI13 (trade-facilitation
  // items): 142, 144, 152 and 154 always, 143, 145, 153 and 155 into an
  // empty one; other methods wait for the sum or the U command.
  void DeclQuantityOnExit(const std::string& field);

  BodyEditor& editor_;
  std::unique_ptr<BodyFormula> formula_;
  std::unique_ptr<FormulaTables> lookupTables_;
  // Kept for the editor's life: the decimals of the invoice quantity are
  // copied once and a missing unit table is warned of once.
  std::unique_ptr<SumTotals> sums_;
};

// The text a value left in a cell of the current row is stored as: a
// packing quantity's per-carton "@" or subtotal "#" in front (unless
// cartonPrefix is off), the row mark in capitals, the field's unit,
// decimals, lead mark and alignment, and the decimals typed where the field
// keeps them. The sum formats the values an import wrote with it, so that
// they read as typed ones.
std::string FormatAsTyped(BodyEditor& editor, BodyFormula& formula, const std::string& field,
                          const std::string& typed, bool cartonPrefix = true);

// True when the data file's suspended-statement list holds the marker "~@,"
// and one of the formula's statements 10 to 17 is suspended with its
// prefix: the packing quantity then gets no per-carton "@".
bool PerCartonStatementSuspended(const std::string& formula, const std::string& suspendList);

}  // namespace vyr
