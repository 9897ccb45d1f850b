/*
 * Copies carton texts from packing rows into field F148 of the certificate rows of the assigned
 * items. TransferCartonNumbers checks the entries and opens both tables, WriteCartonNumbers walks
 * the packing items of each assignment, and AddCartonNumber finds or makes the row that takes the
 * text. The helpers read and write whatever row the table stands on, so the current row is shared
 * state and is set again after each look elsewhere. Both searches stop at the first higher item
 * number and so need the item numbers in ascending order.
 */
#include "editors/bodytools/CartonNumbersToCertificate.h"

#include <algorithm>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Its five characters equal kCartonIndent, so continued texts line up below the first one; change
// the two together.
constexpr const char* kCartonLineStart = "C/NO.";
// A carton text stands after "C/NO." on the line's first row and after as
// many blanks on the rows that continue it.
constexpr std::size_t kCartonIndent = 5;
const std::string kContinuationIndent(kCartonIndent, ' ');

// A trimmed item number as a whole number, -1 when it is none.
int CertificateItemNumber(const std::string& text) {
  // "12" gives 12, while an empty text, a letter mark or 100000 gives -1. The upper limit also
  // keeps the cast to int in range.
  std::int64_t value = 0;
  const std::string mark = Trim(text);
  if (mark.empty() || !TryTextToInt(mark, value) || value < 0 || value > 99999) return -1;
  return static_cast<int>(value);
}

// Reads the current row; a field the table does not have reads as empty text.
std::string CartonCell(DataSet& table, const char* field) {
  Field* cell = table.FindField(field);
  return cell == nullptr ? std::string() : cell->AsString();
}

// Changes the current row and posts at once, so no edit is left open when the table moves on.
void SetCartonCell(DataSet& table, const char* field, const std::string& text) {
  table.Edit();
  table.FieldByName(field).SetAsString(text);
  table.Post();
}

// A new empty row before row at, or at the end past the last row; the table
// stands on it.
void MakeCertificateRow(DataSet& table, int at) {
  // Record numbers start at 1, so a place past RecordCount means appending. The row has no item
  // number and therefore counts as part of the item above it.
  if (at <= table.RecordCount()) {
    table.SetRecNo(at);
    table.Insert();
  } else {
    table.Append();
  }
  table.Post();
}

// The carton text stands in the line as a whole: after a blank, "." or ","
// and before a "," a blank or the end, so "1-1" is not taken for "1-10".
bool HoldsCartonText(const std::string& line, const std::string& carton) {
  // A first hit may lie inside a longer number, so the search goes on. In "C/NO.11-1,1-1" the text
  // "1-1" is first found after a "1" and refused, then found after the comma and accepted.
  for (std::size_t at = Big5Find(line, carton); at != std::string::npos;
       at = Big5Find(line, carton, at + 1)) {
    const char before = at > 0 ? line[at - 1] : '\0';
    const std::size_t end = at + carton.size();
    const char after = end < line.size() ? line[end] : ',';
    if ((before == ' ' || before == '.' || before == ',') && (after == ',' || after == ' ')) return true;
  }
  return false;
}

// The carton text joined to a row's present text, or nothing when the row
// is too full for it.
std::optional<std::string> JoinedCartonLine(const std::string& text, const std::string& carton, int size) {
  // With size 20, "C/NO.1-10" and "11-20" need 9 + 1 + 5 = 15 and are joined; "21-30" would then
  // need 21 and gets nothing. A blank row needs the indent instead of the comma.
  const bool blank = Trim(text).empty();
  const std::size_t needed = blank ? kCartonIndent + carton.size() : text.size() + 1 + carton.size();
  if (static_cast<std::size_t>(std::max(size, 0)) < needed) return std::nullopt;
  return blank ? kContinuationIndent + carton : text + "," + carton;
}

}  // namespace

// Asks whether the text fits on a row of its own behind the indent. AddCartonNumber relies on
// this: a freshly made row has room, so its last loop comes to an end.
bool CartonTextFits(DataSet& eTrade, const std::string& cartonText) {
  const Field* field = eTrade.FindField("F148");
  return field != nullptr && kCartonIndent + cartonText.size() <= static_cast<std::size_t>(field->Size());
}

// Finds the item's first row, then its carton line, then the first row from there with room. False
// means nothing was written, because the text is too long or the item is not there; true is also
// returned when the line already held the text.
bool AddCartonNumber(DataSet& eTrade, const std::string& cartonText, int target, bool clearedFirst) {
  if (target <= 0 || !CartonTextFits(eTrade, cartonText)) return false;
  int first = 0;
  for (eTrade.First(); !eTrade.Eof(); eTrade.Next()) {
    const int no = CertificateItemNumber(CartonCell(eTrade, "F1"));
    // Rows without an item number give -1 and are passed over.
    if (no > target) break;
    if (no == target) {
      first = eTrade.RecNo();
      break;
    }
  }
  if (first == 0) return false;
  // Tells whether the row begins another item; rows without a number still belong to the target.
  // It moves the table to that row, so callers set the record number again.
  const auto startsOtherItem = [&](int row) {
    eTrade.SetRecNo(row);
    const int no = CertificateItemNumber(CartonCell(eTrade, "F1"));
    return no >= 0 && no != target;
  };

  // The row of the item's carton line.
  int row = first;
  eTrade.SetRecNo(first);
  if (Trim(CartonCell(eTrade, "F148")).empty()) {
    // The joining loop below then finds the text already in place and stops.
    SetCartonCell(eTrade, "F148", kCartonLineStart + cartonText);
  } else if (!clearedFirst) {
    // Looks through the item's rows for an existing carton line. After clearing first this is not
    // needed, as text in the first row can then come only from the same run. The record count is
    // tested before startsOtherItem, which must not be asked about a row past the end.
    for (row = first;; ++row) {
      if (row > eTrade.RecordCount() || (row > first && startsOtherItem(row))) {
        // The item's rows hold other package text: the line starts on a row of its own.
        MakeCertificateRow(eTrade, row);
        SetCartonCell(eTrade, "F148", kCartonLineStart + cartonText);
        break;
      }
      eTrade.SetRecNo(row);
      const std::string text = Trim(CartonCell(eTrade, "F148"));
      if (Big5Find(text, kCartonLineStart) != std::string::npos) break;
      const bool lastOfItem = row == eTrade.RecordCount() || startsOtherItem(row + 1);
      eTrade.SetRecNo(row);
      // A blank row is used only at the end of the item; blank rows between other package texts
      // stay as they are.
      if (text.empty() && lastOfItem) {
        SetCartonCell(eTrade, "F148", kCartonLineStart + cartonText);
        break;
      }
    }
  }

  // The carton text joins the line, going on to the next row when full.
  const int size = eTrade.FieldByName("F148").Size();
  for (;; ++row) {
    // When the item's rows are all full, a new one goes in before the next item, so the text does
    // not land under another number.
    if (row > eTrade.RecordCount() || (row > first && startsOtherItem(row))) MakeCertificateRow(eTrade, row);
    eTrade.SetRecNo(row);
    const std::string text = TrimRight(CartonCell(eTrade, "F148"));
    // A text already in the line is not added again, so a repeated run does not double it.
    if (HoldsCartonText(text, cartonText)) break;
    if (const std::optional<std::string> joined = JoinedCartonLine(text, cartonText, size)) {
      SetCartonCell(eTrade, "F148", *joined);
      break;
    }
  }
  return true;
}

CartonTransferOutcome WriteCartonNumbers(DataSet& packing, DataSet& eTrade,
                                         const std::vector<CartonAssignment>& list, bool clearFirst) {
  CartonTransferOutcome outcome;
  if (eTrade.FindField("F148") == nullptr) return outcome;
  // Empties the field in all certificate rows, including items that the list does not name.
  if (clearFirst)
    for (eTrade.First(); !eTrade.Eof(); eTrade.Next())
      if (!CartonCell(eTrade, "F148").empty()) SetCartonCell(eTrade, "F148", "");
  const std::string markField = Global.Roles.BodyField("PK00");
  bool allFound = true, yesToAll = false, stopped = false;
  int lastAnswer = mrYes;
  for (const CartonAssignment& assignment : list) {
    // The packing table is rewound once per assignment and not between its parts, so the parts of
    // one SrcItem must name items in ascending order.
    packing.First();
    std::string rest = Trim(assignment.SrcItem);
    while (!stopped && !rest.empty()) {
      const std::size_t comma = rest.find(',');
      std::string part = Trim(rest.substr(0, comma));
      rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
      // n(k) names item n here.
      part = Trim(part.substr(0, part.find('(')));
      const std::size_t dash = part.find('-');
      const int from = TextToIntDef(Trim(part.substr(0, dash)), 0);
      const int to = dash == std::string::npos ? from : TextToIntDef(Trim(part.substr(dash + 1)), 0);
      for (; !packing.Eof(); packing.Next()) {
        const int no = CertificateItemNumber(CartonCell(packing, markField.c_str()));
        if (no <= 0) continue;
        // The table stays on this higher item, where the next part goes on.
        if (no > to) break;
        if (no < from) continue;
        const std::string cartons = Trim(CartonCell(packing, "F2"));
        if (!cartons.empty() && !CartonTextFits(eTrade, cartons)) {
          // Cut, the numbers would name other cartons: the user shortens the
          // packing row's text (or splits the row) and runs again.
          ShowMessageBox(
              "箱號 ["_b5 + cartons + "] 太長，產證的包裝件數及種類欄位 [F148] 放不下 !"_b5 + "\r\n" +
                  "這個欄位的箱號最多 "_b5 +
                  std::to_string(eTrade.FieldByName("F148").Size() - static_cast<int>(kCartonIndent)) +
                  " 個字元，請先修改裝箱單第 "_b5 + std::to_string(no) + " 項的箱號。"_b5,
              mtWarning, mbOK);
          allFound = false;
          // Together with allFound this skips the closing question and leaves outcome.Close unset,
          // so the user can correct the text.
          lastAnswer = mrNo;
          stopped = true;
        } else if (!cartons.empty()) {
          if (AddCartonNumber(eTrade, cartons, assignment.ObjItem, clearFirst)) {
            outcome.Changed = true;
          } else {
            allFound = false;
            // After "yes to all", further items that are not found are passed over without asking.
            if (!yesToAll) {
              const std::string question = assignment.ObjItem > 0
                                               ? "在產證中找不到第 "_b5 + std::to_string(assignment.ObjItem) +
                                                     " 項。"_b5 + "\r\n\r\n" + "繼續執行嗎 ?"_b5
                                               : assignment.SrcItem + "\r\n" + "沒有產證的項次號碼 !"_b5 +
                                                     "\r\n\r\n" + "繼續執行嗎 ?"_b5;
              lastAnswer = ShowMessageBox(question, mtConfirmation, mbYes | mbNo | mbYesToAll);
              if (lastAnswer == mrYesToAll) yesToAll = true;
              if (lastAnswer != mrYes && lastAnswer != mrYesToAll) stopped = true;
            }
          }
        }
        // A single item ends at its first matching row, and the step forward lets the next part
        // start below it. A range goes on until a higher number comes.
        if (stopped || from == to) {
          packing.Next();
          break;
        }
      }
    }
    if (stopped) break;
  }
  if (allFound) {
    // Closes without asking when no text failed. Otherwise the user decides, unless the run was
    // broken off.
    outcome.Close = true;
  } else if (lastAnswer == mrYes || lastAnswer == mrYesToAll) {
    const std::string text = "執行完畢。"_b5 + "\r\n\r\n" + "在本次執行過程中，產證項次號碼有些找不到。"_b5 +
                             "\r\n" + "您可以按 [是] 鈕，回表身繼續操作，或按"_b5 + "\r\n" +
                             "[否] 鈕，在本視窗修改資料後再執行。"_b5;
    outcome.Close = ShowMessageBox(text, mtConfirmation, mbYes | mbNo) == mrYes;
  }
  return outcome;
}

CartonTransferOutcome TransferCartonNumbers(const std::vector<CartonAssignment>& list, bool clearFirst) {
  for (const CartonAssignment& row : list) {
    // Rows not entered are not checked; one with an empty SrcItem yields no parts in
    // WriteCartonNumbers and changes nothing.
    if (!row.Entered) continue;
    const char* missing = Trim(row.SrcItem).empty() ? "裝箱單的項次範圍必須輸入 !"
                          : row.ObjItem <= 0        ? "產證的項次號碼必須輸入 !"
                                                    : nullptr;
    if (missing == nullptr) continue;
    ShowMessageBox(Utf8ToBig5(missing), mtWarning, mbOK);
    // Returns before either table is opened, so a missing entry in any row means that nothing is
    // written for the others.
    return {};
  }
  Table packing("Packing", Global.WorkDataPath);
  packing.Open();
  Table eTrade("eTrade", Global.WorkDataPath);
  eTrade.Open();
  return WriteCartonNumbers(packing, eTrade, list, clearFirst);
}

}  // namespace vyr
