// The body formula language of the master form's fields: statements cut at
// ";", prefixes "#", "$" and "@", IF statements, numbered operations with up
// to four arguments, assignments over field and header operands, sums over
// an item and named blocks of statements.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "editors/formula/EntryParameters.h"
#include "editors/formula/HsCodeConversion.h"

namespace vyr {

class BodyEditor;
class DataSet;

// The value of an operation argument that was not given.
inline constexpr double kArgumentNotGiven = -19560119;

struct FormulaArguments {
  std::array<double, 4> Number{kArgumentNotGiven, kArgumentNotGiven, kArgumentNotGiven, kArgumentNotGiven};
  std::array<std::string, 4> Text{};
  void Reset() { *this = FormulaArguments{}; }
  bool Given(int index) const { return Number[static_cast<std::size_t>(index)] != kArgumentNotGiven; }
  // The argument when given and not 0, else the fallback.
  int FieldOr(int index, int fallback) const;
};

// Reads "5", "1(12,13,14)" or "34,5,1" (the text after the prefix) into the
// operation number, the arguments and the raw argument text of the comma
// form. A fifth argument is ignored. The number is 0 when it is no integer.
int ParseOperationCall(const std::string& rest, FormulaArguments& args, std::string& argumentText);

// One operand of an assignment: a body field "[12]", "[12,+1]",
// "[12.UNIT]", a header entry "<10071>" or a number.
struct FormulaOperand {
  int Kind = 0;  // 1 body field, 2 header entry, 3 number
  double Number = 0;
  std::string DotPart;
  std::string RowPart;
  int UnitSwitch = 0;  // -1 the target's own unit, 1 the operand's unit, 0 not said
};
// False when a field or entry number is no integer, or a number no number.
bool ParseFormulaOperand(const std::string& piece, FormulaOperand& operand);

class BodyFormula {
 public:
  explicit BodyFormula(BodyEditor& editor);

  // While set only "$" statements run (the sum pass re-runs them).
  bool DollarRerun = false;
  // Set while the whole-table recompute runs over a packing list: the
  // item-wide tally and textile operations run only on an item's first row.
  bool PackingRecompute = false;
  // The carton count that recompute met last on a packing row and that row.
  struct {
    int Count = 0;
    int Row = 0;
  } RememberedCartons;
  // Set while the row's formulas rerun after a reference lookup: no
  // statistical-quantity dialog and no operation 200 then.
  bool AfterLookup = false;
  // Statement memo: while on, a statement runs at most once until cleared.
  bool MemoOn = false;
  void ClearMemo() { memo_.clear(); }
  static constexpr std::size_t kMemoSize = 301;
  // Blocks calling blocks stop at this depth.
  static constexpr int kMaxBlockDepth = 16;

  FormulaArguments Args;

  // Operations this engine does not carry out itself; the tools that own
  // them install it. Default: nothing.
  std::function<void(BodyFormula&, int number, const std::string& argumentText)> OtherOperation;
  // The statement lines of a named block; default: the master form's CB25.
  std::function<bool(const std::string& name, std::vector<std::string>& lines)> ReadBlock;
  // Tables of the main database; null when the database lacks them.
  DataSet* CCCodeTable = nullptr;    // tariff codes with their statistical units
  DataSet* Qty2NetWTable = nullptr;  // net weight of one unit of quantity
  // The database whose table HS02To07 maps HS 2002 to HS 2007 codes; empty
  // for none.
  std::string HsMapDatabase;
  DataSet* CCCRatioTable = nullptr;  // statistical-quantity ratios
  DataSet* CCC2StatTable = nullptr;  // statistical-quantity formulas
  DataSet* WineTaxTable = nullptr;   // tobacco and wine categories taxed per degree
  DataSet* GoodsTaxTable = nullptr;  // goods-tax modes and rates of the tariff codes
  // The wine category looked up last with its per-degree flag, and the
  // tariff code and row whose goods tax was asked last (operations 26, 29).
  struct {
    std::string Category, Degree;
  } LastWineCategory;
  struct {
    std::string Code;
    int Row = -1;
  } LastGoodsTax;
  // The reference lookup of another field of the row (operation 55), with
  // overwriting and without dialogs; installed with the lookups. Default:
  // nothing.
  std::function<void(BodyFormula&, const std::string& field)> LookupField;
  // Statistical and weight units of the tariff codes met so far.
  struct TariffUnit {
    std::string Code, SQUnit, SWUnit;
  };
  std::vector<TariffUnit> TariffUnits;
  // The HS 2002 to 2007 conversion is offered (its menu item is enabled).
  bool HsMapEnabled = true;
  // The HS 2007 code of an HS 2002 code: the only one the table gives, the
  // one chosen before in this editor, or the one the user chooses; a code
  // without row gets its check digit. Returns the code formatted.
  std::string MapHS2002To2007(const std::string& code);
  // The header values of the computations (LoadEntryParameters).
  EntryParameters Params;

  void RunFormular(const std::string& formula);
  void ExecFormularStatement(const std::string& statement);
  void ExecFormularOp(int number, const std::string& argumentText);

  // Operations 50 to 53 by their argument text; 52 returns the value too.
  void MultiplyOrAdd(const std::string& text, bool multiply);
  double Assign(const std::string& text, bool write = true);
  void SumOverItem(const std::string& text);
  void RunBlock(const std::string& text);

  BodyEditor& Editor() { return editor_; }
  // The body field of a role code, "F0" when the master form maps none.
  std::string RoleField(const char* code) const;
  // A field's number, unit and prefix as SplitNumberText reads them.
  double FieldNumber(const std::string& field, std::string* unit = nullptr, std::string* prefix = nullptr);
  // Formats the text by the field's attributes, stores and remembers it.
  void WriteFormatted(const std::string& field, const std::string& text);

 private:
  bool RunBracketStatement(const std::string& text);
  void RunBlockBody(const std::string& body);
  void RunIfStatement(const std::string& statement, bool asBlockBody);
  bool EvalCondition(const std::string& condition, bool& result);
  double OperandValue(const FormulaOperand& operand, std::string& text, bool& empty);
  std::string ReplaceOperands(const std::string& expression, bool textAssignment, bool& anyEmpty);
  void WriteNumber(const FormulaOperand& target, double value, const std::string& unitText, bool anyEmpty);
  void WriteText(const FormulaOperand& target, const std::string& text);
  void FormatTariffCode();
  void SquareMetreQuantity(bool forced);
  void CopyKeepingUnit();
  void NetWeightFromQuantity();
  void TaxMethod();
  void FixedText();

  BodyEditor& editor_;
  std::vector<std::string> memo_;
  HsChoices hsChoices_;
  int blockDepth_ = 0;
};

}  // namespace vyr
