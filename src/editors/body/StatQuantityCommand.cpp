/*
 * Works out a statistical quantity from a source text and writes it into the current row.
 * StatQuantityFrom is plain computation: it splits both texts into number and unit, applies at
 * most one unit rule and joins the result again. ConvertToStatQuantity wraps it with the editor
 * work: it finds the two fields by role, posts a pending edit, loads the field's attributes, and
 * formats and stores the value.
 */
#include "editors/body/StatQuantityCommand.h"

#include <cmath>

#include "common/Global.h"
#include "common/text/QuantityTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/FieldFormat.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Pieces in the dozen notation: whole dozens plus the pieces left over as
// hundredths. The pieces are counted whole first, so that 35.994 pieces
// give 3 dozens and never the impossible "2.12".
double PiecesInDozenNotation(double pieces) {
  // For 27 pieces this gives 2 dozens with 27 - 24 = 3 left over, so 2 + 3/100 = 2.03.
  const double whole = std::round(pieces);
  const double dozens = std::floor(whole / 12);
  return dozens + (whole - dozens * 12) / 100;
}

// The dozen notation read back as pieces: 2.03 is 2 dozens and 3 pieces.
double DozenNotationInPieces(double value) {
  const double dozens = std::floor(value);
  // The fraction of a double such as 2.03 is not exactly 0.03, so the rounding is needed to get
  // back the whole 3 pieces: 24 + 3 = 27.
  return dozens * 12 + std::round((value - dozens) * 100);
}

}  // namespace

std::string StatQuantityFrom(const std::string& sourceText, const std::string& statText, bool fromNetWeight,
                             bool useDoz, bool keepUnitCase) {
  std::string statPrefix, statUnit, sourcePrefix, sourceUnit;
  double statNumber = 0, number = 0;
  SplitNumberText(statText, statPrefix, statNumber, statUnit, keepUnitCase);
  SplitNumberText(sourceText, sourcePrefix, number, sourceUnit, keepUnitCase);
  // With no separate unit the target text may still hold a bare one such as "PCE", which then
  // stands in the prefix.
  std::string unit = statUnit.empty() ? Trim(statPrefix) : statUnit;
  if (unit.empty()) unit = sourceUnit;
  if (number <= 0) return {};
  const std::string to = Big5UpperCase(unit);
  const std::string from = Big5UpperCase(sourceUnit);
  // Tons are settled before the piece rules and return at once: 1500 with the unit TNE becomes 1.5
  // TNE. The comparison uses upper-case copies, while the result carries the unit as it was
  // written.
  if (fromNetWeight && (to == "TND" || to == "TNE")) return NumberWithUnit(number / 1000, unit);
  if (from == "PCE" && to == "DZN")
    number = useDoz ? PiecesInDozenNotation(number) : number / 12;
  else if (from == "DZN" && to == "PCE")
    number = useDoz ? DozenNotationInPieces(number) : number * 12;
  else if (from == "KPC" && to == "PCE")
    number *= 1000;
  return NumberWithUnit(number, unit);
}

bool ConvertToStatQuantity(BodyEditor& editor, const std::string& sourceRole) {
  if (editor.ReadOnlyData || editor.CurBodyType() == "P") return false;
  const std::string statField = Global.Roles.BodyField("IV27");
  const std::string sourceField = Global.Roles.BodyField(sourceRole);
  if (statField == "F0" || sourceField == "F0") return false;
  DataSet& body = editor.DataTable();
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
  TCellParam attr = editor.LoadFieldAttributes(statField);
  const std::string value = StatQuantityFrom(editor.GetFieldText(sourceField), editor.GetFieldText(statField),
                                             sourceRole == "IV24", attr.UseDOZ, Global.UnitNotUppercase);
  // A field without decimals of its own shows two here.
  if (attr.Decimal == -1) attr.Decimal = 2;
  FieldFormatContext context;
  context.KeepUnitCase = Global.UnitNotUppercase;
  if (body.State() != DataSetState::Edit && body.State() != DataSetState::Insert) body.Edit();
  // An empty result skips the formatting and clears the field, and the call still reports true. No
  // Post follows, so the row stays in edit.
  editor.SetFieldText(statField, value.empty() ? value : FormatFieldText(value, attr, context));
  return true;
}

}  // namespace vyr
