/*
 * Turns a stored report definition into a paginated document and, for an export, into lines of
 * text. Build comes first: it reads the FileRepM row and its FileRepX items, opens the data query
 * with the report's conditions and order, and creates bands, components and their print handlers.
 * Run then prints the same rows twice, first to count pages and collect export lines, then with
 * the page total known; SaveExportList writes the lines afterwards. The handlers work on counters
 * and buffers of the UserReportRun object, which HookEvents resets at the start of a pass, so the
 * object has to stay where it is until printing is over.
 */
#include "filemgr/userreports/UserReportRun.h"

#include <algorithm>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/SharedTables.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/DataSetHelpers.h"
#include "common/text/Wording.h"
#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ReportDefinitionCommands.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/UserReportModel.h"
#include "filemgr/userreports/UserReportQuery.h"
#include "filemgr/userreports/UserReportTexts.h"
#include "formats/tablenames/TableNames.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPrintState.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The style is a sum of bits: 1 bold, 2 italic, 4 underline, 8 strike-out, so 5 is bold and
// underlined. A size of 0, which is also what a missing column reads as, becomes 10.
FontSpec ItemFont(const std::string& name, int size, int style, int color) {
  FontSpec font;
  font.Name = name;
  font.Size = size > 0 ? size : 10;
  font.Color = color;
  font.Bold = (style & 1) != 0;
  font.Italic = (style & 2) != 0;
  font.Underline = (style & 4) != 0;
  font.StrikeOut = (style & 8) != 0;
  return font;
}

// Passwords and keys of the program's accounts (VYRPSW.Password, the VAN
// and certificate passwords) are never printed, whatever their table.
bool IsSecretColumn(std::string_view column) {
  // Compared in upper case, so the spelling of the name does not matter. PASSWORD and PWD count
  // anywhere in it, PSW only at its end.
  const std::string name = Big5UpperCase(column);
  return name.find("PASSWORD") != std::string::npos || name.find("PWD") != std::string::npos ||
         name.ends_with("PSW");
}

}  // namespace

bool IsReadableLookup(const std::string& table, const std::string& keyColumn,
                      const std::string& resultColumn) {
  // The mask comes from a definition that may have been imported from a
  // file: only the catalogue's tables and columns may be named, not every
  // table the database happens to hold.
  const TableDef* def = TableCatalogue().Find(table);
  // Both columns have to be in the catalogue's definition of the table, and neither the key nor
  // the result may be a secret one.
  return def != nullptr && def->FindField(keyColumn) != nullptr && def->FindField(resultColumn) != nullptr &&
         !IsSecretColumn(keyColumn) && !IsSecretColumn(resultColumn);
}

namespace {

// Any code but 1 and 2 is left, including the 0 that an empty column reads as.
TextAlignment StoredAlignment(int code) {
  return code == 1 ? TextAlignment::Center : code == 2 ? TextAlignment::Right : TextAlignment::Left;
}

// Places a component from the columns of a row that start with the prefix
// (Alignment, AutoSize, Top, Left, Width, Height, the font).
void PlaceFromColumns(ReportComponent& component, DataSet& row, const std::string& prefix) {
  // A column that is missing or empty counts as 0, so definitions without some of the columns
  // still load.
  const auto number = [&](const char* name) {
    Field* field = row.FindField(prefix + name);
    return field != nullptr && !field->IsNull() ? static_cast<int>(field->AsInteger()) : 0;
  };
  component.Top = number("Top");
  // Only the "Data" prefix goes through ItemValueLeft, which puts a value without a stored left
  // under its heading.
  component.Left = prefix == "Data" ? ItemValueLeft(row) : number("Left");
  component.Alignment = StoredAlignment(number("Alignment"));
  Field* autoSize = row.FindField(prefix + "AutoSize");
  // Missing or empty means self-sizing, the opposite of FlagOf. Width and Height are then left
  // unset, which AddDataItem relies on to find values without a width.
  component.AutoSize = autoSize == nullptr || autoSize->IsNull() || autoSize->AsBoolean();
  if (!component.AutoSize) {
    component.Width = number("Width");
    component.Height = number("Height");
  }
  Field* fontName = row.FindField(prefix + "FontName");
  component.Font = ItemFont(fontName ? fontName->AsString() : std::string(), number("FontSize"),
                            number("FontStyle"), number("FontColor"));
  // Set for everything placed here; BuildItems and AddDataItem turn it off again for the values
  // that repeat with each row.
  component.OnHeader = true;
}

// The counterpart of PlaceFromColumns for items kept in the settings text. It sets the export row
// and column as well, which PlaceFromColumns leaves to its callers.
void PlaceBandItem(ReportComponent& component, const BandItem& item) {
  component.Top = item.Top;
  component.Left = item.Left;
  component.Alignment = StoredAlignment(item.Alignment);
  component.AutoSize = item.AutoSize;
  if (!item.AutoSize) {
    component.Width = item.Width;
    component.Height = item.Height;
  }
  component.ExportRow = item.Row;
  component.ExportColumn = item.Column;
  component.Font = ItemFont(item.FontName, item.FontSize, item.FontStyle, item.FontColor);
  component.OnHeader = true;
}

ReportComponent LabelOf(const std::string& name, const std::string& caption) {
  ReportComponent label;
  label.Name = name;
  label.Kind = ComponentKind::Label;
  label.Caption = caption;
  return label;
}

ReportComponent SystemDataOf(const std::string& name, SystemDataKind kind) {
  ReportComponent data;
  data.Name = name;
  data.Kind = ComponentKind::SystemData;
  data.SystemData = kind;
  return data;
}

std::string DateFormatOr(const std::string& format) {
  if (!format.empty()) return format;
  return Global.DateFormatText.empty() ? "eee/mm/dd" : Global.DateFormatText;
}

// Matches the first five characters in any letter case. A line with a blank before "Order" does
// not match.
bool StartsOrderLine(const std::string& line) {
  return Big5SameText(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 5)), "Order");
}

// Text that is no date, numbers and Null all give 0, which the header's date captions take as no
// date.
TDateTime ParamDate(const Variant& value) {
  TDateTime date = 0;
  if (value.GetKind() == Variant::Kind::Text) {
    if (!ParseDateText(value.AsString(), date, false)) date = 0;
  } else if (value.GetKind() == Variant::Kind::Date || value.GetKind() == Variant::Kind::DateTime) {
    date = value.AsDateTime();
  }
  return date;
}

int IntegerOf(DataSet& row, const char* column) {
  Field* field = row.FindField(column);
  return field != nullptr && !field->IsNull() ? static_cast<int>(field->AsInteger()) : 0;
}

// Missing or empty is false here. Settings that default to true (AutoSize, PageOrientation,
// SortMode) are therefore tested for null where they are read.
bool FlagOf(DataSet& row, const char* column) {
  Field* field = row.FindField(column);
  return field != nullptr && !field->IsNull() && field->AsBoolean();
}

BandFrame FrameOf(const BandFrameSettings& settings) {
  // Filled by position: top, bottom, left, right. The order differs from the one FrameOfRow reads
  // the columns in.
  return {
      settings.Top, settings.Bottom, settings.Left, settings.Right, static_cast<double>(settings.PenWidth),
      kColorBlack};
}

// A band's frame from the report row's columns of the prefix.
BandFrame FrameOfRow(DataSet& row, const std::string& prefix) {
  BandFrameSettings settings;
  settings.Top = FlagOf(row, (prefix + "Top").c_str());
  settings.Right = FlagOf(row, (prefix + "Right").c_str());
  settings.Left = FlagOf(row, (prefix + "Left").c_str());
  settings.Bottom = FlagOf(row, (prefix + "Bottom").c_str());
  settings.PenWidth = IntegerOf(row, (prefix + "PenWidth").c_str());
  return FrameOf(settings);
}

}  // namespace

// What the print handler of a data column needs of its item row.
struct UserReportRun::DataItem {
  // The column as the query spells it, not as the item row does. The struct is copied into the
  // print handler because the item row is gone once Build returns.
  std::string Column;
  char Kind = ItemKind::Text;
  bool FullName = false;
  bool FirmName = false;
  // The part before the first "?"; what follows is a print condition and has been used up by
  // PrepareQuery.
  std::string Mask;
  std::string DateFormat;
  // Counted from 1: start 11 with length 5 ends at column 15.
  int ExportStart = 0;
  int ExportLength = 0;
};

// The query takes its database from request_, since the parameter has been moved from by then.
// Members are initialized in the order of their declaration, so request_ must be declared before
// query_.
UserReportRun::UserReportRun(UserReportRequest request)
    : request_(std::move(request)), query_(request_.DatabaseName) {}

UserReportRun::~UserReportRun() = default;

// Ignore silences the later definition messages of this run, not their effect: the callers still
// fail or skip the item.
void UserReportRun::DefinitionError(const std::string& text) {
  if (silenced_) return;
  if (ShowMessageBox(text + "\r\n" + "改正錯誤後，列印才會正確 !"_b5, mtWarning, mbOK | mbIgnore) == mrIgnore)
    silenced_ = true;
}

// Three outcomes: a blank column is fine and leaves quoted empty, a known one gives the table's
// own spelling in back quotes, an unknown one gives a message and false. Only names out of
// columns_ get into the query this way, so columns_ has to be filled first.
bool UserReportRun::CheckColumn(const std::string& caption, const std::string& column, std::string& quoted) {
  quoted.clear();
  if (Trim(column).empty()) return true;
  for (const FieldDef& field : columns_)
    if (Big5SameText(field.Name, Trim(column))) {
      quoted = "`" + field.Name + "`";
      return true;
    }
  DefinitionError("在 FileXRep 內找不到 ["_b5 + caption + column + "]");
  return false;
}

bool UserReportRun::PrepareQuery(Query& reportRow, Query& items) {
  std::shared_ptr<Database> db = FindDatabase(request_.DatabaseName);
  // Without custom fields the table is the one named in the first line of the request's query.
  tableName_ = request_.CustomFields ? "FileXRep" : QueryTableName(request_.Sql);
  if (tableName_.empty() || !db->TableExists(tableName_)) {
    DefinitionError("開啟 FileXRep 檔案失敗 !"_b5 + "\r\n\r\n" +
                    "有可能是：條件、排序或分頁的欄位不在 FileXRep 內。"_b5);
    return false;
  }
  columns_ = db->Describe(tableName_).Fields;
  std::vector<std::string> lines = SplitTextLines(request_.Sql);
  // The request's own order is taken off so that conditions can follow its Where; the definition's
  // order is appended later. Each condition begins with "and", so the request's query must already
  // have a Where.
  if (!lines.empty() && StartsOrderLine(lines.back())) lines.pop_back();
  // Kept as a flag instead of returning at once, so that one attempt reports every wrong
  // condition, sort and break column.
  bool mayRun = true;
  bool appDate = false, createDate = false;
  for (items.First(); !items.Eof(); items.Next()) {
    if (items.FieldByName("SEQ").AsInteger() >= kFirstLineSeq) continue;
    const std::string mask = items.FieldByName("Mask").AsString();
    const std::size_t question = Big5Find(mask, "?");
    // An item without "?" in its mask sets no condition.
    if (question == std::string::npos) continue;
    const std::string column = Trim(items.FieldByName("FieldName").AsString());
    std::string quoted;
    if (!CheckColumn("條件欄位："_b5, column, quoted)) {
      mayRun = false;
      continue;
    }
    // An item without a field name, such as a label, passes CheckColumn with nothing to compare.
    if (quoted.empty()) continue;
    // The search cannot miss, since CheckColumn has just found the same trimmed name in columns_;
    // without that check the result could not be dereferenced.
    const auto type = std::find_if(columns_.begin(), columns_.end(), [&](const FieldDef& f) {
                        return Big5SameText(f.Name, column);
                      })->Kind;
    const ConditionLine condition =
        ReportConditionLine(std::string_view(mask).substr(question), quoted, type);
    // The date flags follow lines that were really added. A marker with a Date but no Line leaves
    // no parameter in the query to bind.
    if (!condition.Line.empty()) {
      lines.push_back(condition.Line);
      appDate = appDate || condition.Date == ConditionDate::AppDate;
      createDate = createDate || condition.Date == ConditionDate::CreateDate;
    }
  }
  const bool breaking =
      FlagOf(reportRow, "BreakPrint") && !Trim(reportRow.FieldByName("BreakDataField").AsString()).empty();
  std::string sort, breakColumn;
  if (!CheckColumn("排序欄位："_b5, reportRow.FieldByName("SortField").AsString(), sort)) mayRun = false;
  if (breaking &&
      !CheckColumn("分頁欄位："_b5, reportRow.FieldByName("BreakDataField").AsString(), breakColumn))
    mayRun = false;
  // Drops the back quotes: "`Customer`" becomes Customer. The engine's group, the data text and
  // the handlers need the bare name, only the order line needs the quoted one.
  if (breaking) breakColumn_ = breakColumn.size() > 2 ? breakColumn.substr(1, breakColumn.size() - 2) : "";
  const Field& sortMode = reportRow.FieldByName("SortMode");
  // An empty SortMode counts as ascending.
  const std::string order = ReportOrderLine(sort, breakColumn, sortMode.IsNull() || sortMode.AsBoolean());
  if (!order.empty()) lines.push_back(order);
  if (!mayRun) return false;
  std::string sql;
  for (const std::string& line : lines) sql += (sql.empty() ? "" : "\r\n") + line;
  query_.SetSQL(sql);
  // SetSQL must come first, as the parameters belong to the new text. Request values are given by
  // name in any letter case, and the two condition dates are set after them, so that nothing in
  // the request replaces these.
  for (Param& param : query_.Params()) {
    for (const Param& given : request_.Params)
      if (Big5SameText(given.Name(), param.Name())) param.SetValue(given.Value());
    if (appDate && Big5SameText(param.Name(), "AADate"))
      param.SetValue(SQLDateValue(LastParamDate(request_.Params, "AppDate")));
    if (createDate && Big5SameText(param.Name(), "CCDate"))
      param.SetValue(SQLDateValue(LastParamDate(request_.Params, "CreateDate")));
  }
  try {
    query_.Open();
  } catch (const DbError& error) {
    DefinitionError("開啟 FileXRep 檔案失敗 !"_b5 + "\r\n" + error.what() + "\r\n\r\n" +
                    "有可能是：條件、排序或分頁的欄位不在 FileXRep 內。"_b5);
    return false;
  }
  // An empty result is told to the user outside DefinitionError, so the message appears even after
  // Ignore, and Build fails.
  if (query_.IsEmpty()) {
    ShowMessageBox("沒有資料可以列印 !"_b5, mtWarning, mbOK);
    return false;
  }
  return true;
}

// The order of the steps is fixed. PrepareQuery fills columns_ and breakColumn_ and opens query_,
// BuildPage creates the bands, BuildBandItems and BuildItems fill them, and PlaceNewHeadings has
// to run before BuildItems reads its positions. Both definition queries are local, so handlers
// keep copies of what they need.
bool UserReportRun::Build() {
  try {
    Query reportRow(MainDatabaseName());
    reportRow.SetSQL("Select * From `FileRepM` Where (`ReportName` = :Name)");
    reportRow.ParamByName("Name").SetAsString(request_.ReportName);
    reportRow.Open();
    if (reportRow.IsEmpty()) {
      DefinitionError("FileRepM 資料庫找不到 "_b5 + request_.ReportName + " !");
      return false;
    }
    Query items(MainDatabaseName());
    items.SetSQL("Select * From `FileRepX` Where (`ReportName` = :Name) Order By `SEQ`");
    items.ParamByName("Name").SetAsString(request_.ReportName);
    items.Open();
    // Read before anything else uses it: paper, summary, footer, header items and export headings
    // all come from this text.
    settings_ = reportRow.FieldByName("SQL").AsString();
    if (!PrepareQuery(reportRow, items)) return false;
    exporting_ = request_.Export;
    exportLines_.clear();
    // The heading lines go in first, and the rows are appended behind them while printing.
    if (exporting_) exportLines_ = SettingsSectionList(settings_, "TextTitle");
    BuildPage(reportRow);
    BuildBandItems();
    PlaceNewHeadings(IntegerOf(reportRow, "TitleFrameHeight"));
    BuildItems(items);
    // Leaves ten columns beyond the last field. The blanks do no harm, since each line is trimmed
    // on the right before it is kept.
    if (exporting_) exportWidth_ += 10;
    // Reads from query_ itself, which therefore has to stay open for both passes.
    rows_ = std::make_unique<DataSetRowSource>(query_);
    HookEvents();
    return true;
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

void UserReportRun::BuildPage(Query& row) {
  report_.Name = "CustomerReportQuickRep";
  report_.Title = LocalizeWording("報關文件管理報表[自定報表]"_b5) + "[" + request_.ReportName + "]";
  report_.Units = ReportUnits::Pixels;
  report_.Options.FirstPageHeader = true;
  report_.Options.LastPageFooter = true;
  report_.Options.PrintIfEmpty = true;
  PageSetup& page = report_.Page;
  PaperKind paper = PaperKind::A4;
  // An unknown or empty paper name leaves the page's own default in place.
  if (PaperKindByName(Trim(row.FieldByName("PaperSize").AsString()), paper)) page.Paper = paper;
  if (page.Paper == PaperKind::Custom) {
    const ReportPaperMm custom = ReportCustomPaper(settings_);
    page.CustomWidth = custom.Width;
    page.CustomHeight = custom.Height;
  }
  const Field& portrait = row.FieldByName("PageOrientation");
  page.Orientation =
      portrait.IsNull() || portrait.AsBoolean() ? PageOrientation::Portrait : PageOrientation::Landscape;
  page.TopMargin = IntegerOf(row, "TopMargin");
  page.RightMargin = IntegerOf(row, "RightMargin");
  page.LeftMargin = IntegerOf(row, "LeftMargin");
  page.BottomMargin = IntegerOf(row, "BottomMargin");

  // The pointers to the header, detail, summary and footer bands are kept and used after more
  // bands are added, so AddBand must not move earlier ones.
  header_ = &report_.AddBand(BandKind::PageHeader, "TitleQRBand", IntegerOf(row, "TitleFrameHeight"));
  header_->Frame = FrameOfRow(row, "TitleFrame");
  const SummaryItems summary = ReadSummaryItems(settings_);
  PageFooterItems footer = ReadPageFooterItems(settings_);
  // A summary that prints a count keeps its place at the end of the data; the footer then goes to
  // the foot of each page even if set to print once.
  if (summary.CountPrint) footer.FooterFrameSummary = false;
  // The engine prints one summary band after the data. When the footer takes
  // that place, the summary closes a group over the whole run (a group with
  // no field never breaks) and so still prints, right before the footer.
  const bool footerOnce = footer.Print && footer.FooterFrameSummary;
  // True in two cases. With a break column the summary closes each group and so prints once per
  // break value; without one it is needed only when both the summary and a once-only footer want
  // the place after the data.
  const bool summaryInGroup = !breakColumn_.empty() || (summary.Print && footerOnce);
  if (summaryInGroup) {
    ReportBand& group = report_.AddBand(BandKind::GroupHeader, "FMQRGroup", 0);
    // Empty when the group exists just to hold the summary; then there is no new page either.
    group.GroupField = breakColumn_;
    group.ForceNewPage = !breakColumn_.empty();
    // Refers to the band by name before it exists, so this text and the name given to the summary
    // band below must stay equal.
    if (summary.Print) group.FooterBand = "SummaryQRBand";
  }
  detail_ = &report_.AddBand(BandKind::Detail, "DetailQRBand", IntegerOf(row, "DetailFrameHeight"));
  detail_->Frame = FrameOfRow(row, "DetailFrame");
  if (summary.Print) {
    // The kind has to agree with the group above: a group footer if one was added, else the
    // report's summary.
    summary_ = &report_.AddBand(summaryInGroup ? BandKind::GroupFooter : BandKind::Summary, "SummaryQRBand",
                                summary.Frame.Height);
    summary_->Frame = FrameOf(summary.Frame);
  }
  if (footer.Print) {
    // Printed once after the data when so set, else at the foot of each page.
    footer_ = &report_.AddBand(footerOnce ? BandKind::Summary : BandKind::PageFooter, "PageFooterQRBand",
                               footer.Frame.Height);
    footer_->Frame = FrameOf(footer.Frame);
  }

  // Position and font come from the row's columns, the export cell from the settings text under
  // the prefix plus HRow and HColumn: "Title" reads TitleHRow and TitleHColumn.
  const auto place = [&](ReportComponent component, const std::string& prefix) -> ReportComponent& {
    PlaceFromColumns(component, row, prefix);
    component.ExportRow = SettingsInteger(settings_, prefix + "HRow");
    component.ExportColumn = SettingsInteger(settings_, prefix + "HColumn");
    return header_->Add(std::move(component));
  };
  if (FlagOf(row, "TitlePrint"))
    place(LabelOf("CompanyQRLabel", ReplaceCompanyTokens(row.FieldByName("Title").AsString(),
                                                         GetCompanyShortName(), GetCompanyName())),
          "Title");
  if (FlagOf(row, "DatePrint")) {
    place(LabelOf("DateFormatQRLabel", row.FieldByName("DateTitle").AsString()), "DateTitle");
    ReportComponent& date = place(SystemDataOf("DateFormatQRSysData", SystemDataKind::Date), "Date");
    // Captured by value, since the row is closed before the handler runs. The same holds for the
    // page format below.
    const std::string format = DateFormatOr(Trim(row.FieldByName("DateFormat").AsString()));
    date.OnPrint = [format](ReportComponent&, ReportPrintState& state, std::string& text) {
      text = FormatDateTokens(format, state.Now);
    };
  }
  if (FlagOf(row, "PagePrint")) {
    place(LabelOf("PageTitleQRLabel", row.FieldByName("PageTitle").AsString()), "PageTitle");
    ReportComponent& number = place(SystemDataOf("PageFormatQRSysData", SystemDataKind::PageNumber), "Page");
    const std::string format = Trim(row.FieldByName("PageFormat").AsString());
    number.OnPrint = [format](ReportComponent&, ReportPrintState& state, std::string& text) {
      text = PageNumberPattern(format, state.PageNumber);
    };
  }
  if (!breakColumn_.empty()) {
    // The reference is used again after another component joined the same band, so Add must keep
    // earlier components at their address.
    ReportComponent& title =
        place(LabelOf("BreakTitleQRLabel", row.FieldByName("BreakTitle").AsString()), "BreakTitle");
    ReportComponent value;
    value.Name = "BreakDataQRDBText";
    value.Kind = ComponentKind::DataText;
    value.DataField = breakColumn_;
    ReportComponent& data = place(std::move(value), "BreakData");
    const bool shown = FlagOf(row, "BreakTitlePrint");
    // Without BreakTitlePrint both are added but disabled; the break itself still works.
    title.Enabled = shown;
    data.Enabled = shown;
    if (Big5SameText(breakColumn_, "Customer"))
      data.OnPrint = [this](ReportComponent&, ReportPrintState&, std::string& text) {
        // The code stays as it is when no customer name is found.
        const std::string name = LookUp("Customer", "Code", "CName", text);
        if (!name.empty()) text = name;
      };
  }
}

// Adds what the settings text describes: header dates, user and page total, then summary and
// footer items. The two last bands exist only if BuildPage made them, which is why their pointers
// are tested. The texts of plain labels are fixed here, before printing; counts, dates and page
// numbers are worked out by handlers.
void UserReportRun::BuildBandItems() {
  const PageHeaderItems header = ReadPageHeaderItems(settings_);
  const auto add = [](ReportBand& band, ReportComponent component, const BandItem& item) -> ReportComponent& {
    PlaceBandItem(component, item);
    return band.Add(std::move(component));
  };
  // Counts only parameters that hold a date. With an empty first parameter and dates in the second
  // and third, 1 gives the second and 2 the third; 0 means there are fewer dates than wanted.
  const auto dateOfParam = [this](int wanted) {
    int seen = 0;
    for (const Param& param : query_.Params()) {
      const TDateTime date = ParamDate(param.Value());
      if (date > 0 && ++seen == wanted) return date;
    }
    return TDateTime(0);
  };
  // Can be worked out now because PrepareQuery has already set the parameters. A date that is not
  // there prints as "未定".
  const auto dateCaption = [&](int wanted, const std::string& format) {
    const TDateTime date = dateOfParam(wanted);
    return date > 0 ? FormatDateTokens(format, date) : LocalizeWording("未定"_b5);
  };
  if (header.StartDatePrint) {
    add(*header_, LabelOf("StartDateQRLabel", dateCaption(1, header.StartDate.Text)), header.StartDate);
    add(*header_, LabelOf("StartDateTitleQRLabel", header.StartDateTitle.Text), header.StartDateTitle);
  }
  if (header.EndDatePrint) {
    add(*header_, LabelOf("EndDateQRLabel", dateCaption(2, header.EndDate.Text)), header.EndDate);
    add(*header_, LabelOf("EndDateTitleQRLabel", header.EndDateTitle.Text), header.EndDateTitle);
  }
  if (header.LoginUserPrint) {
    add(*header_, LabelOf("LoginUserQRLabel", Global.OPName), header.LoginUser);
    add(*header_, LabelOf("LoginUserTitleQRLabel", header.LoginUserTitle.Text), header.LoginUserTitle);
  }
  if (header.TotalPagePrint) {
    ReportComponent& total =
        add(*header_, LabelOf("TotalPageQRLabel", header.TotalPage.Text), header.TotalPage);
    total.OnPrint = [](ReportComponent&, ReportPrintState& state, std::string& text) {
      // As long as no total is known the text keeps its tokens; Run supplies the total for its
      // second pass.
      if (state.TotalPages > 0) text = ReplacePageTokens(text, state.PageNumber, state.TotalPages);
    };
    add(*header_, LabelOf("TotalPageTitleQRLabel", header.TotalPageTitle.Text), header.TotalPageTitle);
  }
  if (summary_ != nullptr) {
    const SummaryItems summary = ReadSummaryItems(settings_);
    if (summary.CountPrint) {
      ReportComponent& count =
          add(*summary_, SystemDataOf("SummaryCountQRSysData", SystemDataKind::DetailNo), summary.Count);
      count.OnPrint = [this, format = summary.Count.Text](ReportComponent&, ReportPrintState&,
                                                          std::string& text) {
        // The rows printed so far in this pass, as counted after each detail band, not the number
        // of rows the query holds.
        text = PageNumberPattern(format, printedRows_);
      };
      add(*summary_, LabelOf("SummaryCountTitleQRLabel", summary.CountTitle.Text), summary.CountTitle);
    }
    int number = 0;
    for (const SumItem& sum : summary.Sums) {
      ReportComponent expression;
      expression.Name = "SummarySum" + std::to_string(++number);
      expression.Kind = ComponentKind::Expression;
      // Each sum becomes an expression the engine works out; its mask is the text of the item.
      expression.Expression = "Sum(" + sum.FieldName + ")";
      expression.Mask = sum.Item.Text;
      expression.ResetAfterPrint = true;
      // The sum as printed goes to a sheet as a number in the same format.
      expression.OnPrint = [mask = sum.Item.Text](ReportComponent&, ReportPrintState& state,
                                                  std::string& text) {
        double number = 0;
        // A printed text that is no number sets nothing for the sheet, so it goes there as text.
        if (!ReportValueAsNumber(ReportValue::FromText(text), number)) return;
        if (std::optional<std::string> format = NumberItemSheetFormat(mask, text, number)) {
          state.SheetNumber = number;
          state.SheetFormat = std::move(*format);
        }
      };
      // In a workbook a sum follows the rows it adds up instead of standing
      // once with the headings.
      add(*summary_, std::move(expression), sum.Item).OnHeader = false;
    }
  }
  if (footer_ != nullptr) {
    const PageFooterItems footer = ReadPageFooterItems(settings_);
    if (footer.DatePrint) {
      ReportComponent& date =
          add(*footer_, SystemDataOf("FooterDateQRSysData", SystemDataKind::Date), footer.Date);
      // An empty format is replaced by the program's date format now, not at each print.
      date.OnPrint = [format = DateFormatOr(footer.Date.Text)](ReportComponent&, ReportPrintState& state,
                                                               std::string& text) {
        text = FormatDateTokens(format, state.Now);
      };
      add(*footer_, LabelOf("FootDateTitleQRLabel", footer.DateTitle.Text), footer.DateTitle);
    }
    if (footer.PagePrint) {
      ReportComponent& page =
          add(*footer_, SystemDataOf("FooterPageQRSysData", SystemDataKind::PageNumber), footer.Page);
      page.OnPrint = [format = footer.Page.Text](ReportComponent&, ReportPrintState& state,
                                                 std::string& text) {
        text = PageNumberPattern(format, state.PageNumber);
      };
      add(*footer_, LabelOf("FootPageTitleQRLabel", footer.PageTitle.Text), footer.PageTitle);
    }
    if (footer.CountPrint) {
      // The count is the query's rows; printed only on the last page when so
      // set and the pattern prints the bare number.
      const std::string format = footer.Count.Text;
      const bool lastPageOnly = footer.CountPrintLastPage;
      // Runs before the footer's components, so count and caption read one result and vanish
      // together. A negative RecordCount means the number is not known, and the rows printed so
      // far stand in for it.
      footer_->BeforePrint = [this, format, lastPageOnly](ReportBand&, ReportPrintState& state, bool&) {
        footerCountText_ =
            PageNumberPattern(format, state.RecordCount >= 0 ? state.RecordCount : printedRows_);
        hideCount_ = lastPageOnly && CountHiddenBeforeLastPage(footerCountText_, printedRows_);
      };
      ReportComponent& count =
          add(*footer_, SystemDataOf("FooterCountQRSysData", SystemDataKind::DetailCount), footer.Count);
      count.OnPrint = [this](ReportComponent&, ReportPrintState&, std::string& text) {
        text = hideCount_ ? std::string() : footerCountText_;
      };
      ReportComponent& title =
          add(*footer_, LabelOf("FooterCountTitleQRLabel", footer.CountTitle.Text), footer.CountTitle);
      title.OnPrint = [this](ReportComponent&, ReportPrintState&, std::string& text) {
        if (hideCount_) text.clear();
      };
    }
  }
}

// Every code but 2, 3 and 4 gives the page header, which is where the headings of field items
// belong. The footer and the summary may be null when the report does not print them, so callers
// test the result.
ReportBand* UserReportRun::BandOfKind(char kind) {
  switch (kind) {
    case '2': return detail_;
    case '3': return footer_;
    case '4': return summary_;
    default: return header_;
  }
}

// A report printed before its layout was ever opened would print every
// heading at the left edge; it prints them side by side instead, as the
// layout editor first places them (nothing is stored).
void UserReportRun::PlaceNewHeadings(int titleFrameHeight) {
  newHeadings_.clear();
  std::vector<ReportItemPlace> items = ReadReportItems(request_.ReportName);
  // Collected before the list is moved into PlaceItemTitles, which returns items with a left
  // filled in and so no longer tells which ones had none.
  std::set<int> unplaced;
  for (const ReportItemPlace& item : items)
    if (!item.TitleLeft) unplaced.insert(item.Seq);
  // Items with a stored left are passed along too but not recorded; their own positions stay in
  // force.
  for (const ReportItemPlace& item : PlaceItemTitles(std::move(items), titleFrameHeight))
    if (unplaced.count(item.Seq) != 0) newHeadings_[item.Seq] = {item.TitleLeft.value_or(0), item.TitleTop};
}

// Called after PlaceFromColumns, whose position it replaces. A heading takes left and top; a value
// takes only the left, and only while its DataLeft is empty, so that it stands under its heading.
void UserReportRun::PlaceAsNew(ReportComponent& component, Query& item, bool heading) const {
  const auto found = newHeadings_.find(static_cast<int>(item.FieldByName("SEQ").AsInteger()));
  if (found == newHeadings_.end()) return;
  if (heading) {
    component.Left = found->second.first;
    component.Top = found->second.second;
  } else if (item.FieldByName("DataLeft").IsNull()) {
    component.Left = found->second.first;
  }
}

void UserReportRun::BuildItems(Query& items) {
  for (items.First(); !items.Eof(); items.Next()) {
    const int seq = static_cast<int>(items.FieldByName("SEQ").AsInteger());
    // Drawn lines share the table with field items and reuse its columns: DataFontStyle holds the
    // band from 1 to 4 and DataFontSize the pen width.
    if (seq >= kFirstLineSeq) {
      const int bandCode = IntegerOf(items, "DataFontStyle");
      // The range is tested here because BandOfKind gives the header for any unknown code: 2
      // becomes '2', the detail band, while 0 or 5 draws nothing.
      ReportBand* band =
          bandCode >= 1 && bandCode <= 4 ? BandOfKind(static_cast<char>('0' + bandCode)) : nullptr;
      if (band == nullptr) continue;
      ReportComponent line;
      line.Name = "Line" + std::to_string(seq);
      line.Kind = ComponentKind::Shape;
      line.Top = IntegerOf(items, "DataTop");
      line.Left = IntegerOf(items, "DataLeft");
      line.Width = IntegerOf(items, "DataWidth");
      line.Height = IntegerOf(items, "DataHeight");
      // 200 wide and 1 high is horizontal, 1 wide and 50 high vertical; equal sides count as
      // vertical.
      line.Shape = line.Height < line.Width ? ShapeKind::HorizontalLine : ShapeKind::VerticalLine;
      // An empty or zero width would leave the pen without thickness, so it is at least 1.
      line.PenWidth = std::max(1, IntegerOf(items, "DataFontSize"));
      band->Add(std::move(line));
      continue;
    }
    const std::string type = items.FieldByName("DataType").AsString();
    const char kind = type.empty() ? ' ' : type[0];
    // The heading of a field item goes to the page header, a label to the band of its number. A
    // label for a summary or footer that is not printed is dropped.
    if (ReportBand* band = BandOfKind(kind)) {
      ReportComponent title = LabelOf("Title" + std::to_string(seq), items.FieldByName("Title").AsString());
      PlaceFromColumns(title, items, "Title");
      PlaceAsNew(title, items, true);
      title.ExportRow = IntegerOf(items, "TitleRow");
      title.ExportColumn = IntegerOf(items, "TitleColumn");
      band->Add(std::move(title));
    }
    if (kind == ItemKind::Serial) {
      // Only the first serial item prints numbers; further ones keep just their heading. A second
      // handler would advance serial_ twice for each row.
      if (serialLabel_ != nullptr) continue;
      ReportComponent serial = LabelOf("DetailNoQRLabel", "");
      PlaceFromColumns(serial, items, "Data");
      PlaceAsNew(serial, items, false);
      serial.OnHeader = false;
      serial.ExportRow = IntegerOf(items, "DataRow");
      serial.ExportColumn = IntegerOf(items, "DataColumn");
      // For a serial item this flag means numbering straight through the breaks.
      serialContinuous_ = FlagOf(items, "FullName");
      const int start = IntegerOf(items, "ExportStartPos"), length = IntegerOf(items, "ExportDataLength");
      // The line must reach the last column of the furthest field: start 11 and length 5 need 15.
      // Items without an export position give a negative end, which counts as 0.
      exportWidth_ =
          std::max<std::size_t>(exportWidth_, static_cast<std::size_t>(std::max(0, start + length - 1)));
      serialLabel_ = &detail_->Add(std::move(serial));
      serialLabel_->OnPrint = [this, start, length](ReportComponent&, ReportPrintState& state,
                                                    std::string& text) {
        // With rows of groups A, A, B the numbers are 1, 2, 1, or 1, 2, 3 when continuous. A group
        // that is not text is compared by its number written as text.
        if (!breakColumn_.empty() && !serialContinuous_) {
          const ReportValue group = state.Field(breakColumn_);
          const std::string key =
              group.Kind == ReportValue::Type::Text ? group.Text : std::to_string(group.Number);
          if (key != serialGroup_) serial_ = 0;
          serialGroup_ = key;
        }
        text = std::to_string(++serial_);
        // True only in the first pass; Run turns exporting_ off before the second, so the lines
        // are not collected twice.
        if (exporting_) PutExportText(exportLine_, start, length, text, true);
      };
      continue;
    }
    // Labels have no value to print and end with their heading.
    if (kind >= '1' && kind <= '4') continue;
    AddDataItem(items, Trim(items.FieldByName("FieldName").AsString()));
  }
}

// Adds the value of one field item to the detail band. Memos are filled before each band by
// HookEvents; all other values get a handler that formats them from the current row.
void UserReportRun::AddDataItem(Query& item, const std::string& column) {
  // The fields of the open query, not of the table: a column the query does not select cannot be
  // printed.
  const std::vector<FieldDef> defs = query_.FieldDefs();
  const auto found =
      std::find_if(defs.begin(), defs.end(), [&](const FieldDef& f) { return Big5SameText(f.Name, column); });
  // Only this item is left out; the report is still built with the others.
  if (found == defs.end()) {
    DefinitionError(request_.CustomFields
                        ? "在 FileXRep 資料表中找不到 ["_b5 + column + "] 欄位。"_b5
                        : "在 FileMgr 資料表中找不到 ["_b5 + column + "] 欄位。"_b5 + "\r\n\r\n" +
                              "如果有自定欄位，請檢查 FileXRep 資料表是否存在。"_b5);
    return;
  }
  const int seq = static_cast<int>(item.FieldByName("SEQ").AsInteger());
  ReportComponent component;
  component.Name = "Data" + std::to_string(seq);
  PlaceFromColumns(component, item, "Data");
  PlaceAsNew(component, item, false);
  component.OnHeader = false;
  component.ExportRow = IntegerOf(item, "DataRow");
  component.ExportColumn = IntegerOf(item, "DataColumn");
  // Decided by the field's real kind, not by the DataType stored with the item.
  if (found->Kind == FieldKind::Memo) {
    component.Kind = ComponentKind::Memo;
    component.AutoSize = true;
    component.AutoStretch = true;
    component.WordWrap = true;
    // A self-sizing item got no width from PlaceFromColumns, but text can only wrap within one.
    // DataWidth is taken, at least 100: 60 gives 100, 250 stays 250.
    if (component.Width <= 0) component.Width = std::max(IntegerOf(item, "DataWidth"), 100);
    // The pointer is kept to give the memo its lines for each row. Returning here also means that
    // memos do not appear in the export text.
    ReportComponent& memo = detail_->Add(std::move(component));
    memos_.emplace_back(&memo, found->Name);
    return;
  }
  DataItem data;
  data.Column = found->Name;
  const std::string type = item.FieldByName("DataType").AsString();
  data.Kind = type.empty() ? ' ' : type[0];
  data.FullName = FlagOf(item, "FullName");
  data.FirmName = FlagOf(item, "TWCOName");
  const std::string mask = item.FieldByName("Mask").AsString();
  // "#,##0?N" leaves "#,##0". Without a "?" the search gives npos and min keeps the whole mask.
  data.Mask = mask.substr(0, std::min(mask.size(), Big5Find(mask, "?")));
  data.DateFormat = Trim(item.FieldByName("DateFormat").AsString());
  data.ExportStart = IntegerOf(item, "ExportStartPos");
  data.ExportLength = IntegerOf(item, "ExportDataLength");
  // Widened item by item while building; the line buffer is made from the final width only when a
  // row prints.
  exportWidth_ = std::max<std::size_t>(
      exportWidth_, static_cast<std::size_t>(std::max(0, data.ExportStart + data.ExportLength - 1)));
  component.Kind = ComponentKind::DataText;
  component.DataField = found->Name;
  // The item is captured by value, so the handler does not depend on the item query, which is
  // closed by then.
  component.OnPrint = [this, data](ReportComponent&, ReportPrintState& state, std::string& text) {
    const ReportValue value = state.Field(data.Column);
    if (data.Kind == ItemKind::Float || data.Kind == ItemKind::Integer) {
      const ReportValue currency = state.Field("E10012");
      // Whether the table has the currency column at all is passed on separately, as an empty
      // currency text alone would not tell a missing column from an empty value.
      const bool hasCurrency = std::any_of(columns_.begin(), columns_.end(),
                                           [](const FieldDef& f) { return Big5SameText(f.Name, "E10012"); });
      text = ConvertNumberItemText(FormatNumberItem(value, data.Mask), hasCurrency, currency.Text);
      double number = 0;
      // Uses the field's value, not the formatted text, so the sheet gets the number unrounded by
      // the mask.
      if (ReportValueAsNumber(value, number))
        if (std::optional<std::string> format = NumberItemSheetFormat(data.Mask, text, number)) {
          state.SheetNumber = number;
          state.SheetFormat = std::move(*format);
        }
    } else if (data.Kind == ItemKind::Date) {
      // An empty date keeps the text the engine supplied.
      if (value.Kind == ReportValue::Type::Date && value.Number > 0)
        text = FormatDateTokens(DateFormatOr(data.DateFormat), value.Number);
    } else {
      // Kinds without a rule of their own leave the text unchanged.
      FormatDataItem(data, text);
    }
    if (exporting_)
      PutExportText(exportLine_, data.ExportStart, data.ExportLength, text,
                    data.Kind == ItemKind::Float || data.Kind == ItemKind::Integer);
  };
  // Right and centre alignment need a width to align in. It can only be measured in Run, which has
  // the measurer, so the component is remembered here with the field name to measure.
  const bool unsized =
      component.AutoSize && component.Width <= 0 && component.Alignment != TextAlignment::Left;
  ReportComponent& added = detail_->Add(std::move(component));
  if (unsized) unsizedValues_.emplace_back(&added, Trim(item.FieldByName("FieldName").AsString()));
}

// Rewrites the text of a value according to the item's kind; numbers and dates do not come here,
// as AddDataItem's handler formats them itself.
void UserReportRun::FormatDataItem(const DataItem& item, std::string& text) {
  const auto applyTextMask = [&] {
    // Only the first "%s" is replaced: the mask "No. %s" turns 12 into "No. 12". The result says
    // whether the mask had one, which decides if a text item may go on to the lookup form.
    const std::size_t at = Big5Find(item.Mask, "%s");
    if (at != std::string::npos) text = item.Mask.substr(0, at) + text + item.Mask.substr(at + 2);
    return at != std::string::npos;
  };
  switch (item.Kind) {
    case ItemKind::Text:
      if (item.Mask.empty() || applyTextMask()) break;
      // The form is DB.table.key.column. "DB.Customer..CName" has an empty key, which stands for
      // Code, and so reads CName of the Customer row whose Code is the text.
      if (item.Mask.rfind("DB.", 0) == 0) {
        const std::string rest = item.Mask.substr(3);
        const std::size_t first = rest.find('.');
        const std::size_t second = first == std::string::npos ? first : rest.find('.', first + 1);
        // With fewer than two dots after "DB." the mask is no lookup and the value prints
        // unchanged.
        if (second == std::string::npos) break;
        std::string key = rest.substr(first + 1, second - first - 1);
        if (key.empty()) key = "Code";
        const std::string table = rest.substr(0, first), column = rest.substr(second + 1);
        // Tested before LookUp, which puts the names it gets into its statement. A refused mask
        // prints blank instead of the raw value.
        if (!IsReadableLookup(table, key, column)) {
          RefuseLookupMask(item.Mask);
          text.clear();
          break;
        }
        // Unlike the customer names below, a lookup that finds nothing leaves the text empty.
        text = LookUp(table, key, column, text);
      }
      break;
    case ItemKind::Customer:
      // The full name wins when both flags are set. When nothing is found the code is printed.
      if (item.FullName) {
        const std::string name = LookUp("Customer", "Code", "CName", text);
        if (!name.empty()) text = name;
      } else if (item.FirmName) {
        const std::string name = LookUp("TWCO", "Code", "Customer", text);
        if (!name.empty()) text = name;
      }
      break;
    case ItemKind::IEType:
      // The caption is put in before the mask, so the mask's "%s" surrounds the caption and not
      // the code.
      if (item.FullName) text = IETypeCaption(text);
      if (!item.Mask.empty()) applyTextMask();
      break;
    case ItemKind::DeclNo:
      if (!item.Mask.empty()) text = FillPatternMask(text, item.Mask);
      break;
    default: break;
  }
}

void UserReportRun::RefuseLookupMask(const std::string& mask) {
  // Called for each row of both passes; the set lets each mask give its message only once.
  if (!refusedMasks_.insert(mask).second) return;
  ShowMessageBox("自定報表的格式 ["_b5 + mask + "] 只能讀取系統的資料表及欄位，不能讀取密碼 !"_b5, mtError,
                 mbOK);
}

std::string UserReportRun::LookUp(const std::string& table, const std::string& keyColumn,
                                  const std::string& resultColumn, const std::string& value) {
  // The separator keeps the parts apart, so that "AB" with "C" and "A" with "BC" do not share an
  // entry.
  const std::string cacheKey = table + "\x01" + keyColumn + "\x01" + resultColumn + "\x01" + value;
  if (auto hit = lookups_.find(cacheKey); hit != lookups_.end()) return hit->second;
  std::string result;
  try {
    std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
    // The names passed IsReadableLookup; the statement uses them as the
    // database spells them.
    if (db->TableExists(table)) {
      const TableInfo& info = db->Describe(table);
      // A name the table does not have gives an index below 0, and the lookup then ends with an
      // empty result.
      const int key = info.FieldIndex(keyColumn), column = info.FieldIndex(resultColumn);
      if (key >= 0 && column >= 0) {
        Query query(MainDatabaseName());
        // Users other than the supervisor see only rows of their own VANID, if the table is one
        // kept by VANID and really has the column.
        const bool vanFiltered = info.FieldIndex("VANID") >= 0 && TableHasVanId(table) && !Global.Supervisor;
        query.SetSQL("Select `" + info.Fields[static_cast<std::size_t>(column)].Name + "` From `" +
                     info.Name + "` Where (`" + info.Fields[static_cast<std::size_t>(key)].Name +
                     "` = :Value)" + (vanFiltered ? " and (`VANID` = :Van)" : ""));
        query.ParamByName("Value").SetAsString(value);
        if (vanFiltered) query.ParamByName("Van").SetAsString(Global.VANID);
        query.Open();
        // With several matching rows the first one counts.
        if (!query.IsEmpty()) result = query.Fields(0).AsString();
      }
    }
  } catch (const DbError& error) {
    ShowMessageBox("開啟資料庫時發生錯誤 !"_b5 + "\r\n" + error.what(), mtError, mbOK);
  }
  // Empty results are kept too, also after an error, so a value that cannot be found costs one
  // query and a failing one shows its message once.
  lookups_[cacheKey] = result;
  return result;
}

void UserReportRun::HookEvents() {
  // Runs at the start of a pass, so the second one numbers its rows and counts its pages from the
  // beginning again.
  report_.BeforePrint = [this](ReportPrintState&) {
    pagesStarted_ = 0;
    printedRows_ = 0;
    serial_ = 0;
    serialGroup_.clear();
  };
  report_.StartPage = [this](ReportPrintState&) { ++pagesStarted_; };
  detail_->BeforePrint = [this](ReportBand&, ReportPrintState& state, bool&) {
    // The line is made blank before the row's components print, because their handlers write into
    // it at fixed positions.
    if (exporting_) exportLine_.assign(exportWidth_, ' ');
    // Done ahead of the band's printing, as the height of a stretching memo depends on its lines.
    for (auto& [memo, column] : memos_) memo->Lines = DropMarkerLine(state.Field(column).Text);
  };
  detail_->AfterPrint = [this](ReportBand&, ReportPrintState&, bool printed) {
    // A band that was not printed must not count as a row nor leave an export line.
    if (!printed) return;
    ++printedRows_;
    if (exporting_) {
      // A row whose fields are all blank adds no line to the export.
      std::string line = TrimRight(exportLine_);
      if (!line.empty()) exportLines_.push_back(std::move(line));
    }
  };
}

ReportDocument UserReportRun::Run(TextMeasurer& measurer, TDateTime now) {
  ReportPrintHook(LocalizeWording("報關文件管理報表[自定報表]"_b5));
  ReportRunOptions options;
  // A time of 0 asks for the clock. It is read once, so both passes print the same time.
  options.Now = now != 0 ? now : CurrentClock().Now();
  // The layout editor shows such a value as wide as its field's name; the
  // printed value keeps that right edge (or centre) as its alignment asks.
  for (auto& [component, text] : unsizedValues_) component->Width = measurer.TextWidth(component->Font, text);
  ReportDocument counted = RunReportPass(report_, rows_.get(), measurer, options);
  // Taken from the pages the StartPage handler counted, before the second pass sets the counter
  // back to 0.
  totalPages_ = pagesStarted_;
  // The export lines come from the paginating pass only.
  exporting_ = false;
  options.TotalPages = totalPages_;
  // Same report and same rows, now with the total, so that page texts such as "1 of 5" can be
  // filled in.
  options.Pass = 2;
  return RunReportPass(report_, rows_.get(), measurer, options);
}

// Having nothing to save counts as success. After an attempt to write, the lines are dropped even
// if it failed, so a retry needs a new run.
bool UserReportRun::SaveExportList(bool save, std::string& error) {
  if (!save || !request_.Export) return true;
  const bool saved = SaveTextLines(exportLines_, request_.ExportFile, error);
  exportLines_.clear();
  return saved;
}

}  // namespace vyr
