/*
 * Checks the X201 data file of an application against the rules of its document kind, change kind
 * and template version. CheckX201Rules builds the walker and the rule object and starts one run,
 * which reads the header first and then each item block. The run keeps early answers in members,
 * and later rules only look at those, so the order of the steps matters. Findings go to the memo,
 * whose error flag gives the result, while the document class and agency go back through the
 * KindParameters. X201TemplateFile gives the path of the template from which the version is read.
 */
#include "edi/etrade/checks/X201Check.h"

#include <algorithm>

#include "common/files/FileHelpers.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/SendLog.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/RuleWalk.h"
#include "edi/etrade/checks/X101Lookups.h"
#include "edi/etrade/checks/X2SPCheck.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool IsDigitCode(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int X201Number(const std::string& text) {
  // Five digits at most keep stoi within the range of int. "07" gives 7, while an empty text, a
  // letter or "123456" gives -1, which no kind or item number uses.
  return IsDigitCode(text) && text.size() < 6 ? std::stoi(text) : -1;
}

bool KindBetween(int k, int low, int high) { return k >= low && k <= high; }

int NonBlankLines(const std::vector<std::string>& lines) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return !Trim(line).empty(); }));
}

// Runs the rules once over one data file. It keeps references to the walker and the options, so
// both must outlive it. The walker remembers only the key checked last, which is why values needed
// later are copied into members or locals, and why a key is checked again before a late finding is
// added to it.
class X201Rules {
 public:
  X201Rules(RuleWalk& walk, const X201CheckOptions& options) : walk_(walk), options_(options) {}

  // Settles the change kind, the document kind and the version before the rules that depend on
  // them. The import mark is read before SpecialCases, HeaderByKind and the items, because some of
  // their requirements ask for it.
  void Run(KindParameters& parameters) {
    Applicant();
    // A change kind that fails its own check takes part in no other rule.
    change_ = walk_.Check(85) ? walk_.Value() : std::string();
    const bool kindPassed = walk_.Check(70);
    // Three forms of the kind are kept: raw70_ as given, kindText_ padded to two digits for the
    // template name, and k_ as a number. "5" becomes "5", "05" and 5. After a failed check k_ is
    // -1, so the rules for ranges of kinds pass it by, though the text still names the template
    // and the document class.
    raw70_ = walk_.Value();
    kindText_ = walk_.Value();
    if (kindText_.size() == 1) kindText_ = "0" + kindText_;
    k_ = kindPassed ? X201Number(walk_.Value()) : -1;
    parameters.DocClass = kindText_;
    // A kind without an agency leaves the caller's value as it was.
    if (const std::string agency = X201AgencyOf(kindText_); !agency.empty()) parameters.Agency = agency;
    ReadVersion();
    VersionRules();
    if (change_ == "4") {
      // The number must be known before the comparison here and the one in UnitCode, since both
      // look up the first application by it. Without it they compare nothing.
      walk_.Check(95);
      firstApplication_ = walk_.Value();
      if (firstApplication_.empty())
        walk_.Memo().AddCheckLine(true, "異動別為 4, 則此欄不可空白。"_b5, -1, "");
      CompareWithFirstApplication("DOCType", raw70_);
    }
    if (KindBetween(k_, 1, 4) || KindBetween(k_, 9, 10)) walk_.CheckRange(20, 40);
    Agent();
    if (version_ == "V1.2" || version_ == "FR16") {
      walk_.Check(62);
      // Kind 10 alone may leave the contact empty. The test does not ask whether an agent was
      // given at all.
      if (walk_.Value().empty() && k_ != 10)
        walk_.Memo().AddCheckLine(true, "申辦代理人聯絡人姓名不可空白。"_b5, -1, "");
      walk_.Check(63);
      if (walk_.Value().empty() && k_ != 10)
        walk_.Memo().AddCheckLine(true, "申辦代理人聯絡人電話號碼不可空白。"_b5, -1, "");
    }
    ChangeKindRule();
    UnitCode();
    if (k_ == 8 || k_ == 10) {
      // Only kinds 8 and 10 read this mark. For the others importKind_ stays empty, and Import()
      // is false.
      walk_.CheckRequired(75);
      importKind_ = walk_.Value();
      if (k_ == 10 && importKind_ == "1")
        walk_.Memo().AddCheckLine(true, "戰略性高科技貨品輸出許可證(SHTC)的進出口別不可為 1 (進口)。"_b5, -1,
                                  importKind_);
    }
    if (KindBetween(k_, 5, 13)) walk_.CheckRequired(80);
    SendLogRule();
    if (KindBetween(k_, 1, 2) || k_ == 10) {
      walk_.Check(90);
      if (walk_.Value().empty()) {
        if (KindBetween(k_, 1, 2) && (change_ == "0" || change_ == "5"))
          walk_.Memo().AddCheckLine(true, "[異動別] 為 0, 5 時，此欄位不可空白。"_b5, -1, "");
        else if (k_ == 10 && change_ == "5")
          walk_.Memo().AddCheckLine(true, "[異動別] 為 5 時，此欄位不可空白。"_b5, -1, "");
      }
    }
    if (k_ == 10)
      for (int key : {100, 105})
        if (walk_.Check(key) && change_ == "5") walk_.Require();
    for (int key : {120, 125}) {
      walk_.Check(key);
      if ((raw70_ == "1" || raw70_ == "2") && change_ == "0" && walk_.Value().empty())
        walk_.Memo().AddCheckLine(true, "文件類別為 1 或 2, 異動別為 0, 則此欄不可空白。"_b5, -1, "");
    }
    HeaderByKind();
    ConsigneeAndBuyer();
    if (KindBetween(k_, 11, 13)) Declarations();
    AttachedDocuments();
    if (k_ == 3 || k_ == 4) {
      walk_.CheckRequired(320);
      walk_.CheckRequired(325);
    }
    if (k_ == 10) walk_.CheckRequired(330);
    if (KindBetween(k_, 5, 8)) SpecialCases();
    Items();
  }

 private:
  // A run with version FR16 is neither V11 nor V12, so the rules tied to one of these two do not
  // apply to it.
  bool V11() const { return version_ == "V1.1"; }
  bool V12() const { return version_ == "V1.2"; }
  bool Import() const { return importKind_ == "1"; }

  void Applicant() {
    walk_.Check(5);
    messageNo_ = walk_.Value();
    // The kind of identification is read before the number, because it decides how the number is
    // verified. If either field fails its own check, that verification is left out.
    if (walk_.Check(15)) {
      const std::string idKind = walk_.Value();
      if (walk_.Check(10)) walk_.Fields().CheckIDNoByKindCode(idKind, walk_.Value());
    }
  }

  void ReadVersion() {
    // The default stays when there is no template path, no such file or no version line before the
    // stop text, so the V1.1 rules then apply.
    version_ = "V1.1";
    const std::string file = X201TemplateFile(options_, kindText_, change_);
    if (!file.empty()) ReadTemplateVersion(file, "<X201_", version_);
  }

  void VersionRules() {
    if (options_.FR16 && kindText_ != "01" && kindText_ != "02")
      walk_.Memo().AddCheckLine(true, "文件類別只能為 1 或 2 !"_b5, -1, kindText_);
    // Two cases count as wrong: FR16 rules with a template of another version, and version V1.1
    // from the cut-off day on. Because ReadVersion falls back to V1.1, a template that could not
    // be read is reported here as well.
    const bool wrong =
        (options_.FR16 && version_ != "FR16") || (V11() && options_.Today >= EncodeDate(2006, 5, 20));
    if (!wrong) return;
    // The version belongs to the template and not to a key of the data file, so the memo's field
    // name is set by hand.
    walk_.Memo().Field.CName = "國貿局同意文件 X201 傳輸版本"_b5;
    walk_.Memo().AddCheckLine(true, "DTX 版本錯誤 !"_b5, -1, version_);
  }

  // The agent's fields go together: one filled field makes the first three required, and the
  // fourth too unless the kind is 10. With all four empty there is nothing to ask.
  void Agent() {
    bool any = false;
    std::string values[4];
    int index = 0;
    for (int key : {45, 50, 55, 60}) {
      walk_.Check(key);
      values[index++] = walk_.Value();
      any = any || !walk_.Value().empty();
    }
    if (!any) return;
    for (int i = 0; i < 3; ++i) {
      if (!values[i].empty()) continue;
      // Index 0, 1 and 2 give keys 45, 50 and 55. The key has to be checked again because the loop
      // above left the walker at key 60, and Require judges the key checked last.
      walk_.Check(45 + 5 * i);
      walk_.Require();
    }
    if (!values[0].empty() && !values[1].empty()) {
      walk_.Check(50);
      // values[1] is the kind code and values[0] the number, so the arguments run against the
      // order of the keys.
      walk_.Fields().CheckIDNoByKindCode(values[1], values[0]);
    }
    if (k_ != 10 && values[3].empty()) {
      walk_.Check(60);
      walk_.Require();
    }
  }

  // Holds the change kinds each document kind accepts. Kinds 1 and 2 name the one they refuse,
  // while the others name those they allow, so for kinds 3 to 13 an empty change kind is refused
  // too. A document kind of -1 matches no branch.
  void ChangeKindRule() {
    const auto refuse = [this](const char* message) {
      // Other keys have been read since, so the walker goes back to the change kind before the
      // finding is added.
      walk_.Check(85);
      walk_.Memo().AddCheckLine(true, Utf8ToBig5(message), -1, change_);
    };
    const auto among = [this](std::initializer_list<const char*> allowed) {
      return std::any_of(allowed.begin(), allowed.end(), [this](const char* c) { return change_ == c; });
    };
    if (KindBetween(k_, 1, 2)) {
      if (change_ == "1") refuse("不可填列 X201_5 代碼 1 (刪除)。");
    } else if (KindBetween(k_, 3, 8) || k_ == 11 || k_ == 12) {
      if (!among({"4", "9"})) refuse("文件類別為 3..8, 11, 12 時, 異動別只可為 4, 9。");
    } else if (k_ == 9) {
      if (!among({"4", "9"})) refuse("關稅配額證明書申請書的異動別只可為 4, 9。");
    } else if (k_ == 10) {
      if (!among({"4", "5", "9"})) refuse("戰略性高科技貨品輸出許可證(SHTC)的異動別只可為 4, 5, 9。");
    } else if (k_ == 13) {
      // Version V1.2 lets kind 13 be corrected with 4 as well; with another version only 9 passes.
      if (V12() && !among({"4", "9"}))
        refuse("文件類別為 13, 異動別只可為 4, 9。");
      else if (!V12() && change_ != "9")
        refuse("文件類別為 13, 異動別只可為 9。");
    }
  }

  void UnitCode() {
    walk_.Check(65);
    const std::string unit = walk_.Value();
    // The comparison comes first because the return below would skip it for a correction that
    // names FTTPE.
    if (change_ == "4") CompareWithFirstApplication("Authority", unit);
    if (unit == "FTTPE" || !walk_.Placed()) return;
    if (k_ == 9)
      walk_.Memo().AddCheckLine(true, "單位代碼錯誤，申請關稅配額證明書時只可為 FTTPE !"_b5, -1, unit);
    else if (k_ == 13)
      walk_.Memo().AddCheckLine(true, "單位代碼錯誤，文件類別為 13 時只可為 FTTPE !"_b5, -1, unit);
  }

  // A correction must carry what the first application stated; a table
  // that cannot be read is named rather than passed unseen.
  void CompareWithFirstApplication(const char* column, const std::string& value) {
    if (firstApplication_.empty()) return;
    std::string stored;
    try {
      Query memo(options_.SendLogDatabase);
      // A column name cannot be a query parameter, so it is put into the text directly. Callers
      // must pass a fixed name, as the two calls here do, and never a value from the data file.
      memo.SetSQL("Select `" + std::string(column) +
                  "` From `X202Memo` Where `ProcessingNo` = :ProcessingNo");
      memo.ParamByName("ProcessingNo").SetAsString(firstApplication_);
      memo.Open();
      // An application number the table does not know gives no finding, because there is nothing
      // to compare with.
      if (memo.IsEmpty()) return;
      stored = Trim(memo.FieldByName(column).AsString());
    } catch (const DbError&) {
      walk_.Memo().AddCheckLine(false, "無法讀取 X202Memo，無法比對原申請的內容。"_b5, -1, value);
      return;
    }
    if (stored != value)
      walk_.Memo().AddCheckLine(
          true,
          "不可補正，當異動別為 4 時, 必須與原申請時所填寫的內容相同。||原申請時所填寫的是："_b5 + stored, -1,
          value);
  }

  // Compares the change kind with the logged result of this message number, so Applicant must have
  // read the number first. Kinds 4 and 9 are refused once the result is Y, and 5 while it is N.
  // Another result, such as an empty one, refuses nothing.
  void SendLogRule() {
    std::string compare, result;
    SendContext context;
    context.WorkFolder = options_.WorkFolder;
    context.LogDatabase = options_.SendLogDatabase;
    ReadSendLogResult(context, messageNo_, compare, result);
    if ((change_ == "4" || change_ == "9") && result == "Y") {
      walk_.Check(85);
      walk_.Memo().AddCheckLine(true, "異動別為 "_b5 + change_ + " 只可用於申報核准前。"_b5, -1, change_);
    } else if (change_ == "5" && result == "N") {
      walk_.Check(85);
      walk_.Memo().AddCheckLine(true, "異動別為 "_b5 + change_ + " 只可用於申報核准後。"_b5, -1, change_);
    }
  }

  // One header key: checked when the kind asks for it, then required.
  void HeaderKey(int number, bool checked, bool required, bool lenient) {
    if (!checked) return;
    // Require runs only after a passed check, so a field that failed is not also reported as
    // missing.
    if (walk_.Check(number, lenient) && required) walk_.Require();
  }

  // Works as a table: each row gives the key, the kinds for which it is checked and the kinds for
  // which it is required. Kinds 5 to 8 share most rows, and cites11 adds 11 to 13. With V1.2 and
  // kind 8, an import must fill 135 and 145, while for an export they are only checked.
  void HeaderByKind() {
    const bool cites = KindBetween(k_, 5, 8);
    const bool cites11 = cites || KindBetween(k_, 11, 13);
    const bool plants = V11() || k_ == 7 || KindBetween(k_, 11, 13) || (k_ == 8 && Import());
    HeaderKey(130, cites, true, true);
    HeaderKey(140, cites11, true, true);
    HeaderKey(135, cites11, plants, true);
    HeaderKey(145, cites11, plants, true);
    HeaderKey(150, cites11, true, true);
    HeaderKey(155, cites11, KindBetween(k_, 11, 13), true);
    HeaderKey(160, cites, true, true);
    HeaderKey(165, cites11, (V11() && cites) || (V12() && (KindBetween(k_, 5, 6) || (k_ == 8 && Import()))),
              true);
    HeaderKey(170, cites11, true, true);
    HeaderKey(175, cites, V11() || KindBetween(k_, 5, 6) || (k_ == 8 && Import()), true);
    HeaderKey(180, cites11, true, true);
    HeaderKey(185, cites11, false, true);
    for (int key : {190, 195}) HeaderKey(key, k_ == 10, true, true);
    HeaderKey(200, KindBetween(k_, 1, 4) || k_ == 10, true, false);
    HeaderKey(205, k_ == 9, true, false);
    HeaderKey(210, k_ == 2 || k_ == 9, true, false);
    HeaderKey(215, k_ == 2, false, false);
    HeaderKey(220, k_ == 1 || k_ == 10, false, false);
    HeaderKey(225, KindBetween(k_, 1, 3) || KindBetween(k_, 9, 10), true, false);
    HeaderKey(230, KindBetween(k_, 1, 3) || KindBetween(k_, 9, 10), true, true);
    // The two conditions differ on purpose here: kinds 1 and 3 have the field checked but may
    // leave it empty, while 2 and 9 must fill it.
    HeaderKey(235, KindBetween(k_, 1, 3) || k_ == 9, k_ == 2 || k_ == 9, true);
    HeaderKey(238, k_ == 10 && V12(), true, false);
    HeaderKey(240, k_ == 10 || k_ == 13, k_ == 13, true);
    for (int key : {245, 250}) HeaderKey(key, k_ == 10 || k_ == 13, true, true);
  }

  void ConsigneeAndBuyer() {
    if (k_ != 1 && k_ != 3 && k_ != 10) return;
    // If the mark itself fails its check, it is unknown which of the two cases applies, so the
    // three keys below are left alone.
    if (!walk_.Check(252)) return;
    if (walk_.Value() != "Y") {
      const std::string differs = "收貨人與買方不同，"_b5;
      walk_.CheckRequired(255, differs);
      if (walk_.Check(260, true)) walk_.Require(differs);
      if (k_ != 10) walk_.Check(265, true);
      return;
    }
    const std::string same = "收貨人與買方相同，"_b5;
    // The same keys now have to be empty. Just 260 and 265 are checked with the lenient flag, as
    // in the branch above.
    for (int key : {255, 260, 265})
      if (walk_.Check(key, key != 255) && !walk_.Value().empty())
        walk_.Memo().AddCheckLine(true, same + "此欄不須填入資料。"_b5, -1, walk_.Value());
  }

  void Declarations() {
    walk_.CheckRequired(270);
    // The value is kept because the checks that follow replace it, and the requirements for 275
    // and 280 depend on it.
    const std::string kind = walk_.Value();
    if (k_ == 11 || k_ == 12) {
      if (walk_.Check(275) && (kind == "3" || kind == "5")) walk_.Require();
    } else if (walk_.Placed() && kind != "7") {
      walk_.Memo().AddCheckLine(true, "[文件類別]為 13 時，僅可填 7。"_b5, -1, kind);
    }
    // The comparison is one of text, so the length test is needed: "45" sorts between "4" and "7"
    // and would otherwise count as one of those codes.
    if (walk_.Check(280) && (kind == "2" || (kind >= "4" && kind <= "7" && kind.size() == 1)))
      walk_.Require();
    if (k_ == 11 || k_ == 12) walk_.CheckRequired(285);
    if (k_ == 13) walk_.CheckRequired(290);
    if (k_ == 13) {
      if (walk_.Fields().CheckField("X201295.I13", true)) walk_.Require();
    } else {
      walk_.CheckRequired(295);
    }
    if (k_ == 13) return;
    // A list that fails its check counts as 0 lines. The branches below give at most one finding:
    // 9 Chinese lines against 7 English ones report the excess, not the difference.
    const int chinese = walk_.Check(300) ? NonBlankLines(walk_.Lines()) : 0;
    const int english = walk_.Check(305) ? NonBlankLines(walk_.Lines()) : 0;
    if (chinese > 8) {
      // Key 305 was checked last, so 300 is checked again to become the current key. The
      // difference in line counts is reported without such a step and falls to 305.
      walk_.Check(300);
      walk_.Memo().AddCheckLine(true, "自訂中文切結內容的行數超過 8 行。"_b5, -1, "(行數太多)"_b5);
    } else if (english > 8) {
      walk_.Check(305);
      walk_.Memo().AddCheckLine(true, "自訂英文切結內容的行數超過 8 行。"_b5, -1, "(行數太多)"_b5);
    } else if (chinese != english) {
      walk_.Memo().AddCheckLine(true, "自訂中文/英文切結內容的行數必須一樣。"_b5, -1, "(行數不等)"_b5);
    }
  }

  void AttachedDocuments() {
    walk_.Check(310);
    std::vector<std::string> kinds;
    // Blank lines are dropped first, so they count neither towards the limit of 5 nor in the
    // comparison with the document numbers.
    for (const std::string& line : walk_.Lines())
      if (!Trim(line).empty()) kinds.push_back(Trim(line));
    if (kinds.size() > 5) {
      walk_.Memo().AddCheckLine(true, "檢附文件的行數超過 5 行。"_b5, -1, "(行數太多)"_b5);
    } else if (kinds.empty() && (k_ == 3 || k_ == 9)) {
      walk_.Memo().AddCheckLine(true, "文件類別為 3, 9 時，檢附文件不可為空白。"_b5, -1, "");
    } else {
      // The list is tested entry by entry for kinds 3, 9 and 13, the last only with change kind 9.
      // Each entry that does not fit gets a finding of its own.
      for (const std::string& kind : kinds) {
        const auto refuse = [this, &kind](const char* message) {
          walk_.Memo().AddCheckLine(true, Utf8ToBig5(message), -1, kind);
        };
        if (k_ == 13 && change_ == "9") {
          if (kind != "14" && kind != "15" && kind != "16")
            refuse("文件類別為 13 且異動別為 9 時，檢附文件種類需為 14, 15, 16。");
        } else if (k_ == 3) {
          if (kind != "12" && kind != "13") refuse("文件類別為 3 時，檢附文件種類僅適用 12, 13。");
        } else if (k_ == 9) {
          if (kind != "8" && kind != "9" && kind != "10")
            refuse("文件類別為 9 時，檢附文件種類僅適用 8, 9, 10。");
        }
      }
    }
    walk_.Check(315);
    // Only the counts are compared, not which number stands beside which kind. Three kinds and two
    // numbers report a missing number, even if the list of kinds already had a finding.
    const int numbers = NonBlankLines(walk_.Lines());
    const int kindCount = static_cast<int>(kinds.size());
    if (numbers < kindCount)
      walk_.Memo().AddCheckLine(true, "不可只有檢附文件種類沒有字號。"_b5, -1, "");
    else if (kindCount < numbers)
      walk_.Memo().AddCheckLine(true, "不可只有檢附文件字號沒有種類。"_b5, -1, "");
  }

  void SpecialCases() {
    walk_.CheckRequired(335);
    walk_.CheckRequired(340);
    // The two codes are copied because they decide about later keys: 2 in the first requires 350
    // and 355, and A in the second requires 360 and 365.
    const std::string first = walk_.Value();
    // A field the map does not place has no value to judge, so it draws no finding about a wrong
    // code.
    if (walk_.Placed() && first != "1" && first != "2")
      walk_.Memo().AddCheckLine(true, "特殊情形 1 代碼只能為 1 或 2。"_b5, -1, first);
    walk_.Check(345);
    const std::string second = walk_.Value();
    if (!second.empty() && second != "A" && second != "B")
      walk_.Memo().AddCheckLine(true, "特殊情形 2 代碼只能為 A、B 或不填。"_b5, -1, second);
    for (int key : {350, 355})
      if (walk_.Check(key) && first == "2") walk_.Require();
    for (int key : {360, 365})
      if (walk_.Check(key) && second == "A") walk_.Require();
  }

  void Items();
  void ItemBlock();
  void ItemFields();
  void Convention();

  RuleWalk& walk_;
  const X201CheckOptions& options_;
  // These are filled in the course of Run and read by later steps. An empty text means not read,
  // not given or failed, and the rules test for the codes they want rather than for the cause.
  std::string messageNo_, change_, kindText_, raw70_, version_, firstApplication_, importKind_;
  int k_ = -1;
};

void X201Rules::Items() {
  const int items = walk_.Fields().CheckItemBlocks(walk_.Key(370), "X201", [this] { ItemBlock(); });
  // The number of the last block must not stay in the memo, or the findings about the whole list
  // below would seem to belong to that item.
  walk_.Memo().CurrentItemNo.clear();
  if (items == 0) {
    walk_.Memo().Field = CheckedField{"X201", "表身貨品明細"_b5, "表身"_b5, 0};
    walk_.Memo().AddCheckLine(true, "表身沒有貨品明細 !"_b5, -1, "");
  } else if (V12() && KindBetween(k_, 5, 8) && items > 16) {
    walk_.Memo().Field = CheckedField{"X201", "表身貨品明細"_b5, "表身"_b5, 0};
    walk_.Memo().AddCheckLine(true, "華盛頓公約的表身項數不可大於 16 項 !"_b5, -1,
                              "表身貨品明細共有 "_b5 + std::to_string(items) + " 項"_b5);
  }
}

void X201Rules::ItemBlock() {
  walk_.Check(375);
  // The declaration item is read before key 370, so it has to be kept. Its finding waits until the
  // item number is in the memo, with "?" for a block that has none.
  const std::string declItem = walk_.Value();
  walk_.CheckRequired(370);
  walk_.Memo().CurrentItemNo = walk_.Value().empty() ? "?" : walk_.Value();
  // N states that there is no declaration item and passes. Otherwise a number from 1 up is needed:
  // "3" passes, while "0" gives 0, and an empty value or letters give -1.
  if (KindBetween(k_, 1, 2) && change_ == "0" && declItem != "N" && X201Number(declItem) < 1) {
    walk_.Memo().AddCheckLine(
        true, "文件類別為 1, 2 且異動別為 0，必須輸入報單項次。||若沒有報單項次請輸入 N。"_b5, -1, declItem);
  }
  ItemFields();
}

void X201Rules::ItemFields() {
  // Only kinds 10 to 12 ask for the mark, and there anything but a checked Y means not chemical.
  // For the other kinds it stays true, so the rules for goods that are not chemicals do not touch
  // them.
  bool chemical = true;
  if (KindBetween(k_, 10, 12)) chemical = walk_.Check(392) && walk_.Value() == "Y";
  HeaderKey(380, KindBetween(k_, 1, 4) || KindBetween(k_, 9, 13), true, false);
  HeaderKey(385, KindBetween(k_, 5, 8), true, false);
  HeaderKey(390, true, true, true);
  HeaderKey(395, KindBetween(k_, 5, 8), false, false);
  HeaderKey(400, KindBetween(k_, 1, 4), V12() && (k_ == 3 || k_ == 4), false);
  if (KindBetween(k_, 1, 4) || KindBetween(k_, 10, 12)) {
    walk_.Check(405);
    if (k_ == 3 || k_ == 4)
      walk_.Require();
    else if (k_ == 10 && !chemical)
      walk_.Require("文件類別為 10 且不為化學品時，"_b5);
  }
  std::string species;
  if (KindBetween(k_, 5, 8)) {
    walk_.CheckRequired(410);
    // The species code is saved for the rule on key 415, where 000 makes the description required.
    species = walk_.Value();
  }
  walk_.Check(415);
  if (KindBetween(k_, 10, 12) && !chemical)
    walk_.Require("文件類別為 10, 11, 12 且不為化學品時，"_b5);
  else if (KindBetween(k_, 5, 8) && species == "000" && walk_.Value().empty())
    walk_.Memo().AddCheckLine(true, "[物種描述]為 000 時則必填。"_b5, -1, "");
  for (int key : {420, 425}) walk_.CheckRequired(key);
  if (k_ == 5 || k_ == 6 || k_ == 8) {
    // With Y both 430 and 435 are required. Otherwise the pair may stay empty, but a value in 430
    // calls for one in 435.
    if (walk_.Check(428) && walk_.Value() == "Y") {
      walk_.CheckRequired(430);
      walk_.CheckRequired(435);
    } else {
      walk_.Check(430);
      // This must be noted before key 435 is checked, because that check replaces the current
      // value.
      const bool filled = !walk_.Value().empty();
      if (walk_.Check(435) && filled) walk_.Require();
    }
  }
  const bool priced = KindBetween(k_, 1, 2) || KindBetween(k_, 10, 13);
  if (priced || KindBetween(k_, 5, 8)) {
    const bool passed = walk_.Check(440);
    const std::string terms = walk_.Value();
    // Version V1.1 asks for the terms even after a failed check and compares them with a fixed
    // list, for kinds 5 to 8 too. Other versions only require them, and only for the priced kinds
    // once the check has passed.
    if (V11()) {
      if (priced) walk_.Require();
      static const char* const kTerms[] = {"FOB", "CIF", "CFR", "C&I", "FAS"};
      if (!terms.empty() && std::none_of(std::begin(kTerms), std::end(kTerms),
                                         [&terms](const char* term) { return terms == term; }))
        walk_.Memo().AddCheckLine(true, "交易條件只能是 FOB/CIF/CFR/C&I/FAS。"_b5, -1, terms);
    } else if (passed && priced) {
      walk_.Require();
    }
  }
  if (k_ == 2) walk_.CheckRequired(445);
  if (priced) walk_.CheckRequired(450);
  // The priced kinds and kinds 5 to 8 do not overlap, so key 450 is read by one of these two rules
  // and not by both.
  if (KindBetween(k_, 5, 8) && walk_.Check(450) && walk_.Placed() && walk_.Value() != "USD")
    walk_.Memo().AddCheckLine(true, "文件類別為 5,6,7,8 幣別單位固定為 USD。"_b5, -1, walk_.Value());
  if (priced || KindBetween(k_, 5, 8)) walk_.CheckRequired(455);
  if (k_ == 10) {
    walk_.CheckRequired(460);
    const std::string goods = walk_.Value();
    walk_.Check(465);
    // Which goods codes require key 465 depends on the version: 1 under V1.1, and 1 or 3 under
    // V1.2. With FR16 neither branch applies, so the field is only checked.
    if (V11() && goods == "1")
      walk_.Require("[貨品種類] 為 1 時，"_b5);
    else if (V12() && (goods == "1" || goods == "3"))
      walk_.Require("[貨品種類] 為 1, 3 時，"_b5);
  } else if (KindBetween(k_, 11, 13) && walk_.Check(465) && (V12() || k_ == 11 || k_ == 12)) {
    // Kinds 11 and 12 must fill the field under every version, kind 13 only under V1.2.
    walk_.Require();
  }
  if (KindBetween(k_, 5, 8)) Convention();
}

// The fields of the convention on trade in endangered species (kinds 5 to 8).
void X201Rules::Convention() {
  // A purpose or source that fails its check is taken as empty for the rules below, while Require
  // still runs on the field itself.
  const std::string purpose = walk_.Check(470) ? walk_.Value() : std::string();
  walk_.Require();
  const std::string source = walk_.Check(475) ? walk_.Value() : std::string();
  walk_.Require();
  if (k_ == 5 || k_ == 8) {
    const bool bred = source == "A" || source == "C" || source == "D";
    // For sources A, C and D the versions ask in different cases. V1.1 asks for kind 5, and for
    // kind 8 with purpose 0; V1.2 asks only for kind 8 with a purpose other than 0. So kind 5 with
    // source C must fill the three keys under V1.1 but not under V1.2.
    const bool asked =
        bred && ((V11() && (k_ == 5 || (k_ == 8 && purpose == "0"))) || (V12() && k_ == 8 && purpose != "0"));
    for (int key : {480, 485, 490}) {
      walk_.Check(key);
      if (asked) walk_.Require();
    }
  }
  if (KindBetween(k_, 6, 8)) {
    walk_.Check(495);
    if (k_ == 6 || k_ == 7) walk_.Require();
    bool anyEmpty = false;
    std::string passedValues[2];
    // These three come before 500 and 505 because under V1.1 one empty value among them makes
    // those two required.
    for (int key : {510, 515, 520}) {
      const bool passed = walk_.Check(key);
      anyEmpty = anyEmpty || walk_.Value().empty();
      if (key == 520 && passed) passedValues[1] = walk_.Value();
    }
    walk_.Check(500);
    std::string permit = AsciiUpper(walk_.Value());
    // Case, hyphens and blanks are removed so that different spellings compare alike:
    // "Pre-convention" and "PRE CONVENTION" both become PRECONVENTION.
    std::erase_if(permit, [](char c) { return c == '-' || c == ' '; });
    if ((V11() && anyEmpty) || (V12() && (k_ == 6 || k_ == 7 || (k_ == 8 && Import())))) walk_.Require();
    if (walk_.Check(505)) passedValues[0] = walk_.Value();
    if (V11() && anyEmpty) walk_.Require();
    // With such a permit, keys 505 and 520 must stay empty. Only values that passed their checks
    // are looked at, and the finding shows the one from 505 if there is one.
    if (V12() && permit == "PRECONVENTION" && (!passedValues[0].empty() || !passedValues[1].empty()))
      walk_.Memo().AddCheckLine(true,
                                "[文件類別]為 6/7/8，且[原產國許可證號碼]為 Pre-convention，則不可填列。"_b5,
                                -1, passedValues[0].empty() ? passedValues[1] : passedValues[0]);
  }
  walk_.Check(525);
  walk_.Check(530);
}

}  // namespace

std::string X201TemplateFile(const X201CheckOptions& options, const std::string& docKind,
                             const std::string& changeKind) {
  if (!IsDigitCode(docKind) || docKind.size() > 2 || options.DTXFolder.empty()) return {};
  // Kinds 01 and 02 have a separate template for change kind 0: kind 01 gives X201-010.DTX with
  // change 0 and X201-01.DTX with 9. The test wants two digits, so a kind has to be padded before
  // the call.
  const bool zero = (docKind == "01" || docKind == "02") && changeKind == "0";
  return AddPathBackslash(options.DTXFolder) + (options.FR16 ? "X201FR16/" : "") + "X201-" + docKind +
         (zero ? "0" : "") + ".DTX";
}

bool CheckX201Rules(FieldMapCheck& check, CheckMemo& memo, const X201CheckOptions& options,
                    KindParameters& kind) {
  RuleWalk walk(check, memo, "X201");
  memo.CurrentItemNo.clear();
  X201Rules rules(walk, options);
  rules.Run(kind);
  // The flag belongs to the memo and is not reset here, so an error recorded before the call makes
  // the result false as well.
  return !memo.ErrorFound;
}

}  // namespace vyr
