// The tariff files of the customs authority as tariff records: the text file
// and the media file read column by column, and the rows of table CCCode
// those records make (one per code and period, in key order).
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// The open end of a period while a file is read; stored as no end date.
TDateTime TariffOpenEnd();

// The rates a tariff file gives, in the order of kTariffRateFields.
enum TariffRate {
  NormalQty,
  NormalPrice,
  SpecialQty,
  SpecialPrice,
  FloatNormalQty,
  FloatNormalPrice,
  FloatSpecialQty,
  FloatSpecialPrice,
  TariffRateCount
};
extern const std::array<const char*, TariffRateCount> kTariffRateFields;

struct TariffRecord {
  std::string CCCode;
  // 0 = none; TariffOpenEnd() = open.
  TDateTime StartDate = 0, EndDate = 0, FloatStartDate = 0, FloatEndDate = 0;
  std::string QUnit, SQUnit, SWUnit, Mode;
  std::array<double, TariffRateCount> Rates{-1, -1, -1, -1, -1, -1, -1, -1};  // -1 = absent
  std::array<std::string, 6> ImportControls, ExportControls;
};

// A data line of the tariff text file (after the "===========" line). False
// for a line whose code column is no 11-character code (a heading).
bool ParseTariffTextLine(const std::string& line, TariffRecord& record);
// A line of the media file (trimmed first); false when it holds no code.
bool ParseTariffMediaLine(const std::string& line, TariffRecord& record);

// A media record: one line, or consecutive lines that agree in the code and
// from column 28 on, merged into one period from the first line's start to
// the last line's end.
struct MediaRecordText {
  std::string Text;
  int FirstLine = 0;  // 1-based
};
std::vector<MediaRecordText> MergeMediaLines(const std::vector<std::string>& lines);

// The rows of CCCode an import builds, by code and start date.
class TariffRowSet {
 public:
  // Writes a record as a row of its code and start date (replacing one);
  // in history mode a start date inside an earlier period of the code moves
  // to the day after that period. False for a record without a start date.
  bool Write(TariffRecord record, bool history);
  bool Has(const std::string& code) const;
  // Every period of a code but its last ends the day before the next starts.
  void ClosePeriods();
  // Removes the periods that ended before the day.
  void DropEndedBefore(TDateTime day);
  const std::map<std::pair<std::string, long>, TariffRecord>& Rows() const { return rows_; }
  std::size_t Size() const { return rows_.size(); }

 private:
  std::map<std::pair<std::string, long>, TariffRecord> rows_;
};

// The personal-baggage row the text import adds when the file lacks it.
TariffRecord BaggageTariffRecord();

}  // namespace vyr
