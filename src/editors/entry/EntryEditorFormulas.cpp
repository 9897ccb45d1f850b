// The header/footer editor's work after an entry is typed: what the change
// implies, the values computed again from it, the declaration number, the
// entry's default formula and the post commands of the master form.
#include "editors/entry/EntryEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <string_view>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/ExchangeRates.h"
#include "common/declaration/ExportValues.h"
#include "common/declaration/ImportTaxDeposits.h"
#include "common/declaration/ImportValues.h"
#include "common/declaration/TariffNotes.h"
#include "common/declaration/Validators.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/printing/PrintPatterns.h"
#include "common/registry/Customers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryFieldMaps.h"
#include "common/text/Big5Text.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/RoundingModes.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "editors/entry/DepositAmounts.h"
#include "editors/entry/EntryConsequences.h"
#include "editors/entry/EntryEditorHelpers.h"
#include "editors/entry/EntryLeaving.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/FormulaLine.h"
#include "editors/entry/RegistryMirror.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Parts of a text between separators, the separator found on character
// boundaries only.
std::vector<std::string> SplitStatements(const std::string& text, const std::string& separator) {
  // Every separator cuts, so the result has one part more than there are separators: "a;;b" gives
  // "a", "" and "b", and an empty text gives one empty part. Callers have to skip blank parts
  // themselves.
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = Big5Find(text, separator); at != std::string::npos;
       at = Big5Find(text, separator, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

// The codes are indexes into the role array, not entry numbers, and nothing checks them against N.
// The guard on entryNo keeps a role that is unset (zero) from matching when no entry is current.
template <std::size_t N>
bool IsRoleOf(int entryNo, const std::array<int, N>& roles, std::initializer_list<int> codes) {
  if (entryNo <= 0) return false;
  return std::any_of(codes.begin(), codes.end(),
                     [&](int code) { return roles[static_cast<std::size_t>(code)] == entryNo; });
}

// The rate of the currency on the declaration date; empty when none is
// found or the rate table cannot be read, so the rate typed stays.
std::string RateOnDate(const std::string& dateText, const std::string& ieType, const std::string& currency) {
  try {
    return LookupExchangeRate(dateText, ieType, currency);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// Runs on the entry still in the memo, so CurrentEntryNo, Memo and LoadedValueLine must all belong
// to the same entry. Several steps compare the memo with LoadedValueLine to tell a real change
// from a mere visit.
void EntryEditor::RunConsequences() {
  const auto& ey = Global.Roles.EY;
  const auto& ez = Global.Roles.EZ;
  const std::string first = Memo.Lines.empty() ? std::string() : Trim(Memo.Lines[0]);
  if (CurrentEntryNo == RoleEntry(ez, 10)) ReadSayTotalUnitSwitch(first);
  ApplyInsuranceDefault(first);
  RecomputeValues();
  // Any one of the four parts rebuilds the whole number, since the join reads all of them again.
  if (IsRoleOf(CurrentEntryNo, ez, {48, 49, 50, 51})) JoinDeclarationNumber();
  MirrorEntryToRegistry(*entry_, CurrentEntryNo, Memo.Lines, customerShortName_);
  NoteContainersInRegistry();
  if (CurrentEntryNo == RoleEntry(ey, 41) && RoleEntry(ez, 2) > 0)
    MirrorEntryLineToColumn(*entry_, RoleEntry(ez, 2), CurrentEntryNo, "Stock");
  struct Column {
    int EntryNo;
    const char* Name;
  };
  // A form without role 62 still has its gross weight copied, from entry 16068.
  const int grossWeight = RoleEntry(ez, 62) > 0 ? RoleEntry(ez, 62) : 16068;
  // A role the form lacks is zero or less and its row is skipped. The update is tried for each
  // column separately, so a failing one does not keep the others from being written.
  for (const Column& column :
       {Column{RoleEntry(ez, 2), "Stock"}, Column{RoleEntry(ey, 47), "NetWeight"},
        Column{RoleEntry(ez, 66), "ContainerNo"}, Column{grossWeight, "GrossWeight"}}) {
    if (column.EntryNo <= 0 || column.EntryNo != CurrentEntryNo) continue;
    try {
      UpdateFileMgrField(column.Name, first, "");
    } catch (const std::exception&) {
      // A registry without the column keeps its row.
    }
  }
  // The flag is true only when the value line differs from the one loaded, so the callee can tell
  // an edit from an entry left as it was.
  PassTermAndCurrencyToItems(first, EditedValueLine(Memo.Lines) != LoadedValueLine);
  if (CurrentEntryNo == RoleEntry(ey, 83)) FillMandateRemarks();
  if (CurrentEntryNo == 21700 && EditedValueLine(Memo.Lines) != LoadedValueLine) SetTypeTDefaultUnit(first);
}

// Only "I" takes the import path; any other IEType is computed as an export. The date is read once
// from the entry of role 23 and handed on for the rate lookups.
void EntryEditor::RecomputeValues() {
  const std::string dateText = ReadEntryDateText(*entry_, RoleEntry(Global.Roles.EY, 23));
  if (Global.IEType != "I") {
    RecomputeExportValues(dateText);
    return;
  }
  RecomputeImportValues(dateText);
  // The deposits and taxes follow a changed deposit item.
  if (IsRoleOf(CurrentEntryNo, Global.Roles.ED, {11, 12, 23, 26, 29, 31, 33})) {
    // The import values are already saved at this point, so the taxes are worked out on current
    // figures. The refresh then reads the rows again, and the locate puts the table back on the
    // entry being edited.
    RecalcImportTaxes(*entry_);
    entry_->Refresh();
    entry_->Locate("EntryNo", {CurrentEntryNo});
    MarkChanged();
  }
}

// Everything passes through Global.ValueParams: load from the entries, replace the rates, convert
// the freight, compute, save. The order matters, because a load after the rate lookups would
// overwrite them and a save before the computing would store old values. An entry with none of the
// listed roles leaves both the parameters and the entries untouched.
void EntryEditor::RecomputeImportValues(const std::string& dateText) {
  const auto& ey = Global.Roles.EY;
  if (!IsRoleOf(CurrentEntryNo, ey,
                {0,  1,  2,  3,  9,  66, 24, 21, 25, 26, 27, 30, 32, 33, 34, 35, 37, 23, 61, 62,
                 63, 65, 67, 68, 69, 60, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 28, 81, 48}))
    return;
  LoadImportValueFields(entry_.get());
  // Role 23 holds the declaration date, so a new date calls for a new rate just as an edit of role
  // 0 does. An empty lookup result keeps the rate that was loaded, which may have been typed by
  // hand.
  if (IsRoleOf(CurrentEntryNo, ey, {0, 23})) {
    const std::string rate = RateOnDate(dateText, "I", Global.ValueParams.Currency);
    if (!rate.empty()) Global.ValueParams.ExchangeRate = rate;
  }
  // The bill's currency has its own rate, looked up on the same date and under the same rule for
  // an empty result.
  if (IsRoleOf(CurrentEntryNo, ey, {34, 23})) {
    const std::string rate = RateOnDate(dateText, "I", Global.ValueParams.BLCurrency);
    if (!rate.empty()) Global.ValueParams.BLRate = rate;
  }
  // Comes after both lookups because the conversion is given the parameters with the rates just
  // set. The last argument singles out an edit of role 0 from the other three cases.
  if (IsRoleOf(CurrentEntryNo, ey, {23, 0, 33, 34}))
    ConvertBLFreight(Global.ValueParams, ReadEntryField(*entry_, RoleEntry(ey, 97)),
                     CurrentEntryNo == RoleEntry(ey, 0));
  ComputeImportValues(false);
  // An active FI06 with field number 300 or 310 turns off the last flag of the save; in every
  // other case that flag is true.
  const FieldDefNo fi06 = GetFieldDefNo("FI06");
  const bool exact = IsFormulaActive(fi06.DoIt, "FI06") && (fi06.FieldNo == 300 || fi06.FieldNo == 310);
  SaveImportValueFields(entry_.get(), {}, false, !exact);
  MarkChanged();
}

// The export counterpart goes through the same Global.ValueParams in the same order: load, rate,
// compute, save. It has one rate lookup and no freight conversion.
void EntryEditor::RecomputeExportValues(const std::string& dateText) {
  const auto& ey = Global.Roles.EY;
  if (!IsRoleOf(CurrentEntryNo, ey,
                {0, 1, 2, 3, 24, 5, 4, 21, 25, 26, 27, 9, 10, 31, 60, 61, 62, 29, 48, 23}))
    return;
  // A change to "D5" sets the entry of role 92 to "N". The comparison with the loaded line limits
  // this to the moment of the change, so a value typed there later survives another visit to this
  // entry. It is written before the load, which then works on a table that already holds it.
  if (CurrentEntryNo == RoleEntry(ey, 27) && Trim(EditedValueLine(Memo.Lines)) == "D5" &&
      EditedValueLine(Memo.Lines) != LoadedValueLine && RoleEntry(ey, 92) > 0)
    WriteEntryField(*entry_, RoleEntry(ey, 92), "N");
  LoadExportValueFields(entry_.get());
  if (IsRoleOf(CurrentEntryNo, ey, {0, 23})) {
    const std::string rate = RateOnDate(dateText, "E", Global.ValueParams.Currency);
    if (!rate.empty()) Global.ValueParams.ExchangeRate = rate;
  }
  // NoAutoCompute skips only the computing. A rate found above is still saved with the other
  // fields.
  if (!Global.ValueParams.NoAutoCompute) ComputeExportFOB(false);
  SaveExportValueFields(entry_.get());
  MarkChanged();
}

// A part whose role the form lacks counts as empty, so the number is joined from whatever parts
// exist. It goes to the registry first and then to the entry of role 39; a failing registry does
// not stop the second write.
void EntryEditor::JoinDeclarationNumber() {
  const auto& ez = Global.Roles.EZ;
  auto part = [](int entryNo) { return entryNo > 0 ? ReadWorkEntryField(entryNo) : std::string(); };
  const std::string number = JoinDeclarationNo(part(RoleEntry(ez, 48)), part(RoleEntry(ez, 49)),
                                               part(RoleEntry(ez, 50)), part(RoleEntry(ez, 51)));
  try {
    UpdateFileMgrAppNo("Original", number);
  } catch (const std::exception&) {
    // The registry keeps its number when its row cannot be written.
  }
  const int declNo = RoleEntry(Global.Roles.EY, 39);
  if (declNo <= 0 || !EntryTable()) return;
  std::vector<std::string> stored;
  // The stored lines are read first because the number is put through the mask they may hold. If
  // the entry has no row yet, the lines start out empty.
  if (entry_->Locate("EntryNo", {declNo})) stored = TextToLines(entry_->FieldByName("Data").AsString());
  PutValueThroughMask(stored, number, false);
  WriteEntryField(*entry_, declNo, LinesToText(stored));
}

// Statements without the E command are inserted at the caret and run there; those with it go in
// front of the first line and run from its start. Both work directly on Memo.Lines, so each
// statement sees what the one before it left.
void EntryEditor::RunEntryDefaultFormula() {
  if (Trim(EntryFormular).empty()) return;
  // Set before any statement runs, because WindowState is handed to each formula run and has to
  // name the entry being filled.
  WindowState.EditedEntryNo = CurrentEntryNo;
  Memo.Changed = true;
  // Each statement is put in and run once.
  for (const std::string& statement : SplitStatements(EntryFormular, ";")) {
    // Blank parts come from a closing or doubled ";". The split takes every ";" as a separator,
    // also one inside a formula.
    if (Trim(statement).empty()) continue;
    if (Big5Find(statement, "//E") == std::string::npos) {
      if (Memo.Lines.empty()) Memo.Lines.emplace_back();
      Memo.ClampCaret();
      // The run may add, remove or rewrite lines, so the caret's place is remembered now and
      // restored afterwards. The clamp just before makes it a valid index into Memo.Lines.
      const MemoCaret at = Memo.Caret;
      std::string& line = Memo.Lines[static_cast<std::size_t>(at.Row)];
      // The text around the caret stays: with "AB" and the caret at column 1, a statement X makes
      // the line "AXB". The run below therefore starts at the same column.
      line.insert(static_cast<std::size_t>(at.Col), statement);
      // The block pass works on a copy, and the line is replaced only if it reports success. The
      // reference must not be used after the next call, which can change the vector it points
      // into.
      std::string rewritten = line;
      if (RunEntryFormularBlock(rewritten)) line = rewritten;
      RunEntryFormularLine(at.Row, at.Col, Memo.Lines, &WindowState);
      while (Memo.Lines.size() > 2 && Trim(Memo.Lines.back()).empty()) Memo.Lines.pop_back();
      // The old position may now lie beyond the lines that remain, hence the clamp at the end of
      // this branch.
      Memo.Caret = at;
      if (Memo.Lines.size() == 1 && Trim(Memo.Lines[0]).empty()) Memo.Caret = MemoCaret{};
      // A first line with "^_", blanks outside quotes ignored, is a mask with the value on the
      // second line. The value is then fitted to the mask, and only the value line is put back.
      if (Memo.Lines.size() >= 2 &&
          Big5Find(RemoveUnquotedBlanks(Memo.Lines[0]), "^_") != std::string::npos) {
        std::string mask = Memo.Lines[0];
        std::string value = Memo.Lines[1];
        if (FillValueIntoMask(CurrentEntryNo, mask, value)) Memo.Lines[1] = value;
      }
      Memo.ClampCaret();
    } else {
      // The statement needs the start of the first line, so text already there is pushed behind it
      // instead of being replaced.
      if (Memo.Lines.empty())
        Memo.Lines.push_back(statement);
      else
        Memo.Lines[0] = statement + Memo.Lines[0];
      RunEntryFormularLine(0, 0, Memo.Lines, &WindowState);
      Memo.Caret = MemoCaret{};
      // The memo does not yet show the amount stored in the entry, so it is loaded again for this
      // one formula.
      if (Big5Find(statement, "//E<進口押款金額>"_b5) != std::string::npos) ShowDepositAmount();
    }
  }
}

// Replaces the whole memo with the stored value, but only for a deposit entry; for others the memo
// stays as it is. The refresh comes first so that rows written through another table are seen.
void EntryEditor::ShowDepositAmount() {
  if (!EntryTable()) return;
  entry_->Refresh();
  if (!IsDepositEntry(CurrentEntryNo)) return;
  Memo.Lines = TextToLines(ReadEntryField(*entry_, CurrentEntryNo));
  Memo.Caret = MemoCaret{};
}

// Runs only the line the caret is on, and from column 0 wherever the caret stands in it. A line
// without a formula marker returns before Memo.Changed is set, so it does not count as an edit.
void EntryEditor::ExecuteEditAreaFormula() {
  if (Memo.Lines.empty()) return;
  Memo.ClampCaret();
  std::string& line = Memo.Lines[static_cast<std::size_t>(Memo.Caret.Row)];
  if (Big5Find(line, "//") == std::string::npos) return;
  std::string rewritten = line;
  if (RunEntryFormularBlock(rewritten)) line = rewritten;
  Memo.Changed = true;
  WindowState.EditedEntryNo = CurrentEntryNo;
  RunEntryFormularLine(Memo.Caret.Row, 0, Memo.Lines, &WindowState);
  Memo.ClampCaret();
}

// In the normal mode the whole default formula is worked through as commands. In T2 mode only the
// part after the T2 marker counts, up to the next double slash, and it is run as a To command.
void EntryEditor::RunEntryPostCommands(bool t2Mode) {
  if (formula::IsSuspendedEntry(CurrentEntryNo) || !EntryTable()) return;
  std::string text = EntryFormular;
  if (t2Mode) {
    const std::size_t at = Big5Find(UpperText(text), "//T2");
    if (at == std::string::npos) return;
    std::string rest = text.substr(at + 4);
    // Without a further double slash the find gives npos, and the substr keeps the whole rest.
    rest = rest.substr(0, Big5Find(rest, "//"));
    text = "//To" + rest;
  }
  // Formulas stay off while the commands write into other entries, and are switched on again once
  // the loop is over.
  FormulasEnabled = false;
  std::string block = text;
  if (RunEntryFormularBlock(block)) text = block;
  // The command markers are matched as unbroken text, so blanks have to go first. This also takes
  // the blanks out of the commands' arguments, such as the pattern of F.
  text = RemoveAllOf(text, " ");
  // The loop ends only when no marker is left or a command returns false. So every path of
  // RunPostCommand that returns true must have removed something from the text, or the same
  // command would run forever.
  while (Big5Find(text, "//") != std::string::npos && RunPostCommand(text)) {
  }
  FormulasEnabled = true;
}

// One command of the post text; false when none was carried out, which ends
// the loop.
bool EntryEditor::RunPostCommand(std::string& text) {
  // Positions found in this copy are used to cut the original text, which relies on upper-casing
  // keeping the byte length. The commands are tried in the order of the tests below, not in the
  // order they stand in the text: a To further back runs before an F in front of it.
  const std::string upper = UpperText(text);
  if (const std::size_t at = Big5Find(upper, "//TO"); at != std::string::npos) {
    const std::size_t open = Big5Find(text, "<", at);
    const std::size_t close = open == std::string::npos ? open : Big5Find(text, ">", open);
    if (close == std::string::npos) {
      // With no closing bracket only the four bytes of the marker go, so the loop can get on with
      // what follows.
      text.erase(at, 4);
      return true;
    }
    // The reference is read as the copy commands read it: line, position,
    // length, joining, a width or wrap and a "?S"/"?Z" format.
    formula::ReferenceOptions reference;
    double width = 0;
    std::size_t end = 0;
    const int target = formula::ParseEntryReference(text, open, end, width, reference);
    char option = 0;
    std::string inner = text.substr(open + 1, close - open - 1);
    // The options stand between dots before any "[[". For 123.u the parts are "123" and "u", which
    // sets the option to 'u'; if several parts begin with one of the letters, the last one wins.
    inner = inner.substr(0, Big5Find(inner, "[["));
    for (const std::string& part : SplitStatements(inner, ".")) {
      const std::string item = Trim(part);
      if (!item.empty() && std::string_view("UuTtVv").find(item[0]) != std::string::npos) option = item[0];
    }
    // Removed before the early returns below, each of which reports true and so needs the text to
    // have become shorter.
    text.erase(at, close + 1 - at);
    if (target <= 0) return true;
    std::vector<std::string> none;
    // The shaping functions work on a FormulaLine, so the memo's lines are copied into one. All
    // changes below are made to that copy and the memo keeps its text.
    formula::FormulaLine shaped(none);
    shaped.WorkList = Memo.Lines;
    std::vector<std::string>& lines = shaped.WorkList;
    // A mask line belongs to this entry alone and is not copied to the target.
    if (!lines.empty() && Big5Find(lines[0], "^") != std::string::npos) lines.erase(lines.begin());
    shaped.Ref = reference;
    // A width takes precedence over a wrap, and the remaining reference options apply only when
    // neither is given.
    if (width != 0) {
      // The width is rounded, and a negative one becomes zero. The resize then gives every line
      // exactly that many bytes: at width 6, "ABC" becomes "ABC" and three blanks.
      const std::size_t w = static_cast<std::size_t>(std::max<long>(std::lround(width), 0));
      for (std::string& line : lines) {
        line = std::string(Big5SafeHead(line, w));
        line.resize(w, ' ');
      }
    } else if (reference.Wrap > 0) {
      WrapLinesBig5(lines, reference.Wrap, false);
    } else {
      bool produced = false;
      formula::ApplyReferenceOptions(shaped, produced);
    }
    // An option looks only at the first line and needs a number above zero there. Otherwise the
    // lines are copied as they are.
    if (option != 0 && !lines.empty()) {
      std::string prefix;
      std::string unit;
      double number = 0;
      SplitNumberText(Trim(lines[0]), prefix, number, unit);
      if (number > 0) {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(option)));
        // A small letter fills only an empty target, while a capital overwrites. Returning true
        // here drops the command and goes on with the next.
        if (std::islower(static_cast<unsigned char>(option)) &&
            !Trim(ReadEntryField(*entry_, target)).empty())
          return true;
        // U and T start from the unit after the number, or from the text before it when there is
        // none. V replaces that with the number itself, and T then looks the unit up in the Unit
        // table, keeping it if no row is found.
        std::string value = unit.empty() ? Trim(prefix) : unit;
        if (kind == 'V') value = NumberToTextByMode(0, true, number);
        if (kind == 'T') {
          try {
            Query units;
            units.SetSQL("Select `NewUnit` From `Unit` Where `OldUnit` = :Unit");
            units.ParamByName("Unit").SetAsString(value);
            units.Open();
            if (!units.IsEmpty()) value = units.FieldByName("NewUnit").AsString();
          } catch (const std::exception&) {
            // Without the unit table the unit stays.
          }
        }
        if (kind == 'U' || kind == 'T' || kind == 'V') lines = {value};
      }
    }
    WriteEntryField(*entry_, target, LinesToText(lines));
    MarkChanged();
    // The registry is written after the entry, and only when the target has a column there; it
    // receives just the first line.
    const std::string column = EntryNoToFileMgrField(target, Global.IEType).Column;
    if (!column.empty()) {
      try {
        UpdateFileMgrField(column, lines.empty() ? std::string() : Trim(lines[0]), "");
      } catch (const std::exception&) {
        // The registry is a copy; its errors do not stop the command.
      }
    }
    return true;
  }
  if (Big5Find(text, "//E<出口報單特殊申報"_b5) != std::string::npos) {
    // This runs the entry's whole default formula and takes nothing out of the text. Returning
    // false is what keeps the loop from starting it over and over.
    RunEntryDefaultFormula();
    return false;
  }
  if (Big5Find(text, "//G<空運提單檢查碼>"_b5) != std::string::npos) {
    const std::string value = Trim(EditedValueLine(Memo.Lines));
    const std::string message = CheckMasterBLNo(value, MainCodeTables());
    const std::size_t proposal = Big5Find(message, "檢查碼應為"_b5);
    // The searched words take ten bytes in Big5, so offset 11 steps over them and one byte more to
    // the proposed check character. It is appended to the typed value; a message without a
    // proposal is shown as a warning.
    if (proposal != std::string::npos && proposal + 11 < message.size()) {
      WriteEntryField(*entry_, CurrentEntryNo, value + message[proposal + 11]);
      MarkChanged();
    } else if (!message.empty()) {
      ShowMessageBox(message, mtWarning, mbOK);
    }
    return false;
  }
  if (Big5Find(text, "//G<報驗申請書檢查碼>"_b5) != std::string::npos) {
    const std::string value = Trim(EditedValueLine(Memo.Lines));
    // Only 11 to 13 characters are accepted. The result has 14, so a number already completed is
    // left alone on the next run.
    if (value.size() > 10 && value.size() <= 13) {
      // Shorter values are filled up with zeros on the right: 11 characters gain two, 12 gain one,
      // and the cut drops the surplus.
      const std::string digits = (value + "00").substr(0, 13);
      int sum = 0;
      for (std::size_t i = 0; i < digits.size(); ++i) {
        const unsigned char c =
            static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(digits[i])));
        // Digits count as themselves, letters as 1 for A to 26 for Z, and other characters as 0.
        // The weights fall from 13 for the first character to 1 for the last.
        const int worth = std::isdigit(c) ? c - '0' : (c >= 'A' && c <= 'Z') ? c - 'A' + 1 : 0;
        sum += worth * static_cast<int>(13 - i);
      }
      // The remainder by 13 can be 10, 11 or 12, and the second modulo brings it to one digit. For
      // A2 followed by zeros the sum is 1*13 + 2*12 = 37, the remainder is 11 and the check digit
      // is 1.
      WriteEntryField(*entry_, CurrentEntryNo, digits + std::to_string(sum % 13 % 10));
      MarkChanged();
    }
    return false;
  }
  if (const std::size_t at = Big5Find(upper, "//F("); at != std::string::npos) {
    const std::size_t close = Big5Find(text, ")", at);
    if (close == std::string::npos) {
      text.erase(at, 4);
      return true;
    }
    // Taken from the original text, not the upper-cased copy, so the pattern keeps its letter
    // case.
    const std::string pattern = text.substr(at + 4, close - at - 4);
    text.erase(at, close + 1 - at);
    // Formats the lines stored in the entry, not those in the memo. Blank lines are kept so the
    // others hold their places.
    std::vector<std::string> lines = TextToLines(ReadEntryField(*entry_, CurrentEntryNo));
    for (std::string& line : lines) {
      if (Trim(line).empty()) continue;
      std::string formatted;
      FormatFieldByPattern(Trim(line), pattern, formatted);
      line = formatted;
    }
    WriteEntryField(*entry_, CurrentEntryNo, LinesToText(lines));
    MarkChanged();
    return true;
  }
  if (const std::size_t at = Big5Find(text, "//K{"); at != std::string::npos) {
    const std::size_t close = Big5Find(text, "}", at);
    if (close == std::string::npos) {
      text.erase(at, 4);
      return true;
    }
    std::vector<std::string> lines;
    // The braces name a block memo that lists one entry number per line. The row of each is
    // deleted; text that is no number becomes 0 and is passed over, as is a number without a row.
    if (ReadBlockMemo(text.substr(at + 4, close - at - 4), lines)) {
      for (const std::string& line : lines) {
        const int doomed = TextToIntDef(Trim(line), 0);
        if (doomed > 0 && entry_->Locate("EntryNo", {doomed})) {
          entry_->Delete();
          MarkChanged();
        }
      }
    }
    text.erase(at, close + 1 - at);
    return true;
  }
  if (const std::size_t at = Big5Find(upper, "//G"); at != std::string::npos) {
    const std::size_t to = Big5Find(upper, ">TO<", at);
    // A G command without a target is not handled here and ends the loop. The two check-digit
    // forms also begin with G, so they have to be tested before this.
    if (to == std::string::npos) return false;
    const std::size_t close = Big5Find(text, ">", to + 4);
    if (close == std::string::npos) {
      text.erase(at, 3);
      return true;
    }
    // In //G<X>To<123> the ">" before To is at 5, so the number starts at 9 and the target is 123.
    const int target = TextToIntDef(text.substr(to + 4, close - to - 4), 0);
    // The value is what the text up to the formula's ">" gives on a line of
    // its own (the words before the formula name a remark); the memo stays.
    std::vector<std::string> lines{text.substr(0, to + 1)};
    text.erase(0, close + 1);
    if (target <= 0) return true;
    RunEntryFormularLine(0, 0, lines, &WindowState);
    // A result that still holds a formula marker was not resolved, and the target gets an empty
    // value instead of the formula's text.
    const std::string value = lines.empty() || Big5Find(lines[0], "//") != std::string::npos ? "" : lines[0];
    std::string stored = value;
    // The entry of role 90 holds several remarks, so the value is merged into its lines. Any other
    // target is overwritten.
    if (target == RoleEntry(Global.Roles.EY, 90)) {
      std::vector<std::string> remarks;
      if (entry_->Locate("EntryNo", {target})) remarks = TextToLines(entry_->FieldByName("Data").AsString());
      stored = LinesToText(PutRemarkLine(std::move(remarks), value));
    }
    WriteEntryField(*entry_, target, stored);
    MarkChanged();
    return true;
  }
  return false;
}

}  // namespace vyr
