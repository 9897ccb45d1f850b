#include "edi/etrade/checks/X101Check.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "common/declaration/Validators.h"
#include "common/text/Wording.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The trimmed part of a fixed-column manufacturer line (columns 1-based).
std::string ManufacturerColumn(const std::string& line, std::size_t from, std::size_t length) {
  if (line.size() < from) return {};
  return Trim(line.substr(from - 1, length));
}

// Key numbers of the text fields whose over-long values are only warned;
// every other key fails when too long.
bool IsLenientX101Key(const std::string& key) {
  const int n = std::atoi(key.c_str() + std::min<std::size_t>(4, key.size()));
  return (n >= 40 && n <= 55) || (n >= 65 && n <= 105) || n == 115 || (n >= 170 && n <= 185) ||
         (n >= 195 && n <= 208) || n == 215 || n == 220 || n == 225 || n == 402 || n == 404 || n == 250 ||
         n == 255 || n == 290;
}

class X101Rules {
 public:
  X101Rules(FieldMapCheck& check, CheckMemo& memo, const X101CheckOptions& options)
      : check_(check), memo_(memo), options_(options) {}

  void Run() {
    HeaderRules();
    if (!KindIs({"08", "17"})) ManufacturerRules();
    ItemRules();
  }

 private:
  // Checks the key by its map row and keeps its first value line.
  bool Check(const std::string& key) {
    const bool passed = check_.CheckField(key, !IsLenientX101Key(key));
    const auto& lines = check_.Record.ValueLines;
    value_ = lines.empty() ? std::string() : Trim(lines.front());
    return passed;
  }
  void Error(const std::string& message, const std::string& value) {
    memo_.AddCheckLine(true, message, -1, value);
  }
  void Warn(const std::string& message, const std::string& value) {
    memo_.AddCheckLine(false, message, -1, value);
  }
  // A key the field map does not place cannot be filled, so it is not
  // asked for.
  void Require(const std::string& prefix) {
    if (value_.empty() && check_.Record.VYRNo > 0) Error(prefix + "此欄不可空白。"_b5, value_);
  }
  bool KindIs(std::initializer_list<const char*> kinds) const {
    return std::any_of(kinds.begin(), kinds.end(), [this](const char* kind) { return kind_ == kind; });
  }
  static int Count(const std::string& value) {
    try {
      return std::stoi(value);
    } catch (...) {
      return 0;
    }
  }

  void HeaderRules() {
    Check("X101005");
    if (Check("X101015")) kind_ = value_;
    check_.CertType = kind_;
    if (kind_ == "04") Error("[產證類別] 04 已停止使用 !"_b5, "");
    Check("X101010");
    Check("X101012");
    type_ = value_;
    if (Check("X101016") && kind_ == "15" && value_ != "Y") Error("ECFA 產證僅能放行前申請 !"_b5, value_);
    Check("X101017");
    special_ = value_;
    NumberRules();
    OldCertificateRules();
    CountRules();
    PairRules("X101040", "X101045", "出口人的中英文名稱"_b5,
              "[產證類別]為 15(ECFA) 時，必須填出口人的中文名稱。"_b5);
    ContactRules();
  }

  void NumberRules() {
    if (!Check("X101013")) return;
    const bool yesNo = value_ == "Y" || value_ == "N";
    const bool changed = type_ == "04" || (!options_.FR16 && type_ == "05");
    if (changed && !yesNo) {
      Error("申請換發或遺失補發時，是否須換新產證號碼 ?||只能填入 Y：換號 或 N：不換號。"_b5, value_);
    } else if (changed && kind_ == "15" && value_ != "N") {
      Error("ECFA 產證僅能申請同號換發"_b5, value_);
    } else if (!options_.FR16 && type_ == "05" && value_ != "N") {
      Error("遺失補發時，此項次只可填入 N。"_b5, value_);
    }
    if (type_ == "02" && !value_.empty()) Error("新申請產證時，此項次不需要填入資料。"_b5, value_);
  }

  void OldCertificateRules() {
    if (!Check("X101014")) return;
    if ((type_ == "04" || type_ == "05") && value_.empty())
      Error(
          (type_ == "04" ? "換發"_b5 : "補發"_b5) + "時必須提供原核准的產證編號。||舊產證編號不可為空白。"_b5,
          "");
    if (type_ == "02" && !value_.empty()) Error("新申請產證時，舊產證編號不需要填入。"_b5, value_);
  }

  void CountRules() {
    Check("X101030");
    const int originals = Count(value_);
    if (originals < 1) {
      Error("申請正本份數須大於 0 !"_b5, value_);
    } else if (kind_ == "15" && originals > 1) {
      Error("[產證類別]為 15(ECFA) 時，正本僅能申請 1 份。"_b5, value_);
    } else if (kind_ != "15" && originals > 5 && special_ == "N") {
      Warn("申請正本份數 5 份以上須專案申請。"_b5, value_);
    }
    Check("X101035");
    const int copies = Count(value_);
    if (copies < 1) Warn("沒有輸入申請副本份數，請檢查是否正確 !"_b5, value_);
    if (copies > 10 && special_ == "N") Warn("申請副本份數 10 份以上須專案申請。"_b5, value_);
  }

  // A Chinese and an English value of which one must be given (both before
  // the rule date of 2012 forbids both); ECFA needs the Chinese one.
  void PairRules(const std::string& chineseKey, const std::string& englishKey, const std::string& what,
                 const std::string& ecfaMessage) {
    if (!Check(chineseKey)) return;
    const std::string chinese = value_;
    if (!Check(englishKey)) return;
    const std::string english = value_;
    if (kind_ == "15") {
      if (chinese.empty()) Error(ecfaMessage, chinese);
    } else if (chinese.empty() && english.empty()) {
      Error(what + "不可皆空白，"_b5 + (options_.FR16 ? "至少擇一填入。"_b5 : "必須二擇一填入。"_b5), "");
    } else if (!options_.FR16 && !chinese.empty() && !english.empty()) {
      Error(what + "不可皆填，只可二擇一填入。"_b5, english);
    }
  }

  void ContactRules() {
    static const std::pair<const char*, const char*> prefixes[] = {
        {"09", "台巴"}, {"11", "台瓜"}, {"12", "輸秘"}, {"13", "台尼"}, {"14", "台薩宏"}, {"15", "ECFA "}};
    std::string prefix;
    for (const auto& [kind, text] : prefixes)
      if (kind_ == kind) prefix = Utf8ToBig5(text);
    Check("X101065");
    if (!prefix.empty() && value_.empty()) Error(prefix + "產證的出口人電話號碼為必填 !"_b5, "");
    Check("X101070");
    const std::string fax = value_;
    if (!prefix.empty() && kind_ != "12" && fax.empty())
      Error(prefix + "產證的出口人傳真號碼為必填 !"_b5, "");
    const std::string mail = Check("X101075") ? value_ : std::string();
    if (kind_ == "15" && mail.empty()) Error("ECFA 產證的出口人 EMail 為必填 !"_b5, mail);
    if (kind_ == "12" && fax.empty() && mail.empty())
      Error("輸秘產證的出口人傳真與EMail，須擇一填入 !"_b5, "");
  }

  void ManufacturerRules() {
    if (!Check("X101120") || check_.Record.ValueLines.empty()) {
      Error("[產證類別]為 "_b5 + kind_ + " 時，製造商資料不可空白。"_b5, value_);
    }
    const std::vector<std::string> lines = check_.Record.ValueLines;
    for (const std::string& line : lines) ManufacturerLine(line);
    Check("X101165");
    const std::vector<std::string>& marks = check_.Record.ValueLines;
    const auto main =
        std::count_if(marks.begin(), marks.end(), [](const std::string& m) { return Trim(m) == "Y"; });
    if (main == 0) Error("必須要有一家主要製造商。"_b5, marks.empty() ? std::string() : marks.back());
    if (main > 1) Error("主要製造商僅能唯一。"_b5, "Y");
  }

  void ManufacturerLine(const std::string& line) {
    const std::string english = ManufacturerColumn(line, 1, 220),
                      chinese = ManufacturerColumn(line, 222, 220);
    if (english.empty() && chinese.empty()) {
      Error("製造商的中英文名稱，"_b5 + (options_.FR16 ? "必須至少擇一填入。"_b5 : "必須二者擇一填入。"_b5),
            "(二者皆為空白)"_b5);
    } else if (!options_.FR16 && !english.empty() && !chinese.empty()) {
      Error("製造商的中英文名稱，"_b5 + "必須二者擇一填入。"_b5, "(二者皆有資料)"_b5);
    } else if (chinese.empty() && (kind_ == "01" || kind_ == "15")) {
      const bool ecfa = kind_ == "15";
      memo_.AddCheckLine(ecfa,
                         ecfa ? "[產證類別]為 15(ECFA) 時，製造商中文名稱必填。"_b5
                              : "[產證類別]為 01(一般產證) 時，製造商中文名稱必填。"_b5,
                         -1, english);
    }
    const std::string code = ManufacturerColumn(line, 885, 50);
    if (code.empty()) {
      Error("製造商的工廠登記編號必填。"_b5, english.empty() ? chinese : english);
      return;
    }
    manufacturers_.push_back(code);
    if (kind_ != "01") return;
    if (code == "123" || code == "456") {
      Warn(
          "製造商工廠登記編號不再接受填寫 123 或 456。||無工廠登記編號者請輸入 #統一編號、身分證字號||或護照號碼。"_b5,
          code);
    } else if (code[0] == '#') {
      if (!CheckBusinessIDNo(code.substr(1))) Warn("此統一編號不符合統一編號編碼規則 !"_b5, code);
    } else if (CheckBusinessIDNo(code)) {
      Warn("此製造商工廠登記編號可能是統一編號。||必須在統一編號前加 # 字(ex:#"_b5 + code + ")。"_b5, code);
    }
  }

  void ItemRules() {
    int lineIndex = -1;
    const std::string ref = check_.FindFieldRef("X101275", lineIndex);
    const std::string itemField = "F" + ref.substr(std::min<std::size_t>(1, ref.size()));
    const std::string table = check_.FieldTableName("X101275");
    int items = 0;
    if (check_.PrepareItemTable(itemField, table, "X101") == 0) {
      for (check_.NextItemBlock(); check_.BlockFirst != -1; check_.NextItemBlock()) {
        ++items;
        ItemBlock();
        if (!check_.MovePastBlock()) break;
      }
    }
    check_.ReleaseItemTable(itemField);
    memo_.CurrentItemNo.clear();
    if (items == 0) {
      check_.Record.CName = "表身貨品明細"_b5;
      memo_.Field.CName = check_.Record.CName;
      Error("表身沒有貨品明細 !"_b5, "");
    }
    if (kind_ == "15" && items > 20) Error("申請 ECFA 產證時，表身至多只能填寫 20 項 !"_b5, "");
  }

  void ItemBlock() {
    Check("X101272");
    if (kind_ == "12") Require("[產證類別]為 12 時，"_b5);
    if (!value_.empty()) check_.CheckDeclItemNo(value_);
    Check("X101275");
    const std::string sequence = value_;
    if (kind_ == "15" && check_.BlockFirst < check_.BlockItem)
      Error("[產證類別]為 15(ECFA) 時，不可以有大品名 !"_b5, "第 "_b5 + sequence + " 項"_b5);
    if (Check("X101285") && !value_.empty() && !manufacturers_.empty() &&
        std::find(manufacturers_.begin(), manufacturers_.end(), value_) == manufacturers_.end())
      Error("表身明細的製造商必須是表頭尾製造商的其中之一。"_b5, value_);
    if (Check("X101315") && value_.empty() && check_.BlockFirst == check_.BlockItem)
      Error("數量欄必須要有數量。"_b5, value_);
    CriterionRule();
  }

  // The preferential criterion must be a whole member of the kind's list.
  void CriterionRule() {
    struct Criteria {
      const char* Kind;
      const char* Members;
      const char* Message;
    };
    static const Criteria criteria[] = {
        {"09", "A/B/C1/C2/C3/C4/D1/D2/D3/", "台巴產證之優惠關稅待遇標準只能是 A/B/C1/C2/C3/C4/D1/D2/D3。"},
        {"11", "A/B/C/D1/D2/D3/", "台瓜產證之優惠關稅待遇標準只能是 A/B/C/D1/D2/D3。"},
        {"13", "A/B/C/D1/D2/D3/", "台尼產證之優惠關稅待遇標準只能是 A/B/C/D1/D2/D3。"},
        {"14", "A/B/C/", "台薩宏產證之優惠關稅待遇標準只能是 A/B/C。"},
        {"15", "WO/WP/PSR/", "ECFA 之優惠關稅待遇標準只能是 WO/WP/PSR。"},
    };
    for (const Criteria& rule : criteria) {
      if (kind_ != rule.Kind) continue;
      if (!Check("X101335")) return;
      if (value_.empty()) {
        Require("[產證類別]為 09/11/13/14/15，"_b5);
      } else if (("/" + std::string(rule.Members)).find("/" + value_ + "/") == std::string::npos) {
        Error(Utf8ToBig5(rule.Message), value_);
      }
      return;
    }
  }

  FieldMapCheck& check_;
  CheckMemo& memo_;
  const X101CheckOptions options_;
  std::string value_, kind_, type_, special_;
  std::vector<std::string> manufacturers_;
};

}  // namespace

bool CheckX101Rules(FieldMapCheck& check, CheckMemo& memo, const X101CheckOptions& options) {
  X101Rules rules(check, memo, options);
  rules.Run();
  int errors = 0, warnings = 0;
  CountMemoFindings(memo.Lines(), errors, warnings);
  return errors == 0;
}

void CountMemoFindings(const std::vector<std::string>& lines, int& errors, int& warnings) {
  const std::string error = LocalizeWording("[錯誤]"_b5), warning = LocalizeWording("[警告]"_b5);
  errors = warnings = 0;
  for (const std::string& line : lines) {
    if (line.rfind(error, 0) == 0) ++errors;
    if (line.rfind(warning, 0) == 0) ++warnings;
  }
}

}  // namespace vyr
