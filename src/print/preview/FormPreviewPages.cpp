#include "print/preview/FormPreviewPages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/files/FileHelpers.h"
#include "common/printing/PrintUnits.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/ComposerGraphics.h"
#include "print/composer/FormComposition.h"
#include "print/composer/ItemWriters.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kDGroup = 0, kMGroup = 1, kAPGroup = 2, kLGroup = 3;
constexpr int kMostNEntries = 11;
constexpr int kMostPreviewPages = 32767;

std::vector<std::string> PreviewSplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

bool PreviewWholeNumber(const std::string& text) {
  const std::string value = Trim(text);
  if (value.empty()) return false;
  return std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AllOf(const std::string& text, char c) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [c](char x) { return x == c; });
}

bool IsRowMarker(const std::string& mark) { return mark == "B" || mark == "S" || mark == "T"; }

}  // namespace

int LinesAtBreakMarks(const std::vector<int>& marks, int e, int c, int total, bool atBodyTop) {
  const int remaining = std::max(total - e, 0);
  c = std::max(c, 0);
  int count = 0;
  const auto found = std::find_if(marks.begin(), marks.end(), [&](int m) { return m >= e + c; });
  if (found != marks.end()) {
    if (found != marks.begin()) count = *found == e + c ? c : *std::prev(found) - e;
  } else if (remaining <= c) {
    count = remaining;
  } else if (!marks.empty()) {
    count = marks.back() - e;
  }
  count = std::clamp(count, 0, remaining);
  if (count == 0 && atBodyTop) count = std::min(c, remaining);
  return count;
}

bool RowPrintsBelowBody(int addItemLineNo, int rowsLeft) {
  return addItemLineNo > 0 && rowsLeft <= addItemLineNo;
}

int FirstColumnRows(int rowsLeft, int perColumn, int addItemLineNo) {
  const int n = (rowsLeft - 1) / 2 + 1;
  return n <= perColumn + addItemLineNo ? n + 1 : perColumn;
}

std::string FormatPreviewValue(const FieldDefinition* def, int printDec, std::string value) {
  if (!def) return value;
  if (value == "\"")
    return std::string(static_cast<std::size_t>(std::max(def->FieldLength / 2 - 1, 0)), ' ') + "\"";
  const std::string trimmed = Trim(value);
  if (AllOf(trimmed, '-') || AllOf(trimmed, 'v')) return value;
  const bool numeric = def->Attribute == "R";
  if (numeric) {
    const std::size_t first = value.find_first_not_of(' ');
    if (first != std::string::npos && value[first] == '#') value[first] = ' ';
  }
  if (numeric && printDec >= 0 && printDec < def->Decimal && def->Decimal < 100) {
    // The decimals end at the number's last digit; a unit may follow.
    const std::size_t last = value.find_last_of("0123456789");
    const std::size_t decimals = static_cast<std::size_t>(def->Decimal);
    if (last != std::string::npos && last + 1 >= decimals + 1 && value[last - decimals] == '.') {
      std::size_t end = last + 1, removed = 0;
      while (removed < decimals - static_cast<std::size_t>(printDec) && value[end - 1] == '0') {
        --end;
        ++removed;
      }
      if (removed == decimals && value[end - 1] == '.') {
        --end;
        ++removed;
      }
      value = std::string(removed, ' ') + value.substr(0, end) + value.substr(last + 1);
    }
  }
  return value;
}

// A loaded entry: its template, its fitted lines and the lines where it may
// break across pages.
struct FormPreviewPages::Entry {
  const EntryTemplate* Template = nullptr;
  std::vector<std::string> Lines;
  std::vector<int> Marks;
  FontSpec Font;
};

// Where a page starts: header and footer switches and every cursor.
struct FormPreviewPages::Cursors {
  bool Header = true, Footer = false;
  std::size_t Row = 0;
  std::vector<std::size_t> NLine;
  std::array<std::size_t, 4> GroupEntry{}, GroupLine{};
  std::size_t ShipLine = 0;
  // The lines of each A/P entry printed at its own place on page 1.
  std::vector<std::size_t> APDone;
  bool operator==(const Cursors& other) const {
    return Row == other.Row && NLine == other.NLine && GroupEntry == other.GroupEntry &&
           GroupLine == other.GroupLine && ShipLine == other.ShipLine;
  }
};

// One drawing of a page: its cursors as they move, and the output (none
// while measuring).
struct FormPreviewPages::Run {
  Cursors Cur;
  int Page = 1, Pages = 1;
  PreviewDrawing* Out = nullptr;
  double BodyTop = 0, BodyHeight = 0, Pos = 0;
  double ShipTop = 0;
  bool BodyDone = false;
};

FormPreviewPages::FormPreviewPages()
    : graphics_(std::make_unique<ComposerGraphics>()),
      templates_(std::make_unique<FormTemplates>(*graphics_)),
      measurer_(std::make_unique<FixedCellTextMeasurer>()) {}

FormPreviewPages::~FormPreviewPages() = default;

bool FormPreviewPages::Load(const std::string& formLine, const std::string& sourceFolder,
                            const std::string& workFolder) {
  workFolder_ = workFolder;
  pages_.clear();
  templates_ = std::make_unique<FormTemplates>(*graphics_);
  // This preview has no added print and reports no missing fonts.
  templates_->FirstAddedPrintReading = false;
  templates_->FontCheck = false;
  if (!templates_->Resolve(formLine, sourceFolder, "CB20", workFolder)) return false;
  try {
    if (!templates_->ReadParameters(templates_->Form.FormName, 1, true)) {
      ShowMessageBox("表單 ["_b5 + templates_->Form.FormName + "] 不存在 !"_b5, mtError, mbOK, 0);
      return false;
    }
  } catch (const DbError&) {
    ShowMessageBox("表單 ["_b5 + templates_->Form.FormName + "] 不存在 !"_b5, mtError, mbOK, 0);
    return false;
  }
  FormParameters& p = templates_->Params;
  // The page composer keeps no continuation line in more modes than this
  // preview does, which keeps one in every mode but "3" and "7".
  if (p.Continued && p.BodyPrintMode != "3" && p.BodyPrintMode != "7" &&
      !LayoutReservesContinuationLine(p.BodyPrintMode))
    p.BodyHeight -= kPreviewLineMM;
  templates_->LoadFieldDefinitions(workFolder);
  // Fields the form does not print have no unit.
  for (FieldDefinition& def : templates_->FieldDefs) {
    const bool placed = std::any_of(templates_->Fields.begin(), templates_->Fields.end(),
                                    [&](const BodyFieldParam& f) { return f.FieldNo == def.FieldNo; });
    if (!placed) def.UnitPosition = "X";
  }
  leftmostBodyX_ = 0;
  for (const BodyFieldParam& field : templates_->Fields) {
    if (field.HPos > 0 && (leftmostBodyX_ == 0 || field.HPos < leftmostBodyX_)) leftmostBodyX_ = field.HPos;
  }
  ReadBody();
  GatherEntries();
  Paginate();
  return true;
}

void FormPreviewPages::ReadBody() {
  rows_.clear();
  const FormParameters& p = templates_->Params;
  hasBody_ = std::any_of(templates_->Entries.begin(), templates_->Entries.end(),
                         [](const EntryTemplate& e) { return e.Attribute == "B" && Trim(e.Adjust) != "*"; });
  if (!hasBody_) return;
  const char* itemCode = p.FormType == "I" ? "IV00" : p.FormType == "P" ? "PK00" : "ST20";
  const std::string markColumn = Global.Roles.BodyField(itemCode);
  try {
    Table body(BodyTypeTableName(p.FormType), workFolder_);
    body.SetOpenMode(OpenMode::ReadOnly);
    if (!body.Exists()) return;
    body.Open();
    std::string inherited;
    for (body.First(); !body.Eof(); body.Next()) {
      BodyRow row;
      const Field* mark = markColumn.empty() ? nullptr : body.FindField(markColumn);
      const std::string raw = mark ? Trim(mark->AsString()) : std::string();
      if (!raw.empty()) inherited = raw;
      row.Mark = inherited;
      if (!p.PrintTotal && row.Mark == "T") continue;
      row.Values.reserve(templates_->Fields.size());
      for (const BodyFieldParam& field : templates_->Fields) {
        const Field* column = body.FindField("F" + std::to_string(field.FieldNo));
        std::string value = column ? column->AsString() : std::string();
        if (mark && column == mark && !PreviewWholeNumber(value)) value.clear();
        row.Values.push_back(std::move(value));
      }
      // A row with its own marker starts an item (or a heading or total).
      row.Values.push_back(raw);
      rows_.push_back(std::move(row));
    }
  } catch (const DbError&) {
    rows_.clear();
  }
}

FontSpec FormPreviewPages::FontOf(const std::string& name, int size, int style, int color) const {
  const FormParameters& p = templates_->Params;
  FontSpec font;
  font.Name = Trim(name).empty() ? p.FontName : Trim(name);
  font.Size = size > 0 ? size : p.FontSize;
  font.Color = color;
  font.Bold = (style & 1) != 0;
  font.Italic = (style & 2) != 0;
  font.Underline = (style & 4) != 0;
  font.StrikeOut = (style & 8) != 0;
  return font;
}

double FormPreviewPages::FontLineHeight(const FontSpec& font) const {
  const FormParameters& p = templates_->Params;
  if (font.Name == p.FontName && font.Size == p.FontSize) return kPreviewLineMM;
  const double height = measurer_->Metrics(font).LineHeight;
  return (height + std::round(height / 12)) / kDotsPerMm;
}

double FormPreviewPages::FontCharWidth(const FontSpec& font) const {
  const FormParameters& p = templates_->Params;
  if (font.Name == p.FontName && font.Size == p.FontSize) return kPreviewCellMM;
  return measurer_->TextWidth(font, "W") / kDotsPerMm;
}

std::vector<std::string> FormPreviewPages::FitText(const std::string& text, const EntryTemplate& entry,
                                                   bool wrap, bool cutToHeight) {
  const FontSpec font = FontOf(entry.FontName, entry.FontSize, entry.FontStyle, entry.FontColor);
  std::vector<std::string> source = PreviewSplitLines(text);
  PrepareEntryLines(source, entry.Combine);
  const int columns = static_cast<int>(entry.PrintWidth / std::max(FontCharWidth(font), 0.01));
  std::vector<std::string> lines;
  if (!wrap || columns < 1) {
    for (const std::string& line : source) lines.push_back(TrimRight(line));
  } else {
    WrapLinesToColumns(source, columns, entry.WordWrap, lines);
  }
  if (cutToHeight) {
    const int rows = static_cast<int>(entry.PrintHeight / FontLineHeight(font));
    if (rows > 0 && static_cast<int>(lines.size()) > rows) lines.resize(static_cast<std::size_t>(rows));
  }
  return lines;
}

void FormPreviewPages::GatherEntries() {
  nEntries_.clear();
  for (auto& group : groups_) group.clear();
  shipMark_.reset();
  entryTexts_.clear();
  try {
    Table entries("Entry", workFolder_);
    entries.SetOpenMode(OpenMode::ReadOnly);
    if (entries.Exists()) {
      entries.Open();
      for (entries.First(); !entries.Eof(); entries.Next())
        entryTexts_.emplace_back(static_cast<int>(entries.FieldByName("EntryNo").AsInteger()),
                                 GetDataFieldText(entries));
    }
  } catch (const DbError&) {
    entryTexts_.clear();
  }
  for (const EntryTemplate& entry : templates_->Entries) {
    if (Trim(entry.Adjust) == "*") continue;
    const std::string& kind = entry.Attribute;
    const bool flowing = kind == "N" ? !entry.VDepend && entry.VPosSet
                                     : kind == "S" || kind == "A" || kind == "P" ||
                                           ((kind == "D" || kind == "M" || kind == "L") && entry.VDepend);
    if (!flowing || (kind == "S" && shipMark_)) continue;
    const int e = ResolveEntryReference(entry.EntryNo, entry.RefEntryNo);
    const auto data =
        std::find_if(entryTexts_.begin(), entryTexts_.end(), [e](const auto& row) { return row.first == e; });
    if (data == entryTexts_.end()) continue;
    auto loaded = std::make_unique<Entry>();
    loaded->Template = &entry;
    loaded->Font = FontOf(entry.FontName, entry.FontSize, entry.FontStyle, entry.FontColor);
    if (kind == "M") {
      loaded->Lines = FitText(data->second, entry, false, false);
    } else {
      loaded->Lines = FitText(data->second, entry, true, kind == "D" || kind == "L");
    }
    if (kind != "N") {
      for (std::size_t i = 0; i < loaded->Lines.size(); ++i) {
        if (!loaded->Lines[i].empty() && loaded->Lines[i][0] == '~') {
          loaded->Lines[i].erase(0, 1);
          if (kind != "S") loaded->Marks.push_back(static_cast<int>(i));
        }
      }
    }
    if (kind == "N") {
      if (static_cast<int>(nEntries_.size()) < kMostNEntries) nEntries_.push_back(std::move(loaded));
    } else if (kind == "S") {
      shipMark_ = std::move(loaded);
    } else {
      const int group = kind == "D" ? kDGroup : kind == "M" ? kMGroup : kind == "L" ? kLGroup : kAPGroup;
      groups_[group].push_back(std::move(loaded));
    }
  }
}

bool FormPreviewPages::MorePages(const Cursors& c) const {
  if (c.Row < rows_.size()) return true;
  for (std::size_t i = 0; i < nEntries_.size(); ++i) {
    if (c.NLine[i] < nEntries_[i]->Lines.size()) return true;
  }
  if (shipMark_ && c.ShipLine < shipMark_->Lines.size()) return true;
  for (int g = 0; g < 4; ++g) {
    if (c.GroupEntry[g] < groups_[g].size()) return true;
  }
  return false;
}

void FormPreviewPages::Paginate() {
  const FormParameters& p = templates_->Params;
  Cursors first;
  first.Header = true;
  first.Footer = p.TailerType == "F" || p.TailerType == "E";
  first.NLine.assign(nEntries_.size(), 0);
  first.APDone.assign(groups_[kAPGroup].size(), 0);
  pages_.push_back(first);
  Run run;
  run.Cur = first;
  RenderPage(run);
  while (MorePages(run.Cur) && static_cast<int>(pages_.size()) < kMostPreviewPages) {
    // A page that moved nothing on would repeat for ever.
    if (run.Cur == pages_.back()) break;
    Cursors next = run.Cur;
    next.Header = p.TitleType == "1";
    next.Footer = p.TailerType == "E";
    pages_.push_back(next);
    run = Run{};
    run.Cur = next;
    run.Page = static_cast<int>(pages_.size());
    RenderPage(run);
  }
  if (p.TailerType == "E" || p.TailerType == "L" || pages_.size() == 1) pages_.back().Footer = true;
}

int FormPreviewPages::PageCount() const { return static_cast<int>(pages_.size()); }

bool FormPreviewPages::HeaderOn(int page) const {
  return page >= 1 && page <= PageCount() && pages_[static_cast<std::size_t>(page - 1)].Header;
}

bool FormPreviewPages::FooterOn(int page) const {
  return page >= 1 && page <= PageCount() && pages_[static_cast<std::size_t>(page - 1)].Footer;
}

PreviewDrawing FormPreviewPages::Draw(int page) {
  const FormParameters& p = templates_->Params;
  PreviewDrawing drawing;
  drawing.WidthMM = p.FormWidth;
  drawing.HeightMM = p.FormHeight;
  drawing.Landscape = p.Landscape;
  if (page < 1 || page > PageCount()) return drawing;
  if (!p.ImageFile.empty()) {
    drawing.Background = p.ImageFile;
    drawing.BackgroundX = p.BHOffset;
    drawing.BackgroundY = p.BVOffset;
    drawing.BackgroundWidth = p.FormWidth;
    drawing.BackgroundHeight = p.FormHeight;
  }
  Run run;
  run.Cur = pages_[static_cast<std::size_t>(page - 1)];
  run.Page = page;
  run.Pages = PageCount();
  run.Out = &drawing;
  RenderPage(run);
  return drawing;
}

double FormPreviewPages::BodyTopOf(Run& run) const {
  const FormParameters& p = templates_->Params;
  const EntryTemplate* body = nullptr;
  for (const EntryTemplate& entry : templates_->Entries) {
    if (entry.Attribute == "B" && Trim(entry.Adjust) != "*") {
      body = &entry;
      break;
    }
  }
  auto adjusted = [](const EntryTemplate& entry) {
    const double moved = AdjustCodeToHPos(Trim(entry.Adjust), entry.VPos);
    return moved < 0 ? entry.VPos : moved;
  };
  run.ShipTop = shipMark_ ? adjusted(*shipMark_->Template) : 0;
  double top = body ? adjusted(*body) : run.ShipTop;
  if (top > p.FormHeight) top = 0;
  return top;
}

void FormPreviewPages::RenderPage(Run& run) {
  const FormParameters& p = templates_->Params;
  run.BodyTop = BodyTopOf(run);
  run.BodyHeight = p.BodyHeight;
  const double room = p.FormHeight - run.BodyTop - 5;
  if (run.BodyHeight <= 0 || run.BodyHeight > room) {
    run.BodyHeight = room;
    if (p.Continued && p.BodyPrintMode != "3" && p.BodyPrintMode != "7") run.BodyHeight -= kPreviewLineMM;
  }
  if (shipMark_ && run.BodyTop + run.BodyHeight + kPreviewLineMM >= run.ShipTop) run.ShipTop = run.BodyTop;
  run.Pos = run.BodyTop;
  DrawBody(run);
  if (p.BodyPrintMode != "5") {
    DrawNEntries(run);
    DrawFlowingEntries(run);
  }
  if (run.Out && run.Page < run.Pages && p.Continued && p.BodyPrintMode != "3" && p.BodyPrintMode != "7") {
    const std::string text = " Page No : " + std::to_string(run.Page) + "  << to be continued >> ";
    PreviewLine line;
    line.Text = text;
    line.Underline.assign(text.size(), ' ');
    line.Font = FontOf({}, 0, 0, 0);
    line.X = p.HOffset + std::max((p.FormWidth - static_cast<double>(text.size()) * kPreviewCellMM) / 2, 0.0);
    line.Y = std::max(run.BodyTop + run.BodyHeight + p.VOffset,
                      run.Pos + (p.LineHeight > 0 ? p.LineHeight : kPreviewLineMM));
    run.Out->Lines.push_back(std::move(line));
  }
  DrawFixedItems(run);
}

void FormPreviewPages::DrawLines(Run& run, const std::vector<std::string>& lines, std::size_t first,
                                 std::size_t count, double x, double y, double step, const FontSpec& font,
                                 const std::string& filler, MarkupState& state) {
  if (!run.Out) return;
  const FormParameters& p = templates_->Params;
  for (std::size_t i = first; i < lines.size() && i < first + count; ++i, y += step) {
    PreviewLine line;
    line.Text = lines[i];
    ApplyUnderlineMarkup(line.Text, line.Underline, state, false);
    line.X = x + p.HOffset;
    line.Y = y + p.VOffset;
    line.LineHeight = step;
    line.Font = font;
    if (!filler.empty() && !Trim(line.Text).empty()) {
      line.Filler.assign(line.Text.size(), filler[0]);
      line.FillerBelow = filler[0] != '_';
    }
    run.Out->Lines.push_back(std::move(line));
  }
}

void FormPreviewPages::DrawBody(Run& run) {
  const FormParameters& p = templates_->Params;
  const std::vector<BodyFieldParam>& fields = templates_->Fields;
  const std::size_t n = rows_.size();
  if (!hasBody_ || run.Cur.Row >= n) {
    run.BodyDone = true;
    return;
  }
  double rowHeight = p.LineHeight;
  if (rowHeight <= 0) {
    rowHeight = kPreviewLineMM;
    for (const BodyFieldParam& field : fields)
      rowHeight = std::max(rowHeight, FontLineHeight(FontOf(field.FontName, field.FontSize, 0, 0)));
  }
  const double bottom = run.BodyTop + run.BodyHeight;
  const bool twoColumns = p.BodyPrintMode == "6";
  const double shift = twoColumns ? p.FormWidth / 2 - 1 : 0;
  const int perColumn = static_cast<int>(std::lround(run.BodyHeight / rowHeight));
  const std::size_t rawIndex = fields.size();

  // The previous item's values of each field that prints repeats as a
  // ditto mark; the first item of a page, and the first after a heading,
  // subtotal or total row, always prints its own.
  std::vector<std::vector<std::string>> previous(fields.size());
  bool comparable = false;
  std::vector<bool> suppressed(fields.size(), false);
  auto itemValues = [&](std::size_t start, std::size_t f) {
    std::vector<std::string> values;
    for (std::size_t r = start; r < n && (r == start || rows_[r].Values[rawIndex].empty()); ++r)
      values.push_back(TrimRight(rows_[r].Values[f]));
    while (!values.empty() && values.back().empty()) values.pop_back();
    return values;
  };

  std::size_t& i = run.Cur.Row;
  int column = 0, inColumn = 0;
  int cap = twoColumns ? FirstColumnRows(static_cast<int>(n - i), perColumn, p.AddItemLineNo) : 0;
  double lowest = run.Pos;
  bool itemStart = false;
  while (i < n) {
    const BodyRow& row = rows_[i];
    const std::string& raw = row.Values[rawIndex];
    const bool fits = bottom + 1 >= run.Pos + rowHeight;
    const bool full = twoColumns && column == 0 && inColumn >= cap;
    if (!fits || full) {
      if (twoColumns && column == 0) {
        column = 1;
        inColumn = 0;
        lowest = std::max(lowest, run.Pos);
        run.Pos = run.BodyTop;
        continue;
      }
      if (fits || !RowPrintsBelowBody(p.AddItemLineNo, static_cast<int>(n - i))) break;
    }
    if (twoColumns && column == 1 && inColumn >= cap && fits) break;
    // Repeats are judged once per item, on its first row.
    itemStart = !raw.empty();
    if (itemStart) {
      const bool item = !IsRowMarker(raw);
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].Attribute != "S") continue;
        if (!item) {
          suppressed[f] = false;
          continue;
        }
        std::vector<std::string> values = itemValues(i, f);
        suppressed[f] = comparable && !values.empty() && values == previous[f];
        previous[f] = std::move(values);
      }
      comparable = item;
    }
    bool anyShown = false, anySuppressed = false;
    std::vector<std::pair<std::size_t, std::string>> shown;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      std::string value = row.Values[f];
      if (suppressed[f] && !Trim(value).empty()) {
        anySuppressed = true;
        if (!itemStart) continue;
        value = fields[f].FieldNo != 0 && p.FormType == "P" &&
                        Global.Roles.BodyField("PK02") == "F" + std::to_string(fields[f].FieldNo)
                    ? "- Do -"
                    : "\"";
      }
      if (!Trim(value).empty()) anyShown = true;
      shown.emplace_back(f, std::move(value));
    }
    if (anySuppressed && !anyShown) {
      ++i;
      continue;
    }
    for (auto& [f, value] : shown) {
      const BodyFieldParam& field = fields[f];
      if (Trim(value).empty()) continue;
      const FieldDefinition* def = templates_->FieldDefinitionOf(field.FieldNo);
      const std::string text = FormatPreviewValue(def, field.PrintDec, value);
      double x = field.HPos + (column == 1 ? shift : 0);
      if (def && field.Adjust == "L" && def->MaxLength > 0)
        x -= (def->FieldLength - def->MaxLength) * kPreviewCellMM;
      MarkupState state;
      DrawLines(run, {text}, 0, 1, x, run.Pos, rowHeight,
                FontOf(field.FontName, field.FontSize, field.FontStyle, field.FontColor), {}, state);
    }
    run.Pos += rowHeight;
    ++inColumn;
    ++i;
  }
  run.Pos = std::max(lowest, run.Pos);
  run.BodyDone = i >= n;
}

void FormPreviewPages::DrawNEntries(Run& run) {
  const FormParameters& p = templates_->Params;
  for (std::size_t k = 0; k < nEntries_.size(); ++k) {
    Entry& entry = *nEntries_[k];
    const EntryTemplate& t = *entry.Template;
    std::size_t& next = run.Cur.NLine[k];
    if (next >= entry.Lines.size()) continue;
    const double step = p.LineHeight > 0 ? p.LineHeight : FontLineHeight(entry.Font);
    int block = static_cast<int>(std::lround(t.PrintHeight / step));
    if (block <= 0) block = static_cast<int>((p.FormHeight - 5 - t.VPos) / step);
    block = std::max(block, 1);
    double y = t.VPos;
    MarkupState state;
    if (run.Page == 2 && !Trim(t.Note).empty()) {
      DrawLines(run, {t.Note}, 0, 1, t.HPos, y, step, entry.Font, t.Character, state);
      y += step;
      --block;
    }
    const std::size_t count =
        std::min(entry.Lines.size() - next, static_cast<std::size_t>(std::max(block, 0)));
    DrawLines(run, entry.Lines, next, count, t.HPos, y, step, entry.Font, t.Character, state);
    next += count;
  }
}

void FormPreviewPages::DrawShipMarks(Run& run) {
  if (!shipMark_ || run.Cur.ShipLine >= shipMark_->Lines.size()) return;
  const FormParameters& p = templates_->Params;
  const Entry& marks = *shipMark_;
  const double step = p.LineHeight > 0 ? p.LineHeight : FontLineHeight(marks.Font);
  const double bottom = run.BodyTop + run.BodyHeight;
  // Beside the body the marks run down from their own place; once the body
  // is done the rest goes on below where the body ended.
  const bool after = run.BodyDone && run.Cur.GroupEntry[kDGroup] >= groups_[kDGroup].size();
  double y = after ? std::max(run.Pos, run.ShipTop) : run.ShipTop;
  const int fit = static_cast<int>(std::lround((bottom - y) / step));
  std::size_t& next = run.Cur.ShipLine;
  std::size_t count = std::min(marks.Lines.size() - next, static_cast<std::size_t>(std::max(fit, 0)));
  if (count == 0 && y <= run.BodyTop + 0.01) count = std::min<std::size_t>(marks.Lines.size() - next, 1);
  MarkupState state;
  DrawLines(run, marks.Lines, next, count, marks.Template->HPos, y, step, marks.Font,
            marks.Template->Character, state);
  next += count;
  if (after) run.Pos = std::max(run.Pos, y + static_cast<double>(count) * step);
}

bool FormPreviewPages::FlowGroup(Run& run, int group) {
  const FormParameters& p = templates_->Params;
  const double bottom = run.BodyTop + run.BodyHeight;
  std::size_t& index = run.Cur.GroupEntry[group];
  std::size_t& next = run.Cur.GroupLine[group];
  while (index < groups_[group].size()) {
    const Entry& entry = *groups_[group][index];
    // What printed at the entry's own place does not flow again.
    if (group == kAPGroup && next < run.Cur.APDone[index]) next = run.Cur.APDone[index];
    if (next >= entry.Lines.size()) {
      ++index;
      next = 0;
      continue;
    }
    const EntryTemplate& t = *entry.Template;
    const double step = p.LineHeight > 0 ? p.LineHeight : FontLineHeight(entry.Font);
    const int total = static_cast<int>(entry.Lines.size());
    if (next == 0 && run.Pos > run.BodyTop + 0.01) run.Pos += p.SpaceLines * step;
    const bool atTop = run.Pos <= run.BodyTop + 0.01;
    const int e = static_cast<int>(next);
    const int fit = static_cast<int>(std::lround((bottom - run.Pos) / step));
    int count = LinesAtBreakMarks(entry.Marks, e, fit, total, atTop);
    if (e + count < total && p.AddBodyLineNo > 0) {
      const int more = LinesAtBreakMarks(entry.Marks, e, fit + p.AddBodyLineNo, total, atTop);
      if (e + more >= total) count = more;
    }
    double x = t.HPos;
    if (group == kAPGroup && leftmostBodyX_ > 0) x = leftmostBodyX_;
    MarkupState state;
    std::vector<std::string> lines = entry.Lines;
    if (group == kAPGroup && next == 0 && run.Cur.APDone[index] == 0 && !Trim(t.Note).empty()) {
      lines.insert(lines.begin(), t.Note);
      DrawLines(run, lines, 0, 1, x, run.Pos, step, entry.Font, t.Character, state);
      run.Pos += step;
      lines.erase(lines.begin());
    }
    DrawLines(run, lines, next, static_cast<std::size_t>(count), x, run.Pos, step, entry.Font, t.Character,
              state);
    run.Pos += count * step;
    next += static_cast<std::size_t>(count);
    if (static_cast<int>(next) < total) return false;
    ++index;
    next = 0;
  }
  return true;
}

void FormPreviewPages::DrawOwnPlaceEntries(Run& run) {
  if (run.Page != 1) return;
  const FormParameters& p = templates_->Params;
  for (std::size_t k = 0; k < groups_[kAPGroup].size(); ++k) {
    const Entry& entry = *groups_[kAPGroup][k];
    const EntryTemplate& t = *entry.Template;
    const double step = p.LineHeight > 0 ? p.LineHeight : FontLineHeight(entry.Font);
    const std::size_t rows = static_cast<std::size_t>(std::max(std::lround(t.PrintHeight / step), 0L));
    // An "A" entry prints here only whole; a "P" entry what fits.
    std::size_t count = std::min(rows, entry.Lines.size());
    if (t.Attribute == "A" && count < entry.Lines.size()) count = 0;
    const double moved = AdjustCodeToHPos(Trim(t.Adjust), t.VPos);
    MarkupState state;
    DrawLines(run, entry.Lines, 0, count, t.HPos, moved < 0 ? t.VPos : moved, step, entry.Font, t.Character,
              state);
    run.Cur.APDone[k] = count;
  }
}

void FormPreviewPages::DrawFlowingEntries(Run& run) {
  DrawOwnPlaceEntries(run);
  DrawShipMarks(run);
  if (!run.BodyDone) return;
  if (!FlowGroup(run, kDGroup)) return;
  DrawShipMarks(run);
  if (shipMark_ && run.Cur.ShipLine < shipMark_->Lines.size()) return;
  for (int group : {kMGroup, kAPGroup, kLGroup}) {
    if (!FlowGroup(run, group)) return;
  }
}

std::string FormPreviewPages::ItemText(const EntryTemplate& entry, int page) const {
  if (entry.Type == "F") return entry.EntryName;
  const int e = ResolveEntryReference(entry.EntryNo, entry.RefEntryNo);
  const RoleFieldNumbers& roles = Global.Roles;
  const int pages = PageCount();
  if (e != 0 && e == roles.EY[51]) return std::to_string(page);
  if (e != 0 && e == roles.EY[52]) return std::to_string(pages);
  if (e != 0 && e == roles.EY[53]) return "Page " + std::to_string(page) + " of " + std::to_string(pages);
  const auto data =
      std::find_if(entryTexts_.begin(), entryTexts_.end(), [e](const auto& row) { return row.first == e; });
  return data == entryTexts_.end() ? std::string() : data->second;
}

void FormPreviewPages::DrawItem(Run& run, const EntryTemplate& entry, bool followsBody) {
  const double y = followsBody ? run.Pos : entry.VPos;
  if (entry.Type == "B") {
    const int e = ResolveEntryReference(entry.EntryNo, entry.RefEntryNo);
    std::string file;
    const auto data =
        std::find_if(entryTexts_.begin(), entryTexts_.end(), [e](const auto& row) { return row.first == e; });
    if (data != entryTexts_.end()) file = Trim(PreviewSplitLines(data->second).front());
    if (!file.empty() && FolderOfPath(file).empty()) file = AddPathBackslash(Global.UserImagePath) + file;
    if (file.empty() || !LocalFileExists(file)) file = entry.ImageFile;
    if (!file.empty())
      run.Out->Pictures.push_back({file, entry.HPos, y, entry.ImageWidth, entry.ImageHeight});
    return;
  }
  const FontSpec font = FontOf(entry.FontName, entry.FontSize, entry.FontStyle, entry.FontColor);
  const std::vector<std::string> lines = FitText(ItemText(entry, run.Page), entry, true, true);
  const double step = FontLineHeight(font);
  const double adjusted = AdjustCodeToHPos(Trim(entry.Adjust), y);
  const double charWidth = FontCharWidth(font);
  MarkupState state;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    double x = entry.HPos;
    const double width = static_cast<double>(TrimRight(lines[i]).size()) * charWidth;
    if (adjusted == -2) x = entry.HPos + (entry.PrintWidth - width) / 2;
    if (adjusted == -3) x = entry.HPos + entry.PrintWidth - width;
    const double top = adjusted < 0 ? y : adjusted;
    DrawLines(run, lines, i, 1, x, top + static_cast<double>(i) * step, step, font, entry.Character, state);
  }
}

void FormPreviewPages::DrawFixedItems(Run& run) {
  if (!run.Out) return;
  for (const EntryTemplate& entry : templates_->Entries) {
    if (Trim(entry.Adjust) == "*") continue;
    const std::string& kind = entry.Attribute;
    const bool show = (kind == "H" && run.Cur.Header) || (kind == "T" && run.Cur.Footer) ||
                      (kind == "D" && !entry.VDepend && entry.VPosSet);
    if (show) DrawItem(run, entry, entry.VDepend);
  }
}

}  // namespace vyr
