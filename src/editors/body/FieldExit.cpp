// The column entry and exit of the line-item editor and the tariff hint.
#include "editors/body/FieldExit.h"

#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/TariffNotes.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RefLookup.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/FieldFormat.h"
#include "editors/formula/FormulaTables.h"
#include "editors/formula/PackingOperations.h"
#include "editors/formula/RowRoutines.h"
#include "editors/formula/sum/PostSumChecks.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool Editing(DataSet& set) {
  return set.State() == DataSetState::Edit || set.State() == DataSetState::Insert;
}

bool FormulaHasAny(const std::string& formula, const char* const* marks, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (Big5Find(formula, marks[i]) != std::string::npos) return true;
  return false;
}

// The per-carton packing operations 10 to 17 and the subtotal ones 30 to 33.
bool UsesPerCartonOperation(const std::string& formula) {
  // One subtotal mark anywhere in the formula rules out the per-carton treatment: "#12" alone
  // counts, "#12;#31" does not.
  static const char* const subtotal[] = {"#30", "#31", "#32", "#33", "@30", "@31", "@32", "@33"};
  if (FormulaHasAny(formula, subtotal, std::size(subtotal))) return false;
  for (int n = 10; n <= 17; ++n)
    for (const char* prefix : {"#", "@"})
      if (Big5Find(formula, prefix + std::to_string(n)) != std::string::npos) return true;
  return false;
}

// The modes X and x look up on a changed cell only, A and a on an unchanged one as well. Callers
// pass the upper-case forms on as a separate flag to the lookup.
bool IsLookupMode(const std::string& mode, bool changed) {
  return changed ? (mode == "X" || mode == "A" || mode == "x" || mode == "a") : (mode == "A" || mode == "a");
}

// The two fields the trade-facilitation map gives for the elements
// X101280 and X101285 belong on a heading row.
bool TakesHeadingRowText(const std::string& field) {
  // Compared through the map rather than by fixed field names, since the map decides which columns
  // hold these elements.
  for (const char* key : {"X101280", "X101285"})
    if (Big5SameText(XNoMapKeyToFieldName(key), field)) return true;
  return false;
}

// The per-carton "@" or the subtotal "#" a packing quantity left in a cell
// gets in front.
std::string PackingPrefixed(BodyEditor& editor, BodyFormula& formula, const std::string& field,
                            const std::string& value) {
  // Reads the editor's current attributes, so those of field must have been loaded just before.
  // Outside the packing list, for the PK01 field and for formulas without a per-carton operation
  // the value passes through unchanged.
  const TCellParam& attr = editor.CurAttr();
  if (editor.CurBodyType() != "P" || field == formula.RoleField("PK01") ||
      !UsesPerCartonOperation(attr.Formular))
    return value;
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(value, prefix, number, unit, Global.UnitNotUppercase);
  // Text without a positive number, or with a prefix other than "@" and "#", is left as typed.
  if (number <= 0 || (!prefix.empty() && prefix != "@" && prefix != "#")) return value;
  const std::string plain = FloatToPlainText(number) + unit;
  // With three cartons "5PCS" becomes "@5PCS"; with one carton "@5PCS" becomes "5PCS", as both
  // mean the same there. A typed "#" stays, and a field with SubTotal gives a bare number "#"
  // whatever the carton count.
  const bool severalCartons = CountItemCartons(formula) > 1;
  if (prefix == "#") return "#" + plain;
  if (prefix == "@") return severalCartons ? "@" + plain : plain;
  if (attr.SubTotal) return "#" + plain;
  if (severalCartons && !PerCartonStatementSuspended(attr.Formular, Global.SuspendBody)) return "@" + plain;
  return plain;
}

}  // namespace

// Builds the stored text in order: packing prefix, row mark in upper case, field format, then the
// decimals as typed. The attributes are loaded first because PackingPrefixed works on the current
// ones, and again afterwards so that the format uses those of field.
std::string FormatAsTyped(BodyEditor& editor, BodyFormula& formula, const std::string& field,
                          const std::string& typed, bool cartonPrefix) {
  editor.LoadFieldAttributes(field);
  std::string value = TrimRight(typed);
  if (cartonPrefix) value = PackingPrefixed(editor, formula, field, value);
  // Upper case lets the row mark match the letters the exit code tests for, such as "T", "S" and
  // "B".
  if (field == editor.RowMarkField()) value = Big5UpperCase(Trim(value));
  const TCellParam attr = editor.LoadFieldAttributes(field);
  return KeepTypedDecimals(attr.Decimal, attr.UnitLength, attr.UnitPosition,
                           editor.FormatFieldText(value, field), typed);
}

// Looks through the formula's statements, parted by ";", for a per-carton number that the suspend
// list names. The list counts only when it holds the entry "~@". With the list "~@,#12" the
// statement "@12" is suspended, since the number decides and not the statement's own prefix.
bool PerCartonStatementSuspended(const std::string& formula, const std::string& suspendList) {
  // The added comma closes the last entry too, so each entry can be searched for with its comma.
  const std::string list = suspendList + ",";
  if (Big5Find(list, "~@,") == std::string::npos) return false;
  std::size_t start = 0;
  while (start <= formula.size()) {
    const std::size_t end = Big5Find(formula, ";", start);
    const std::string statement =
        Trim(formula.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // The first character is the operation mark, so "@12" gives 12. Shorter or non-numeric
    // statements give 0, which lies outside 10 to 17.
    const int number = statement.size() > 1 ? TextToIntDef(statement.substr(1), 0) : 0;
    if (number >= 10 && number <= 17)
      for (const char* prefix : {"#", "@", "$"})
        if (Big5Find(list, prefix + std::to_string(number) + ",") != std::string::npos) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

CellProcessor::CellProcessor(BodyEditor& editor)
    : editor_(editor),
      formula_(std::make_unique<BodyFormula>(editor)),
      lookupTables_(std::make_unique<FormulaTables>()) {
  AttachFormulaLookups(*formula_);
  lookupTables_->AttachTo(*formula_);
  // Statement #3 maps the codes only where the editor's conversion command
  // is offered: with the map and the code names of both editions.
  if (DbTableExists("HS02To07") && DbTableExists("HS02Map7")) formula_->HsMapDatabase = MainDatabaseName();
}

// The lookup session is reached through the editor and holds a plain pointer to this formula,
// which would dangle once formula_ is gone. It is cleared only when it still points here, so a
// formula set by someone else stays. The editor must outlive this object.
CellProcessor::~CellProcessor() {
  RefLookupSession& lookups = LookupSessionOf(editor_);
  if (lookups.Formula == formula_.get()) lookups.Formula = nullptr;
}

// Makes the field current and fills it on entry. EnteredUnit goes along here, and ColumnExit later
// puts it back behind a number typed without a unit.
void CellProcessor::ColumnEnter(const std::string& field) {
  if (!editor_.ColEnterEnabled || field.empty()) return;
  editor_.CurFieldName = field;
  FillOnColEnter(*formula_, EnteredUnit);
}

// Writes one cell without disturbing an edit already under way: then the value joins that edit and
// posting stays with whoever began it. Otherwise the row is opened, posted at once and reported
// through RowPostedByExit. A database error is swallowed, and only an edit begun here is
// cancelled.
void CellProcessor::StoreCellValue(const std::string& field, const std::string& text) {
  DataSet& body = editor_.DataTable();
  const bool wasEditing = Editing(body);
  try {
    if (!wasEditing) body.Edit();
    body.FieldByName(field).SetAsString(text);
    if (!wasEditing) {
      body.Post();
      RowPostedByExit = true;
    }
  } catch (const DbError&) {
    if (!wasEditing && Editing(body)) body.Cancel();
  }
}

// Runs the exit of the current column while the row is still being edited, so that its format and
// formulas go into the same post.
void CellProcessor::ExitBeforePost() {
  if (!editor_.ExitOnPost || editor_.CurFieldName.empty() || !Editing(editor_.DataTable())) return;
  // The destructor puts the three switches back even when the exit throws; otherwise the editor
  // would stay without its scroll and post handling.
  struct Gates {
    BodyEditor& Editor;
    bool Scroll, Enter, Post;
    ~Gates() {
      Editor.ExitOnScroll = Scroll;
      Editor.EnterOnScroll = Enter;
      Editor.ExitOnPost = Post;
    }
  } gates{editor_, editor_.ExitOnScroll, editor_.EnterOnScroll, editor_.ExitOnPost};
  // The exit can itself write or post the row. With the switches off it does not start further
  // exits, and a nested call of this method returns at its first test.
  editor_.ExitOnScroll = editor_.EnterOnScroll = editor_.ExitOnPost = false;
  // Cleared first, so that afterwards it tells of a post made during this exit alone.
  RowPostedByExit = false;
  ColumnExit(editor_.CurFieldName);
}

// Leaves a column in three steps: copy the value above into an empty cell, put back the unit, then
// run the field's lookup and formula through ProcessFieldExit. That last step runs once, either
// right after the copy or at the end.
void CellProcessor::ColumnExit(const std::string& field, bool editorModified) {
  if (field.empty() || editor_.DataTable().FindField(field) == nullptr) return;
  editor_.CurFieldName = field;
  const TCellParam attr = editor_.LoadFieldAttributes(field);
  bool exitDone = false;
  if (attr.ExitCopy) {
    bool copied = false;
    const std::string mark = Trim(GetInheritedFieldValue(editor_.DataTable(), editor_.RowMarkField()));
    // The copy needs an empty cell on a row whose own or inherited mark is set and is not T, S or
    // B.
    if (!mark.empty() && mark != "T" && mark != "S" && mark != "B" &&
        Trim(editor_.GetFieldText(field)).empty() && !editor_.Op35GuardIsEmpty(attr.Formular)) {
      // Set even when the row above has nothing to give, so the cell is still processed as changed
      // below.
      copied = true;
      const std::string above = editor_.GetValueAbove(field);
      if (!above.empty()) StoreCellValue(field, above);
    }
    // These modes act on a changed cell only, so the copy is passed on as forced. Without that, a
    // cell filled here rather than typed could be taken for unchanged.
    if (attr.LookupMode == "X" || attr.LookupMode == "x" || attr.FormularMode == "X") {
      exitDone = true;
      ProcessFieldExit(field, copied, editorModified);
    }
  }
  if (attr.KeepBackUnit) {
    std::string prefix, unit;
    double number = 0;
    const std::string text = Trim(editor_.GetFieldText(field));
    // With "PCS" remembered on entry, a typed "12" is stored as the formatted form of "12PCS". A
    // zero, a text without a number or a number with its own unit stays as it is.
    if (SplitNumberText(text, prefix, number, unit, Global.UnitNotUppercase) && number > 0 && unit.empty() &&
        !EnteredUnit.empty())
      StoreCellValue(field, editor_.FormatFieldText(text + EnteredUnit, field));
  }
  if (!exitDone) ProcessFieldExit(field, false, editorModified);
}

// Decides whether the cell changed, formats it, runs its formula and then its lookup. The order
// matters because the formula reads the formatted value from the row, and the attributes are
// loaded again wherever another field may have replaced them.
void CellProcessor::ProcessFieldExit(const std::string& fieldIn, bool forced, bool editorModified) {
  // Copied, because the argument may refer to the editor's CurFieldName itself, as it does when
  // ExitBeforePost starts the exit, and would follow any change to it.
  const std::string field = fieldIn.empty() ? editor_.CurFieldName : fieldIn;
  DataSet& body = editor_.DataTable();
  if (field.empty()) return;
  Field* column = body.FindField(field);
  if (column == nullptr) return;
  editor_.LoadFieldAttributes(field);
  const std::string newText = column->IsNull() ? std::string() : column->AsString();
  bool changed = false;
  try {
    // The row's snapshot keeps no trailing blanks; neither does the text it
    // is compared with, or a padded unit would count as typed.
    changed = editor_.RowEntryValue(field) != TrimRight(newText) || editorModified;
  } catch (const std::exception&) {
    changed = false;
  }
  // Comes after the comparison, so a forced exit counts as changed even when the snapshot could
  // not be read.
  if (forced) changed = true;

  // Tax method 51: the duty is waived, so both rates that hold a value
  // become nought.
  if (changed && field == formula_->RoleField("IV33") && editor_.CurBodyType() != "P" &&
      Trim(editor_.GetFieldText(field)) == "51") {
    // "F0" marks a role that has no field in this form. A rate of "5" becomes the formatted "0",
    // while an empty rate stays empty.
    for (const char* role : {"IV35", "IV36"}) {
      const std::string rate = formula_->RoleField(role);
      if (rate != "F0" && !Trim(editor_.GetFieldText(rate)).empty())
        editor_.SetFieldText(rate, editor_.FormatFieldText("0", rate));
    }
    // Formatting the rates may have left their attributes current; attr below must be those of the
    // field being left.
    editor_.LoadFieldAttributes(field);
  }
  const TCellParam attr = editor_.CurAttr();
  bool lookup = IsLookupMode(attr.LookupMode, false);
  if (changed || attr.FormularMode == "A") {
    // Mode A runs on every exit and opens the row for it if need be. A change in another mode is
    // formatted and calculated only while the row is already being edited, though its lookup can
    // still follow.
    if (attr.FormularMode == "A" && !Editing(body)) body.Edit();
    if (Editing(body)) {
      const std::string formatted = FormatAsTyped(editor_, *formula_, field, newText);
      editor_.SetFieldText(field, formatted);
      // Runs before the field's own formula, so that formula finds the converted declaration
      // quantity.
      if (field == formula_->RoleField("IV01")) DeclQuantityOnExit(field);
      if ((attr.FormularMode == "X" || attr.FormularMode == "A") && !attr.SuspendFormular &&
          !Trim(attr.Formular).empty()) {
        // A formula with operation #27 gets its lookup ahead of the run. The lookup after this
        // block is a separate call, with true as its last argument.
        if (Big5Find(attr.Formular, "#27") != std::string::npos && IsLookupMode(attr.LookupMode, changed)) {
          if (editor_.Switches.Active("FI45")) RearmItemEditorReminders();
          LookupSessionOf(editor_).LookupRefDB(field, attr.LookupMode == "X" || attr.LookupMode == "A",
                                               false);
        }
        formula_->RunFormular(attr.Formular);
        // The formula may have worked on other fields, so this field's attributes are made current
        // again.
        editor_.LoadFieldAttributes(field);
      }
      editor_.RememberFieldValue(field, TrimRight(formatted));
    }
    // Judged anew with the real change state, which brings in the modes X and x.
    lookup = IsLookupMode(attr.LookupMode, changed);
  }
  if (lookup)
    LookupSessionOf(editor_).LookupRefDB(field, attr.LookupMode == "X" || attr.LookupMode == "A", true);

  const std::string& type = editor_.CurBodyType();
  // The field number is taken from the name, so "F5" is checked on a heading row and "F4" is not.
  // The message only warns; the value stays in the cell.
  if (changed && editor_.ShowMessages && (type == "I" || type == "X" || type == "T") &&
      Big5UpperCase(Trim(editor_.GetFieldText(editor_.RowMarkField()))) == "B" &&
      !Trim(editor_.GetFieldText(field)).empty() && TextToIntDef(field.substr(1), 0) > 4 &&
      !TakesHeadingRowText(field))
    ShowMessageBox(LocalizeWording("大品名的資料列不應該有其他資料 !"_b5), mtWarning, mbOK);
}

void CellProcessor::DeclQuantityOnExit(const std::string& field) {
  const std::string& type = editor_.CurBodyType();
  const char* code = type == "I" ? "FI05" : type == "X" ? "FI13" : nullptr;
  if (code == nullptr || !editor_.Switches.Active(code)) return;
  const int method = editor_.Switches.Parameter(code);
  if ((method < 142 || method > 145) && (method < 152 || method > 155)) return;
  const std::string target = formula_->RoleField("IV09");
  if (target == "F0" || editor_.DataTable().FindField(target) == nullptr) return;
  // Both flags are read before the conversion, as each load replaces the current attributes.
  const bool sourceDozen = editor_.LoadFieldAttributes(field).UseDOZ;
  const bool targetDozen = editor_.LoadFieldAttributes(target).UseDOZ;
  const bool always = method == 142 || method == 144 || method == 152 || method == 154;
  if (always || Trim(editor_.GetFieldText(target)).empty()) {
    // Created at the first need and kept, so later exits and DisplayHint use the same object.
    if (!sums_) sums_ = std::make_unique<SumTotals>(editor_);
    sums_->ConvertUnitsByTable(sourceDozen, targetDozen);
  }
  // The caller goes on with the invoice field, so its attributes are made current again.
  editor_.LoadFieldAttributes(field);
}

TariffHintStrip CellProcessor::DisplayHint() {
  if (!Global.Settings.On("ShowCCCodeNote") || Global.SumPassRunning) return {};
  std::string code;
  try {
    code = editor_.GetFieldText(formula_->RoleField("IV25"));
  } catch (const DbError&) {
    // A row whose tariff field cannot be read shows no hint.
  }
  const EntryParameters& params = formula_->Params;
  const std::string& ieType = Global.IEType;
  // An export is judged on its declaration date, any other type on the import date.
  TariffHintStrip strip =
      CollectTariffHintStrip(code, ieType, ieType == "E" ? params.DeclarationDate : params.ImportDate);
  // Controls gets its five entries whenever the tariff row was found, blank ones included, so this
  // test asks whether the code is known and not whether a control applies.
  if (ieType == "I" && !strip.Controls.empty()) {
    if (!sums_) sums_ = std::make_unique<SumTotals>(editor_);
    CheckInspectionMode8(*sums_, StripCodePunctuation(Trim(code)), strip.Mode, false);
  }
  return strip;
}

// Gathers recycling marks, controls, mode and notes for one tariff code. The two queries have
// separate error handling, so a failure of the first does not keep the second from running.
TariffHintStrip CollectTariffHintStrip(const std::string& rowCode, const std::string& ieType,
                                       TDateTime date) {
  TariffHintStrip strip;
  const std::string code = StripCodePunctuation(Trim(rowCode));
  if (code.empty()) return strip;
  std::string recovery, goods;
  try {
    Query q;
    q.SetSQL("Select * from `Recovery` Where (`CCCode` = :iCode)");
    q.ParamByName("iCode").SetAsString(code);
    q.Open();
    if (!q.IsEmpty()) {
      recovery = Trim(q.FieldByName("Recovery").AsString());
      goods = Trim(q.FieldByName("Goods").AsString());
      strip.Recovery = Trim(recovery + " " + goods);
    }
  } catch (const std::exception&) {
    // Without the recycling table the hint shows no recycling marks.
  }
  try {
    Query q;
    q.SetSQL("Select * from `CCCode` Where (`CCCode` = :iCode)");
    // A date of zero means none is known, and all periods of the code qualify. Otherwise the
    // period must contain the day, both ends included, with an empty EndDate as still open. The
    // date parameter below is bound under the same condition, since the text names it only then.
    if (date > 0) {
      q.AddSQL(" and (`StartDate` <= :iDate)");
      q.AddSQL(" and ((`EndDate` Is Null) or (:iDate <= `EndDate`))");
    }
    q.AddSQL("Order By `StartDate`");
    q.ParamByName("iCode").SetAsString(code);
    if (date > 0) q.ParamByName("iDate").SetValue(SQLDateValue(date));
    q.Open();
    // An unknown code still returns the recycling marks found above.
    if (q.IsEmpty()) return strip;
    const std::string side = ieType == "E" ? "ExportControl" : "ImportControl";
    // Blank controls are kept, so that entry i - 1 is control i.
    for (int i = 1; i <= 5; ++i)
      strip.Controls.push_back(Trim(q.FieldByName(side + std::to_string(i)).AsString()));
    strip.Mode = Trim(q.FieldByName("Mode").AsString());
    CollectTariffControlNotes(q, recovery, goods, 46, true, true, true, strip.Notes);
  } catch (const std::exception& error) {
    // The error is shown to the user, and the strip goes back with whatever was collected before
    // it.
    ShowMessageBox(LocalizeWording("開啟 CCCode 資料時發生錯誤(DisplayHint) !"_b5 + "\r\n" + error.what()),
                   mtError, mbOK);
  }
  return strip;
}

}  // namespace vyr
