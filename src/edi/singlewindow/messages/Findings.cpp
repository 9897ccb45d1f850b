/*
 * Gathers the findings of a check run in memory and turns them into a stored table and an indented
 * listing. AddDXFinding books rows in run.Findings while the checks walk the data.
 * ListDXCheckErrors then sorts them so that equal item findings become neighbours, merges these,
 * sorts again for reading, rewrites the DXError table and formats the lines. DXCheckPassed reads
 * the error count that listing sets, so it has a meaning only afterwards. FindingsLost is set when
 * a row or the table cannot be stored and is not reset here.
 */
#include "edi/singlewindow/messages/Findings.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "common/MessageBox.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kOrgDataCount = kDXErrorOrgDataColumns;
// The listing cuts merged item lists into pieces of this many characters.
constexpr int kItemListPiece = 52;
// Puts detail lines under the position's opening bracket: four blanks, six columns for the
// bracketed mark and the blank that Position starts with make 11.
const std::string kIndent(11, ' ');

using FindingRow = DXFinding;

std::string OrgDataName(int i) { return "OrgData" + std::to_string(i); }

// Findings are cut when they are booked, so the listing shows the same text as the stored row.
std::string CutToColumn(const std::string& text, int size) {
  return std::string(Big5SafeHead(text, static_cast<std::size_t>(size)));
}

// Orders the findings by code point (as both database engines sort their
// texts), keeping the order of addition among equal findings. less gets the
// two findings and their names and messages as UTF-8.
struct SortKey {
  // Points into the vector SortedFindings holds; that vector must not grow or shrink until the
  // rows are moved out.
  FindingRow* Row;
  std::string CName, ErrorStr;
};
// The UTF-8 keys are built once per row rather than in each comparison. Only the small keys move
// during the sort; the rows themselves are moved out once, in the final order.
template <class Less>
std::vector<FindingRow> SortedFindings(std::vector<FindingRow> rows, Less less) {
  std::vector<SortKey> keys;
  keys.reserve(rows.size());
  for (FindingRow& row : rows) keys.push_back({&row, Big5ToUtf8(row.CName), Big5ToUtf8(row.ErrorStr)});
  std::stable_sort(keys.begin(), keys.end(), less);
  std::vector<FindingRow> sorted;
  sorted.reserve(rows.size());
  for (const SortKey& key : keys) sorted.push_back(std::move(*key.Row));
  return sorted;
}

// Replaces the rows of the open findings table with the given ones.
void WriteFindings(DXWorkSet& run, const std::vector<FindingRow>& rows) {
  // A missing table is reported as a DbError so that the caller's one handler covers it together
  // with real database failures.
  if (!run.ErrorTable) throw DbError(DbErrorKind::TableMissing, 0, kDXErrorTable);
  Table& table = *run.ErrorTable;
  table.Close();
  const auto db = FindDatabase(run.Folder);
  db->EmptyTable(kDXErrorTable);
  table.Open();
  // The fields are looked up after the table is open again, and once for all rows instead of once
  // per row.
  const auto field = [&](const std::string& name) { return &table.FieldByName(name); };
  Field* const declNo = field("DeclNo");
  Field* const msgId = field("MsgID");
  Field* const cName = field("CName");
  Field* const errorStr = field("ErrorStr");
  Field* const type = field("Type");
  Field* const fNo = field("FNo");
  Field* const lNo = field("LNo");
  Field* const itemNo = field("ItemNo");
  Field* const isError = field("IsError");
  std::array<Field*, kOrgDataCount> orgData{};
  for (int i = 0; i < kOrgDataCount; ++i) orgData[i] = field(OrgDataName(i));
  db->RunInTransaction([&] {
    for (const FindingRow& row : rows) {
      table.Append();
      declNo->SetAsString(row.DeclNo);
      msgId->SetAsString(row.MsgID);
      cName->SetAsString(row.CName);
      errorStr->SetAsString(row.ErrorStr);
      type->SetAsString(row.Type);
      fNo->SetAsInteger(row.FNo);
      lNo->SetAsInteger(row.LNo);
      itemNo->SetAsInteger(row.ItemNo);
      isError->SetAsBoolean(row.IsError);
      for (int i = 0; i < kOrgDataCount; ++i) orgData[i]->SetAsString(row.OrgData[i]);
      table.Post();
    }
  });
}

// The group's row: one item keeps its own data; several items give the list
// of their numbers as the data, spread over the columns at commas.
FindingRow GroupRow(const FindingRow& from, const std::string& ranges, int columnSize) {
  // The result starts as a copy, so the merged row keeps the type, field number, caption and
  // message of the row passed in.
  FindingRow row = from;
  if (ranges.empty() || ranges == "0") return row;
  // Digits alone mean that one item had the finding, perhaps more than once; its own data stays. A
  // list such as "1-3,5" goes on to replace the data, and item number 0 then marks the row as
  // standing for several items.
  if (ranges.find_first_not_of("0123456789") == std::string::npos && std::stoll(ranges) > 0) {
    row.ItemNo = std::stoll(ranges);
    return row;
  }
  row.ItemNo = 0;
  row.OrgData.fill({});
  std::string rest = "項次："_b5 + ranges;
  for (int i = 0; i < kOrgDataCount && !rest.empty(); ++i) {
    if (static_cast<int>(rest.size()) <= columnSize) {
      row.OrgData[i] = rest;
      rest.clear();
      break;
    }
    // One byte more than the column holds is examined, so a comma right behind a full column
    // counts. With a column of 10, "項次：1-10,12" has its comma at offset 10 and the column takes
    // exactly the 10 bytes before it. A comma is never the second byte of a Big5 character, so the
    // plain search is enough.
    const std::string_view head = Big5SafeHead(rest, static_cast<std::size_t>(columnSize) + 1);
    const auto comma = head.rfind(',');
    if (comma == std::string_view::npos) {
      row.OrgData[i] = rest;
      rest.clear();
    } else {
      row.OrgData[i] = rest.substr(0, comma);
      rest.erase(0, comma + 1);
    }
  }
  return row;
}

// Expects rows sorted by type, message, caption and item, since only neighbours are compared.
// Header rows ("E") pass unmerged and sort before "I" and "X", so they cannot split a group.
std::vector<FindingRow> MergeItemFindings(const std::vector<FindingRow>& rows, int columnSize) {
  std::vector<FindingRow> merged;
  std::string key;
  std::string ranges;
  const FindingRow* previous = nullptr;
  bool open = false;
  for (const FindingRow& row : rows) {
    if (row.Type == "E") {
      merged.push_back(row);
      continue;
    }
    const std::string rowKey = row.CName + row.ErrorStr;
    if (open && rowKey != key) {
      merged.push_back(GroupRow(*previous, ranges, columnSize));
      ranges.clear();
    }
    key = rowKey;
    open = true;
    // Item numbers arrive ascending within a group, which lets neighbours join into runs and
    // repeats drop out.
    AppendItemRange(ranges, static_cast<int>(row.ItemNo));
    previous = &row;
  }
  // The last group has no following row to close it.
  if (open) merged.push_back(GroupRow(*previous, ranges, columnSize));
  return merged;
}

// Gives at least one piece, even for an empty text, so a caller gets a line for it. "a||b" gives
// "a" and "b".
std::vector<std::string> SplitAtBars(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (;;) {
    // A bar can be the second byte of a Big5 character, so a plain byte search could split inside
    // one.
    const std::size_t bar = Big5Find(text, "||", from);
    pieces.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) return pieces;
    from = bar + 2;
  }
}

// Joins the data columns with "||", which FormatFindings later turns into separate lines. Item
// lists are first put back together with the commas GroupRow dropped between columns; ordinary
// data ends at the first empty column.
std::string DataText(const FindingRow& row) {
  const std::string itemsMark = "項次："_b5;
  std::string text;
  if (row.OrgData[0].rfind(itemsMark, 0) == 0) {
    std::string joined;
    for (const std::string& column : row.OrgData) {
      if (column.empty()) continue;
      joined += (joined.empty() ? "" : ",") + column;
    }
    // Cut the item list again into pieces that end before a comma.
    while (!joined.empty()) {
      std::string piece = Big5LeftChars(joined, kItemListPiece);
      const auto comma = piece.size() < joined.size() ? piece.rfind(',') : std::string::npos;
      if (piece.size() < joined.size() && comma != std::string::npos) {
        piece.resize(comma);
        joined.erase(0, comma + 1);
      } else {
        piece = joined;
        joined.clear();
      }
      text += (text.empty() ? "" : "||") + piece;
    }
    return text;
  }
  for (const std::string& column : row.OrgData) {
    if (column.empty()) break;
    text += (text.empty() ? "" : "||") + column;
  }
  return text;
}

// Item 3 with field 12 of type "I" gives " (表身第 3 項 I12) ". Merged rows have item number 0 and
// name just the field.
std::string Position(const FindingRow& row) {
  if (row.Type == "E") {
    return row.FNo > 0 ? " (表頭尾 E"_b5 + std::to_string(row.FNo) + ") " : " (表頭尾) "_b5;
  }
  if (row.ItemNo > 0) {
    return " (表身第 "_b5 + std::to_string(row.ItemNo) + " 項 "_b5 + row.Type + std::to_string(row.FNo) +
           ") ";
  }
  if (row.FNo != 0) return " (表身 "_b5 + row.Type + std::to_string(row.FNo) + ") ";
  return " (表身) "_b5;
}

void FormatFindings(const std::vector<FindingRow>& rows, bool errors, std::vector<std::string>& lines) {
  for (const FindingRow& row : rows) {
    if (row.IsError != errors) continue;
    lines.push_back(LocalizeWording("    " + (errors ? "[錯誤]"_b5 : "[警告]"_b5) + Position(row)) +
                    row.CName);
    if (!row.MsgID.empty()) lines.push_back(kIndent + LocalizeWording("簽審訊息編號："_b5) + row.MsgID);
    std::string data = Trim(DataText(row));
    if (data.empty()) {
      // Data made of blanks is not empty when it is booked, but trims to nothing here.
      data = "(空白)"_b5;
    } else if (data.rfind("項次："_b5, 0) != 0) {
      data = "資料："_b5 + data;
    }
    for (const std::string& piece : SplitAtBars(LocalizeWording(data))) lines.push_back(kIndent + piece);
    // The message was already localized when the finding was booked, so it is only split here.
    for (const std::string& piece : SplitAtBars(row.ErrorStr)) lines.push_back(kIndent + piece);
  }
}

}  // namespace

// The "[X]" mark is taken off before the key is sought: "[X]Name((K1))" gives the name "Name" and
// the key "K1". Without a closing "))" the caption stays whole; text behind the key is dropped.
// Fields above 9999 are header entries whatever the mark says.
void AddDXFinding(DXWorkSet& run, int field, const std::string& caption, const std::string& data,
                  const std::string& message, bool isError) {
  std::string name = caption;
  bool certificateBody = false;
  if (name.rfind("[X]", 0) == 0) {
    certificateBody = true;
    name.erase(0, 3);
  }
  std::string key;
  if (const auto open = Big5Find(name, "(("); open != std::string::npos) {
    if (const auto close = Big5Find(name, "))", open + 2); close != std::string::npos) {
      key = name.substr(open + 2, close - open - 2);
      name.resize(open);
    }
  }
  std::string type = "E";
  if (field <= 9999) {
    const bool eTradeBody =
        run.BodyTable && Big5Find(Big5UpperCase(run.BodyTable->TableName()), "ETRADE") == 0;
    type = certificateBody || eTradeBody ? "X" : "I";
  }
  // Without a table the finding is not kept in memory either; the flag alone makes the check fail.
  if (!run.ErrorTable) {
    run.FindingsLost = true;
    return;
  }
  FindingRow& row = run.Findings.emplace_back();
  row.MsgID = CutToColumn(key, kDXErrorMsgIDSize);
  row.CName = CutToColumn(name, kDXErrorCNameSize);
  // Localized before the cut, as the column limit applies to the text that is stored.
  row.ErrorStr = CutToColumn(LocalizeWording(message), kDXErrorErrorStrSize);
  row.Type = type;
  row.FNo = field == kContainerLinesEntry ? kContainerLinesBooked : field;
  // The item comes from the run, so a check must set CurrentCheckItemNo before it reports on an
  // item.
  row.ItemNo = run.CurrentCheckItemNo;
  row.IsError = isError;
  row.OrgData = DXErrorOrgDataLines(data.empty() ? "(空白)"_b5 : data, kDXErrorOrgDataSize);
}

// Works on the end of the text only, so numbers must come in ascending order and not be negative.
// Items 2, 3, 3, 7 give "2", "2-3", no change, then "2-3,7".
void AppendItemRange(std::string& ranges, int item) {
  const std::string number = std::to_string(item);
  if (ranges.empty()) {
    ranges = number;
    return;
  }
  const auto start = ranges.find_last_of(",-");
  const std::size_t lastFrom = start == std::string::npos ? 0 : start + 1;
  const long long last = std::stoll(ranges.substr(lastFrom));
  if (item == last) return;
  if (item == last + 1) {
    // The last number already ends a run, so only that end moves: "2-3" and 4 give "2-4".
    // Otherwise a run is opened: "7" and 8 give "7-8".
    if (start != std::string::npos && ranges[start] == '-') {
      ranges.replace(lastFrom, std::string::npos, number);
    } else {
      ranges += "-" + number;
    }
    return;
  }
  ranges += "," + number;
}

void ListDXCheckErrors(DXWorkSet& run, std::vector<std::string>& lines) {
  run.CheckErrorCount = 0;
  run.CheckWarningCount = 0;
  // Equal findings of several items are merged, then the findings are put
  // in the order of the listing and stored in that order.
  std::vector<FindingRow> ordered = SortedFindings(
      MergeItemFindings(SortedFindings(std::move(run.Findings),
                                       [](const SortKey& a, const SortKey& b) {
                                         // Message and caption come before the item number, so
                                         // equal findings of different items lie side by side for
                                         // the merge.
                                         return std::tie(a.Row->Type, a.ErrorStr, a.CName, a.Row->ItemNo) <
                                                std::tie(b.Row->Type, b.ErrorStr, b.CName, b.Row->ItemNo);
                                       }),
                        kDXErrorOrgDataSize),
      [](const SortKey& a, const SortKey& b) {
        // Merged rows carry item 0 and so come before the single items of their type.
        return std::tie(a.Row->Type, a.Row->ItemNo, a.Row->FNo, a.CName) <
               std::tie(b.Row->Type, b.Row->ItemNo, b.Row->FNo, b.CName);
      });
  run.Findings = ordered;
  try {
    WriteFindings(run, ordered);
  } catch (const DbError& error) {
    // The check must not pass on findings that were not stored, even when the listing has no
    // error.
    run.FindingsLost = true;
    ShowMessageBox(
        LocalizeWording("開啟 "_b5 + kDXErrorTable + " (TTable1)時發生錯誤 !"_b5) + "\r\n" + error.what(),
        mtError, mbOK);
  }
  // The listing goes on with the findings in hand.
  for (const FindingRow& row : ordered) ++(row.IsError ? run.CheckErrorCount : run.CheckWarningCount);
  if (run.CheckErrorCount > 0) FormatFindings(ordered, true, lines);
  if (run.CheckErrorCount > 0 && run.CheckWarningCount > 0) lines.push_back("    " + std::string(57, '*'));
  if (run.CheckWarningCount > 0) FormatFindings(ordered, false, lines);
}

// Warnings do not hold a message back; an error or a lost finding does.
bool DXCheckPassed(const DXWorkSet& run) { return run.CheckErrorCount == 0 && !run.FindingsLost; }

// The total comes first here, while Progress takes the current position first.
void ShowCheckProgress(int total, int current) {
  // The checks cannot be cancelled halfway: the port's answer is not asked for.
  Progress(current, total, "(" + std::to_string(current) + "/" + std::to_string(total) + ")");
}

void HideCheckProgress() { CurrentUiPort().ProgressDone(); }

}  // namespace vyr
