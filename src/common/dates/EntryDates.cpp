/*
 * Writes a date into a header field as two lines, the print mask and the value laid into it.
 * WriteEntryDate reads the text with ParseDateText, formats it for display and hands it to
 * FitDateToPrintMask, which looks for a mask in the entry's own text, then in the form definition,
 * and otherwise uses a default. The two mask readers open their tables read-only and turn a
 * DbError into false, so a database failure leads on to the next choice.
 */
#include "common/dates/EntryDates.h"

#include <cstdio>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/FieldTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"

namespace vyr {

namespace {

bool HoldsMask(const std::string& text) { return text.find("^_") != std::string::npos; }

// The text without the blanks that stand outside double quotes.
std::string WithoutOuterBlanks(const std::string& text) {
  std::string result;
  bool quoted = false;
  for (char c : text) {
    // The quotes themselves stay in the result and count; after an unpaired quote all later blanks
    // are kept.
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) continue;
    result += c;
  }
  return result;
}

// Lays the value into the mask; true when the mask stands for it.
bool LayIntoMask(int entryNo, std::string& mask, std::string& value) {
  FillValueIntoMask(entryNo, mask, value);
  // Only the lengths are compared, without unquoted blanks: "^_  ^_  ^_" and "15  03  15" both
  // count 6.
  return WithoutOuterBlanks(mask).size() == WithoutOuterBlanks(value).size();
}

std::string DefaultMask(std::size_t index, const char* fallback) {
  // The size is tested before the index is used; an empty setting also gives the fallback.
  if (Global.TabStopPatterns.size() > index && !Global.TabStopPatterns[index].empty())
    return Global.TabStopPatterns[index];
  return fallback;
}

}  // namespace

bool ReadEntryPrintMask(int entryNo, std::string& mask) {
  try {
    Table entry("Entry", Global.WorkDataPath);
    if (!entry.Exists()) return false;
    entry.SetOpenMode(OpenMode::ReadOnly);
    entry.Open();
    if (!entry.Locate("EntryNo", {Variant(entryNo)})) return false;
    const std::vector<std::string> lines = TextToLines(GetDataFieldText(entry));
    if (lines.empty() || !HoldsMask(lines[0])) return false;
    mask = lines[0];
    return true;
  } catch (const DbError&) {
    return false;
  }
}

bool ReadFormPrintMask(int entryNo, std::string& mask) {
  try {
    Table cb21("CB21", Global.WorkMainPath);
    if (!cb21.Exists()) return false;
    cb21.SetOpenMode(OpenMode::ReadOnly);
    cb21.Open();
    if (!cb21.Locate("EntryNo", {Variant(entryNo)})) return false;
    std::string text = cb21.FieldByName("Formular").AsString();
    // Without a "|" find gives npos, and substr then keeps the whole text.
    text = text.substr(0, text.find('|'));
    if (!HoldsMask(text)) return false;
    mask = text;
    return true;
  } catch (const DbError&) {
    return false;
  }
}

bool FitDateToPrintMask(const std::string& dateText, std::string& mask, std::string& value, int entryNo) {
  // 8 characters mean a two-digit year (26/03/15), 9 a three-digit one (115/03/15); 2026/03/15 has
  // 10 and is refused.
  if (dateText.size() != 8 && dateText.size() != 9) return false;
  if (entryNo > 0) {
    std::string fieldMask;
    // The form is asked only when the entry has no mask. An entry mask that does not fit leads
    // straight to the default.
    if (ReadEntryPrintMask(entryNo, fieldMask) || ReadFormPrintMask(entryNo, fieldMask)) {
      std::string fieldValue = dateText;
      if (LayIntoMask(entryNo, fieldMask, fieldValue)) {
        mask = fieldMask;
        value = fieldValue;
        return true;
      }
    }
  } else if (HoldsMask(mask)) {
    std::string givenMask = mask;
    std::string givenValue = dateText;
    // The slashes become blanks, which the fit test ignores: "115/03/15" counts 7.
    for (char& c : givenValue)
      if (c == '/') c = ' ';
    if (LayIntoMask(0, givenMask, givenValue)) {
      mask = givenMask;
      value = givenValue;
      return true;
    }
  }
  // The default: the date's parts apart by two blanks.
  const std::size_t yearLength = dateText.size() == 8 ? 2 : 3;
  // The offsets assume one separator character and two-digit months and days: "115/03/15" is cut
  // at 0, 4 and 7 and gives "115  03  15".
  value = dateText.substr(0, yearLength) + "  " + dateText.substr(yearLength + 1, 2) + "  " +
          dateText.substr(yearLength + 4, 2);
  mask = yearLength == 2 ? DefaultMask(1, "^_  ^_  ^_") : DefaultMask(2, "^__  ^_  ^_");
  return true;
}

void WriteEntryDate(DataSet& entry, const std::string& dateText, int entryNo) {
  TDateTime date = 0;
  if (!ParseDateText(dateText, date, false)) return;
  std::string mask, value;
  // A display text of another length, such as 2026/03/15, is tried again as the ROC date
  // 115/03/15.
  if (!FitDateToPrintMask(DateToDisplayText(date), mask, value, entryNo)) {
    const DateParts parts = DecodeDate(date);
    char roc[32];
    std::snprintf(roc, sizeof roc, "%d/%02d/%02d", parts.Year - 1911, parts.Month, parts.Day);
    mask.clear();
    // ROC years below 10 give only 7 characters (4/01/01), so nothing is written for them.
    if (!FitDateToPrintMask(roc, mask, value, entryNo)) return;
  }
  WriteEntryField(entry, entryNo, mask + "\r\n" + value);
}

}  // namespace vyr
