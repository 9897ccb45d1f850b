// Loading house air waybills into the open air manifest: the registered data
// files created since a date whose MAWB number is the manifest's are found,
// sorted by their HAWB numbers, and each contributes one numbered block of
// body rows and lines of header fields, as the HAWB table maps them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {
class DataSet;
}

namespace vyr::exchange {

// A body field's definition (CB22D) as the loading formats by it; a field
// without a definition takes these defaults.
struct HawbFieldDefinition {
  int FieldLength = 15;
  int UnitLength = 4;
  int Decimal = 2;
  std::string UnitPosition = "R";
  std::string DefaultUnit;
  std::string Attribute = "X";
};

// The definition of body field number fieldNo of the body type in CB22D of
// the work folder; the defaults when it has none.
HawbFieldDefinition LoadHawbFieldDefinition(const std::string& folder, const std::string& bodyType,
                                            int fieldNo);

// A value formatted for its field: quantities of attribute "R" and "m" by
// the decimals (a leading sign kept), alignment by the attribute (marks of
// the unaligned-marks field left as they stand), and the unit behind the
// number; a value that cannot fit reads "nil".
std::string FormatHawbValue(const std::string& value, const HawbFieldDefinition& definition, bool marksField);

// The entry of the match list: the HAWB number (or "沒有HAWB號碼") padded or
// cut to 12 characters, " : " and the data file.
std::string HawbListEntry(const std::string& hawb, const std::string& path);
// The data file of a list entry.
std::string HawbListEntryFile(const std::string& entry);

struct HawbLoadRequest {
  std::string Mawb;
  TDateTime Since = 0;
  bool EmptyBody = true;     // 先清空表身資料再轉入
  bool EmptyEntries = true;  // 先清空相關項次資料再轉入
  std::string BodyUsage = "I";
  std::string Target;  // the manifest's work folder (empty: WorkDataPath)
  std::string Source;  // the work folder for each house file (empty: WorkSourcePath)
};

struct HawbLoadResult {
  std::vector<std::string> Matches;  // the sorted list entries
  int Blocks = 0;                    // house files that wrote body rows
  bool Saved = false;                // the manifest was saved
};

// The search and the load of the form's run. A MAWB number not of exactly 12
// characters is refused ("MAWB 的號碼錯誤 !") before anything is searched.
// The body is emptied only when some house file matched. status shows each
// step's text.
HawbLoadResult LoadHouseWaybills(const HawbLoadRequest& request,
                                 const std::function<void(const std::string&)>& status = {});

// The rows of the HAWB table as (source, target) pairs, in key order.
std::vector<std::pair<int, int>> ReadHawbPairs();

// The HAWB table as the form opens it: its pairs when it could be read, or
// the message that says why not ("HAWB 資料庫不存在 !" for a database
// without the table, "HAWB 資料庫開啟發生錯誤 !" for one it cannot read).
struct HawbMapOpening {
  bool Open = false;
  std::vector<std::pair<int, int>> Pairs;
  std::string Problem;
};
HawbMapOpening OpenHawbMap();
// Replaces the rows of the HAWB table, in one transaction. A pair with a 0 is
// refused with "HAWB 來源項次 及 Manifest 欄位不可為 0.", a pair given twice
// with the key-violation message; the table is then left as it was.
bool StoreHawbPairs(const std::vector<std::pair<int, int>>& pairs);

}  // namespace vyr::exchange
