// The plus and minus fees of the header listed in the item block: each fee
// with its description and signed amount under the invoice total, then a
// rule, the total with the fees and a closing rule.
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/NumberTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The columns of a fee line: the sign in 1, the description in 3 to 32, the
// amount in 34 to 48.
std::string FeeColumns(const std::string& line, std::size_t from, std::size_t length) {
  // Positions count from zero here, so column 34 is asked for as 33. A line that ends before the
  // column gives an empty text, where substr would throw for a start beyond the end.
  return from < line.size() ? Trim(line.substr(from, length)) : std::string();
}

// The fee amounts of parameter 180 go into IV08, of 181 into IV72, of 182
// into both.
bool FillsWithFees(int parameter) { return parameter == 180 || parameter == 182; }
bool FillsFocWithFees(int parameter) { return parameter == 181 || parameter == 182; }

}  // namespace

// Rows count from 1 and both ends are included; an end beyond the table stops at the last record.
// Each row loses its fee description, and its amounts with fees start again from the plain
// amounts. A parameter other than 180, 181 or 182 leaves both amount columns alone.
void SumTotals::ResetItemFeeFields(int fromRow, int toRow, int parameter) {
  DataSet& body = editor_.DataTable();
  const std::string description = Global.Roles.BodyField("IV58");
  const std::string amount = Global.Roles.BodyField("IV04"), withFees = Global.Roles.BodyField("IV08");
  const std::string foc = Global.Roles.BodyField("IV67"), focWithFees = Global.Roles.BodyField("IV72");
  for (int row = fromRow; row <= toRow && row <= body.RecordCount(); ++row) {
    if (row % 10 == 0) editor_.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    body.Edit();
    editor_.SetFieldText(description, "");
    // When both roles name the same field there is nothing to carry over, as the column with fees
    // is then the plain amount itself.
    if (withFees != amount && FillsWithFees(parameter))
      editor_.SetFieldText(withFees, editor_.FormatFieldText(editor_.GetFieldText(amount), withFees));
    if (focWithFees != foc && FillsFocWithFees(parameter))
      editor_.SetFieldText(focWithFees, editor_.FormatFieldText(editor_.GetFieldText(foc), focWithFees));
    PostSumRow(body);
  }
  editor_.ShowProgress(0, 0);
}

// Appends rows until the wanted one exists, each marked "T" so that it belongs to the total block.
// With 12 records and row 15, three rows are added before the text is set.
void SumTotals::SetFeeFieldAtRow(int row, const std::string& fieldName, const std::string& text) {
  DataSet& body = editor_.DataTable();
  while (body.RecordCount() < row) {
    body.Append();
    if (Field* mark = body.FindField(editor_.RowMarkField())) mark->SetAsString("T");
    PostSumRow(body);
  }
  body.SetRecNo(row);
  editor_.SetFieldText(fieldName, text);
}

// Rebuilds the whole fee list from the header, so running it again replaces the earlier list. The
// old texts are emptied first; the new lines are written afterwards, because emptying later would
// wipe them.
void SumTotals::GenerateExtraFeeRows() {
  DataSet& body = editor_.DataTable();
  std::vector<std::string> lines;
  // Without an entry table or an entry for the role the list stays empty, and the body is treated
  // like one without fees.
  if (const int entryNo = Global.Roles.EntryField("EZ42"); editor_.EntryTable != nullptr && entryNo > 0)
    ReadEntryLines(*editor_.EntryTable, entryNo, lines, true);
  const int parameter = editor_.Switches.Parameter("FI34");
  BatchUpdate batch(editor_);
  // Without fees the reset runs over the total block too: the descriptions go, and the columns
  // with fees repeat the plain amounts down to the last row.
  if (lines.empty()) {
    ResetItemFeeFields(1, body.RecordCount(), parameter);
    DeleteTrailingBlankRows();
    return;
  }
  // The first row marked "T" is the top of the total block; -1 stands for a body without one,
  // where only the item rows are reset.
  int totalRow = -1;
  for (int row = 1; row <= body.RecordCount() && totalRow < 0; ++row) {
    body.SetRecNo(row);
    if (GetInheritedFieldValue(body, editor_.RowMarkField()) == "T") totalRow = row;
  }
  ResetItemFeeFields(1, totalRow < 0 ? body.RecordCount() : totalRow - 1, parameter);
  if (totalRow < 0) {
    DeleteTrailingBlankRows();
    return;
  }

  const std::string description = Global.Roles.BodyField("IV58");
  const std::string amount = Global.Roles.BodyField("IV04"), withFees = Global.Roles.BodyField("IV08");
  const std::string foc = Global.Roles.BodyField("IV67"), focWithFees = Global.Roles.BodyField("IV72");
  const bool fees = FillsWithFees(parameter), focFees = FillsFocWithFees(parameter);
  double total = 0, focTotal = 0;
  for (int row = totalRow; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    body.Edit();
    editor_.SetFieldText(description, "");
    // The first two rows of the block, the rule and the invoice total below it, repeat the plain
    // columns. The second one also gives the starting value of the running totals.
    if (row <= totalRow + 1) {
      if (withFees != amount && fees)
        editor_.SetFieldText(withFees, editor_.FormatFieldText(editor_.GetFieldText(amount), withFees));
      if (focWithFees != foc && focFees)
        editor_.SetFieldText(focWithFees, editor_.FormatFieldText(editor_.GetFieldText(foc), focWithFees));
      if (row == totalRow + 1) {
        if (fees) total = RowNumberOfText(editor_.GetFieldText(amount));
        if (focFees) focTotal = RowNumberOfText(editor_.GetFieldText(foc));
      }
    } else {
      // The amounts with fees are emptied below the total whatever the
      // parameter (unless they are the invoice amounts themselves), so that
      // no line of an earlier fee list stays behind. The F.O.C. column is
      // emptied only when the fees go into it.
      if (withFees != amount) editor_.SetFieldText(withFees, "");
      if (focFees) editor_.SetFieldText(focWithFees, "");
    }
    PostSumRow(body);
  }

  const int count = static_cast<int>(lines.size());
  // Fee i goes to row totalRow + i + 2. With the block at row 20 and three fees, the fees take 22
  // to 24, the rule 25, the total 26 and the closing rule 27.
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const std::string sign = FeeColumns(line, 0, 1);
    const std::string amountText = FeeColumns(line, 33, 15);
    // An amount that can't be read counts as 0: the line keeps its description but shows no amount
    // and adds nothing.
    const double x = TextToFloatOrDefault(amountText, 0);
    const int row = totalRow + i + 2;
    SetFeeFieldAtRow(row, description, editor_.FormatFieldText(FeeColumns(line, 2, 30), description));
    const std::string signedAmount = x > 0 ? sign + amountText : std::string();
    if (fees) SetFeeFieldAtRow(row, withFees, editor_.FormatFieldText(signedAmount, withFees));
    if (focFees) SetFeeFieldAtRow(row, focWithFees, editor_.FormatFieldText(signedAmount, focWithFees));
    // From 1000, a "+" line of 50 and a "-" line of 20 lead to 1030. Both totals collect the same
    // fees, each from its own start, and a total is written only when its column takes fees.
    const double signedValue = sign == "+" ? x : sign == "-" ? -x : 0;
    total += signedValue;
    focTotal += signedValue;
  }

  // The rules are as wide as the field, else as the plain amount's field, else one character.
  // Dashes above and a row of "v" below are the marks by which the total line readers find a
  // total.
  const auto writeTotal = [&](const std::string& field, const std::string& fallback, double value) {
    const Field* own = body.FindField(field);
    const Field* other = body.FindField(fallback);
    const int width = own != nullptr ? own->Size() : other != nullptr ? other->Size() : 1;
    SetFeeFieldAtRow(totalRow + count + 2, field, std::string(static_cast<std::size_t>(width), '-'));
    SetFeeFieldAtRow(totalRow + count + 3, field, editor_.FormatFieldText(FloatToPlainText(value), field));
    SetFeeFieldAtRow(totalRow + count + 4, field, std::string(static_cast<std::size_t>(width), 'v'));
  };
  if (fees) writeTotal(withFees, amount, total);
  if (focFees) writeTotal(focWithFees, foc, focTotal);
  // Comes last, when the rows emptied above have either been refilled or stayed blank after a
  // shorter list.
  DeleteTrailingBlankRows();
}

}  // namespace vyr
