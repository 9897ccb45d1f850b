/*
 * Decides which fields of an X501 application must be filled, mainly by looking up its item code
 * in fixed sets of codes. The item code is read before the other keys because header rules and
 * item blocks alike depend on it; the function code, read midway, steers the header keys after it
 * and two keys of each block. Header keys come first, then the goods blocks, then a limit on the
 * number of blocks. Findings collect in the memo, whose error flag gives the result.
 */
#include "edi/etrade/checks/X501Check.h"

#include <algorithm>
#include <initializer_list>

#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/RuleWalk.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

using ItemSet = std::initializer_list<const char*>;

// The position counts: X501ItemIndex returns it from 1, so "00391" is 1 and "20151" is 44.
// Inserting a code in the middle shifts the index of those after it.
constexpr ItemSet kX501Items = {
    "00391", "00392", "00401", "00402", "00371", "10151", "10161", "10171", "10191", "10201", "10211",
    "10221", "10231", "10271", "10272", "10291", "10301", "10321", "10331", "10341", "20081", "20082",
    "20091", "20101", "20111", "20121", "20141", "30161", "30191", "30241", "30251", "30261", "30291",
    "30301", "30311", "30401", "30421", "30422", "30431", "30441", "30442", "40291", "70391", "20151"};

// The item sets by the keys they rule.
constexpr ItemSet kSetA = {"00371", "10291", "20081", "20082", "20101", "20121", "20141", "30261",
                           "30291", "30301", "30311", "30401", "30431", "40291", "70391"};
// Sets B, C, D, G, J and K are exemptions: their keys are required of items outside the set. The
// other sets name the items that must fill the key. A new item code left out of all sets therefore
// has the exemption keys demanded of it.
constexpr ItemSet kSetB = {"00391", "00392", "00401", "00402", "00371", "10201", "10221",
                           "10231", "10272", "10301", "10321", "10341", "20091", "20111",
                           "30191", "30261", "30401", "30421", "30422", "30441", "20151"};
constexpr ItemSet kSetC = {"00371", "10341", "30161", "30191", "30241",
                           "30261", "30301", "30311", "30441", "30442"};
constexpr ItemSet kSetD = {"10171", "10231", "10271", "10272", "10341", "20101", "20111",
                           "20141", "30161", "30191", "30241", "30251", "30261", "30301",
                           "30311", "30421", "30422", "30441", "30442", "40291"};
constexpr ItemSet kSetE = {"00391", "00392", "00401", "00402", "10151", "10161", "10171",
                           "10191", "10211", "10221", "30291", "30401", "70391"};
constexpr ItemSet kSetF = {"30261", "30301", "30311", "30421", "30422", "30441", "30442"};
constexpr ItemSet kSetG = {"20141", "30161", "30191", "30241", "30251", "20151"};
constexpr ItemSet kSetH = {"00391", "00392", "00401", "00402", "00371", "10151", "10161",
                           "10191", "10211", "10271", "10272", "10291", "10301", "20081",
                           "20082", "20141", "30191", "30251", "30261", "30291", "30301",
                           "30311", "30401", "30431", "30441", "30442", "40291", "70391"};
constexpr ItemSet kSetJ = {"30161", "30241", "30261", "30301", "30311", "30421", "30422", "30441", "30442"};
// Set J plus "10341": that item must fill keys 340 to 355 but is let off key 360.
constexpr ItemSet kSetK = {"30161", "30241", "30261", "30301", "30311",
                           "30421", "30422", "30441", "30442", "10341"};
constexpr ItemSet kSetL = {"30261", "30301", "30311", "30441", "30442"};
constexpr ItemSet kSupervised = {"00392", "00402", "30161", "30191", "30241"};

bool InSet(const std::string& item, ItemSet set) {
  // Compares whole text, so an empty item code is in no set.
  return std::any_of(set.begin(), set.end(), [&item](const char* code) { return item == code; });
}

class X501Rules {
 public:
  explicit X501Rules(RuleWalk& walk) : walk_(walk) {}

  void Run() {
    // Read ahead of its place because the rules from key 40 on need it. When the key fails, the
    // item code stays empty: rules for members of a set fall away, while those for items outside a
    // set, such as keys 90 and 95, still apply.
    item_ = walk_.Check(205) ? walk_.Value() : std::string();
    walk_.CheckRange(5, 35);
    RequireIf(40, InSet(item_, kSetA));
    walk_.CheckRange(45, 65);
    for (int key : {70, 75}) RequireIf(key, item_ == "30431");
    for (int key : {80, 85}) {
      // Required of every item but "20151", even when the key's own check failed.
      walk_.Check(key);
      if (item_ != "20151") walk_.Require();
    }
    RequireIf(90, !InSet(item_, kSetB));
    RequireIf(95, !InSet(item_, kSetC));
    walk_.Check(100);
    walk_.Check(105);
    for (int key : {110, 115}) RequireIf(key, item_ == "00401" || item_ == "00402");
    // Only a listed code makes this key required; an unknown or empty one has index -1.
    RequireIf(120, X501ItemIndex(item_) > 0 && item_ != "20151");
    for (int key : {125, 130, 135, 140}) RequireIf(key, InSet(item_, kSupervised));
    RequireIf(145, InSet(item_, {"30161", "30191", "30241"}));
    for (int key : {150, 155, 160, 165}) RequireIf(key, InSet(item_, kSupervised));
    walk_.CheckRange(170, 180);
    for (int key : {185, 190}) RequireIf(key, item_ == "00392" || item_ == "00402");
    for (int key : {195, 200, 205, 210}) walk_.Check(key);
    walk_.Check(215);
    function_ = walk_.Value();
    // The walk goes on after this finding, so function code "1" still has key 230 demanded below.
    if (function_ == "1" || function_ == "5")
      walk_.Memo().AddCheckLine(true, "代碼 1 (註銷)、5 (更正)暫不適用工業局。"_b5, -1, function_);
    // Code "0" needs keys 220 and 235, codes "3" and "4" need 225 and 230.
    RequireAlways(220, function_ == "0");
    RequireAlways(225, function_ == "3" || function_ == "4");
    RequireAlways(230, function_ == "1" || function_ == "3" || function_ == "4");
    RequireAlways(235, function_ == "0");
    RequireIf(240, !InSet(item_, kSetD));
    RequireIf(245, InSet(item_, kSetE));
    const bool setF = InSet(item_, kSetF);
    for (int key : {250, 255}) RequireIf(key, setF);
    RequireIf(260, !InSet(item_, kSetG));
    for (int key : {265, 270}) RequireIf(key, setF);
    UnitChoice(setF);
    RequireIf(276, setF);
    // These keys carry a suffix after the number, so they are passed whole to the field map and
    // not by number through the walk.
    for (const char* key : {"X501277..1", "X501278..2", "X501279..3"}) walk_.Fields().CheckField(key, true);
    // The result is taken after the blocks: the errors of the table as a
    // whole are listed without failing the check.
    const int blocks = walk_.WalkItems(
        280, [this] { ItemBlock(); }, LateErrors::ListOnly);
    if ((item_ == "30421" || item_ == "30422") && blocks > 1)
      walk_.AddGoodsTableError(LateErrors::ListOnly, "申請事項 30421、30422(酒精) 表身明細限填 1 項 !"_b5);
  }

 private:
  // Required when the key passes and the condition holds.
  void RequireIf(int number, bool condition) {
    if (walk_.Check(number) && condition) walk_.Require();
  }
  // Required when the condition holds, whether or not the key passed.
  void RequireAlways(int number, bool condition) {
    walk_.Check(number);
    if (condition) walk_.Require();
  }

  // Key 275 is required for the whole of set F, but the choice is narrowed for only six of its
  // seven items: "30301" may hold any unit. The value "2" is accepted for "30441" and draws a
  // finding for "30421".
  void UnitChoice(bool setF) {
    RequireIf(275, setF);
    const std::string unit = walk_.Value();
    if (unit.empty()) return;
    if (InSet(item_, {"30261", "30311", "30441", "30442"}) && unit != "1" && unit != "2")
      walk_.Memo().AddCheckLine(false, "M331A 限選擇 1(公噸)、2(公升) !"_b5, -1, unit);
    else if (InSet(item_, {"30421", "30422"}) && unit != "1" && unit != "3")
      walk_.Memo().AddCheckLine(false, "Y330 限選擇 1(公噸)、3(個) !"_b5, -1, unit);
  }

  // Runs once for each goods block and relies on the item and function codes stored by the header
  // pass.
  void ItemBlock() {
    walk_.CheckItemNumber(280);
    // Item "10272" must fill keys 290 and 285 under any function code, other items only under "0".
    const bool numbered = function_ == "0" || item_ == "10272";
    for (int key : {290, 285}) RequireAlways(key, numbered);
    walk_.Check(295);
    walk_.Check(300, true);
    if (InSet(item_, kSetH)) walk_.Require();
    walk_.Check(305);
    RequireAlways(310, item_ == "40291");
    for (int key : {315, 320, 325}) walk_.Check(key);
    const bool weighed = item_ != "30161" && item_ != "30241";
    RequireAlways(330, weighed);
    RequireAlways(335, weighed);
    // This is the value of key 335, the last one checked; a Check placed in between would change
    // what is tested. "LTR" draws a finding for "30311" but not for "30441", and an empty unit is
    // left to the requirement above.
    const std::string unit = walk_.Value();
    if (!unit.empty()) {
      if (item_ == "30311" && unit != "TNE")
        walk_.Memo().AddCheckLine(false, "申請事項 30311 時， 限填公噸 !"_b5, -1, unit);
      else if (InSet(item_, {"30261", "30421", "30422", "30441", "30442"}) && unit != "TNE" && unit != "LTR")
        walk_.Memo().AddCheckLine(false, "申請事項 M331A 及 Y330 限填公噸或公升 !"_b5, -1, unit);
    }
    for (int key : {340, 345, 350, 355}) RequireAlways(key, !InSet(item_, kSetJ));
    RequireAlways(360, !InSet(item_, kSetK));
    RequireAlways(365, InSet(item_, kSetL));
    // The seven keys 370 to 400 are demanded of item "30191" alone, but are checked for every
    // item.
    for (int key = 370; key <= 400; key += 5) RequireAlways(key, item_ == "30191");
  }

  RuleWalk& walk_;
  // The item code is kept only if key 205 passed; the function code is kept whether or not key 215
  // did.
  std::string item_, function_;
};

}  // namespace

// Counts from 1 and gives -1 for no match, so callers can test for a listed code with "> 0". The
// match is exact: "391" does not find "00391".
int X501ItemIndex(const std::string& item) {
  int index = 1;
  for (const char* code : kX501Items) {
    if (item == code) return index;
    ++index;
  }
  return -1;
}

bool CheckX501Rules(FieldMapCheck& check, CheckMemo& memo) {
  RuleWalk walk(check, memo, "X501");
  X501Rules rules(walk);
  rules.Run();
  return !memo.ErrorFound;
}

}  // namespace vyr
