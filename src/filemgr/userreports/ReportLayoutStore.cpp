/*
 * Loads a report's layout from its FileRepM row, the settings text in that row and its FileRepX
 * rows, and saves it back to them. In the tables, places are relative to the band's top and the
 * left margin; in memory they are page dots, so each reader adds what its writer subtracts.
 * Loading must work out the page geometry before it places anything, and saving must bring the
 * settings text up to date before the report row is written. Export cells are kept in the settings
 * text for page and settings items, and in the row for item rows.
 */
#include "filemgr/userreports/ReportLayoutStore.h"

#include <algorithm>
#include <memory>

#include "common/db/TableRoutines.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/UserReportModel.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The page items of the report row: text column, element block and the
// prefix of their export cell in section HeaderRowColumn.
struct PageItemDef {
  // Block is the prefix of the item's columns, as in TitleTop or TitleFontName, and also of its
  // settings keys, as in TitleHRow.
  int ItemNo;
  const char* TextColumn;
  const char* Block;
  const char* CheckText;
};
// AddPageItems picks the print flag by comparing these numbers, so a new item cannot simply take a
// number in between.
const PageItemDef kPageItems[] = {{1, "Title", "Title", "表頭區公司抬頭名稱"},
                                  {2, "BreakTitle", "BreakTitle", "以某資料欄分頁(抬頭)"},
                                  {3, "BreakDataField", "BreakData", "以某資料欄分頁(資料)"},
                                  {4, "DateTitle", "DateTitle", "表頭區日期欄(抬頭)"},
                                  {5, "DateFormat", "Date", "表頭區日期欄(資料)"},
                                  {6, "PageTitle", "PageTitle", "表頭區頁數欄(抬頭)"},
                                  {7, "PageFormat", "Page", "表頭區頁數欄(資料)"}};

// The items of the settings text: key prefix and the section it lives in.
struct SettingsItemDef {
  int ItemNo;
  int Band;
  const char* Section;
  const char* Prefix;
  const char* CheckText;
};
// The order here is also the order in which AddSettingsItems creates the labels, and the sums are
// inserted before item 18. The second value is a LayoutBand number: 0 page item, 4 summary, 3
// footer.
const SettingsItemDef kSettingsItems[] = {{8, 0, "PageHeader", "StartDate", "表頭區起始日期(資料)"},
                                          {9, 0, "PageHeader", "StartDateTitle", "表頭區起始日期(抬頭)"},
                                          {10, 0, "PageHeader", "EndDate", "表頭區迄止日期(資料)"},
                                          {11, 0, "PageHeader", "EndDateTitle", "表頭區迄止日期(抬頭)"},
                                          {12, 0, "PageHeader", "LoginUser", "製表人(名稱)"},
                                          {13, 0, "PageHeader", "LoginUserTitle", "製表人(抬頭)"},
                                          {14, 0, "PageHeader", "TotalPage", "總頁數(資料)"},
                                          {15, 0, "PageHeader", "TotalPageTitle", "總頁數(抬頭)"},
                                          {16, 4, "Summary", "SCount", "加總區筆數(資料)"},
                                          {17, 4, "Summary", "SCountTitle", "加總區筆數(抬頭)"},
                                          {18, 3, "PageFooter", "Date", "表尾區日期(資料)"},
                                          {19, 3, "PageFooter", "DateTitle", "表尾區日期(抬頭)"},
                                          {20, 3, "PageFooter", "Page", "表尾區頁數(資料)"},
                                          {21, 3, "PageFooter", "PageTitle", "表尾區頁數(抬頭)"},
                                          {22, 3, "PageFooter", "Count", "表尾區筆數(資料)"},
                                          {23, 3, "PageFooter", "CountTitle", "表尾區筆數(抬頭)"}};
// The first sum is 101, as BandItemSet::Item subtracts this and refuses anything below 1.
constexpr int kFirstSumItem = 100;

// The settings text's items in parsed form. Callers change an item through the pointer Item
// returns and then have Write put the whole set back into a text.
struct BandItemSet {
  PageHeaderItems Header;
  SummaryItems Summary;
  PageFooterItems Footer;
  explicit BandItemSet(const std::string& settings)
      : Header(ReadPageHeaderItems(settings)),
        Summary(ReadSummaryItems(settings)),
        Footer(ReadPageFooterItems(settings)) {}

  // The item and whether it prints; nullptr for an unknown number.
  BandItem* Item(int itemNo, bool& printed) {
    // The pointer leads into this set and lives no longer than it does. It is returned for an item
    // that does not print as well, so callers that care must look at the flag. For an unknown
    // number the flag is left as it was, which is why callers start it at false.
    PageHeaderItems& h = Header;
    PageFooterItems& f = Footer;
    const bool summary = Summary.Print, footer = f.Print;
    switch (itemNo) {
      case 8: printed = h.StartDatePrint; return &h.StartDate;
      case 9: printed = h.StartDatePrint; return &h.StartDateTitle;
      case 10: printed = h.EndDatePrint; return &h.EndDate;
      case 11: printed = h.EndDatePrint; return &h.EndDateTitle;
      case 12: printed = h.LoginUserPrint; return &h.LoginUser;
      case 13: printed = h.LoginUserPrint; return &h.LoginUserTitle;
      case 14: printed = h.TotalPagePrint; return &h.TotalPage;
      case 15: printed = h.TotalPagePrint; return &h.TotalPageTitle;
      case 16: printed = summary && Summary.CountPrint; return &Summary.Count;
      case 17: printed = summary && Summary.CountPrint; return &Summary.CountTitle;
      case 18: printed = footer && f.DatePrint; return &f.Date;
      case 19: printed = footer && f.DatePrint; return &f.DateTitle;
      case 20: printed = footer && f.PagePrint; return &f.Page;
      case 21: printed = footer && f.PagePrint; return &f.PageTitle;
      case 22: printed = footer && f.CountPrint; return &f.Count;
      case 23: printed = footer && f.CountPrint; return &f.CountTitle;
      default: break;
    }
    // Item 103 is the third sum and is found at index 2. The sums have no print flag of their own
    // here and print with the summary.
    const int sum = itemNo - kFirstSumItem;
    if (sum < 1 || sum > static_cast<int>(Summary.Sums.size())) return nullptr;
    printed = summary;
    return &Summary.Sums[static_cast<std::size_t>(sum - 1)].Item;
  }

  // Works on the text passed in, not on the one the set was read from, so cells written into that
  // text since then go along.
  std::string Write(std::string settings) const {
    settings = WritePageHeaderItems(settings, Header);
    WriteSummaryItems(settings, Summary);
    return WritePageFooterItems(settings, Footer);
  }
};

// Two digits at least: 3 gives 03, 12 gives 12.
std::string SumNumber(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The row and column keys of a settings item (the sums number theirs).
std::string SettingsItemKey(int itemNo, const char* prefix, const char* property) {
  // For sums the number follows the property: item 103 with Row gives SSumRow03, while item 8
  // gives StartDateRow.
  if (itemNo > kFirstSumItem) return std::string("SSum") + property + SumNumber(itemNo - kFirstSumItem);
  return std::string(prefix) + property;
}

// Returns nullptr for the sums, which are not in the table; callers take that to mean the summary
// band.
const SettingsItemDef* SettingsItemDefOf(int itemNo) {
  for (const SettingsItemDef& def : kSettingsItems)
    if (def.ItemNo == itemNo) return &def;
  return nullptr;
}

// A column the table lacks is treated like a null one, so a table without it can still be loaded.
bool LayoutFlag(DataSet& row, const std::string& column, bool fallback) {
  Field* field = row.FindField(column);
  return field == nullptr || field->IsNull() ? fallback : field->AsBoolean();
}

int LayoutInteger(DataSet& row, const std::string& column) {
  Field* field = row.FindField(column);
  return field == nullptr || field->IsNull() ? 0 : static_cast<int>(field->AsInteger());
}

// Does nothing when the table lacks the column, so labels can be saved to a table without export
// cells.
void SetLayoutCell(DataSet& row, const std::string& column, int value) {
  if (Field* field = row.FindField(column)) field->SetAsInteger(value);
}

// The label of an element block (prefix) of a row, placed on the page.
ReportLayoutLabel RowLabel(DataSet& row, const ReportPageGeometry& page, int band, const std::string& prefix,
                           const std::string& text) {
  ReportLayoutLabel label;
  label.Band = band;
  label.Text = text;
  // Stored tops count from the top of the band, so a label follows its band when the heights above
  // it change.
  label.Top = LayoutInteger(row, prefix + "Top") + page.BandTop(band);
  label.Left =
      (prefix == "Data" ? ItemValueLeft(row) : LayoutInteger(row, prefix + "Left")) + page.LeftMargin;
  // A label stored beyond the paper's right edge is brought back to the right margin: on a page
  // 794 wide with a margin of 37, a Left of 900 becomes 757. A later save stores the new place.
  if (page.PageWidth < label.Left) label.Left = page.PageWidth - page.RightMargin;
  label.FontName = row.FieldByName(prefix + "FontName").AsString();
  label.FontSize = LayoutInteger(row, prefix + "FontSize");
  label.FontColor = LayoutInteger(row, prefix + "FontColor");
  // Only the four style bits LabelFont knows are kept.
  label.FontStyle = LayoutInteger(row, prefix + "FontStyle") & 15;
  label.Alignment = LayoutInteger(row, prefix + "Alignment");
  label.AutoSize = LayoutFlag(row, prefix + "AutoSize", true);
  const int width = LayoutInteger(row, prefix + "Width"), height = LayoutInteger(row, prefix + "Height");
  if (width != 0) label.Width = width;
  if (height != 0) label.Height = height;
  return label;
}

// The reverse of RowLabel. The row must already be in edit mode, and the caller posts it.
void WriteRowLabel(DataSet& row, const ReportPageGeometry& page, const ReportLayoutLabel& label,
                   const std::string& prefix) {
  row.FieldByName(prefix + "Top").SetAsInteger(label.Top - page.BandTop(label.Band));
  row.FieldByName(prefix + "Left").SetAsInteger(label.Left - page.LeftMargin);
  row.FieldByName(prefix + "FontName").SetAsString(label.FontName);
  row.FieldByName(prefix + "FontSize").SetAsInteger(label.FontSize);
  row.FieldByName(prefix + "FontColor").SetAsInteger(label.FontColor);
  row.FieldByName(prefix + "FontStyle").SetAsInteger(label.FontStyle & 15);
  row.FieldByName(prefix + "Alignment").SetAsInteger(label.Alignment);
  row.FieldByName(prefix + "AutoSize").SetAsBoolean(label.AutoSize);
  // An auto-sized label leaves the stored width and height as they are.
  if (!label.AutoSize) {
    row.FieldByName(prefix + "Width").SetAsInteger(label.Width);
    row.FieldByName(prefix + "Height").SetAsInteger(label.Height);
  }
}

// The table name is joined into the SQL because a parameter can stand only for a value; the report
// name is bound. Pass live as true when the rows are to be edited. Item rows come in SEQ order,
// which fixes the order of their labels.
std::unique_ptr<Query> OpenReportRows(const char* table, const std::string& reportName, bool live) {
  auto query = std::make_unique<Query>(MainDatabaseName());
  query->SetRequestLive(live);
  query->SetSQL(std::string("Select * From `") + table + "` Where (`ReportName` = :Name)" +
                (std::string(table) == "FileRepX" ? " Order By `SEQ`" : ""));
  query->ParamByName("Name").SetAsString(reportName);
  query->Open();
  return query;
}

void AddPageItems(DataSet& row, ReportLayoutDocument& document) {
  const ReportPageParams& params = document.Params;
  ReportLayout& layout = document.Layout;
  // The break heading and the break field appear together, and only when both flags are set.
  const bool breakTitle = params.Flag("BreakPrint") && params.Flag("BreakTitlePrint");
  for (const PageItemDef& def : kPageItems) {
    const int n = def.ItemNo;
    // Item 1 goes by the title flag, 2 and 3 by the break flags, 4 and 5 by the date flag, 6 and 7
    // by the page flag.
    const bool printed = n == 1   ? params.Flag("TitlePrint")
                         : n <= 3 ? breakTitle
                         : n <= 5 ? params.Flag("DatePrint")
                                  : params.Flag("PagePrint");
    if (!printed) continue;
    ReportLayoutLabel label = RowLabel(row, layout.Page, LayoutBand::PageItem, def.Block,
                                       row.FieldByName(def.TextColumn).AsString());
    label.Source = LabelSource::ReportRow;
    label.ItemNo = n;
    // The cell of a page item is read from the settings text although the rest of the label comes
    // from the row; WriteBackSettingsItems puts it back there.
    label.ExportRow = SettingsInteger(document.Settings, std::string(def.Block) + "HRow");
    label.ExportColumn = SettingsInteger(document.Settings, std::string(def.Block) + "HColumn");
    layout.AddLabel(std::move(label));
  }
}

ReportLayoutLabel SettingsLabel(const BandItem& item, const ReportPageGeometry& page, int band, int itemNo) {
  ReportLayoutLabel label;
  label.Source = LabelSource::Settings;
  label.DataType = "S";
  label.Band = band;
  label.ItemNo = itemNo;
  label.Text = item.Text;
  label.Top = item.Top + page.BandTop(band);
  label.Left = item.Left + page.LeftMargin;
  // The same pull back from beyond the paper's edge as in RowLabel.
  if (page.PageWidth < label.Left) label.Left = page.PageWidth - page.RightMargin;
  label.AutoSize = item.AutoSize;
  if (item.Width != 0) label.Width = item.Width;
  if (item.Height != 0) label.Height = item.Height;
  label.Alignment = item.Alignment;
  label.FontName = item.FontName;
  label.FontSize = item.FontSize;
  label.FontStyle = item.FontStyle;
  label.FontColor = item.FontColor;
  label.ExportRow = item.Row;
  label.ExportColumn = item.Column;
  return label;
}

void AddSettingsItems(ReportLayoutDocument& document) {
  BandItemSet items(document.Settings);
  std::vector<int> numbers;
  for (const SettingsItemDef& def : kSettingsItems) numbers.push_back(def.ItemNo);
  // The sums stand between the summary count and the footer items.
  const auto footer = std::find(numbers.begin(), numbers.end(), 18);
  std::vector<int> sums;
  for (std::size_t k = 1; k <= items.Summary.Sums.size(); ++k)
    sums.push_back(kFirstSumItem + static_cast<int>(k));
  // The insertion may move the list, so the footer position is not used again after it. With two
  // sums the order becomes 8 to 17, 101, 102, 18 to 23.
  numbers.insert(footer, sums.begin(), sums.end());
  for (int n : numbers) {
    bool printed = false;
    const BandItem* item = items.Item(n, printed);
    // Items that do not print get no label, and a write-back leaves their values as they were
    // read.
    if (item == nullptr || !printed) continue;
    const SettingsItemDef* def = SettingsItemDefOf(n);
    const int band = def != nullptr ? def->Band : LayoutBand::Summary;
    document.Layout.AddLabel(SettingsLabel(*item, document.Layout.Page, band, n));
  }
}

void AddItemRows(DataSet& rows, ReportLayoutDocument& document) {
  ReportLayout& layout = document.Layout;
  const bool summary = SettingsFlag(document.Settings, "SummaryPrint");
  const bool footer = SettingsFlag(document.Settings, "FooterPrint");
  // Header and detail count as printed in any case; only the footer and the summary can be
  // switched off.
  const auto bandPrinted = [&](int band) {
    return !(band == LayoutBand::Footer && !footer) && !(band == LayoutBand::Summary && !summary);
  };
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const int seq = LayoutInteger(rows, "SEQ");
    // Lines share the table with the items and are told apart by SEQ alone. They use the item
    // columns in their own way: DataFontStyle holds the band, DataFontSize the thickness and
    // FullName the fill-page flag.
    if (seq >= kFirstLineSeq) {
      ReportLayoutLine line;
      line.Seq = seq;
      line.Band = LayoutInteger(rows, "DataFontStyle");
      // A line of a band that is switched off never enters the layout. WriteLineRows therefore
      // does not know its SEQ and leaves its row in the table.
      if (!bandPrinted(line.Band)) continue;
      line.Top = LayoutInteger(rows, "DataTop") + layout.Page.BandTop(line.Band);
      line.Left = LayoutInteger(rows, "DataLeft") + layout.Page.LeftMargin;
      line.Width = LayoutInteger(rows, "DataWidth");
      line.Height = LayoutInteger(rows, "DataHeight");
      line.Thickness = LayoutInteger(rows, "DataFontSize");
      // The pen is not stored but derived from the thickness: 3 gives a pen of 2.
      line.PenWidth = line.Thickness / 2 + 1;
      line.FillPage = LayoutFlag(rows, "FullName", false);
      layout.AddLine(line);
      continue;
    }
    const std::string kind = Trim(rows.FieldByName("DataType").AsString());
    // A kind other than 2, 3 or 4 puts its heading in the header.
    int band = LayoutBand::Header;
    if (kind == "2") band = LayoutBand::Detail;
    if (kind == "3") band = LayoutBand::Footer;
    if (kind == "4") band = LayoutBand::Summary;
    if (!bandPrinted(band)) continue;
    // An item shows its heading and, for a field, its value in the detail band.
    const auto addLabel = [&](int labelBand, const std::string& prefix, const char* textColumn) {
      ReportLayoutLabel label =
          RowLabel(rows, layout.Page, labelBand, prefix, rows.FieldByName(textColumn).AsString());
      label.ItemNo = seq;
      label.DataType = kind;
      // Tells the two labels of one row apart when they are saved, since both carry the same SEQ
      // as ItemNo.
      label.DataColumns = prefix == "Data";
      label.ExportRow = LayoutInteger(rows, prefix + "Row");
      label.ExportColumn = LayoutInteger(rows, prefix + "Column");
      // Overrides the stored flag, as a memo follows its text whatever the row says.
      if (label.AlwaysAutoSize()) label.AutoSize = true;
      layout.AddLabel(std::move(label));
    };
    addLabel(band, "Title", "Title");
    // Kinds 1 to 4 are a single text in their band. The others add a second label for the value,
    // which shows the field's name.
    if (kind != "1" && kind != "2" && kind != "3" && kind != "4")
      addLabel(LayoutBand::Detail, "Data", "FieldName");
  }
}

// A field's heading and value are two labels that write to the same row, each to the columns of
// its own prefix.
void WriteLabelRows(DataSet& items, const ReportLayoutDocument& document) {
  const ReportLayout& layout = document.Layout;
  for (std::size_t i = 0; i < layout.Labels.size(); ++i) {
    const ReportLayoutLabel& label = layout.Labels[i];
    if (!layout.LabelPresent[i] || label.Source != LabelSource::Item) continue;
    // A row that has gone since loading is skipped, not created again.
    if (!items.Locate("SEQ", {Variant(label.ItemNo)})) continue;
    const std::string prefix = label.DataColumns ? "Data" : "Title";
    items.Edit();
    WriteRowLabel(items, layout.Page, label, prefix);
    SetLayoutCell(items, prefix + "Row", label.ExportRow);
    SetLayoutCell(items, prefix + "Column", label.ExportColumn);
    // A detail label shows its field or heading; the stored text stays.
    if (label.Band != LayoutBand::Detail) items.FieldByName("Title").SetAsString(label.Text);
    items.Post();
  }
}

void WriteLineRow(DataSet& items, const ReportLayoutDocument& document, const ReportLayoutLine& line);

void WriteLineRows(DataSet& items, const ReportLayoutDocument& document) {
  const ReportLayout& layout = document.Layout;
  // The SEQs of the lines still on the page; a SEQ in Lines but not in here belongs to a removed
  // line.
  std::vector<int> kept;
  for (std::size_t i = 0; i < layout.Lines.size(); ++i)
    if (layout.LinePresent[i]) kept.push_back(layout.Lines[i].Seq);
  for (items.First(); !items.Eof();) {
    const int seq = LayoutInteger(items, "SEQ");
    // Lines is searched with its removed slots included. A line row whose SEQ is not there at all
    // did not come from this page and stays.
    const bool lineOfPage =
        seq >= kFirstLineSeq && std::any_of(layout.Lines.begin(), layout.Lines.end(),
                                            [&](const ReportLayoutLine& line) { return line.Seq == seq; });
    // Next is called only when nothing was deleted: the loop counts on Delete to leave the cursor
    // on the following row, and moving on as well would skip that one.
    if (lineOfPage && std::find(kept.begin(), kept.end(), seq) == kept.end())
      items.Delete();
    else
      items.Next();
  }
  // A line row that cannot be posted is dropped and the save goes on.
  for (std::size_t i = 0; i < layout.Lines.size(); ++i) {
    if (!layout.LinePresent[i]) continue;
    try {
      WriteLineRow(items, document, layout.Lines[i]);
    } catch (const DbError&) {
      // Gives up the half-made edit so that the next line starts from a clean state.
      items.Cancel();
    }
  }
}

void WriteLineRow(DataSet& items, const ReportLayoutDocument& document, const ReportLayoutLine& line) {
  const ReportLayout& layout = document.Layout;
  // The SEQ decides between change and insert, so writing the same line twice updates one row.
  if (items.Locate("SEQ", {Variant(line.Seq)})) {
    items.Edit();
  } else {
    items.Append();
    // Comes before the fields below, so that the line's own values replace the defaults.
    SetNewItemDefaults(items);
    items.FieldByName("ReportName").SetAsString(document.ReportName);
    items.FieldByName("SEQ").SetAsInteger(line.Seq);
  }
  items.FieldByName("FieldName").SetAsString("直線"_b5);
  // CheckExportPositions and ClearExportPositions pass over rows of this kind, because a line has
  // no export cell.
  items.FieldByName("DataType").SetAsString("L");
  items.FieldByName("DataTop").SetAsInteger(line.Top - layout.Page.BandTop(line.Band));
  items.FieldByName("DataLeft").SetAsInteger(line.Left - layout.Page.LeftMargin);
  items.FieldByName("DataWidth").SetAsInteger(line.Width);
  items.FieldByName("DataHeight").SetAsInteger(line.Height);
  items.FieldByName("DataFontSize").SetAsInteger(line.Thickness);
  items.FieldByName("DataFontStyle").SetAsInteger(line.Band);
  items.FieldByName("FullName").SetAsBoolean(line.FillPage);
  items.Post();
}

// The page parameters and the settings text into the report row being edited.
void WritePageSettings(DataSet& row, const ReportLayoutDocument& document) {
  // Expects the row in edit mode and leaves posting to the caller. A number or flag missing from
  // Params is written as 0 or false, so Params must have been loaded first.
  const ReportPageParams& params = document.Params;
  row.FieldByName("PaperSize").SetAsString(params.PaperSize);
  row.FieldByName("PageOrientation").SetAsBoolean(params.Portrait);
  for (const std::string& column : ReportPageNumberColumns())
    row.FieldByName(column).SetAsInteger(params.Number(column));
  for (const std::string& column : ReportPageFlagColumns())
    row.FieldByName(column).SetAsBoolean(params.Flag(column));
  // The settings text is kept in the column named SQL.
  row.FieldByName("SQL").SetAsString(document.Settings);
}

// Needs a current row, which SaveReportLayout checks. Page items that do not print have no label,
// so their columns stay as stored. Page settings and labels go out with a single Post.
void WriteReportRow(DataSet& row, const ReportLayoutDocument& document) {
  const ReportLayout& layout = document.Layout;
  row.Edit();
  WritePageSettings(row, document);
  for (std::size_t i = 0; i < layout.Labels.size(); ++i) {
    const ReportLayoutLabel& label = layout.Labels[i];
    if (!layout.LabelPresent[i] || label.Source != LabelSource::ReportRow) continue;
    for (const PageItemDef& def : kPageItems)
      if (def.ItemNo == label.ItemNo) {
        WriteRowLabel(row, layout.Page, label, def.Block);
        row.FieldByName(def.TextColumn).SetAsString(label.Text);
      }
  }
  row.Post();
}

// The cell keys of the items the page prints: the page items' in section
// HeaderRowColumn, the settings items' in their own sections.
struct CellKeys {
  std::string Section, Row, Column;
  const char* CheckText;
};
// Covers only labels on the page, and so only items that print. Item rows are left out because
// their cells are in the table, where CheckExportPositions reads them.
std::vector<CellKeys> PrintedCellKeys(const ReportLayout& layout) {
  std::vector<CellKeys> keys;
  for (std::size_t i = 0; i < layout.Labels.size(); ++i) {
    const ReportLayoutLabel& label = layout.Labels[i];
    if (!layout.LabelPresent[i]) continue;
    if (label.Source == LabelSource::ReportRow) {
      for (const PageItemDef& def : kPageItems)
        if (def.ItemNo == label.ItemNo)
          keys.push_back({"HeaderRowColumn", std::string(def.Block) + "HRow",
                          std::string(def.Block) + "HColumn", def.CheckText});
    } else if (label.Source == LabelSource::Settings) {
      // No definition means a sum, whose keys are in section Summary.
      const SettingsItemDef* def = SettingsItemDefOf(label.ItemNo);
      const char* prefix = def != nullptr ? def->Prefix : "SSum";
      keys.push_back({def != nullptr ? def->Section : "Summary", SettingsItemKey(label.ItemNo, prefix, "Row"),
                      SettingsItemKey(label.ItemNo, prefix, "Column"),
                      def != nullptr ? def->CheckText : "加總區加總值(資料)"});
    }
  }
  return keys;
}

// A missing or unreadable value gives 0, the same as a cell that was never set.
int SectionInteger(const IniFile& ini, const std::string& section, const std::string& key) {
  return TextToIntDef(Trim(StripINIComment(ini.ReadValue(section, key))), 0);
}

}  // namespace

int ReportPageParams::Number(const std::string& column) const {
  const auto found = Numbers.find(column);
  return found == Numbers.end() ? 0 : found->second;
}

bool ReportPageParams::Flag(const std::string& column) const {
  const auto found = Flags.find(column);
  return found != Flags.end() && found->second;
}

// Loading and saving both go through this list, so a column added here is read and written without
// further code.
const std::vector<std::string>& ReportPageNumberColumns() {
  static const std::vector<std::string> columns = {
      "TopMargin",        "BottomMargin",       "LeftMargin",        "RightMargin",
      "TitleFrameHeight", "TitleFramePenWidth", "DetailFrameHeight", "DetailFramePenWidth"};
  return columns;
}

// Serves loading and saving in the same way as the number columns.
const std::vector<std::string>& ReportPageFlagColumns() {
  static const std::vector<std::string> columns = {
      "TitlePrint",        "DatePrint",        "PagePrint",       "BreakPrint",      "BreakTitlePrint",
      "TitleFrameTop",     "TitleFrameBottom", "TitleFrameLeft",  "TitleFrameRight", "DetailFrameTop",
      "DetailFrameBottom", "DetailFrameLeft",  "DetailFrameRight"};
  return columns;
}

ReportPageGeometry ReportLayoutGeometry(const ReportPageParams& params, const std::string& settings) {
  ReportPageGeometry page;
  const ReportPaperMm custom = ReportCustomPaper(settings);
  int width = 0, height = 0;
  ReportPaperDots(params.PaperSize, custom.Width, custom.Height, width, height);
  // The table gives the upright paper, so landscape swaps the sides: A4 becomes 1123 by 794.
  page.PageWidth = params.Portrait ? width : height;
  page.PageHeight = params.Portrait ? height : width;
  // Margins are stored in millimetres and converted, so 10 becomes 37. The band heights below are
  // used as stored, without conversion.
  page.TopMargin = MmToDots(params.Number("TopMargin"));
  page.BottomMargin = MmToDots(params.Number("BottomMargin"));
  page.LeftMargin = MmToDots(params.Number("LeftMargin"));
  page.RightMargin = MmToDots(params.Number("RightMargin"));
  page.HeaderHeight = params.Number("TitleFrameHeight");
  page.DetailHeight = params.Number("DetailFrameHeight");
  // A summary that is switched off keeps height 0, which moves the footer up to the end of the
  // detail band.
  if (SettingsFlag(settings, "SummaryPrint"))
    page.SummaryHeight = SettingsInteger(settings, "SummaryFrameHeight");
  if (SettingsFlag(settings, "FooterPrint"))
    page.FooterHeight = SettingsInteger(settings, "FooterFrameHeight");
  return page;
}

// Returns false when the report has no row, and the caller's document is then untouched. Otherwise
// everything in it is replaced, unsaved changes included.
bool LoadReportLayout(const std::string& reportName, ReportLayoutDocument& document) {
  std::unique_ptr<Query> row = OpenReportRows("FileRepM", reportName, false);
  if (row->IsEmpty()) return false;
  document = ReportLayoutDocument{};
  document.ReportName = reportName;
  ReportPageParams& params = document.Params;
  params.PaperSize = Trim(row->FieldByName("PaperSize").AsString());
  params.Portrait = LayoutFlag(*row, "PageOrientation", true);
  for (const std::string& column : ReportPageNumberColumns())
    params.Numbers[column] = LayoutInteger(*row, column);
  for (const std::string& column : ReportPageFlagColumns())
    params.Flags[column] = LayoutFlag(*row, column, false);
  document.Settings = row->FieldByName("SQL").AsString();
  document.CustomFields = LayoutFlag(*row, "AutoSetPos", false);
  // Must come before the three calls that add labels and lines, because each of them turns stored
  // places into page dots with this geometry. Their order also fixes the slot numbers.
  document.Layout.Page = ReportLayoutGeometry(params, document.Settings);
  AddPageItems(*row, document);
  AddSettingsItems(document);
  std::unique_ptr<Query> items = OpenReportRows("FileRepX", reportName, false);
  AddItemRows(*items, document);
  return true;
}

// Brings the settings text up to date in memory only; nothing reaches the table here.
void WriteBackSettingsItems(ReportLayoutDocument& document) {
  const ReportLayout& layout = document.Layout;
  std::string settings = document.Settings;
  // Parsed before any change, so items without a label go back with the values they had.
  BandItemSet items(settings);
  for (std::size_t i = 0; i < layout.Labels.size(); ++i) {
    const ReportLayoutLabel& label = layout.Labels[i];
    if (!layout.LabelPresent[i]) continue;
    if (label.Source == LabelSource::ReportRow) {
      for (const PageItemDef& def : kPageItems)
        if (def.ItemNo == label.ItemNo) {
          // Page item cells go straight into the text, since BandItemSet does not hold them.
          settings = WriteSettingsValue(settings, "HeaderRowColumn", std::string(def.Block) + "HRow",
                                        std::to_string(label.ExportRow));
          settings = WriteSettingsValue(settings, "HeaderRowColumn", std::string(def.Block) + "HColumn",
                                        std::to_string(label.ExportColumn));
        }
      continue;
    }
    bool printed = false;
    BandItem* item = label.Source == LabelSource::Settings ? items.Item(label.ItemNo, printed) : nullptr;
    if (item == nullptr) continue;
    item->Text = label.Text;
    item->Alignment = label.Alignment;
    item->AutoSize = label.AutoSize;
    // Undoes the offsets SettingsLabel added.
    item->Top = label.Top - layout.Page.BandTop(label.Band);
    item->Left = label.Left - layout.Page.LeftMargin;
    item->Row = label.ExportRow;
    item->Column = label.ExportColumn;
    item->Width = label.Width;
    item->Height = label.Height;
    item->FontName = label.FontName;
    item->FontSize = label.FontSize;
    item->FontStyle = label.FontStyle;
    item->FontColor = label.FontColor;
  }
  // Without labels from the settings text the parsed items are not written, and only the page item
  // cells can have changed.
  const bool any =
      std::any_of(layout.Labels.begin(), layout.Labels.end(),
                  [](const ReportLayoutLabel& label) { return label.Source == LabelSource::Settings; });
  document.Settings = any ? items.Write(settings) : settings;
}

void SaveReportLayout(ReportLayoutDocument& document, bool settingsItems) {
  // Has to run first, because the report row below stores document.Settings. With settingsItems
  // false the text is stored as it stands.
  if (settingsItems) WriteBackSettingsItems(document);
  // Row by row: an error stops the save and what was posted before it stays.
  std::unique_ptr<Query> row = OpenReportRows("FileRepM", document.ReportName, true);
  if (!row->IsEmpty()) WriteReportRow(*row, document);
  std::unique_ptr<Query> items = OpenReportRows("FileRepX", document.ReportName, true);
  WriteLabelRows(*items, document);
  WriteLineRows(*items, document);
  // Reached only when nothing was thrown, so a save that stopped half-way still counts as unsaved.
  document.Layout.Modified = false;
}

// Stores paper, margins, frames, flags and settings text, but no label or line. Modified stays as
// it is, since the document is const.
void SaveReportPageSettings(const ReportLayoutDocument& document) {
  std::unique_ptr<Query> row = OpenReportRows("FileRepM", document.ReportName, true);
  if (row->IsEmpty()) return;
  row->Edit();
  WritePageSettings(*row, document);
  row->Post();
}

// Writes one line at once, outside a full save. Unlike in WriteLineRows, a database error goes
// through to the caller.
void WriteLayoutLine(const ReportLayoutDocument& document, const ReportLayoutLine& line) {
  std::unique_ptr<Query> items = OpenReportRows("FileRepX", document.ReportName, true);
  WriteLineRow(*items, document, line);
}

// One query is run again for each SEQ with new parameters; an empty list runs nothing. The layout
// in memory is not touched.
void DeleteLayoutLines(const std::string& reportName, const std::vector<int>& seqs) {
  Query remove(MainDatabaseName());
  remove.SetSQL("Delete From `FileRepX` Where (`ReportName` = :Name) and (`SEQ` = :Seq)");
  for (const int seq : seqs) {
    remove.ParamByName("Name").SetAsString(reportName);
    remove.ParamByName("Seq").SetAsInteger(seq);
    remove.ExecSQL();
  }
}

ExportPositionCheck CheckExportPositions(ReportLayoutDocument& document) {
  ExportPositionCheck check;
  // Cells of page and settings items are read from the text, not from the labels, so changed
  // labels count only after WriteBackSettingsItems.
  const IniFile ini = IniFile::FromText(document.Settings);
  static const std::string kRow = LocalizeWording(" (列)"_b5), kColumn = LocalizeWording(" (欄)"_b5);
  for (const CellKeys& keys : PrintedCellKeys(document.Layout)) {
    const int row = SectionInteger(ini, keys.Section, keys.Row);
    const int column = SectionInteger(ini, keys.Section, keys.Column);
    // Padding to a fixed width lines up the keys that follow.
    const std::string text = PadRightSpaces(LocalizeWording(Utf8ToBig5(keys.CheckText)), 31);
    if (row == 0) check.Incomplete.push_back(text + keys.Row + kRow);
    if (column == 0) check.Incomplete.push_back(text + keys.Column + kColumn);
    // Both flags can come from one item: row 3 with column 0 is partly set and still incomplete.
    if (row > 0 || column > 0) check.SomeSet = true;
    if (row == 0 || column == 0) check.SomeMissing = true;
  }
  std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
  db->RunInTransaction([&] {
    std::unique_ptr<Query> items = OpenReportRows("FileRepX", document.ReportName, true);
    // Leaves only the transaction body. What was found in the settings text is still returned.
    if (items->FindField("TitleRow") == nullptr) return;
    for (items->First(); !items->Eof(); items->Next()) {
      if (Trim(items->FieldByName("DataType").AsString()) == "L") continue;
      int tr = LayoutInteger(*items, "TitleRow"), tc = LayoutInteger(*items, "TitleColumn");
      int dr = LayoutInteger(*items, "DataRow"), dc = LayoutInteger(*items, "DataColumn");
      // An item with only one complete cell gets the other one: a heading in row 2, column 5 puts
      // the value in row 3, column 5, and a value gives the heading the row above. A value in row
      // 1 would put its heading in row 0, which still counts as missing.
      if (tr > 0 && tc > 0 && dr == 0 && dc == 0) {
        dr = tr + 1;
        dc = tc;
      } else if (tr == 0 && tc == 0 && dr > 0 && dc > 0) {
        tr = dr - 1;
        tc = dc;
      }
      // Rows whose numbers did not change are not posted.
      if (tr != LayoutInteger(*items, "TitleRow") || dr != LayoutInteger(*items, "DataRow")) {
        items->Edit();
        items->FieldByName("TitleRow").SetAsInteger(tr);
        items->FieldByName("TitleColumn").SetAsInteger(tc);
        items->FieldByName("DataRow").SetAsInteger(dr);
        items->FieldByName("DataColumn").SetAsInteger(dc);
        items->Post();
      }
      if (tr > 0 || tc > 0 || dr > 0 || dc > 0) check.SomeSet = true;
      if (tr == 0 || tc == 0 || dr == 0 || dc == 0) check.SomeMissing = true;
      // Either half of a cell missing makes that part incomplete, and the message names the
      // heading, the value or both.
      const bool title = tr == 0 || tc == 0, data = dr == 0 || dc == 0;
      if (!title && !data) continue;
      std::string heading = items->FieldByName("Title").AsString();
      if (heading.empty()) heading = LocalizeWording("(空白)"_b5);
      const std::string part = title && data ? " (抬頭及資料)"_b5
                               : title       ? " (抬頭部份)"_b5
                                             : " (資料部份)"_b5;
      check.Incomplete.push_back(PadRightSpaces(items->FieldByName("FieldName").AsString(), 31) + heading +
                                 LocalizeWording(part));
    }
  });
  // Completed cells show on the page too.
  ReportLayoutDocument reloaded;
  // Labels are matched by slot, which works because both lists come from the same loading order.
  // Only the cells are taken over, so labels moved but not yet saved keep their places. The loop
  // stops at the shorter list.
  if (LoadReportLayout(document.ReportName, reloaded))
    for (std::size_t i = 0; i < document.Layout.Labels.size() && i < reloaded.Layout.Labels.size(); ++i) {
      document.Layout.Labels[i].ExportRow = reloaded.Layout.Labels[i].ExportRow;
      document.Layout.Labels[i].ExportColumn = reloaded.Layout.Labels[i].ExportColumn;
    }
  return check;
}

void ClearExportPositions(ReportLayoutDocument& document) {
  IniFile ini = IniFile::FromText(document.Settings);
  // Goes through the tables and not the labels, so cells of items that do not print are cleared
  // too.
  for (const PageItemDef& def : kPageItems) {
    ini.WriteValue("HeaderRowColumn", std::string(def.Block) + "HRow", "0");
    ini.WriteValue("HeaderRowColumn", std::string(def.Block) + "HColumn", "0");
  }
  for (const SettingsItemDef& def : kSettingsItems) {
    ini.WriteValue(def.Section, std::string(def.Prefix) + "Row", "0");
    ini.WriteValue(def.Section, std::string(def.Prefix) + "Column", "0");
  }
  // The stored count is capped at the largest number of sums a report may have, which bounds the
  // keys written below.
  const int sums = std::min(SettingsInteger(document.Settings, "SummarySumNo"), kMaxReportSums);
  for (int n = 1; n <= sums; ++n) {
    ini.WriteValue("Summary", "SSumRow" + SumNumber(n), "0");
    ini.WriteValue("Summary", "SSumColumn" + SumNumber(n), "0");
  }
  document.Settings = ini.Text();
  std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
  db->RunInTransaction([&] {
    std::unique_ptr<Query> row = OpenReportRows("FileRepM", document.ReportName, true);
    if (!row->IsEmpty()) {
      row->Edit();
      // The whole text goes out, so other settings changed in this document are stored along with
      // the cleared cells.
      row->FieldByName("SQL").SetAsString(document.Settings);
      row->Post();
    }
    std::unique_ptr<Query> items = OpenReportRows("FileRepX", document.ReportName, true);
    // Ends only the transaction body; the labels below are still cleared.
    if (items->FindField("TitleRow") == nullptr) return;
    for (items->First(); !items->Eof(); items->Next()) {
      if (Trim(items->FieldByName("DataType").AsString()) == "L") continue;
      items->Edit();
      for (const char* column : {"TitleRow", "TitleColumn", "DataRow", "DataColumn"})
        items->FieldByName(column).SetAsInteger(0);
      items->Post();
    }
  });
  // Keeps the page in step with the tables, so that a later save does not bring the old cells
  // back.
  for (ReportLayoutLabel& label : document.Layout.Labels) label.ExportRow = label.ExportColumn = 0;
}

std::string LayoutItemDescription(const ReportLayoutLabel& label) {
  static const char* const kTexts[] = {
      "公司抬頭",     "分頁欄位抬頭", "分頁欄位",     "製表日期抬頭",     "製表日期",         "頁次抬頭",
      "頁次",         "起始日期",     "起始日期抬頭", "迄止日期",         "迄止日期抬頭",     "製表人",
      "製表人抬頭",   "總頁數(資料)", "總頁數(抬頭)", "加總區筆數(資料)", "加總區筆數(抬頭)", "表尾日期",
      "表尾日期抬頭", "表尾頁數",     "表尾頁數抬頭", "筆數(資料)",       "筆數(抬頭)"};
  // The ItemNo of an item row is its SEQ and could fall between 1 and 23 by chance, so the source
  // is tested first. Sums lie above 23 and get an empty text as well. The table follows the item
  // numbers, with item 1 at index 0.
  if (label.Source == LabelSource::Item || label.ItemNo < 1 || label.ItemNo > 23) return {};
  return LocalizeWording(Utf8ToBig5(kTexts[label.ItemNo - 1]));
}

}  // namespace vyr
