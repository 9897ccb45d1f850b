/*
 * Rebuilds the Statis table from the rows of Item. The rows are read into memory, sorted by tariff
 * number and grouping keys, cut into groups of agreeing neighbours and written group by group. Run
 * drives this: Joins decides where a group ends, WriteGroup writes it, and CopyItemRows fills the
 * rows copied from an item. These methods share the open Statis table and its current unposted
 * row, which one of them may append and another post. The free functions beside the builder format
 * values, write number runs, find the last item number and mark the registry note.
 */
#include "editors/bodytools/CondensedList.h"

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

using Row = std::map<std::string, std::string>;

using ColumnDef = CondensedColumn;

// An empty result means the role has no column; the code that pairs, sums or writes columns skips
// empty names.
std::string CondenseRole(const char* code) { return Global.Roles.BodyField(code); }

// CB22D is walked twice, first for the decimals of the "I" rows and then for the "S" rows, so the
// order of the rows in the table does not matter. The result is keyed by column name, "F" plus the
// field number. An exception midway keeps the definitions read so far.
std::map<std::string, ColumnDef> ReadColumnDefs() {
  std::map<std::string, ColumnDef> defs;
  try {
    Table fields("CB22D", Global.WorkDataPath);
    if (!fields.Exists()) return defs;
    fields.Open();
    // The condensed-list columns take the decimals of the item columns.
    std::map<int, int> itemDecimals;
    for (fields.First(); !fields.Eof(); fields.Next())
      if (Trim(fields.FieldByName("Type").AsString()) == "I")
        itemDecimals[static_cast<int>(fields.FieldByName("FieldNo").AsInteger())] =
            static_cast<int>(fields.FieldByName("Decimal").AsInteger());
    for (fields.First(); !fields.Eof(); fields.Next()) {
      if (Trim(fields.FieldByName("Type").AsString()) != "S") continue;
      const int fieldNo = static_cast<int>(fields.FieldByName("FieldNo").AsInteger());
      const auto item = itemDecimals.find(fieldNo);
      // A differing decimal is written back to the table too. If that fails with a DbError the
      // edit is cancelled and the definition takes the decimal still stored.
      if (item != itemDecimals.end() && item->second != fields.FieldByName("Decimal").AsInteger()) {
        try {
          fields.Edit();
          fields.FieldByName("Decimal").SetAsInteger(item->second);
          fields.Post();
        } catch (const DbError&) {
          fields.Cancel();
        }
      }
      ColumnDef def;
      def.Length = static_cast<int>(fields.FieldByName("FieldLength").AsInteger());
      def.UnitLength = static_cast<int>(fields.FieldByName("UnitLength").AsInteger());
      def.Decimal = static_cast<int>(fields.FieldByName("Decimal").AsInteger());
      def.UnitPosition = Trim(fields.FieldByName("UnitPosition").AsString());
      def.Attribute = Trim(fields.FieldByName("Attribute").AsString());
      const Field* dozen = fields.FindField("UseDOZ");
      def.UseDOZ = dozen && dozen->AsBoolean();
      defs["F" + std::to_string(fieldNo)] = def;
    }
  } catch (const std::exception&) {
    // Without definitions every column takes the defaults.
  }
  return defs;
}

// Big5SafeHead does not split a two-byte character, so the head may be a byte short; resize fills
// that up with a blank. The result has exactly width bytes, none for a negative width.
std::string PadOrCutCondensed(const std::string& text, int width) {
  std::string result(Big5SafeHead(text, static_cast<std::size_t>(std::max(width, 0))));
  result.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return result;
}

}  // namespace

std::string FormatCondensedValue(const std::string& value, const std::string& column,
                                 const CondensedColumn& def) {
  // The column's dozen switch stands for the program's while it is formatted.
  struct DozenSwitch {
    // Kept takes the old value before the assignment below, and the destructor puts it back on
    // every way out, exceptions included.
    bool Kept = Global.UseDOZ;
    ~DozenSwitch() { Global.UseDOZ = Kept; }
  } kept;
  Global.UseDOZ = def.UseDOZ;
  std::string text = value;
  bool number = false;
  std::string unit;
  char sign = 0;
  if (def.Attribute == "R" || def.Attribute == "m") {
    std::string prefix;
    double amount = 0;
    SplitNumberText(text, prefix, amount, unit);
    // The sign is taken off so that a signed amount passes the prefix test below; it is set again
    // at the end. A zero amount or another prefix leaves the text as it came and number false,
    // which also skips the unit and sign steps.
    if (prefix == "-" || prefix == "+") {
      sign = prefix[0];
      prefix.clear();
    }
    if (amount > 0 && (prefix.empty() || prefix == "@" || prefix == "#")) {
      // With UnitPosition "R" the unit is held back here, because the unit step below appends it
      // in a width of its own.
      text = QuantityText(prefix, def.UnitPosition == "R" ? "" : unit, def.Decimal, amount, def.Length,
                          def.Attribute);
      number = true;
    }
  }
  if (def.Attribute == "A" || def.Attribute == "T") {
    const std::string mark = Trim(text);
    if (!(column == CondenseRole("ST20") && (mark == "T" || mark == "B" || mark == "S"))) {
      // Right alignment by padding first and keeping the last Length bytes: with Length 5, "12"
      // becomes "   12" and "1234567" becomes "34567".
      text = std::string(static_cast<std::size_t>(std::max(def.Length, 0)), ' ') + text;
      text = text.substr(text.size() - static_cast<std::size_t>(std::max(def.Length, 0)));
    }
  } else if (def.Attribute == "L") {
    text = TrimLeft(text);
  } else if (def.Attribute == "C") {
    const std::string trimmed = Trim(text);
    // With Length 11, "1LOT" gets a lead of (11 - 4) / 2 = 3 blanks and is filled up with 4
    // behind. A text as long as the column, one byte shorter or longer has no lead and is returned
    // trimmed, neither padded nor cut.
    const int lead = (def.Length - static_cast<int>(trimmed.size())) / 2;
    text = lead > 0
               ? PadOrCutCondensed(std::string(static_cast<std::size_t>(lead), ' ') + trimmed, def.Length)
               : trimmed;
  }
  // The overflow mark: "nil" at the right end, followed by the blanks of the unit.
  auto overflow = [&def] {
    // With Length 15 and UnitLength 4 this gives 8 blanks, "nil" and 4 blanks, 15 in all.
    return std::string(static_cast<std::size_t>(std::max(def.Length - def.UnitLength - 3, 0)), ' ') + "nil" +
           std::string(static_cast<std::size_t>(std::max(def.UnitLength, 0)), ' ');
  };
  if (number && def.UnitPosition == "R") {
    std::string unitText = unit.substr(0, static_cast<std::size_t>(std::max(def.UnitLength, 0)));
    unitText.resize(static_cast<std::size_t>(std::max(def.UnitLength, 0)), ' ');
    const std::string trimmed = Trim(text);
    // The unit's full width is reserved even when the unit is shorter: with Length 15 and
    // UnitLength 4 the number may take 11 characters, and a twelfth gives "nil". Since the trimmed
    // number fits at this point, the cut from the front below removes nothing but padding blanks.
    if (static_cast<int>(trimmed.size()) + def.UnitLength > def.Length) {
      text = overflow();
    } else {
      text = TrimRight(text) + unitText;
      if (static_cast<int>(text.size()) > def.Length)
        text = text.substr(text.size() - static_cast<std::size_t>(def.Length));
    }
  }
  // The sign goes into the first position of the column, not next to the digits. Without a blank
  // there it would overwrite a digit, so the value counts as overflowing.
  if (sign && number) {
    if (!text.empty() && text[0] == ' ')
      text[0] = sign;
    else
      text = overflow();
  }
  return text;
}

namespace {

// The first piece of at most n characters cut off rest, at its last blank.
std::string CutString(int n, std::string& rest) {
  // A width of zero or less means no limit: the whole text goes out at once and rest becomes
  // empty, which ends the caller's loop.
  if (n <= 0 || n >= static_cast<int>(rest.size())) {
    std::string piece = rest;
    rest.clear();
    return piece;
  }
  std::size_t cut = static_cast<std::size_t>(n);
  // The blank stays with the piece: with n 10, "SUMMARY1, INCLUDING" is cut after the blank in
  // tenth place. Without a blank among the first n characters the cut falls at n itself.
  for (std::size_t p = static_cast<std::size_t>(n); p > 0; --p) {
    if (rest[p - 1] == ' ') {
      cut = p;
      break;
    }
  }
  std::string head(Big5SafeHead(rest, cut));
  // A two-byte character wider than the cut gives an empty head. Taking the raw bytes then makes
  // rest shrink on each call, without which the loop in WriteGroup would not end.
  if (head.empty()) head = rest.substr(0, cut);
  rest = rest.substr(head.size());
  return head;
}

// A text longer than the column loses its blanks from the front, then its
// commas, and is padded in front.
std::string FitToColumn(std::string text, int width) {
  if (width <= 0 || static_cast<int>(text.size()) <= width) return text;
  while (static_cast<int>(text.size()) > width) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) break;
    text.erase(blank, 1);
  }
  // With width 8, "1,234,567" has no blanks to lose, becomes "1234567" without its commas and gets
  // one blank in front. A text still too long after this is returned at its greater length.
  if (static_cast<int>(text.size()) > width) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    if (static_cast<int>(text.size()) < width)
      text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

// One column pair to be totalled: From is read in Item, To is written in Statis. Total and Unit
// are working values that WriteGroup resets for each merged group.
struct Sum {
  std::string From, To;
  bool WithUnit = false;
  double Total = 0;
  std::string Unit;
};

// Serves a single Run: rows, sums and counters pile up in the members and are not reset.
class CondensedListBuilder {
 public:
  explicit CondensedListBuilder(const CondenseOptions& options)
      : options_(options), import_(options.IEType == "I"), defs_(ReadColumnDefs()) {}

  bool Run();

 private:
  bool Mergeable(const Row& first) const;
  bool Joins(const Row& first, const Row& row) const;
  void WriteGroup(const std::vector<std::size_t>& members);
  void CopyItemRows(std::size_t firstRow, bool single, const std::string& number);
  void SetStatis(const std::string& column, const std::string& value);
  std::string Text(const Row& row, const std::string& column) const {
    const auto found = row.find(column);
    return found == row.end() ? std::string() : found->second;
  }
  const ColumnDef& Def(const std::string& column) const {
    static const ColumnDef defaults;
    const auto found = defs_.find(column);
    return found == defs_.end() ? defaults : found->second;
  }

  // Held by reference, so the options must outlive the builder.
  const CondenseOptions& options_;
  bool import_;
  bool withF803_ = false;
  std::map<std::string, ColumnDef> defs_;
  std::vector<Row> items_;
  // Run sets the database folder before it empties and opens this table.
  Table statis_{"Statis"};
  std::map<std::string, int> statisWidths_;
  std::map<std::string, int> itemWidths_;
  std::vector<Sum> sums_;
  int groups_ = 0;
  int summaries_ = 0;
};

// Writes into the current row, which must have been appended before. A column that Statis lacks is
// passed over silently.
void CondensedListBuilder::SetStatis(const std::string& column, const std::string& value) {
  if (column.empty()) return;
  if (Field* field = statis_.FindField(column)) field->SetAsString(value);
}

// The method code decides whether a group may grow at all. Testing the first row is enough, since
// the code is also one of the keys in Joins and later members therefore share it.
bool CondensedListBuilder::Mergeable(const Row& first) const {
  if (import_) {
    const std::string method = Text(first, "F10");
    return method == "31" || method == "50" || method == "51";
  }
  const std::string method = Text(first, CondenseRole("IV26"));
  if (method == "01" || method == "02" || method == "04") return true;
  return method == "05" && options_.Stat05Allowed && options_.FI62Parameter == 1;
}

// Compares a row with the first one of the group, not with its predecessor. Run calls it for
// neighbours in sort order, so a key added here must also go into the sort order there, or
// agreeing items end up in separate groups.
bool CondensedListBuilder::Joins(const Row& first, const Row& row) const {
  if (!Mergeable(first)) return false;
  if (options_.YBAlone && Text(row, "F20") == "YB") return false;
  if (options_.ByAuthority && Text(row, "F20") != Text(first, "F20")) return false;
  if (options_.ByBrand && Text(row, "F26") != Text(first, "F26")) return false;
  const std::vector<std::string> keys =
      import_ ? std::vector<std::string>{"F12", "F10", "F999", "F57", CondenseRole("IV25")}
              : std::vector<std::string>{"F999", CondenseRole("IV25"), CondenseRole("IV26")};
  for (const std::string& key : keys)
    if (Text(row, key) != Text(first, key)) return false;
  return true;
}

// Expects a freshly appended Statis row and leaves the last row it fills unposted, so that the
// caller can still change it and must post it. With single false it fills one row; with single
// true it goes on over the item's continuation rows.
void CondensedListBuilder::CopyItemRows(std::size_t firstRow, bool single, const std::string& number) {
  const std::string itemColumn = CondenseRole("IV20");
  std::vector<std::pair<std::string, std::string>> pairs;
  if (import_) {
    std::vector<std::string> names;
    if (Global.ValueSwitches.XMLForm) {
      for (int i = 1; i <= 14; ++i) names.push_back("F" + std::to_string(i));
      for (int n : {16, 17, 18,  19,  20,  21,  22,  23,  26,  27,  28,  32,  33,  35,  43,
                    45, 57, 205, 206, 207, 208, 211, 229, 230, 231, 232, 233, 370, 380, 803})
        names.push_back("F" + std::to_string(n));
    } else {
      for (int n : {1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 16,
                    17, 18, 19, 20, 21, 22, 23, 43, 45, 57, 3,  35, 803})
        names.push_back("F" + std::to_string(n));
    }
    for (const std::string& name : names) pairs.emplace_back(name, name);
  } else {
    // The export variant maps item roles to list roles, while the import variant above copies
    // between columns of the same name.
    static constexpr std::pair<const char*, const char*> kRolePairs[] = {
        {"IV20", "ST20"}, {"IV21", "ST21"}, {"IV09", "ST22"}, {"IV23", "ST23"}, {"IV24", "ST24"},
        {"IV25", "ST25"}, {"IV26", "ST26"}, {"IV27", "ST27"}, {"IV28", "ST28"}, {"IV29", "ST29"},
        {"IV30", "ST30"}, {"IV31", "ST31"}, {"IV32", "ST32"}};
    for (const auto& [from, to] : kRolePairs) pairs.emplace_back(CondenseRole(from), CondenseRole(to));
    std::vector<int> same{20, 3, 35};
    if (Global.ValueSwitches.XMLForm)
      same.insert(same.end(),
                  {26, 27, 28, 32, 33, 56, 160, 208, 224, 225, 231, 243, 244, 245, 265, 266, 370, 380});
    for (int n : same) pairs.emplace_back("F" + std::to_string(n), "F" + std::to_string(n));
  }
  std::size_t row = firstRow;
  for (;;) {
    for (const auto& [from, to] : pairs) {
      if (from.empty() || to.empty() || !statis_.FindField(to)) continue;
      const auto found = items_[row].find(from);
      if (found == items_[row].end()) continue;
      std::string text = found->second;
      const int width = statisWidths_[to];
      // For example, an item column of 15 and a list column of 12 differ by 3: an export text
      // starting with 3 blanks loses just these and keeps its right alignment. Other texts go
      // through FitToColumn, except in the export variant with equal widths, where the text is
      // copied as it is.
      const int wider = itemWidths_[from] - width;
      // The export copy first drops the blanks a wider item column pads in front.
      if (!import_ && wider > 0 &&
          text.compare(0, static_cast<std::size_t>(wider),
                       std::string(static_cast<std::size_t>(wider), ' ')) == 0)
        text.erase(0, static_cast<std::size_t>(wider));
      else if (import_ || wider != 0)
        text = FitToColumn(text, width);
      SetStatis(to, text);
    }
    // Set after the copying, which may have put the item's own number into this column.
    if (row == firstRow) SetStatis(CondenseRole("ST20"), number);
    if (!single) return;
    const std::size_t next = row + 1;
    // A row with a blank item number continues the item above it. The next row with a mark of
    // whatever kind, or the end of the rows, ends the item.
    if (next >= items_.size() || !Trim(Text(items_[next], itemColumn)).empty()) {
      if (!import_ && next < items_.size()) {
        // The export list names the item whose rows end here.
        const std::string note = "ITEM " + Trim(Text(items_[firstRow], itemColumn));
        const std::string descColumn = CondenseRole("ST21");
        Field* desc = statis_.FindField(descColumn);
        if (desc) {
          // "STEEL PIPE" and "ITEM 3" need 10 + 1 + 6 = 17 characters; a narrower column sends the
          // note to a row of its own, which is again left for the caller to post.
          const std::string current = TrimRight(desc->AsString());
          if (current.empty()) {
            desc->SetAsString(note);
          } else if (static_cast<int>(current.size() + 1 + note.size()) <= desc->Size()) {
            desc->SetAsString(current + " " + note);
          } else {
            statis_.Post();
            statis_.Append();
            SetStatis(descColumn, note);
          }
        }
      }
      return;
    }
    statis_.Post();
    statis_.Append();
    row = next;
  }
}

// Takes the group's indexes into items_, at least one, in sort order. A single item is copied with
// its continuation rows; a larger group starts as a copy of its first item, whose description and
// summed columns are then overwritten.
void CondensedListBuilder::WriteGroup(const std::vector<std::size_t>& members) {
  const Row& first = items_[members.front()];
  const std::string firstNo = Trim(Text(first, CondenseRole("IV20")));
  const std::size_t count = members.size();
  ++groups_;
  const std::string markColumn = CondenseRole("ST20");
  // SortMode 2 shows the number of the group's first item, other modes the running count of
  // groups. The mode does not change the order of the rows.
  std::string number = options_.SortMode == 2 ? firstNo : std::to_string(groups_);
  const int width = std::max(statisWidths_[markColumn], 1);
  number = "     " + number;
  // With a column of 4, "     12" is cut to "  12". The five blanks in front serve only this
  // alignment.
  number = number.substr(number.size() - std::min(number.size(), static_cast<std::size_t>(width)));
  if (!import_) number = FormatCondensedValue(number, markColumn, Def(markColumn));
  // The row number goes into the group's first condensed row.
  statis_.Append();
  CopyItemRows(members.front(), count == 1, number);
  if (count == 1) {
    statis_.Post();
    return;
  }
  ++summaries_;
  std::string list;
  for (std::size_t member : members)
    list += (list.empty() ? "" : ", ") + Trim(Text(items_[member], CondenseRole("IV20")));
  // If the first merged group holds items 2, 5 and 9, the text is "SUMMARY1, INCLUDING ITEMS 2, 5,
  // 9". Single items do not advance this count, though they advance groups_.
  std::string rest = "SUMMARY" + std::to_string(summaries_) + ", INCLUDING ITEMS " + list;
  const std::string descColumn = CondenseRole("ST21");
  const int descWidth = Def(descColumn).Length;
  SetStatis(descColumn, CutString(descWidth, rest));
  SetStatis(CondenseRole("ST22"),
            FormatCondensedValue("1LOT", CondenseRole("ST22"), Def(CondenseRole("ST22"))));
  for (Sum& sum : sums_) {
    sum.Total = 0;
    sum.Unit.clear();
    for (std::size_t k = 0; k < members.size(); ++k) {
      std::string prefix;
      std::string unit;
      double number = 0;
      // The unit is taken from the first member alone; numbers are added without conversion.
      SplitNumberText(Text(items_[members[k]], sum.From), prefix, number, unit);
      sum.Total += number;
      if (k == 0) sum.Unit = unit;
    }
    // A total of zero writes an empty value, which also clears what was copied from the first
    // member. Otherwise 12.5 with the unit "KGM" is formatted from "12.5 KGM".
    std::string value;
    if (sum.Total > 0)
      value = FormatCondensedValue(
          GeneralFloatText(sum.Total) + (sum.WithUnit && !sum.Unit.empty() ? " " + sum.Unit : ""), sum.To,
          Def(sum.To));
    SetStatis(sum.To, value);
  }
  // What did not fit the description goes on in further rows that hold nothing but this text.
  while (!Trim(rest).empty()) {
    statis_.Post();
    statis_.Append();
    SetStatis(descColumn, CutString(descWidth, rest));
  }
  statis_.Post();
}

// Item is read and closed before Statis is touched. A false result comes from Statis alone; an
// exception while reading Item passes to the caller.
bool CondensedListBuilder::Run() {
  Table item("Item", Global.WorkDataPath);
  item.Open();
  std::vector<std::string> columns;
  for (int i = 0; i < item.FieldCount(); ++i) columns.push_back(item.Fields(i).FieldName());
  const bool hasF999 = item.FindField("F999") != nullptr;
  for (int i = 0; i < item.FieldCount(); ++i) itemWidths_[item.Fields(i).FieldName()] = item.Fields(i).Size();
  for (item.First(); !item.Eof(); item.Next()) {
    Row row;
    for (const std::string& column : columns) row[column] = item.FieldByName(column).AsString();
    // F999 holds the unit of the statistical quantity.
    std::string prefix;
    std::string unit;
    double number = 0;
    SplitNumberText(row[CondenseRole("IV27")], prefix, number, unit);
    // F999 is a grouping key, so the row in memory gets it even when Item has no such column; the
    // table is updated only when it has.
    row["F999"] = unit;
    if (hasF999) {
      item.Edit();
      item.FieldByName("F999").SetAsString(unit);
      item.Post();
    }
    items_.push_back(row);
  }
  item.Close();
  const std::string itemNo = CondenseRole("IV20");
  const std::string tariff = CondenseRole("IV25");

  // Items with values but no tariff number.
  std::vector<std::string> valued =
      import_ ? std::vector<std::string>{CondenseRole("IV22"), CondenseRole("IV24"), CondenseRole("IV44"),
                                         CondenseRole("IV32"), CondenseRole("IV34")}
              : std::vector<std::string>{CondenseRole("IV22"), CondenseRole("IV24"), CondenseRole("IV27"),
                                         CondenseRole("IV28"), CondenseRole("IV32")};
  // F803 is summed and makes a row valued only when both tables have it.
  bool statisHasF803 = false;
  try {
    std::shared_ptr<Database> db = FindDatabase(Global.WorkDataPath);
    statisHasF803 = db->TableExists("Statis") && db->Describe("Statis").FieldIndex("F803") >= 0;
  } catch (const std::exception&) {
    // Without Statis the list is not built anyway.
  }
  withF803_ = import_ && statisHasF803 && std::find(columns.begin(), columns.end(), "F803") != columns.end();
  if (withF803_) valued.insert(valued.begin() + 3, "F803");
  std::vector<int> untariffed;
  for (const Row& row : items_) {
    const std::string mark = Trim(Text(row, itemNo));
    std::int64_t number = 0;
    // Headings and marks such as "T" are no numbers and drop out here, as do continuation rows.
    // The warning does not stop the build; these items are left out when the rows are selected.
    if (!TryTextToInt(mark, number) || number <= 0 || !Trim(Text(row, tariff)).empty()) continue;
    if (std::any_of(valued.begin(), valued.end(),
                    [&](const std::string& c) { return !Trim(Text(row, c)).empty(); }))
      untariffed.push_back(static_cast<int>(number));
  }
  const std::string runs = ItemNumberRuns(untariffed);
  if (!runs.empty()) ShowMessageBox("以下的項次沒有輸入稅則："_b5 + "\r\n" + runs, mtWarning, mbOK);

  try {
    statis_.SetDatabaseName(Global.WorkDataPath);
    statis_.EmptyTable();
    statis_.Open();
  } catch (const std::exception& error) {
    ShowMessageBox("無法清除或開啟濃縮表 (Statis)，濃縮表沒有製作。"_b5 + "\r\n" + error.what(), mtWarning,
                   mbOK);
    return false;
  }
  // Widths can be read once the table is open. A column not entered here later yields 0, which
  // FitToColumn takes as no limit.
  for (int i = 0; i < statis_.FieldCount(); ++i)
    statisWidths_[statis_.Fields(i).FieldName()] = statis_.Fields(i).Size();

  if (options_.KeepHeadings) {
    for (const Row& row : items_) {
      // Stops at the first row that is not a heading, so headings further down are not copied.
      if (Trim(Text(row, "F1")) != "B") break;
      statis_.Append();
      SetStatis("F1", "B");
      SetStatis("F4", Text(row, "F4"));
      statis_.Post();
    }
  }
  // A role without a column on either side adds no sum.
  auto sum = [this](const char* from, const char* to, bool unit) {
    const std::string f = CondenseRole(from);
    const std::string t = CondenseRole(to);
    if (!f.empty() && !t.empty()) sums_.push_back({f, t, unit, 0, {}});
  };
  sum("IV24", "ST24", true);
  sum("IV27", "ST27", true);
  if (import_) {
    sum("IV44", "ST44", false);
    sum("IV32", "ST32", false);
    sum("IV34", "ST34", true);
  } else {
    sum("IV28", "ST28", false);
    sum("IV32", "ST32", false);
  }
  if (withF803_) sums_.push_back({"F803", "F803", false, 0, {}});
  if (Global.ValueSwitches.XMLForm) sums_.push_back({"F231", "F231", true, 0, {}});
  // In a merged row ST23 thus shows the total of IV32, while an exported single item keeps its
  // copied IV23 there.
  sum("IV32", "ST23", false);

  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::string mark = Text(items_[i], itemNo);
    const std::string trimmed = Trim(mark);
    // Continuation rows have no number and are not selected; CopyItemRows reaches them through the
    // item above.
    if (Trim(Text(items_[i], tariff)).empty() || trimmed.empty() || trimmed == "B" || trimmed == "S" ||
        trimmed == "T")
      continue;
    selected.push_back(i);
  }
  // The tariff number and the other grouping keys come first, so that rows which may merge lie
  // side by side; the item number comes last and orders the members within a group. Values are
  // compared as untrimmed text: "  2" sorts before " 10" because of its leading blanks.
  std::vector<std::string> order{tariff};
  if (options_.ByBrand) order.push_back("F26");
  if (options_.ByAuthority || options_.YBAlone) order.push_back("F20");
  if (import_)
    order.insert(order.end(), {"F12", "F10", "F999", "F57"});
  else
    order.insert(order.end(), {CondenseRole("IV26"), "F999"});
  order.push_back(itemNo);
  std::stable_sort(selected.begin(), selected.end(), [&](std::size_t a, std::size_t b) {
    for (const std::string& key : order) {
      const std::string x = Text(items_[a], key);
      const std::string y = Text(items_[b], key);
      if (x != y) return x < y;
    }
    return false;
  });
  std::vector<std::size_t> group;
  for (std::size_t k = 0; k < selected.size(); ++k) {
    if (k > 0 && options_.Progress) options_.Progress(static_cast<int>(k), static_cast<int>(selected.size()));
    // The group is written when the next row does not join it, and the last one after the loop. If
    // the first row's method does not merge, the next row starts a new group even with equal keys.
    if (!group.empty() && !Joins(items_[group.front()], items_[selected[k]])) {
      WriteGroup(group);
      group.clear();
    }
    group.push_back(selected[k]);
  }
  if (!group.empty()) WriteGroup(group);
  return true;
}

}  // namespace

std::string ItemNumberRuns(const std::vector<int>& numbers) {
  std::string text;
  std::size_t i = 0;
  while (i < numbers.size()) {
    const int first = numbers[i];
    int last = first;
    std::size_t j = i + 1;
    while (j < numbers.size() && numbers[j] <= last + 1) {
      last = numbers[j];
      ++j;
    }
    text +=
        (first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last)) + ",";
    i = j;
  }
  // Each run was closed with a comma, so "1-3,7," loses its last one. No numbers give an empty
  // text, by which Run skips its warning.
  if (!text.empty()) text.pop_back();
  return Trim(text);
}

int CondensedItemCount() {
  try {
    Table item("Item", Global.WorkDataPath);
    item.SetOpenMode(OpenMode::ReadOnly);
    item.Open();
    Field* mark = item.FindField(CondenseRole("IV00").empty() ? "F1" : CondenseRole("IV00"));
    if (!mark) return 0;
    // Searches from the end, so the first numbered row met is the last in the table. Its number is
    // returned, not a count of rows: items 1, 2 and 7 give 7. An error gives 0 as well.
    for (item.Last(); !item.Bof(); item.Prior()) {
      const std::string text = Trim(mark->AsString());
      std::int64_t number = 0;
      if (text != "T" && TryTextToInt(text, number) && number > 0) return static_cast<int>(number);
      if (item.RecNo() <= 1) break;
    }
  } catch (const std::exception&) {
    return 0;
  }
  return 0;
}

bool BuildCondensedList(const CondenseOptions& options) {
  CondensedListBuilder builder(options);
  return builder.Run();
}

void MarkCondensedInRegistry() {
  if (!Global.Settings.On("SetCondenseToFM")) return;
  try {
    Table rows("FileMgr");
    rows.Open();
    if (!LocateFileMgrRow(rows, Global.OpenDataFolder, Global.OpenDataName, false)) return;
    const std::string note = rows.FieldByName("Note").AsString();
    // Looking for the opening part alone lets a longer mark that begins the same way count as
    // present.
    if (Big5Find(note, LocalizeWording("[濃"_b5)) != std::string::npos) return;
    rows.Edit();
    rows.FieldByName("Note").SetAsString(LocalizeWording("[濃]"_b5) + note);
    rows.Post();
  } catch (const std::exception&) {
    // The note is a convenience; the list itself is built.
  }
}

}  // namespace vyr
