/*
 * Turns a print item into the text to write and the x position to write it at. FormatValue works
 * in a fixed order: ditto sign, added fields, mask, fitting to the column, alignment, then rule
 * lines or signs and units, dropped decimals, and last a correction for an item whose font is not
 * the form's. The order matters because the later steps find signs, units and the decimal point by
 * their character positions in the stored value. The UnitShown flag of the field definitions
 * outlasts a call, so the order in which items are formatted decides which one shows its unit.
 * WritePrintItem formats an item and hands the lines to ItemWriters.
 */
#include "print/composer/ValueFormatter.h"

#include <algorithm>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/FieldChecks.h"
#include "common/printing/FixedPitchLines.h"
#include "common/printing/PrintPatterns.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/ItemWriters.h"
#include "print/composer/PageTable.h"

namespace vyr {

using namespace literals;

namespace {

std::string Zeros(int n) { return n > 0 ? std::string(n, '0') : std::string(); }

// The head of at most n bytes, never half a Chinese character.
std::string CutTo(const std::string& text, int n) {
  if (n < 0) n = 0;
  return std::string(Big5SafeHead(text, static_cast<std::size_t>(n)));
}

// A ditto sign centred in t columns.
std::string CentredDitto(int t) {
  // For t = 5 there are 2 blanks on either side; for t = 4 there is 1 in front and 2 behind.
  const int left = (t - 1) / 2;
  return SpaceString(left) + "\"" + SpaceString(t - left - 1);
}

// Position (from 1) of the trimmed text in the value.
int PositionOf(const std::string& trimmed, const std::string& value) {
  const auto at = trimmed.empty() ? std::string::npos : Big5Find(value, trimmed);
  return at == std::string::npos ? 1 : static_cast<int>(at) + 1;
}

// The fields a note adds to the value: "加印[12][X3][0][14]" reads bracket
// after bracket; "X..." or a number below 1 names none, 0 ends the scan, and
// so does a "]" that comes before the next "[".
std::vector<int> AddedFieldNumbers(const std::string& note) {
  std::vector<int> fields;
  const std::string marker = LocalizeWording("加印["_b5);
  const auto start = Big5Find(note, marker);
  if (start == std::string::npos || Big5Find(note, "]", start) == std::string::npos) return fields;
  // The marker ends with the first bracket, so the scan opens on its last character.
  std::size_t open = start + marker.size() - 1;
  while (open != std::string::npos) {
    const auto close = Big5Find(note, "]", open + 1);
    if (close == std::string::npos) break;
    const std::string content = Trim(note.substr(open + 1, close - open - 1));
    // A content that is no number stays -1, which adds nothing but lets the scan go on; only a 0
    // stops it. The example above therefore gives field 12 alone. The brackets are looked for with
    // Big5Find because the second byte of a Big5 character can equal "[" or "]".
    std::int64_t n = -1;
    if (!TryTextToInt(content, n)) n = -1;
    if (!content.empty() && (content[0] == 'X' || content[0] == 'x')) n = -1;
    if (n == 0) break;
    if (n > 0) fields.push_back(static_cast<int>(n));
    const auto next = Big5Find(note, "[", close + 1);
    const auto stray = Big5Find(note, "]", close + 1);
    if (next == std::string::npos || (stray != std::string::npos && stray < next)) break;
    open = next;
  }
  return fields;
}

bool IsLeftUnit(const std::string& unitPosition) { return unitPosition == "L" || unitPosition == "l"; }

// Numbers, carton counts and right-aligned texts are stored padded with
// blanks in front; centred texts on both sides.
bool PadsInFront(const std::string& attribute) {
  // "A" and "C" pad in front as the number kinds do, but are missing from IsNumberColumn, so their
  // text may be cut.
  return attribute == "R" || attribute == "m" || attribute == "r" || attribute == "T" || attribute == "A" ||
         attribute == "C";
}

bool IsNumberColumn(const std::string& attribute) {
  return attribute == "R" || attribute == "m" || attribute == "r" || attribute == "T";
}

// The field filled with "-" or "v": a rule line of the total block.
bool IsRuleValue(const std::string& value, int fieldLength) {
  // The rule must fill the field exactly; a single "-" in a longer field is an ordinary value.
  return fieldLength > 0 &&
         (value == std::string(fieldLength, '-') || value == std::string(fieldLength, 'v'));
}

// Drops the blanks a stored value is padded with, one at a time while it is
// wider than its column: those in front first when the value pads in front,
// then those behind. The number of blanks dropped in front.
int ShedPadding(std::string& value, bool padsInFront,
                const std::function<bool(const std::string&)>& tooWide) {
  // For "   12.50 " and a column of 6 characters, three blanks go in front and the one behind
  // stays, since the text then fits. The count lets FormatValue put the blanks back.
  int inFront = 0;
  if (padsInFront) {
    while (!value.empty() && value.front() == ' ' && tooWide(value)) {
      value.erase(0, 1);
      ++inFront;
    }
  }
  while (!value.empty() && value.back() == ' ' && tooWide(value)) value.pop_back();
  return inFront;
}

}  // namespace

ValueFormatter::ValueFormatter(ItemWriters& writers, FormTemplates& templates,
                               std::function<std::string(int)> readBodyField)
    : writers_(writers), templates_(templates), readBodyField_(std::move(readBodyField)) {}

// An empty font name or a size of 0 stands for the form's own font and so is no difference.
bool ValueFormatter::FontDiffers(const PrintItem& item) const {
  const FormParameters& p = templates_.Params;
  return (!Trim(item.FontName).empty() && Trim(item.FontName) != p.FontName) ||
         (item.FontSize != 0 && item.FontSize != p.FontSize);
}

// Expects value to be a rule of the field's full length and shortens it to the part that has
// figures above or below it, r characters wide. With a length of 10 and r = 6, a right-aligned
// column gets 4 blanks and 6 rule characters.
void ValueFormatter::BuildRuleLine(const PrintItem& item, const FieldDefinition& def, char rule,
                                   std::string& value, double& x) {
  int r = item.Adjust == "r" ? def.MaxTotalLength : def.MaxLength;
  const int length = def.FieldLength;
  if (item.Attribute != "A") {
    // Attribute "B" prints a blank between number and unit, so its rule is one character longer.
    if (item.Attribute == "B") ++r;
    if (def.Summed) {
      if (!IsLeftUnit(item.Adjust)) {
        for (int i = 0; i < length - r && i < static_cast<int>(value.size()); ++i) value[i] = ' ';
      } else {
        for (int i = std::max(r, 0); i < static_cast<int>(value.size()); ++i) value[i] = ' ';
      }
    } else if (r > 1) {
      if (def.Attribute == "R" || def.Attribute == "A" || def.Attribute == "T") {
        for (int i = 0; i < length - r && i < static_cast<int>(value.size()); ++i) value[i] = ' ';
      } else if (def.Attribute == "C") {
        // For a length of 10 and r = 6 the cut is 2: two blanks in front, two characters off the
        // end, and 6 rule characters stay in the middle.
        const int cut = (length - r) / 2;
        for (int i = 0; i < cut && i < static_cast<int>(value.size()); ++i) value[i] = ' ';
        if (cut > 0 && static_cast<int>(value.size()) >= cut) value.resize(value.size() - cut);
      } else {
        value.assign(r, rule);
      }
    }
  } else if (!IsLeftUnit(def.UnitPosition)) {
    // Attribute "A" prints the unit alone, so the rule covers just the unit's columns at the right
    // end.
    value = SpaceString(def.FieldLength - def.UnitLength) + std::string(std::max(def.UnitLength, 0), rule);
  } else {
    // A left unit stands in front of the number's column, so x goes back by its width.
    x -= writers_.TextWidthMM(def.DefaultUnit);
    value.assign(std::max(def.UnitLength, 0), rule);
  }
  if (FontDiffers(item))
    x += writers_.TextWidthMM(Zeros(static_cast<int>(value.size()))) - writers_.TextWidthMM(value);
}

// x comes in as the item's position and is moved here where alignment, a left unit or another font
// asks for it, so the caller must write at the x it gets back. A field without a definition gets
// only its added fields and its mask, and x stays.
std::string ValueFormatter::FormatValue(const PrintItem& item, double& x) {
  std::string value = item.Value;
  FieldDefinition* def = templates_.FieldDefinitionOf(item.FieldNo);
  bool ditto = false;
  if (value == kDittoCode && def) {
    value = CentredDitto(def->PrintChars > 0 ? def->PrintChars : def->MaxLength);
    ditto = true;
  }
  // The added values join before the mask is applied, so the mask formats the whole text. Empty
  // ones leave no extra blank.
  for (int field : AddedFieldNumbers(item.Note)) {
    const std::string added = Trim(readBodyField_ ? readBodyField_(field) : std::string());
    if (!added.empty()) value = value.empty() ? added : value + " " + added;
  }
  if (!item.Mask.empty() && item.Mask.find("%ns") == std::string::npos) {
    std::string masked;
    FormatFieldByPattern(value, item.Mask, masked);
    value = masked;
  }
  if (!def) return value;

  double printWidth = item.PrintWidth;
  // PrintChars limits the characters whatever the unit. PrintWidth is measured in millimetres when
  // WidthUnit is 2 and counts characters otherwise.
  const auto tooWide = [&](const std::string& text) {
    const int size = static_cast<int>(text.size());
    if (def->PrintChars > 0 && size > def->PrintChars) return true;
    if (item.PrintWidth <= 0) return false;
    if (item.WidthUnit == 2) return writers_.TextWidthMM(text) > item.PrintWidth;
    return size > static_cast<int>(item.PrintWidth);
  };
  // A value wider than its column loses its padding before any of its text,
  // so that a right-aligned number keeps its decimals and its unit.
  const bool padsInFront = PadsInFront(def->Attribute);
  // The blanks of a ditto sign are what centres it, so they are not shed.
  const int shedInFront = ditto ? 0 : ShedPadding(value, padsInFront, tooWide);
  // A number is never cut: one that still does not fit runs over its column
  // rather than print as another amount. Rule lines are cut as texts.
  const bool wholeNumber = !ditto && IsNumberColumn(def->Attribute) && !IsRuleValue(value, def->FieldLength);
  if (def->PrintChars > 0 && !wholeNumber) value = CutTo(value, def->PrintChars);
  if (item.WidthUnit == 2 && printWidth > 0) {
    // A width of 0 or below is no width: the value stays as it is.
    while (!wholeNumber && !value.empty() && writers_.TextWidthMM(value) > printWidth) {
      const int shorter = static_cast<int>(value.size()) - 1;
      std::string cut = FirstWrappedLine(value, shorter, false, false);
      // The wrap may return the whole value or nothing; cutting to one byte less then makes sure
      // that the text gets shorter.
      if (cut.size() >= value.size() || cut.empty()) cut = CutTo(value, shorter);
      value = cut;
      if (ditto) value = CentredDitto(static_cast<int>(value.size()));
    }
  } else if (item.WidthUnit != 2 && printWidth > 0) {
    if (!wholeNumber) value = CutTo(value, static_cast<int>(printWidth));
    if (ditto) value = CentredDitto(static_cast<int>(printWidth));
    // The character width has done its work. At 0, the alignment below measures the column by the
    // field's length and does not take a character count for millimetres.
    printWidth = 0;
  }

  const double columnWidth = printWidth != 0 ? printWidth : writers_.TextWidthMM(Zeros(def->FieldLength));
  // Blanks would count as text, so they go first: in a column of 40 mm a text of 10 mm moves right
  // by 15.
  if (item.Adjust == "C") {
    value = Trim(value);
    x += (columnWidth - writers_.TextWidthMM(value)) / 2;
  } else if (item.Adjust == "R" || item.Adjust == "r") {
    x += columnWidth - writers_.TextWidthMM(value);
  } else if (IsLeftUnit(item.Adjust) && Trim(value) != "\"") {
    // Moves the text left over the part of the field that the longest value leaves free, but by no
    // more characters than this value has blanks or signs in front. With a length of 12 and a
    // longest value of 8 the shift is 4; a value with 3 leading blanks moves by 3. Lines starting
    // with "--" or "vv" keep the full shift.
    int shift = def->FieldLength - def->MaxLength;
    if (item.Adjust == "l") value = Trim(value);
    if (value.rfind("--", 0) != 0 && value.rfind("vv", 0) != 0) {
      const auto first = value.find_first_not_of(" -+");
      shift = std::min(shift, static_cast<int>(first == std::string::npos ? value.size() : first));
    }
    if (shift > 0) x -= writers_.TextWidthMM(std::string(shift, 'H'));
  }
  if (ditto) return value;

  // Comes before the sign handling, which would take the characters of a rule for signs.
  if (IsRuleValue(value, def->FieldLength)) {
    BuildRuleLine(item, *def, value.front(), value, x);
    return value;
  }

  // Signs and units are read at their stored places; the padding dropped
  // in front goes again afterwards.
  value.insert(0, static_cast<std::size_t>(shedInFront), ' ');
  // Marks are replaced by blanks, not erased, so the digits keep their columns. Only a sign in the
  // field's first position goes. That is why the padding had to return first: "   -12.50" shed to
  // "-12.50" would otherwise lose its minus here.
  if (def->Attribute == "R") {
    const auto first = value.find_first_not_of(' ');
    if (first != std::string::npos && value[first] == '#') value[first] = ' ';
    if (!value.empty() &&
        (value[0] == '+' || value[0] == '\'' || (value[0] == '-' && value.rfind("--", 0) != 0)))
      value[0] = ' ';
  }

  const std::string& attribute = item.Attribute;
  const std::string n = Trim(value);
  // An empty line as wide as the field and its default unit, on which number, unit and brackets
  // are laid at their columns.
  std::string blank = SpaceString(def->FieldLength + static_cast<int>(def->DefaultUnit.size()));
  const bool textColumn =
      def->Attribute == "A" || def->Attribute == "L" || def->Attribute == "C" || def->Attribute == "W";
  // On such rows the "X", "Y" and "Z" attributes have no effect, so totals keep their units.
  const bool totalRow = item.RowMark == "T" || (item.RowMark == "S" && templates_.Params.PrintS);
  bool unitRight = false;
  auto bracketOrMinus = [&] {
    if (attribute == "(") {
      blank += "  ";
      int p = PositionOf(n, value);
      // With "12.50" at position 5 the bracket opens at 3, so the closing one lands at 9, where
      // the last digit stood. Near the left edge the position stops at 1.
      p -= p > 2 ? 2 : (p == 2 ? 1 : 0);
      value = OverlayTextAtColumn(blank, "(" + n + ")", p);
    } else if (attribute == "-") {
      blank += " ";
      int p = PositionOf(n, value);
      // One place back for the sign, so that the digits stay in their columns.
      if (p > 1) --p;
      value = OverlayTextAtColumn(blank, "-" + n, p);
    }
  };
  // Text columns come this way even when their unit is on the left, because the other branches
  // read the value as a number.
  if (!IsLeftUnit(def->UnitPosition) || textColumn) {
    if (def->UnitPosition != "R") {
      bracketOrMinus();
    } else {
      unitRight = true;
      const int u = std::max(def->UnitLength, 0);
      const int k = std::max(def->FieldLength - u, 0);
      // The unit is the last UnitLength characters of the stored field: with a length of 12 and a
      // unit of 3, the number has 9. The value is padded first because substr throws when its
      // start lies past the end.
      const std::string padded = PadRightSpaces(value, def->FieldLength);
      const std::string number = padded.substr(0, k), unit = padded.substr(k, u);
      if (attribute == "U") {
        const std::string swapped = unit + number;
        value = OverlayTextAtColumn(swapped.substr(u), unit, def->FieldLength - def->MaxLength + 1);
      } else if (attribute == "A") {
        value = SpaceString(k) + unit;
      } else if (attribute == "V") {
        // The number moves right into the unit's columns.
        value = SpaceString(u) + number;
      } else if (attribute == "(" || attribute == "-") {
        bracketOrMinus();
      } else if (attribute == "B") {
        blank += " ";
        int p = PositionOf(n, value);
        if (p > 1) --p;
        value = OverlayTextAtColumn(blank, Trim(number + " " + unit), p);
      } else if (!totalRow && !attribute.empty()) {
        if (attribute[0] == 'X') {
          // "X" blanks the unit and leaves the number in place; "Y" also moves the number to the
          // right edge.
          value = number + SpaceString(u);
        } else if (attribute[0] == 'Y') {
          value = SpaceString(u) + number;
        } else if (attribute[0] == 'Z') {
          // The first item with "Z" shows the unit and sets the flag; later items of the field
          // print the number alone.
          if (!def->UnitShown)
            def->UnitShown = true;
          else
            value = number + SpaceString(u);
        }
      }
    }
  } else if (NumTextToFloat(value) != 0) {
    const std::string& unit = def->DefaultUnit;
    const int f = def->FieldLength, d = static_cast<int>(unit.size());
    // The unit is printed in front of the number's column, so the text starts earlier by the
    // unit's width.
    x -= writers_.TextWidthMM(unit);
    const int nl = static_cast<int>(n.size());
    if (attribute == "U") {
      // The number ends at column f and the unit follows: with f = 10, a unit of 3 and a number of
      // 5, they take columns 6 to 10 and 11 to 13.
      value = OverlayTextAtColumn(OverlayTextAtColumn(blank, n, f - nl + 1), unit, f + 1);
    } else if (attribute == "A") {
      value = unit;
    } else if (attribute == "V") {
    } else if (attribute == "(" || attribute == "-") {
      const bool bracket = attribute == "(";
      blank += bracket ? "  " : " ";
      const std::string w = (bracket ? "(" : "-") + unit;
      const std::string number = bracket ? n + ")" : n;
      // With f = 10, a unit of 3, a longest value of 8 and "12.50" in brackets, "(" and the unit
      // take columns 5 to 8 and the number 9 to 14, its closing bracket last.
      int q = d + 1 + f - static_cast<int>(number.size()) + 1;
      int p = f + d - def->MaxLength + (bracket ? 0 : 1);
      if (def->UnitPosition == "l") p = q - static_cast<int>(w.size());
      value = OverlayTextAtColumn(OverlayTextAtColumn(blank, w, p), number, q);
    } else {
      std::string w = unit;
      if (!totalRow && !attribute.empty()) {
        if (attribute[0] == 'X' || attribute[0] == 'Y') {
          w.clear();
        } else if (attribute[0] == 'Z') {
          if (def->UnitShown)
            w.clear();
          else
            def->UnitShown = true;
        }
      }
      // The number ends at column f + d. With f = 10, a unit of 3 and a longest value of 8, the
      // unit starts at column 6 on every row, so units line up. Position "l" puts it right before
      // the number: one of 4 characters starts at 10 and its unit at 7.
      int p = f + d - def->MaxLength + 1;
      const int q = d + f - nl + 1;
      if (def->UnitPosition == "l") p = q - static_cast<int>(w.size());
      value = OverlayTextAtColumn(OverlayTextAtColumn(blank, w, p), n, q);
    }
  } else {
    bracketOrMinus();
    // The font correction below measures a left-unit column with the unit's width included, so x
    // has to go back by it here as well.
    if (FontDiffers(item)) x -= writers_.TextWidthMM(def->DefaultUnit);
  }

  if (shedInFront > 0) {
    // Takes back only blanks, and at most as many as were returned, so a bracket or sign laid into
    // the padding stays. The second shedding is for a text that these marks made too wide again.
    const auto kept = value.find_first_not_of(' ');
    value.erase(
        0, std::min(static_cast<std::size_t>(shedInFront), kept == std::string::npos ? value.size() : kept));
    ShedPadding(value, padsInFront, tooWide);
  }

  // Drops zeros only, so no other digit is lost: with 4 decimals and PrintDec 2, "12.5000" becomes
  // "12.50", but "12.3450" stops at "12.345". The blanks added in front keep the text's length and
  // so its right edge. A PrintDec of -1 leaves the decimals alone.
  if (def->Attribute == "R" && item.PrintDec != -1 && def->Decimal > item.PrintDec && def->Decimal < 100) {
    const int c = unitRight ? def->UnitLength : 0;
    // Counted from the right end, before a unit that stands there. If no point is found at that
    // place, the value is left as it is.
    const int point = static_cast<int>(value.size()) - c - def->Decimal - 1;  // 0-based
    if (point >= 0 && point < static_cast<int>(value.size()) && value[point] == '.') {
      const std::string tail = value.substr(point + 1 + def->Decimal);
      std::string head = value.substr(0, point + 1 + def->Decimal);
      int digits = def->Decimal, dropped = 0;
      while (digits > item.PrintDec && head.back() == '0') {
        head.pop_back();
        --digits;
        ++dropped;
      }
      // With no decimals left the point goes too: "12.00" becomes "12" with three blanks in front.
      if (digits == 0 && item.PrintDec == 0) {
        head.pop_back();
        ++dropped;
      }
      value = SpaceString(dropped) + head + tail;
    }
  }

  const bool measured =
      def->Attribute == "R" || def->Attribute == "A" || def->Attribute == "T" || def->Attribute == "C";
  // Blanks in another font would not bring the text to its column. The text is trimmed and x moved
  // so that it ends where a column full of zeros ends: if the zeros take 20 mm and the text 9, x
  // grows by 11.
  if (measured && FontDiffers(item)) {
    std::string reference, compared;
    if (IsLeftUnit(def->UnitPosition)) {
      reference = Zeros(static_cast<int>(def->DefaultUnit.size()) + def->FieldLength);
      compared = Trim(value);
      if (attribute == "U") {
        reference = Zeros(def->FieldLength);
        compared = Trim(CutTo(value, def->FieldLength));
      }
    } else if (def->UnitPosition == "R") {
      reference = Zeros(def->FieldLength - def->UnitLength);
      // The unit on the right is left out of the measure, so the number ends at its own edge and
      // the unit follows it.
      compared = Trim(CutTo(value, def->FieldLength - def->UnitLength));
      if (attribute == "U" || attribute == "V") {
        reference = Zeros(def->FieldLength);
        compared = Trim(value);
      }
    }
    if (!reference.empty()) {
      value = Trim(value);
      x += writers_.TextWidthMM(reference) - writers_.TextWidthMM(compared);
    }
  }
  return value;
}

// A Y of -1 places the item at the body cursor. The item itself is not changed; the moved x is a
// local copy.
void ValueFormatter::WritePrintItem(const PrintItem& item, double bodyCursor) {
  double x = item.X;
  const double y = item.Y == -1 ? bodyCursor : item.Y;
  const std::string value = FormatValue(item, x);
  const FieldDefinition* def = templates_.FieldDefinitionOf(item.FieldNo);
  // Set before the write, so that the lines written carry this item's mark.
  writers_.Pages().CombineMark =
      "I" + std::to_string(item.FieldNo) + std::to_string(item.Seq) + (def ? def->Attribute : std::string());
  // WriteTextLines is called with these shared settings changed for a heading row, so they are put
  // back afterwards and the next item starts with the old ones.
  const bool keptPrint = Global.PrintUnderLine, keptKeep = Global.UnderLineKeepPos;
  if (item.RowMark == "B" && Global.BigBPrintUnderline) {
    Global.PrintUnderLine = true;
    Global.UnderLineKeepPos = false;
  }
  // A new state for each item, so markup left open in one does not run on into the next.
  MarkupState state;
  writers_.WriteTextLines(TextToLines(value), 0, 0, x, y, item.LineStep, item.Underline, "", state);
  Global.PrintUnderLine = keptPrint;
  Global.UnderLineKeepPos = keptKeep;
}

}  // namespace vyr
