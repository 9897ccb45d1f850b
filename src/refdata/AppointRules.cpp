/*
 * Works out appointment periods and register numbers and applies them to the rows of a firm data
 * set. Small functions decide on plain values; RunAppointBatch and FillRegisterNumbers walk the
 * rows inside one transaction and use those decisions. A row refused with a DbError is cancelled
 * and the run goes on. Both runs move the cursor and end on the first row, so the caller's
 * position is not kept.
 */
#include "refdata/AppointRules.h"

#include <vector>

#include "common/MessageBox.h"
#include "common/dates/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

std::string AppointText(DataSet& row, const char* field) {
  Field* f = row.FindField(field);
  return f != nullptr ? f->AsString() : std::string();
}

// 0 stands for no date, whether the column is missing or null; AppointFillApplies relies on this
// to tell blank dates.
TDateTime AppointDate(DataSet& row, const char* field) {
  Field* f = row.FindField(field);
  return f != nullptr && !f->IsNull() ? f->AsDateTime() : 0;
}

// The text before the first separator, all of it without one.
std::string BeforeFirst(const std::string& text, const char* separator) {
  const std::size_t at = Big5Find(text, separator);
  return at == std::string::npos ? text : text.substr(0, at);
}

// The row must already be in edit state, so the callers run Edit first.
void CopyColumn(DataSet& row, const char* from, const char* to) {
  row.FieldByName(to).SetValue(row.FieldByName(from).Value());
}

// Applies one batch to the current firm; true when the row was changed.
bool ApplyBatchToFirm(DataSet& firm, const AppointBatchRequest& request) {
  switch (request.Kind) {
    case AppointBatch::Fill: {
      AppointDates dates;
      dates.HasNumber = !AppointText(firm, "AppointNo").empty() || !AppointText(firm, "AppointBox").empty();
      dates.PrintStart = AppointDate(firm, "PStartDate");
      dates.PrintEnd = AppointDate(firm, "PEndDate");
      dates.FormalEnd = AppointDate(firm, "EndDate");
      // Decided before Edit, so a firm that is passed over never enters edit state and the caller
      // skips its Post.
      if (!AppointFillApplies(request.Mode, dates, request.Period.Start)) return false;
      firm.Edit();
      firm.FieldByName("PStartDate").SetAsDateTime(request.Period.Start);
      firm.FieldByName("PEndDate").SetAsDateTime(request.Period.End);
      return true;
    }
    case AppointBatch::Copy:
      firm.Edit();
      CopyColumn(firm, "StartDate", "PStartDate");
      CopyColumn(firm, "EndDate", "PEndDate");
      CopyColumn(firm, "AppointNo", "PAppointNo");
      CopyColumn(firm, "AppointBox", "PAppointBox");
      return true;
    // Only the two dates go; PAppointNo and PAppointBox keep their values.
    case AppointBatch::Clear:
      firm.Edit();
      firm.FieldByName("PStartDate").Clear();
      firm.FieldByName("PEndDate").Clear();
      return true;
    // The mirror of Copy: the same four pairs with source and target exchanged, so a pair added to
    // one belongs in the other.
    case AppointBatch::Restore:
      firm.Edit();
      CopyColumn(firm, "PStartDate", "StartDate");
      CopyColumn(firm, "PEndDate", "EndDate");
      CopyColumn(firm, "PAppointNo", "AppointNo");
      CopyColumn(firm, "PAppointBox", "AppointBox");
      return true;
    case AppointBatch::ChangeYear: {
      const std::string number = AppointText(firm, "PAppointNo");
      const std::string changed = ChangeAppointYear(number, request.OldYear, request.NewYear);
      if (changed == number) return false;
      firm.Edit();
      firm.FieldByName("PAppointNo").SetAsString(changed);
      return true;
    }
  }
  return false;
}

// The transaction has to run on the database that holds the rows; a Table can name its own, other
// data sets take the one FindDatabase returns.
std::shared_ptr<Database> DatabaseOf(DataSet& firms) {
  if (auto* table = dynamic_cast<Table*>(&firms)) return table->Db();
  return FindDatabase("");
}

}  // namespace

// The period covers three whole calendar years. In June of year Y it runs from the start of Y to
// the end of Y+2; from July on it runs from Y+1 to Y+3.
AppointPeriod DefaultAppointPeriod(TDateTime today) {
  const DateParts now = DecodeDate(today);
  const int year = now.Month > 6 ? now.Year + 1 : now.Year;
  return {EncodeDate(year, 1, 1), EncodeDate(year + 2, 12, 31)};
}

bool AppointFillApplies(AppointFillMode mode, const AppointDates& firm, TDateTime start) {
  if (mode == AppointFillMode::Every) return true;
  if (!firm.HasNumber) return false;
  const bool blank = firm.PrintStart == 0 && firm.PrintEnd == 0;
  if (mode == AppointFillMode::Space) return blank;
  // The remaining mode also takes a firm that has print dates, if its formal period ends before
  // the new start. A missing formal end is 0 and so counts as ended; an end equal to the start
  // does not.
  return blank || firm.FormalEnd < start;
}

// Returns the message to show, or an empty text when both dates hold. period is filled during the
// checks, so it counts only after an empty result. A period of one day passes.
std::string CheckAppointFillDates(const std::string& startText, const std::string& endText,
                                  AppointPeriod& period) {
  if (!ParseDateText(startText, period.Start)) return "開始日期錯誤 !"_b5;
  if (!ParseDateText(endText, period.End)) return "迄止日期錯誤 !"_b5;
  if (period.End < period.Start) return "迄止日期不可小於開始日期 !"_b5;
  return {};
}

// Replaces the year only at the head of the number: 112 to 113 turns 112-045 into 113-045 and
// leaves A112 alone. The two years may differ in length. A number that does not match comes back
// unchanged, which ApplyBatchToFirm takes as nothing to write.
std::string ChangeAppointYear(const std::string& number, const std::string& oldYear,
                              const std::string& newYear) {
  if (oldYear.empty() || number.size() < oldYear.size()) return number;
  // Compared on whole characters only: a Chinese character is never split.
  if (Big5SafeHead(number, oldYear.size()).size() != oldYear.size()) return number;
  if (number.compare(0, oldYear.size(), oldYear) != 0) return number;
  return newYear + number.substr(oldYear.size());
}

// 112-045 gives 045, and a number without a dash is taken whole. An empty number or a lone V falls
// back to the box, cut at the first dot and then at the first star: 123.4*5 gives 123.
std::string RegisterNumberOf(const std::string& appointNo, const std::string& appointBox) {
  if (!appointNo.empty() && appointNo != "V" && appointNo != "v") {
    const std::size_t dash = Big5Find(appointNo, "-");
    return dash == std::string::npos ? appointNo : appointNo.substr(dash + 1);
  }
  return BeforeFirst(BeforeFirst(appointBox, "."), "*");
}

std::string RegisterMarkOf(const std::string& typed) {
  return !typed.empty() && (typed[0] == 'T' || typed[0] == 't') ? "T" : "";
}

// One mark already present, for sea or air, keeps both as they are. The row must be in edit state.
void ApplyDefaultRegisterMarks(DataSet& firm, bool sea, bool air) {
  if (!AppointText(firm, "ForSea").empty() || !AppointText(firm, "ForAir").empty()) return;
  if (sea) firm.FieldByName("ForSea").SetAsString("T");
  if (air) firm.FieldByName("ForAir").SetAsString("T");
}

// Sets the kind alone; Fill still needs its mode and period, and ChangeYear its two years.
AppointBatchRequest AppointBatchOf(AppointBatch kind) {
  AppointBatchRequest request;
  request.Kind = kind;
  return request;
}

void RunAppointBatch(DataSet& firms, const AppointBatchRequest& request) {
  firms.DisableControls();
  try {
    DatabaseOf(firms)->RunInTransaction([&] {
      for (firms.First(); !firms.Eof(); firms.Next()) {
        // A firm that cannot take the change keeps its row; the run goes on.
        try {
          if (ApplyBatchToFirm(firms, request)) firms.Post();
        } catch (const DbError&) {
          // A failed Post can leave the row in edit state; Cancel drops the half-made change
          // before the cursor moves on.
          if (firms.State() != DataSetState::Browse) firms.Cancel();
        }
      }
    });
  } catch (...) {
    if (firms.State() != DataSetState::Browse) firms.Cancel();
    // The cursor still holds what the rolled-back rows said.
    firms.Refresh();
    firms.First();
    // DisableControls needs its counterpart on this path too, or the controls bound to the firms
    // would stay switched off after the throw.
    firms.EnableControls();
    throw;
  }
  firms.First();
  firms.EnableControls();
}

// Fills CodeNo only where it is empty and returns how many rows were posted. Firms that yield no
// number are passed over silently; those whose write failed are named to the user afterwards.
int FillRegisterNumbers(DataSet& firms, bool sea, bool air) {
  int filled = 0;
  std::vector<std::string> failed;
  firms.DisableControls();
  DatabaseOf(firms)->RunInTransaction([&] {
    for (firms.First(); !firms.Eof(); firms.Next()) {
      if (!AppointText(firms, "CodeNo").empty()) continue;
      const std::string number =
          RegisterNumberOf(AppointText(firms, "AppointNo"), AppointText(firms, "AppointBox"));
      if (number.empty()) continue;
      try {
        firms.Edit();
        // Done within the same edit as the number, so marks and number are posted together or
        // dropped together.
        ApplyDefaultRegisterMarks(firms, sea, air);
        firms.FieldByName("CodeNo").SetAsString(number);
        firms.Post();
        ++filled;
      } catch (const DbError&) {
        if (firms.State() != DataSetState::Browse) firms.Cancel();
        failed.push_back(AppointText(firms, "Code"));
      }
    }
  });
  firms.Refresh();
  firms.First();
  firms.EnableControls();
  // Told after the run, so that no question holds the table meanwhile.
  for (const std::string& code : failed)
    ShowMessageBox("客戶 ["_b5 + code + "] 沒有拷貝成功 !"_b5, mtInformation, mbOK);
  return filled;
}

}  // namespace vyr
