// The declaration fields of the item rows filled from the invoice fields:
// the declaration quantity through the unit table, the duty-paid quantity,
// the declaration unit price and the quantity counted from vehicle numbers.
#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A role's field, or empty when the master form maps none ("F0").
std::string RoleField(const char* code) {
  std::string field = Global.Roles.BodyField(code);
  return field == "F0" ? std::string() : field;
}

// The method code's rows: 140/144/150/154 every row, 141/145/151/155 those
// whose target is still empty; any other code none.
bool FillsRow(int code, const std::string& target) {
  if (code == 140 || code == 144 || code == 150 || code == 154) return true;
  return (code == 141 || code == 145 || code == 151 || code == 155) && Trim(target).empty();
}

// The switch of the declaration quantity of a body type; empty for the
// bodies that have none.
std::string DeclQuantitySwitch(const std::string& type) {
  return type == "I" ? "FI05" : type == "X" ? "FI13" : std::string();
}

}  // namespace

// Runs the unit conversion over the rows chosen by the switch's parameter and posts each one.
// force passes over an inactive switch, but a body type without such a switch is still left alone.
void SumTotals::MakeDeclQuantity(bool force) {
  const std::string code = DeclQuantitySwitch(editor_.CurBodyType());
  if (code.empty() || (!force && !editor_.Switches.Active(code))) return;
  const std::string source = RoleField("IV01"), target = RoleField("IV09");
  DataSet& body = editor_.DataTable();
  if (target.empty() || body.FindField(target) == nullptr) return;
  const int method = editor_.Switches.Parameter(code);
  const bool sourceDozen = editor_.LoadFieldAttributes(source).UseDOZ;
  const bool targetDozen = editor_.LoadFieldAttributes(target).UseDOZ;
  BatchUpdate batch(editor_);
  for (int row = 1; row <= body.RecordCount(); ++row) {
    if (row % 10 == 0) editor_.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    if (!FillsRow(method, body.FieldByName(target).AsString())) continue;
    try {
      body.Edit();
      ConvertUnitsByTable(sourceDozen, targetDozen);
    } catch (const DbError&) {
      // A value the row refuses leaves the row as it was.
    }
    // The conversion can reformat the whole target column on its first call, so the cursor is
    // brought back before the row is posted.
    if (body.RecNo() != row) body.SetRecNo(row);
    PostSumRow(body);
  }
  editor_.ShowProgress(0, 0);
}

// Converts the current row from IV01 to IV09. It writes through the editor without opening or
// posting the row itself; MakeDeclQuantity does both around the call.
void SumTotals::ConvertUnitsByTable(bool sourceDozen, bool targetDozen) {
  const std::string& type = editor_.CurBodyType();
  const std::string code = DeclQuantitySwitch(type);
  if (code.empty()) return;
  const std::string source = RoleField("IV01"), target = RoleField("IV09");
  bool& copied = editor_.DecimalsCopied[type == "I" ? 0 : 1];
  const int method = editor_.Switches.Parameter(code);
  if (!copied) {
    if (method >= 150 && method <= 155 && !source.empty() && !target.empty())
      CopyFieldDecimals(source, target);
    copied = true;
  }
  if (!UnitTableExists()) {
    if (!editor_.UnitTableWarned && ShowMessages)
      ShowMessageBox("開啟 Unit 資料表時失敗 !"_b5, mtWarning, mbOK);
    // Set even when messages are off, so the warning is not repeated for the following rows.
    editor_.UnitTableWarned = true;
    return;
  }
  DataSet& body = editor_.DataTable();
  if (IsSumSkippedMark(GetInheritedFieldValue(body, editor_.RowMarkField()))) return;
  const std::string text = editor_.GetFieldText(source);
  // An empty source empties the target too, so no old quantity is left standing.
  if (Trim(text).empty()) {
    editor_.SetFieldText(target, text);
    return;
  }
  std::string prefix, unit;
  double number = 0;
  SplitNumberTextEx(text, prefix, number, unit, false, targetDozen, true);
  // Text in front of the number means the source is not a plain quantity, and the target is
  // cleared.
  if (!Trim(prefix).empty()) {
    editor_.SetFieldText(target, "");
    return;
  }
  // Dozens and pieces of a dozen source ("5-6/12 DOZ") are a fraction of a
  // dozen before the unit's factor applies: 5.5 dozen, 66 pieces.
  if (sourceDozen && !targetDozen) {
    std::string dozenPrefix, dozenUnit;
    double dozens = 0;
    SplitNumberTextEx(text, dozenPrefix, dozens, dozenUnit, false, true, true);
    // The text is read a second time as dozens and pieces. Where the readings differ, a value of
    // 5.06 becomes 5 + 6/12 = 5.5; equal readings need no change.
    if (dozens != number) {
      const double whole = std::trunc(dozens);
      number = whole + std::round((dozens - whole) * 100) / 12;
    }
  }
  std::string newUnit, note;
  // A unit found in the table is replaced by its new unit, and a note like "* 12" multiplies: 5.5
  // becomes 66. A note without a leading "*" changes the unit alone, and an unknown unit leaves
  // both as they are.
  if (!unit.empty() && LookupUnitRow(unit, newUnit, note) == UnitLookup::Found) {
    unit = newUnit;
    std::string factor;
    for (char c : note)
      if (c != ' ') factor += c;
    if (!factor.empty() && factor[0] == '*') {
      double value = 0;
      if (TryTextToFloat(factor.substr(1), value)) number *= value;
    }
  }
  editor_.SetFieldText(target, editor_.FormatFieldText(FloatToPlainText(number) + unit, target));
}

// Gives the target field the source field's decimals in the field definitions, then rewrites the
// target column accordingly.
void SumTotals::CopyFieldDecimals(const std::string& source, const std::string& target) {
  DataSet* defs = editor_.FileFieldDefs;
  DataSet& body = editor_.DataTable();
  const std::string& type = editor_.CurBodyType();
  if (defs != nullptr) {
    try {
      if (!defs->Active()) defs->Open();
      const auto fieldNo = [](const std::string& name) {
        return Variant(static_cast<std::int64_t>(BodyFieldNumber(name)));
      };
      if (defs->Locate("Type;FieldNo", {Variant(type), fieldNo(source)})) {
        const std::int64_t decimals = defs->FieldByName("Decimal").AsInteger();
        // The source's decimals are read before this second Locate, which moves the same table to
        // the target's definition. Equal decimals are not written again.
        if (defs->Locate("Type;FieldNo", {Variant(type), fieldNo(target)}) &&
            defs->FieldByName("Decimal").AsInteger() != decimals) {
          defs->Edit();
          defs->FieldByName("Decimal").SetAsInteger(decimals);
          PostSumRow(*defs);
        }
      }
    } catch (const DbError&) {
      // The values are written anew with the decimals the definition keeps.
    }
  }
  // The cache has to go before the reformatting, which would otherwise work with the attributes
  // loaded earlier.
  editor_.ClearAttributeCache();
  // The caller is in the middle of editing a row, so position and edit state are noted here and
  // restored after the column has been rewritten; the caller goes on to write the target of that
  // row.
  const int row = body.IsEmpty() ? 0 : body.RecNo();
  const bool editing = body.State() == DataSetState::Edit;
  editor_.ReformatFields({target});
  if (row > 0) body.SetRecNo(row);
  if (editing) body.Edit();
}

void SumTotals::MakeDutyPaidQuantity() {
  if (editor_.CurBodyType() != "I") return;
  const std::string field = RoleField("IV34");
  DataSet& body = editor_.DataTable();
  if (field.empty() || body.FindField(field) == nullptr) return;
  const int method = editor_.Switches.Parameter("FI14");
  BatchUpdate batch(editor_);
  for (int row = 1; row <= body.RecordCount(); ++row) {
    if (row % 10 == 0) editor_.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    if (!FillsRow(method, body.FieldByName(field).AsString())) continue;
    body.Edit();
    PostSumRow(body);
  }
  editor_.ShowProgress(0, 0);
}

void SumTotals::MakeDeclUnitPrice(bool force) {
  if (!force && !editor_.Switches.Active("FI37")) return;
  const std::string source = RoleField("IV66"), target = RoleField("IV23");
  DataSet& body = editor_.DataTable();
  if (source.empty() || target.empty() || body.FindField(target) == nullptr) return;
  // 191 keeps prices already entered and fills the empty ones; other parameters overwrite.
  const bool keepPrices = editor_.Switches.Parameter("FI37") == 191;
  editor_.LoadFieldAttributes(target);
  BatchUpdate batch(editor_);
  for (int row = 1; row <= body.RecordCount(); ++row) {
    if (row % 10 == 0) editor_.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    if (keepPrices && !Trim(body.FieldByName(target).AsString()).empty()) continue;
    if (IsSumSkippedMark(GetInheritedFieldValue(body, editor_.RowMarkField()))) continue;
    const std::string price = editor_.GetFieldText(source);
    // An empty price is passed on unformatted and so clears the target.
    editor_.SetFieldText(target, Trim(price).empty() ? price : editor_.FormatFieldText(price, target));
  }
  editor_.ShowProgress(0, 0);
}

// Writes the number of vehicle entries of each item as its quantity. Parameters 0 and 1 fill IV09,
// 10 and 11 fill IV01, and other values do nothing.
void SumTotals::VehicleCountToQuantity() {
  const int parameter = editor_.Switches.Parameter("FI55");
  const std::string target = parameter == 0 || parameter == 1     ? RoleField("IV09")
                             : parameter == 10 || parameter == 11 ? RoleField("IV01")
                                                                  : std::string();
  const std::string item = RoleField("IV00"), vehicle = RoleField("IV15");
  DataSet& body = editor_.DataTable();
  const Field* itemField = body.FindField(item);
  const Field* vehicleField = body.FindField(vehicle);
  if (target.empty() || itemField == nullptr || vehicleField == nullptr || body.FindField(target) == nullptr)
    return;
  const std::string unit = editor_.LoadFieldAttributes(target).DefaultUnit;
  // A last digit of 1 overwrites existing quantities; with 0 a filled target is kept.
  const bool always = parameter % 10 == 1;
  const int items = itemField->Index(), vehicles = vehicleField->Index();
  BatchUpdate batch(editor_);
  const int count = body.RecordCount();
  for (int row = 1; row <= count; ++row) {
    std::int64_t number = 0;
    // FieldTextAt counts rows from 0 and the cursor from 1, hence row - 1. Only rows with a
    // positive item number start a count.
    if (!TryTextToInt(Trim(body.FieldTextAt(row - 1, items)), number) || number <= 0) continue;
    if (Trim(body.FieldTextAt(row - 1, vehicles)).empty()) continue;
    body.SetRecNo(row);
    if (!always && !Trim(body.FieldByName(target).AsString()).empty()) continue;
    // Starts at 1 for the item row's own vehicle, already known to be filled. Following rows
    // belong to the item while their item field is empty: an item on row 2 with vehicles on rows
    // 2, 3 and 4 gets 3.
    int vehiclesOfItem = 1;
    int next = row + 1;
    for (; next <= count && Trim(body.FieldTextAt(next - 1, items)).empty(); ++next)
      if (!Trim(body.FieldTextAt(next - 1, vehicles)).empty()) ++vehiclesOfItem;
    editor_.SetFieldText(target, editor_.FormatFieldText(std::to_string(vehiclesOfItem) + unit, target));
    // Skips the rows just counted; the loop's increment then lands on the next item row.
    row = next - 1;
  }
}

}  // namespace vyr
