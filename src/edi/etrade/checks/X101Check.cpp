/*
 * Judges an X101 application section by section and writes each finding to the memo. Check reads
 * one key through the field map and leaves its first line, trimmed, in value_, which Require,
 * Forbid and the comparisons then test. The header comes first because it sets kind_, type_ and
 * special_, which decide the rules that apply afterwards. The verdict is not carried through the
 * methods: CheckX101Rules notes the memo's length, runs the rules and then looks for error lines
 * added since.
 */
#include "edi/etrade/checks/X101Check.h"

#include <algorithm>
#include <cstdlib>

#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/CommissionCheck.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/X101Lookups.h"
#include "edi/etrade/checks/X101Rules.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Key numbers of the text fields whose over-long values are only warned;
// every other key fails when too long.
bool IsLenientX101Key(const std::string& key) {
  // Reads the number behind the four-character prefix: "X101040" gives 40 and is lenient,
  // "X101060" gives 60 and is strict. The min keeps the pointer inside a shorter key, which then
  // reads as 0 and counts as strict.
  const int n = std::atoi(key.c_str() + std::min<std::size_t>(4, key.size()));
  return (n >= 40 && n <= 55) || (n >= 65 && n <= 105) || n == 115 || (n >= 170 && n <= 185) ||
         (n >= 195 && n <= 208) || n == 215 || n == 220 || n == 225 || n == 402 || n == 404 || n == 250 ||
         n == 255 || n == 290;
}

}  // namespace

void X101Rules::Run() {
  HeaderRules();
  // This test is meaningful only after HeaderRules has set kind_.
  if (!KindIs({"08", "17"})) ManufacturerRules();
  ImporterRules();
  DestinationRules();
  RemarkRules();
  ExportRules();
  ItemRules();
}

bool X101Rules::Check(const std::string& key) {
  // value_ is replaced even when the check fails, so a caller that must ignore bad values has to
  // test the result. Each call overwrites the last value; copy it before checking another key if
  // it is still needed.
  const bool passed = check_.CheckField(key, !IsLenientX101Key(key));
  const auto& lines = check_.Record.ValueLines;
  value_ = lines.empty() ? std::string() : Trim(lines.front());
  return passed;
}

void X101Rules::Error(const std::string& message, const std::string& value) {
  // The finding belongs to whatever memo_.Field names at this moment, so it must be raised before
  // another key is checked, or after PointAt. OnceRule passes a row number where -1 stands here.
  memo_.AddCheckLine(true, message, -1, value);
}

void X101Rules::Warn(const std::string& message, const std::string& value) {
  memo_.AddCheckLine(false, message, -1, value);
}

void X101Rules::ErrorAbout(const std::string& caption, const std::string& message, const std::string& value) {
  // For findings about the message as a whole: the field gets a caption but no reference and no
  // row number.
  memo_.Field = CheckedField{"X101", caption, "", 0};
  memo_.AddCheckLine(true, message, -1, value);
}

void X101Rules::PointAt(const std::string& key) {
  int lineIndex = -1;
  // FindFieldRef must run first, since the caption and row number are then taken from the record.
  // Used when a rule over several keys reports on one that is no longer the last checked.
  const std::string ref = check_.FindFieldRef(key, lineIndex);
  memo_.Field = CheckedField{"X101", check_.Record.CName, ref, check_.Record.VYRNo};
}

bool X101Rules::HasRow() const { return check_.Record.VYRNo > 0; }

bool X101Rules::Require(const std::string& prefix) {
  // A blank value gives false even when the key has no row and no error is raised, so callers can
  // chain further tests of the value behind this one.
  if (!value_.empty()) return true;
  if (HasRow()) Error(prefix + "此欄不可空白。"_b5, value_);
  return false;
}

void X101Rules::Forbid(const std::string& prefix) {
  if (!value_.empty()) Error(prefix + "此欄不須填入資料。"_b5, value_);
}

bool X101Rules::KindIs(std::initializer_list<const char*> kinds) const {
  return std::any_of(kinds.begin(), kinds.end(), [this](const char* kind) { return kind_ == kind; });
}

// Reads leading digits, so "12A" gives 12. Blank text, text without a number and a number too
// large for an int all make stoi throw and count as 0.
int X101Rules::Count(const std::string& value) {
  try {
    return std::stoi(value);
  } catch (...) {
    return 0;
  }
}

void X101Rules::HeaderRules() {
  Check("X101005");
  // A certificate kind that fails its own check is not taken over, so the rules for particular
  // kinds do not act on a bad code.
  if (Check("X101015")) kind_ = value_;
  // Handed to the check object so that the caller can read it once the rules are done.
  check_.CertType = kind_;
  if (kind_ == "04") Error("[產證類別] 04 已停止使用 !"_b5, "");
  // Must follow the reading of the kind, because the template file is chosen by it.
  TemplateRules();
  OfficeRules();
  if (!options_.TradeSender) CheckApplicantCommission(memo_, check_.WorkFolder(), "X101", "NX101");
  // The kind of application and the special-project flag count only when
  // their fields pass.
  type_ = Check("X101012") ? value_ : std::string();
  if (Check("X101016") && kind_ == "15" && value_ != "Y") {
    if (options_.TradeSender)
      Warn("ECFA 產證僅能放行前申請 !"_b5, value_);
    else
      Error("ECFA 產證僅能放行前申請 !"_b5, value_);
  }
  special_ = Check("X101017") ? value_ : std::string();
  // This and the next two calls depend on type_ being set above; CountRules also needs special_.
  NumberRules();
  OldCertificateRules();
  FormRules();
  CountRules();
  PairRules("X101040", "X101045",
            {"[產證類別]為 15(ECFA) 時，必須填出口人的中文名稱。"_b5, "出口人的中英文名稱不可皆空白，"_b5,
             "出口人的中英文名稱不可皆填，只可二擇一填入。"_b5, "必須二擇一填入。"_b5, false, false});
  PairRules(
      "X101050", "X101055",
      {"[產證類別]為 15(ECFA) 時，必須填出口人的中文地址。"_b5, "輸秘產證出口人的中英文地址不可皆空白，"_b5,
       "出口人的中英文地址不可皆填，只可二擇一填入。"_b5, "可二擇一填入。"_b5, true, false});
  if (Check("X101060") && KindIs({"09", "11", "13", "14", "15"}))
    Require("[產證類別]為 09/11/13/14/15 時，"_b5);
  ContactRules();
  AgentRules();
}

// A template without a "Version:" line is of the first version, which the
// customs system no longer takes; from 2012 only the FR16 templates are.
void X101Rules::TemplateRules() {
  const std::string file = X101TemplateFile(options_, kind_);
  // A missing template is named as such; its version reads "NF".
  std::string version = "NF";
  if (LocalFileExists(file)) {
    // A file that exists starts as "V1.1", and that stays unless a version is read from it, so a
    // template without one is refused below.
    version = "V1.1";
    ReadTemplateVersion(file, "<X101Application", version);
  } else {
    ErrorAbout("產證 X101 傳輸檔"_b5, "找不到 DTX 檔 !"_b5, file);
  }
  // A missing template gives "NF". Under FR16 that adds a version error to the missing-file error;
  // before FR16 the missing-file error stands alone.
  if (version == "V1.1" || (options_.FR16 && version != "FR16"))
    ErrorAbout("產證 X101 傳輸版本"_b5, "DTX 版本錯誤 !"_b5, version);
}

void X101Rules::OfficeRules() {
  if (!Check("X101010")) return;
  if (!KindIs({"02", "05", "06", "07", "08", "09", "11", "12", "13", "14", "15", "16"})) return;
  std::string office;
  // A blank office counts as one that signs, so no warning about the office's powers is raised for
  // it here.
  const OfficeAnswer answer = value_.empty() ? OfficeAnswer::Signs : OfficeRefusesKind(value_, kind_, office);
  // A code table that cannot be read must not let the rule pass unseen.
  if (answer == OfficeAnswer::Unknown)
    Warn("無法讀取 X101_1 資料表，請自行確認簽發單位是否可以簽發此類產證。"_b5, value_);
  if (answer == OfficeAnswer::Refuses)
    Warn("請確認["_b5 + office + "]||是否可以簽發["_b5 + X101KindName(kind_) + "]。"_b5, value_);
}

void X101Rules::NumberRules() {
  if (!Check("X101013")) return;
  const bool yesNo = value_ == "Y" || value_ == "N";
  // Before FR16 a re-issue (05) must answer Y or N like an exchange (04); from FR16 on it is no
  // longer asked.
  const bool changed = type_ == "04" || (!options_.FR16 && type_ == "05");
  // One error at most comes from this chain. Before FR16, type 05 with a blank stops at the first
  // branch, while "Y" gets past it and is refused by the last, which accepts "N" alone. An ECFA
  // exchange with "Y" stops at the second.
  if (changed && !yesNo) {
    Error("申請換發或遺失補發時，是否須換新產證號碼 ?||只能填入 Y：換號 或 N：不換號。"_b5, value_);
  } else if (changed && kind_ == "15" && value_ != "N") {
    Error("ECFA 產證僅能申請同號換發"_b5, value_);
  } else if (!options_.FR16 && type_ == "05" && value_ != "N") {
    Error("遺失補發時，此項次只可填入 N。"_b5, value_);
  }
  if (type_ == "02" && !value_.empty()) Error("新申請產證時，此項次不需要填入資料。"_b5, value_);
}

void X101Rules::OldCertificateRules() {
  if (!Check("X101014")) return;
  if ((type_ == "04" || type_ == "05") && value_.empty())
    Error((type_ == "04" ? "換發"_b5 : "補發"_b5) + "時必須提供原核准的產證編號。||舊產證編號不可為空白。"_b5,
          "");
  if (type_ == "02" && !value_.empty()) Error("新申請產證時，舊產證編號不需要填入。"_b5, value_);
  // The search needs a number; a blank one has already been reported above.
  if (type_ == "05" && !value_.empty()) LostCertificateSearch(value_);
}

// A lost certificate is issued again from the data of the first
// application: the send log and the backup of the message sent then show
// whether the data can be compared with it.
void X101Rules::LostCertificateSearch(const std::string& oldNumber) {
  // Shared tail of the warnings below, each of which puts its own opening in front.
  const std::string text =
      "原始申請資料，無法比對資料是否經更改。||請自行確認本次遺失補發的資料和原申請時一樣。"_b5;
  // Exactly one hit is the good case and stays silent; none or several are warned, the latter with
  // their count.
  auto report = [&](int found) {
    if (found == 0) Warn("找不到"_b5 + text, oldNumber);
    if (found > 1) Warn("找到 "_b5 + std::to_string(found) + " 筆"_b5 + text, oldNumber);
  };
  std::string msgID;
  const int sends = CountSendsMentioning(options_.SendLogDatabase, oldNumber, msgID);
  // A negative count means the log could not be read, which is kept apart from a log that holds no
  // match.
  if (sends < 0) return Warn("無法讀取 X000Base 資料表，"_b5 + text, oldNumber);
  // msgID identifies the message only when there was one send. With three sends the warning names
  // 3 and the backup folder is not searched.
  if (sends != 1) return report(sends);
  const std::vector<std::string> backups =
      FindX101Backups(AddPathBackslash(options_.DataFolder) + "Backup/", msgID);
  report(static_cast<int>(backups.size()));
  // Set for a single match alone, since with several there is no telling which one to compare
  // against.
  if (backups.size() == 1) backupFile_ = backups.front();
}

void X101Rules::FormRules() {
  if (Check("X101021") && type_ == "04") Require("申請換發產證時，"_b5);
  // A blank is refused here as well, being neither 01 nor 02.
  if (Check("X101020") && kind_ == "15" && value_ != "01" && value_ != "02")
    Error("ECFA 產證只能申請非電子印章式產證(01/02)。"_b5, value_);
  if (Check("X101025") && KindIs({"09", "11", "13", "14", "15"}))
    Require("[產證類別]為 09/11/13/14/15 時，"_b5);
}

void X101Rules::CountRules() {
  Check("X101030");
  // Counted whether or not the field passed its check, so a blank or unreadable number becomes 0
  // and is reported as too few.
  originals_ = Count(value_);
  if (originals_ < 1) {
    Error("申請正本份數須大於 0 !"_b5, value_);
  } else if (kind_ == "15" && originals_ > 1) {
    // Two originals are an error for kind 15. For other kinds 5 pass and 6 are warned, and that
    // only when the special-project flag reads "N"; a flag that failed its check is blank and
    // gives no warning.
    Error("[產證類別]為 15(ECFA) 時，正本僅能申請 1 份。"_b5, value_);
  } else if (kind_ != "15" && originals_ > 5 && special_ == "N") {
    Warn("申請正本份數 5 份以上須專案申請。"_b5, value_);
  }
  Check("X101035");
  copies_ = Count(value_);
  if (copies_ < 1) Warn("沒有輸入申請副本份數，請檢查是否正確 !"_b5, value_);
  if (copies_ > 10 && special_ == "N") Warn("申請副本份數 10 份以上須專案申請。"_b5, value_);
}

// A Chinese and an English value of which one must be given (both before
// the rule date of 2012 forbids both); ECFA needs the Chinese one.
void X101Rules::PairRules(const std::string& chineseKey, const std::string& englishKey,
                          const PairTexts& texts) {
  if (!Check(chineseKey)) return;
  // Kept aside because checking the English key overwrites value_ and the record that HasRow looks
  // at.
  const std::string chinese = value_;
  const bool mapped = HasRow();
  // The pair is judged only when both fields pass and at least one has a row; otherwise a blank
  // says nothing about what was entered.
  if (!Check(englishKey) || !(mapped || HasRow())) return;
  const std::string english = value_;
  const std::string suffix = options_.FR16 ? "至少擇一填入。"_b5 : texts.OldSuffix;
  if (kind_ == "15") {
    if (chinese.empty()) Error(texts.Ecfa, chinese);
  } else if (chinese.empty() && english.empty() && (!texts.OnlyPeruNeedsOne || kind_ == "12")) {
    Error(texts.Empty + suffix, "");
  } else if (!options_.FR16 && !chinese.empty() && !english.empty() &&
             (!texts.OnlyPeruNeedsOne || kind_ != "12")) {
    Error(texts.Both, texts.Valueless ? std::string() : english);
  }
}

void X101Rules::ContactRules() {
  static const std::pair<const char*, const char*> prefixes[] = {
      {"09", "台巴"}, {"11", "台瓜"}, {"12", "輸秘"}, {"13", "台尼"}, {"14", "台薩宏"}, {"15", "ECFA "}};
  // Stays empty for kinds outside the table, which switches off the telephone and fax rules below.
  std::string prefix;
  for (const auto& [kind, text] : prefixes)
    if (kind_ == kind) prefix = Utf8ToBig5(text);
  Check("X101065");
  if (!prefix.empty() && value_.empty()) Error(prefix + "產證的出口人電話號碼為必填 !"_b5, "");
  Check("X101070");
  const std::string fax = value_;
  // Kind 12 is left out because it may give an e-mail address instead; the last rule asks it for
  // one of the two. An address that fails its check counts as blank there.
  if (!prefix.empty() && kind_ != "12" && fax.empty()) Error(prefix + "產證的出口人傳真號碼為必填 !"_b5, "");
  const std::string mail = Check("X101075") ? value_ : std::string();
  if (kind_ == "15" && mail.empty()) Error("ECFA 產證的出口人 EMail 為必填 !"_b5, mail);
  if (kind_ == "12" && fax.empty() && mail.empty()) Error("輸秘產證的出口人傳真與EMail，須擇一填入 !"_b5, "");
}

// The agent is named whole or not at all; without one there is no
// telephone to give.
void X101Rules::AgentRules() {
  for (const char* key : {"X101080", "X101085", "X101090", "X101095"}) Check(key);
  static const char* const kAgentKeys[] = {"X101100", "X101105", "X101110"};
  int given = 0;
  for (const char* key : kAgentKeys) {
    Check(key);
    if (!value_.empty()) ++given;
  }
  if (given == 1 || given == 2) {
    // With one or two of the three given, the keys are checked again so that value_ and the memo's
    // field belong to the key on which Require reports.
    for (const char* key : kAgentKeys) {
      Check(key);
      Require("代理人名稱、地址及辨識碼皆要填入，"_b5);
    }
  }
  Check("X101115");
  if (given == 0 && !value_.empty()) Error("代理人電話號碼不需要填入。"_b5, value_);
}

bool CheckX101Rules(FieldMapCheck& check, CheckMemo& memo, const X101CheckOptions& options,
                    std::string* backupFile) {
  // Taken before the run, so errors already in the memo from another kind do not fail this one.
  const std::size_t first = memo.Lines().size();
  X101Rules rules(check, memo, options);
  rules.Run();
  if (backupFile) *backupFile = rules.BackupFile();
  return NoErrorsSince(memo, first);
}

bool NoErrorsSince(const CheckMemo& memo, std::size_t first) {
  const auto& lines = memo.Lines();
  int errors = 0, warnings = 0;
  // The start is capped at the number of lines, so a position past the end gives an empty range
  // and no errors instead of an invalid iterator.
  CountMemoFindings({lines.begin() + static_cast<std::ptrdiff_t>(std::min(first, lines.size())), lines.end()},
                    errors, warnings);
  return errors == 0;
}

void CountMemoFindings(const std::vector<std::string>& lines, int& errors, int& warnings) {
  // Lines are told apart by their opening tag, so these tags must go through the same wording as
  // the memo's lines. A line that has neither tag at its very start is not counted.
  const std::string error = LocalizeWording("[錯誤]"_b5), warning = LocalizeWording("[警告]"_b5);
  errors = warnings = 0;
  for (const std::string& line : lines) {
    if (line.rfind(error, 0) == 0) ++errors;
    if (line.rfind(warning, 0) == 0) ++warnings;
  }
}

}  // namespace vyr
