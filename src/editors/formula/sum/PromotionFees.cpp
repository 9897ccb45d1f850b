// The trade-promotion fee of each export item, for declarations that take
// the fee from the items rather than from the header's FOB value.
#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The field that says whether the fee applies to an item: the authority
// code of a "B9" declaration (F243 on an XML master form), else IV53.
std::string PromotionFlagField(const EntryParameters& params) {
  // The name is empty when the role has no field on this form, so callers test it before reading.
  if (Trim(params.DeclarationKind) != "B9") return Global.Roles.BodyField("IV53");
  return Global.ValueSwitches.XMLForm ? std::string("F243") : Global.Roles.BodyField("IV14");
}

bool HasSizedBodyField(DataSet& body, const std::string& name) {
  // An unmapped role gives an empty name, which counts as a missing field; a field of size 0 is
  // refused too.
  const Field* field = name.empty() ? nullptr : body.FindField(name);
  return field != nullptr && field->Size() > 0;
}

}  // namespace

bool SumTotals::PerItemPromotionFee(const EntryParameters& params) {
  DataSet& body = editor_.DataTable();
  // Both the fee field and the flag field must exist, since without the flag no item could be told
  // to owe the fee.
  return Global.IEType == "E" && params.ExportFeePerItem &&
         HasSizedBodyField(body, Global.Roles.BodyField("IV52")) &&
         HasSizedBodyField(body, PromotionFlagField(params));
}

void SumTotals::ComputeItemPromotionFees(const EntryParameters& params) {
  DataSet& body = editor_.DataTable();
  const std::string fee = Global.Roles.BodyField("IV52"), item = Global.Roles.BodyField("IV00");
  if (fee.empty() || body.FindField(fee) == nullptr || item.empty() || body.FindField(item) == nullptr)
    return;
  const bool b9 = Trim(params.DeclarationKind) == "B9";
  const std::string flagField = PromotionFlagField(params);
  const std::string method = Global.Roles.BodyField("IV26"), earlier = Global.Roles.BodyField("IV78");
  // An absent field reads as empty, so a form without IV26 or IV78 never meets the exemption
  // below.
  const auto text = [this, &body](const std::string& name) {
    return name.empty() || body.FindField(name) == nullptr ? std::string() : Trim(editor_.GetFieldText(name));
  };
  BatchUpdate batch(editor_);
  for (int row = 1; row <= body.RecordCount(); ++row) {
    if (row % 10 == 0) editor_.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    // Rows without an item number are skipped; the pass empties the fee of the total rows
    // afterwards with ClearTotalRowsOf.
    if (!IsItemNumberMark(text(item))) continue;
    std::string flag = text(flagField);
    // Brings the B9 codes to the Y/N form tested below: "NB" owes the fee, and any other code,
    // even "1" or "Y", does not.
    if (b9) flag = flag == "NB" ? "Y" : "N";
    std::string value;
    // Method "81" with IV78 filled owes no fee. Otherwise an IV28 of 50,000 at a rate of 0.0004
    // gives 20, which then takes the fee field's own format.
    if ((flag == "1" || flag == "Y" || flag == "y") && !(text(method) == "81" && !text(earlier).empty()))
      value = Trim(editor_.FormatFieldText(
          FloatToPlainText(RowNumber(Global.Roles.BodyField("IV28")) * params.TradePromotionFeeRate), fee));
    // An item that owes nothing has an empty value here, so a fee left from an earlier sum is
    // erased; equal texts are not written again.
    if (text(fee) != value) editor_.SetFieldText(fee, value);
  }
  editor_.ShowProgress(0, 0);
}

void SumTotals::ClearTotalRowsOf(const std::string& fieldName) {
  DataSet& body = editor_.DataTable();
  const Field* field = fieldName.empty() ? nullptr : body.FindField(fieldName);
  const Field* mark = body.FindField(editor_.RowMarkField());
  if (field == nullptr || mark == nullptr) return;
  // Walks up from the bottom and stops at the first row not marked "T": with marks 1, 2, T, T,
  // rows 4 and 3 are cleared and row 2 ends the loop. Row numbers count from 1, but FieldTextAt
  // counts from 0.
  for (int row = body.RecordCount(); row >= 1; --row) {
    if (Trim(body.FieldTextAt(row - 1, mark->Index())) != "T") break;
    if (Trim(body.FieldTextAt(row - 1, field->Index())).empty()) continue;
    body.SetRecNo(row);
    body.Edit();
    body.FieldByName(fieldName).Clear();
    PostSumRow(body);
  }
}

}  // namespace vyr
