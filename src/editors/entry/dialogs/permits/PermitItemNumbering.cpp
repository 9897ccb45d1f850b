/*
 * Rewrites the permit item numbers in the Item table to match the applications. It first gathers
 * the number columns of the kinds in use, then clears them in all item rows while counting the old
 * numbers, then numbers each application's items from 1, and last reports the kinds that lost
 * numbers. The clearing must be finished before the numbering starts, since applications of one
 * kind write to the same column.
 */
#include "editors/entry/dialogs/permits/PermitItemNumbering.h"

#include <algorithm>

#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The item number of a row's F1; 0 for a row that starts no item.
int PermitRowItemNo(Table& item) {
  // Blank, non-numeric and negative texts all become 0.
  return std::max(0, TextToIntDef(Trim(item.FieldByName("F1").AsString()), 0));
}

// The numbers found in a column before the clearing and those given out after it, with the kind to
// name in the report.
struct PermitColumnCount {
  std::string Column, Kind;
  int Old = 0, New = 0;
};

}  // namespace

// A kind without a column here, such as NX201_07, gets no item numbers; its items only receive the
// PermitID in F281.
std::string PermitItemColumn(const std::string& kind) {
  static const std::pair<const char*, const char*> columns[] = {
      {"NX201_01", "F150"}, {"NX301", "F192"}, {"NX301_AX", "F132"}, {"NX301_DN", "F269"},
      {"NX401", "F169"},    {"NX601", "F270"}, {"NX603", "F271"}};
  for (const auto& [name, column] : columns)
    if (kind == name) return column;
  return {};
}

std::string RenumberPermitItems(const std::string& folder,
                                const std::vector<PermitApplication>& applications) {
  std::vector<PermitColumnCount> counts;
  for (const PermitApplication& application : applications) {
    const std::string kind = Trim(application.Text("eTradeType"));
    const std::string column = PermitItemColumn(kind);
    if (kind.empty() || kind == "NX5105" || column.empty()) continue;
    // One entry per column, or a second application of the kind would count the old numbers twice.
    if (std::none_of(counts.begin(), counts.end(),
                     [&](const PermitColumnCount& c) { return c.Column == column; }))
      counts.push_back({column, kind});
  }
  Table item("Item", folder);
  item.Open();
  const bool hasPermitNo = item.FindField("F281") != nullptr;
  // A failed post drops the edit, so the row keeps its stored values and the pass goes on. Errors
  // from opening the table do reach the caller.
  const auto post = [&item] {
    try {
      item.Post();
    } catch (const DbError&) {
      item.Cancel();
    }
  };

  if (!counts.empty()) {
    for (item.First(); !item.Eof(); item.Next()) {
      if (PermitRowItemNo(item) <= 0) continue;
      item.Edit();
      for (PermitColumnCount& count : counts) {
        if (item.FindField(count.Column) == nullptr) continue;
        // Has to run before Clear, which removes the number it counts.
        if (TextToIntDef(Trim(item.FieldByName(count.Column).AsString()), 0) > 0) ++count.Old;
        item.FieldByName(count.Column).Clear();
      }
      if (hasPermitNo) item.FieldByName("F281").Clear();
      post();
    }
  }

  for (const PermitApplication& application : applications) {
    const std::string kind = Trim(application.Text("eTradeType"));
    if (kind.empty() || kind == "NX5105") continue;
    const std::string column = PermitItemColumn(kind);
    const Field* numberField = column.empty() ? nullptr : item.FindField(column);
    const int size = numberField != nullptr && numberField->Size() > 0 ? numberField->Size() : 4;
    auto count = std::find_if(counts.begin(), counts.end(),
                              [&](const PermitColumnCount& c) { return c.Column == column; });
    std::vector<int> numbers = application.Items;
    std::sort(numbers.begin(), numbers.end());
    // Numbers restart at 1 for each application: items 2 and 5 become 1 and 2.
    int counter = 1;
    // One pass down the items: they are expected in ascending order, so an
    // item that comes after a larger number is not found.
    item.First();
    for (int number : numbers) {
      while (!item.Eof() && PermitRowItemNo(item) < number) item.Next();
      if (item.Eof()) break;
      // No row has this number. The cursor stays, as the row may match the next one.
      if (PermitRowItemNo(item) > number) continue;
      item.Edit();
      if (numberField != nullptr) {
        // Right-aligns the number in the field: with size 4, 12 becomes "  12".
        const std::string text = "    " + std::to_string(counter);
        item.FieldByName(column).SetAsString(
            text.substr(text.size() - std::min<std::size_t>(text.size(), size)));
      }
      if (hasPermitNo) item.FieldByName("F281").SetAsString(application.Text("PermitID"));
      post();
      // A row that cannot be stored uses its number up all the same.
      ++counter;
      if (count != counts.end()) ++count->New;
      item.Next();
    }
  }

  std::string report;
  for (const PermitColumnCount& count : counts) {
    // Only a loss is reported; without one the text stays empty.
    if (count.New >= count.Old) continue;
    if (!report.empty()) report += "\r\n";
    report += count.Kind + " 在表身的簽審項次有 "_b5 + std::to_string(count.Old) + " 項，"_b5 +
              "已用 <21036> 的資料改成 "_b5 + std::to_string(count.New) + " 項。"_b5;
  }
  return report;
}

}  // namespace vyr
