/*
 * Walks the keys of an insurance proposal in a fixed order, checks each against its field-map row
 * and then applies the rules that tie keys together. Each key's value and result are remembered,
 * and the rule hooked to a later key reads them from there. The ids of the insured and the broker
 * are classified when their keys come up, and that class steers the later rules on responsible
 * person, sex and birth date. Findings go to the caller's memo, and the result counts only what
 * this run added. The tradeSender flag changes both when some rules run and one wording.
 */
#include "edi/etrade/checks/XSEACheck.h"

#include <algorithm>
#include <map>

#include "common/datafile/HeaderFields.h"
#include "common/declaration/Validators.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/ReferenceDocuments.h"
#include "edi/etrade/checks/X101Check.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The order matters, not just the set: a rule reads values stored by earlier keys. Key 5 must come
// before 10, 25 before 46 to 48, 49 before 50, 60 before 86 to 88, 97 and 112 before 149, 155 and
// 160, and 200 before 205. Moved behind its rule, a key would read as empty there.
const int kXSEAKeys[] = {5,   10,  15,  20,  25,  26,  30,  35,  40,  42,  45,  46,  47,  48,  49,  50,
                         55,  60,  62,  65,  70,  75,  80,  85,  86,  87,  88,  89,  90,  95,  97,  110,
                         112, 115, 120, 123, 125, 130, 132, 135, 140, 142, 143, 144, 146, 145, 147, 148,
                         149, 155, 150, 158, 160, 162, 165, 170, 175, 180, 185, 190, 200, 205, 210, 215,
                         220, 225, 230, 235, 240, 242, 245, 250, 251, 255, 260, 265, 270, 275, 280};

// Which id test matched. Unknown matches no branch of the head, sex and birth rules, so an id that
// could not be classified brings no follow-up errors.
enum class Holder { Unknown, Business, Person, Resident };

std::string XSEAKey(int number) {
  std::string digits = std::to_string(number);
  // Pads to three digits: 5 gives "XSEA005" and 42 gives "XSEA042". The min keeps the subtraction
  // from wrapping below zero for a longer number.
  return "XSEA" + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
}

class XSEARules {
 public:
  XSEARules(FieldMapCheck& check, CheckMemo& memo, std::string logDatabase, bool tradeSender)
      : check_(check), memo_(memo), logDatabase_(std::move(logDatabase)), tradeSender_(tradeSender) {}

  void Run() {
    for (int number : kXSEAKeys) {
      // This sender checks the reference key only after the key before it
      // passed, and compares the documents only when both passed.
      if (tradeSender_ && number == 205 && !passed200_) continue;
      passed_ = check_.CheckField(XSEAKey(number), true);
      if (number == 200) passed200_ = passed_;
      // A key whose record has no positive VYRNo stores nothing and runs no rule; other rules then
      // see its value as empty and its flags as false.
      if (check_.Record.VYRNo <= 0) continue;
      const auto& lines = check_.Record.ValueLines;
      // Only the first line of a value, trimmed, is kept for the rules.
      value_ = lines.empty() ? std::string() : Trim(lines.front());
      values_[number] = value_;
      mapped_[number] = true;
      passedKeys_[number] = passed_;
      After(number);
    }
  }

 private:
  void Error(const std::string& message, const std::string& data) {
    memo_.AddCheckLine(true, message, -1, data);
  }
  void Warn(const std::string& message, const std::string& data) {
    memo_.AddCheckLine(false, message, -1, data);
  }

  // Runs the rule that hangs on the key just checked; value_ and passed_ still belong to that key.
  void After(int number) {
    switch (number) {
      // This sender looks further only at a key that passed its own check.
      case 10:
        if (passed_ || !tradeSender_) CancelledRule();
        break;
      case 25:
        // For the trade sender a failed key stays Unknown, so it gets no second error for the same
        // id. Other senders have the id classified either way.
        insured_ = passed_ || !tradeSender_ ? Classify("被保險人識別碼錯誤 !"_b5) : Holder::Unknown;
        break;
      case 60:
        broker_ = passed_ || !tradeSender_ ? Classify("報關行識別碼錯誤 !"_b5) : Holder::Unknown;
        break;
      case 46: HeadRule(insured_, "被保險人"_b5); break;
      case 86: HeadRule(broker_, "報關行"_b5); break;
      case 47: SexRule(insured_, values_[25], "被保險人"_b5); break;
      case 87: SexRule(broker_, values_[60], "報關行"_b5); break;
      case 48: BirthRule(insured_, "被保險人"_b5); break;
      case 88: BirthRule(broker_, "報關行"_b5); break;
      case 50:
        // Keys 49 and 50 must be both filled or both empty. The test waits for 50 because only
        // then are both values known.
        if (values_[49].empty() && !value_.empty())
          Error("保險受益人有填入時，受益人與被保險人關係則為必填。"_b5, value_);
        if (value_.empty() && !values_[49].empty())
          Error("受益人與被保險人關係有填入時，保險受益人則為必填。"_b5, value_);
        break;
      case 143:
        if (value_.empty()) Warn("保險業務員代號沒有填入。"_b5, value_);
        break;
      case 144:
        if (value_.empty()) Warn("保險業務員姓名沒有填入。"_b5, value_);
        break;
      case 149: VoyageRule("船名"_b5); break;
      case 155: VoyageRule("航次"_b5); break;
      case 160: VoyageRule("開航日"_b5); break;
      case 205:
        // For the trade sender passed_ is enough, since key 205 is reached only after 200 passed.
        // For the others it is enough that key 200 had a field-map row, whether or not it passed.
        if (tradeSender_ ? passed_ : mapped_[200]) {
          CompareWithReferenceDocuments(memo_, check_.WorkFolder(), "INV", "InvoiceNo", 11142);
          CompareWithReferenceDocuments(memo_, check_.WorkFolder(), "LC", "LC No", 11156);
        }
        break;
      case 260: InsuredAmountRule(); break;
      default: break;
    }
  }

  // A proposal that was cancelled cannot be changed or cancelled again.
  void CancelledRule() {
    // Only a passed key 5 holding "1" or "5" leads to the lookup; otherwise the database is not
    // touched.
    if (!passedKeys_[5] || (values_[5] != "1" && values_[5] != "5")) return;
    try {
      Query log(logDatabase_);
      log.SetSQL("Select SendStr From X000Base Where MsgID = :MsgID");
      log.ParamByName("MsgID").SetAsString(value_);
      log.Open();
      if (log.IsEmpty()) return;
      const std::string sent = Trim(log.FieldByName("SendStr").AsString());
      // The last character of the trimmed SendStr is the mark: a text ending in "1" is an error.
      // An empty text or no row at all counts as not cancelled.
      if (!sent.empty() && sent.back() == '1') Error("這張保單已被取消(刪除) !"_b5, value_);
    } catch (const DbError&) {
      // Without the log the cancellation cannot be told.
    }
  }

  Holder Classify(const std::string& message) {
    // The tests run in this order and the first match wins. Only an id that fails all three adds
    // the error.
    if (CheckBusinessIDNo(value_)) return Holder::Business;
    if (CheckPersonalIDNo(value_)) return Holder::Person;
    if (CheckResidentCertificateNo(value_)) return Holder::Resident;
    Error(message, value_);
    return Holder::Unknown;
  }

  void HeadRule(Holder holder, const std::string& who) {
    if (holder == Holder::Business && value_.empty()) Error(who + "負責人必須填入。"_b5, value_);
    if ((holder == Holder::Person || holder == Holder::Resident) && !value_.empty())
      Error(who + (tradeSender_ ? "負責人不需填入。"_b5 : "負責人不須填入。"_b5), value_);
  }

  // A company is sex 3; a person's sex is the second character of the id.
  void SexRule(Holder holder, const std::string& id, const std::string& who) {
    // An id shorter than two characters gives a blank here instead of reading past its end. For a
    // person "A2..." expects sex "2"; for a resident "AC..." expects "1" and "AD..." expects "2".
    // A resident's other second letters leave expected empty, and nothing is compared.
    const char second = id.size() > 1 ? id[1] : ' ';
    std::string expected;
    if (holder == Holder::Business) expected = "3";
    if (holder == Holder::Person) expected = std::string(1, second);
    if (holder == Holder::Resident && (second == 'A' || second == 'C' || second == 'E')) expected = "1";
    if (holder == Holder::Resident && (second == 'B' || second == 'D' || second == 'F')) expected = "2";
    if (!expected.empty() && value_ != expected) Error(who + "性別應為 "_b5 + expected + "。"_b5, value_);
  }

  void BirthRule(Holder holder, const std::string& who) {
    if (holder == Holder::Business && !value_.empty()) Error(who + "出生日期不需填入。"_b5, value_);
    if ((holder == Holder::Person || holder == Holder::Resident) && value_.empty())
      Error(who + "出生日期必須填入。"_b5, value_);
  }

  // A policy of kind 2 names no voyage; one of kind 1 on a vessel must.
  void VoyageRule(const std::string& what) {
    // Both conditions are needed: 97 = "1" with 112 = "1" demands a value, while 97 = "1" with any
    // other 112 neither demands nor forbids one.
    if (values_[97] == "1" && values_[112] == "1" && value_.empty()) Error(what + "沒有填入 !"_b5, value_);
    if (values_[97] == "2" && !value_.empty()) Error("保單種類為 2，"_b5 + what + "不可以有值 !"_b5, value_);
  }

  void InsuredAmountRule() {
    // The hook is optional: when none is installed the amount is not compared. It also hands back
    // the amount that the error text shows.
    const auto& matches = HooksOf<ETradePartnerHooks>().Installed().InsuredAmountMatches;
    std::string insured;
    if (matches && !matches(value_, insured)) Error("保額不對，應該是 "_b5 + insured + " !", value_);
  }

  FieldMapCheck& check_;
  CheckMemo& memo_;
  const std::string logDatabase_;
  // The trade-facilitation sender's wording of the responsible-person rule.
  const bool tradeSender_;
  bool passed_ = false, passed200_ = true;
  std::string value_;
  // Read with operator[], so a key not met yet gives an empty text or false rather than a failure.
  std::map<int, std::string> values_;
  std::map<int, bool> mapped_, passedKeys_;
  Holder insured_ = Holder::Unknown, broker_ = Holder::Unknown;
};

}  // namespace

bool CheckXSEARules(FieldMapCheck& check, CheckMemo& memo, const std::string& logDatabase, bool tradeSender) {
  // The memo may already hold lines from before; remembering their count keeps old errors out of
  // this result.
  const std::size_t first = memo.Lines().size();
  XSEARules rules(check, memo, logDatabase, tradeSender);
  rules.Run();
  return NoErrorsSince(memo, first);
}

}  // namespace vyr
