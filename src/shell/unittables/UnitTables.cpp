/*
 * Describes the unit tables as data and attaches the extra rules that the ratio table needs. A
 * form picks its description by kind, opens the table and passes both to InstallUnitTableRules,
 * whose handlers then run as rows are inserted and posted. A stored ratio is announced through a
 * hook, so this code needs no direct link to the formula engine.
 */
#include "shell/unittables/UnitTables.h"

#include "common/Global.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

template <>
HookSet<UnitTableHooks>& HooksOf<UnitTableHooks>() {
  // One shared set, created on first use, so the code that installs the hooks and the handler that
  // calls them see the same object.
  static HookSet<UnitTableHooks> hooks;
  return hooks;
}

// The kind is used as an index, so the rows must stay in the order of the enum. The list is
// static, which keeps the returned reference valid for the life of the program.
const UnitTableSpec& UnitTableSpecOf(UnitTableKind kind) {
  static const std::vector<UnitTableSpec> specs = {
      {UnitTableKind::Qty2NetWeight,
       "Qty2NetWeightFrm",
       "數量至淨重換算表",
       "Qty2NetW",
       {{"QtyUnit", "數量單位", 90}, {"Weight", "KGM 比值", 110}, {"Note", "說    明", 200}},
       "這個數量單位已經存在 !",
       1067},
      {UnitTableKind::SayTotalUnits,
       "SayTotalUnitsFrm",
       "Say Total 單位轉換表",
       "SayUnits",
       {{"Unit", "單位", 90}, {"FullUnit", "單 位 全 名", 220}, {"Note", "說    明", 220}},
       "這個單位已經存在 !",
       1038},
      {UnitTableKind::ComplexNumber,
       "ComplexNumberFrm",
       "複數單位轉換表",
       "Complex",
       {{"Unit", "單個單位", 90}, {"CUnit", "複數單位", 90}, {"Note", "說    明", 220}},
       "這個單位已經存在 !",
       1068},
      {UnitTableKind::CCCodeRatio,
       "SetCCCodeRatioFrm",
       "統計數量的換算表",
       "CCCRatio",
       {{"CCCode", "統計單位", 90},
        {"QTY", "數量單位", 90},
        {"NW", "淨重單位", 90},
        {"Rate", "比   值", 100},
        {"Note", "說   明", 200}},
       "這個統計單位已經存在 !",
       1063},
      {UnitTableKind::AppUnit,
       "AppUnitFrm",
       "報關數量單位轉換表",
       "Unit",
       {{"OLDUNIT", "發票數量單位", 110}, {"NEWUNIT", "報關數量單位", 110}, {"Note", "說   明", 220}},
       "這個發票數量單位已經存在 !",
       -1},
  };
  return specs.at(static_cast<std::size_t>(kind));
}

std::string RatioRowRefusal(const std::string& qtyUnit, const std::string& nwUnit) {
  // Blanks count as no unit. "PCE" with "" passes, as do two empty units; "PCE" with "KGM" is
  // refused.
  if (Trim(qtyUnit).empty() || Trim(nwUnit).empty()) return {};
  return "數量單位及淨重單位不能同時有值。\r\n\r\n如果這兩個單位需同時有值，請分成\r\n兩行輸入。"_b5;
}

// Either right is enough to edit.
bool UnitTablesReadOnly() { return !(Global.CanDBase || Global.Supervisor); }

void InstallUnitTableRules(DataSet& rows, const UnitTableSpec& spec) {
  if (spec.Kind != UnitTableKind::CCCodeRatio) return;
  // The look-ups compare the units with empty texts, so a unit left out is
  // an empty text from the start (the database layer keeps an empty text as
  // Null and reads it back empty, which the look-ups take as equal).
  rows.Events.AfterInsert = [](DataSet& table) {
    for (const char* unit : {"CCCode", "QTY", "NW"})
      if (Field* field = table.FindField(unit)) field->SetAsString("");
  };
  rows.Events.BeforePost = [](DataSet& table) {
    const Field* qty = table.FindField("QTY");
    const Field* nw = table.FindField("NW");
    // If either column is absent, the rule does not apply and the post goes on.
    if (!qty || !nw) return;
    const std::string refusal = RatioRowRefusal(qty->AsString(), nw->AsString());
    // Throwing before the post keeps the row out of the table and carries the message to whoever
    // asked for the post.
    if (!refusal.empty()) throw DbError(DbErrorKind::General, 0, refusal);
  };
  rows.Events.AfterPost = [](DataSet&) {
    // The hook may be unset, and calling an empty std::function would throw.
    if (const auto& changed = HooksOf<UnitTableHooks>().Installed().RatiosChanged) changed();
  };
}

}  // namespace vyr
