/*
 * Evaluates a tariff code's conversion formula for a quantity, and stores such formulas in the
 * table CCC2Stat. Evaluation is plain text substitution followed by the expression parser. Storing
 * looks for the row to reuse in two steps, first an exact match and then a row with missing units,
 * and appends only when both find nothing.
 */
#include "editors/bodytools/StatConversions.h"

#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/formulas/MathExpression.h"
#include "common/text/CodeTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Replaces the first occurrence of the placeholder, on character boundaries.
void ReplaceFirstPlaceholder(std::string& text, const std::string& placeholder, const std::string& value) {
  // The second byte of a Big5 character can equal an ASCII letter such as Q or V, so a plain byte
  // search could hit the middle of a character.
  const std::size_t at = Big5Find(text, placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

bool ConvertStatQuantity(const std::string& formula, const std::string& quantity,
                         const std::array<std::string, 4>& values, double& result) {
  std::string expression = formula;
  // With quantity 12, V1 = 2.5 and V2 = 10, "QTY*V1/V2" becomes "12*2.5/10" and gives 3. An empty
  // value simply removes its placeholder from the text.
  ReplaceFirstPlaceholder(expression, "QTY", Trim(quantity));
  for (std::size_t i = 0; i < values.size(); ++i)
    ReplaceFirstPlaceholder(expression, "V" + std::to_string(i + 1), Trim(values[i]));
  const double value = EvaluateMathExpression(expression);
  // The parse state belongs to the last evaluation, so it has to be read before any other
  // expression is evaluated.
  if (LastMathParse().ParseError || LastMathParse().MathError) return false;
  result = value;
  return true;
}

std::string CheckStatConversionUnits(const StatConversionEntry& entry) {
  if (Trim(entry.QuantityUnit).empty()) return "報關數量單位不可為空白 !"_b5;
  if (Trim(entry.StatUnit).empty()) return "統計數量單位不可為空白 !"_b5;
  return {};
}

bool SaveStatConversion(const StatConversionEntry& entry) {
  // The code is stored and searched without its punctuation, so an entry typed with dots finds the
  // same row as one without.
  const std::string code = StripCodePunctuation(Trim(entry.TariffCode));
  const std::string qtyUnit = Trim(entry.QuantityUnit), statUnit = Trim(entry.StatUnit);
  const std::string failed = "換算公式無法存入資料庫 (CCC2Stat) !"_b5;
  if (!DbTableExists("CCC2Stat")) {
    ShowMessageBox(failed, mtWarning, mbOK);
    return false;
  }
  try {
    Query rows(MainDatabaseName());
    rows.SetSQL(
        "Select * From `CCC2Stat` Where (`CCCode` = :iCode) And (`StatUnit` = :iStatUnit) And "
        "(`QTYUnit` = :iQTYUnit)");
    // Shared by both statements, which use the same three parameters; it has to run again after
    // the SQL text is replaced.
    auto bind = [&] {
      rows.ParamByName("iCode").SetAsString(code);
      rows.ParamByName("iStatUnit").SetAsString(statUnit);
      rows.ParamByName("iQTYUnit").SetAsString(qtyUnit);
    };
    bind();
    // Asks for an editable result, since the row found is changed through this same query.
    rows.SetRequestLive(true);
    rows.Open();
    // An exact match wins. Otherwise a less specific row of the code is taken over, and writing
    // both units below makes it specific to this pair.
    if (rows.Eof()) {
      rows.Close();
      // A row of the code that names no units, or only the one given.
      rows.SetSQL(
          "Select * From `CCC2Stat` Where (`CCCode` = :iCode) And "
          "(((`QTYUnit` Is Null) And (`StatUnit` Is Null)) Or "
          "((`QTYUnit` Is Null) And (`StatUnit` = :iStatUnit)) Or "
          "((`StatUnit` Is Null) And (`QTYUnit` = :iQTYUnit)))");
      bind();
      rows.Open();
    }
    if (rows.Eof())
      rows.Append();
    else
      rows.Edit();
    // The key fields are written in either case: a new row needs them, and a row taken over may
    // lack one or both units.
    rows.FieldByName("CCCode").SetAsString(code);
    rows.FieldByName("QTYUnit").SetAsString(qtyUnit);
    rows.FieldByName("StatUnit").SetAsString(statUnit);
    rows.FieldByName("Formular").SetAsString(entry.Formula);
    for (std::size_t i = 0; i < entry.Values.size(); ++i) {
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(entry.Values[i], prefix, number, unit);
      Field& field = rows.FieldByName("Value" + std::to_string(i + 1));
      // Only the number of a typed value is stored, without the text around it. Zero is stored as
      // Null, so an empty value and a typed 0 look alike afterwards.
      if (number == 0)
        field.Clear();
      else
        field.SetAsFloat(number);
    }
    rows.Post();
    return true;
  } catch (const DbError& error) {
    ShowMessageBox(failed + "\r\n" + error.what(), mtWarning, mbOK);
    return false;
  }
}

}  // namespace vyr
