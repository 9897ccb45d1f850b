// The invoice and container lists of the header entries' input windows.
#include "editors/entry/InputWindowLists.h"

#include <algorithm>
#include <cstddef>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/Containers.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryCounters.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "editors/entry/ContainerImport.h"
#include "editors/entry/ContainerRows.h"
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

// CRLF goes between the lines and not after the last one, so an empty list gives an empty text,
// and writing that replaces the entry's old lines.
std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// IsYes and IsNo are not opposites: a blank or any other text is neither. The caller picks the
// default by its question: !IsNo(...) leaves an unset option on, IsYes(...) leaves it off.
bool IsYes(const std::string& value) { return Big5UpperCase(Trim(value)) == "Y"; }
bool IsNo(const std::string& value) { return Big5UpperCase(Trim(value)) == "N"; }

// Guards the entry numbers that come from Global.Roles.EZ, where 0 or less means there is no entry
// to write.
void WriteOption(int entryNo, const std::string& value) {
  if (entryNo > 0) WriteWorkEntryField(entryNo, value);
}

std::string YesNo(bool on) { return on ? "Y" : "N"; }

// These entries have fixed numbers, unlike those taken from Global.Roles.EZ, so they need no check
// for a missing role.
constexpr int kDescendingEntry = 10842;
constexpr int kElevenOnlyEntry = 10843;
constexpr int kNumbersEntry = 10939;
constexpr int kListEntry = 10938;
constexpr int kTypeCountEntry = 10893;
constexpr int kVgmEntry = 10936;
constexpr int kSoEntry = 10937;
constexpr int kWeightListEntry = 10858;
constexpr int kSummaryEntry = 10984;
constexpr int kSIContainerEntry = 10844;
constexpr int kSealNosEntry = 10889;
constexpr int kVgmOptionEntry = 10887;

// Text padded and cut to a fixed column.
std::string FixedColumn(const std::string& text, int width) {
  // Cutting comes before padding so that a long text cannot push the columns behind it to the
  // right; ReadContainerDetails finds the fields by position alone.
  return PadRightSpaces(Big5SafeHead(text, static_cast<std::size_t>(width)), width);
}

// A number right-aligned in a fixed column; an empty field reads 0.
std::string FixedNumberColumn(double value, int width) {
  return PadLeftSpaces(GeneralFloatText(value), width);
}

// A blank or unreadable column gives 0, which ReadContainerDetails takes as "nothing given" and so
// keeps the row's own number.
double ListNumber(const std::string& line, int from, int count) {
  return TextToFloatOrDefault(ListColumn(line, from, count), 0);
}

// Reading turns a short code into a type code and LookUpContainerNames turns it back, so both must
// ask the same table.
std::string ContainerTypeTable() { return Global.ValueSwitches.XMLForm ? "VYR37A" : "VYR37"; }

// The names are filled by LookUpContainerNames and are not read from the entry's lines; before
// that call the description is empty whatever Describe says.
std::string Description(const ContainerRow& row, const ContainerOptions& options) {
  return options.Describe == 1 ? row.ByCName : options.Describe == 2 ? row.ByEName : std::string();
}

// Columns 1-30 of the seal and mass details: number, type, short code, kind
// and loading method, each followed by a blank.
std::string ContainerHead(const ContainerRow& row) {
  // 12+1 + 4+1 + 4+1 + 4+1 + 1+1 = 30, so the next field starts at column 31, where
  // ReadContainerDetails looks for the seal of a VGM line.
  return FixedColumn(row.Container, 12) + " " + FixedColumn(row.Style, 4) + " " +
         FixedColumn(row.StyleShort, 4) + " " + FixedColumn(row.Kind, 4) + " " + FixedColumn(row.By, 1) + " ";
}

std::string SiLine(const ContainerRow& row) {
  // The kind lands in columns 14-17, the temperature in 58-62 and the unit in 64-71.
  // ReadContainerDetails takes just these three back from this line, so a changed width here needs
  // the same change there.
  return FixedColumn(row.Container, 12) + " " + FixedColumn(row.Kind, 4) + " " +
         FixedNumberColumn(row.Qty, 12) + " " + FixedNumberColumn(row.Weight, 12) + " " +
         FixedNumberColumn(row.Volume, 12) + " " + FixedNumberColumn(row.Temp, 5) + " " +
         FixedColumn(row.QtyUnit, 8);
}

std::string SoLine(const ContainerRow& row) {
  // Read back by position: quantity 21-32, unit 34-41, weight 43-54, volume 56-67, volume unit
  // 69-71, first seal 73-89.
  return FixedColumn(row.Container, 12) + " " + FixedColumn(row.Style, 4) + " " + FixedColumn(row.By, 1) +
         " " + FixedNumberColumn(row.Qty, 12) + " " + FixedColumn(row.SOUnit, 8) + " " +
         FixedNumberColumn(row.Weight, 12) + " " + FixedNumberColumn(row.Volume, 12) + " " +
         FixedColumn(row.VUnit, 3) + " " + FixedColumn(row.SealNo[0], 17);
}

std::string SealLine(const ContainerRow& row) {
  // After the 30 columns of the head: weight unit 61-63, volume unit 78-80, the two seals 82-97
  // and 99-114, temperature 116-120. The quantity unit is cut to 3 bytes here; the SI line has
  // room for all 8, and reading takes the unit from there.
  std::string line = ContainerHead(row) + FixedNumberColumn(row.Qty, 12) + " " + FixedColumn(row.QtyUnit, 3) +
                     " " + FixedNumberColumn(row.Weight, 12) + " " + FixedColumn(row.WUnit, 3) + " " +
                     FixedNumberColumn(row.Volume, 12) + " " + FixedColumn(row.VUnit, 3) + " " +
                     FixedColumn(row.CASealNo, 16) + " " + FixedColumn(row.CUSealNo, 16) + " " +
                     FixedNumberColumn(row.Temp, 5);
  // Each seal takes a blank and 17 columns, so seal i starts at column 122 + 18 * i: the first at
  // 122, the tenth at 284.
  for (const std::string& seal : row.SealNo) line += " " + FixedColumn(seal, 17);
  return TrimRight(line);
}

std::string VgmLine(const ContainerRow& row) {
  // Read back by position: seal 31-47, cargo 49-60, empty container 62-73, total 75-86, method 88.
  return TrimRight(ContainerHead(row) + FixedColumn(row.SealNo[0], 17) + " " +
                   FixedNumberColumn(row.GWeight, 12) + " " + FixedNumberColumn(row.EWeight, 12) + " " +
                   FixedNumberColumn(row.VGMWeight, 12) + " " + FixedColumn(row.VGM, 1));
}

// Matches the trimmed number exactly, case included. When a number is listed twice the first row
// is found. The pointer goes into rows, so it holds only while the vector is not resized or
// sorted.
ContainerRow* FindContainer(std::vector<ContainerRow>& rows, const std::string& line) {
  const std::string number = ListColumn(line, 1, 12);
  auto found = std::find_if(rows.begin(), rows.end(),
                            [&number](const ContainerRow& row) { return row.Container == number; });
  return found == rows.end() ? nullptr : &*found;
}

// The lines of an entry that can carry a container's details.
std::vector<std::string> DetailLines(int entryNo) {
  std::vector<std::string> lines;
  // An entry number of 0 or less gives no lines, so the caller's loop simply does not run for a
  // role the master form lacks.
  if (entryNo <= 0) return lines;
  // The limit of 10 bytes is the one ReadContainerLines uses, so a line too short to be a
  // container there is no detail line here either.
  for (const std::string& line : TextToLines(ReadWorkEntryField(entryNo)))
    if (line.size() > 10) lines.push_back(line);
  return lines;
}

// The number an entry begins with (0 when it has none).
double DeclaredNumber(int entryNo) {
  std::string prefix;
  std::string unit;
  double number = 0;
  // An entry whose text cannot be split counts as 0 and therefore agrees with a total of 0 in
  // CheckContainerTotals.
  if (!SplitNumberText(Trim(ReadWorkEntryField(entryNo)), prefix, number, unit)) number = 0;
  return number;
}

// The totals of the details against the entries that declare them; a
// difference is only shown, saving goes on.
void CheckContainerTotals(double qty, double weight, double volume) {
  const struct {
    std::string label;
    int entryNo;
    double sum;
  } totals[] = {{"件數"_b5, 11546, qty}, {"重量"_b5, 11548, weight}, {"材積"_b5, 11550, volume}};
  for (const auto& total : totals) {
    const double declared = DeclaredNumber(total.entryNo);
    // Comparing the texts instead of the doubles means that a rounding remainder from adding up
    // the rows counts as a difference only when it would show in the message.
    if (GeneralFloatText(declared) == GeneralFloatText(total.sum)) continue;
    ShowMessageBox(total.label + "不符 !"_b5 + "\r\n<" + std::to_string(total.entryNo) + "> 內容為 "_b5 +
                       GeneralFloatText(declared) + "\r\n" + "貨櫃資料 內容為 "_b5 +
                       GeneralFloatText(total.sum),
                   mtWarning, mbOK);
  }
}

// Widths are in bytes, as the padding needs them. The result is 0 when there are no texts or all
// are empty; SaveContainerEntries uses that to leave out the weight column.
std::size_t WidestText(const std::vector<std::string>& texts) {
  std::size_t width = 0;
  for (const std::string& text : texts) width = std::max(width, text.size());
  return width;
}

// The printable summary: number / first seal / size' then quantity, weight
// and volume with their units, each column as wide as its widest text.
std::vector<std::string> SummaryLines(const std::vector<ContainerRow>& rows,
                                      const ContainerOptions& options) {
  // The texts are collected first because a column's width is known only after all rows;
  // numbers[i], seals[i] and the others belong to rows[i].
  std::vector<std::string> numbers, seals, qtys, weights, volumes;
  for (const ContainerRow& row : rows) {
    numbers.push_back(row.Container);
    seals.push_back(row.SealNo[0].empty() ? "-" : row.SealNo[0]);
    qtys.push_back(GeneralFloatText(row.Qty));
    weights.push_back(GeneralFloatText(row.Weight));
    volumes.push_back(GeneralFloatText(row.Volume));
  }
  const int numberWidth = static_cast<int>(WidestText(numbers));
  const int sealWidth = static_cast<int>(std::max<std::size_t>(WidestText(seals), 1));
  const int qtyWidth = static_cast<int>(WidestText(qtys));
  const int weightWidth = static_cast<int>(WidestText(weights));
  const int volumeWidth = static_cast<int>(WidestText(volumes));
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ContainerRow& row = rows[i];
    const std::string size = CopyBytes(row.Style.empty() ? "????" : row.Style, 1, 2);
    lines.push_back(PadRightSpaces(numbers[i], numberWidth) + " / " + PadRightSpaces(seals[i], sealWidth) +
                    " / " + size + "'  " + PadLeftSpaces(qtys[i], qtyWidth) + PadRightSpaces(row.QtyUnit, 3) +
                    "  " + PadLeftSpaces(weights[i], weightWidth) + PadRightSpaces(row.WUnit, 3) + "  " +
                    PadLeftSpaces(volumes[i], volumeWidth) + PadRightSpaces(row.VUnit, 3) + "  " +
                    Description(row, options));
  }
  return lines;
}

}  // namespace

std::vector<InvoiceRow> ReadInvoiceLines(const std::vector<std::string>& lines) {
  std::vector<InvoiceRow> rows;
  for (const std::string& line : lines) {
    if (Trim(line).empty()) continue;
    InvoiceRow row;
    row.Invoice = CutField(ListColumn(line, 1, 12), 12);
    // Column 13 is the blank InvoiceLines puts behind the padded number, so the amount starts at
    // 14.
    row.Amount = TextToFloatOrDefault(ListColumn(line, 14, 12), 0);
    rows.push_back(row);
  }
  // Numbers compare as text, byte by byte: INV10 comes before INV2. The stable sort leaves equal
  // numbers in the order of the entry's lines.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const InvoiceRow& a, const InvoiceRow& b) { return a.Invoice < b.Invoice; });
  return rows;
}

// The rows come by value, so sorting them here leaves the order in the caller's list alone.
std::vector<std::string> InvoiceLines(std::vector<InvoiceRow> rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const InvoiceRow& a, const InvoiceRow& b) { return a.Invoice < b.Invoice; });
  std::vector<std::string> lines;
  for (const InvoiceRow& row : rows) {
    // An amount of 0 is written as a number; only a missing amount becomes blanks.
    const std::string amount = row.Amount ? GeneralFloatText(*row.Amount) : std::string();
    lines.push_back(PadRightSpaces(row.Invoice, 12) + " " + PadRightSpaces(amount, 12));
  }
  return lines;
}

// Compares the rows in pairs, so they need not be sorted first, and the result is the earliest row
// that has a later twin.
std::string DuplicateInvoice(const std::vector<InvoiceRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (Trim(rows[i].Invoice) == Trim(rows[j].Invoice)) return Trim(rows[i].Invoice);
  return {};
}

ContainerOptions ReadContainerOptions() {
  ContainerOptions options;
  const auto& ez = Global.Roles.EZ;
  // A role without an entry reads as empty text, which is neither yes nor no, so each option below
  // falls back to its default.
  auto read = [](int entryNo) { return entryNo > 0 ? ReadWorkEntryField(entryNo) : std::string(); };
  options.Ascending = !IsNo(read(ez[1]));
  options.Descending = IsYes(read(kDescendingEntry));
  // SortContainers tests Ascending first, so it has to be cleared for the descending order to take
  // effect.
  if (options.Descending) options.Ascending = false;
  options.QtyUnit = IsYes(read(ez[26]));
  options.CheckNumbers = IsYes(read(ez[54]));
  options.ElevenOnly = !IsNo(read(kElevenOnlyEntry));
  options.CheckCount = IsYes(read(ez[65]));
  const std::string describe = Trim(read(ez[5]));
  options.Describe = describe == "1" ? 1 : describe == "2" ? 2 : 0;
  options.PrintQty = !IsNo(read(ez[64]));
  options.OutStyle = IsYes(read(ez[73]));
  options.SIContainer = IsYes(read(kSIContainerEntry));
  options.SealNos = IsYes(read(kSealNosEntry));
  // This one entry is compared as written.
  options.VGM = read(kVgmOptionEntry) == "Y";
  return options;
}

// Call it after CheckContainerRows, which may replace Count with the number of rows; Count goes
// out here both to its entry and to the registry.
void WriteContainerOptions(const ContainerOptions& options) {
  const auto& ez = Global.Roles.EZ;
  WriteOption(ez[1], YesNo(options.Ascending));
  WriteOption(kDescendingEntry, YesNo(options.Descending));
  WriteOption(ez[26], YesNo(options.QtyUnit));
  WriteOption(ez[54], YesNo(options.CheckNumbers));
  WriteOption(kElevenOnlyEntry, YesNo(options.ElevenOnly));
  WriteOption(ez[65], YesNo(options.CheckCount));
  WriteOption(ez[66], options.Count);
  WriteOption(ez[5], std::to_string(options.Describe));
  WriteOption(ez[64], YesNo(options.PrintQty));
  WriteOption(ez[73], YesNo(options.OutStyle));
  WriteOption(kSIContainerEntry, YesNo(options.SIContainer));
  WriteOption(kSealNosEntry, YesNo(options.SealNos));
  WriteOption(kVgmOptionEntry, YesNo(options.VGM));
  // The registry keeps the count for the file manager's list.
  if (Global.FileMgrHas.ContainerNo) {
    // The header entries are already written at this point; a registry that cannot be updated must
    // not stop the saving.
    try {
      UpdateFileMgrField("ContainerNo", options.Count, "");
    } catch (const std::exception&) {
    }
  }
}

std::vector<ContainerRow> ReadContainerLines(const std::vector<std::string>& lines,
                                             const ContainerOptions& options) {
  std::vector<ContainerRow> rows;
  const bool keptQty = Global.Settings.On("SaveQtyUnit");
  // The declaration number is the same for all lines, so it is read once, and only when stored
  // quantities are wanted.
  const std::string declarationNo = keptQty ? ReadContainerDeclarationKeys().DeclarationNo : std::string();
  for (const std::string& line : lines) {
    if (line.size() <= 10) continue;
    ContainerRow row;
    row.Container = CutField(ListColumn(line, 1, 12), 12);
    row.Style = CutField(ListColumn(line, 14, 4), 4);
    row.By = CutField(ListColumn(line, 19, 1), 1);
    if (options.OutStyle && !row.Style.empty()) {
      std::string code;
      // With OutStyle the column holds the short code. A text the table does not know stays as it
      // is, so a type code typed directly survives.
      LookupTableValue(ContainerTypeTable(), "Style", row.Style, "Code", code);
      if (!code.empty()) row.Style = CutField(code, 4);
    }
    if (options.QtyUnit && line.size() > 19) {
      // The quantity is right-aligned, so blanks may stand before it. After TrimLeft the first
      // word is quantity and unit together: "  5CTN CY" gives "5CTN", split into 5 and CTN.
      const std::string rest = TrimLeft(CopyToEnd(line, 20));
      const std::string word = rest.substr(0, rest.find(' '));
      std::string prefix;
      std::string unit;
      double qty = 0;
      // Without a quantity the first word may belong to the loading method's description;
      // requiring a number above 0 keeps such a word out of Qty and QtyUnit.
      if (SplitNumberText(word, prefix, qty, unit) && qty > 0) {
        row.Qty = qty;
        row.QtyUnit = CutField(unit, 8);
      }
    }
    // The quantity in the line wins. The stored one steps in when the line gave none, which
    // includes lists kept without quantities because QtyUnit is off.
    if (keptQty && row.Qty <= 0) {
      double qty = 0;
      std::string unit;
      if (LookUpCargoQty(declarationNo, row.Container, qty, unit) && qty > 0) {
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
  // With neither option set the rows keep the order they came in.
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
    // A quantity of 0 shows as blanks and adds nothing to the column width.
    return row.Qty != 0 ? GeneralFloatText(row.Qty) : std::string();
  };
  for (const ContainerRow& row : rows) {
    qtyWidth = std::max(qtyWidth, qtyText(row).size());
    unitWidth = std::max(unitWidth, row.QtyUnit.size());
  }
  // A unit without a quantity is enough to open the column for the whole list; rows without either
  // get blanks there so that the descriptions stay aligned.
  const bool withQty = options.QtyUnit && (qtyWidth > 0 || unitWidth > 0);
  std::vector<std::string> lines;
  for (const ContainerRow& row : rows) {
    // Number, type and method with their blanks fill columns 1-20, the positions
    // ReadContainerLines cuts at. With OutStyle the short code must have been looked up before.
    std::string line = PadRightSpaces(row.Container, 12) + " " +
                       PadRightSpaces(options.OutStyle ? row.StyleShort : row.Style, 4) + " " +
                       PadRightSpaces(row.By, 1) + " ";
    if (withQty)
      line += PadLeftSpaces(qtyText(row), static_cast<int>(qtyWidth)) +
              PadRightSpaces(row.QtyUnit, static_cast<int>(unitWidth) + 1);
    // The unit column is one wider than the widest unit, and this blank ends the quantity word
    // when the line is read again. With 5 CTN and 120 PKG the parts are "  5CTN " and "120PKG ".
    line += Description(row, options);
    // The result can be shorter than rows, so line i need not belong to row i;
    // SaveContainerEntries pairs them up again.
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
  // Writing i + 1 < size rather than i < size - 1 matters for an empty list, where the unsigned
  // subtraction would wrap around.
  for (std::size_t i = 0; searching && i + 1 < rows.size(); ++i) {
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[i].Container != rows[j].Container) continue;
      const int answer =
          ShowMessageBox(rows[i].Container + " 貨櫃號碼重複 !"_b5 + "\r\n\r\n" + "忽略此項按 [忽略] 鈕。"_b5 +
                             "\r\n" + "全部忽略按 [全部否] 鈕。"_b5,
                         mtWarning, mbOK | mbIgnore | mbNoToAll);
      if (answer == mrNoToAll) searching = false;
      // Only the two ignoring answers go on. The break below then moves to the next row, so a
      // number listed three times is asked about twice: for the first row and again for the
      // second.
      if (answer != mrIgnore && answer != mrNoToAll) return false;
      break;
    }
  }
  if (options.CheckCount) {
    // Text that is no number becomes -1, which no row count equals, so an empty count field fails
    // even for an empty list.
    if (TextToIntDef(Trim(options.Count), -1) != static_cast<int>(rows.size())) {
      ShowMessageBox("貨櫃數量不符 !"_b5 + "\r\n\r\n" + "[貨櫃數量] 欄需先輸入正確的數量。"_b5, mtWarning,
                     mbOK);
      return false;
    }
  } else {
    // No rows leave the count field empty instead of showing 0.
    options.Count = rows.empty() ? std::string() : std::to_string(rows.size());
  }
  return true;
}

void ReadContainerDetails(std::vector<ContainerRow>& rows) {
  if (rows.empty()) return;
  const auto& ez = Global.Roles.EZ;
  // The four passes run in a fixed order and a later one overwrites an earlier one. SealNo[0] can
  // come from the SO lines, the seal lines (XML forms) and the VGM lines; the last line that
  // carries something decides.
  for (const std::string& line : DetailLines(ez[98])) {
    const std::string kind = ListColumn(line, 14, 4);
    const std::string unit = ListColumn(line, 64, 8);
    const double temp = ListNumber(line, 58, 5);
    ContainerRow* row = FindContainer(rows, line);
    // Reefers run below zero: any temperature but 0 is one.
    if (!row || (kind.empty() && unit.empty() && temp == 0)) continue;
    if (!kind.empty()) row->Kind = kind;
    if (!unit.empty()) row->QtyUnit = unit;
    if (temp != 0) row->Temp = temp;
  }
  // A quantity alone does not make an SO line count. Once it counts, units and seal are taken even
  // when blank, while a number replaces the row's own only when it is above 0.
  for (const std::string& line : DetailLines(kSoEntry)) {
    const std::string soUnit = ListColumn(line, 34, 8);
    const std::string vUnit = ListColumn(line, 69, 3);
    const std::string seal = ListColumn(line, 73, 17);
    const double qty = ListNumber(line, 21, 12);
    const double weight = ListNumber(line, 43, 12);
    const double volume = ListNumber(line, 56, 12);
    ContainerRow* row = FindContainer(rows, line);
    if (!row || ((soUnit + vUnit + seal).empty() && weight <= 0 && volume <= 0)) continue;
    row->SOUnit = soUnit;
    row->VUnit = vUnit;
    row->SealNo[0] = seal;
    if (qty > 0) row->Qty = qty;
    if (weight > 0) row->Weight = weight;
    if (volume > 0) row->Volume = volume;
  }
  const bool xmlForm = Global.ValueSwitches.XMLForm;
  for (const std::string& line : DetailLines(ez[99])) {
    const std::string wUnit = ListColumn(line, 61, 3);
    const std::string vUnit = ListColumn(line, 78, 3);
    const std::string carrierSeal = ListColumn(line, 82, 16);
    const std::string customsSeal = ListColumn(line, 99, 16);
    ContainerRow* row = FindContainer(rows, line);
    // 180 columns from 122 are the ten seals of 18 columns each. They count as content in other
    // forms too, although only XML forms take them over below.
    if (!row || (wUnit + vUnit + carrierSeal + customsSeal + ListColumn(line, 122, 180)).empty()) continue;
    row->WUnit = wUnit;
    row->VUnit = vUnit;
    row->CASealNo = carrierSeal;
    row->CUSealNo = customsSeal;
    if (xmlForm)
      for (int i = 0; i < 10; ++i)
        row->SealNo[static_cast<std::size_t>(i)] = ListColumn(line, 122 + 18 * i, 17);
  }
  // These lines run last, so their seal, even a blank one, replaces the first seal set above
  // whenever the line carries something.
  for (const std::string& line : DetailLines(kVgmEntry)) {
    const std::string seal = ListColumn(line, 31, 17);
    const std::string method = ListColumn(line, 88, 1);
    const double cargo = ListNumber(line, 49, 12);
    const double empty = ListNumber(line, 62, 12);
    const double total = ListNumber(line, 75, 12);
    ContainerRow* row = FindContainer(rows, line);
    if (!row || ((seal + method).empty() && cargo <= 0 && empty <= 0 && total <= 0)) continue;
    row->SealNo[0] = seal;
    if (cargo > 0) row->GWeight = cargo;
    if (empty > 0) row->EWeight = empty;
    if (total > 0) row->VGMWeight = total;
    row->VGM = method;
  }
}

void LookUpContainerNames(std::vector<ContainerRow>& rows) {
  const std::string types = ContainerTypeTable();
  for (ContainerRow& row : rows) {
    // Clearing first drops the names of an earlier type or method; a row whose code has since been
    // emptied would otherwise keep them. Run this again after codes change and before building
    // list lines.
    row.StyleShort.clear();
    row.StyleCName.clear();
    row.ByCName.clear();
    row.ByEName.clear();
    if (!row.Style.empty()) {
      LookupTableValue(types, "Code", row.Style, "Style", row.StyleShort);
      LookupTableValue(types, "Code", row.Style, "CName", row.StyleCName);
    }
    if (!row.By.empty()) {
      LookupTableValue("VYR36", "Code", row.By, "CName", row.ByCName);
      LookupTableValue("VYR36", "Code", row.By, "EName", row.ByEName);
    }
  }
}

std::vector<std::string> SaveContainerEntries(std::vector<ContainerRow> rows,
                                              const ContainerOptions& options) {
  // Has to come before ContainerListLines, which prints the short code and the description. The
  // rows are a copy, so the caller's rows do not receive the names.
  LookUpContainerNames(rows);
  const std::vector<std::string> listLines = ContainerListLines(rows, options);
  if (Global.Settings.On("SaveQtyUnit"))
    SaveCargoQty(ReadContainerDeclarationKeys().DeclarationNo, rows, options);
  // The list, with the first seal and, for FI63, the weights; rows whose list
  // line is blank stay out as they do from the list.
  std::vector<std::string> weights;
  // A row without a weight has no weight text; a list without any weight
  // gets no weight column.
  for (const ContainerRow& row : rows)
    weights.push_back(row.Weight != 0 ? GeneralFloatText(row.Weight) : std::string());
  const int weightWidth = static_cast<int>(WidestText(weights));
  std::vector<std::string> sealList;
  std::vector<std::string> weightList;
  std::size_t next = 0;
  for (std::size_t i = 0; i < rows.size() && next < listLines.size(); ++i) {
    std::vector<ContainerRow> one{rows[i]};
    // Building the list for this row alone tells whether it was left out of listLines; next
    // advances only for rows that have a line, which keeps each seal and weight with its own
    // container.
    if (ContainerListLines(one, options).empty()) continue;
    const std::string& line = listLines[next++];
    sealList.push_back(rows[i].SealNo[0].empty() ? line : line + " " + rows[i].SealNo[0]);
    // The weights are right-aligned and marked KGM whatever the row's WUnit says: 950 and 12000
    // become "  950KGM" and "12000KGM".
    weightList.push_back(weightWidth > 0 ? line + " " + PadLeftSpaces(weights[i], weightWidth) + "KGM"
                                         : line);
  }
  WriteWorkEntryField(kListEntry, JoinedLines(sealList));

  std::vector<std::string> siLines, soLines, sealLines, vgmLines;
  double qty = 0, weight = 0, volume = 0;
  // The detail entries and the totals take in all rows, including those whose list line is blank.
  for (const ContainerRow& row : rows) {
    siLines.push_back(SiLine(row));
    soLines.push_back(SoLine(row));
    sealLines.push_back(SealLine(row));
    vgmLines.push_back(VgmLine(row));
    qty += row.Qty;
    weight += row.Weight;
    volume += row.Volume;
  }
  const auto& ez = Global.Roles.EZ;
  WriteOption(ez[98], JoinedLines(siLines));
  WriteWorkEntryField(kSoEntry, JoinedLines(soLines));
  WriteOption(ez[99], JoinedLines(sealLines));
  WriteWorkEntryField(kVgmEntry, JoinedLines(vgmLines));

  if (options.SIContainer || options.SealNos) {
    // Two digits of FieldNo steer this: tens digit 1 writes the weight list, if the formula is
    // active; units digit 1 checks the totals, active or not. So 11 does both, 10 only the list
    // and 1 only the check.
    const FieldDefNo fi63 = GetFieldDefNo("FI63");
    if (IsFormulaActive(fi63.DoIt, "FI63") && fi63.FieldNo / 10 == 1)
      WriteWorkEntryField(kWeightListEntry, JoinedLines(weightList));
    if (fi63.FieldNo % 10 == 1) CheckContainerTotals(qty, weight, volume);
  }

  std::vector<std::string> numbers;
  std::vector<std::pair<std::string, int>> types;
  for (const ContainerRow& row : rows) {
    numbers.push_back(Trim(row.Container));
    // Types are kept in the order they first appear. Once 31 are listed a new type is passed over,
    // while those already listed go on counting.
    auto counted = std::find_if(types.begin(), types.end(),
                                [&row](const auto& type) { return type.first == row.Style; });
    if (counted != types.end())
      ++counted->second;
    else if (types.size() < 31)
      types.emplace_back(row.Style, 1);
  }
  WriteWorkEntryField(kNumbersEntry, JoinedLines(numbers));
  WriteWorkEntryField(kSummaryEntry, JoinedLines(SummaryLines(rows, options)));
  std::vector<std::string> typeLines;
  // Rows of 22G1, 45G1 and 22G1 give "22G1 2" and "45G1 1"; a code has at most 4 bytes, so a width
  // of 5 leaves a blank before the count.
  for (const auto& [style, count] : types)
    typeLines.push_back(PadRightSpaces(style, 5) + std::to_string(count));
  WriteWorkEntryField(kTypeCountEntry, JoinedLines(typeLines));
  // The caller gets the plain list, without the seals and weights added to the derived entries.
  return listLines;
}

}  // namespace vyr
