// Carton-number renumbering of the packing list.
#include "editors/body/CartonRenumber.h"

#include <algorithm>
#include <string>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/ItemCommandDialogs.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// One side of a carton expression: "C" 12 "A".
struct CartonSide {
  std::string Prefix, Suffix;
  // Zero also stands for "no number found"; RenumberCartons skips such cells.
  long long Number = 0;
};

CartonSide SplitCartonSide(const std::string& text) {
  CartonSide side;
  double number = 0;
  SplitNumberText(text, side.Prefix, number, side.Suffix, Global.UnitNotUppercase);
  // The splitter delivers a double; the cast drops any fraction, as cartons are counted in whole
  // numbers.
  side.Number = static_cast<long long>(number);
  return side;
}

// "10A1-10A5": the same number on both sides counts on the suffixes' numbers.
void CountOnSuffixes(CartonSide& left, CartonSide& right) {
  if (left.Number != right.Number || left.Number <= 0 || left.Suffix == right.Suffix) return;
  const CartonSide leftSuffix = SplitCartonSide(left.Suffix);
  const CartonSide rightSuffix = SplitCartonSide(right.Suffix);
  if (leftSuffix.Number == rightSuffix.Number) return;
  // "10A1-10A5" arrives as 10 with suffixes "A1" and "A5"; it leaves with prefix "10A" on both
  // sides and the numbers 1 and 5, so the range counts as five cartons. The braces follow the
  // field order Prefix, Suffix, Number.
  left = {left.Prefix + std::to_string(left.Number) + leftSuffix.Prefix, leftSuffix.Suffix,
          leftSuffix.Number};
  right = {right.Prefix + std::to_string(right.Number) + rightSuffix.Prefix, rightSuffix.Suffix,
           rightSuffix.Number};
}

}  // namespace

// Walks the rows once from top to bottom, with n holding the next free carton number. Skipped rows
// do not advance n, so numbering runs on across them.
bool RenumberCartons(BodyEditor& editor, const RenumberCartonsDialog& choices) {
  DataSet& body = editor.DataTable();
  const std::string carton = Global.Roles.BodyField("PK01");
  const std::string markField = editor.RowMarkField();
  if (editor.ReadOnlyData || body.FindField(carton) == nullptr || body.IsEmpty()) return false;
  if (choices.BlockOnly && editor.BlockStart <= 0) return false;
  BatchUpdate batch(editor);
  editor.LoadFieldAttributes(carton);
  const int first = choices.BlockOnly ? editor.BlockStart : 1;
  // The block end is capped at the record count so that the walk stays inside the table.
  const int last = choices.BlockOnly ? std::min(editor.BlockEnd, body.RecordCount()) : body.RecordCount();
  // The affixes of the row before; none before the first carton.
  bool seenCarton = false;
  std::string previousLeft, previousRight;
  long long n = choices.Start;
  for (int row = first; row <= last; ++row) {
    body.SetRecNo(row);
    const std::string mark =
        body.FindField(markField) != nullptr ? GetInheritedFieldValue(body, markField) : "";
    if (mark == "T" || mark == "B" || mark == "S") continue;
    const std::string text = Trim(editor.GetFieldText(carton));
    // Tested before the number checks, so a "/NO" text restarts the count even when its own row is
    // then skipped; otherwise that row already takes NoStart.
    if (choices.RestartAtNo && Big5Find(Big5UpperCase(text), "/NO") != std::string::npos) n = choices.NoStart;
    if (text.empty()) continue;
    const std::size_t dash = Big5Find(text, "-");
    CartonSide left = SplitCartonSide(dash == std::string::npos ? text : text.substr(0, dash));
    // A single carton is its own right side, which leads to the equal-numbers branch below.
    CartonSide right = dash == std::string::npos ? left : SplitCartonSide(text.substr(dash + 1));
    if (dash != std::string::npos) CountOnSuffixes(left, right);
    if (left.Number == 0 || right.Number == 0) continue;
    // Only the left side is compared. Skipping here, before the affixes are remembered, keeps a
    // filtered row from causing a restart.
    if (choices.FixedAffixesOnly && (left.Prefix != choices.Prefix || left.Suffix != choices.Suffix))
      continue;
    const std::string leftAffixes = left.Prefix + left.Suffix;
    const std::string rightAffixes = right.Prefix + right.Suffix;
    // The first carton has nothing to differ from and keeps the start already set. On a later row
    // this runs after the "/NO" test, so RestartStart wins when both apply.
    if (choices.RestartOnNewExpression && seenCarton &&
        (leftAffixes != previousLeft || rightAffixes != previousRight))
      n = choices.RestartStart;
    seenCarton = true;
    previousLeft = leftAffixes;
    previousRight = rightAffixes;
    std::string renumbered = left.Prefix + std::to_string(n) + left.Suffix;
    if (left.Number == right.Number) {
      ++n;
    } else {
      // The range keeps its size: "C5-C8" with n at 20 gives a count of 3, becomes "C20-C23" and
      // leaves n at 24.
      const long long count = right.Number - left.Number;
      renumbered += "-" + right.Prefix + std::to_string(n + count) + right.Suffix;
      n += count + 1;
    }
    // Cells whose number comes out the same are not written.
    if (Trim(renumbered) != text) editor.SetFieldText(carton, editor.FormatFieldText(renumbered, carton));
  }
  body.SetRecNo(first);
  return true;
}

}  // namespace vyr
