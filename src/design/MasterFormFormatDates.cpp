/*
 * Finds the format date that the contents of a master form call for. Each table with rules has a
 * list that pairs a date with a test on a row, and the latest date whose test holds is the row's
 * answer; the field dictionary is also judged as a whole by two queries. An empty text means that
 * no date is needed. The dates found are meant for the raising function, which moves the global
 * format date forward and never back.
 */
#include "design/MasterFormFormatDates.h"

#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/text/Wording.h"
#include "design/MasterFormTableNames.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Dates are compared as text, so each must have seven digits. "0970724" sorts before "1020905" as
// it should, but without its leading zero it would sort after it.
struct DateRule {
  const char* Date;
  std::function<bool(DataSet&)> Applies;
};

bool RowFlag(DataSet& row, const char* name) { return row.FieldByName(name).AsBoolean(); }
// A value of blanks alone counts as not filled.
bool RowFilled(DataSet& row, const char* name) { return !Trim(row.FieldByName(name).AsString()).empty(); }
// Only null counts as unset, so a stored 0 or an empty text that is not null still asks for the
// date.
bool RowSet(DataSet& row, const char* name) { return !row.FieldByName(name).IsNull(); }
// In contrast to RowSet, a stored 0 does not ask for the date.
bool RowPositive(DataSet& row, const char* name) { return row.FieldByName(name).AsFloat() > 0; }
bool RowLongerThan40(DataSet& row, const char* name) {
  // The size is counted in bytes after trimming, and exactly 40 is still within the limit.
  return Trim(row.FieldByName(name).AsString()).size() > 40;
}
// A null flag counts as its stated default.
bool RowFlagOr(DataSet& row, const char* name, bool fallback) {
  // With a fallback of true, a null Underline reads as on, so a rule that tests for the flag being
  // off does not apply to it.
  return row.FieldByName(name).IsNull() ? fallback : row.FieldByName(name).AsBoolean();
}

// The list is built once and lives until the program ends, so references and pointers to it stay
// valid. The order of the rules does not affect the result, because the latest date wins. For
// PrintV and CombineD it is the switched-off flag that needs the date.
const std::vector<DateRule>& FormRules() {
  static const std::vector<DateRule> rules = {
      {"0901008", [](DataSet& r) { return RowFilled(r, "ExcelDBName"); }},
      {"0920119", [](DataSet& r) { return RowFlag(r, "UseDeclQty"); }},
      {"0920315", [](DataSet& r) { return RowFlag(r, "ToNext") || RowFlag(r, "SpaceLine"); }},
      {"0920410", [](DataSet& r) { return RowFlag(r, "NotSpace"); }},
      {"0920415", [](DataSet& r) { return RowFlag(r, "CombineA"); }},
      {"0921113", [](DataSet& r) { return !RowFlagOr(r, "PrintV", true); }},
      {"0931122", [](DataSet& r) { return RowFlag(r, "Print1Line"); }},
      {"0940404", [](DataSet& r) { return RowPositive(r, "PrintLines"); }},
      {"0940708", [](DataSet& r) { return RowFlag(r, "BSpaceLine"); }},
      {"0950106", [](DataSet& r) { return RowFlag(r, "CombineB"); }},
      {"0950203",
       [](DataSet& r) {
         return RowFlag(r, "AddGoodsNo") || RowFlag(r, "AddDeclNo") || RowFlag(r, "vLinePos");
       }},
      {"0950209",
       [](DataSet& r) { return Trim(r.FieldByName("Class").AsString()) != LocalizeWording("標準"_b5); }},
      {"0950331", [](DataSet& r) { return RowFlag(r, "AddBrand"); }},
      {"0951108", [](DataSet& r) { return RowFlag(r, "CombineC"); }},
      {"0951215", [](DataSet& r) { return RowFlag(r, "AddModelNo") || RowFlag(r, "AddSpecific"); }},
      {"0970715", [](DataSet& r) { return !RowFlagOr(r, "CombineD", true); }},
      {"0970721", [](DataSet& r) { return RowFlag(r, "AddBySEQ"); }},
      {"1020725", [](DataSet& r) { return RowFlag(r, "AddBondedNo"); }},
      {"1030918", [](DataSet& r) { return RowFlag(r, "AddCountry"); }},
      {"1041020", [](DataSet& r) { return RowFlag(r, "AddDashLine"); }},
      {"1051018", [](DataSet& r) { return RowFlag(r, "CombineE"); }},
      {"1060302", [](DataSet& r) { return RowFlag(r, "AddOrgName"); }},
  };
  return rules;
}

const std::vector<DateRule>& EntryRules() {
  static const std::vector<DateRule> rules = {
      {"0910901", [](DataSet& r) { return RowFlag(r, "CopyClear"); }},
      {"1030828", [](DataSet& r) { return RowFlag(r, "CopyDo"); }},
  };
  return rules;
}

// The item fields 5, 8, 11 and 17 are summed for equal descriptions unless
// the form says otherwise; every other field is not.
bool SumFieldByDefault(DataSet& r) {
  const auto no = r.FieldByName("FieldNo").AsInteger();
  return Trim(r.FieldByName("Type").AsString()) == "I" && (no == 5 || no == 8 || no == 11 || no == 17);
}

const std::vector<DateRule>& FieldRules() {
  static const std::vector<DateRule> rules = {
      {"0910812", [](DataSet& r) { return RowFlag(r, "CopyClear"); }},
      {"0920520", [](DataSet& r) { return RowFlag(r, "SumField") != SumFieldByDefault(r); }},
  };
  return rules;
}

// Mask appears in two rules: a mask of 30 bytes needs 0921230, while one of 50 bytes meets both
// rules and gets the later 0970724.
const std::vector<DateRule>& FormEntryRules() {
  static const std::vector<DateRule> rules = {
      {"0921126", [](DataSet& r) { return RowPositive(r, "HOffset"); }},
      {"0921230", [](DataSet& r) { return RowFilled(r, "Mask"); }},
      {"0950203", [](DataSet& r) { return RowFlag(r, "IsM"); }},
      {"0970724", [](DataSet& r) { return RowLongerThan40(r, "Mask"); }},
      {"0980728", [](DataSet& r) { return !RowFlagOr(r, "Underline", true); }},
      {"1050705", [](DataSet& r) { return RowPositive(r, "LineHeight"); }},
  };
  return rules;
}

// PrintLines is expected to be on for FieldNo 4 and off for the others, so only the opposite state
// asks for 0920909.
const std::vector<DateRule>& FormFieldRules() {
  static const std::vector<DateRule> rules = {
      {"0910812",
       [](DataSet& r) {
         // A width or unit counts as soon as it is not null, even when it is 0, whereas WordWrap
         // has to be on.
         return RowSet(r, "PrintWidth") || RowSet(r, "WidthUnit") || RowFlag(r, "WordWrap");
       }},
      {"0920420", [](DataSet& r) { return RowSet(r, "FixField") || RowSet(r, "Condition"); }},
      {"0920909",
       [](DataSet& r) { return RowFlag(r, "PrintLines") != (r.FieldByName("FieldNo").AsInteger() == 4); }},
      {"0921230", [](DataSet& r) { return RowFilled(r, "Mask"); }},
      {"0930108", [](DataSet& r) { return RowPositive(r, "PrintHeight"); }},
      {"0950203", [](DataSet& r) { return RowFlag(r, "IsM"); }},
      {"0970724", [](DataSet& r) { return RowLongerThan40(r, "Mask"); }},
      {"0980728", [](DataSet& r) { return !RowFlagOr(r, "Underline", true); }},
      {"1020905", [](DataSet& r) { return RowPositive(r, "ImageWidth") || RowPositive(r, "ImageHeight"); }},
      {"1041023", [](DataSet& r) { return RowPositive(r, "PrintNo"); }},
  };
  return rules;
}

// Null stands for a table without row rules; the caller then returns an empty date.
const std::vector<DateRule>* RulesOf(const std::string& table) {
  switch (MasterFormTableOf(table)) {
    case MasterFormTable::Forms: return &FormRules();
    case MasterFormTable::Entries: return &EntryRules();
    case MasterFormTable::Fields: return &FieldRules();
    case MasterFormTable::FormEntries: return &FormEntryRules();
    case MasterFormTable::FormFields: return &FormFieldRules();
    default: return nullptr;
  }
}

}  // namespace

// A rule is tested only if its date is later than the newest found so far, which spares tests that
// could not change the result. The empty starting text sorts before any date, so the first rule
// that applies is taken.
std::string MasterFormRowFormatDate(const std::string& table, DataSet& row) {
  std::string newest;
  if (const std::vector<DateRule>* rules = RulesOf(table))
    for (const DateRule& rule : *rules)
      if (rule.Date > newest && rule.Applies(row)) newest = rule.Date;
  return newest;
}

// The later date is looked for first, and a single field with a nonzero ToX1stNo or ToT1stNo
// settles it. Only without one does the mere presence of type T or X fields ask for 0940601.
std::string FieldDictionaryFormatDate(const std::string& folder) {
  Query query(folder);
  query.SetSQL(
      "Select `FieldNo` From `CB22` Where (`ToX1stNo` is not null and `ToX1stNo` <> 0) or "
      "(`ToT1stNo` is not null and `ToT1stNo` <> 0)");
  query.Open();
  if (!query.Eof()) return "0940606";
  // The first result is closed before the same query object takes its second statement.
  query.Close();
  query.SetSQL("Select `FieldNo` From `CB22` Where `Type` = 'T' or `Type` = 'X'");
  query.Open();
  return query.Eof() ? std::string() : "0940601";
}

// True means that the global date has changed. With 0970724 loaded, 0940606 changes nothing, and
// neither does an equal or an empty date.
bool RaiseMasterFormFormatDate(const std::string& date) {
  if (date.empty() || date <= Global.MasterFormFormatDate) return false;
  Global.MasterFormFormatDate = date;
  return true;
}

}  // namespace vyr
