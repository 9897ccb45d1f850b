// The certificate-of-origin rules of the item blocks (an item row with the
// product-name heading rows above it) and the rules over all items.
#include <algorithm>

#include "common/text/QuantityTexts.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/FieldValueCheck.h"
#include "edi/etrade/checks/X101Rules.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A value shown with a note when it holds a full-width blank, which is
// easily taken for no value at all.
std::string MarkWideBlank(const std::string& value) {
  // In Big5 the second byte of one character and the first of the next can together look like
  // another character, so the text is searched with Big5Find instead of byte by byte.
  if (Big5Find(value, "　"_b5) == std::string::npos) return value;
  return "[" + value + "](含有中文空白)"_b5;
}

bool HasDoubleByte(const std::string& text) {
  // The cast matters where char is signed, since the bytes of Chinese characters would then be
  // negative. Full-width letters and signs count as double-byte too.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 128; });
}

}  // namespace

void X101Rules::ItemRules() {
  const int items = check_.CheckItemBlocks("X101275", "X101", [this] { ItemBlock(); });
  // Cleared so that findings over the whole body are not put down to the last item.
  memo_.CurrentItemNo.clear();
  if (items == 0) {
    // No item key has been checked in this case, so the caption of the finding is set by hand.
    check_.Record.CName = "表身貨品明細"_b5;
    memo_.Field.CName = check_.Record.CName;
    Error("表身沒有貨品明細 !"_b5, "");
  }
  ClosingRules(items);
}

// Headings are the rows from BlockFirst up to, but not including, BlockItem: with 5 and 7, rows 5
// and 6 are headings and row 7 is the item. Equal numbers mean there are none.
bool X101Rules::HasHeadingRows() const { return check_.BlockFirst < check_.BlockItem; }

// Joins the filled heading rows with a blank between them, so rows "10", "" and "20" give "10 20".
// It leaves value_ alone, so callers can go on testing the key they checked before.
std::string X101Rules::HeadingValue(const std::string& key) {
  std::string joined;
  for (int row = check_.BlockFirst; row < check_.BlockItem; ++row) {
    const std::string text = check_.RowText(key, row);
    if (!text.empty()) joined += (joined.empty() ? "" : " ") + text;
  }
  return joined;
}

void X101Rules::ItemBlock() {
  Check("X101272");
  // Saved for PrintChoiceRules at the end of the block, by which time value_ has been overwritten
  // many times.
  const std::string itemNo = value_;
  if (kind_ == "12") Require("[產證類別]為 12 時，"_b5);
  if (!value_.empty()) check_.CheckDeclItemNo(value_);
  Check("X101275");
  const std::string sequence = value_;
  if (kind_ == "15" && HasHeadingRows())
    Error("[產證類別]為 15(ECFA) 時，不可以有大品名 !"_b5, "第 "_b5 + sequence + " 項"_b5);
  ManufacturerCodeRules();
  GoodsNameRules();
  for (const char* key : {"X101295", "X101300", "X101305"}) Check(key);
  TariffRules();
  QuantityRules();
  RequiredItemKeys();
  CriterionRule();
  ProducerRules();
  PrintChoiceRules(itemNo);
}

void X101Rules::ManufacturerCodeRules() {
  if (KindIs({"09", "11", "13"}) && Check("X101280")) {
    // The codes are gathered over all items and judged together in ClosingRules, because the rule
    // is about their mix and not about a single item.
    if (!options_.FR16 && (kind_ == "09" || kind_ == "11")) {
      static const char* const kCodes[] = {"01", "02", "03"};
      for (int i = 0; i < 3; ++i)
        if (value_ == kCodes[i]) usedCode_[i] = true;
    }
    Require("[產證類別]為 09/11/13 時，"_b5);
    OnceRule("X101280");
  }
  const bool passed = Check("X101285");
  // Membership is tested only when manufacturers are known from the header; with an empty list
  // every code would be refused.
  if (passed && !value_.empty() && !manufacturers_.empty() &&
      std::find(manufacturers_.begin(), manufacturers_.end(), value_) == manufacturers_.end())
    Error("表身明細的製造商必須是表頭尾製造商的其中之一。"_b5, value_);
  if (passed && KindIs({"09", "11", "13", "14", "15"})) {
    Require("[產證類別]為 09/11/13/14/15 時，"_b5);
    OnceRule("X101285");
  }
}

// The manufacturer's code is given once: in one heading row when the item
// has headings, else in one row of the block.
void X101Rules::OnceRule(const std::string& key) {
  if (!HasRow()) return;
  const bool headings = HasHeadingRows();
  // With headings in rows 5 and 6 and the item in row 7, rows 5 to 6 are searched; without
  // headings the search covers the whole block.
  const int first = check_.BlockFirst, last = headings ? check_.BlockItem - 1 : check_.BlockLast;
  int filled = 0;
  std::string firstValue;
  for (int row = first; row <= last; ++row) {
    const std::string text = check_.RowText(key, row);
    if (text.empty()) continue;
    if (++filled == 1) firstValue = text;
  }
  // One filled row is right. None reports that the code must be entered, two or more that it is to
  // be entered once; both are reported at the first row searched.
  if (filled == 1) return;
  const std::string rows =
      first == last ? std::to_string(first) : std::to_string(first) + "~" + std::to_string(last);
  memo_.AddCheckLine(true,
                     (headings ? "大品名"_b5 : "資料項"_b5) + "(第 "_b5 + rows + " 行)之製造商辨識碼"_b5 +
                         (filled == 0 ? "必須輸入。"_b5 : "只要輸入一次。"_b5),
                     first, firstValue);
}

void X101Rules::GoodsNameRules() {
  Check("X101290");
  const std::string goods = value_;
  // Looks at the column itself over a range of rows, so a name in any one of them is enough.
  auto named = [this](int from, int to) {
    for (int row = from; row <= to; ++row)
      if (!check_.ColumnText("F4", row).empty()) return true;
    return false;
  };
  if (HasHeadingRows() && !named(check_.BlockFirst, check_.BlockItem - 1))
    Warn("大品名的貨品名稱不可空白 !"_b5, goods);
  // Starts at the item row when there are headings, so a heading's name cannot stand in for the
  // item's own.
  if (!named(HasHeadingRows() ? check_.BlockItem : check_.BlockFirst, check_.BlockLast))
    Warn("貨品名稱不可空白 !"_b5, goods);
  // A blank name fails here as well, since it holds no double-byte character.
  if (kind_ == "15" && !HasDoubleByte(goods)) Error("貨物名稱必須使用中文 !"_b5, goods);
}

void X101Rules::TariffRules() {
  if (Check("X101310")) {
    const std::string heading = HeadingValue("X101310");
    if (!heading.empty()) Error("在大品名的項目不可以輸入貨品分類號列 !"_b5, MarkWideBlank(heading));
    // Require comes first so that a blank code gets the one error and is not measured.
    if (Require("貨品分類號列 為必填欄位。"_b5) && KindIs({"09", "13", "14"})) {
      std::string code = value_;
      // Punctuation does not count towards the six digits: "8471.30" becomes "847130" and passes,
      // "8471.30-00" becomes "84713000" and is refused.
      std::erase_if(code, [](char c) { return c == ' ' || c == '.' || c == '-'; });
      if (code.size() > 6) Error("[產證類別]為 09/13/14 時稅則號列只須輸入前六位 !"_b5, value_);
    }
  }
  if (kind_ == "15" && Check("X101311")) Require("[產證類別]為 15(ECFA) 時，"_b5);
  if (!Check("X101312")) return;
  bool headingSet = false;
  for (int row = check_.BlockFirst; row < check_.BlockItem; ++row) {
    const std::string text = check_.RowText("X101312", row);
    if (text.empty()) continue;
    headingSet = true;
    // Each filled heading row is tested by itself, so one block can give several of these errors.
    if (text != "N") Error("在大品名的項目貨品分類號列列印選擇只能為 N !"_b5, text);
  }
  // With headings the choice is read from the item row itself, so that a heading's "N" is not
  // taken for the item's.
  const std::string own = HasHeadingRows() ? check_.RowText("X101312", check_.BlockItem) : value_;
  // The Y/N test is skipped once a heading has a choice, but the ECFA test below still applies and
  // refuses a blank too.
  if (!headingSet && !own.empty() && own != "Y" && own != "N")
    Error("貨品分類號列列印選擇只能為 Y 或 N !"_b5, own);
  if (kind_ == "15" && own != "Y") Error("[產證類別]為 15(ECFA) 時，貨品分類號列列印選擇只能填 Y !"_b5, own);
}

void X101Rules::QuantityRules() {
  if (!Check("X101315")) return;
  const std::string heading = HeadingValue("X101315");
  const std::string quantity = value_;
  // One finding per item from this chain: the unit is looked at only when no heading holds a
  // quantity and the item has one. Kind 15 keeps its unit under another key.
  if (!heading.empty()) {
    Error("在大品名的項目不可以輸入數量。"_b5, MarkWideBlank(heading));
  } else if (quantity.empty()) {
    Error("數量欄必須要有數量。"_b5, quantity);
  } else if (Check(kind_ == "15" ? "X101321" : "X101320") && HasRow() && value_.empty()) {
    Error("數量欄必須要有數量單位。"_b5, value_);
  }
  // With a quantity in a heading an empty text is passed on: the statistical fields are still
  // checked, but the two numbers are not compared.
  if (options_.FR16 && kind_ == "15") StatisticalQuantityRules(heading.empty() ? quantity : std::string());
}

// ECFA items give the statistical quantity too, which must be the same
// number as the quantity.
void X101Rules::StatisticalQuantityRules(const std::string& quantity) {
  if (!Check("X101326")) return;
  const std::string heading = HeadingValue("X101326");
  if (!heading.empty()) return Error("在大品名的項目不可以輸入統計用數量。"_b5, MarkWideBlank(heading));
  const std::string statistical = value_;
  if (statistical.empty()) return Error("統計用數量欄必須要有數量。"_b5, statistical);
  Check("X101327");
  if (HasRow() && value_.empty()) Error("統計用數量欄必須要有數量單位。"_b5, value_);
  if (quantity.empty()) return;
  std::string prefix, unit;
  double count = 0, statCount = 0;
  // Only the numbers are compared, so "100 PCE" and "100 KGM" agree while "100" and "100.5" do
  // not. The prefix and unit are split off and ignored.
  SplitNumberText(quantity, prefix, count, unit);
  SplitNumberText(statistical, prefix, statCount, unit);
  if (count == statCount) return;
  // The last key checked was the statistical unit, so the finding has to be moved back to the
  // quantity.
  PointAt("X101315");
  Error("數量與統計用數量不符 !"_b5, quantity + "(統計用數量："_b5 + statistical + ")");
}

void X101Rules::RequiredItemKeys() {
  const std::string ecfa = "[產證類別]為 15(ECFA) 時，"_b5;
  // A key that the map may place in the header or in the body: the header
  // one is checked once before the items.
  auto bodyKey = [&](const char* key) {
    int lineIndex = -1;
    // A reference that begins with "E" places the key in the header, where checking it again for
    // each item would repeat its findings.
    if (check_.FindFieldRef(key, lineIndex).rfind('E', 0) == 0) return;
    if (Check(key)) Require(ecfa);
  };
  if (kind_ == "15")
    for (const char* key : {"X101322", "X101323"})
      if (Check(key)) Require("[產證類別]為(ECFA) 15，"_b5);
  // These two are checked for all kinds but required only for those listed.
  for (const char* key : {"X101325", "X101330"})
    if (Check(key) && KindIs({"02", "09", "11", "12", "13", "14", "15"}))
      Require("[產證類別]為 "_b5 + kind_ + " 時，"_b5);
  if (kind_ != "15") return;
  if (Check("X101332")) Require(ecfa);
  bodyKey("X101333");
  if (options_.FR16) {
    if (Check("X101328")) Require(ecfa);
    bodyKey("X101329");
  }
  Check("X101334");
}

// The preferential criterion must be a whole member of the kind's list.
void X101Rules::CriterionRule() {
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
    // Kinds without an entry leave the loop without X101335 being checked.
    if (kind_ != rule.Kind) continue;
    if (!Check("X101335")) return;
    if (value_.empty()) {
      Require("[產證類別]為 09/11/13/14/15，"_b5);
    } else if (Big5Find(rule.Members, value_ + "/") == std::string::npos) {
      Error(Utf8ToBig5(rule.Message), value_);
    }
    return;
  }
}

void X101Rules::ProducerRules() {
  if (KindIs({"09", "11", "13", "14", "15"})) {
    const std::string prefix = "[產證類別]為 09/11/13/14，"_b5;
    // Kind 15 has both producer fields checked but may leave them blank.
    if (Check("X101350") && kind_ != "15") Require(prefix);
    // The chain lets the list test see only a value that passed its check and is not blank.
    if (Check("X101355") && kind_ != "15" && Require(prefix)) {
      static const std::pair<const char*, const char*> kProducers[] = {
          {"09", "台巴產證之生產者只能是 Y/N/P。"},
          {"11", "台瓜產證之生產者只能是 Y/N/P。"},
          {"13", "台尼產證之生產者只能是 A/B/C/D。"},
          {"14", "台薩宏產證之生產者只能是 A/B/C/D。"}};
      // The value is looked for within the list's text, so "N/P" passes as
      // well as "N".
      const std::string list = kind_ == "09" || kind_ == "11" ? "Y/N/P" : "A/B/C/D";
      for (const auto& [kind, message] : kProducers)
        if (kind_ == kind && Big5Find(list, value_) == std::string::npos) Error(Utf8ToBig5(message), value_);
    }
  }
  // One P or Y anywhere in the value is enough.
  if (kind_ == "02" && Check("X101340") && Require("[產證類別]為 02 時，"_b5) &&
      value_.find('P') == std::string::npos && value_.find('Y') == std::string::npos)
    Error("優惠關稅產證之原產地標準必為 P 或 Y。"_b5, value_);
}

void X101Rules::PrintChoiceRules(const std::string& itemNo) {
  if (options_.FR16 || !Check("X101347")) return;
  if (!value_.empty() && value_ != "Y" && value_ != "N")
    Error("貨品的數量及單位列印選擇只能為 Y 或 N !"_b5, value_);
  // The item number tells items from headings: "3" with the choice "N" is an error, while a blank
  // or non-numeric one counts as 0 and may have "N".
  if (value_ == "N" && Count(itemNo) > 0) Error("當不是 [大品名] 的明細時，此欄位必填 Y !"_b5, value_);
}

void X101Rules::ClosingRules(int items) {
  if (kind_ == "15" && items > 20) Error("申請 ECFA 產證時，表身至多只能填寫 20 項 !"_b5, "");
  if (options_.FR16 || (kind_ != "09" && kind_ != "11")) return;
  const bool first = usedCode_[0], second = usedCode_[1], third = usedCode_[2];
  // For kinds 09 and 11 before FR16, 01 with 02 passes, and so does 03 alone. 01 without 02, or 03
  // with either, is warned. No code at all stays silent, as the blanks were reported item by item.
  if ((third && (first || second)) || first != second) {
    // By now another key was checked last, so the warning is tied to the code field explicitly.
    PointAt("X101280");
    Warn(
        "[產證類別]為 09/11 時，則此欄只有二種情況：||1. 01 及 02 同時存在。||2. 只能有 03，不能混雜 01 或 02。"_b5,
        "[貨品資訊總類]"_b5);
  }
}

}  // namespace vyr
