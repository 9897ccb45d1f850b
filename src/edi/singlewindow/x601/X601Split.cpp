/*
 * Turns one X601 data file, already read into a work folder, into rows of X601Son2, and works on
 * those rows later. BuildSplitRows reads the header entries and the eTrade body, lets
 * LocateSplitItems cut the body into blocks and gives each block a name, a description and, on
 * request, a document number; AppendSplitRows then posts the result. The work folder must still
 * hold the source while BuildSplitRows runs. CopyPreviousItemValues changes rows already posted,
 * and IsMessageIDUsable looks an ID up in the send log. Body rows are numbered from 1, the vectors
 * holding them from 0.
 */
#include "edi/singlewindow/x601/X601Split.h"

#include <cstdio>
#include <map>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/Dates.h"
#include "common/db/TableRepair.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Header fields of an X601 data file.
constexpr int kManufacturerCodeEntry = 13033;
constexpr int kManufacturerNameEntry = 13034;
constexpr int kManufacturerAddressEntry = 13035;
constexpr int kPackingCodeEntry = 15336;
constexpr int kDocumentNoEntry = 15514;
constexpr int kValidityDateEntry = 15566;
constexpr int kContentEntry = 15568;
constexpr int kPackingNoteEntry = 15572;

// Counted in bytes, because BuildSplitRows compares it with std::string sizes.
constexpr std::size_t kDescriptionWidth = 89;

// The value goes through a std::int64_t because that type need not be long long, and a reference
// would then not bind. number keeps its old value when the text does not read.
bool ReadsAsWholeNumber(const std::string& text, long long& number) {
  std::int64_t value = 0;
  if (!TryTextToInt(Trim(text), value)) return false;
  number = value;
  return true;
}

// The line break is added only once there is text, so leading empty lines vanish while an empty
// line further down keeps its break: "", "A", "", "B" gives A, an empty line, B.
std::string SplitHeaderText(const std::string& workFolder, int entryNo) {
  std::vector<std::string> lines;
  ReadEntryLinesIn(workFolder, entryNo, lines, true);
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return Trim(text);
}

// Lower-case letters and signs count 0, yet they still take up a position and its weight in
// NextDocumentNo.
int CheckDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  return 0;
}

}  // namespace

// Each turn first gathers the heading rows, then the item's rows. The marks "B", "1", "", "T" give
// one block: heading 1 to 1, item row 2, last row 3, item number 1; the "T" in row 4 then ends the
// walk.
std::vector<SplitItemBlock> LocateSplitItems(const std::vector<std::string>& marks) {
  std::vector<SplitItemBlock> blocks;
  const int count = static_cast<int>(marks.size());
  auto mark = [&](int row) { return Trim(marks[static_cast<std::size_t>(row - 1)]); };
  int row = 1;
  while (row <= count) {
    SplitItemBlock block;
    for (; row <= count; ++row) {
      const std::string m = mark(row);
      // A heading gathered just before the "T" belongs to no item and is dropped with its
      // unfinished block.
      if (m == "T") return blocks;
      if (m.empty() || m == "S") continue;
      if (m == "B") {
        // Only the first and last "B" are kept, so an empty or "S" row between two of them lies
        // inside the heading range.
        if (block.HeadingFirst == 0) block.HeadingFirst = row;
        block.HeadingLast = row;
        continue;
      }
      break;
    }
    if (row > count) break;
    block.ItemRow = row;
    block.LastRow = count;
    // Any mark that is not blank ends the item, be it a number, "B", "S" or "T"; rows with a blank
    // mark continue it.
    for (int next = row + 1; next <= count; ++next)
      if (!mark(next).empty()) {
        block.LastRow = next - 1;
        break;
      }
    long long number = 0;
    // 0 stands for "no number yet", so an item marked 0 is treated as one without a number and
    // ends the walk below.
    for (int r = block.ItemRow; r <= block.LastRow && block.ItemNo == 0; ++r)
      if (ReadsAsWholeNumber(mark(r), number)) block.ItemNo = static_cast<int>(number);
    if (block.ItemNo == 0) break;
    blocks.push_back(block);
    // The row that ended this item is looked at again, so a "B" there opens the heading of the
    // next one.
    row = block.LastRow + 1;
  }
  return blocks;
}

// Leading blanks go before the cut so that they use up none of the 25 bytes; trailing ones go
// after it because the cut itself can leave a blank at the end.
std::string SplitBaseName(const std::string& sourceName) {
  std::string name = TrimLeft(sourceName);
  // Never cut through a double-byte character: the name then keeps 24 bytes.
  if (name.size() > 25) name = std::string(Big5SafeHead(name, 25));
  return TrimRight(name);
}

// The width is what the prefix leaves of 12 characters, even when the source's number is shorter:
// a prefix of 4 gives 8. At most 12 digits pass through the double, which holds them exactly.
DocumentNumbering ReadDocumentNumbering(const std::string& sourceDocNo) {
  DocumentNumbering numbering;
  const std::string head(Big5SafeHead(sourceDocNo, 12));
  std::string suffix;
  double number = 0;
  SplitNumberText(head, numbering.Prefix, number, suffix, true, false);
  numbering.Number = static_cast<long long>(number);
  numbering.Width = 12 - static_cast<int>(numbering.Prefix.size());
  return numbering;
}

// With prefix "ABCD", number 12 and width 8, item 3 gets 14, so "ABCD000000140". The weighted sum
// is 13+24+33+40+3+8 = 121, 121 modulo 13 is 4, and the result is "ABCD0000001404". Item 1 keeps
// the source's own number.
std::string NextDocumentNo(const DocumentNumbering& numbering, int itemNo) {
  std::string digits = std::to_string(numbering.Number + itemNo - 1);
  // A negative width would turn into a huge std::size_t and make the padding below run away.
  const std::size_t width = numbering.Width > 0 ? static_cast<std::size_t>(numbering.Width) : 0;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  // A number that outgrows its width loses its leading digits: 100 in a width of 2 becomes "00".
  if (digits.size() > width) digits = digits.substr(digits.size() - width);
  // Twelve characters and a "0" make the 13 the check digit weighs.
  std::string number = numbering.Prefix + digits + "0";
  // The cut also keeps the weight 13 - i in the loop at 1 or more.
  number = number.substr(0, std::min<std::size_t>(number.size(), 13));
  int sum = 0;
  for (std::size_t i = 0; i < number.size(); ++i)
    sum += CheckDigitValue(number[i]) * static_cast<int>(13 - i);
  // Modulo 13 leaves 0 to 12; the second modulo turns 10, 11 and 12 into 0, 1 and 2, so that one
  // digit is added.
  return number + std::to_string(sum % 13 % 10);
}

std::vector<SplitItemRow> BuildSplitRows(const std::string& workFolder, const std::string& sourceName,
                                         const std::string& sourceDocNo, bool genDocNo) {
  SplitItemRow header;
  header.MCode = SplitHeaderText(workFolder, kManufacturerCodeEntry);
  header.MName = SplitHeaderText(workFolder, kManufacturerNameEntry);
  header.MAddress = SplitHeaderText(workFolder, kManufacturerAddressEntry);
  TDateTime date = 0;
  // A text that is no date leaves CDate at 0, and AppendSplitRows then does not set the column.
  if (ParseDateText(SplitHeaderText(workFolder, kValidityDateEntry), date)) header.CDate = date;
  header.Content = SplitHeaderText(workFolder, kContentEntry);
  header.BCode = SplitHeaderText(workFolder, kPackingCodeEntry);
  header.BNote = SplitHeaderText(workFolder, kPackingNoteEntry);

  std::vector<std::string> marks, names, specs;
  if (TableExistsIn("eTrade", workFolder)) {
    Table body("eTrade", workFolder);
    body.SetOpenMode(OpenMode::ReadOnly);
    body.Open();
    auto text = [&](const char* column) {
      Field* field = body.FindField(column);
      return field ? field->AsString() : std::string();
    };
    // The three vectors grow together, one entry per record, so the same index means the same body
    // row in each.
    for (body.First(); !body.Eof(); body.Next()) {
      marks.push_back(text("F1"));
      names.push_back(Trim(text("F170")));
      specs.push_back(Trim(text("F171")));
    }
  }
  const std::string base = SplitBaseName(sourceName);
  const DocumentNumbering numbering = ReadDocumentNumbering(sourceDocNo);
  std::vector<SplitItemRow> rows;
  for (const SplitItemBlock& block : LocateSplitItems(marks)) {
    SplitItemRow row = header;
    row.ItemNo = block.ItemNo;
    // All names of the block come first, then all specifications, joined without a separator. A
    // part that would pass the limit is left out whole, and a shorter later one may still fit:
    // parts of 80, 20 and 5 bytes give 85.
    for (const std::vector<std::string>* column : {&names, &specs})
      for (int r = block.ItemRow; r <= block.LastRow; ++r) {
        const std::string& value = (*column)[static_cast<std::size_t>(r - 1)];
        if (row.Description.size() + value.size() <= kDescriptionWidth) row.Description += value;
      }
    char number[16];
    // Four digits at least: item 3 of "ABC" becomes "ABC-0003", and item 12345 keeps its five.
    std::snprintf(number, sizeof number, "%04d", block.ItemNo);
    row.NewFileName = base + "-" + number;
    if (genDocNo) row.DOCNo = NextDocumentNo(numbering, block.ItemNo);
    rows.push_back(row);
  }
  return rows;
}

// Each row has its own try, so one refused row does not stop those after it.
void AppendSplitRows(const std::string& sourceName, const std::vector<SplitItemRow>& rows) {
  Table items("X601Son2");
  items.Open();
  for (const SplitItemRow& row : rows) {
    try {
      items.Append();
      items.FieldByName("DBDFileName").SetAsString(sourceName);
      items.FieldByName("NewFileName").SetAsString(row.NewFileName);
      items.FieldByName("DOCNo").SetAsString(row.DOCNo);
      items.FieldByName("ItemNo").SetAsInteger(row.ItemNo);
      items.FieldByName("Description").SetAsString(row.Description);
      items.FieldByName("MCode").SetAsString(row.MCode);
      items.FieldByName("MName").SetAsString(row.MName);
      items.FieldByName("MAddress").SetAsString(row.MAddress);
      items.FieldByName("Content").SetAsString(row.Content);
      items.FieldByName("BCode").SetAsString(row.BCode);
      items.FieldByName("BNote").SetAsString(row.BNote);
      if (row.CDate > 0) items.FieldByName("CDate").SetAsDateTime(row.CDate);
      for (const char* flag : {"GSame", "MSame", "Same1", "Same2", "Same3", "Same4", "Created", "Sum",
                               "Checked", "Send", "MsgIDError"})
        items.FieldByName(flag).SetAsString("F");
      // X601FilesToPrint takes rows whose Printed is "T", so a new row is chosen for printing from
      // the start.
      items.FieldByName("Printed").SetAsString("T");
      items.Post();
    } catch (const std::exception&) {
      items.Cancel();
    }
  }
}

// The row before is the one before it in table order, not the one with the next lower item number.
bool CopyPreviousItemValues(const std::string& sourceName, int itemNo, const std::string& box) {
  // The keys are also column names of X601Son2: the box found here is the field set to "T" below.
  static const std::map<std::string, std::vector<const char*>> kCopied = {
      {"MSame", {"MCode", "MName", "MAddress"}},
      {"GSame", {"CDate", "Content", "BCode", "BNote"}},
      {"Same1", {"CDate"}},
      {"Same2", {"Content"}},
      {"Same3", {"BCode"}},
      {"Same4", {"BNote"}}};
  const auto copied = kCopied.find(box);
  if (copied == kCopied.end()) return false;
  Table items("X601Son2");
  items.Open();
  std::vector<Variant> previous;
  for (items.First(); !items.Eof(); items.Next()) {
    if (!Big5SameText(items.FieldByName("DBDFileName").AsString(), sourceName)) continue;
    if (items.FieldByName("ItemNo").AsInteger() != itemNo) {
      // Every other row of the source replaces the kept values, so on reaching the item they are
      // those of the row just before it.
      previous.clear();
      for (const char* column : copied->second) previous.push_back(items.FieldByName(column).Value());
      continue;
    }
    if (previous.empty()) return false;
    try {
      items.Edit();
      for (std::size_t i = 0; i < previous.size(); ++i)
        items.FieldByName(copied->second[i]).SetValue(previous[i]);
      items.FieldByName(box).SetAsString("T");
      items.Post();
      return true;
    } catch (const DbError&) {
      items.Cancel();
      return false;
    }
  }
  return false;
}

bool IsMessageIDUsable(const std::string& id, std::string& reason) {
  reason.clear();
  bool sent = false;
  try {
    Query log(Global.SendRecordBase);
    log.SetSQL("SELECT `MsgID` FROM `X000Base` WHERE `MsgID` = :MsgID");
    log.ParamByName("MsgID").SetAsString(id);
    log.Open();
    sent = !log.Eof();
  } catch (const std::exception&) {
    sent = false;
  }
  // This comes before the date test, so an ID that is both sent and from another day is reported
  // as "Dup".
  if (sent) {
    reason = "Dup";
    return false;
  }
  std::int64_t year = 0, month = 0, day = 0;
  // The date is read as yymmdd from the 11th character on; the length is tested first because
  // substr throws when it starts past the end. "240305" there means 5 March 2024.
  if (id.size() < 16 || !TryTextToInt(id.substr(10, 2), year) || !TryTextToInt(id.substr(12, 2), month) ||
      !TryTextToInt(id.substr(14, 2), day) || year <= 0 || month <= 0 || day <= 0)
    return false;
  // A month 13 or a day 32 is no date: such an ID is simply unusable.
  TDateTime date = 0;
  if (!TryEncodeDate(static_cast<int>(2000 + year), static_cast<int>(month), static_cast<int>(day), date))
    return false;
  if (date == Today()) return true;
  reason = "Err";
  return false;
}

}  // namespace vyr
