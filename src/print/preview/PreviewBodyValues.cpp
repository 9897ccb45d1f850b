/*
 * Turns one body value into the text the preview prints and the amounts its x position moves.
 * PlacePreviewValue takes the cases in a fixed order: no definition, a lone ditto mark, a rule of
 * dashes or "v", then numbers with their unit, sign and decimals. It relies on the column widths
 * that MeasureUnitFields stores in the definitions, so measuring has to run over the whole body
 * first. Font widths are not computed here; the result carries texts for the caller to measure.
 */
#include "print/preview/PreviewBodyValues.h"

#include <algorithm>

#include "common/db/FieldChecks.h"
#include "common/printing/FixedPitchLines.h"
#include "common/text/Big5Text.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// A value of "-" or "v" alone draws a rule under its column.
bool IsPreviewRuleValue(const std::string& value) {
  // Blanks around the mark are allowed, and a blank value is no rule.
  const std::string trimmed = Trim(value);
  return !trimmed.empty() && (trimmed.find_first_not_of('-') == std::string::npos ||
                              trimmed.find_first_not_of('v') == std::string::npos);
}

// A leading "+" or a single leading "-" is the number's sign.
bool StartsWithSign(const std::string& text) {
  // The rfind call tests for a prefix: "-5" has a sign, while "--5" and a rule of dashes have
  // none.
  return !text.empty() && (text[0] == '+' || (text[0] == '-' && text.rfind("--", 0) != 0));
}

// Zeros beyond printDec in the last `decimals` characters before a unit
// that follows the number are taken off; blanks as many go in front.
std::string DropZeroDecimals(std::string value, int decimals, int printDec) {
  // With decimals 3 and printDec 1, "12.500kg" has its last digit at index 5 and its point at
  // index 2. Two zeros go and two blanks come in front, giving "  12.5kg", so the length and the
  // column of the last digit stay the same. A nonzero digit stops the loop, so "12.345" is left
  // alone.
  const std::size_t last = value.find_last_of("0123456789");
  const std::size_t d = static_cast<std::size_t>(decimals);
  // The test last < d must come before the index last - d, which would wrap around otherwise.
  if (last == std::string::npos || last < d || value[last - d] != '.') return value;
  std::size_t end = last + 1, removed = 0;
  while (removed < d - static_cast<std::size_t>(printDec) && value[end - 1] == '0') {
    --end;
    ++removed;
  }
  // All decimals are gone only when printDec is 0, and then the point goes too: "12.000" becomes
  // "12" behind four blanks.
  if (removed == d && value[end - 1] == '.') {
    --end;
    ++removed;
  }
  return std::string(removed, ' ') + value.substr(0, end) + value.substr(last + 1);
}

}  // namespace

PreviewValuePlacement PlacePreviewValue(const FieldDefinition* def, const BodyFieldParam& field,
                                        bool fontDiffers, std::string value) {
  PreviewValuePlacement out;
  if (!def) {
    out.Text = std::move(value);
    return out;
  }
  const int f = def->FieldLength;
  const int measured = def->MaxLength;
  // One "H" for each column the widest value leaves free: a field of 10 whose widest value is 6
  // moves left by "HHHH". The ditto and rule cases below return with this shift kept.
  if (field.Adjust == "L")
    out.ShiftLeft = std::string(static_cast<std::size_t>(std::max(f - measured, 0)), 'H');
  // The ditto mark lands near the middle: a field of 10 gets four blanks and then the mark. Very
  // short fields get no blanks instead of a negative count.
  if (value == "\"") {
    out.Text = std::string(static_cast<std::size_t>(std::max(f / 2 - 1, 0)), ' ') + "\"";
    return out;
  }
  if (IsPreviewRuleValue(value)) {
    // A summed column's rule starts where its widest value does.
    if (def->Summed) {
      // For a field of 10 and a widest value of 6, the first four of ten dashes turn blank. The
      // value's own size limits the count, so a short rule cannot be overrun.
      const std::size_t blanks = std::min(static_cast<std::size_t>(std::max(f - measured, 0)), value.size());
      std::fill(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(blanks), ' ');
    }
    out.Text = std::move(value);
    return out;
  }
  const bool numeric = def->Attribute == "R";
  if (numeric) {
    const std::size_t first = value.find_first_not_of(' ');
    // A leading "#" becomes a blank instead of being erased, so the digits keep their columns.
    if (first != std::string::npos && value[first] == '#') value[first] = ' ';
  }
  const bool unitsFollow = field.Attribute == "U";
  const std::string& unit = def->DefaultUnit;
  const int d = static_cast<int>(unit.size());
  if (def->UnitPosition == "L") {
    const std::string trimmed = Trim(value);
    const std::string sign = StartsWithSign(trimmed) ? trimmed.substr(0, 1) : std::string();
    const std::string number = Trim(trimmed.substr(sign.size()));
    // The sign is cut off before this test, so an amount such as -5 counts as above zero and is
    // placed with its unit or sign.
    if (NumTextToFloat(number) > 0) {
      out.ShiftLeft += unit;
      const int n = static_cast<int>(number.size());
      if (unitsFollow) {
        // Columns count from 1. With a field of 8, a one-character unit and "125", the number
        // fills columns 6 to 8 and the unit column 9.
        value = OverlayTextAtColumn(OverlayTextAtColumn(SpaceString(f + d), number, f - n + 1), unit, f + 1);
      } else {
        // The sign, or the unit, stands just before where the field's widest
        // number starts, so that signs and units line up in one column.
        const std::string lead = sign.empty() ? unit : sign;
        // With a field of 8, a one-character unit and a widest number of 5, numbers end in column
        // 9 and the widest starts in 5, so the sign or unit goes in column 4 even for a shorter
        // number.
        const int leadColumn = std::max(f + d - measured + 1 - static_cast<int>(lead.size()), 1);
        value = OverlayTextAtColumn(OverlayTextAtColumn(SpaceString(f + d), lead, leadColumn), number,
                                    f + d - n + 1);
      }
    } else if (fontDiffers) {
      out.ShiftLeft += unit;
    }
  } else if (def->UnitPosition == "R" && unitsFollow) {
    // The last u characters move to the front: with a field of 8 and a unit length of 2,
    // "125.50kg" becomes "kg125.50". The clamp keeps the count within the field.
    const std::size_t u = static_cast<std::size_t>(std::clamp(def->UnitLength, 0, std::max(f, 0)));
    const std::string padded = PadRightSpaces(value, f);
    const std::size_t k = padded.size() >= u ? padded.size() - u : 0;
    value = padded.substr(k) + padded.substr(0, k);
  }
  // The bounds guarantee 0 <= printDec < decimals, which DropZeroDecimals needs for its unsigned
  // subtraction. Running after the unit is placed does no harm, because the text's length does not
  // change.
  if (numeric && field.PrintDec >= 0 && field.PrintDec < def->Decimal && def->Decimal < 100)
    value = DropZeroDecimals(value, def->Decimal, field.PrintDec);
  // In another font, blanks no longer match digit widths, so the padding is dropped and the end of
  // the number is aligned by measured width.
  if (numeric && fontDiffers && (def->UnitPosition == "L" || def->UnitPosition == "R")) {
    value = Trim(value);
    out.AlignEnd = true;
    out.EndAgainst = value;
    if (def->UnitPosition == "L") {
      out.EndZeros = std::string(static_cast<std::size_t>(std::max(unitsFollow ? f : f + d, 0)), '0');
      if (unitsFollow) out.EndAgainst = value.substr(0, std::min(value.size(), static_cast<std::size_t>(f)));
    } else {
      // A trailing unit is kept out of the alignment: with a field of 8 and a unit length of 2,
      // "125.50kg" is set by "125.50" against six zeros.
      const int u = std::max(def->UnitLength, 0);
      out.EndZeros = std::string(static_cast<std::size_t>(std::max(unitsFollow ? f : f - u, 0)), '0');
      if (!unitsFollow && static_cast<int>(value.size()) >= u)
        out.EndAgainst = TrimRight(value.substr(0, value.size() - static_cast<std::size_t>(u)));
    }
  }
  out.Text = std::move(value);
  return out;
}

// The shifts are dropped here, so a unit placed before the number makes the text longer than the
// field by the unit's size.
std::string FormatPreviewValue(const FieldDefinition* def, int printDec, std::string value) {
  BodyFieldParam field;
  field.PrintDec = printDec;
  return PlacePreviewValue(def, field, false, std::move(value)).Text;
}

// Widths only grow, so a further call on the same definitions keeps the earlier maxima.
void MeasureUnitFields(std::vector<FieldDefinition>& defs,
                       const std::vector<std::vector<std::string>>& values) {
  for (std::size_t i = 0; i < defs.size(); ++i) {
    FieldDefinition& def = defs[i];
    for (const std::vector<std::string>& row : values) {
      if (i >= row.size()) continue;
      const std::string& value = row[i];
      const int f = def.FieldLength;
      if (Trim(value).empty()) continue;
      // A rule across the whole field says nothing about the values and would make the column
      // count as full.
      if (f > 0 && (value == std::string(f, '-') || value == std::string(f, 'v'))) continue;
      std::string padded = PadRightSpaces(value, f);
      if (StartsWithSign(padded)) padded.erase(0, 1);
      // Only leading blanks are left out: in a field of 8, "     125" measures 3 but "125" written
      // from the first column measures 8.
      const int length = static_cast<int>(TrimLeft(padded).size());
      def.MaxLength = std::max(def.MaxLength, length);
      const int withUnit = length + static_cast<int>(def.DefaultUnit.size());
      // A number of 5 with a one-character unit needs 6. When the two do not fit the field,
      // UnitLength keeps what it had.
      if (def.UnitPosition == "L" && withUnit <= f) def.UnitLength = std::max(def.UnitLength, withUnit);
    }
  }
}

}  // namespace vyr
