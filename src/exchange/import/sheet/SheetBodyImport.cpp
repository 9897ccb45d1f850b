// The body rows of a sheet import: each selected source line appends a row
// of the body table, which the section's rules fill; items are numbered as
// their start fields are met, and the post-passes tidy the rows after the
// last line.
#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/readers/NLReader.h"
#include "exchange/import/sheet/SheetBodyRun.h"
#include "exchange/import/sheet/SheetSpecialLayouts.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// The letter picks the work table. The empty switch is cleared once it has been obeyed, so a
// second block of the same letter adds its rows to those of the first instead of wiping them.
void SheetReader::RunBodyBlock(char letter, const std::string& csvFile) {
  if (!context_.Import.Get(letter)) return;
  PointWorkTable(WorkTableOfLetter(letter));
  if (context_.Empty.Get(letter)) {
    work_->EmptyTable();
    context_.Empty.Set(letter, false);
  }
  ImportBodyLines(LoadSectionLines(csvFile), letter);
}

// Takes one rule's value through a fixed order of steps (fetch, replace, trim, condition, length,
// end and repeat tests) and then hands it to the writer of its kind. False ends the rules of this
// line; true goes on to the next rule, even when nothing was written. The rule must be an element
// of rules_ itself, not a copy, because its position is worked out from its address.
bool SheetReader::RunBodyRule(BodyRun& run, SheetRule& rule, const std::string& line) {
  const std::string name = SheetFieldName(rule.Target);
  // Heading columns of a CL file: a new key writes its cells as heading rows.
  if (settings_.BMarkFirst > 0 && rule.Column >= settings_.BMarkFirst && rule.Column <= settings_.BMarkLast) {
    // The heading rows of this key were written when the key first changed, so the rule counts as
    // done.
    if (run.SameKey) return true;
    std::vector<std::string> pieces;
    WrapTextBig5(GetCSVField(line, rule.Column), run.DescWidth > 0 ? run.DescWidth : 1, pieces, true, true,
                 false);
    // Each wrapped piece takes a row of its own, marked "B" in F1; a text wrapped into three
    // pieces fills three rows.
    for (const std::string& piece : pieces) {
      work_->Edit();
      SetImportCell(*work_, "F1", "B");
      SetImportCell(*work_, name, piece);
      NextSheetRow(*work_);
    }
    return true;
  }
  std::string value;
  // Column 0 stands for the rule's fixed text, which a blank line does not get; a positive column
  // is read from the reference file or the line, and a negative one is worked out as an
  // expression.
  if (rule.Column == 0)
    value = Trim(line).empty() ? std::string() : rule.Text;
  else if (rule.Column > 0)
    value = rule.FromReference ? LookupReferenceFile(reference_, rule.Column, line)
                               : GetCSVField(line, rule.Column);
  else
    value = ExpressionValue(run, rule, line);
  if (!rule.ReplaceFrom.empty()) value = ApplyDTXReplace(value, rule.ReplaceFrom, rule.ReplaceTo);
  value = TrimRight(value);
  // Only bars at the two ends are taken off: "||AB||" becomes "AB", while "A||B" stays as it is.
  if (Big5Find(value, "||") != std::string::npos) {
    if (value.starts_with("||")) value.erase(0, 2);
    if (value.size() >= 2 && value.ends_with("||")) value.resize(value.size() - 2);
  }
  // The padding lets positions 0 to 3 be read even when the rule's mode is empty or a single
  // letter.
  std::string mode = rule.Mode + "    ";
  if (!rule.Condition.empty()) {
    // With "5" the value is kept only if field 5 of the row is filled; with "N5" only if it is
    // empty. A condition that gives no number of at least 1 is passed over.
    const bool whenEmpty = rule.Condition[0] == 'N' || rule.Condition[0] == 'n';
    int tested = 0;
    if (ReadDTXInteger(whenEmpty ? rule.Condition.substr(1) : rule.Condition, tested) && tested >= 1) {
      const std::size_t index = static_cast<std::size_t>(&rule - rules_.data());
      const bool earlier = std::any_of(rules_.begin(), rules_.begin() + static_cast<std::ptrdiff_t>(index),
                                       [tested](const SheetRule& each) { return each.Target == tested; });
      // A rule testing its own field before any rule wrote it tests nothing;
      // an empty value then makes no heading row.
      if (tested != rule.Target || earlier) {
        if (SheetCellFilled(*work_, SheetFieldName(tested)) == whenEmpty) value.clear();
      } else if (!whenEmpty && Trim(value).empty() && mode[1] == 'B') {
        mode[1] = ' ';
      }
    }
  }
  // Lengths count bytes, not characters. The cut comes before the right alignment, so the aligned
  // text starts from a value that already fits.
  if (rule.MaxLength > 0 && static_cast<int>(value.size()) > rule.MaxLength)
    value = std::string(Big5SafeHead(value, static_cast<std::size_t>(rule.MaxLength)));
  if (rule.MaxLength > 0 && rule.OffsetFlags.find('R') != std::string::npos)
    value = SheetRightAligned(value, rule.MaxLength);
  // A ruled line in an item start field ends the import: at least seven characters, all '-' or all
  // 'v'. "-------" ends it, "------" is an ordinary value.
  if (settings_.AutoEnd && run.IsStartField(rule.Target) && value.size() > 6 &&
      (value.find_first_not_of('-') == std::string::npos ||
       value.find_first_not_of('v') == std::string::npos)) {
    // The rule line leaves no row: the line's row goes, continuation rows
    // an earlier rule wrote below it stay.
    if (work_->State() == DataSetState::Insert) {
      // A row still being inserted was never stored, so cancelling is enough; a stored one has to
      // be found again and deleted.
      work_->Cancel();
    } else {
      EditSheetRow(*work_, EnsureLineRow(run));
      work_->Delete();
    }
    // The false returned below ends only this line's rules; Stop is what makes ImportSelectedLines
    // leave its loop.
    run.Stop = true;
    return false;
  }
  // A 'K' in the fourth position drops a value equal to the last one remembered. Blanks are not
  // remembered, so in "A", "", "A" the second "A" is still dropped. The remembered value is shared
  // by all rules with this option.
  if (mode[3] == 'K') {
    if (value == repeatFilterValue_) return true;
    if (!Trim(value).empty()) repeatFilterValue_ = value;
  }
  const char kind = mode[0];
  run.Option = mode[1];
  // Upper and lower case can be different kinds: 'N' goes to the quantity writer, 'n' to the
  // number writer.
  switch (kind) {
    case 'N':
    case '!':
    case '#':
    case '?':
    case '@': RunQuantityKind(run, rule, value, kind, mode[1]); break;
    case 'C':
    case 'c':
    case 'S':
    case 'E':
    case 'L':
    case 'T': RunRangeKind(run, rule, value, kind); break;
    case 'R':
    case 'n': RunNumberKind(run, rule, value, kind); break;
    case 'F':
      NewItemCheck(run, rule, value);
      WriteRuleValue(run, rule, value, kind);
      break;
    case 'U': RunUnitKind(run, rule, value, mode[1]); break;
    case 'K': RunBlockTextKind(run, rule, value); break;
    case 'J': RunLocateKind(run, rule, value); break;
    case 'M': RunLocatedTextKind(run, rule, value); break;
    case 'A':
    case 'a':
    case 'B':
    case 'b':
    case 'I':
    case 'i':
    case 'P':
    case 'p':
    case 'Y':
    case 'y':
    case 'Z':
    case 'z': RunTextKind(run, rule, mode, value); break;
    // A blank or unknown kind writes the value as it came: no case option,
    // no wrap over rows, no item start.
    default: WriteRuleValue(run, rule, value, kind); break;
  }
  return true;
}

// Loads the field definitions of the run's body type, keyed by field number; the rules of the
// block find lengths, decimals and units there.
void SheetReader::ReadBodyFieldDefs(BodyRun& run) {
  Query defs(context_.WorkFolder);
  defs.SetSQL(
      "Select `FieldNo`, `FieldLength`, `Attribute`, `Decimal`, `UnitLength`, `UnitPosition`, "
      "`DefaultUnit` "
      "From `CB22D` Where `Type` = :Type");
  defs.ParamByName("Type").SetAsString(std::string(1, run.Type));
  defs.Open();
  for (defs.First(); !defs.Eof(); defs.Next()) {
    const int number = static_cast<int>(defs.Fields(0).AsInteger());
    // The first record of a field number wins; later ones are ignored.
    if (run.Fields.count(number) != 0) continue;
    SheetFieldDef def;
    def.FieldLength = static_cast<int>(defs.Fields(1).AsInteger());
    def.Attribute = Trim(defs.Fields(2).AsString());
    // -1 keeps "no decimals defined" apart from a defined 0.
    def.Decimal = defs.Fields(3).IsNull() ? -1 : static_cast<int>(defs.Fields(3).AsInteger());
    def.UnitLength = static_cast<int>(defs.Fields(4).AsInteger());
    def.UnitPosition = Trim(defs.Fields(5).AsString());
    def.DefaultUnit = Trim(defs.Fields(6).AsString());
    def.CurrentUnit = def.DefaultUnit;
    run.Fields[number] = def;
  }
}

// When values are collected, the first quantity or item-start rule runs
// first on every line, so a new item flushes the values of the one before.
void SheetReader::MoveItemStartRuleFirst(const BodyRun& run) {
  // A mode ending in '2' marks a collecting rule; without one the rules keep their order.
  const bool collecting = std::any_of(rules_.begin(), rules_.end(), [](const SheetRule& rule) {
    return !rule.Mode.empty() && rule.Mode.back() == '2';
  });
  if (!collecting) return;
  const auto first = std::find_if(rules_.begin(), rules_.end(), [&run](const SheetRule& rule) {
    return !rule.Mode.empty() && std::string("N@#!").find(rule.Mode[0]) != std::string::npos &&
           run.IsStartField(rule.Target);
  });
  // The other rules keep their order among themselves: A, B, N, C becomes N, A, B, C.
  if (first != rules_.end()) std::rotate(rules_.begin(), first, first + 1);
}

// Whether the line is read by the page, item and lead selections.
bool SheetReader::SelectBodyLine(BodyRun& run, const std::string& line, const std::string& seen) {
  // The lead test comes first, so a line with another lead can neither open nor close a page or an
  // item range. With LeadIdIncludeSpace a blank lead takes the last filled one: A, blank, B reads
  // as A, A, B.
  if (leadColumn_ > 0) {
    std::string lead = GetCSVField(line, leadColumn_);
    if (settings_.LeadIdIncludeSpace) {
      if (!Trim(lead).empty())
        run.LastLead = lead;
      else
        lead = run.LastLead;
    }
    if (lead != (settings_.UpperCase ? Big5UpperCase(leadValue_) : leadValue_)) return false;
  }
  if (!run.StartPage.empty() && Big5Find(seen, run.StartPage) != std::string::npos) run.PageOn = true;
  if (!run.PageOn) return false;
  // The line with the end mark is never read. Without a start mark reading goes on at the next
  // line; with one it waits for the next start mark.
  if (!run.EndPage.empty() && Big5Find(seen, run.EndPage) != std::string::npos) {
    run.PageOn = run.StartPage.empty();
    return false;
  }
  if (!run.StartItem.empty() && Big5Find(seen, run.StartItem) != std::string::npos) {
    run.ItemOn = true;
    run.ItemSkip = settings_.StartItemSkip;
  }
  if (!run.ItemOn) return false;
  // The count includes the line with the start mark: a skip of 1 passes over just that line, 0
  // reads it too.
  if (run.ItemSkip-- > 0) return false;
  // Unlike the page end, this switches reading off until a start mark is met, so without a start
  // mark the rest of the block is left out.
  if ((!run.EndItem.empty() && Big5Find(seen, run.EndItem) != std::string::npos) ||
      (!run.EndItem1.empty() && Big5Find(seen, run.EndItem1) != std::string::npos)) {
    run.ItemOn = false;
    return false;
  }
  return true;
}

// Prepares the run (role fields, definitions, widths, marks, reference keys) and then imports the
// lines inside one transaction. The work table must already be pointed at the body type's table.
void SheetReader::ImportBodyLines(const std::vector<std::string>& lines, char bodyType) {
  BodyRun run;
  run.Type = bodyType;
  run.Lines = lines;
  const RoleFieldNumbers& roles = Global.Roles;
  run.ItemField = roles.BodyField(bodyType == 'P' ? "PK00" : "IV00");
  run.Start1 = roles.BodyField(bodyType == 'P' ? "PK01" : "IV01");
  run.Start2 = bodyType == 'I' ? roles.BodyField("IV09") : std::string();
  run.DescField = roles.BodyField(bodyType == 'P' ? "PK02" : "IV03");
  run.DescField2 = bodyType == 'P' ? roles.BodyField("PK16") : std::string();
  // "nil" means not configured and keeps the role's field; an empty setting does replace it.
  if (settings_.ItemStart1 != "nil") run.Start1 = settings_.ItemStart1;
  if (settings_.ItemStart2 != "nil") run.Start2 = settings_.ItemStart2;
  ReadBodyFieldDefs(run);
  if (const Field* desc = run.DescField.empty() ? nullptr : work_->FindField(run.DescField))
    run.DescWidth = desc->Size();
  if (const Field* desc = run.DescField2.empty() ? nullptr : work_->FindField(run.DescField2))
    run.DescWidth2 = desc->Size();
  run.RowsBefore = work_->RecordCount();
  MoveItemStartRuleFirst(run);
  // A rule whose field the table lacks is named once and passed over.
  std::vector<bool> present(rules_.size());
  // The flags go by rule position, so the reordering above must come first and rules_ must keep
  // its order until the last line is done.
  for (std::size_t at = 0; at < rules_.size(); ++at) {
    present[at] = work_->FindField(SheetFieldName(rules_[at].Target)) != nullptr;
    if (!present[at] && (at == 0 || rules_[at - 1].Target != rules_[at].Target))
      ShowMessageBox("沒有定義 "_b5 + SheetFieldName(rules_[at].Target) + " 欄位 !"_b5, mtWarning, mbOK);
  }
  run.StartPage = Big5UpperCase(settings_.StartPageMark);
  run.EndPage = Big5UpperCase(settings_.EndPageMark);
  run.StartItem = Big5UpperCase(settings_.StartItemMark);
  run.EndItem = Big5UpperCase(settings_.EndItemMark);
  run.EndItem1 = Big5UpperCase(settings_.EndItemMark1);
  run.PageOn = run.StartPage.empty();
  run.ItemOn = run.StartItem.empty();
  // The reference keys come from columns 3 and 2 of the block's first line, whether or not that
  // line is selected for import.
  if (!lines.empty()) {
    reference_.Key1 = Trim(GetCSVField(lines[0], 3));
    reference_.Key2 = Trim(GetCSVField(lines[0], 2));
  }
  // One transaction for the block's rows: a failing step still keeps the
  // rows stored before it, as row-by-row writing would.
  auto db = work_->Db();
  db->StartTransaction();
  try {
    ImportSelectedLines(run, present);
  } catch (...) {
    db->Commit();
    throw;
  }
  db->Commit();
}

void SheetReader::ImportSelectedLines(BodyRun& run, const std::vector<bool>& present) {
  // A negative first line continues after the line where the block before stopped: reached 41,
  // start at 42.
  const int first = firstLine_ < 0 ? lastLineReached_ + 1 : firstLine_;
  run.LastIndex = lastLine_;
  // Lines are upper-cased for the page and item marks only.
  const bool marks = !(run.StartPage.empty() && run.EndPage.empty() && run.StartItem.empty() &&
                       run.EndItem.empty() && run.EndItem1.empty());
  // The body kind's bar counts over all source lines.
  const int lineCount = static_cast<int>(run.Lines.size());
  ReportNLProgress(run.Type, 0, lineCount);
  for (int index = first; index <= lastLine_; ++index) {
    ReportNLProgress(run.Type, std::min(index + 1, lineCount), lineCount);
    if (index >= static_cast<int>(run.Lines.size())) {
      lastLineReached_ = index;
      break;
    }
    run.Index = index;
    const std::string& raw = run.Lines[static_cast<std::size_t>(index)];
    // The marks are compared with the line as loaded, upper-cased.
    const std::string upper = settings_.UpperCase || !marks ? std::string() : Big5UpperCase(raw);
    const std::string line = SourceLine(raw, index);
    if (!SelectBodyLine(run, line, settings_.UpperCase ? raw : upper)) continue;
    // Counts the lines from here on whose rule columns are all empty. With a setting of 3, three
    // in a row end the import and two before a filled line do not, but two at the very end of the
    // text do.
    if (settings_.EndMarkBlankLines > 0) {
      int blank = 0;
      while (blank < settings_.EndMarkBlankLines && index + blank < static_cast<int>(run.Lines.size()) &&
             AllRuleColumnsEmpty(run.Lines[static_cast<std::size_t>(index + blank)]))
        ++blank;
      if (index + blank >= static_cast<int>(run.Lines.size()) && blank > 0) {
        lastLineReached_ = index;
        break;
      }
      if (blank == settings_.EndMarkBlankLines) break;
    }
    if (settings_.ItemSeparator > 0 && !Trim(GetCSVField(line, settings_.ItemSeparator)).empty())
      FlushSideLists(run);
    if (!settings_.EndMark.empty() && Big5Find(line, settings_.EndMark) != std::string::npos) {
      lastLineReached_ = index;
      break;
    }
    // The key is compared with that of the previous line to get this far: keys A, A, B, A write
    // headings for the first, third and fourth line.
    if (settings_.BMarkFirst > 0) {
      std::string key;
      for (int column = settings_.BMarkFirst; column <= settings_.BMarkLast; ++column)
        key += GetCSVField(line, column);
      run.SameKey = key == run.LastKey;
      run.LastKey = key;
    }
    // The row of the line before is posted before a new one is begun, and the per-line state is
    // reset with it.
    PostSheetRow(*work_);
    work_->Append();
    run.LineRow = 0;
    run.TakenFromNext = false;
    run.SkipRest = false;
    run.Found = false;
    for (std::size_t at = 0; at < rules_.size() && !run.SkipRest; ++at) {
      if (!present[at]) continue;
      try {
        if (!RunBodyRule(run, rules_[at], line)) break;
      } catch (const std::exception&) {
        // A value the column refuses is dropped; the import goes on.
      }
    }
    // Tested before FinishBodyLine, because the ruled line's own row is already gone.
    if (run.Stop) break;
    FinishBodyLine(run);
    if (index == lastLine_) lastLineReached_ = index;
  }
  // Reached however the loop ends, so an import cut short by an end mark is tidied as well.
  RunBodyPostPasses(run);
}

}  // namespace vyr
