/*
 * Finds the date and request code for each kind of code data, and reads a paper size from INI
 * text. GetCodeUpdateStamp takes its dates from the main database through FirstDate, from an INI
 * file through OtherCodesDate, or from fixed texts. Database errors count as no date, so it gives
 * an answer for them too.
 */
#include "common/updates/CodeUpdateStamp.h"

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

constexpr const char* kStampPattern = "eee/mm/dd";

// The date of the first row of a one-parameter query; 0 when none.
TDateTime FirstDate(const std::string& sql, const std::string& param, const std::string& value) {
  try {
    Query query(MainDatabaseName());
    query.SetSQL(sql);
    query.ParamByName(param).SetAsString(value);
    query.Open();
    if (!query.IsEmpty()) return query.Fields(0).AsDateTime();
  } catch (const DbError&) {
  }
  return 0;
}

// The date of NewCodeDate.INI ("CodeDate=yyyy/mm/dd" on its second line);
// a missing file is written with today.
TDateTime OtherCodesDate() {
  const std::string file = AddPathBackslash(Global.BaseDatabasePath) + "NewCodeDate.INI";
  const TDateTime today = Today();
  std::vector<std::string> lines;
  if (LocalFileExists(file)) {
    TDateTime date = 0;
    // "CodeDate=" is nine characters long, so the date starts at position 9: "CodeDate=2003/05/01"
    // gives "2003/05/01". A line of nine characters or fewer has no date.
    if (LoadTextLines(file, lines) && lines.size() >= 2 && lines[1].size() > 9 &&
        ParseDateText(std::string_view(lines[1]).substr(9), date)) {
      return date;
    }
    // A file that exists but gives no date is answered with today and is not rewritten.
    return today;
  }
  WriteFileAtomically(file, JoinTextLines({"[NewCode]", "CodeDate=" + FormatDateText("yyyy/mm/dd", today)}));
  return today;
}

}  // namespace

void GetCodeUpdateStamp(int kind, std::string& dateText, std::string& requestCode) {
  dateText.clear();
  requestCode.clear();
  switch (kind) {
    case 1: {
      // Descending order puts the newest USD period first, the only row FirstDate reads.
      const TDateTime date =
          FirstDate("Select `SDate` From `CurrPool` Where (`Currency` = :Currency) Order By `SDate` Desc",
                    "Currency", "USD");
      if (date != 0) dateText = FormatDateText(kStampPattern, date);
      requestCode = "/GR3";
      break;
    }
    case 2:
    case 6: {
      // The tariff table holds its own date in the row with the code "0000VerDate".
      const TDateTime date =
          FirstDate("Select `StartDate` From `CCCode` Where (`CCCode` = :Code)", "Code", "0000VerDate");
      // Without that row a fixed early date is sent, whereas kind 1 leaves the text empty.
      dateText = date != 0 ? FormatDateText(kStampPattern, date) : "90/01/01";
      requestCode = "/GC3";
      break;
    }
    case 3:
      dateText = "88/10/01";
      requestCode = "/ZIP";
      break;
    case 4: requestCode = "/UP3"; break;
    case 5:
      dateText = FormatDateText(kStampPattern, OtherCodesDate());
      requestCode = "/NC0";
      break;
    default: break;
  }
}

// The defaults are set first, so both results have a value whatever the text holds. Keys count
// only below the [PaperSize] line and until the next line starting with a bracket, in any letter
// case.
void ReadFileRepPaperSize(const std::string& iniText, double& width, double& height) {
  width = 210;
  height = 297;
  bool inSection = false;
  for (const std::string& raw : SplitTextLines(iniText)) {
    const std::string line = Trim(raw);
    if (line.starts_with("[")) {
      inSection = Big5UpperCase(line) == "[PAPERSIZE]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSection || equals == std::string::npos) continue;
    const std::string key = Big5UpperCase(Trim(std::string_view(line).substr(0, equals)));
    const std::string value = Trim(std::string_view(line).substr(equals + 1));
    // An unreadable number keeps the value so far: "Width=abc" leaves 210. Of two readable lines
    // the later one wins.
    if (key == "WIDTH") width = TextToFloatOrDefault(value, width);
    if (key == "HEIGHT") height = TextToFloatOrDefault(value, height);
  }
}

}  // namespace vyr
