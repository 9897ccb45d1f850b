// Power-of-attorney columns of the domestic firms (TWCO): the default print
// period, which firms a fill gives the print dates, the batch copies between
// the formal and the print columns, the year change of the print numbers
// and the register numbers taken from the numbers in force.
#pragma once

#include <string>

#include "platform/system/Clock.h"

namespace vyr {

class DataSet;

// 1 January of this year (next year after June) to 31 December two years on.
struct AppointPeriod {
  TDateTime Start = 0, End = 0;
};
AppointPeriod DefaultAppointPeriod(TDateTime today);

// Which firms a fill gives the print dates.
enum class AppointFillMode { Space, Lose, Every };
struct AppointDates {
  bool HasNumber = false;  // AppointNo or AppointBox not empty
  TDateTime PrintStart = 0, PrintEnd = 0, FormalEnd = 0;
};
bool AppointFillApplies(AppointFillMode mode, const AppointDates& firm, TDateTime start);

// The two date texts of a fill read as dates; the warning that stops the
// fill, empty when both are good and the end is not before the start.
std::string CheckAppointFillDates(const std::string& startText, const std::string& endText,
                                  AppointPeriod& period);

// The print number with its leading oldYear (as many bytes as it holds)
// replaced by newYear; unchanged when it does not begin so.
std::string ChangeAppointYear(const std::string& number, const std::string& oldYear,
                              const std::string& newYear);

// The register number of a firm: the part after the first "-" of its
// number in force (all of it without one) unless that is empty or "V";
// else its box text before the first "." and then before the first "*".
std::string RegisterNumberOf(const std::string& appointNo, const std::string& appointBox);

// The sea or air mark typed into the register grid: "T" for a text
// beginning with T or t, else empty (null).
std::string RegisterMarkOf(const std::string& typed);
// Marks a firm without either mark by the dialog's defaults.
void ApplyDefaultRegisterMarks(DataSet& firm, bool sea, bool air);

// The batch buttons of the dates dialog.
enum class AppointBatch { Fill, Copy, Clear, Restore, ChangeYear };
struct AppointBatchRequest {
  AppointBatch Kind = AppointBatch::Fill;
  AppointFillMode Mode = AppointFillMode::Lose;
  AppointPeriod Period;
  std::string OldYear, NewYear;
};
// A request of that kind with nothing else set.
AppointBatchRequest AppointBatchOf(AppointBatch kind);

// Runs the batch over every row of the open firm cursor, in table order,
// without asking: each changed row is posted, and a row whose post fails is
// cancelled while the run goes on. The first row is current afterwards.
void RunAppointBatch(DataSet& firms, const AppointBatchRequest& request);

// Fills the empty register numbers of every firm from its numbers in force,
// in one transaction; the firms whose number could not be stored are told
// one by one and keep theirs. Returns how many were filled.
int FillRegisterNumbers(DataSet& firms, bool sea, bool air);

}  // namespace vyr
