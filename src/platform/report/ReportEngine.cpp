/*
 * Lays a banded report out into pages of positioned items. A ReportPass sorts the bands by role
 * and computes the page measures; then, for each row, it closes the groups that changed, opens the
 * new ones and prints the detail band. Bands go through PrintBand, which decides on page and
 * column breaks, and on through PlaceBand and PlaceComponent to the items of the current page. The
 * print state is shared with the report's event handlers. PrepareReport runs a second pass when an
 * item prints the page count, which is known only after the first.
 */
#include "platform/report/ReportEngine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/report/DisplayMask.h"
#include "platform/report/ReportAggregate.h"
#include "platform/report/ReportPrintState.h"
#include "platform/report/TextFitting.h"
#include "platform/system/Clock.h"

namespace vyr {

// Reads from whichever row Row points at, so while group footers print it gives the values of the
// ended group's last row. A missing source, an unknown column or a row not loaded yet gives an
// empty value.
ReportValue ReportPrintState::Field(std::string_view name) const {
  if (Source == nullptr || Row == nullptr) return {};
  const int index = Source->FieldIndex(name);
  if (index < 0 || index >= static_cast<int>(Row->size())) return {};
  return (*Row)[static_cast<std::size_t>(index)];
}

namespace {

// Tolerance in dots, so that rounding in sums of heights does not push a band that just fits to
// the next page; PlaceText also uses it as a fraction of a line.
constexpr double kEpsilon = 0.01;

struct Group {
  ReportBand* Header = nullptr;
  ReportBand* Footer = nullptr;
  // The value of the header's GroupField when the group was last opened.
  ReportValue Key;
};

// One pass of a report over its rows.
class ReportPass {
 public:
  ReportPass(Report& report, ReportRowSource* rows, TextMeasurer& measurer, const ReportRunOptions& options)
      : report_(report), rows_(rows), measurer_(measurer) {
    state_.Pass = options.Pass;
    state_.TotalPages = options.TotalPages;
    // Read once, so every page of the pass shows the same time.
    state_.Now = options.Now != 0 ? options.Now : CurrentClock().Now();
    state_.Source = rows;
    // Points at the member itself, so LoadRow refreshes what handlers see without setting this
    // again.
    state_.Row = &row_;
    // With -1 (count unknown) a DetailCount item falls back to the current detail number.
    state_.RecordCount = rows != nullptr ? rows->RecordCount() : -1;
  }

  ReportDocument Run();

 private:
  void SetUpPage();
  void CollectBands();
  void LoadRow();
  int ChangedGroupLevel();
  void StartPage();
  void FinishPage(bool last);
  void NewPage() {
    FinishPage(false);
    StartPage();
  }
  // Tells whether a band is confined to one column. A band that serves as a group's footer counts
  // by that role, whatever its Kind says.
  bool InColumns(const ReportBand* band) const {
    return columns_ > 1 && band != nullptr &&
           (band->Kind == BandKind::Detail || band->Kind == BandKind::GroupHeader ||
            band->Kind == BandKind::GroupFooter || band == columnHeader_ || IsGroupFooter(band));
  }
  bool IsGroupFooter(const ReportBand* band) const {
    return std::any_of(groups_.begin(), groups_.end(), [band](const Group& g) { return g.Footer == band; });
  }
  // The next column of the page, or a new page after the last.
  void NextColumn() {
    // With two columns, column 0 moves on to 1, and column 1 ends the page.
    if (column_ + 1 >= columns_) {
      NewPage();
      return;
    }
    ++column_;
    y_ = bodyTop_;
  }
  bool PrintBand(ReportBand* band, bool atFooter = false);
  double HeightBeforePrint(ReportBand& band);
  double PlaceBand(ReportBand& band, double top, double height);
  void PlaceComponent(ReportComponent& component, double bandTop, double& bottom);
  void PlaceText(ReportComponent& component, double x, double y, double width, double height,
                 const std::string& text, double& bottom);
  std::vector<std::string> TextLines(const ReportComponent& component, std::string_view text, double width);
  std::string RawText(ReportComponent& component);
  const ReportValue& FieldValue(const std::string& name);
  ReportAggregate& AggregateOf(const ReportComponent& component);
  void AccumulateDetail();
  void PrintGroupFooters(int level);
  int FontIndex(const FontSpec& font);
  PageItem& AddBox(PageItemKind kind, double x, double y, double width, double height);
  void AddLine(double x, double y, double dx, double dy, double pen, int color);
  std::vector<PageItem>& Items() { return document_.Pages.back().Items; }

  Report& report_;
  ReportRowSource* rows_;
  TextMeasurer& measurer_;
  ReportPrintState state_;
  ReportDocument document_;
  // Runs parallel to document_.Fonts: the same index gives the font and its metrics, so only
  // FontIndex may append to either.
  std::vector<FontMetrics> fontMetrics_;

  ReportBand* title_ = nullptr;
  ReportBand* pageHeader_ = nullptr;
  ReportBand* columnHeader_ = nullptr;
  ReportBand* detail_ = nullptr;
  ReportBand* summary_ = nullptr;
  ReportBand* pageFooter_ = nullptr;
  std::vector<Group> groups_;
  // How many groups, counted from the outermost, are open; StartPage reprints headers only for
  // these.
  int activeGroups_ = 0;

  std::vector<ReportValue> row_;
  // The last row handled, kept because a group's end shows only after the next row has been
  // loaded.
  std::vector<ReportValue> previousRow_;
  std::unordered_map<std::string, int> fieldIndexes_;
  // Keyed by the component's address, so components must not be moved or removed while a pass
  // runs.
  std::unordered_map<const ReportComponent*, ReportAggregate> aggregates_;

  double left_ = 0;
  double top_ = 0;
  double bandWidth_ = 0;
  // Columns: their count and width, the column filling now, and where the
  // band printing now begins and how wide it is.
  int columns_ = 1;
  int column_ = 0;
  double columnWidth_ = 0;
  double columnSpace_ = 0;
  double bandLeft_ = 0;
  double placeWidth_ = 0;
  double footerTop_ = 0;
  double bodyLimit_ = 0;
  double bodyTop_ = 0;
  double y_ = 0;
  // Set while StartPage prints the headings, so that PrintBand does not break the page there and
  // start another.
  bool inPageStart_ = false;
  // The spreadsheet rows taken so far by detail rows and by prints of other
  // bands with row items; the shift of the band printing now.
  int detailRows_ = 0;
  int otherRowPrints_ = 0;
  int exportRowShift_ = 0;
};

// A band whose items go into spreadsheet rows of their own (not headings).
bool HasExportRowItems(const ReportBand& band) {
  return std::any_of(band.Components.begin(), band.Components.end(), [](const ReportComponent& component) {
    // One such item is enough, but it needs both cell numbers, as 0 means not set.
    return component.Enabled && !component.OnHeader && component.ExportRow > 0 && component.ExportColumn > 0;
  });
}

// Must follow CollectBands, since the body's end depends on the page footer. On A4 with default
// margins the lower edge is 297 - 15 = 282 mm, and an 8 mm footer ends the body at 274 mm.
void ReportPass::SetUpPage() {
  const PageSetup& page = report_.Page;
  document_.Title = report_.Title;
  document_.SheetMm = SheetSizeMm(page);
  left_ = page.LeftMargin * kDotsPerMm;
  top_ = page.TopMargin * kDotsPerMm;
  bandWidth_ = document_.SheetWidthDots() - left_ - page.RightMargin * kDotsPerMm;
  columns_ = std::max(page.Columns, 1);
  columnSpace_ = columns_ > 1 ? std::max(page.ColumnSpace, 0.0) * kDotsPerMm : 0;
  // On portrait A4 with default margins, two columns 10 mm apart get (190 - 10) / 2 = 90 mm each.
  columnWidth_ = (bandWidth_ - columnSpace_ * (columns_ - 1)) / columns_;
  const double bottom = document_.SheetHeightDots() - page.BottomMargin * kDotsPerMm;
  const bool footer = pageFooter_ != nullptr && pageFooter_->Enabled;
  footerTop_ = bottom - (footer ? report_.ToDots(pageFooter_->Height) : 0);
  bodyLimit_ = footerTop_;
}

// Gives each band its role. The first band of a kind wins and later ones are ignored, except that
// every enabled group header opens a level. Footer names are gathered first, because a footer may
// stand before its header, and a band so named is kept out of the other roles.
void ReportPass::CollectBands() {
  std::vector<std::string> footerNames;
  for (ReportBand& band : report_.Bands)
    if (band.Kind == BandKind::GroupHeader && !band.FooterBand.empty())
      footerNames.push_back(band.FooterBand);
  auto isGroupFooter = [&](const ReportBand& band) {
    return std::any_of(footerNames.begin(), footerNames.end(),
                       [&](const std::string& name) { return SameFieldName(name, band.Name); });
  };
  for (ReportBand& band : report_.Bands) {
    if (isGroupFooter(band)) continue;
    switch (band.Kind) {
      case BandKind::Title: title_ = title_ ? title_ : &band; break;
      case BandKind::PageHeader: pageHeader_ = pageHeader_ ? pageHeader_ : &band; break;
      case BandKind::ColumnHeader: columnHeader_ = columnHeader_ ? columnHeader_ : &band; break;
      case BandKind::Detail: detail_ = detail_ ? detail_ : &band; break;
      case BandKind::Summary: summary_ = summary_ ? summary_ : &band; break;
      case BandKind::PageFooter: pageFooter_ = pageFooter_ ? pageFooter_ : &band; break;
      case BandKind::GroupHeader:
        // Band order gives the nesting: the first enabled header is the outermost group.
        if (band.Enabled) groups_.push_back({&band, report_.FindBand(band.FooterBand), {}});
        break;
      // A footer band that no header names gets no role and does not print.
      case BandKind::GroupFooter: break;
    }
  }
  // Created before the first row, so an expression in a band that prints late still covers all
  // rows from the start.
  for (ReportBand& band : report_.Bands)
    for (const ReportComponent& component : band.Components)
      if (component.Kind == ComponentKind::Expression) aggregates_.emplace(&component, component.Expression);
}

// Returns a reference into the current row, which holds only until that row is loaded anew. The
// empty value is static so that a reference to it outlives the call.
const ReportValue& ReportPass::FieldValue(const std::string& name) {
  static const ReportValue kEmpty;
  if (rows_ == nullptr || state_.Row == nullptr) return kEmpty;
  auto found = fieldIndexes_.find(name);
  // A negative index is cached as well, so an unknown column is looked up only once per spelling.
  if (found == fieldIndexes_.end()) found = fieldIndexes_.emplace(name, rows_->FieldIndex(name)).first;
  const int index = found->second;
  if (index < 0 || index >= static_cast<int>(state_.Row->size())) return kEmpty;
  return (*state_.Row)[static_cast<std::size_t>(index)];
}

// Finds what CollectBands made; a component added during the pass gets its aggregate here and sums
// only the rows that follow.
ReportAggregate& ReportPass::AggregateOf(const ReportComponent& component) {
  auto found = aggregates_.find(&component);
  if (found == aggregates_.end()) found = aggregates_.emplace(&component, component.Expression).first;
  return found->second;
}

void ReportPass::LoadRow() {
  const int count = rows_->FieldCount();
  row_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) row_[static_cast<std::size_t>(i)] = rows_->Value(i);
}

// Compares from the outermost group inwards and returns the first level whose key differs, or -1.
// Deeper levels need no comparison: with three groups, a change at level 0 closes all three even
// if the inner keys are equal.
int ReportPass::ChangedGroupLevel() {
  for (std::size_t g = 0; g < groups_.size(); ++g)
    if (!(FieldValue(groups_[g].Header->GroupField) == groups_[g].Key)) return static_cast<int>(g);
  return -1;
}

// Adds and measures a font on its first use. Appending may move the metrics, so get the index
// before taking a reference into them.
int ReportPass::FontIndex(const FontSpec& font) {
  for (std::size_t i = 0; i < document_.Fonts.size(); ++i)
    if (document_.Fonts[i] == font) return static_cast<int>(i);
  document_.Fonts.push_back(font);
  fontMetrics_.push_back(measurer_.Metrics(font));
  return static_cast<int>(document_.Fonts.size() - 1);
}

// The reference holds only until the next item is added to the page, as the vector may then move
// its items.
PageItem& ReportPass::AddBox(PageItemKind kind, double x, double y, double width, double height) {
  PageItem& item = Items().emplace_back();
  item.Kind = kind;
  item.X = x;
  item.Y = y;
  item.Width = width;
  item.Height = height;
  return item;
}

// dx and dy are extents, not an end point.
void ReportPass::AddLine(double x, double y, double dx, double dy, double pen, int color) {
  PageItem& item = AddBox(PageItemKind::Line, x, y, dx, dy);
  item.PenWidth = pen;
  item.Color = color;
}

// Opens a page and prints its headings from the top margin down. bodyTop_ is set last, because
// PrintBand compares y_ with it to tell whether the body is still empty.
void ReportPass::StartPage() {
  // A page takes about as many items as the one before it: reserved at once,
  // they are not moved again and again as the page fills.
  const std::size_t expected = document_.Pages.empty() ? 0 : document_.Pages.back().Items.size();
  document_.Pages.emplace_back().Items.reserve(expected);
  // Raised before the handler and the headings run, so both see the new page's number.
  ++state_.PageNumber;
  y_ = top_;
  column_ = 0;
  inPageStart_ = true;
  if (report_.StartPage) report_.StartPage(state_);
  if (state_.PageNumber > 1 || report_.Options.FirstPageHeader) PrintBand(pageHeader_);
  if (state_.PageNumber == 1) PrintBand(title_);
  // The column headings stand over every column at the same height.
  const double headingTop = y_;
  // The member itself is the counter, because PrintBand takes a columned band's position from it.
  for (column_ = 0; column_ < columns_; ++column_) {
    y_ = headingTop;
    PrintBand(columnHeader_);
  }
  column_ = 0;
  // These print in the first column, and bodyTop_ then lies below them for every column.
  for (int g = 0; g < activeGroups_; ++g)
    if (groups_[static_cast<std::size_t>(g)].Header->ReprintOnNewPage)
      PrintBand(groups_[static_cast<std::size_t>(g)].Header);
  inPageStart_ = false;
  bodyTop_ = y_;
}

void ReportPass::FinishPage(bool last) {
  // The option matters only for the last page; earlier pages get their footer regardless.
  if (!last || report_.Options.LastPageFooter) PrintBand(pageFooter_, true);
  if (report_.EndPage) report_.EndPage(state_);
}

// Asks the band's handler, breaks the column or page if needed, places the band and moves y_ down.
// Returns false for a missing, disabled or refused band, so callers need not test for null; Run
// uses the result to leave a refused row out of the numbering and the sums.
bool ReportPass::PrintBand(ReportBand* band, bool atFooter) {
  if (band == nullptr || !band->Enabled) return false;
  state_.RemainingHeight = bodyLimit_ - y_;
  // Cleared for each band, so a request made for one does not carry over to the next.
  state_.NewPageBeforeBand = false;
  bool print = true;
  if (band->BeforePrint) band->BeforePrint(*band, state_, print);
  if (!print) {
    if (band->AfterPrint) band->AfterPrint(*band, state_, false);
    return false;
  }
  // Measured after BeforePrint, so changes its handler makes to texts or heights count.
  const double height = HeightBeforePrint(*band);
  const bool columned = InColumns(band);
  // At the top of the body no break is made, however tall the band is: it would only leave an
  // empty page or column behind.
  if (!atFooter && !inPageStart_ && y_ > bodyTop_ + kEpsilon) {
    if (state_.NewPageBeforeBand)
      NewPage();
    else if (y_ + height > bodyLimit_ + kEpsilon)
      columned ? NextColumn() : NewPage();
  }
  // Read only after the break, which changes y_ and column_ and, through the new page's headings,
  // the band's left edge and width too.
  const double top = atFooter ? footerTop_ : y_;
  bandLeft_ = columned ? left_ + column_ * (columnWidth_ + columnSpace_) : left_;
  placeWidth_ = columned ? columnWidth_ : bandWidth_;
  state_.Column = columned ? column_ : 0;
  state_.FirstOnPage = !atFooter && !inPageStart_ && column_ == 0 && y_ <= bodyTop_ + kEpsilon;
  // Counted before the shift is taken, so the first detail row has shift 0 and the second 1. A
  // group footer with row items after them also gets 1, and the third detail row then gets 2 + 1 =
  // 3.
  if (band == detail_) ++detailRows_;
  exportRowShift_ = std::max(detailRows_ - 1, 0) + otherRowPrints_;
  const double printed = PlaceBand(*band, top, height);
  // Counted after placing, so the band does not shift its own items.
  if (band != detail_ && HasExportRowItems(*band)) ++otherRowPrints_;
  // A page footer has a fixed place and leaves the flow position alone.
  if (!atFooter) y_ += printed;
  state_.LastBandHeight = printed;
  state_.RemainingHeight = bodyLimit_ - y_;
  if (band->AfterPrint) band->AfterPrint(*band, state_, true);
  return true;
}

// A text that does not wrap gives only its first line. Measuring and placing both use this, so
// their line counts agree unless OnPrint changes the text or the component.
std::vector<std::string> ReportPass::TextLines(const ReportComponent& component, std::string_view text,
                                               double width) {
  if ((component.Kind == ComponentKind::Memo || component.WordWrap) && width > 0)
    return WrapTextToWidth(measurer_, component.Font, text, width);
  std::vector<std::string_view> lines = SplitTextLineViews(text);
  if (lines.empty()) return {};
  return {std::string(lines.front())};
}

// The band's height with its stretching items, from their texts before their
// print events run (the page break is decided on it, as the events then run
// on the page where the band prints).
double ReportPass::HeightBeforePrint(ReportBand& band) {
  double height = report_.ToDots(band.Height);
  for (ReportComponent& component : band.Components) {
    if (!component.Enabled || !component.AutoStretch) continue;
    if (component.Kind != ComponentKind::Memo && !component.WordWrap) continue;
    const std::string text = RawText(component);
    const double lines =
        static_cast<double>(TextLines(component, text, report_.ToDots(component.Width)).size());
    const double lineHeight = fontMetrics_[static_cast<std::size_t>(FontIndex(component.Font))].LineHeight;
    // The lowest end wins: an item 10 dots down with 3 lines of 16 needs 58, so a band of 40 grows
    // to 58.
    height = std::max(height, report_.ToDots(component.Top) + lines * lineHeight);
  }
  return height;
}

// The frame comes after the components, because OnPrint may have lengthened a stretching text and
// pushed the bottom down. Returns the height really taken.
double ReportPass::PlaceBand(ReportBand& band, double top, double height) {
  double bottom = top + height;
  for (ReportComponent& component : band.Components)
    if (component.Enabled && (!component.FirstColumnOnly || state_.Column == 0))
      PlaceComponent(component, top, bottom);
  const BandFrame& frame = band.Frame;
  const double right = bandLeft_ + placeWidth_;
  if (frame.Top) AddLine(bandLeft_, top, placeWidth_, 0, frame.PenWidth, frame.Color);
  if (frame.Bottom) AddLine(bandLeft_, bottom, placeWidth_, 0, frame.PenWidth, frame.Color);
  if (frame.Left) AddLine(bandLeft_, top, 0, bottom - top, frame.PenWidth, frame.Color);
  if (frame.Right) AddLine(right, top, 0, bottom - top, frame.PenWidth, frame.Color);
  return bottom - top;
}

// The text before OnPrint changes it. It is called for measuring and again for printing, so it
// must not advance a sum.
std::string ReportPass::RawText(ReportComponent& component) {
  switch (component.Kind) {
    case ComponentKind::Label: return component.Caption;
    case ComponentKind::DataText: return FormatReportValue(FieldValue(component.DataField), component.Mask);
    case ComponentKind::Memo:
      return component.DataField.empty() ? component.Lines
                                         : FormatReportValue(FieldValue(component.DataField), component.Mask);
    case ComponentKind::Expression: {
      const ReportAggregate& aggregate = AggregateOf(component);
      if (aggregate.Kind() != ReportAggregate::Function::None)
        return FormatReportValue(aggregate.Result(), component.Mask);
      // An expression that is no function prints the column of that name or, when the source has
      // none, its own text.
      if (rows_ != nullptr && rows_->FieldIndex(aggregate.Argument()) >= 0)
        return FormatReportValue(FieldValue(aggregate.Argument()), component.Mask);
      return aggregate.Argument();
    }
    case ComponentKind::SystemData: {
      std::string value;
      const std::string_view mask = component.Mask;
      switch (component.SystemData) {
        case SystemDataKind::Date:
          value = FormatDateMask(state_.Now, mask.empty() ? kDefaultDateMask : mask);
          break;
        case SystemDataKind::Time:
          value = FormatDateMask(state_.Now, mask.empty() ? "hh:nn:ss" : mask);
          break;
        case SystemDataKind::DateTime:
          value = FormatDateMask(state_.Now, mask.empty() ? "yyyy/mm/dd hh:nn:ss" : mask);
          break;
        case SystemDataKind::PageNumber:
          value = FormatReportValue(ReportValue::FromNumber(state_.PageNumber), mask);
          break;
        case SystemDataKind::PageCount:
          // The first pass has only the count given in its options; PrepareReport supplies the
          // real one for the second.
          value = FormatReportValue(ReportValue::FromNumber(state_.TotalPages), mask);
          break;
        case SystemDataKind::DetailNo:
          value = FormatReportValue(ReportValue::FromNumber(state_.DetailNo), mask);
          break;
        case SystemDataKind::DetailCount: {
          const int count = state_.RecordCount >= 0 ? state_.RecordCount : state_.DetailNo;
          value = FormatReportValue(ReportValue::FromNumber(count), mask);
          break;
        }
        case SystemDataKind::ReportTitle: value = report_.Title; break;
      }
      return component.Caption + value;
    }
    case ComponentKind::Shape:
    case ComponentKind::Picture: break;
  }
  return {};
}

void ReportPass::PlaceComponent(ReportComponent& component, double bandTop, double& bottom) {
  // Position and size are taken before OnPrint, so a handler's change to them shows at the next
  // print, while a changed font or alignment takes effect at once.
  const double x = bandLeft_ + report_.ToDots(component.Left);
  const double y = bandTop + report_.ToDots(component.Top);
  const double width = report_.ToDots(component.Width);
  const double height = report_.ToDots(component.Height);
  switch (component.Kind) {
    case ComponentKind::Shape:
      switch (component.Shape) {
        case ShapeKind::HorizontalLine:
          // The line runs through the middle of the component's box, not along its edge.
          AddLine(x, y + height / 2, width, 0, component.PenWidth, component.PenColor);
          break;
        case ShapeKind::VerticalLine:
          AddLine(x + width / 2, y, 0, height, component.PenWidth, component.PenColor);
          break;
        case ShapeKind::Rectangle: {
          PageItem& item = AddBox(PageItemKind::Rectangle, x, y, width, height);
          item.PenWidth = component.PenWidth;
          item.Color = component.PenColor;
          if (!component.Transparent) item.FillColor = component.BackColor;
          break;
        }
      }
      return;
    case ComponentKind::Picture:
      AddBox(PageItemKind::Picture, x, y, width, height).Picture = component.PictureFile;
      return;
    default: break;
  }
  std::string text = RawText(component);
  // Cleared for each item, so a number set for one text is not attached to the next.
  state_.SheetNumber.reset();
  state_.SheetFormat.clear();
  if (component.OnPrint) component.OnPrint(component, state_, text);
  // The text has been taken already, so the sum can start again here.
  if (component.Kind == ComponentKind::Expression && component.ResetAfterPrint)
    AggregateOf(component).Reset();
  const std::size_t first = Items().size();
  PlaceText(component, x, y, width, height, text, bottom);
  // A number printed on one line goes to a sheet as that number.
  if (!state_.SheetNumber) return;
  std::vector<PageItem>& items = Items();
  const auto texts = std::count_if(items.begin() + static_cast<std::ptrdiff_t>(first), items.end(),
                                   [](const PageItem& item) { return item.Kind == PageItemKind::Text; });
  if (texts != 1) return;
  // A background rectangle is added before the text, so with exactly one text the last item is
  // that text.
  items.back().SheetNumber = state_.SheetNumber;
  items.back().SheetFormat = state_.SheetFormat;
}

void ReportPass::PlaceText(ReportComponent& component, double x, double y, double width, double height,
                           const std::string& text, double& bottom) {
  const int font = FontIndex(component.Font);
  const FontMetrics& metrics = fontMetrics_[static_cast<std::size_t>(font)];
  std::vector<std::string> lines = TextLines(component, text, width);
  const bool wraps = component.Kind == ComponentKind::Memo || component.WordWrap;
  std::size_t shown = lines.size();
  // A fixed item shows the whole lines that fit, but at least one: 40 dots with lines of 16 show
  // 2.
  if (!component.AutoStretch && metrics.LineHeight > 0) {
    const auto fits = static_cast<std::size_t>(std::floor(height / metrics.LineHeight + kEpsilon));
    shown = std::min(shown, std::max<std::size_t>(fits, 1));
  }
  const double textHeight = static_cast<double>(shown) * metrics.LineHeight;
  // A white background gets no rectangle, even when the component is not transparent.
  if (!component.Transparent && component.BackColor != kColorWhite) {
    PageItem& fill = AddBox(PageItemKind::Rectangle, x, y, width, std::max(height, textHeight));
    fill.PenWidth = 0;
    fill.Color = component.BackColor;
    fill.FillColor = component.BackColor;
  }
  for (std::size_t i = 0; i < shown; ++i) {
    std::string& line = lines[i];
    // An empty line makes no item but keeps its space, since positions come from the line's index.
    if (line.empty()) continue;
    double lineWidth = measurer_.TextWidth(component.Font, line);
    // An auto-sized text that does not wrap may run past its width; others are cut to it.
    if ((!component.AutoSize || wraps) && lineWidth > width + kEpsilon) {
      line = FitTextToWidth(measurer_, component.Font, line, width);
      lineWidth = measurer_.TextWidth(component.Font, line);
    }
    double lineX = x;
    // In a width of 100, a text of 30 starts at x + 70 here and at x + 35 when centred.
    if (component.Alignment == TextAlignment::Right) lineX = x + width - lineWidth;
    if (component.Alignment == TextAlignment::Center) lineX = x + (width - lineWidth) / 2;
    PageItem& item = AddBox(PageItemKind::Text, lineX, y + static_cast<double>(i) * metrics.LineHeight,
                            lineWidth, metrics.LineHeight);
    item.Baseline = item.Y + metrics.Ascent;
    item.Text = std::move(line);
    item.Font = font;
    item.Color = component.Font.Color;
    item.ExportRow = component.ExportRow;
    item.ExportColumn = component.ExportColumn;
    item.OnHeader = component.OnHeader;
    item.ExportRowShift = exportRowShift_;
  }
  // Only a stretching item can push the band's bottom down.
  if (component.AutoStretch) bottom = std::max(bottom, y + textHeight);
}

// Adds the current row to every aggregate, whichever band its component stands in. Without a
// column an empty value goes in, which still counts as a row for a plain Count.
void ReportPass::AccumulateDetail() {
  for (auto& [component, aggregate] : aggregates_)
    aggregate.Add(aggregate.Argument().empty() ? ReportValue{} : FieldValue(aggregate.Argument()));
}

// Closes groups from the innermost out to the given level: with three groups and level 1, footers
// 2 and 1 print and group 0 stays open. A group counts as open until its footer is placed, so a
// footer that falls on a new page gets its reprinted header above it.
void ReportPass::PrintGroupFooters(int level) {
  for (int g = static_cast<int>(groups_.size()) - 1; g >= level; --g) {
    activeGroups_ = g + 1;
    PrintBand(groups_[static_cast<std::size_t>(g)].Footer);
  }
  activeGroups_ = level;
}

// Runs once per object, as it moves the document out and leaves the counters standing.
ReportDocument ReportPass::Run() {
  CollectBands();
  SetUpPage();
  if (report_.BeforePrint) report_.BeforePrint(state_);
  if (rows_ != nullptr) rows_->First();
  const bool empty = rows_ != nullptr && rows_->Eof();
  // Nothing is placed yet, so the result has a title and a sheet size but no pages.
  if (empty && !report_.Options.PrintIfEmpty) return std::move(document_);
  StartPage();
  // Without a row source the detail band prints once, with its fields empty.
  if (rows_ == nullptr) {
    ++state_.DetailNo;
    PrintBand(detail_);
  }
  bool first = true;
  while (rows_ != nullptr && !rows_->Eof()) {
    LoadRow();
    // The first row opens every group and closes none.
    const int level = first ? 0 : ChangedGroupLevel();
    if (!first && level >= 0) {
      // Footers show the ended group's last row; Row must be set back before the new headers
      // print.
      state_.Row = &previousRow_;
      PrintGroupFooters(level);
      state_.Row = &row_;
    }
    if (level >= 0) {
      for (std::size_t g = static_cast<std::size_t>(level); g < groups_.size(); ++g) {
        // Leaves out the group about to open: if the page breaks here, only outer headers are
        // reprinted and this one does not print twice.
        activeGroups_ = static_cast<int>(g);
        if (groups_[g].Header->ForceNewPage && !first && y_ > bodyTop_ + kEpsilon) NewPage();
        groups_[g].Key = FieldValue(groups_[g].Header->GroupField);
        PrintBand(groups_[g].Header);
      }
      activeGroups_ = static_cast<int>(groups_.size());
    }
    // Raised first so that the band can print its number, and taken back below when the band was
    // refused. Without a detail band, rows still count and sum.
    ++state_.DetailNo;
    if (detail_ == nullptr || PrintBand(detail_)) {
      AccumulateDetail();
    } else {
      --state_.DetailNo;
    }
    previousRow_ = row_;
    rows_->Next();
    first = false;
  }
  if (!first) {
    // The last groups close on the last row, and Row stays there for the summary and the last page
    // footer.
    state_.Row = &previousRow_;
    PrintGroupFooters(0);
  }
  PrintBand(summary_);
  FinishPage(true);
  return std::move(document_);
}

bool PrintsPageCount(Report& report) {
  for (const ReportComponent* component : report.Components())
    if (component->Enabled && component->Kind == ComponentKind::SystemData &&
        component->SystemData == SystemDataKind::PageCount)
      return true;
  return false;
}

}  // namespace

ReportDocument RunReportPass(Report& report, ReportRowSource* rows, TextMeasurer& measurer,
                             const ReportRunOptions& options) {
  return ReportPass(report, rows, measurer, options).Run();
}

ReportDocument PrepareReport(Report& report, ReportRowSource* rows, TextMeasurer& measurer, TDateTime now) {
  ReportRunOptions options;
  // Fixed here for both passes, so they cannot print different times.
  options.Now = now != 0 ? now : CurrentClock().Now();
  ReportDocument document = RunReportPass(report, rows, measurer, options);
  if (!PrintsPageCount(report)) return document;
  options.TotalPages = static_cast<int>(document.Pages.size());
  options.Pass = 2;
  // Starts afresh: the new ReportPass has empty sums and goes back to the first row.
  return RunReportPass(report, rows, measurer, options);
}

}  // namespace vyr
