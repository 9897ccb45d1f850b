#include "dbadmin/HubDataRules.h"

#include <exception>

#include "common/datafile/FieldValueConversion.h"
#include "common/declaration/TariffNotes.h"
#include "common/text/CodeTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string QuotedCsvCell(const std::string& value) {
  std::string escaped;
  CsvEscapeValue(value, true, escaped);
  return "\"" + escaped + "\"";
}

// A text that reads wholly as a number, and that number.
bool WholeTextNumber(const std::string& text, double& value) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return false;
  try {
    std::size_t used = 0;
    value = std::stod(trimmed, &used);
    return used == trimmed.size();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool ChecksTariffCodes(const std::string& tableName) {
  const std::string upper = Big5UpperCase(tableName);
  return upper.rfind("CCCODE", 0) == 0 && upper.rfind("CCCODE2D", 0) != 0;
}

std::string CheckTariffCodeOnPost(std::string& code) {
  if (code == "0000VerDate") return {};
  if (code.size() == 10) code += CCCCodeCheckDigit(code);
  if (Trim(code).empty()) return "稅則號列不可為空白 !"_b5;
  if (!ValidateCCCCode(code)) return "稅則號列 ["_b5 + code + "] 不合編碼規則 !"_b5;
  return {};
}

std::string PrintedValueText(const std::string& text) {
  double value = -1;
  if (WholeTextNumber(text, value) && value == 0) return {};
  if (text == "True") return "T";
  if (text == "False") return "F";
  return text;
}

bool ExportRowsToCsv(DataSet& rows, const std::vector<std::string>& titles, const std::string& path,
                     std::string& error) {
  std::string text;
  std::string line;
  for (const std::string& title : titles) AppendListItem(line, QuotedCsvCell(title), ",");
  text += line + "\r\n";
  rows.DisableControls();
  try {
    for (rows.First(); !rows.Eof(); rows.Next()) {
      line.clear();
      for (int i = 0; i < rows.FieldCount(); ++i)
        AppendListItem(line, QuotedCsvCell(rows.Fields(i).AsString()), ",");
      text += line + "\r\n";
    }
    rows.First();
  } catch (const std::exception& failure) {
    rows.EnableControls();
    error = failure.what();
    return false;
  }
  rows.EnableControls();
  const AtomicWriteResult written = WriteFileAtomically(path, text);
  if (!written.Ok) {
    error = written.Error;
    return false;
  }
  return true;
}

}  // namespace vyr
