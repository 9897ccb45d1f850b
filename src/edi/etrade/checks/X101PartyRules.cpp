// The certificate-of-origin rules of the manufacturers, the importer, the
// destination, the remarks and the export declarations.
#include <algorithm>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/Validators.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldValidators.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/FieldValueCheck.h"
#include "edi/etrade/checks/X101Rules.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The trimmed part of a fixed-column manufacturer line (columns 1-based).
std::string ManufacturerColumn(const std::string& line, std::size_t from, std::size_t length) {
  // substr throws when its start lies past the end of the line, so a line too short to reach the
  // column gives an empty part instead.
  if (line.size() < from) return {};
  return Trim(line.substr(from - 1, length));
}

// The destinations each free-trade certificate may be issued for.
std::string DestinationsOfKind(const std::string& kind) {
  // A kind missing here has no list, and DestinationRules then accepts whatever destination passes
  // the key's own check.
  static const std::pair<const char*, const char*> kLists[] = {{"09", "PA"}, {"11", "GT"},    {"12", "PE"},
                                                               {"13", "NI"}, {"14", "SV/HN"}, {"15", "CN"}};
  for (const auto& [code, list] : kLists)
    if (kind == code) return list;
  return {};
}

}  // namespace

void X101Rules::ManufacturerRules() {
  // A list that fails its own check counts as empty; without lines there is
  // no main manufacturer to look for either.
  const std::vector<std::string> lines =
      Check("X101120") ? check_.Record.ValueLines : std::vector<std::string>();
  if (lines.empty()) return Error("[產證類別]為 "_b5 + kind_ + " 時，製造商資料不可空白。"_b5, value_);
  for (const std::string& line : lines) ManufacturerLine(line);
  Check("X101165");
  // The reference shows the rows of X101165 just read. Another Check before the counting below
  // would put other rows in their place.
  const std::vector<std::string>& marks = check_.Record.ValueLines;
  const auto main =
      std::count_if(marks.begin(), marks.end(), [](const std::string& m) { return Trim(m) == "Y"; });
  if (main == 0) Error("必須要有一家主要製造商。"_b5, marks.empty() ? std::string() : marks.back());
  if (main > 1) Error("主要製造商僅能唯一。"_b5, "Y");
}

// Cuts one manufacturer out of a line of fixed columns, each field followed by one separating
// column: the English name takes 1 to 220, so the Chinese name starts at 222. Each pair of texts
// is judged first by onePair and then, if that found nothing, by chineseRule, so one pair does not
// get two findings.
void X101Rules::ManufacturerLine(const std::string& line) {
  // One of the Chinese and English texts, both before the 2012 rules
  // forbid; true when the pair has no finding.
  auto onePair = [this](const std::string& what, const std::string& chinese, const std::string& english) {
    const std::string message = what + (options_.FR16 ? "必須至少擇一填入。"_b5 : "必須二者擇一填入。"_b5);
    if (english.empty() && chinese.empty()) {
      Error(message, "(二者皆為空白)"_b5);
      return false;
    }
    if (!options_.FR16 && !english.empty() && !chinese.empty()) {
      Error(message, "(二者皆有資料)"_b5);
      return false;
    }
    return true;
  };
  auto chineseRule = [this](const std::string& chinese, const std::string& shown, const char* general,
                            const char* ecfa) {
    // Kinds 01 and 15 need the Chinese text even where the English one satisfied onePair. The
    // finding is flagged true for 15 and false for 01.
    if (!chinese.empty() || (kind_ != "01" && kind_ != "15")) return;
    const bool isEcfa = kind_ == "15";
    memo_.AddCheckLine(isEcfa, Utf8ToBig5(isEcfa ? ecfa : general), -1, shown);
  };
  const std::string english = ManufacturerColumn(line, 1, 220), chinese = ManufacturerColumn(line, 222, 220);
  if (onePair("製造商的中英文名稱，"_b5, chinese, english))
    chineseRule(chinese, english, "[產證類別]為 01(一般產證) 時，製造商中文名稱必填。",
                "[產證類別]為 15(ECFA) 時，製造商中文名稱必填。");
  // The later findings carry this name so that the user can tell which manufacturer is meant; the
  // Chinese name stands in when there is no English one.
  const std::string shown = english.empty() ? chinese : english;
  const std::string chineseAddress = ManufacturerColumn(line, 443, 220),
                    englishAddress = ManufacturerColumn(line, 664, 220);
  if (onePair("製造商的中英文地址，"_b5, chineseAddress, englishAddress))
    chineseRule(chineseAddress, shown, "[產證類別]為 01(一般產證) 時，製造商中文地址必填。",
                "[產證類別]為 15(ECFA) 時，製造商中文地址必填。");
  if (kind_ == "15") {
    static const struct {
      std::size_t From, Length;
      const char* Message;
    } kContacts[] = {{936, 20, "[產證類別]為 15(ECFA) 時，製造商電話號碼必填。"},
                     {957, 20, "[產證類別]為 15(ECFA) 時，製造商傳真號碼必填。"},
                     {978, 50, "[產證類別]為 15(ECFA) 時，製造商電子郵件必填。"}};
    for (const auto& contact : kContacts)
      if (ManufacturerColumn(line, contact.From, contact.Length).empty())
        Error(Utf8ToBig5(contact.Message), shown);
  }
  const std::string code = ManufacturerColumn(line, 885, 50);
  if (code.empty()) {
    Error("製造商的工廠登記編號必填。"_b5, shown);
    return;
  }
  // The code is kept before the checks of kind 01 below, so a code that draws a warning is in the
  // list as well. Duplicates stay, and a line without a code adds nothing.
  manufacturers_.push_back(code);
  if (kind_ != "01") return;
  if (code == "123" || code == "456") {
    Warn(
        "製造商工廠登記編號不再接受填寫 123 或 456。||無工廠登記編號者請輸入 #統一編號、身分證字號||或護照號碼。"_b5,
        code);
  } else if (code[0] == '#') {
    // The # marks a business number, so only the text after it is checked. Without the #, a code
    // that passes the same check draws the opposite warning: the mark is probably missing.
    if (!CheckBusinessIDNo(code.substr(1))) Warn("此統一編號不符合統一編號編碼規則 !"_b5, code);
  } else if (CheckBusinessIDNo(code)) {
    Warn("此製造商工廠登記編號可能是統一編號。||必須在統一編號前加 # 字(ex:#"_b5 + code + ")。"_b5, code);
  }
}

// Works through the importer's keys one by one. Check leaves the value of its key in value_, and
// Require judges that value, so each Require has to follow the Check of its own key directly.
void X101Rules::ImporterRules() {
  PairRules("X101170", "X101175",
            {"[產證類別]為 15(ECFA) 時，必須填進口人的中文名稱。"_b5, "進口人的中英文名稱不可皆空白，"_b5,
             "進口人的中英文名稱不可皆填，只可二擇一填入。"_b5, "必須二擇一填入。"_b5, false, false});
  PairRules(
      "X101180", "X101185",
      {"[產證類別]為 15(ECFA) 時，必須填進口人的中文地址。"_b5, "輸秘產證進口人的中英文地址不可皆空白，"_b5,
       "進口人的中英文地址不可皆填，只可二擇一填入。"_b5, "必須二擇一填入。"_b5, true, true});
  // The kind is tested first, so for other kinds X101190 is not even checked. X101195 below is
  // checked for every kind, and only the requirement depends on the kind.
  if (KindIs({"09", "11", "13", "14"}) && Check("X101190")) Require("[產證類別]為 09/11/13/14 時，"_b5);
  Check("X101195");
  if (kind_ == "15" || kind_ == "12") Require("[產證類別]為 "_b5 + kind_ + " 時，"_b5);
  std::string faxOrMail;
  for (const char* key : {"X101200", "X101205"}) {
    Check(key);
    // Joining the two values leaves an empty text only when both fax and mail are empty, which is
    // the case kind 12 refuses.
    faxOrMail += value_;
    if (kind_ == "15") Require("[產證類別]為 15 時，"_b5);
  }
  if (kind_ == "12" && faxOrMail.empty()) Error("輸秘產證的進口人傳真與EMail，須擇一填入 !"_b5, "");
  if (kind_ == "15") {
    Check("X101208");
    Require("[產證類別]為 15(ECFA) 時，"_b5);
  }
  Check("X101210");
  if (Check("X101215") && (kind_ == "12" || kind_ == "15")) Require("[產證類別]為 "_b5 + kind_ + " 時，"_b5);
  if (kind_ != "15") {
    if (Check("X101220") && KindIs({"01", "02", "05", "06", "07", "08", "12", "16", "17"}))
      Require("[產證類別]為 "_b5 + kind_ + " 時，"_b5);
    if (Check("X101225") && KindIs({"01", "02", "05", "06", "07", "08", "10", "12", "16", "17"}))
      Require("[產證類別]為 "_b5 + kind_ + " 時，"_b5);
    return;
  }
  // ECFA has keys of its own for these two; older maps keep the shared ones.
  for (const auto& [own, shared] : {std::pair{"X101402", "X101220"}, {"X101404", "X101225"}}) {
    int lineIndex = -1;
    // This lookup is made for its effect on HasRow, which then tells whether the field map places
    // the ECFA key. The chosen key is checked afterwards.
    check_.FindFieldRef(own, lineIndex);
    const bool mapped = HasRow();
    if (Check(mapped ? own : shared)) Require("[產證類別]為 15(ECFA) 時，"_b5);
  }
}

void X101Rules::DestinationRules() {
  if (!(kind_ == "15" && options_.FR16)) {
    // Slashes around both texts make whole entries match. For kind 14 the list becomes /SV/HN/, so
    // HN and SV/HN are found, while S, HN/SV and an empty value are refused.
    const std::string list = DestinationsOfKind(kind_);
    // The value is one country of the list or several in the list's own
    // order ("SV/HN").
    if (Check("X101230") && HasRow() && !list.empty() &&
        Big5Find("/" + list + "/", "/" + value_ + "/") == std::string::npos)
      Error("目的國家與所申請產證可適用的國家("_b5 + list + ")不符 !"_b5, value_);
    Check("X101232");
  }
  if (Check("X101235")) {
    if (KindIs({"02", "08", "16", "17"})) Require("[產證類別]為 "_b5 + kind_ + " 時，"_b5);
    // The length tells a country code from a full name: USA with 3 bytes is refused and PERU with
    // 4 passes. An empty value is refused too.
    if (kind_ == "12" && value_.size() < 4) Error("[產證類別]為 12 時，應使用貨品原產國家的全名 !"_b5, "");
  }
  std::string declarations;
  for (const char* key : {"X101240", "X101245"}) {
    // A value that fails its check is dropped, so it counts as not given in the either-or rule for
    // kinds 08 and 16 below.
    if (!Check(key)) value_.clear();
    declarations += value_;
    if (kind_ == "17") Require("[產證類別]為 17 時，"_b5);
  }
  if ((kind_ == "08" || kind_ == "16") && declarations.empty())
    Error("[產證類別]為 08/16 時，進口報單號碼與原產國產證編號至少擇一填入 !"_b5, "");
  if (Check("X101250")) {
    if (kind_ == "12") Require("[產證類別]為 12 時，"_b5);
    if (!KindIs({"09", "11", "12", "13", "14"})) Forbid("[產證類別]不是 09/11/13/14 時，"_b5);
  }
  for (const char* key : {"X101255", "X101258", "X101260"}) Check(key);
}

void X101Rules::RemarkRules() {
  if (Check("X101265") && HasRow() && kind_ != "15" && value_.empty())
    Warn("注意：找不到 Shipping Marks 的資料。||      如果確實沒有資料要傳，可以忽略此警告。"_b5, value_);
  if (Check("X101270") && kind_ == "12") Require("[產證類別]為 12 時，"_b5);
  if (kind_ == "12") Check("X101266");
  Check("X101268");
  // HasRow speaks of the key checked last, so the answer is saved together with the lines of
  // X101268 before another key is checked.
  const bool remarksMapped = HasRow();
  const std::vector<std::string> remarks = check_.Record.ValueLines;
  // value_ is the first line only, so a remark that starts on a later line still brings the
  // reminder. The rule about the origin criterion further down searches all lines.
  if (value_.empty() && (originals_ == 4 || originals_ == 5))
    Warn("當列印正本份數 4~5 份時，可於此項填寫原因。"_b5, value_);
  if (value_.empty() && copies_ >= 7 && copies_ <= 10)
    Warn("當列印副本份數 7~10 份時，可於此項填寫原因。"_b5, value_);
  const std::string criterion = "原產地認定標準："_b5;
  const bool stated = std::any_of(remarks.begin(), remarks.end(), [&criterion](const std::string& line) {
    return line.find(criterion) != std::string::npos;
  });
  if (kind_ == "01" && remarksMapped && !stated) {
    std::string joined;
    const std::string breakMark = options_.TradeSender ? "" : "||";
    // The mark goes between lines and not before the first, because joined is still empty there.
    // For TradeSender the lines are joined without a mark.
    for (const std::string& line : remarks) joined += (joined.empty() ? "" : breakMark) + line;
    Error("必須填寫 原產地認定標準 !"_b5, joined);
  }
  Check("X101269");
}

void X101Rules::ExportRules() {
  const std::string releaseAfter = [this] {
    Check("X101016");
    return value_;
  }();
  std::string given;
  for (const char* key : {"X101365", "X101370", "X101375"}) {
    Check(key);
    given += value_;
  }
  // value_ still holds the last key of the loop, X101375, so that key must stay last: its value
  // decides whether the declaration lines are checked.
  const bool declared = !value_.empty();
  if (releaseAfter == "N" && kind_ != "17" && given.empty())
    Error(
        "[申請產證選擇] 為 N(放行後)，則 [出口資訊] 為必填。||須填出口之 憑證號碼、報單證明用聯號碼、報單號碼 三者之一。"_b5,
        "");
  if (declared) ExportDeclarationLines();
  if (kind_ == "15") {
    for (const char* key : {"X101333", "X101329"}) {
      int lineIndex = -1;
      // Only a reference that starts with E is checked here; for another one the key is passed
      // over without a finding.
      if (check_.FindFieldRef(key, lineIndex).rfind('E', 0) != 0) continue;
      if (Check(key)) Require("[產證類別]為 15(ECFA) 時，"_b5);
    }
  }
}

// The export declarations, one per line in columns 1 to 14, must name the
// declaration of the data file.
void X101Rules::ExportDeclarationLines() {
  Check("X101380");
  const std::vector<std::string> lines = check_.Record.ValueLines;
  bool anyNumber = false, firstEmpty = lines.empty();
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only the first 14 columns count, so text after them is ignored and a number can be too short
    // but not too long.
    const std::string number = Trim(lines[i].substr(0, 14));
    if (i == 0) firstEmpty = number.empty();
    if (number.size() == 14) {
      anyNumber = true;
      numbers.push_back(number);
      if (check_.Services.DeclNoTables) ValidateDeclNo(memo_, number, *check_.Services.DeclNoTables);
    } else if (!number.empty()) {
      Error("出口報單號碼第 "_b5 + std::to_string(i + 1) + " 行錯誤，長度必須是 14 個字 !"_b5, number);
    }
  }
  // With a blank first line and a full number on the second, this branch reports the first line.
  // If no line holds 14 characters, the next branch reports that the number is missing altogether.
  if (anyNumber && firstEmpty) {
    Error("第一行的報單號碼沒有輸入 !"_b5, "報單號碼沒有輸入"_b5);
  } else if (!anyNumber) {
    Error("報單號碼沒有輸入 !"_b5, "報單號碼沒有輸入"_b5);
  } else {
    // From here numbers holds at least one entry, which numbers.back() below relies on. An entry
    // field of 0 or less means there is none to read, and own stays empty.
    const int declNoEntry = Global.Roles.EntryField("EY39");
    const std::string own = declNoEntry > 0 ? Trim(ReadEntryFieldIn(check_.WorkFolder(), declNoEntry)) : "";
    // A data file that has no declaration number yet is not compared.
    if (!own.empty() && std::find(numbers.begin(), numbers.end(), own) == numbers.end())
      Warn("出口報單號碼與 <"_b5 + std::to_string(declNoEntry) + "> 的報單號碼不相同 !"_b5,
           options_.TradeSender ? numbers.back() : own);
  }
  Check("X101385");
}

}  // namespace vyr
