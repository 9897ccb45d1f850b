// The check of a food import inspection application (X601).
#include <algorithm>

#include "common/dates/Dates.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldValidators.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/InspectionChecks.h"
#include "edi/etrade/checks/RuleWalk.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The 1-based characters first to last of a line, trimmed.
std::string X601LinePart(const std::string& line, std::size_t first, std::size_t last) {
  // A line that ends before first gives an empty part, and substr cuts a last beyond the end to
  // what is there: a 10-byte line asked for 3 to 22 gives bytes 3 to 10. Positions count bytes of
  // the string, not characters on screen.
  if (line.size() < first) return {};
  return Trim(std::string_view(line).substr(first - 1, last - first + 1));
}

// The rules share one walk: a Check moves it to a key, and Value, Require and Lines are then read
// for that key. A value needed after the next Check must therefore be copied first.
class X601Rules {
 public:
  explicit X601Rules(RuleWalk& walk) : walk_(walk) {}

  bool Run(KindParameters& parameters) {
    walk_.Check(5);
    walk_.Check(20);
    // Key 25 decides which groups of rules apply, so without it the run ends here, before X601Mode
    // is set.
    if (!walk_.Check(25)) return false;
    kind_ = walk_.Value();
    // Kind "2" gives mode "02". It is set before the later rules run, so the caller gets it even
    // when they find errors.
    parameters.X601Mode = "0" + kind_;
    walk_.Check(10);
    // Key 50 may stay empty for the other kinds; kind 2 alone makes it required.
    if (walk_.Check(50) && kind_ == "2") walk_.Require();
    for (int key = 100; key <= 120; key += 5) walk_.CheckRequired(key);
    if (walk_.Check(125)) ValidateEMail(walk_.Memo(), walk_.Value());
    // Kind 3 passes both conditions and runs both groups, the inspection keys first.
    if (kind_ == "1" || kind_ == "3") Inspection();
    if (kind_ == "2" || kind_ == "3") Review();
    return true;
  }

 private:
  void Inspection() {
    for (int key : {15, 40, 45, 55, 60, 65}) walk_.Check(key);
    // An agent code that fails its own check counts as empty here, so each filled key among 75 to
    // 90 then adds its own error.
    const std::string agentID = walk_.Check(70) ? walk_.Value() : std::string();
    for (int key : {75, 80, 85, 90})
      if (walk_.Check(key) && !walk_.Value().empty() && agentID.empty())
        walk_.Memo().AddCheckLine(true, "有報驗代理人資料時，報驗代理人辨識碼必須輸入 !"_b5, -1,
                                  walk_.Value());
    walk_.CheckRange(130, 165);
    PairRule(175, 180, "報單的總數量及單位必須輸入 !"_b5);
    walk_.Check(185);
    walk_.Check(190);
    StoragePlaceRule(walk_, 195, 200);
    walk_.Check(205);
    if (walk_.Check(208)) LineRule(3, 22, "檢附文件種類必須輸入。"_b5);
    walk_.Check(210);
    walk_.Check(215);
    walk_.Check(220);
    ManufacturerRule(walk_, 225, true);
    walk_.CheckRequired(245);
    walk_.Check(250);
    walk_.Check(255);
    Dates();
    if (walk_.Check(270)) ValidateDateNotPast(walk_.Memo(), walk_.Value());
    for (int key : {275, 280, 285}) walk_.Check(key);
    walk_.WalkItems(290, [this] {
      walk_.CheckItemNumber(290);
      walk_.Check(292);
      if (!walk_.Check(295)) walk_.Memo().AddCheckLine(true, "貨品分類號列錯誤 !"_b5, -1, walk_.Value());
      walk_.CheckRange(300, 340);
      walk_.Check(350);
      walk_.Check(355);
      walk_.CheckRequired(360);
      walk_.Check(365);
    });
    if (walk_.Check(370)) ValidateDateNotFuture(walk_.Memo(), walk_.Value());
    walk_.Check(375);
    walk_.Check(380);
    PairRule(385, 390, "國外負責廠商名稱及地址，必須同時輸入或同時空白 !"_b5);
    PairRule(395, 400, "國內負責廠商名稱及地址，必須同時輸入或同時空白 !"_b5);
    walk_.CheckRequired(405);
    walk_.Check(410);
    walk_.Check(415);
    walk_.CheckRequired(420);
    walk_.Check(425);
  }

  void Review() {
    walk_.CheckRange(430, 485);
    if (walk_.Check(488)) LineRule(4, 23, "申請事由代碼必須輸入。"_b5);
    walk_.Check(490);
    walk_.Check(495);
    walk_.Check(500);
  }

  // Two keys filled together: exactly one filled is an error, reported on
  // the first key when it is the empty one.
  void PairRule(int first, int second, const std::string& message) {
    // The first value is copied because checking the second key replaces it in the walk. A key
    // that fails its check counts as empty, so two failed keys make no pair error.
    const std::string a = walk_.Check(first) ? walk_.Value() : std::string();
    const std::string b = walk_.Check(second) ? walk_.Value() : std::string();
    if (a.empty() == b.empty()) return;
    // The walk stands on the second key by now. Checking the first again moves it back, so the
    // error lands on the empty key of the pair.
    if (a.empty()) walk_.Check(first);
    walk_.Memo().AddCheckLine(true, message, -1, "(其中一項空白)"_b5);
  }

  // Each line whose text part is filled needs its code in characters 1-2.
  void LineRule(std::size_t first, std::size_t last, const std::string& message) {
    const std::vector<std::string> lines = walk_.Lines();
    // With text from character 3, "01ABC" passes, "  ABC" is an error, and "01" alone passes since
    // it has no text.
    for (const std::string& line : lines)
      if (!X601LinePart(line, first, last).empty() && X601LinePart(line, 1, 2).empty())
        walk_.Memo().AddCheckLine(true, message, -1, line);
  }

  // The foreign export date may not follow the import date.
  void Dates() {
    // importKnown turns true only when key 260 passed, was filled and could be parsed. Otherwise
    // the comparison below is skipped rather than made against the starting 0.
    TDateTime imported = 0;
    bool importKnown = false;
    if (walk_.Check(260)) {
      walk_.Require();
      if (!walk_.Value().empty()) {
        ValidateDateNotFuture(walk_.Memo(), walk_.Value());
        importKnown = ParseDateText(walk_.Value(), imported);
      }
    }
    if (!walk_.Check(265)) return;
    walk_.Require();
    TDateTime exported = 0;
    // The parse must come before the comparison, as it fills exported. Equal dates pass.
    if (!walk_.Value().empty() && importKnown && ParseDateText(walk_.Value(), exported) &&
        exported > imported)
      walk_.Memo().AddCheckLine(true, "國外出口日期需早於等於進口日期 !"_b5, -1, walk_.Value());
  }

  RuleWalk& walk_;
  std::string kind_;
};

}  // namespace

bool CheckX601Rules(FieldMapCheck& check, CheckMemo& memo, KindParameters& kind) {
  RuleWalk walk(check, memo, "X601");
  X601Rules rules(walk);
  // Run gives false only when key 25 did not pass; errors of the other rules show through the
  // memo's flag.
  if (!rules.Run(kind)) return false;
  return !memo.ErrorFound;
}

}  // namespace vyr
