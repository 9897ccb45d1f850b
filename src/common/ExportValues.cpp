/*
 * Derives the FOB values and the trade promotion fee of an export declaration from the parameters
 * in Global.ValueParams and writes the results back there. The invoice total is first reduced to
 * FOB by the trade terms, then converted to NT$, formatted, and used as the base of the fee unless
 * the items supply it. The numbers are kept unrounded beside their formatted texts, except the
 * fee, which is cut to whole NT$ first.
 */
#include "common/ExportValues.h"

#include <cmath>
#include <exception>

#include "common/CombinedFieldMap.h"
#include "common/DeclarationValueUtils.h"
#include "common/Global.h"
#include "common/HeaderFields.h"
#include "common/ImportValues.h"
#include "common/MessageBox.h"
#include "common/RoundingModes.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

bool HasSizedField(Table& item, const std::string& column) {
  // An empty column name means no such field and is answered without asking the table.
  if (column.empty()) return false;
  const Field* field = item.FindField(column);
  return field && field->Size() > 0;
}

// The fee comes from the items when the item table carries the fee and the
// authority code fields; any failure computes it here.
bool FeeFromItems(const DeclarationValueParams& p) {
  if (!p.PromotionFeeByItems) return false;
  try {
    Table item("Item", Global.WorkDataPath);
    if (!item.Exists()) return false;
    item.SetOpenMode(OpenMode::ReadOnly);
    item.Open();
    const RoleFieldNumbers& roles = Global.Roles;
    const std::string code =
        Trim(p.DeclarationType) == "B9" ? roles.BodyField("IV14") : roles.BodyField("IV53");
    // Both fields must exist with a width above 0; which authority code field counts depends on
    // the declaration type.
    return HasSizedField(item, roles.BodyField("IV52")) && HasSizedField(item, code);
  } catch (const std::exception&) {
    return false;
  }
}

// The user's choice of decimals wins; mode 0 means the caption gave none, and the decimal code of
// the item field behind the role decides.
int FormatMode(const std::string& caption, const char* role) {
  const int mode = DecimalTextToMode(caption);
  if (mode != 0) return mode;
  return DecimalCodeToNumberMode(ReadItemFieldDecimalCode(Global.Roles.BodyField(role)));
}

}  // namespace

void ComputeExportFOB(bool warn) {
  DeclarationValueParams& p = Global.ValueParams;
  const DeclarationValueSwitches& s = Global.ValueSwitches;
  const bool byItems = FeeFromItems(p);
  const double T = s.XMLForm ? ValueNumber(ReadWorkEntryField(DeclarationValueFields().InvoiceTotal))
                             : ValueNumber(p.TotalAmount);
  // Leaves every parameter as it was, including results of an earlier call.
  if (T <= 0) return;
  const double R = ValueNumber(p.ExchangeRate), F = ValueNumber(p.Freight), I = ValueNumber(p.Insurance),
               A = ValueNumber(p.AddedCharges), D = ValueNumber(p.DeductedCharges);
  const std::string terms = Trim(p.TradeTerms);
  const bool exw = terms == "EXW";
  // Terms not named below keep the full total. A CIF total of 1000 with freight 100 and insurance
  // 10 gives 890.
  double fob = T;
  if (terms == "C&I")
    fob = T - I;
  else if (terms == "CFR" || terms == "C&F")
    fob = T - F;
  else if (terms == "CIF")
    fob = T - F - I;
  if (!s.XMLForm && p.ApplyCharges && !exw) fob += A - D;
  // EXW adds the extra charges whatever the apply switch says, which is why the line above leaves
  // it out.
  if (exw) fob = T + A;
  double ntFob = R > 0 ? fob * R : 0;
  if (R == 1) ntFob = fob;

  const int foreign = FormatMode(p.ForeignDecimals, "IV05");
  const int nt = FormatMode(p.NTDecimals, "IV28");
  const std::string fobNumber = NumberToTextByMode(foreign, false, fob);
  p.FOB = fobNumber.empty() ? fobNumber : p.Currency + fobNumber;
  p.NTFOB = NumberToTextByMode(nt, false, ntFob);

  if (warn && (fob < 0 || (ntFob < 0 && R > 0))) {
    ShowMessageBox("警告 !!"_b5 + "\r\n" + "計算出的離岸價格為負值。"_b5 + "\r\n" + "外幣離岸價格："_b5 +
                       p.FOB + "\r\n" + "臺幣離岸價格："_b5 + (R > 0 ? p.NTFOB : "(沒有輸入匯率)"_b5),
                   mtWarning, mbOK);
  }
  // At a rate of 1 the foreign text is rebuilt from the NT$ text, which is already rounded. This
  // comes after the warning, which shows the earlier text.
  if (R == 1)
    p.FOB =
        p.Currency + NumberToTextByMode(DecimalTextToMode(p.ForeignDecimals), false, ValueNumber(p.NTFOB));

  double fee = 0;
  if (byItems) {
    // Must be read before the end of the function overwrites the same text.
    fee = ValueNumber(p.PromotionFee);
  } else {
    // Charges count in the base exactly when the XML form and the apply
    // switch agree.
    const bool charges = s.XMLForm == p.ApplyCharges;
    // Without the XML form, an applied charge is already inside fob and must not count twice. With
    // a CIF result of 890, added 50 and deducted 20, the base is 920 whether the switch is on (fob
    // is 920) or off (890 + 30).
    const double base = charges ? (exw ? fob - D : fob + A - D) : fob;
    fee = base * R * p.PromotionFeeRate;
  }
  fee = std::trunc(fee);
  // Tested after the cut: 100.9 becomes 100 and is dropped unless small fees are allowed, while
  // 101.2 stays as 101. With FI27 off there is no fee at all.
  if ((fee <= 100 && !s.SmallPromotionFee) || !s.FI27) fee = 0;
  p.ValueFOB = fob;
  p.ValueNTFOB = ntFob;
  p.ValuePromotionFee = fee;
  p.ValueHarbourFee = 0;
  p.HarbourFee.clear();
  p.PromotionFee = NumberToTextByMode(nt, false, fee);
  p.TaxTotal = p.PromotionFee.empty() ? "0" : p.PromotionFee;
}

}  // namespace vyr
