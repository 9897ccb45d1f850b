// Merging the items of one description: options, group keys and the merge
// written back into the body in one batch.
#include "editors/formula/SameDescriptionSum.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodySort.h"
#include "editors/body/RowCommands.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

using namespace vyr::literals;

// Merges items that share a description and other chosen fields into one item with summed amounts.
// The options are kept as letters on one labelled line of a to-do text, read and stored by the
// functions at the top. SumSameDescription turns them into key fields, and BuildGroupKeyList cuts
// the body into groups of rows and sorts them so that equal keys become neighbours. The merge then
// runs on a copy of the rows in memory and is written back over the same range, in key order.
// Building the list already changes the body: trailing blank rows and "S" rows are deleted.
const std::string& SumDescriptionLabel() {
  static const std::string label = LocalizeWording("同品名相加設定："_b5);
  return label;
}

std::vector<std::string> SplitToDoLines(const std::string& text) {
  std::vector<std::string> lines;
  // Empty text gives no line at all, not one empty line; ReadSumDescriptionOptions relies on this
  // to recognise a text without settings. Text ending in a line break does give a last empty line,
  // so "a\r\n" becomes "a" and "".
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Lines are joined with "\r\n", so a text that had bare "\n" breaks comes back with the longer
// ones.
std::string JoinToDoLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
  return text;
}

bool StartsWithText(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// An unassigned role or a field the body lacks gives an empty text, which is equal on all rows and
// so does not separate groups.
std::string GroupKeyFieldText(DataSet& body, const std::string& name) {
  Field* field = name.empty() ? nullptr : body.FindField(name);
  return field == nullptr ? std::string() : field->AsString();
}

// The unit of a quantity text, which is what must agree, not the number.
std::string QuantityUnitOf(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(Trim(text), prefix, number, suffix);
  return Trim(suffix);
}

}  // namespace

// The mode digit comes first, then the letters in the order of the table. SameUnit writes C as
// well as D: mode 1 with SameUnit alone gives "1CD", which reads back with SamePrice also set. The
// keys stay the same, since SumDescriptionKeyFields treats either option alike for the IV02 field.
std::string SumDescriptionLetters(const SumDescriptionOptions& options) {
  std::string letters = options.Mode == 2 ? "2" : "1";
  const std::pair<bool, char> flags[] = {{options.BlockOnly, 'A'},
                                         {options.SortByItemNo, 'B'},
                                         {options.SamePrice || options.SameUnit, 'C'},
                                         {options.SameUnit, 'D'},
                                         {options.SameBuyerCode, 'E'},
                                         {options.SameSellerCode, 'F'},
                                         {options.RecomputePrice, 'G'},
                                         {options.SameTaxMethod, 'H'},
                                         {options.SameOrigin, 'I'}};
  for (const auto& [on, letter] : flags)
    if (on) letters += letter;
  return letters;
}

SumDescriptionOptions ReadSumDescriptionOptions(const std::string& toDoList) {
  SumDescriptionOptions options;
  const std::vector<std::string> lines = SplitToDoLines(toDoList);
  // SameUnit is the default for an empty text. A text with lines but no settings line leaves it
  // off.
  options.SameUnit = lines.empty();
  for (const std::string& line : lines) {
    if (!StartsWithText(line, SumDescriptionLabel())) continue;
    // Letters are matched in any case and order, and the first labelled line decides.
    const std::string letters = Big5UpperCase(line.substr(SumDescriptionLabel().size()));
    auto has = [&](char letter) { return letters.find(letter) != std::string::npos; };
    options.Mode = has('2') ? 2 : 1;
    options.BlockOnly = has('A');
    options.SortByItemNo = has('B');
    options.SamePrice = has('C');
    options.SameUnit = has('D');
    options.SameBuyerCode = has('E');
    options.SameSellerCode = has('F');
    options.RecomputePrice = has('G');
    options.SameTaxMethod = has('H');
    options.SameOrigin = has('I');
    break;
  }
  return options;
}

std::string StoreSumDescriptionOptions(const std::string& toDoList, const SumDescriptionOptions& options) {
  const std::string settings = SumDescriptionLabel() + SumDescriptionLetters(options);
  std::vector<std::string> lines = SplitToDoLines(toDoList);
  // An existing settings line is replaced where it stands, so the other lines keep their places
  // and no second settings line arises.
  for (std::string& line : lines) {
    if (StartsWithText(line, SumDescriptionLabel())) {
      line = settings;
      return JoinToDoLines(lines);
    }
  }
  const std::string notes = LocalizeWording("[工作附記]"_b5);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Trim(lines[i]) == notes) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, settings);
      return JoinToDoLines(lines);
    }
  }
  // A blank line is put before the new heading unless the text already ends in one: "abc" becomes
  // "abc", "", the heading and the settings.
  if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
  lines.push_back(notes);
  lines.push_back(settings);
  return JoinToDoLines(lines);
}

GroupKeyList BuildGroupKeyList(BodyEditor& editor, const GroupKeyFields& fields) {
  GroupKeyList list;
  DataSet& body = editor.DataTable();
  // A pending row is posted first, because the steps below delete rows and move between records.
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
  const std::string description = Global.Roles.BodyField("IV03");
  while (!body.IsEmpty()) {
    body.Last();
    if (!IsBlankRow(body)) break;
    body.Delete();
  }
  const bool inBlock = fields.BlockOnly && editor.BlockStart > 0 && editor.BlockEnd >= editor.BlockStart;
  int row = inBlock ? editor.BlockStart : 1;
  // The end is limited after the blank rows have gone, since the block may have reached into them.
  // 0 means no block limit.
  int blockEnd = inBlock ? std::min(editor.BlockEnd, body.RecordCount()) : 0;
  list.FirstRow = row;

  std::string heading;
  GroupKey group;
  bool open = false;
  bool lastWasHeading = false;
  // Pushes a copy of the open group, so its text must be complete by then: finishKey has to run
  // before close. The heading text, too, may be cleared only afterwards.
  auto close = [&](int last) {
    if (!open) return;
    group.LastRow = last;
    group.Heading = fields.WithHeadings ? Big5UpperCase(Trim(heading)) : std::string();
    list.Keys.push_back(group);
    open = false;
  };
  // Further keys come from the group's first row; a heading has none.
  auto start = [&](int r, bool isHeading) {
    group = GroupKey{};
    group.FirstRow = r;
    group.IsHeading = isHeading;
    if (!isHeading) {
      if (!fields.SecondField.empty())
        group.Text += '\x01' + Trim(GroupKeyFieldText(body, fields.SecondField));
      if (!fields.UnitField.empty())
        group.Text += '\x01' + QuantityUnitOf(GroupKeyFieldText(body, fields.UnitField));
      for (const std::string& name : fields.FurtherFields)
        group.Text += '\x01' + Trim(GroupKeyFieldText(body, name));
      // The bytes 1 and 2 keep the parts apart, so that neighbouring texts such as "AB" with "C"
      // and "A" with "BC" do not give the same key. The description is put in front later, when
      // all rows of the group have been read.
      group.Text.insert(0, 1, '\x02');
    }
    open = true;
  };
  std::string keyText;
  auto finishKey = [&]() {
    if (open && !group.IsHeading) group.Text.insert(0, Trim(keyText));
  };
  while (row <= body.RecordCount() && (blockEnd <= 0 || row <= blockEnd)) {
    body.SetRecNo(row);
    const std::string mark = Big5UpperCase(GetInheritedFieldValue(body, editor.RowMarkField()));
    if (mark == "S") {
      // The next row moves up into this number, so row is not advanced, and the block end shrinks
      // with it: in a block of rows 3 to 8 with an "S" at 5, the end becomes 7.
      body.Delete();
      if (blockEnd > 0) --blockEnd;
      continue;
    }
    if (mark == "T") {
      list.TotalRow = row;
      break;
    }
    if (mark == "B") {
      // Heading rows that follow one another form one group with their texts joined; a heading
      // after any other row starts a new one.
      if (!(open && lastWasHeading)) {
        finishKey();
        close(row - 1);
        heading.clear();
        start(row, true);
      }
      heading += GroupKeyFieldText(body, description);
      lastWasHeading = true;
    } else {
      // A row without a mark continues the open group and adds its description to the key. The
      // first row of the range opens a group even without a mark, so no row of the range is left
      // out of the groups.
      if (!open || !mark.empty()) {
        finishKey();
        close(row - 1);
        keyText.clear();
        start(row, false);
      }
      if (!group.IsHeading) keyText += GroupKeyFieldText(body, fields.KeyField);
      lastWasHeading = false;
    }
    ++row;
  }
  finishKey();
  close(row - 1);
  list.LastRow = row - 1;
  // Within a heading the heading group comes before its items, which is why IsHeading is compared
  // with the sides swapped. Letter case matters only between texts otherwise equal, and the first
  // row decides last, so that the earliest of several equal items receives the sums.
  std::stable_sort(list.Keys.begin(), list.Keys.end(), [](const GroupKey& a, const GroupKey& b) {
    const std::string ha = Big5UpperCase(a.Heading), hb = Big5UpperCase(b.Heading);
    const std::string ta = Big5UpperCase(a.Text), tb = Big5UpperCase(b.Text);
    return std::tie(ha, b.IsHeading, ta, a.Heading, a.Text, a.FirstRow) <
           std::tie(hb, a.IsHeading, tb, b.Heading, b.Text, b.FirstRow);
  });
  return list;
}

GroupKeyList BuildSortKeyList(BodyEditor& editor, GroupKeyFields fields) {
  // With empty headings in all keys, equal items are merged across the headings of the body.
  fields.WithHeadings = false;
  return BuildGroupKeyList(editor, fields);
}

std::vector<std::string> SummedDescriptionFields(BodyEditor& editor, bool recomputePrice) {
  // The map orders the fields by number and keeps F5 and F7 from appearing twice when the
  // definitions already mark them as summed.
  std::map<int, std::string> numbered;
  if (DataSet* defs = editor.FieldDefs; defs != nullptr && defs->Active()) {
    for (defs->First(); !defs->Eof(); defs->Next()) {
      if (Trim(defs->FieldByName("Type").AsString()) != "I") continue;
      Field* sum = defs->FindField("SumField");
      if (sum == nullptr || !sum->AsBoolean()) continue;
      const int no = defs->FieldByName("FieldNo").AsInteger();
      numbered[no] = "F" + std::to_string(no);
    }
  }
  if (recomputePrice) {
    numbered[5] = "F5";
    numbered[7] = "F7";
  }
  std::vector<std::string> names;
  for (const auto& [no, name] : numbered) names.push_back(name);
  return names;
}

namespace {

// A summed field's running total with the text around the last number read.
struct DescriptionSum {
  double Total = 0;
  std::string Prefix, Unit;
  void Add(const std::string& text) {
    if (Trim(text).empty()) return;
    std::string prefix, unit;
    double number = 0;
    // Text that holds no readable number leaves the total, prefix and unit as they were, so a
    // remark in one row does not wipe out the unit found before.
    if (!SplitNumberText(Trim(text), prefix, number, unit, true, false)) return;
    Total += number;
    Prefix = prefix;
    Unit = unit;
  }
};

GroupKeyFields SumDescriptionKeyFields(const SumDescriptionOptions& options) {
  GroupKeyFields fields;
  fields.KeyField = Global.Roles.BodyField("IV03");
  fields.WithHeadings = options.Mode == 2;
  fields.BlockOnly = options.BlockOnly;
  // SameUnit alone also brings the IV02 field into the key, besides the unit taken from the IV01
  // text.
  if (options.SamePrice || options.SameUnit) fields.SecondField = Global.Roles.BodyField("IV02");
  const std::pair<bool, const char*> further[] = {{options.SameBuyerCode, "IV77"},
                                                  {options.SameSellerCode, "IV76"},
                                                  {options.SameTaxMethod, "IV33"},
                                                  {options.SameOrigin, "IV59"}};
  for (const auto& [on, role] : further)
    if (on) fields.FurtherFields.push_back(Global.Roles.BodyField(role));
  if (options.SameUnit) fields.UnitField = Global.Roles.BodyField("IV01");
  return fields;
}

int FieldIndexOf(DataSet& body, const std::string& name) {
  for (int i = 0; i < body.FieldCount(); ++i)
    if (body.Fields(i).FieldName() == name) return i;
  return -1;
}

void SortMergedByItemNo(BodyEditor& editor, int first, int last, int mode) {
  const std::string itemNo = Global.Roles.BodyField("IV00");
  if (itemNo.empty() || editor.DataTable().FindField(itemNo) == nullptr || last < first) return;
  std::vector<BodySortGroup> groups;
  const bool byHeadings = mode == 2;
  if (byHeadings) {
    BodySortOptions sortOptions;
    sortOptions.SortKind = BodySortOptions::WithinHeadingsThenItemNo;
    groups = CollectHeadingSortGroups(editor, itemNo, sortOptions, first, last);
  } else {
    groups = CollectSortGroups(editor, itemNo, first, last);
  }
  if (groups.empty()) return;
  // The groups cover the range from the first one's row on, before ordering.
  const int rangeFirst = groups.front().FirstRow;
  if (byHeadings)
    OrderHeadingSortGroups(groups, true, true);
  else
    OrderSortGroups(groups, true);
  // Holds the old row numbers in their new order: groups of rows 3 to 4 and 5 to 6 that change
  // places give 5, 6, 3, 4, with the range still starting at 3.
  std::vector<int> oldRows;
  for (const BodySortGroup& group : groups)
    for (int row = group.FirstRow; row <= group.LastRow; ++row) oldRows.push_back(row);
  ReorderBodyRows(editor.DataTable(), rangeFirst, oldRows);
}

}  // namespace

int SumSameDescription(BodyEditor& editor, const SumDescriptionOptions& options,
                       const std::vector<std::string>& summedFields) {
  if (editor.ReadOnlyData) return 0;
  DataSet& body = editor.DataTable();
  BatchUpdate batch(editor);
  const GroupKeyFields keyFields = SumDescriptionKeyFields(options);
  const GroupKeyList list =
      options.Mode == 2 ? BuildGroupKeyList(editor, keyFields) : BuildSortKeyList(editor, keyFields);
  if (list.Keys.empty()) return 0;

  const int fieldCount = body.FieldCount();
  const int markIndex = FieldIndexOf(body, editor.RowMarkField());
  // All values are copied before anything is written, because the write-back overwrites rows that
  // later groups still need as their source.
  std::vector<std::vector<Variant>> rows;
  rows.reserve(static_cast<std::size_t>(list.LastRow - list.FirstRow + 1));
  for (int row = list.FirstRow; row <= list.LastRow; ++row) {
    body.SetRecNo(row);
    std::vector<Variant>& values = rows.emplace_back();
    for (int i = 0; i < fieldCount; ++i) values.push_back(body.Fields(i).Value());
  }
  auto rowAt = [&](int row) -> std::vector<Variant>& {
    return rows[static_cast<std::size_t>(row - list.FirstRow)];
  };
  std::vector<std::pair<std::string, int>> sums;
  for (const std::string& name : summedFields)
    if (const int index = FieldIndexOf(body, name); index >= 0) sums.emplace_back(name, index);
  const int priceIndex = FieldIndexOf(body, "F6");

  std::vector<std::vector<Variant>> merged;
  std::size_t target = 0;
  const GroupKey* previous = nullptr;
  int mergedAway = 0;
  for (const GroupKey& key : list.Keys) {
    // The first group of a key is copied whole, with its continuation rows. Later groups with the
    // same key add their numbers to its target row, and their own rows are not copied.
    if (previous == nullptr || !previous->SameKey(key)) {
      // The first copied row that is an item takes the sums of its key.
      bool targetSet = false;
      for (int row = key.FirstRow; row <= key.LastRow; ++row) {
        merged.push_back(rowAt(row));
        const std::string mark =
            markIndex < 0
                ? std::string()
                : Big5UpperCase(Trim(merged.back()[static_cast<std::size_t>(markIndex)].AsString()));
        if (!targetSet && mark != "B" && mark != "T" && mark != "S") {
          target = merged.size() - 1;
          targetSet = true;
        }
      }
      // Without an item row the target is the group's first copied row: after copying two rows
      // into a list that now holds seven, it is index 5.
      if (!targetSet) target = merged.size() - static_cast<std::size_t>(key.LastRow - key.FirstRow + 1);
      previous = &key;
      continue;
    }
    ++mergedAway;
    std::vector<Variant>& into = merged[target];
    std::map<std::string, double> totals;
    for (const auto& [name, index] : sums) {
      DescriptionSum sum;
      // The target's present value is counted first, so sums build up over several groups: 10 and
      // 5 give 15, and a third group with 4 gives 19. Prefix and unit come from the last number
      // read. A total of zero or below leaves the cell empty.
      sum.Add(into[static_cast<std::size_t>(index)].AsString());
      for (int row = key.FirstRow; row <= key.LastRow; ++row)
        sum.Add(rowAt(row)[static_cast<std::size_t>(index)].AsString());
      totals[name] = sum.Total;
      into[static_cast<std::size_t>(index)] =
          sum.Total > 0 ? editor.FormatFieldText(sum.Prefix + FloatToPlainText(sum.Total) + sum.Unit, name)
                        : std::string();
    }
    // The price is the summed F7 divided by the summed F5, for example 300 / 120 = 2.5. If either
    // was not among the summed fields its total is 0 and the old price stays;
    // SummedDescriptionFields adds both when asked to recompute.
    if (options.RecomputePrice && priceIndex >= 0 && totals["F5"] > 0 && totals["F7"] > 0)
      into[static_cast<std::size_t>(priceIndex)] =
          editor.FormatFieldText(FloatToPlainText(totals["F7"] / totals["F5"]), "F6");
  }

  // The merged rows take the place of the range; the rows left over go.
  // One transaction on a stored table, so that a long body is written once.
  const int lastMerged = list.FirstRow + static_cast<int>(merged.size()) - 1;
  // Merging does not add rows, so the merged ones fit into the range, and the surplus lies behind
  // lastMerged.
  auto writeBack = [&] {
    for (std::size_t k = 0; k < merged.size(); ++k) {
      body.SetRecNo(list.FirstRow + static_cast<int>(k));
      body.Edit();
      for (int i = 0; i < fieldCount; ++i) body.Fields(i).SetValue(merged[k][static_cast<std::size_t>(i)]);
      body.Post();
    }
    // From the end, so that the rows before do not move on each delete.
    for (int row = list.LastRow; row > lastMerged; --row) {
      body.SetRecNo(row);
      body.Delete();
    }
  };
  if (auto* table = dynamic_cast<Table*>(&body); table != nullptr && table->Db() != nullptr)
    table->Db()->RunInTransaction(writeBack);
  else
    writeBack();
  // Sorting comes after the surplus rows are gone and uses lastMerged, as list.LastRow no longer
  // matches the body. Mode 2 sorts by headings first and then runs the plain item number sort over
  // the same range.
  if (options.SortByItemNo) {
    SortMergedByItemNo(editor, list.FirstRow, lastMerged, options.Mode);
    if (options.Mode == 2) SortMergedByItemNo(editor, list.FirstRow, lastMerged, 1);
  }
  body.SetRecNo(list.FirstRow);
  return mergedAway;
}

}  // namespace vyr
