/*
 * Turns problems found in message values into report entries kept in the shared run state. Errors
 * go to a list and set ErrorFound whatever the settings, while warnings are filed into
 * LengthErrors only while ShowChecks is on. Single values pass through CheckXMLValue; values
 * gathered under option "C" skip its error tests and are handled by CheckCollectedValues, which
 * reads run.Collected, so that list must be filled first. Both name the field through
 * XmlFieldLabel, and lookups report failure through an output text instead of an exception.
 */
#include "formats/xmlmessage/XmlValueChecks.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// ErrorFound is set even when the message is already listed, so a repeated error still marks the
// run.
void FileError(std::vector<std::string>& list, const std::string& text, DTXXMLRun& run) {
  FileXmlMessage(list, text);
  run.ErrorFound = true;
}

void FileWarning(const std::string& text, DTXXMLRun& run) {
  if (!run.ShowChecks) return;
  FileXmlMessage(run.LengthErrors, text);
  run.WarningFound = true;
}

}  // namespace

// Localising comes before the search because the list holds localised texts; searching for the raw
// text could miss a duplicate.
void FileXmlMessage(std::vector<std::string>& list, const std::string& text) {
  const std::string message = LocalizeWording(text);
  if (std::find(list.begin(), list.end(), message) == list.end()) list.push_back(message);
}

std::string XmlFieldLabel(const TDTXFormatRec& format, DTXXMLRun& run) {
  const std::string number = std::to_string(format.FieldNo);
  if (format.Body == "E") return "表頭尾 "_b5 + "E" + number;
  const std::string plain = "表身 "_b5 + format.Body + number;
  if (!run.CB22D || !run.CB22D->Active()) return plain;
  // A database error here costs only the field name: the user sees a message box and the plain
  // label is still returned.
  try {
    if (run.CB22D->Locate("Type;FieldNo",
                          {Variant(format.Body), Variant(static_cast<std::int64_t>(format.FieldNo))})) {
      return plain + "(" + run.CB22D->FieldByName("FieldName").AsString() + ")";
    }
  } catch (const DbError&) {
    ShowMessageBox("在尋找以下資料時失敗 !\r\nCB22.FormType : ["_b5 + format.Body + "]\r\nCB22.ItemNo   : [" +
                       number + "]",
                   mtError, mbOK);
  }
  return plain;
}

// failure is filled before the table is opened and stays filled on success, so callers must test
// found, not failure. It reads "12(PKG)" when no rule names table PKG, and "12(PKG : NAME)" when a
// rule exists, whatever goes wrong after that.
std::string TranslateByLookup(const std::string& text, const TDTXFormatRec& format, DTXXMLRun& run,
                              bool& found, std::string& failure) {
  found = false;
  const std::string number = std::to_string(format.FieldNo);
  const auto rule = std::find_if(run.Rules.Databases.begin(), run.Rules.Databases.end(),
                                 [&](const TReadDatabaseRec& r) { return r.Table == format.LookupTable; });
  if (rule == run.Rules.Databases.end()) {
    failure = number + "(" + format.LookupTable + ")";
    return text;
  }
  failure = number + "(" + rule->Table + " : " + rule->ResultColumn + ")";
  try {
    // The table and column names come from the conversion table: they are
    // used only when the database has them, and the value is located, never
    // written into a statement.
    Table table(rule->Table, Global.DatabasePath);
    if (!table.Exists()) return text;
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    Field* key = table.FindField(rule->KeyColumn);
    Field* result = table.FindField(rule->ResultColumn);
    // Both columns are resolved before the search; after a successful Locate, result reads the row
    // just found, while table is still alive.
    if (!key || !result) return text;
    if (!table.Locate(rule->KeyColumn, {Variant(Big5UpperCase(text))})) return text;
    found = true;
    return result->AsString();
  } catch (const DbError&) {
    return text;
  }
}

bool CheckXMLValue(const std::string& text, int recNo, const TDTXFormatRec& format,
                   const XmlFormatNotes& notes, DTXXMLRun& run) {
  const char type = format.Type();
  if (notes.Cut) {
    FileWarning(XmlFieldLabel(format, run) + " ([警告]字串長度 > "_b5 + std::to_string(format.Length) +
                    "，超長部份已被截斷)"_b5,
                run);
  }
  if (notes.OverLimit) {
    FileWarning(XmlFieldLabel(format, run) + " ([警告]資料超過允許的行數 "_b5 +
                    std::to_string(format.LineLimit) + " 行，超長部份已被截斷)"_b5,
                run);
  }
  if (notes.BadCheckDigit) {
    FileWarning("E" + std::to_string(format.FieldNo) + " ([警告]貨櫃號碼的檢查碼必須為數值)"_b5, run);
  }
  // Warnings above are still filed for option "C"; the mandatory and length tests below are not
  // applied to it.
  if (format.Option == "C") return false;

  // Type 'a' is exempt: an empty mandatory value of that type files no error here and the element
  // is kept.
  if (text.empty() && format.Option == "M" && type != 'a') {
    std::string message;
    std::vector<std::string>* list = &run.MissingData;
    switch (type) {
      case 'D': message = " ([錯誤]缺少正確的日期) "_b5; break;
      case 'T': message = " ([錯誤]缺少正確的時間) "_b5; break;
      case 'N': message = " ([錯誤]缺少正確的數值) "_b5; break;
      case 'U':
      case 'u': message = " ([錯誤]缺少數值單位) "_b5; break;
      default:
        message = " ([錯誤]字串不可為空白) "_b5;
        list = &run.LengthErrors;
        break;
    }
    message = XmlFieldLabel(format, run) + message;
    if (format.Body != "E") message += " / 資料第 "_b5 + std::to_string(recNo) + " 行"_b5;
    FileError(*list, message, run);
    return false;
  }
  // Reached with an option other than "M" or "C", an empty value drops the element. With no option
  // at all it goes on to the length test, where a Start above 0 makes it an error.
  if (text.empty() && !format.Option.empty() && format.Option != "M") return true;

  const bool lengthChecked = type == 'A' || type == 'M' || type == 'U' || type == 'u';
  // For these types Start serves as the minimum length, counted in bytes. "AB" with Start 3 and
  // Length 3 reports "= 3"; with Length 10 it reports ">= 3". The equality case is tested first,
  // so Start 1 with Length 1 reports "= 1" and not the blank text message.
  if (lengthChecked && format.Start > 0 && static_cast<int>(text.size()) < format.Start) {
    const std::string label = XmlFieldLabel(format, run);
    const std::string start = std::to_string(format.Start);
    std::string message;
    if (format.Start == format.Length) {
      message = label + " ([錯誤]字串長度必須 = "_b5 + start + ")";
    } else if (format.Start == 1) {
      message = label + " ([錯誤]字串不可為空白)"_b5;
    } else {
      message = label + " ([錯誤]字串長度必須 >= "_b5 + start + ")";
    }
    FileError(run.LengthErrors, message, run);
  }
  return false;
}

void CheckCollectedValues(const TDTXFormatRec& format, DTXXMLRun& run) {
  if (run.Collected.empty()) {
    FileError(run.MissingData, XmlFieldLabel(format, run) + " ([錯誤]資料不可為空白) "_b5, run);
    return;
  }
  if (format.LookupTable.empty()) return;
  // Counting waits until every value is translated: one failed lookup returns early and leaves
  // run.Counted unchanged.
  std::vector<std::string> translated;
  for (const std::string& value : run.Collected) {
    bool found = false;
    std::string failure;
    translated.push_back(TranslateByLookup(value, format, run, found, failure));
    if (!found) {
      FileXmlMessage(run.LookupFailures, failure);
      return;
    }
  }
  for (const std::string& value : translated) {
    // Counts are kept per translated value, so two inputs with the same translation share one
    // counter. Translations A, B, A added to an empty list give A 2 and B 1, in order of first
    // appearance.
    const auto counter = std::find_if(run.Counted.begin(), run.Counted.end(),
                                      [&](const TCounterRec& c) { return c.Value == value; });
    if (counter == run.Counted.end()) {
      run.Counted.push_back({value, 1});
    } else {
      ++counter->Count;
    }
  }
}

}  // namespace vyr
