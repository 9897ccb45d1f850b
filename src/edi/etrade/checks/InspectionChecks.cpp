/*
 * Checks the fields of the X301, X303 and X304 messages against the field map and adds the rules
 * that link one field to another. Each check drives a RuleWalk by field number: Check applies the
 * map row and leaves the field's text in Value, and Require then acts on that same field. The
 * order of calls therefore matters, and a value needed later must be copied before the next Check.
 * Findings gather in the shared memo, whose ErrorFound decides the result. For X301 the template
 * version and the kind also decide which fields are checked or required.
 */
#include "edi/etrade/checks/InspectionChecks.h"

#include <algorithm>

#include "common/declaration/Validators.h"
#include "common/files/FileHelpers.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldValidators.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/RuleWalk.h"
#include "edi/etrade/checks/X101Lookups.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A kind read from the data file names a template only when it is a plain
// code, so that the name never leaves the template folder.
bool IsPlainKindCode(const std::string& kind) {
  // The test for empty is needed because all_of is true for an empty text.
  return !kind.empty() && kind.size() <= 2 &&
         std::all_of(kind.begin(), kind.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The comparison with today runs only on a value that passed its map row.
bool CheckDateNotFuture(RuleWalk& walk, int number) {
  if (!walk.Check(number)) return false;
  return ValidateDateNotFuture(walk.Memo(), walk.Value());
}

class X301Rules {
 public:
  // Both arguments are kept as references and must outlive this object.
  X301Rules(RuleWalk& walk, const InspectionCheckOptions& options) : walk_(walk), options_(options) {}

  // Returns false only when field 25, the kind, fails, since the later choices depend on it. Other
  // errors are left to the memo.
  bool Run(KindParameters& parameters) {
    walk_.Check(5);
    walk_.Check(20);
    if (!walk_.Check(25)) return false;
    kind_ = walk_.Value();
    version_ = Trim(X301TemplateVersion(options_.DTXFolder, kind_));
    parameters.X301Mode = "0" + kind_;
    // Check stands first so that field 40 is checked for each kind; only the requirement depends
    // on kind "2".
    if (walk_.Check(40) && kind_ == "2") walk_.Require();
    walk_.Check(65);
    if (V14()) {
      walk_.CheckRequired(70);
      walk_.CheckRequired(75);
    } else {
      walk_.Check(70);
      walk_.Check(75);
    }
    walk_.Check(10);
    // Kind "3" passes both conditions and gets the inspection part as well as fields 445 to 500.
    if (kind_ == "1" || kind_ == "3") Inspection();
    if (kind_ == "2" || kind_ == "3") walk_.CheckRange(445, 500);
    return true;
  }

 private:
  bool V14() const { return version_ == "V1.4"; }

  void Inspection() {
    walk_.Check(15);
    walk_.Check(30);
    const std::string caseClass = walk_.Value();
    for (int key : {35, 45, 50, 55, 60, 65, 80, 85}) walk_.Check(key);
    if (walk_.Check(90)) ValidateEMail(walk_.Memo(), walk_.Value());
    walk_.CheckRange(95, 135);
    if (walk_.Check(140) && caseClass == "2Q") walk_.Require("當 [報驗案號類別] 為 2Q 時，"_b5);
    walk_.Check(145);
    walk_.Check(150);
    StoragePlaceRule(walk_, 155, 160);
    walk_.Check(165);
    walk_.Check(170);
    const std::string docKind = walk_.Value();
    walk_.Check(175);
    if (!walk_.Value().empty() && docKind.empty())
      walk_.Memo().AddCheckLine(true, "檢附文件種類必須輸入。"_b5, -1, walk_.Value());
    walk_.Check(180);
    // V1.1 is also the default of X301TemplateVersion, so these fields are checked too when the
    // kind has no usable template name.
    if (version_ == "V1.1") {
      walk_.Check(185);
      walk_.Check(190);
    }
    if (V14()) ManufacturerRule(walk_, 191, false);
    bool anyFirm = false;
    // Walks 200, 205 and so on to 225 before field 195, because V1.4 requires 195 as soon as one
    // of these six is filled.
    for (int key = 200; key <= 225; key += 5) {
      walk_.Check(key);
      anyFirm = anyFirm || !walk_.Value().empty();
    }
    if (walk_.Check(195) && V14() && anyFirm) walk_.Require();
    CheckDateNotFuture(walk_, 230);
    if (V14())
      walk_.CheckRequired(233);
    else
      walk_.Check(233);
    walk_.CheckRange(235, 250);
    walk_.WalkItems(255, [this] { ItemBlock(); });
    Closing();
  }

  void ItemBlock() {
    walk_.CheckItemNumber(255);
    walk_.Check(252);
    walk_.Check(260);
    if (!walk_.Check(265)) walk_.Memo().AddCheckLine(true, "貨品分類號列錯誤 !"_b5, -1, walk_.Value());
    walk_.Check(270);
    if (V14())
      walk_.CheckRequired(275);
    else
      walk_.Check(275);
    walk_.CheckRange(280, 310);
    for (int key : {320, 325, 330, 335}) walk_.Check(key);
    if (walk_.Check(340)) {
      // Copied because checking 345 replaces the current value. If 340 fails, 345 is still
      // checked, but without the pairing rule.
      const std::string code = walk_.Value();
      if (walk_.Check(345) && code.empty() && !walk_.Value().empty())
        walk_.Memo().AddCheckLine(true, "有輸入包裝型態說明時，則其代碼必須輸入 !"_b5, -1, walk_.Value());
    } else {
      walk_.Check(345);
    }
  }

  void Closing() {
    // A failed 348 counts as "N", so 350 can still supply the mark. A "Y" in 348 skips 350 to 370.
    std::string marked = walk_.Check(348) ? walk_.Value() : "N";
    if (marked == "N" && walk_.Check(350)) {
      marked = walk_.Value();
      for (int key : {355, 360, 365, 370}) walk_.Check(key);
    }
    CheckDateNotFuture(walk_, 375);
    walk_.Check(380);
    if (marked != "Y" || options_.IEType != "I") return;
    walk_.CheckRange(390, 415);
    // One yyyy/mm/dd date has 10 characters and two have at least 20, so the limit of 12 catches a
    // second date.
    if (walk_.Check(420) && walk_.Value().size() > 12)
      walk_.Memo().AddCheckLine(true, "日期格式應為 yyyy/mm/dd 且只能輸入一個 !"_b5, -1, walk_.Value());
    walk_.CheckRange(425, 435);
  }

  RuleWalk& walk_;
  const InspectionCheckOptions& options_;
  std::string kind_, version_;
};

}  // namespace

std::string X301TemplateVersion(const std::string& dtxFolder, const std::string& kind) {
  std::string version = "V1.1";
  if (!IsPlainKindCode(kind) || dtxFolder.empty()) return version;
  ReadTemplateVersion(AddPathBackslash(dtxFolder) + "X301-0" + kind + ".DTX", "<X301_", version);
  return version;
}

bool CheckX301Rules(FieldMapCheck& check, CheckMemo& memo, const InspectionCheckOptions& options,
                    KindParameters& kind) {
  RuleWalk walk(check, memo, "X301");
  X301Rules rules(walk, options);
  if (!rules.Run(kind)) return false;
  return !memo.ErrorFound;
}

bool CheckX303Rules(FieldMapCheck& check, CheckMemo& memo) {
  RuleWalk walk(check, memo, "X303");
  for (int key : {5, 10, 15}) walk.Check(key);
  // A failed field 20 leaves this blank, which switches off the conditions on the business type
  // below.
  const std::string business = walk.Check(20) ? walk.Value() : std::string();
  if (walk.Check(25) && (business == "2" || business == "3")) walk.Require();
  walk.Check(30);
  walk.Check(35);
  walk.CheckRange(40, 60, true);
  walk.Check(65);
  const std::string first = "申請業務別為 1 時，"_b5;
  const bool usePassed = walk.Check(70);
  // Read before Check(75) replaces it, as the rule for 75 needs both the business type and this
  // use.
  const std::string use = walk.Value();
  if (usePassed && business == "1") walk.Require(first);
  if (walk.Check(75) && business == "1" && use == "6") walk.Require("申請業務別為 1 且用途為 6 時，"_b5);
  walk.Check(80);
  if (walk.Check(85) && business == "1") walk.Require(first);
  walk.Check(90);
  const std::string other = walk.Check(95) ? walk.Value() : std::string();
  if (walk.Check(100) && other == "Y") walk.Require("檢附文件的其他項目為 Y 時，"_b5);
  walk.Check(105);
  walk.Check(110);
  walk.WalkItems(115, [&] {
    walk.CheckItemNumber(115);
    walk.Check(112);
    walk.Check(120);
    walk.Check(125, true);
    for (int key : {130, 135})
      if (walk.Check(key) && business == "1") walk.Require(first);
    walk.CheckRange(140, 155);
  });
  return !memo.ErrorFound;
}

bool CheckX304Rules(FieldMapCheck& check, CheckMemo& memo) {
  RuleWalk walk(check, memo, "X304");
  // CheckBusinessIDNo only gives a verdict, so the finding is added here, on the field just
  // checked.
  const auto businessNo = [&walk](int number) {
    if (walk.Check(number) && !CheckBusinessIDNo(walk.Value()))
      walk.Memo().AddCheckLine(true, "營利事業統一編號錯誤 !"_b5, -1, walk.Value());
  };
  walk.CheckRange(5, 25);
  businessNo(30);
  walk.CheckRange(35, 50, true);
  businessNo(55);
  walk.CheckRange(60, 80, true);
  if (walk.Check(85)) ValidateDateNotPast(memo, walk.Value());
  walk.Check(90, true);
  return !memo.ErrorFound;
}

}  // namespace vyr
