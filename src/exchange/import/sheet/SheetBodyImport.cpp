// The body rows of a sheet import: each selected source line appends a row
// of the body table, which the section's rules fill; items are numbered as
// their start fields are met, and the post-passes tidy the rows after the
// last line.
#include <algorithm>
#include <cmath>
#include <map>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyRoutines.h"
#include "common/db/BodyRowCleanup.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/sheet/SheetReader.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// What the body import needs of a field's definition in CB22D.
struct SheetFieldDef {
  int FieldLength = 0;
  std::string Attribute;
  int Decimal = -1;
  int UnitLength = 0;
  std::string UnitPosition;
  std::string DefaultUnit;
};

namespace {

std::string FieldOf(int number) { return "F" + std::to_string(number); }

std::string RightAlignedInField(const std::string& text, int width) {
  const std::string trimmed = Trim(text);
  if (width <= 0 || static_cast<int>(trimmed.size()) >= width) return trimmed;
  return std::string(width - trimmed.size(), ' ') + trimmed;
}

// The quantity in the field's text form: the number by the field's decimals
// right-aligned in its width, the unit after it when it stands right.
std::string FormatFieldQuantity(const SheetFieldDef& def, const std::string& prefix, const std::string& unit,
                                double number) {
  const bool unitRight = def.UnitPosition == "R";
  const int width = def.FieldLength - (unitRight ? def.UnitLength : 0);
  std::string text = QuantityToText(prefix, unit, def.Decimal, number, width > 0 ? width : -1, false, "");
  if (!unit.empty() && unitRight)
    text += std::string(Big5SafeHead(unit, static_cast<std::size_t>(def.UnitLength)));
  return text;
}

bool ReadCartonNumber(const std::string& text, long long& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 15)
    return false;
  number = std::stoll(text);
  return true;
}

// A carton range as the C and c kinds write it (blanks removed, "~" as "-").
std::string CartonRangeText(std::string value, bool normalise) {
  value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
  std::replace(value.begin(), value.end(), '~', '-');
  const std::size_t dash = value.find('-');
  long long low = 0, high = 0;
  if (dash == std::string::npos) {
    if (normalise && ReadCartonNumber(value, low)) return std::to_string(low);
    return value;
  }
  const std::string first = value.substr(0, dash), last = value.substr(dash + 1);
  if (normalise) {
    if (!ReadCartonNumber(first, low) || !ReadCartonNumber(last, high)) return value;
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
  }
  return first == last ? first : value;
}

bool RowIsEmpty(DataSet& table) {
  for (int at = 0; at < table.FieldCount(); ++at)
    if (!Trim(table.Fields(at).AsString()).empty()) return false;
  return true;
}

}  // namespace

bool SheetKindIsBuilt(char kind) {
  static const std::string kBuilt = " AaBbIiFPpRN!#CcSELT";
  return kBuilt.find(kind) != std::string::npos;
}

struct SheetReader::BodyRun {
  char Type = 'I';
  std::string ItemField, Start1, Start2;
  std::map<int, SheetFieldDef> Fields;
  int ItemCounter = 0;
  bool Stop = false;
  bool SkipRest = false;
  int RowsBefore = 0;
  std::string LastLead;
  std::string LastCarton;
  bool IsStartField(int target) const {
    const std::string name = FieldOf(target);
    return (!Start1.empty() && name == Start1) || (!Start2.empty() && name == Start2);
  }
};

void SheetReader::RunBodyBlock(char letter, const std::string& csvFile) {
  if (!context_.Import.Get(letter)) return;
  PointWorkTable(WorkTableOfLetter(letter));
  if (context_.Empty.Get(letter)) {
    work_->EmptyTable();
    context_.Empty.Set(letter, false);
  }
  ImportBodyLines(LoadSectionLines(csvFile), letter);
}

void SheetReader::NewItemCheck(BodyRun& run, const SheetRule& rule, const std::string& value) {
  if (Trim(value).empty() || !settings_.SetToItemNo || run.ItemField.empty()) return;
  if (!run.IsStartField(rule.Target) && value != "NewItem") return;
  if (!Trim(ImportCellText(*work_, run.ItemField)).empty()) return;
  ++run.ItemCounter;
  const Field* item = work_->FindField(run.ItemField);
  SetImportCell(*work_, run.ItemField,
                RightAlignedInField(std::to_string(run.ItemCounter), item ? item->Size() : 0));
  for (SheetRule& each : rules_)
    if (each.JoinTarget == RoleFieldNumber(run.ItemField)) each.JoinPending = true;
}

void SheetReader::WriteRuleValue(BodyRun& run, const SheetRule& rule, std::string value, char kind) {
  if (Trim(value).empty()) return;
  if (value == "[空白]"_b5) value.clear();
  // A line break inside a cell is a blank in a body field.
  for (char& c : value)
    if (c == kCsvCellBreak) c = ' ';
  value = TrimRight(value);
  const std::string name = FieldOf(rule.Target);
  const SheetFieldDef& def = run.Fields[rule.Target];
  const bool wraps = !def.Attribute.empty() &&
                     std::string("ACLTWX").find(def.Attribute[0]) != std::string::npos &&
                     std::string("ABIYZabiyz").find(kind) != std::string::npos;
  if (wraps && def.FieldLength > 0 && static_cast<int>(value.size()) > def.FieldLength) {
    std::vector<std::string> pieces;
    WrapTextBig5(value, def.FieldLength, pieces, true, true, false);
    const int home = work_->RecNo();
    for (std::size_t at = 0; at < pieces.size(); ++at) {
      if (at > 0) {
        work_->Post();
        work_->Next();
        if (work_->Eof())
          work_->Append();
        else
          work_->Edit();
      }
      SetImportCell(*work_, name, pieces[at]);
    }
    work_->Post();
    work_->SetRecNo(home);
    work_->Edit();
    return;
  }
  SetImportCell(*work_, name, value);
}

bool SheetReader::RunBodyRule(BodyRun& run, SheetRule& rule, const std::string& line) {
  std::string value;
  if (rule.Column == 0) {
    value = Trim(line).empty() ? std::string() : rule.Text;
  } else if (rule.Column > 0) {
    value = GetCSVField(line, rule.Column);
  } else {
    std::vector<MixPart> parts;
    std::string error;
    ParseMixExpression(rule.Expression, parts, error);
    for (const MixPart& part : parts) {
      if (part.Column < 0) {
        value += part.Text;
        continue;
      }
      std::string cell = Trim(GetCSVField(line, part.Column));
      if (part.From > 0 && part.Length >= 0) cell = SliceColumns(cell, part.From, part.Length);
      if (part.Text == "W" && part.Width > static_cast<int>(cell.size()))
        cell.append(part.Width - cell.size(), ' ');
      value += cell;
    }
  }
  if (!rule.ReplaceFrom.empty()) value = ApplyDTXReplace(value, rule.ReplaceFrom, rule.ReplaceTo);
  value = TrimRight(value);
  if (value.starts_with("||")) value.erase(0, 2);
  if (value.size() >= 2 && value.ends_with("||")) value.resize(value.size() - 2);
  if (!rule.Condition.empty()) {
    const bool whenEmpty = rule.Condition[0] == 'N' || rule.Condition[0] == 'n';
    int tested = 0;
    if (ReadDTXInteger(whenEmpty ? rule.Condition.substr(1) : rule.Condition, tested) && tested >= 1) {
      const std::size_t index = static_cast<std::size_t>(&rule - rules_.data());
      const bool earlier = std::any_of(rules_.begin(), rules_.begin() + static_cast<std::ptrdiff_t>(index),
                                       [tested](const SheetRule& each) { return each.Target == tested; });
      // A rule testing its own field before any rule wrote it tests nothing.
      if (tested != rule.Target || earlier) {
        const bool filled = !Trim(ImportCellText(*work_, FieldOf(tested))).empty();
        if (filled == whenEmpty) value.clear();
      }
    }
  }
  if (rule.MaxLength > 0 && static_cast<int>(value.size()) > rule.MaxLength)
    value = std::string(Big5SafeHead(value, static_cast<std::size_t>(rule.MaxLength)));
  if (rule.MaxLength > 0 && rule.OffsetFlags.find('R') != std::string::npos)
    value = RightAlignedInField(value, rule.MaxLength);
  if (settings_.AutoEnd && run.IsStartField(rule.Target) && value.size() > 6 &&
      (value.find_first_not_of('-') == std::string::npos ||
       value.find_first_not_of('v') == std::string::npos)) {
    work_->Cancel();
    run.Stop = true;
    return false;
  }
  const std::string mode = rule.Mode + "    ";
  if (mode[3] == 'K') {
    if (value == repeatFilterValue_) return true;
    if (!Trim(value).empty()) repeatFilterValue_ = value;
  }
  char kind = mode[0];
  const char option = mode[1];
  if (kind == 'P' || kind == 'p') {
    const std::size_t found = Big5Find(value, rule.Text);
    if (rule.Text.empty() || found == std::string::npos) return true;
    value = Trim(value.substr(found + rule.Text.size()));
    if (kind == 'P') run.SkipRest = true;
    kind = 'A';
  }
  const std::string name = FieldOf(rule.Target);
  const SheetFieldDef& def = run.Fields[rule.Target];
  if (kind == 'F') {
    NewItemCheck(run, rule, value);
    WriteRuleValue(run, rule, value, kind);
    return true;
  }
  if (kind == 'R') {
    std::string prefix, unit;
    double number = 0;
    SplitNumberTextEx(value, prefix, number, unit, true, false, true);
    value = number != 0 ? RightAlignedInField(std::to_string(std::llround(number)), def.FieldLength)
                        : std::string();
    NewItemCheck(run, rule, value);
    WriteRuleValue(run, rule, value, kind);
    return true;
  }
  if (kind == 'N' || kind == '!' || kind == '#') {
    std::string prefix, unit;
    double number = 0;
    SplitNumberTextEx(value, prefix, number, unit, false, false, true);
    std::string bare = unit;
    bare.erase(std::remove(bare.begin(), bare.end(), ','), bare.end());
    long long ignored = 0;
    if (ReadCartonNumber(bare, ignored)) unit.clear();
    if (unit.empty()) unit = def.DefaultUnit;
    if (kind != 'N') prefix = std::string(1, kind);
    value = number == 0 ? std::string() : FormatFieldQuantity(def, prefix, unit, number);
    NewItemCheck(run, rule, value);
    WriteRuleValue(run, rule, value, kind);
    return true;
  }
  if (kind == 'C' || kind == 'c') {
    value = RightAlignedInField(CartonRangeText(value, kind == 'c'), def.FieldLength);
    if (!Trim(value).empty()) {
      if (!settings_.SameCarton && value == run.LastCarton) return true;
      run.LastCarton = value;
    }
    NewItemCheck(run, rule, value);
    WriteRuleValue(run, rule, value, kind);
    return true;
  }
  if (kind == 'S') {
    value = RightAlignedInField(value, def.FieldLength);
    NewItemCheck(run, rule, value);
    WriteRuleValue(run, rule, value, kind);
    return true;
  }
  if (kind == 'E' || kind == 'L' || kind == 'T') {
    const std::string current = Trim(ImportCellText(*work_, name));
    std::string start = current, end = Trim(value);
    if (kind != 'E') {
      if (end.empty() || current.empty()) return true;
      const std::size_t dash = current.find('-');
      start = Trim(current.substr(0, dash));
      std::string last = dash == std::string::npos ? std::string() : Trim(current.substr(dash + 1));
      if (!start.empty()) start = kind == 'L' ? end + start : start + end;
      if (!last.empty()) last = kind == 'L' ? end + last : last + end;
      end = last;
    }
    std::string range = !start.empty() && !end.empty()
                            ? (settings_.StartDashEnd || start != end ? start + "-" + end : start)
                        : start.empty() ? end
                                        : start;
    value = RightAlignedInField(range, def.FieldLength);
    if (kind == 'E' && !Trim(value).empty()) {
      if (!settings_.SameCarton && value == run.LastCarton) {
        SetImportCell(*work_, name, "");
        return true;
      }
      run.LastCarton = value;
    }
    if (kind == 'E') NewItemCheck(run, rule, value);
    WriteRuleValue(run, rule, value, kind);
    return true;
  }
  // The text kinds.
  if (kind == 'a' || kind == 'b' || kind == 'i') value = Trim(value);
  switch (option) {
    case 'U': value = Big5UpperCase(value); break;
    case 'u': value = SqueezeBlanks(Big5UpperCase(value)); break;
    case 's': value = SqueezeBlanks(value); break;
    case 'C': value = CompleteCCCode(value); break;
    case '+': value = rule.Text + value; break;
    default: break;
  }
  if (settings_.PassChineseData) value = EmptyIfBig5Text(value);
  if (settings_.Pass) value = MaskBig5Chars(value, settings_.Trim);
  if (settings_.TrimSpace) value = ReplaceWideBlanks(value);
  if (kind == 'B' || kind == 'b' || kind == 'I' || kind == 'i') {
    const std::string existing = ImportCellText(*work_, name);
    const bool blank = (kind == 'I' || kind == 'i') && !Trim(existing).empty();
    if (Trim(value).empty()) return true;
    value = existing + (blank ? " " : "") + value;
  }
  WriteRuleValue(run, rule, value, kind);
  if (rule.Target == settings_.ItemSeparator && !Trim(value).empty()) NewItemCheck(run, rule, "NewItem");
  return true;
}

void SheetReader::ImportBodyLines(const std::vector<std::string>& lines, char bodyType) {
  BodyRun run;
  run.Type = bodyType;
  const RoleFieldNumbers& roles = Global.Roles;
  run.ItemField = roles.BodyField(bodyType == 'P' ? "PK00" : "IV00");
  run.Start1 = roles.BodyField(bodyType == 'P' ? "PK01" : "IV01");
  run.Start2 = bodyType == 'I' ? roles.BodyField("IV09") : std::string();
  if (settings_.ItemStart1 != "nil") run.Start1 = settings_.ItemStart1;
  if (settings_.ItemStart2 != "nil") run.Start2 = settings_.ItemStart2;
  {
    Query defs(context_.WorkFolder);
    defs.SetSQL(
        "Select `FieldNo`, `FieldLength`, `Attribute`, `Decimal`, `UnitLength`, `UnitPosition`, "
        "`DefaultUnit` "
        "From `CB22D` Where `Type` = :Type");
    defs.ParamByName("Type").SetAsString(std::string(1, bodyType));
    defs.Open();
    for (defs.First(); !defs.Eof(); defs.Next()) {
      const int number = static_cast<int>(defs.Fields(0).AsInteger());
      if (run.Fields.count(number) == 0)
        run.Fields[number] = {static_cast<int>(defs.Fields(1).AsInteger()),
                              Trim(defs.Fields(2).AsString()),
                              defs.Fields(3).IsNull() ? -1 : static_cast<int>(defs.Fields(3).AsInteger()),
                              static_cast<int>(defs.Fields(4).AsInteger()),
                              Trim(defs.Fields(5).AsString()),
                              Trim(defs.Fields(6).AsString())};
    }
  }
  run.RowsBefore = std::max(1, work_->RecordCount());
  // A rule whose field the table lacks is named once and passed over.
  std::vector<bool> present(rules_.size());
  for (std::size_t at = 0; at < rules_.size(); ++at) {
    present[at] = work_->FindField(FieldOf(rules_[at].Target)) != nullptr;
    if (!present[at] && (at == 0 || rules_[at - 1].Target != rules_[at].Target))
      ShowMessageBox("沒有定義 "_b5 + FieldOf(rules_[at].Target) + " 欄位 !"_b5, mtWarning, mbOK);
  }
  const std::string startPage = Big5UpperCase(settings_.StartPageMark);
  const std::string endPage = Big5UpperCase(settings_.EndPageMark);
  const std::string startItem = Big5UpperCase(settings_.StartItemMark);
  const std::string endItem = Big5UpperCase(settings_.EndItemMark);
  const std::string endItem1 = Big5UpperCase(settings_.EndItemMark1);
  bool pageOn = startPage.empty();
  bool itemOn = startItem.empty();
  int itemSkip = 0;
  const int first = firstLine_ < 0 ? lastLineReached_ + 1 : firstLine_;
  for (int index = first; index <= lastLine_; ++index) {
    if (index >= static_cast<int>(lines.size())) {
      lastLineReached_ = index;
      break;
    }
    const std::string line = SourceLine(lines[index], index);
    const std::string seen = settings_.UpperCase ? line : Big5UpperCase(line);
    if (leadColumn_ > 0) {
      std::string lead = GetCSVField(line, leadColumn_);
      if (settings_.LeadIdIncludeSpace) {
        if (!Trim(lead).empty())
          run.LastLead = lead;
        else
          lead = run.LastLead;
      }
      if (lead != (settings_.UpperCase ? Big5UpperCase(leadValue_) : leadValue_)) continue;
    }
    if (!startPage.empty() && Big5Find(seen, startPage) != std::string::npos) pageOn = true;
    if (!pageOn) continue;
    if (!endPage.empty() && Big5Find(seen, endPage) != std::string::npos) {
      pageOn = startPage.empty();
      continue;
    }
    if (!startItem.empty() && Big5Find(seen, startItem) != std::string::npos) {
      itemOn = true;
      itemSkip = settings_.StartItemSkip;
    }
    if (!itemOn) continue;
    if (itemSkip-- > 0) continue;
    if ((!endItem.empty() && Big5Find(seen, endItem) != std::string::npos) ||
        (!endItem1.empty() && Big5Find(seen, endItem1) != std::string::npos)) {
      itemOn = false;
      continue;
    }
    if (settings_.EndMarkBlankLines > 0) {
      int blank = 0;
      while (blank < settings_.EndMarkBlankLines && index + blank < static_cast<int>(lines.size()) &&
             AllRuleColumnsEmpty(lines[index + blank]))
        ++blank;
      if (index + blank >= static_cast<int>(lines.size()) && blank > 0) {
        lastLineReached_ = index;
        break;
      }
      if (blank == settings_.EndMarkBlankLines) break;
    }
    if (!settings_.EndMark.empty() && Big5Find(line, settings_.EndMark) != std::string::npos) {
      lastLineReached_ = index;
      break;
    }
    work_->Append();
    run.SkipRest = false;
    for (std::size_t at = 0; at < rules_.size() && !run.SkipRest; ++at) {
      if (!present[at]) continue;
      try {
        if (!RunBodyRule(run, rules_[at], line)) break;
      } catch (const std::exception&) {
        // A value the column refuses is dropped; the import goes on.
      }
    }
    if (run.Stop) break;
    if (work_->State() == DataSetState::Insert || work_->State() == DataSetState::Edit) {
      if (RowIsEmpty(*work_))
        work_->Cancel();
      else
        work_->Post();
    }
    if (index == lastLine_) lastLineReached_ = index;
  }
  if (work_->State() == DataSetState::Insert || work_->State() == DataSetState::Edit) work_->Cancel();
  RunBodyPostPasses(run);
}

void SheetReader::FillEveryItem() {
  if (settings_.FillEveryItem.empty()) return;
  // The last non-empty line of each header entry named.
  std::vector<std::pair<std::string, std::string>> fills;
  {
    Table entry("Entry", context_.WorkFolder);
    entry.Open();
    for (const auto& [entryNo, fieldNo] : settings_.FillEveryItem) {
      std::string last;
      if (entry.Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) {
        const std::string data = entry.FieldByName("Data").AsString();
        std::size_t start = 0;
        for (;;) {
          const std::size_t end = data.find("\r\n", start);
          const std::string line = data.substr(start, end == std::string::npos ? end : end - start);
          if (!Trim(line).empty()) last = line;
          if (end == std::string::npos) break;
          start = end + 2;
        }
      }
      if (work_->FindField(FieldOf(fieldNo)) != nullptr) fills.emplace_back(FieldOf(fieldNo), last);
    }
  }
  for (work_->First(); !work_->Eof(); work_->Next()) {
    std::string prefix, unit;
    double key = 0;
    SplitNumberTextEx(ImportCellText(*work_, FieldOf(kFillEveryItemKey)), prefix, key, unit, false, false,
                      true);
    if (key <= 0) continue;
    work_->Edit();
    for (const auto& [name, text] : fills)
      if (Trim(ImportCellText(*work_, name)).empty()) SetImportCell(*work_, name, text);
    work_->Post();
  }
}

void SheetReader::RunBodyPostPasses(BodyRun& run) {
  if (settings_.AddSpaceLine && !run.ItemField.empty()) InsertRowsBetweenItems(*work_, 1, run.ItemField);
  if (settings_.ItemSeparator > 0 && settings_.ExcludeField > 0)
    DeleteItemRowsByValue(*work_, settings_.ItemSeparator, settings_.ExcludeField, settings_.ExcludeValue,
                          settings_.ExcludeByValue, settings_.ExcludeToken, settings_.ExcludeByToken);
  if (settings_.BlockWrapMode > 0) {
    const std::string field = FieldOf(settings_.BlockWrapField);
    const std::vector<std::string> prefixes = settings_.BlockWrapMode == 99
                                                  ? ParsePrefixList(settings_.BlockWrapPrefixes)
                                                  : std::vector<std::string>{};
    if (settings_.BlockWrapMode == 99) MarkRowsByPrefix(*work_, field, prefixes);
    MergeContinuationRows(*work_, settings_.BlockWrapMode, field, prefixes);
  }
  FillEveryItem();
  work_->Close();
}

}  // namespace vyr
