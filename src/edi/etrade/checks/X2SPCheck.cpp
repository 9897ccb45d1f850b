/*
 * Checks a cancel or extend application in one fixed pass, each step asking a RuleWalk to check a
 * numbered key and then reading that key's value. The document kind is read early, since it picks
 * the agency and steers the change kind, unit code and date rules after it. The change kind is
 * stored in turn for the date rules, so those steps can't be reordered. Findings go to the memo
 * and no step stops the run; the result is the memo's error flag at the end.
 */
#include "edi/etrade/checks/X2SPCheck.h"

#include <algorithm>
#include <vector>

#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/RuleWalk.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The number of a two-digit document kind text, -1 when it is none.
int PermitKindNumber(const std::string& text) {
  // The length and digit test keeps std::stoi from throwing: "07" gives 7, while "7", "1A" and ""
  // give -1.
  const bool digits =
      text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? std::stoi(text) : -1;
}

class X2SPRules {
 public:
  X2SPRules(RuleWalk& walk, bool fr16) : walk_(walk), fr16_(fr16) {}

  void Run(KindParameters& parameters) {
    Applicant();
    Agent();
    parameters.DocClass = "A7";
    walk_.Check(70);
    std::string kindText = walk_.Value();
    // A lone digit is padded, "3" to "03", because the agency and number lookups accept two digits
    // only.
    if (kindText.size() == 1) kindText = "0" + kindText;
    if (const std::string agency = X201AgencyOf(kindText); !agency.empty()) parameters.Agency = agency;
    if (fr16_ && kindText != "01" && kindText != "02")
      walk_.Memo().AddCheckLine(true, "文件類別只能為 1 或 2 !"_b5, -1, kindText);
    // With -1, for a kind that is no two-digit number, none of the later rules that compare k_
    // applies.
    k_ = PermitKindNumber(kindText);
    ChangeKindRule();
    UnitCode();
    walk_.CheckRequired(90);
    DateRules();
    AttachedDocuments();
  }

 private:
  void Applicant() {
    walk_.Check(5);
    const bool kindPassed = walk_.Check(15);
    const std::string idKind = walk_.Value();
    // The number is tested against its kind only when both keys passed; the kind was copied first
    // because the next Check replaces Value().
    if (walk_.Check(10) && kindPassed) walk_.Fields().CheckIDNoByKindCode(idKind, walk_.Value());
  }

  // An agent is optional, but one value among keys 45, 55 and 60 makes 50, 55 and 60 required.
  // With only 55 filled, 50 and 60 are asked for.
  void Agent() {
    std::string values[3];
    int index = 0;
    for (int key : {45, 55, 60}) {
      walk_.Check(key);
      values[index++] = walk_.Value();
    }
    if (values[0].empty() && values[1].empty() && values[2].empty()) return;
    if (walk_.Check(50)) {
      walk_.Require();
      if (!walk_.Value().empty()) walk_.Fields().CheckIDNoByKindCode(walk_.Value(), values[0]);
    }
    for (int i : {1, 2}) {
      if (!values[i].empty()) continue;
      // Checked again so that Require acts on this key and not on the one checked last.
      walk_.Check(i == 1 ? 55 : 60);
      walk_.Require();
    }
  }

  // An empty change kind is refused too for kinds 1 to 12, and kind 13 is refused whatever the
  // change kind.
  void ChangeKindRule() {
    walk_.Check(85);
    change_ = walk_.Value();
    const auto refuse = [this](const char* message) {
      walk_.Memo().AddCheckLine(true, Utf8ToBig5(message), -1, change_);
    };
    if ((k_ == 1 || k_ == 2) && change_ != "1" && change_ != "5")
      refuse("文件類別為 1 或 2，其異動別只可為 1 或 5。");
    else if (k_ >= 3 && k_ <= 12 && change_ != "1")
      refuse("文件類別為 3 至 12，其異動別只可為 1。");
    else if (k_ == 13)
      refuse("文件類別為 13，不適用申辦註銷或展期。");
  }

  void UnitCode() {
    walk_.Check(65);
    const std::string unit = walk_.Value();
    if (unit == "FTTPE" || !walk_.Placed()) return;
    if (k_ == 9)
      walk_.Memo().AddCheckLine(true, "單位代碼錯誤，申請關稅配額證明書時只可為 FTTPE !"_b5, -1, unit);
    else if (k_ == 13)
      walk_.Memo().AddCheckLine(true, "單位代碼錯誤，文件類別為 13 時只可為 FTTPE !"_b5, -1, unit);
  }

  // The FR16 rule changes what makes a date required. For kind 1 with change kind 5, key 115 must
  // be filled without FR16 but may stay empty with it.
  void DateRules() {
    walk_.Check(110);
    if (fr16_) {
      if (change_ == "1" && walk_.Value().empty())
        walk_.Memo().AddCheckLine(true, "[異動別]為 1 時，此欄位為必填 !"_b5, -1, "");
    } else if (k_ == 10) {
      walk_.Require();
    }
    walk_.Check(115);
    if (fr16_) {
      if (k_ == 2 && change_ == "5" && walk_.Value().empty())
        walk_.Memo().AddCheckLine(true, "[文件類別]為 2 且[異動別]為 5 時，此欄位為必填 !"_b5, -1, "");
    } else if ((k_ == 1 || k_ == 2) && change_ == "5") {
      walk_.Require();
    }
  }

  void AttachedDocuments() {
    walk_.Check(310);
    const auto lines = walk_.Lines();
    // Blank lines don't count: seven lines with two blank make 5 and pass. Above 5, key 315 is not
    // checked.
    const auto filled = std::count_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return !Trim(line).empty(); });
    if (filled > 5)
      walk_.Memo().AddCheckLine(true, "檢附文件的行數超過 5 行。"_b5, -1, "(行數太多)"_b5);
    else
      walk_.Check(315);
  }

  RuleWalk& walk_;
  bool fr16_;
  int k_ = -1;
  std::string change_;
};

}  // namespace

std::string X201AgencyOf(const std::string& docKindText) {
  const int k = PermitKindNumber(docKindText);
  if (k >= 1 && k <= 4) return "A101";
  if (k >= 5 && k <= 13) return "A105";
  return {};
}

bool CheckX2SPRules(FieldMapCheck& check, CheckMemo& memo, bool fr16, KindParameters& kind) {
  RuleWalk walk(check, memo, "X201");
  memo.CurrentItemNo.clear();
  X2SPRules rules(walk, fr16);
  rules.Run(kind);
  return !memo.ErrorFound;
}

}  // namespace vyr
