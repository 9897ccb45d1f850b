// The invoice and container lists of the header entries' input windows.
#include "editors/entry/InputWindowLists.h"

#include <algorithm>
#include <cstddef>

#include "common/Big5Text.h"
#include "common/Containers.h"
#include "common/Global.h"
#include "common/HeaderFields.h"
#include "common/MessageBox.h"
#include "common/NumberTexts.h"
#include "common/QuantityTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Columns from (1-based) for count bytes, trimmed.
std::string ListColumn(const std::string& line, int from, int count) {
  return Trim(CopyBytes(line, from, count));
}

std::string CutField(const std::string& text, std::size_t width) {
  return std::string(Big5SafeHead(text, width));
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

bool IsYes(const std::string& value) { return Big5UpperCase(Trim(value)) == "Y"; }
bool IsNo(const std::string& value) { return Big5UpperCase(Trim(value)) == "N"; }

void WriteOption(int entryNo, const std::string& value) {
  if (entryNo > 0) WriteWorkEntryField(entryNo, value);
}

std::string YesNo(bool on) { return on ? "Y" : "N"; }

constexpr int kDescendingEntry = 10842;
constexpr int kElevenOnlyEntry = 10843;
constexpr int kNumbersEntry = 10939;
constexpr int kListEntry = 10938;
constexpr int kTypeCountEntry = 10893;

}  // namespace

std::vector<InvoiceRow> ReadInvoiceLines(const std::vector<std::string>& lines) {
  std::vector<InvoiceRow> rows;
  for (const std::string& line : lines) {
    if (line.size() <= 10) continue;
    InvoiceRow row;
    row.Invoice = CutField(ListColumn(line, 1, 12), 12);
    const std::string amount = ListColumn(line, 14, 12);
    if (!amount.empty()) row.Amount = TextToFloatOrDefault(amount, 0);
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [&row](const InvoiceRow& other) { return other.Invoice == row.Invoice; });
    if (!listed) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const InvoiceRow& a, const InvoiceRow& b) { return a.Invoice < b.Invoice; });
  return rows;
}

std::vector<std::string> InvoiceLines(std::vector<InvoiceRow> rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const InvoiceRow& a, const InvoiceRow& b) { return a.Invoice < b.Invoice; });
  std::vector<std::string> lines;
  for (const InvoiceRow& row : rows) {
    const std::string amount = row.Amount ? GeneralFloatText(*row.Amount) : std::string();
    lines.push_back(PadRightSpaces(row.Invoice, 12) + " " + PadRightSpaces(amount, 12));
  }
  return lines;
}

std::string DuplicateInvoice(const std::vector<InvoiceRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (Trim(rows[i].Invoice) == Trim(rows[j].Invoice)) return Trim(rows[i].Invoice);
  return {};
}

ContainerOptions ReadContainerOptions() {
  ContainerOptions options;
  const auto& ez = Global.Roles.EZ;
  auto read = [](int entryNo) { return entryNo > 0 ? ReadWorkEntryField(entryNo) : std::string(); };
  options.Ascending = !IsNo(read(ez[1]));
  options.Descending = IsYes(read(kDescendingEntry));
  if (options.Descending) options.Ascending = false;
  options.QtyUnit = IsYes(read(ez[26]));
  options.CheckNumbers = IsYes(read(ez[54]));
  options.ElevenOnly = !IsNo(read(kElevenOnlyEntry));
  options.CheckCount = IsYes(read(ez[65]));
  return options;
}

void WriteContainerOptions(const ContainerOptions& options) {
  const auto& ez = Global.Roles.EZ;
  WriteOption(ez[1], YesNo(options.Ascending));
  WriteOption(kDescendingEntry, YesNo(options.Descending));
  WriteOption(ez[26], YesNo(options.QtyUnit));
  WriteOption(ez[54], YesNo(options.CheckNumbers));
  WriteOption(kElevenOnlyEntry, YesNo(options.ElevenOnly));
  WriteOption(ez[65], YesNo(options.CheckCount));
  WriteOption(ez[66], options.Count);
}

std::vector<ContainerRow> ReadContainerLines(const std::vector<std::string>& lines,
                                             const ContainerOptions& options) {
  std::vector<ContainerRow> rows;
  for (const std::string& line : lines) {
    if (line.size() <= 10) continue;
    ContainerRow row;
    row.Container = CutField(ListColumn(line, 1, 12), 12);
    row.Style = CutField(ListColumn(line, 14, 4), 4);
    row.By = CutField(ListColumn(line, 19, 1), 1);
    if (options.QtyUnit && line.size() > 19) {
      const std::string rest = TrimLeft(CopyToEnd(line, 20));
      const std::string word = rest.substr(0, rest.find(' '));
      std::string prefix;
      std::string unit;
      double qty = 0;
      if (SplitNumberText(word, prefix, qty, unit) && qty > 0) {
        row.Qty = qty;
        row.QtyUnit = CutField(unit, 8);
      }
    }
    rows.push_back(row);
  }
  SortContainers(rows, options);
  return rows;
}

void SortContainers(std::vector<ContainerRow>& rows, const ContainerOptions& options) {
  if (options.Ascending) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ContainerRow& a, const ContainerRow& b) { return a.Container < b.Container; });
  } else if (options.Descending) {
    // The descending index folds case.
    std::stable_sort(rows.begin(), rows.end(), [](const ContainerRow& a, const ContainerRow& b) {
      return Big5UpperCase(a.Container) > Big5UpperCase(b.Container);
    });
  }
}

std::vector<std::string> ContainerListLines(const std::vector<ContainerRow>& rows,
                                            const ContainerOptions& options) {
  std::size_t qtyWidth = 0;
  std::size_t unitWidth = 0;
  auto qtyText = [](const ContainerRow& row) {
    return row.Qty != 0 ? GeneralFloatText(row.Qty) : std::string();
  };
  for (const ContainerRow& row : rows) {
    qtyWidth = std::max(qtyWidth, qtyText(row).size());
    unitWidth = std::max(unitWidth, row.QtyUnit.size());
  }
  const bool withQty = options.QtyUnit && (qtyWidth > 0 || unitWidth > 0);
  std::vector<std::string> lines;
  for (const ContainerRow& row : rows) {
    std::string line = PadRightSpaces(row.Container, 12) + " " + PadRightSpaces(row.Style, 4) + " " +
                       PadRightSpaces(row.By, 1) + " ";
    if (withQty)
      line += PadLeftSpaces(qtyText(row), static_cast<int>(qtyWidth)) +
              PadRightSpaces(row.QtyUnit, static_cast<int>(unitWidth) + 1);
    if (!Trim(line).empty()) lines.push_back(line);
  }
  return lines;
}

bool CheckContainerRows(const std::vector<ContainerRow>& rows, ContainerOptions& options) {
  if (options.CheckNumbers) {
    for (const ContainerRow& row : rows) {
      if (!CheckContainerNo(options.ElevenOnly, row.Container)) {
        ShowMessageBox(row.Container + "\r\n" + "貨櫃號碼錯誤 !"_b5, mtWarning, mbOK);
        return false;
      }
    }
  }
  bool searching = true;
  for (std::size_t i = 0; searching && i + 1 < rows.size(); ++i) {
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[i].Container != rows[j].Container) continue;
      const int answer =
          ShowMessageBox(rows[i].Container + " 貨櫃號碼重複 !"_b5 + "\r\n\r\n" +
                             "忽略此項按 [Ignore] 鈕。"_b5 + "\r\n" + "全部忽略按 [NoToAll] 鈕。"_b5,
                         mtWarning, mbOK | mbIgnore | mbNoToAll);
      if (answer == mrNoToAll) searching = false;
      if (answer != mrIgnore && answer != mrNoToAll) return false;
      break;
    }
  }
  if (options.CheckCount) {
    if (TextToIntDef(Trim(options.Count), -1) != static_cast<int>(rows.size())) {
      ShowMessageBox("貨櫃數量不符 !"_b5 + "\r\n\r\n" + "[貨櫃數量] 欄需先輸入正確的數量。"_b5, mtWarning,
                     mbOK);
      return false;
    }
  } else {
    options.Count = rows.empty() ? std::string() : std::to_string(rows.size());
  }
  return true;
}

void SaveContainerEntries(const std::vector<ContainerRow>& rows, const ContainerOptions& options) {
  WriteWorkEntryField(kListEntry, JoinedLines(ContainerListLines(rows, options)));
  std::vector<std::string> numbers;
  std::vector<std::pair<std::string, int>> types;
  for (const ContainerRow& row : rows) {
    numbers.push_back(Trim(row.Container));
    auto counted = std::find_if(types.begin(), types.end(),
                                [&row](const auto& type) { return type.first == row.Style; });
    if (counted != types.end())
      ++counted->second;
    else if (types.size() < 31)
      types.emplace_back(row.Style, 1);
  }
  WriteWorkEntryField(kNumbersEntry, JoinedLines(numbers));
  std::vector<std::string> typeLines;
  for (const auto& [style, count] : types)
    typeLines.push_back(PadRightSpaces(style, 5) + std::to_string(count));
  WriteWorkEntryField(kTypeCountEntry, JoinedLines(typeLines));
}

}  // namespace vyr
