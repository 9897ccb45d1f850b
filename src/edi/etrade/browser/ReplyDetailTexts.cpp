/*
 * Gives the words shown beside the codes of a reply. Most functions map a code to a fixed Big5
 * word; LookupCodeText instead asks the database, first for the row of the kind and then for any
 * row of the code. Its table name must be in kReplyCodeTables, since the name is put into the
 * statement as text.
 */
#include "edi/etrade/browser/ReplyDetailTexts.h"

#include <algorithm>
#include <iterator>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The code tables the reply views join; only these are looked up, so no
// other name reaches the statement.
constexpr const char* kReplyCodeTables[] = {
    "X101_2", "X102_2", "X201_3", "X201_4", "X201_5", "X202_3",    "X202_4",    "X301_1",
    "X302_2", "X401_1", "X401_2", "X401_5", "X402_4", "X402_5",    "X5ID_6",    "X601_1",
    "X602_2", "X802_6", "X901_3", "X901_4", "X901_5", "X901_6",    "X901_7",    "X902_3",
    "X902_4", "X902_5", "X902_6", "X902_8", "VYR47",  "XGlobal_1", "XGlobal_3", "XGlobal_6",
};

// Exact, case-sensitive comparison: a new code table must be added to the list above before
// LookupCodeText will read it.
bool IsReplyCodeTable(const std::string& table) {
  return std::any_of(std::begin(kReplyCodeTables), std::end(kReplyCodeTables),
                     [&table](const char* name) { return table == name; });
}

// The first row's text; false when the statement fails or finds no row.
bool FirstCodeText(Query& query, std::string& text) {
  try {
    query.Open();
    if (query.IsEmpty()) return false;
    // With neither column present the text is empty but the row still counts as found.
    Field* description = query.FindField("Description");
    if (!description) description = query.FindField("CName");
    text = description ? description->AsString() : std::string();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

std::string CertificateResultWord(const std::string& result) {
  return result == "Y" ? "合格"_b5 : "不合格"_b5;
}

std::string InspectionResultWord(const std::string& result) {
  return result == "Y" ? "合格/同意"_b5 : "不合格/不同意"_b5;
}

std::string SamplingPeriodWord(const std::string& period) {
  if (period == "A") return "上午"_b5;
  if (period == "P") return "下午"_b5;
  return {};
}

std::string CrossCheckPlatformText(const std::string& vanId) {
  if (vanId == "1") return "關貿網路股份有限公司"_b5;
  if (vanId == "2") return "汎宇電商股份有限公司"_b5;
  // An unlisted platform keeps its number visible: "7" gives "通關網路業者 (7)".
  return "通關網路業者 ("_b5 + vanId + ")";
}

std::string CrossCheckFunctionWord(const std::string& function) {
  if (function == "1") return "刪除"_b5;
  if (function == "5") return "更正"_b5;
  if (function == "9") return "新增"_b5;
  return "不明"_b5;
}

std::string CrossCheckTransportWord(const std::string& vesselFlight) {
  if (vesselFlight == "1") return "空運"_b5;
  if (vesselFlight == "2") return "海運"_b5;
  return "不明"_b5;
}

std::string CrossCheckDirectionWord(const std::string& importExport) {
  if (importExport == "1") return "進口"_b5;
  if (importExport == "2") return "出口"_b5;
  return "不明"_b5;
}

std::string CrossCheckCertificateNote(const std::string& certificateId) {
  return certificateId == "Y" ? "已臨時通關/得先行放行"_b5 : std::string();
}

// Case does not matter for the match: "Id Error" is recognised as "ID ERROR". A type without a
// wording comes back in capitals, not as it was stored.
std::string FormatErrorName(const std::string& errorType) {
  const std::string upper = Big5UpperCase(errorType);
  // A row stored while the column held 10 bytes keeps the name cut short.
  if (upper == "SCHEMA ERROR" || upper == "SCHEMA ERR") return "訊息驗證錯誤"_b5;
  if (upper == "ID ERROR") return "資料ID資料欄位錯誤"_b5;
  return upper;
}

// Both queries are built without a database name, so the code tables do not follow the database
// the reply itself is read from.
std::string LookupCodeText(const std::string& table, const std::string& kind, const std::string& code) {
  if (!IsReplyCodeTable(table)) return {};
  std::string text;
  Query byKind;
  byKind.SetSQL("Select * From `" + table + "` Where `XMode` = :Kind and `Code` = :Code");
  byKind.ParamByName("Kind").SetAsString(kind);
  byKind.ParamByName("Code").SetAsString(code);
  // A row of the kind ends the search even when its text is empty. No such row, or a failed
  // statement, leads on to the search by code alone.
  if (FirstCodeText(byKind, text)) return text;
  // No order is given, so where several kinds share the code, whichever row the database returns
  // first supplies the text.
  Query byCode;
  byCode.SetSQL("Select * From `" + table + "` Where `Code` = :Code");
  byCode.ParamByName("Code").SetAsString(code);
  return FirstCodeText(byCode, text) ? text : std::string();
}

std::string FeeNoticeStatusWord(const std::string& currentCode) {
  // These words are kept as UTF-8 and converted to Big5 when one is returned.
  static const std::pair<const char*, const char*> words[] = {{"A", "申請"}, {"B", "受理"}, {"C", "補件"},
                                                              {"D", "補正"}, {"M", "收費"}, {"Q", "檢疫"},
                                                              {"X", "註銷"}};
  for (const auto& [code, word] : words)
    if (currentCode == code) return Utf8ToBig5(word);
  return {};
}

}  // namespace vyr
