/*
 * Converts three sections of a report's settings text to structures and back. Each placed text
 * goes through one reader and one writer that share the same property names, with a key function
 * deciding how a property becomes a full key: a prefix for fixed items, a two-digit number for
 * column sums. The write functions parse the existing text, set their section's keys and return or
 * assign the new text. The last functions work on the list of sums in memory only, so their
 * changes reach the settings text when WriteSummaryItems is called.
 */
#include "filemgr/userreports/ReportBandItems.h"

#include <algorithm>
#include <functional>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "platform/ini/IniFile.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

std::string DefaultFontName() { return LocalizeWording("細明體"_b5); }

// Stands in as the date format of a report that has none stored, with a fixed format when the
// global setting is empty too.
std::string ConfiguredDateFormat() {
  return Global.DateFormatText.empty() ? "eee/mm/dd" : Global.DateFormatText;
}

// The key of one property of an item: the item's prefix and the property, or
// for a column sum "SSum", the property and the sum's two-digit number.
using ItemKey = std::function<std::string(const char* property)>;

// Reads one item property by property through the key function. The text has a key of its own
// because its name differs from item to item, such as StartDateFormat or LoginUserName. An empty
// stored text counts as missing, so a text the user cleared comes back as the default at the next
// reading.
BandItem ReadItemKeys(const std::string& settings, const ItemKey& key, const std::string& textKey,
                      const std::string& defaultText) {
  BandItem item;
  item.Text = SettingsValue(settings, textKey);
  if (item.Text.empty()) item.Text = defaultText;
  const auto number = [&](const char* property, int fallback) {
    return SettingsInteger(settings, key(property), fallback);
  };
  item.Alignment = number("Alignment", 0);
  const std::string autoSize = SettingsValue(settings, key("AutoSize"));
  // A missing value means auto-size is on; any stored text other than exactly "Yes" turns it off.
  item.AutoSize = autoSize.empty() || autoSize == "Yes";
  item.Top = number("Top", 10);
  item.Left = number("Left", 10);
  item.Row = number("Row", 0);
  item.Column = number("Column", 0);
  item.Width = number("Width", 0);
  item.Height = number("Height", 0);
  item.FontName = SettingsValue(settings, key("FontName"));
  if (item.FontName.empty()) item.FontName = DefaultFontName();
  item.FontSize = number("FontSize", 11);
  // Keeps only the four style bits: a stored 19 becomes 3, bold and italic. The writer applies the
  // same mask.
  item.FontStyle = number("FontStyle", 0) & 15;
  item.FontColor = number("FontColor", 0);
  return item;
}

// The key of a fixed item is prefix and property joined: "StartDate" and "Top" give
// "StartDateTop".
BandItem ReadItem(const std::string& settings, const std::string& prefix, const std::string& textKey,
                  const std::string& defaultText) {
  return ReadItemKeys(
      settings, [&](const char* property) { return prefix + property; }, textKey, defaultText);
}

const char* SettingsYesNo(bool on) { return on ? "Yes" : "No"; }

// The counterpart of ReadItemKeys. The property names have to match there and here, as a name
// changed on one side only would make the saved value read back as its default.
void WriteItemKeys(IniFile& ini, const std::string& section, const ItemKey& key, const std::string& textKey,
                   const BandItem& item) {
  const auto put = [&](const char* property, const std::string& value) {
    ini.WriteValue(section, key(property), value);
  };
  ini.WriteValue(section, textKey, item.Text);
  put("Alignment", std::to_string(item.Alignment));
  put("AutoSize", SettingsYesNo(item.AutoSize));
  put("Top", std::to_string(item.Top));
  put("Left", std::to_string(item.Left));
  put("Row", std::to_string(item.Row));
  put("Column", std::to_string(item.Column));
  put("Width", std::to_string(item.Width));
  put("Height", std::to_string(item.Height));
  put("FontName", item.FontName);
  put("FontSize", std::to_string(item.FontSize));
  put("FontStyle", std::to_string(item.FontStyle & 15));
  put("FontColor", std::to_string(item.FontColor));
}

void WriteItem(IniFile& ini, const std::string& section, const std::string& prefix,
               const std::string& textKey, const BandItem& item) {
  WriteItemKeys(
      ini, section, [&](const char* property) { return prefix + property; }, textKey, item);
}

// A frame without stored numbers gets a pen width of 1 and a height of 20, the same values the
// structure starts with.
BandFrameSettings ReadFrame(const std::string& settings, const std::string& prefix) {
  BandFrameSettings frame;
  frame.Top = SettingsFlag(settings, prefix + "Top");
  frame.Right = SettingsFlag(settings, prefix + "Right");
  frame.Left = SettingsFlag(settings, prefix + "Left");
  frame.Bottom = SettingsFlag(settings, prefix + "Bottom");
  frame.PenWidth = SettingsInteger(settings, prefix + "PenWidth", 1);
  frame.Height = SettingsInteger(settings, prefix + "Height", 20);
  return frame;
}

void WriteFrame(IniFile& ini, const std::string& section, const std::string& prefix,
                const BandFrameSettings& frame) {
  ini.WriteValue(section, prefix + "Top", SettingsYesNo(frame.Top));
  ini.WriteValue(section, prefix + "Right", SettingsYesNo(frame.Right));
  ini.WriteValue(section, prefix + "Left", SettingsYesNo(frame.Left));
  ini.WriteValue(section, prefix + "Bottom", SettingsYesNo(frame.Bottom));
  ini.WriteValue(section, prefix + "PenWidth", std::to_string(frame.PenWidth));
  ini.WriteValue(section, prefix + "Height", std::to_string(frame.Height));
}

// Puts the number last, padded to two digits: "Top" gives "SSumTop07" for sum 7 and "SSumTop12"
// for sum 12. The remainder keeps the number within two digits, but 101 would then share the keys
// of sum 1, which is why reading and writing both stop at kMaxReportSums.
std::string SumKey(const char* name, std::size_t number) {
  const std::string digits = std::to_string(number % 100);
  return std::string("SSum") + name + (digits.size() < 2 ? "0" : "") + digits;
}

}  // namespace

// Each entry is a print flag, a value item and a title item. A title's text is stored under its
// bare prefix, so "StartDateTitle" holds the words and "StartDateTitleTop" their position.
PageHeaderItems ReadPageHeaderItems(const std::string& s) {
  PageHeaderItems h;
  const std::string date = ConfiguredDateFormat();
  h.StartDatePrint = SettingsFlag(s, "StartDatePrint");
  h.StartDate = ReadItem(s, "StartDate", "StartDateFormat", date);
  h.StartDateTitle = ReadItem(s, "StartDateTitle", "StartDateTitle", LocalizeWording("起始日期"_b5));
  h.EndDatePrint = SettingsFlag(s, "EndDatePrint");
  h.EndDate = ReadItem(s, "EndDate", "EndDateFormat", date);
  h.EndDateTitle = ReadItem(s, "EndDateTitle", "EndDateTitle", LocalizeWording("迄止日期"_b5));
  h.LoginUserPrint = SettingsFlag(s, "LoginUserPrint");
  h.LoginUser = ReadItem(s, "LoginUser", "LoginUserName", LocalizeWording("(登入者)"_b5));
  h.LoginUserTitle = ReadItem(s, "LoginUserTitle", "LoginUserTitle", LocalizeWording("製表人"_b5));
  h.TotalPagePrint = SettingsFlag(s, "TotalPagePrint");
  h.TotalPage = ReadItem(s, "TotalPage", "TotalPageFormat", "%cp of %tp");
  h.TotalPageTitle = ReadItem(s, "TotalPageTitle", "TotalPageTitle", LocalizeWording("頁次："_b5));
  return h;
}

std::string WritePageHeaderItems(const std::string& settings, const PageHeaderItems& h) {
  static const std::string kSection = "PageHeader";
  IniFile ini = IniFile::FromText(settings);
  // Writes one flag with its value and title. The title prefix is passed twice, as prefix and as
  // text key, to match the way ReadPageHeaderItems reads titles.
  const auto pair = [&](const char* flag, bool on, const char* prefix, const char* textKey,
                        const BandItem& value, const char* titlePrefix, const BandItem& title) {
    ini.WriteValue(kSection, flag, SettingsYesNo(on));
    WriteItem(ini, kSection, prefix, textKey, value);
    WriteItem(ini, kSection, titlePrefix, titlePrefix, title);
  };
  pair("StartDatePrint", h.StartDatePrint, "StartDate", "StartDateFormat", h.StartDate, "StartDateTitle",
       h.StartDateTitle);
  pair("EndDatePrint", h.EndDatePrint, "EndDate", "EndDateFormat", h.EndDate, "EndDateTitle", h.EndDateTitle);
  pair("LoginUserPrint", h.LoginUserPrint, "LoginUser", "LoginUserName", h.LoginUser, "LoginUserTitle",
       h.LoginUserTitle);
  pair("TotalPagePrint", h.TotalPagePrint, "TotalPage", "TotalPageFormat", h.TotalPage, "TotalPageTitle",
       h.TotalPageTitle);
  return ini.Text();
}

SummaryItems ReadSummaryItems(const std::string& s) {
  SummaryItems items;
  items.Print = SettingsFlag(s, "SummaryPrint");
  // A stored count above the limit is cut, so 150 reads as 99 sums; zero or a negative count
  // leaves the list empty because the loop does not start.
  const int count = std::min(SettingsInteger(s, "SummarySumNo", 0), kMaxReportSums);
  for (int k = 1; k <= count; ++k) {
    const auto key = [k](const char* property) { return SumKey(property, static_cast<std::size_t>(k)); };
    SumItem sum;
    sum.FieldName = SettingsValue(s, key("FieldName"));
    // A sum without a stored format keeps an empty text, unlike the row count below, which falls
    // back to "####".
    sum.Item = ReadItemKeys(s, key, key("Format"), "");
    items.Sums.push_back(sum);
  }
  items.CountPrint = SettingsFlag(s, "SCountPrint");
  items.Count = ReadItem(s, "SCount", "SCountFormat", "####");
  items.CountTitle = ReadItem(s, "SCountTitle", "SCountTitle", "");
  items.Frame = ReadFrame(s, "SummaryFrame");
  return items;
}

// The size is checked before anything is written, and the caller's text is replaced only at the
// end. When the list has shrunk from five sums to three, the keys of sums 4 and 5 stay in the
// text, but the stored count of 3 keeps ReadSummaryItems from reaching them.
bool WriteSummaryItems(std::string& settings, const SummaryItems& items) {
  if (items.Sums.size() > static_cast<std::size_t>(kMaxReportSums)) return false;
  static const std::string kSection = "Summary";
  IniFile ini = IniFile::FromText(settings);
  const auto put = [&](const std::string& key, const std::string& value) {
    ini.WriteValue(kSection, key, value);
  };
  put("SummaryPrint", SettingsYesNo(items.Print));
  put("SummarySumNo", std::to_string(items.Sums.size()));
  // Keys number the sums from 1 while the vector counts from 0, hence the k - 1 below.
  for (std::size_t k = 1; k <= items.Sums.size(); ++k) {
    const auto key = [k](const char* property) { return SumKey(property, k); };
    put(key("FieldName"), items.Sums[k - 1].FieldName);
    WriteItemKeys(ini, kSection, key, key("Format"), items.Sums[k - 1].Item);
  }
  put("SCountPrint", SettingsYesNo(items.CountPrint));
  WriteItem(ini, kSection, "SCount", "SCountFormat", items.Count);
  WriteItem(ini, kSection, "SCountTitle", "SCountTitle", items.CountTitle);
  WriteFrame(ini, kSection, "SummaryFrame", items.Frame);
  settings = ini.Text();
  return true;
}

// The read calls pass key names without a section, so names must differ between sections: the row
// count here is "Count", the one in the summary "SCount".
PageFooterItems ReadPageFooterItems(const std::string& s) {
  PageFooterItems f;
  f.Print = SettingsFlag(s, "FooterPrint");
  f.DatePrint = SettingsFlag(s, "DatePrint");
  f.Date = ReadItem(s, "Date", "DateFormat", ConfiguredDateFormat());
  f.DateTitle = ReadItem(s, "DateTitle", "DateTitle", "");
  f.PagePrint = SettingsFlag(s, "PagePrint");
  f.Page = ReadItem(s, "Page", "PageFormat", "####");
  f.PageTitle = ReadItem(s, "PageTitle", "PageTitle", "");
  f.CountPrint = SettingsFlag(s, "CountPrint");
  f.CountPrintLastPage = SettingsFlag(s, "CountPrintLastPage");
  f.FooterFrameSummary = SettingsFlag(s, "FooterFrameSummary");
  f.Count = ReadItem(s, "Count", "CountFormat", "####");
  f.CountTitle = ReadItem(s, "CountTitle", "CountTitle", "");
  f.Frame = ReadFrame(s, "FooterFrame");
  return f;
}

std::string WritePageFooterItems(const std::string& settings, const PageFooterItems& f) {
  static const std::string kSection = "PageFooter";
  IniFile ini = IniFile::FromText(settings);
  ini.WriteValue(kSection, "FooterPrint", SettingsYesNo(f.Print));
  ini.WriteValue(kSection, "DatePrint", SettingsYesNo(f.DatePrint));
  WriteItem(ini, kSection, "Date", "DateFormat", f.Date);
  WriteItem(ini, kSection, "DateTitle", "DateTitle", f.DateTitle);
  ini.WriteValue(kSection, "PagePrint", SettingsYesNo(f.PagePrint));
  WriteItem(ini, kSection, "Page", "PageFormat", f.Page);
  WriteItem(ini, kSection, "PageTitle", "PageTitle", f.PageTitle);
  ini.WriteValue(kSection, "CountPrint", SettingsYesNo(f.CountPrint));
  ini.WriteValue(kSection, "CountPrintLastPage", SettingsYesNo(f.CountPrintLastPage));
  // Shares its beginning with the frame's keys but does not clash with them, as no frame property
  // is called "Summary". A new property in WriteFrame should keep it that way.
  ini.WriteValue(kSection, "FooterFrameSummary", SettingsYesNo(f.FooterFrameSummary));
  WriteItem(ini, kSection, "Count", "CountFormat", f.Count);
  WriteItem(ini, kSection, "CountTitle", "CountTitle", f.CountTitle);
  WriteFrame(ini, kSection, "FooterFrame", f.Frame);
  return ini.Text();
}

// The left edge moves 20 dots with each count, so the third sum starts at 60 and new sums do not
// lie exactly on top of each other. Properties not set here, such as auto-size and font size, keep
// the defaults of BandItem.
SumItem NewSumItem(const std::string& fieldName, int count) {
  SumItem sum;
  sum.FieldName = fieldName;
  sum.Item.Text = "#,###,###,###";
  sum.Item.Left = count * 20;
  sum.Item.Top = 2;
  sum.Item.Width = 100;
  sum.Item.Height = 17;
  sum.Item.Alignment = 2;
  sum.Item.FontName = DefaultFontName();
  return sum;
}

// An index outside the list changes nothing. The field name is left alone as well, so each sum
// still totals its own column after taking over the look of another.
void CopySumProperties(std::vector<SumItem>& sums, std::size_t from, const SumCopyChoice& choice) {
  if (from >= sums.size()) return;
  const BandItem source = sums[from].Item;
  for (std::size_t k = 0; k < sums.size(); ++k) {
    if (k == from) continue;
    BandItem& item = sums[k].Item;
    if (choice.Format) item.Text = source.Text;
    // The four font properties travel together under one choice, so a sum cannot take the name
    // without size, style and colour.
    if (choice.Font) {
      item.FontName = source.FontName;
      item.FontSize = source.FontSize;
      item.FontStyle = source.FontStyle;
      item.FontColor = source.FontColor;
    }
    if (choice.AutoSize) item.AutoSize = source.AutoSize;
    if (choice.Alignment) item.Alignment = source.Alignment;
    if (choice.Top) item.Top = source.Top;
    if (choice.Height) item.Height = source.Height;
    if (choice.Width) item.Width = source.Width;
  }
}

// An index past the end removes nothing and returns the last position, or -1 for an empty list.
int DeleteSum(std::vector<SumItem>& sums, std::size_t index) {
  if (index >= sums.size()) return sums.empty() ? -1 : static_cast<int>(sums.size()) - 1;
  sums.erase(sums.begin() + static_cast<std::ptrdiff_t>(index));
  // Has to come before the subtraction below: the size is unsigned, and 0 - 1 would wrap round to
  // a huge number.
  if (sums.empty()) return -1;
  // With three sums, removing index 0 selects 0 again, now the former second sum; removing index 2
  // selects 1, the new last one.
  return static_cast<int>(std::min(index, sums.size() - 1));
}

}  // namespace vyr
