/*
 * Rewrites the tariff codes in one column of a row set from HS 2002 to HS 2007 by the table
 * HS02To07. ConvertRowsHS2002ToHS2007 walks the rows, strips the punctuation of each code and gets
 * the new one from ChooseHS2007Code, which asks the user when the table offers several. An empty
 * code means that the row stays as it is. Remembered answers last for one run, and the counts of
 * written and failed rows go back to the caller.
 */
#include "editors/formula/HsCodeConversion.h"

#include <exception>

#include "common/db/TableRoutines.h"
#include "common/text/CodeTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

std::vector<std::string> HS2007CodesOf(const std::string& database, const std::string& code2002) {
  std::vector<std::string> codes;
  if (code2002.empty()) return codes;
  try {
    Query map(database);
    map.SetSQL("Select `Code2007` from `HS02To07` Where (`Code2002` = :Code)");
    map.ParamByName("Code").SetAsString(code2002);
    map.Open();
    for (map.First(); !map.Eof(); map.Next()) codes.push_back(Trim(map.Fields(0).AsString()));
  } catch (const DbError&) {
    // Without the table there is nothing to convert.
  }
  return codes;
}

std::string ChooseHS2007Code(const std::string& database, const std::string& plain, HsChoices& choices) {
  const std::vector<std::string> candidates = HS2007CodesOf(database, plain);
  // A ten-character code without a mapping is returned unchanged, so that the caller still adds
  // its check digit; other lengths are left alone.
  if (candidates.empty()) return plain.size() == 10 ? plain : std::string();
  if (candidates.size() == 1) return candidates.front() == plain ? std::string() : candidates.front();
  // An answer the user asked to remember settles later rows with the same code without the dialog.
  // After a plain OK the next such row asks again.
  for (const auto& [from, to] : choices)
    if (from == plain) return to;
  HsMapDialog dialog;
  dialog.Code2002 = plain;
  for (const std::string& candidate : candidates)
    dialog.Candidates += (dialog.Candidates.empty() ? "\"" : ",\"") + candidate + "\"";
  const int answer = ShowHsMapDialog(dialog);
  if (answer != kDialogOK && answer != kDialogOKRemember) return {};
  const std::string chosen = StripCodePunctuation(dialog.Chosen);
  if (answer == kDialogOKRemember && !chosen.empty()) choices.emplace_back(plain, chosen);
  return chosen;
}

HsConversionResult ConvertRowsHS2002ToHS2007(DataSet& rows, const std::string& field,
                                             const std::string& database) {
  HsConversionResult result;
  if (field.empty() || rows.FindField(field) == nullptr) return result;
  HsChoices choices;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const std::string old = rows.FieldByName(field).AsString();
    const std::string plain = StripCodePunctuation(old);
    std::string code = ChooseHS2007Code(database, plain, choices);
    if (code.empty()) continue;
    // A dotted code keeps its dots when it has its dash, or when it only
    // gains its check digit.
    const bool dotted =
        old.find('.') != std::string::npos && (old.find('-') != std::string::npos || code == plain);
    // The digit is added only after the comparison with plain above; added earlier, it would make
    // the two differ, and a dotted code without a dash would lose its dots.
    if (code.size() == 10) code += CCCCodeCheckDigit(code);
    try {
      rows.Edit();
      rows.FieldByName(field).SetAsString(dotted ? FormatCCCCode(code) : code);
      rows.Post();
      ++result.Written;
    } catch (const std::exception&) {
      // A failed write can leave the row in edit state; cancelling drops the change, and the loop
      // goes on with the next row.
      if (rows.State() != DataSetState::Browse) rows.Cancel();
      ++result.Failed;
    }
  }
  rows.First();
  return result;
}

HsConversionResult ConvertBodyHS2002ToHS2007(BodyEditor& editor, const std::string& field,
                                             const std::string& database) {
  // The batch object lives until the function returns, so it spans the whole conversion.
  BatchUpdate batch(editor);
  return ConvertRowsHS2002ToHS2007(editor.DataTable(), field, database);
}

std::string HsConversionMessage(const HsConversionResult& result) {
  std::string text = result.Written == 0 ? "找不到須轉換的稅則。"_b5
                                         : "處理了 "_b5 + std::to_string(result.Written) + " 個稅則。"_b5;
  if (result.Failed > 0) text += "\r\n" + std::to_string(result.Failed) + " 個稅則沒有存檔成功 !"_b5;
  return text;
}

}  // namespace vyr
