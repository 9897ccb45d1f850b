// The found reference row into the body row: list fields, duty rates by the
// tariff column and the least-developed-country preference, memo lines over
// several rows, the formulas rerun afterwards and the tariff hint.
#include <algorithm>
#include <exception>
#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/SqlTexts.h"
#include "common/declaration/TariffNotes.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RefLookup.h"
#include "editors/formula/BodyFormula.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Pairs with these two sources are not copied from the record: ApplyReferenceRecord puts the
// result of ComputeDutyRate in their place.
bool IsRateSource(const std::string& source) {
  return Big5SameText(source, "NormalQTYDutyRate") || Big5SameText(source, "NormalPriceDutyRate");
}

// The tariff column of a country: code table VYR26's Preferential ("1"
// special, "2" second column, "3" normal); "Y" counts as "1", anything
// else as "3"; an unreadable table as "1".
std::string CountryTariffColumn(const std::string& country) {
  // A row without a country and a country missing from the table both get the normal column; only
  // a failed read gives "1".
  if (country.empty()) return "3";
  try {
    Query q;
    q.SetSQL("Select * From `VYR26` Where (`Code` = :iCode)");
    q.ParamByName("iCode").SetAsString(country);
    q.Open();
    if (q.IsEmpty()) return "3";
    const std::string mark = Trim(q.FieldByName("Preferential").AsString());
    if (mark == "1" || mark == "2" || mark == "3") return mark;
    return mark == "Y" || mark == "y" ? "1" : "3";
  } catch (const std::exception&) {
    return "1";
  }
}

// The tariff row a note of the row (field F14) sends the rates to: table
// CCNote gives the code, and its first row valid on the date is taken.
// Null when there is no note, no such code or no row valid then.
std::unique_ptr<Query> RedirectedTariff(const std::string& note, TDateTime date) {
  // A failure here must not stop the lookup: each exit without a row, the exception included,
  // returns null, and ComputeDutyRate then keeps the rates of the found row.
  try {
    const auto db = FindDatabase("");
    if (note.empty() || !db || !db->TableExists("CCNote")) return nullptr;
    Query notes;
    notes.SetSQL("Select * from `CCNote` Where (`CCNote` = :iNote)");
    notes.ParamByName("iNote").SetAsString(note);
    notes.Open();
    if (notes.IsEmpty()) return nullptr;
    const std::string code = StripCodePunctuation(Trim(notes.FieldByName("CCCode").AsString()));
    if (code.empty()) return nullptr;
    auto rows = std::make_unique<Query>();
    rows->SetSQL("Select * from `CCCode` Where (`CCCode` = :iCode)");
    rows->AddSQL(" and (`StartDate` <= :iDate)");
    // An empty end date means the row is still valid. Both limits are inclusive, so a row starting
    // or ending on the date itself counts.
    rows->AddSQL(" and ((`EndDate` Is Null) or (:iDate <= `EndDate`))");
    // The caller reads the opened query without moving it, so with several valid rows the one with
    // the earliest start date supplies the rates.
    rows->AddSQL("Order By `StartDate`");
    rows->ParamByName("iCode").SetAsString(code);
    rows->ParamByName("iDate").SetValue(SQLDateValue(date));
    rows->Open();
    if (rows->IsEmpty()) return nullptr;
    return rows;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

// Joins a looked-up value with the text already in the field. With value "A" and current "B", mode
// 1 gives "AB", mode 2 "BA" and mode 3 "ABA"; modes without a case replace the text.
// ApplyReferenceRecord calls this only when the field holds something, so a blank field takes the
// bare value in each mode.
std::string CombineLookupValue(int mode, const std::string& value, const std::string& current) {
  switch (mode) {
    case 1: return value + current;
    case 2: return current + value;
    case 3: return value + current + value;
    // Mode 4 keeps the quantity and changes its unit: current "12PCE" with value "KGM" gives
    // "12KGM". Without a number above zero only the new unit is left.
    case 4: {
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(current, prefix, number, unit, true);
      return (number > 0 ? FloatToPlainText(number) : std::string()) + value;
    }
    default: return value;
  }
}

// Finds one side of the duty, the percentage on the price or the amount per quantity, and returns
// it as text; empty means this side has no rate. The country preference is tried first and ends
// the search if it sets a rate. Otherwise the tariff column picks the rate fields, with the
// temporary "Float" rates ahead of the lasting ones while their period runs. CurrentTariffMode
// comes from the found row even when a note redirects the rates.
std::string RefLookupSession::ComputeDutyRate(DataSet& found, const std::string& columnIn, bool priceSide) {
  std::string column = columnIn;
  Field* mode = found.FindField("Mode");
  // A record without a Mode column leaves "Error" here and also skips the redirection by note
  // below.
  CurrentTariffMode = mode == nullptr ? std::string("Error") : Trim(mode->AsString());
  // A note of the row can send the rates to another code; without a row of
  // that code valid on the import date the found row keeps them.
  std::unique_ptr<Query> redirected;
  if (mode != nullptr) redirected = RedirectedTariff(Trim(editor_.GetFieldText("F14")), ImportDate);
  DataSet& tariff = redirected ? *redirected : found;
  double rate = -1;
  bool rateSet = false;
  ApplyCountryPreference(tariff, priceSide, column, rate, rateSet);
  TDateTime floatStart = 0, floatEnd = 0;
  // Column "0" is the sign of ApplyCountryPreference that it has set the rate and the mark "PT".
  // Reading the row's suffix field then would replace that mark.
  if (column != "0") {
    ptMark_ = Trim(editor_.GetFieldText(RoleField("IV90") == "F0" ? "F25" : RoleField("IV90")));
    if (Field* f = tariff.FindField("FloatStartDate"); f && !f->IsNull()) floatStart = f->AsDateTime();
    if (Field* f = tariff.FindField("FloatEndDate"); f && !f->IsNull()) floatEnd = f->AsDateTime();
  }
  const TDateTime date = ImportDate;
  // A missing start or end date stays 0 and fails this test, so the floating rates need both
  // dates.
  const bool inFloat = floatStart > 0 && floatStart <= date && date <= floatEnd;
  const std::string own = priceSide ? "Price" : "QTY";
  const std::string other = priceSide ? "QTY" : "Price";
  bool otherApplies = false;
  // True when the stem decides: its own rate, or the other side's rate
  // (then this side stays empty).
  const auto pick = [&](const std::string& stem) {
    // The side asked for is tried first, but a stem with only the other side filled also ends the
    // search. If FloatSpecialPriceDutyRate is null and FloatSpecialQTYDutyRate holds 5, the price
    // call returns empty and does not fall through to FloatNormal or Special; the quantity call
    // returns "5".
    Field* mine = tariff.FindField(stem + own + "DutyRate");
    if (mine != nullptr && !mine->IsNull()) {
      rate = mine->AsFloat();
      return rateSet = true;
    }
    Field* theirs = tariff.FindField(stem + other + "DutyRate");
    if (theirs != nullptr && !theirs->IsNull()) return otherApplies = true;
    return false;
  };
  if (!rateSet) {
    bool decided = false;
    if (column == "1") {
      // The order is the priority. Within the period the column's own floating rate comes first,
      // then the normal floating rate, and only then the column's lasting rate.
      decided = (inFloat && (pick("FloatSpecial") || pick("FloatNormal"))) || pick("Special");
    } else if (column == "2") {
      decided = (inFloat && (pick("FloatSecond") || pick("FloatNormal"))) || pick("Second");
    } else {
      decided = inFloat && pick("FloatNormal");
    }
    // Last resort for all three columns: when no earlier stem has a rate on either side, the
    // normal rate applies.
    if (!decided) pick("Normal");
  }
  // A negative rate counts as no rate. Zero is a real rate and comes back as "0%" on the price
  // side.
  if (!rateSet || otherApplies || rate < 0) return {};
  return FloatToPlainText(rate) + (priceSide ? "%" : "");
}

// Decides whether the second-column preference for least developed countries applies to this row.
// Only when it does are column, rate and rateSet changed; each earlier return leaves the caller to
// its normal column search. The country must be on the general list, a valid row of CCCode2d must
// name it with a rate for this side, and then the row's answer, a remembered choice or the user
// decides.
void RefLookupSession::ApplyCountryPreference(DataSet& tariff, bool priceSide, std::string& column,
                                              double& rate, bool& rateSet) {
  ptMark_.clear();
  const std::string country = Trim(editor_.GetFieldText(RoleField("IV59")));
  const auto db = FindDatabase("");
  if (country.empty() || !db || !db->TableExists("CCCode2d")) return;
  const std::string suffixField = RoleField("IV90") == "F0" ? "F25" : RoleField("IV90");
  try {
    if (!lowCountriesLoaded_) {
      // The flag is set before the query, so a failed read is not repeated for each row of this
      // session. The list then stays empty, no country is found in it and no preference is given.
      lowCountriesLoaded_ = true;
      Query q;
      q.SetSQL("Select * From `CCCode2d` Where (`CCCode` = :iCode)");
      q.ParamByName("iCode").SetAsString("000VDate");
      q.Open();
      if (!q.IsEmpty()) lowCountries_ = q.FieldByName("LowCountry").AsString();
    }
  } catch (const std::exception&) {
    lowCountries_.clear();
  }
  const std::string code = StripCodePunctuation(Trim(tariff.FieldByName("CCCode").AsString()));
  ptMark_ = Trim(editor_.GetFieldText(suffixField));
  if (Big5Find(lowCountries_, country) == std::string::npos) {
    // The codes already reported are collected in warnedPtWithout_, each after a backslash, so
    // that a code is reported once and not again for its other rate or for further rows.
    if (Global.VYRDebugMode && Big5Find(ptMark_, "PT") != std::string::npos &&
        Big5Find(warnedPtWithout_, "\\" + code) == std::string::npos) {
      ShowMessageBox(
          LocalizeWording("稅則 ["_b5 + code + "]，國家代碼 ["_b5 + country + "]。"_b5 + "\r\n" + "在 "_b5 +
                          suffixField + " 有定 PT，但在 CCCode2d 沒有找到此國家的優惠稅則。"_b5),
          mtInformation, mbOK);
      warnedPtWithout_ += "\\" + code;
    }
    return;
  }
  std::string answer = Big5UpperCase(Trim(editor_.GetFieldText(RoleField("IY00"))));
  // The row's own answer is reduced to "Y", "N" or empty for unanswered. It outranks both the
  // remembered choices and the question to the user.
  answer = answer == "Y" || answer == "1" ? "Y" : answer == "N" || answer == "0" ? "N" : "";
  BodyEditor::PreferenceChoice* remembered = nullptr;
  for (auto& choice : editor_.OldPTSelect)
    if (choice.TariffCode == code && choice.CountryCode == country) remembered = &choice;
  const auto remember = [&](bool use) {
    if (remembered != nullptr) {
      remembered->Use = use;
    } else {
      // Adding to the vector can move its elements, so the pointer is taken again from the new
      // last element.
      editor_.OldPTSelect.push_back({code, country, use});
      remembered = &editor_.OldPTSelect.back();
    }
  };
  // A refusal on the row is remembered too, so a later unanswered row with the same code and
  // country follows it without a question.
  if (answer == "N") {
    remember(false);
    return;
  }
  const bool query = Global.Settings.On("EDILDCSCountryQuery");
  // Without an answer on the row, a Yes to all or the setting that allows the question, nothing
  // could grant the preference, so the table is not read.
  if (answer != "Y" && !AllUsePreference && !query) return;
  const std::string rateColumn = priceSide ? "PriceDutyRate" : "QtyDutyRate";
  double found = -1;
  bool anyRow = false;
  try {
    Query q;
    q.SetSQL("Select * From `CCCode2d` Where (`CCCode` = :iCode)");
    q.AddSQL(" and (`StartDate` <= :ImportDate)");
    q.AddSQL(" and ((`EndDate` Is Null) or (:ImportDate <= `EndDate`))");
    q.AddSQL("Order By `Mode`, `StartDate`");
    // The preference rows are looked up by the first eight characters of the code, while the
    // choices are remembered under the whole code.
    q.ParamByName("iCode").SetAsString(code.substr(0, 8));
    q.ParamByName("ImportDate").SetValue(SQLDateValue(ImportDate));
    q.Open();
    // The first row in the order of Mode and StartDate that names the country and has a rate of
    // zero or more is used. Rows with a null or negative rate for this side are passed over.
    for (q.First(); !q.Eof(); q.Next()) {
      if (Big5Find(q.FieldByName("LowCountry").AsString(), country) == std::string::npos) continue;
      Field& value = q.FieldByName(rateColumn);
      if (value.IsNull() || value.AsFloat() < 0) continue;
      found = value.AsFloat();
      anyRow = true;
      break;
    }
  } catch (const std::exception& error) {
    ShowMessageBox(LocalizeWording("開啟 CCCode2d 資料時發生錯誤 !"_b5 + "\r\n" + error.what()), mtError,
                   mbOK);
    return;
  }
  if (!anyRow) {
    if (Global.VYRDebugMode && Big5Find(warnedOutsideDates_, "/" + code.substr(0, 8)) == std::string::npos) {
      ShowMessageBox(LocalizeWording("稅則 ["_b5 + code + "]，國家代碼 ["_b5 + country + "]。"_b5 + "\r\n" +
                                     "在 CCCode2d 資料庫有找到此國家的優惠稅則。"_b5 + "\r\n" +
                                     "但是進口日期不在資料庫記載的有效期間內。"_b5),
                     mtInformation, mbOK);
      warnedOutsideDates_ += "/" + code.substr(0, 8);
    }
    return;
  }
  bool use = false;
  // The question comes only when neither the row, a remembered choice nor an answer for all
  // settles it. Price and quantity rates are computed by separate calls; the choice stored after
  // the first keeps the second from asking again.
  if (remembered == nullptr && query && !AnsweredForAll && answer.empty()) {
    const int reply = ShowMessageBox(
        LocalizeWording("稅則 ["_b5 + FormatCCCCode(code) + "]，國家代碼 ["_b5 + country + "]。"_b5 + "\r\n" +
                        "此稅則是否使用第二欄優惠稅率 ?"_b5 + "\r\n\r\n" + "[是] 使用第二欄優惠稅率"_b5 +
                        "\r\n" + "[否] 不使用第二欄優惠稅率"_b5 + "\r\n" +
                        "[全部是] 全部稅則使用優惠稅率"_b5 + "\r\n" + "[全部否] 全部稅則不使用優惠稅率"_b5),
        mtConfirmation, mbYes | mbNo | mbYesToAll | mbNoToAll);
    // An answer for all also rewrites the choices remembered so far, because they are consulted
    // before AllUsePreference and would otherwise keep their old value.
    if (reply == mrYesToAll || reply == mrNoToAll) {
      AnsweredForAll = true;
      AllUsePreference = reply == mrYesToAll;
      for (auto& choice : editor_.OldPTSelect) choice.Use = AllUsePreference;
      use = AllUsePreference;
    } else {
      // Closing the question with neither Yes nor No falls back to AllUsePreference.
      use = reply == mrYes || (reply != mrNo && AllUsePreference);
    }
  } else if (!answer.empty()) {
    use = answer == "Y";
  } else {
    use = remembered != nullptr ? remembered->Use : AllUsePreference;
  }
  remember(use);
  if (!use) return;
  ptMark_ = "PT";
  rate = found;
  rateSet = true;
  // Tells ComputeDutyRate that the rate is settled and that the mark set above must stay.
  column = "0";
}

// Carries out the pairs of the lookup definition in their order, then gathers the tariff hint and
// reruns formulas. The order of pairs matters, as a later pair reads fields that an earlier one
// may have filled, such as the country or the code for a duty rate. A wrong source or target name
// is reported and skipped while the other pairs go on, but the result is false and the formulas
// are not rerun.
bool RefLookupSession::ApplyReferenceRecord(DataSet& record, const BodyLookupDefinition& definition,
                                            const std::string& fieldName, bool overwrite) {
  DataSet& body = editor_.DataTable();
  const DataSetEvents events = body.DetachEvents();
  body.DisableControls();
  // Gives back the events and the controls on each way out, exceptions included. Until then the
  // writes of the pairs and of the formulas run without the table's events.
  struct Reattach {
    DataSet& body;
    const DataSetEvents& events;
    ~Reattach() {
      body.RestoreEvents(events);
      body.EnableControls();
    }
  } reattach{body, events};
  bool success = true;
  ptMark_.clear();
  const std::string suffixField = RoleField("IV90") == "F0" ? "F25" : RoleField("IV90");
  std::vector<int> targets;
  const auto isNullTarget = [&body](const std::string& target) {
    Field* field = body.FindField(target);
    return field == nullptr || field->IsNull();
  };
  const auto writeTarget = [&](const std::string& target, const std::string& value) {
    // Without overwrite only null fields are filled, so what the user has entered stays.
    if (overwrite || isNullTarget(target)) editor_.SetFieldText(target, value);
  };
  const bool showNote = Global.Settings.On("ShowCCCodeNote");
  const bool fi45 = editor_.Switches.Active("FI45");
  HintText.clear();
  for (const BodyLookupPair& pair : definition.Pairs) {
    const std::string target = "F" + std::to_string(pair.FieldNo);
    editor_.LoadFieldAttributes(target);
    const bool clear = Big5SameText(pair.Source, "<CLEAR>");
    Field* source = clear ? nullptr : record.FindField(pair.Source);
    if (!clear && source == nullptr) {
      ShowMessageBox(LocalizeWording("表身參考資料庫 ["_b5 + definition.Table + "] 時，"_b5 + "\r\n" +
                                     "發現欄位名稱 ["_b5 + pair.Source + "] 錯誤或不存在 !"_b5),
                     mtError, mbOK);
      success = false;
      continue;
    }
    if (body.FindField(target) == nullptr) {
      ShowMessageBox(LocalizeWording("欄位名稱 ["_b5 + target + "] 錯誤或不存在 !"_b5), mtError, mbOK);
      success = false;
      continue;
    }
    // Kept for FI31, which with the value 1 reruns only the formulas of fields the lookup has
    // addressed.
    targets.push_back(pair.FieldNo);
    const std::string current = editor_.GetFieldText(target);
    // A memo is wrapped to the field's length, or to 255 when none is set. Its first line goes
    // into the current row and the others into the rows below, one line to a row.
    if (source != nullptr && source->DataType() == FieldKind::Memo) {
      std::vector<std::string> lines;
      for (const std::string& line : TextToLines(source->AsString())) {
        const int width = editor_.CurAttr().FieldLength > 0 ? editor_.CurAttr().FieldLength : 255;
        WrapTextBig5(line, width, lines, true, false, false);
      }
      if (lines.empty() || (!overwrite && !isNullTarget(target))) continue;
      // Moving through the rows below must not start the editor's enter and exit handling; both
      // switches are restored after the return to the home row.
      const bool scrollEnter = editor_.EnterOnScroll, scrollExit = editor_.ExitOnScroll;
      editor_.EnterOnScroll = editor_.ExitOnScroll = false;
      editor_.SetFieldText(target, lines.front());
      const int home = body.RecNo();
      try {
        for (std::size_t i = 1; i < lines.size(); ++i) {
          if (body.RecNo() >= body.RecordCount()) {
            body.Append();
          } else {
            body.Next();
            // A row with a key value or a row mark belongs to another item, so a new row is
            // inserted before it instead of writing the memo line into it. Past the last row one
            // is appended.
            const bool taken = !Trim(body.FieldByName(fieldName).AsString()).empty() ||
                               !Trim(body.FieldByName(editor_.RowMarkField()).AsString()).empty();
            if (taken) {
              editor_.ShiftBlockOnInsert(body.RecNo());
              body.Insert();
            } else if (!overwrite && !isNullTarget(target)) {
              continue;
            } else {
              body.Edit();
            }
          }
          body.FieldByName(target).SetAsString(lines[i]);
          body.Post();
        }
      } catch (const DbError&) {
        // The unfinished insert or edit is dropped before the row position is set back.
        if (body.State() != DataSetState::Browse) body.Cancel();
        ShowMessageBox(LocalizeWording("得到資料的欄位號碼錯誤 !"_b5), mtError, mbOK);
        success = false;
      }
      body.SetRecNo(home);
      editor_.EnterOnScroll = scrollEnter;
      editor_.ExitOnScroll = scrollExit;
      // Unlike a wrong field name, a failed memo ends the remaining pairs.
      if (!success) break;
      continue;
    }
    std::string value = clear ? std::string() : source->AsString();
    // The unit of the statistical quantity keeps the number already in IV27. With "12KGM" there,
    // the source "KGM" leaves "12KGM" and the source "PCE" gives "12PCE"; without a number above
    // zero the bare unit is used.
    if (Big5SameText(pair.Source, "SQUnit") && !Trim(value).empty()) {
      std::string prefix, unit;
      double number = 0;
      const std::string stat = editor_.GetFieldText(RoleField("IV27"));
      SplitNumberText(stat, prefix, number, unit, true);
      if (unit == Trim(value))
        value = stat;
      else if (number > 0)
        value = FloatToPlainText(number) + Trim(value);
    }
    if (IsRateSource(pair.Source)) {
      const std::string code = Trim(editor_.GetFieldText(RoleField("IV25")));
      std::string column;
      // For codes beginning with 98 the country plays no part: an empty IV30 means the normal
      // column "3", a filled one the special column "1".
      if (StripCodePunctuation(code).rfind("98", 0) == 0)
        column = Trim(editor_.GetFieldText(RoleField("IV30"))).empty() ? "3" : "1";
      else
        column = CountryTariffColumn(Trim(editor_.GetFieldText(RoleField("IV59"))));
      value = ComputeDutyRate(record, column, Big5SameText(pair.Source, "NormalPriceDutyRate"));
      // Duty method 51 (duty-free by law) keeps both rates at nought.
      if (Trim(editor_.GetFieldText(RoleField("IV33"))) == "51" && !value.empty()) value = "0%";
    }
    // Runs after the unit and rate steps, so the pair's mode is applied to the computed value and
    // not to the raw column.
    if (!Trim(current).empty()) value = CombineLookupValue(pair.Mode, value, Trim(current));
    value = editor_.FormatFieldText(value, target);
    writeTarget(target, value);
    // A mark left by a rate pair is written along with that pair and the ones after it, until
    // another rate pair sets it anew. It follows the overwrite rule like the other values.
    if (!ptMark_.empty()) {
      writeTarget(suffixField, ptMark_);
    } else if (target == RoleField("IV36") &&
               Big5Find(editor_.GetFieldText(suffixField), "PT") != std::string::npos) {
      // With no mark set, filling IV36 removes an old "PT", even when overwrite is off.
      editor_.SetFieldText(suffixField, "");
    }
    // Only the first code pair that yields text supplies the hint, since a filled HintText closes
    // this branch.
    if (!showNote && Big5SameText(pair.Source, "C.C. CODE") && HintText.empty() && fi45 &&
        source != nullptr) {
      try {
        Query q;
        q.SetSQL("Select * from `CCCode` Where (`CCCode` = :iCode)");
        q.ParamByName("iCode").SetAsString(StripCodePunctuation(source->AsString()));
        q.Open();
        if (!q.IsEmpty()) {
          CollectTariffControlNotes(q, "N", "N", 38, true, false, true, HintText);
          if (IEType == "I")
            TakeTariffMode(StripCodePunctuation(source->AsString()), Trim(q.FieldByName("Mode").AsString()));
        }
      } catch (const std::exception&) {
        // No hint when the tariff table cannot be read.
      }
    }
  }
  // Covers definitions that read a tariff table directly but gave no hint through a code pair: the
  // record itself then supplies the notes.
  if (!showNote && fi45 && HintText.empty() &&
      Big5Find(Big5UpperCase(definition.Table), "CCCODE") != std::string::npos &&
      record.FindField("CCCode") != nullptr)
    CollectTariffControlNotes(record, "N", "N", 38, true, false, true, HintText);

  // FI31: the row's own formulas run again on the values the lookup brought.
  const FieldDefNo fi31 = editor_.Switches.Get("FI31");
  // FI31 with 1 reruns the formulas of the fields in the pairs, with 2 those of all numbered
  // fields. They run in the order of the table's fields, not of the pairs.
  if (success && Formula != nullptr && editor_.Switches.Active("FI31") &&
      (fi31.FieldNo == 1 || fi31.FieldNo == 2)) {
    const int row = body.RecNo();
    BatchUpdate batch(editor_);
    // A row under a "B", "S" or "T" row that marks it by inheritance runs
    // nothing either.
    const std::string mark = Big5UpperCase(GetInheritedFieldValue(body, editor_.RowMarkField()));
    if (mark != "B" && mark != "S" && mark != "T") {
      Formula->ClearMemo();
      const std::string saved = editor_.CurFieldName;
      for (int i = 0; i < body.FieldCount(); ++i) {
        const std::string name = body.Fields(i).FieldName();
        if (name.size() < 2 || name[0] != 'F') continue;
        const int number = TextToIntDef(name.substr(1), 0);
        if (number <= 0) continue;
        if (fi31.FieldNo == 1 && std::find(targets.begin(), targets.end(), number) == targets.end()) continue;
        const TCellParam& attr = editor_.LoadFieldAttributes(name);
        const std::string formulaMode = attr.FormularMode;
        if (Trim(attr.Formular).empty() || attr.SuspendFormular ||
            (formulaMode != "X" && formulaMode != "A" && formulaMode != "E"))
          continue;
        // Copied before the run, as the attributes are held by reference and a formula may cause
        // those of another field to be loaded.
        const std::string formula = attr.Formular;
        editor_.CurFieldName = name;
        Formula->AfterLookup = true;
        Formula->RunFormular(formula);
        Formula->AfterLookup = false;
      }
      editor_.CurFieldName = saved;
    }
    // A formula may have moved to another row; the caller expects the row it was filling.
    if (body.RecNo() != row) body.SetRecNo(row);
  }
  HintVisible = fi45 && !HintText.empty() && !showNote;
  // Counts each finished run, with or without a hint.
  ++HintRuns;
  return success;
}

}  // namespace vyr
