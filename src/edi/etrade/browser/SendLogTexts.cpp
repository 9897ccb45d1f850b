/*
 * Translates the stored codes of a send log row into the Big5 texts shown to the user. The
 * functions keep no state between calls and depend only on their arguments. The result and the
 * description functions work as a pair: on an X101 row a refusal text goes to the result and is
 * blanked in the description, unless the sort order needs it there.
 */
#include "edi/etrade/browser/SendLogTexts.h"

#include "edi/etrade/browser/SendLogQuery.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string SendLogResultText(const SendLogRow& row) {
  if (row.Result == "Y" || (row.Result == "0" && row.XMode == "X201")) return "核准"_b5;
  if (row.Result == "N" && row.XMode == "X101") {
    if (row.Description.empty()) return "不合格"_b5;
    static const std::string accepted = "受理"_b5;
    if (Big5Find(row.Description, accepted) != std::string::npos) return accepted;
    return row.Description;
  }
  return {};
}

std::string SendLogCompareText(const std::string& compare) {
  if (compare == "Y") return "相符"_b5;
  if (compare == "N") return "不符"_b5;
  return {};
}

std::string SendLogSendStrText(const std::string& xmode, const std::string& sendStr) {
  if (xmode == "X101") {
    if (sendStr == "02" || sendStr == "9") return "新申請"_b5;
    if (sendStr == "04") return "換發"_b5;
    if (sendStr == "05") return "補發"_b5;
    return sendStr;
  }
  // The single window's certificate application numbers its kinds otherwise.
  if (xmode == "N101") {
    if (sendStr == "9") return "新申請"_b5;
    if (sendStr == "18") return "換發"_b5;
    if (sendStr == "17") return "補發"_b5;
    return sendStr;
  }
  // The column keeps the latest kinds; only a last single-byte character is one.
  if (sendStr.empty() || !IsBig5CharBoundary(sendStr, sendStr.size() - 1)) return sendStr;
  // The test above must come first: back() is undefined on an empty string, and the second byte of
  // a Big5 character can equal 'P' (0x50). With the test passed, a stored "04" ends in '4' and
  // gives "補正".
  switch (sendStr.back()) {
    case '0': return "修正"_b5;
    case '4': return "補正"_b5;
    case '5': return "更正"_b5;
    case '9': return "新增"_b5;
    case 'P': return "印單"_b5;
    case '1': return xmode == "保險"_b5 || xmode == "Halvar" ? "申請"_b5 : "刪除"_b5;
    default: return sendStr;
  }
}

std::string SendLogDescriptionText(const SendLogRow& row, bool sortedByDescription) {
  if (row.XMode == "X101" && !sortedByDescription &&
      (row.Description == "取消"_b5 || row.Description == "不合格"_b5))
    return {};
  return row.Description;
}

std::string SendLogPlatformText(const std::string& vanId) {
  static const struct {
    const char* Id;
    const char* Name;
  } kPlatforms[] = {{"1", "關貿"}, {"2", "汎宇"}, {"3", "園區"}, {"4", "保單"}, {"5", "SBIR"}, {"6", "XTRL"}};
  // The table holds UTF-8 names, so the one that matches is converted to Big5 here like the other
  // texts.
  for (const auto& platform : kPlatforms)
    if (vanId == platform.Id) return Utf8ToBig5(platform.Name);
  return vanId;
}

}  // namespace vyr
