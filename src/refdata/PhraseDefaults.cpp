// The default content of the phrase file and the table of Big5 extension
// characters: data, kept apart from the picker's rules.
#include <string>
#include <vector>

#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "refdata/Phrases.h"

namespace vyr {

namespace {

// Blank-separated symbols, written in UTF-8.
std::vector<std::string> SymbolsOf(const std::string& utf8) {
  // Splitting the UTF-8 text at blanks is sound because a blank byte never occurs inside a
  // multi-byte character. Each piece is converted on its own afterwards.
  std::vector<std::string> symbols;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t end = utf8.find(' ', at);
    const std::string symbol = utf8.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Two blanks in a row, or one at the end, give an empty piece, which is skipped rather than
    // becoming an empty line.
    if (!symbol.empty()) symbols.push_back(Utf8ToBig5(symbol));
    // The last symbol has no blank after it; without this stop, end + 1 would wrap to 0 and the
    // loop would start over.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return symbols;
}

// Each entry becomes one line as a whole and is not split by SymbolsOf, so the runs of blanks
// inside and in front are part of the phrase.
const char* const kDefaultPhrases[] = {
    "通關後轉售",
    "本批為國貨退運，不出口核銷",
    "APP#",
    "本批為參展品，參展後退回",
    "出口成品非屬保稅工廠之加,工產品",
    "本人於民國  年  月  日搭乘    航空公司     班機號碼：",
    "自          到        本批行李係私人使用無買賣行為",
    "護照號碼：",
    "使用進口胚布：",
    "本案貨品係專案許可輸入之大陸地區原物料，零組件。",
    "貿(  )一發字第      號函",
    "本批貨物由        股份有限公司    保稅工廠供應，",
    "除本保稅工廠得申請除帳外，出口廠商不得申請退稅",
    "監管編號：",
    "統一編號：",
    "    中普保出字第        號",
    "產品單位用料清表",
    "保稅第    冊第        頁",
    "    B9字第:      號(  )北保查二發字第:      號",
    "核准        號",
};

// A long list is written as several literals that the compiler joins without a separator. Each
// piece but the last therefore ends in a blank; without it, the symbols on both sides would merge
// into one entry.
const struct {
  const char* Caption;
  const char* Symbols;
} kDefaultSections[] = {
    {"特殊符號",
     "＃ ＆ ＊ ※ § 〃 ○ ● △ ▲ ◎ ☆ ★ ◇ ◆ □ ■ ▽ ▼ ㊣ ℅ ¯ ￣ ＿ ˍ ﹉ ﹊ ﹍ ﹎ ﹋ ﹌ ﹟ ﹠ ﹡ ♀ ♂ ⊕ ⊙ ↑ ↓ ← → ↖ "
     "↗ ↙ "
     "↘ ∥ ∣ ／ ＼ ∕ ﹨"},
    {"希臘符號",
     "Α Β Γ Δ Ε Ζ Η Θ Ι Κ Λ Μ Ν Ξ Ο Π Ρ Σ Τ Υ Φ Χ Ψ Ω α β γ δ ε ζ η θ ι κ λ μ ν ξ ο π ρ σ τ υ φ χ ψ ω"},
    {"注音符號",
     "˙ ˊ ˇ ˋ ㄅ ㄆ ㄇ ㄈ ㄉ ㄊ ㄋ ㄌ ㄍ ㄎ ㄏ ㄐ ㄑ ㄒ ㄓ ㄔ ㄕ ㄖ ㄗ ㄘ ㄙ ㄚ ㄛ ㄜ ㄝ ㄞ ㄟ ㄠ ㄡ ㄢ ㄣ "
     "ㄤ ㄥ ㄦ ㄧ ㄨ ㄩ"},
    {"單位符號",
     "＄ ￥ 〒 ￠ ￡ ％ ＠ ℃ ℉ ﹩ ﹪ ﹫ ㏕ ㎜ ㎝ ㎞ ㏎ ㎡ ㎎ ㎏ ㏄ ° € 兙 兛 兞 兝 兡 兣 嗧 瓩 糎"},
    {"數學符號", "＋ － × ÷ ± √ ＜ ＞ ＝ ≦ ≧ ≠ ∞ ≒ ≡ ﹢ ﹣ ﹤ ﹥ ﹦ ～ ∩ ∪ ⊥ ∠ ∟ ⊿ ㏒ ㏑ ∫ ∮ ∵ ∴"},
    {"數字符號", "Ⅰ Ⅱ Ⅲ Ⅳ Ⅴ Ⅵ Ⅶ Ⅷ Ⅸ Ⅹ 〡 〢 〣 〤 〥 〦 〧 〨 〩 十 卄 卅"},
    {"標點符號",
     "， 、 。 ． ‧ ； ： ？ ！ ︰ … ‥ ﹐ ﹑ ﹒ · ﹔ ﹕ ﹖ ﹗ ｜ – ︱ — ︳ ╴ ︴ ﹏ （ ） ︵ ︶ ｛ ｝ ︷ ︸ "
     "〔 〕 ︹ ︺ 【 】 ︻ ︼ "
     "《 》 ︽ ︾ 〈 〉 ︿ ﹀ 「 」 ﹁ ﹂ 『 』 ﹃ ﹄ ﹙ ﹚ ﹛ ﹜ ﹝ ﹞ ‘ ’ “ ” 〝 〞 ‵ ′"},
    {"表格線框",
     "─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼ ═ ║ ╒ ╓ ╔ ╕ ╖ ╗ ╘ ╙ ╚ ╛ ╜ ╝ ╞ ╟ ╠ ╡ ╢ ╣ ╤ ╥ ╦ ╧ ╨ ╩ ╪ ╫ ╬ ╭ ╮ ╯ ╰ ╱ ╲ ╳ ╴ ▁ ▂ ▃ "
     "▄ "
     "▅ ▆ ▇ █ ▉ ▊ ▋ ▌ ▍ ▎ ▏ ▓ ▔ ▕"},
};

// Ranges of consecutive two-byte codes, in the table's order.
const struct {
  // Both ends are included, so a single character has First equal to Last. A range must stay
  // within one lead byte and must not cross the gap between second bytes 7E and A1, because every
  // number in it is output. That is why C740 to C77E and C7A1 to C7F2 are separate entries. The
  // order here is the order of the result, so the ranges are not to be sorted.
  unsigned First, Last;
} kExtensionRanges[] = {
    {0x97FB, 0x97FC}, {0xFEE2, 0xFEE2}, {0x9DE2, 0x9DE2}, {0x9DE5, 0x9DE5}, {0x9DE7, 0x9DE7},
    {0xC8CF, 0xC8D0}, {0xC8FD, 0xC8FE}, {0x99FC, 0x99FD}, {0xC6E7, 0xC6FE}, {0xC740, 0xC77E},
    {0xC7A1, 0xC7F2}, {0xC8BE, 0xC8CC}, {0xC8D4, 0xC8FC}, {0x9941, 0x9954}, {0x9740, 0x9754},
    {0x9841, 0x984A}, {0x9A41, 0x9A54}, {0x9C41, 0x9C4A}, {0xC6B5, 0xC6BE}, {0x99E1, 0x99FA},
    {0x97C7, 0x97FA}, {0xFEB0, 0xFEBA}, {0xFEC1, 0xFEC4}, {0x9D51, 0x9D52}, {0xC6E4, 0xC6E5},
    {0x9D41, 0x9D44}, {0x9D46, 0x9D46}, {0x9D48, 0x9D49}, {0x9D4C, 0x9D4C}, {0x9D4B, 0x9D4B},
    {0x9D4D, 0x9D50}, {0x9D53, 0x9D55}, {0x9D65, 0x9D66}, {0xA0FE, 0xA0FE}, {0x9D6B, 0x9D6C},
    {0x9D77, 0x9D77}, {0x9DB8, 0x9DB8}, {0x9DBA, 0x9DBA}, {0x9DBC, 0x9DBC}, {0x9D57, 0x9D57},
    {0x9D5B, 0x9D5E}, {0x9DC0, 0x9DC0}, {0x9D56, 0x9D56}, {0x9DC8, 0x9DC8}, {0x9CD1, 0x9CD1},
    {0x9D40, 0x9D40}, {0x9DC9, 0x9DC9}, {0x9DCF, 0x9DCF}, {0x9DD7, 0x9DDE}, {0x9DE3, 0x9DE4},
    {0x9DED, 0x9DED}, {0x9DFD, 0x9DFD}, {0xC6E6, 0xC6E6}, {0xC877, 0xC878}, {0xC8B8, 0xC8BD},
    {0xC8CD, 0xC8CE}, {0xC8B1, 0xC8B2},
};

const char* const kDefaultSymbols =
    "￥ ￠ ￡ ℃ ℉ ㊣ ℅ ♀ ♂ Ω α β γ δ ε ζ η θ ι κ λ μ ν ξ ο π ρ σ τ υ φ χ ψ ω °";

}  // namespace

// Gives a flat list: a heading such as "[[特殊符號]]", then one line per symbol until the next
// heading. The lines are Big5 but not yet passed through LocalizeWording; DefaultPhraseLines does
// that line by line.
std::vector<std::string> DefaultSymbolSections() {
  std::vector<std::string> lines;
  for (const auto& section : kDefaultSections) {
    lines.push_back("[[" + Utf8ToBig5(section.Caption) + "]]");
    for (std::string& symbol : SymbolsOf(section.Symbols)) lines.push_back(std::move(symbol));
  }
  return lines;
}

// The order carries meaning: the short symbol list and the phrases have no heading of their own,
// so they must come before the first "[[" line or they would fall under a section. Repeats are
// kept, so ℃ appears both at the top and among the unit symbols.
std::vector<std::string> DefaultPhraseLines() {
  std::vector<std::string> lines;
  for (const std::string& symbol : SymbolsOf(kDefaultSymbols)) lines.push_back(LocalizeWording(symbol));
  for (const char* phrase : kDefaultPhrases) lines.push_back(LocalizeWording(Utf8ToBig5(phrase)));
  for (const std::string& line : DefaultSymbolSections()) lines.push_back(LocalizeWording(line));
  return lines;
}

std::vector<std::string> Big5ExtensionCharacters() {
  std::vector<std::string> characters;
  for (const auto& range : kExtensionRanges)
    for (unsigned code = range.First; code <= range.Last; ++code)
      characters.push_back({static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
  return characters;
}

}  // namespace vyr
