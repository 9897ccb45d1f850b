/*
 * Turns texts typed into parameter dialogs into checked values, and builds a list of field
 * choices. The Take and Check functions return an empty string for good input and otherwise the
 * message to show, and a refused entry leaves the dialog or request as it was. The two exit
 * functions instead return adjusted range texts without a message.
 */
#include "editors/bodytools/ParameterDialogChecks.h"

#include <cstdint>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool ReadWholeDialogNumber(const std::string& text, int& value) {
  // Reading into 64 bits first lets a number too large for int be refused instead of cut off;
  // value is left alone on failure.
  std::int64_t number = 0;
  const std::string typed = Trim(text);
  if (typed.empty() || !TryTextToInt(typed, number) || number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

// A whole number of an item edit; -1 when it is none.
int DeleteItemNumberOf(const std::string& text) {
  int value = -1;
  return ReadWholeDialogNumber(text, value) ? value : -1;
}

}  // namespace

std::string TakeFillSequence(FillSequenceDialog& dialog, const SequenceEntryTexts& texts, int& badField) {
  static const char* const kMessages[] = {"起始數值錯誤 !", "截止數值錯誤 !", "間隔數值錯誤 !"};
  const std::string* typed[] = {&texts.Start, &texts.End, &texts.Step};
  double values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const std::string text = Trim(*typed[i]);
    if (text.empty() || !TryTextToFloat(text, values[i])) {
      badField = i;
      return Utf8ToBig5(kMessages[i]);
    }
  }
  // Reached once all three numbers were read, so a bad step leaves the dialog's start and end
  // unchanged.
  dialog.IdCode = Trim(texts.IdCode);
  dialog.Start = values[0];
  dialog.End = values[1];
  dialog.Step = values[2];
  badField = -1;
  return {};
}

std::string TakeRenumberStarts(RenumberCartonsDialog& dialog, const RenumberTexts& texts, int& badField) {
  // Read tells whether the edit counts; the two flags in dialog must be set before the call.
  struct Start {
    const std::string* Text;
    bool Read;
    int* Target;
  } starts[] = {{&texts.Start, true, &dialog.Start},
                {&texts.RestartStart, dialog.RestartOnNewExpression, &dialog.RestartStart},
                {&texts.NoStart, dialog.RestartAtNo, &dialog.NoStart}};
  // Starting from the dialog's present values lets the last loop write back all three: with
  // RestartAtNo off and NoStart 7, the 7 is written over itself and its text is not looked at.
  int values[3] = {dialog.Start, dialog.RestartStart, dialog.NoStart};
  for (int i = 0; i < 3; ++i) {
    if (!starts[i].Read) continue;
    if (!ReadWholeDialogNumber(*starts[i].Text, values[i])) {
      badField = i;
      return "["_b5 + *starts[i].Text + "] 不是正確的數值 !"_b5;
    }
  }
  for (int i = 0; i < 3; ++i) *starts[i].Target = values[i];
  badField = -1;
  return {};
}

std::string CheckSearchText(const std::string& text, bool next) {
  if (next || !Trim(text).empty()) return {};
  return "須輸入要搜尋的資料 !"_b5;
}

std::string TakeReplaceRequest(BodyReplaceRequest& request, const std::string& lengthText) {
  if (request.Scope != ReplaceScope::ShortenTariffCode) return CheckSearchText(request.Find, false);
  const std::string typed = Trim(lengthText);
  if (typed.empty()) return "須輸入字數 !"_b5;
  int length = 0;
  // Lengths 2 to 11 pass: "1" and "abc" get this message, "12" the one below.
  if (!ReadWholeDialogNumber(typed, length) || length <= 1) return "字數欄位須為大於 1 的數值 !"_b5;
  if (length > 11) return "字數不可大於 11 !"_b5;
  request.CodeLength = length;
  return {};
}

std::string BlankReplacementQuestion(const std::string& replaceWith) {
  if (!Trim(replaceWith).empty()) return {};
  // The size is that of the untrimmed text: three blanks ask about 3 bytes, an empty text about 0.
  return "要取代成空白 ("_b5 + std::to_string(replaceWith.size()) + " Bytes) ?";
}

ItemRangeTexts AfterFromItemExit(const std::string& from, const std::string& to) {
  const int fromNo = DeleteItemNumberOf(from), toNo = DeleteItemNumberOf(to);
  ItemRangeTexts range{fromNo <= 0 ? std::string() : std::to_string(fromNo), to, false};
  // An empty or unreadable end reads as -1 and is raised too: from "5" with to "" or "3" gives 5
  // to 5, while to "8" stays.
  if (fromNo > 0 && toNo < fromNo) range.To = std::to_string(fromNo);
  range.CheckRange = fromNo > 0 || toNo > 0;
  return range;
}

ItemRangeTexts AfterToItemExit(const std::string& from, const std::string& to) {
  const int fromNo = DeleteItemNumberOf(from), toNo = DeleteItemNumberOf(to);
  ItemRangeTexts range{from, to, false};
  // Without a start, an end of "7" fills both; with start "5", an end of "3" or none becomes "5".
  // When neither reads as a number both texts stay.
  if (fromNo == -1 && toNo != -1)
    range.From = Trim(to);
  else if (toNo < fromNo)
    range.To = Trim(from);
  return range;
}

std::vector<std::string> BodyDeleteFieldItems(const std::string& bodyType) {
  Query rows(Global.WorkMainPath);
  rows.SetSQL("Select `FieldNo`, `FieldName` From `CB22` Where `Type` = :iType Order by `FieldNo`");
  rows.ParamByName("iType").SetAsString(bodyType);
  rows.Open();
  std::vector<std::string> items;
  for (; !rows.Eof(); rows.Next()) {
    std::string number = std::to_string(rows.FieldByName("FieldNo").AsInteger());
    // Right-aligned to three places so that the names line up.
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    items.push_back(number + " " + TrimRight(rows.FieldByName("FieldName").AsString()));
  }
  return items;
}

}  // namespace vyr
