/*
 * Rewrites old county addresses in a table column into the names of the merged cities.
 * ChangeCountyNames walks the rows, skips those without an old county name and gives the others to
 * ConvertCountyName. That function tries county plus township patterns from a table built once
 * from the district lists, and falls back to replacing the county name alone. Matching works on
 * Big5 bytes, while the lists are written in UTF-8 and converted when the table is built.
 */
#include "refdata/CountyNames.h"

#include <vector>

#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

struct CountyEntry {
  int Variants;  // 2: also the form with 台 in place of 臺
  std::string OldCounty;
  std::string NewName;   // city and district
  std::string Township;  // the district without 區
};

// Variants is 1 for 高雄縣, whose name has no 臺 to write as 台.
struct CountyGroup {
  const char* County;
  int Variants;
  const char* City;
  std::vector<const char*> Districts;
};

// The merged counties and their districts, in the order they are tried.
const std::vector<CountyEntry>& CountyNames() {
  static const std::vector<CountyEntry> entries = [] {
    const std::vector<CountyGroup> groups = {
        {"臺北縣", 2, "新北市", {"板橋區", "三重區", "中和區", "永和區", "新莊區", "新店區",
                                 "樹林區", "鶯歌區", "三峽區", "淡水區", "汐止區", "瑞芳區",
                                 "土城區", "蘆洲區", "五股區", "泰山區", "林口區", "深坑區",
                                 "石碇區", "坪林區", "三芝區", "石門區", "八里區", "平溪區",
                                 "雙溪區", "貢寮區", "金山區", "萬里區", "烏來區"}},
        {"臺中縣", 2, "臺中市", {"中區",   "東區",   "南區",   "西區",   "北區",   "西屯區",
                                 "南屯區", "北屯區", "豐原區", "東勢區", "大甲區", "清水區",
                                 "沙鹿區", "梧棲區", "后里區", "神岡區", "潭子區", "大雅區",
                                 "新社區", "石岡區", "外埔區", "大安區", "烏日區", "大肚區",
                                 "龍井區", "霧峰區", "太平區", "大里區", "和平區"}},
        {"臺南縣", 2, "臺南市", {"新營區", "鹽水區", "白河區", "柳營區", "後壁區", "東山區", "麻豆區",
                                 "下營區", "六甲區", "官田區", "大內區", "佳里區", "學甲區", "西港區",
                                 "七股區", "將軍區", "北門區", "新化區", "善化區", "新市區", "安定區",
                                 "山上區", "玉井區", "楠西區", "南化區", "左鎮區", "仁德區", "歸仁區",
                                 "關廟區", "龍崎區", "永康區", "東區",   "南區",   "北區",   "安南區",
                                 "安平區", "中西區"}},
        {"高雄縣", 1, "高雄市", {"鹽埕區", "鼓山區", "左營區",  "楠梓區", "三民區", "新興區", "前金區",
                                 "苓雅區", "前鎮區", "旗津區",  "小港區", "鳳山區", "林園區", "大寮區",
                                 "大樹區", "大社區", "仁武區",  "鳥松區", "岡山區", "橋頭區", "燕巢區",
                                 "田寮區", "阿蓮區", "路竹區",  "湖內區", "茄定區", "永安區", "彌陀區",
                                 "梓官區", "旗山區", "美濃區",  "六龜區", "甲仙區", "杉林區", "內門區",
                                 "茂林區", "桃源區", "那瑪夏區"}}};
    std::vector<CountyEntry> table;
    for (const CountyGroup& group : groups) {
      for (const char* district : group.Districts) {
        const std::string name = Utf8ToBig5(district);
        // A Big5 Chinese character takes two bytes, so cutting two bytes drops the final 區. 板橋區
        // gives the township 板橋 and the new name 新北市板橋區.
        table.push_back({group.Variants, Utf8ToBig5(group.County), Utf8ToBig5(group.City) + name,
                         name.substr(0, name.size() - 2)});
      }
    }
    return table;
  }();
  return entries;
}

// The old county names the walk looks for before converting a row.
const std::vector<std::string>& OldCountyNames() {
  static const std::vector<std::string> names = {"臺北縣"_b5, "臺中縣"_b5, "臺南縣"_b5, "台北縣"_b5,
                                                 "台中縣"_b5, "台南縣"_b5, "高雄縣"_b5};
  return names;
}

// Replaces one occurrence and leaves the text alone when there is none.
void ReplaceFirstCounty(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = Big5Find(text, from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace

// The township patterns must come before the plain county names: once 臺北縣 had become 新北市, 臺北縣板橋市
// would no longer match and would keep its old township.
std::string ConvertCountyName(const std::string& text) {
  static const std::vector<std::string> suffixes = {"市"_b5, "鎮"_b5, "鄉"_b5, "村"_b5, "巿"_b5};
  static const std::string taiVariant = "台"_b5;
  std::string result = text;
  for (const CountyEntry& entry : CountyNames()) {
    for (int variant = 0; variant < entry.Variants; ++variant) {
      // The second variant writes the county's first character as 台.
      const std::string county = variant == 0 ? entry.OldCounty : taiVariant + entry.OldCounty.substr(2);
      // The last suffix looks like 市 but is a different character, so both are listed. For 板橋 the
      // patterns run from 臺北縣板橋市 to 臺北縣板橋巿.
      for (const std::string& suffix : suffixes) {
        const std::string pattern = county + entry.Township + suffix;
        if (Big5Find(result, pattern) == std::string::npos) continue;
        // Ends at the first pattern found, so the plain replacements below do not run for this
        // text. The new name is always the one with 臺: 台中縣豐原市 becomes 臺中市豐原區.
        return Big5ReplaceAll(result, pattern, entry.NewName);
      }
    }
  }
  // Here the writing of the first character is kept for 臺中 and 臺南, so 台中縣 alone becomes 台中市.
  static const std::vector<std::pair<std::string, std::string>> plain = {
      {"臺北縣"_b5, "新北市"_b5}, {"臺中縣"_b5, "臺中市"_b5}, {"臺南縣"_b5, "臺南市"_b5},
      {"台北縣"_b5, "新北市"_b5}, {"台中縣"_b5, "台中市"_b5}, {"台南縣"_b5, "台南市"_b5},
      {"高雄縣"_b5, "高雄市"_b5}};
  // Each pair is applied in turn, so a text naming two different old counties has both changed. A
  // result ends in 市 and cannot match a later pair.
  for (const auto& [from, to] : plain) ReplaceFirstCounty(result, from, to);
  return result;
}

void ChangeCountyNames(const std::string& databaseName, const std::string& tableName,
                       const std::string& columnName) {
  Table table;
  table.SetDatabaseName(databaseName);
  table.SetTableName(tableName);
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    const std::string text = table.FieldByName(columnName).AsString();
    if (text.empty()) continue;
    bool old = false;
    // Seven searches spare most other rows the more than a thousand patterns that
    // ConvertCountyName may try.
    for (const std::string& name : OldCountyNames()) old = old || Big5Find(text, name) != std::string::npos;
    if (!old) continue;
    const std::string converted = ConvertCountyName(text);
    if (converted == text) continue;
    table.Edit();
    table.FieldByName(columnName).SetAsString(converted);
    table.Post();
  }
  table.Close();
}

}  // namespace vyr
