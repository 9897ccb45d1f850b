/*
 * Supplies the declaration-style screens with their type, grid fields, opening checks, column
 * titles and widths. The screen type selects the field list, and the name map that
 * ReadBodyFieldNames builds, keyed "F" and number, has the form DeclarationPriceColumns looks
 * names up in.
 */
#include "editors/body/DeclarationScreens.h"

#include <algorithm>
#include <exception>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::string DeclarationScreenType(const std::string& ieType) {
  if (ieType == "I" || ieType == "T") return ieType;
  return "E";
}

const std::vector<std::string>& DeclarationGridFields(const std::string& screenType) {
  static const std::vector<std::string> kDeclaration = {"F1", "F2", "F4", "F5", "F17", "F6", "F7"};
  static const std::vector<std::string> kOtherTypes = {"F1", "F2", "F4", "F5", "F17", "F91"};
  return screenType == "T" ? kOtherTypes : kDeclaration;
}

// The first problem found is the one reported, and an empty text means the form can be shown.
std::string DeclarationFormProblem(int af00, const std::vector<int>& formNos) {
  if (formNos.empty()) return "主表單檔沒有定義表身 !"_b5;
  if (af00 <= 0) return "沒有定義報單表單 !"_b5;
  if (std::find(formNos.begin(), formNos.end(), af00) == formNos.end())
    return "沒有定義 ["_b5 + std::to_string(af00) + "] 表單 !"_b5;
  return {};
}

std::string DeclarationScreenWarning(const std::string& problem) {
  return "進入報單式編輯畫面時，"_b5 + "\n" + "發現"_b5 + problem;
}

std::map<std::string, std::string> ReadBodyFieldNames(const std::string& bodyType) {
  std::map<std::string, std::string> names;
  try {
    Table fields("CB22D", Global.WorkDataPath);
    if (!fields.Exists()) return names;
    fields.SetOpenMode(OpenMode::ReadOnly);
    fields.Open();
    // Names read before an error are kept. If a field number occurs twice for the type, the later
    // row wins.
    for (fields.First(); !fields.Eof(); fields.Next())
      if (Trim(fields.FieldByName("Type").AsString()) == bodyType)
        names["F" + std::to_string(fields.FieldByName("FieldNo").AsInteger())] =
            Trim(fields.FieldByName("FieldName").AsString());
  } catch (const std::exception&) {
    // Without the definitions every title says its name is missing.
  }
  return names;
}

std::vector<DeclarationPriceColumn> DeclarationPriceColumns(bool showFoc, const std::string& currency,
                                                            const std::map<std::string, std::string>& names) {
  const auto nameOf = [&names](const std::string& field) {
    const auto found = names.find(field);
    return found != names.end() && !field.empty() ? found->second : "找不到名稱"_b5;
  };
  const std::string inCurrency = "(" + currency + ")";
  const std::string price = Global.Roles.BodyField(showFoc ? "IV66" : "IV02");
  const std::string amount = Global.Roles.BodyField(showFoc ? "IV67" : "IV04");
  // The amount title goes without the currency when the FOC fields are shown; the price title
  // carries it in both cases.
  return {{price, nameOf(price) + inCurrency}, {amount, nameOf(amount) + (showFoc ? "" : inCurrency)}};
}

int DeclarationColumnWidth(int fieldSize, const std::string& title) {
  // The title counts in bytes, so a double-byte character takes two places. Size 10 with a 6-byte
  // title gives 84; a size of 0 counts as 2.
  const int characters = std::max(fieldSize > 0 ? fieldSize : 2, static_cast<int>(title.size()));
  return characters * 8 + 4;
}

}  // namespace vyr
