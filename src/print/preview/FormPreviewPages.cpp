/*
 * Lays a form out as pages by moving a set of cursors over its body rows and entry texts. Load
 * reads the form's templates, rows and texts. Paginate then renders page after page without an
 * output, keeping the cursors each page starts from. Draw copies the stored cursors of the wanted
 * page and runs the same RenderPage with a drawing attached, so a step that moves a cursor or the
 * position must do so whether or not there is an output. A second form, when named, is swapped
 * into the same members, so UseForm has to run before they are read for a page.
 */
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
#include "common/db/TableCopies.h"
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

// Indexes into groups_ and into the cursors' GroupEntry and GroupLine. "A" and "P" entries share
// one slot. The numbers are not the print order: DrawFlowingEntries goes D, M, A/P, L.
constexpr int kDGroup = 0, kMGroup = 1, kAPGroup = 2, kLGroup = 3;
// "N" entries beyond this count are dropped by GatherEntries, in the order of the templates.
constexpr int kMostNEntries = 11;
// Paginate stops here even when rows or lines are left.
constexpr int kMostPreviewPages = 32767;

// CR, LF and CR LF each end one line, so "A\r\nB" gives two lines and "A\n" one. Empty text still
// gives one empty line, which lets DrawItem take front() without a check.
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

// Digits only, after trimming: " 12 " passes; "1.5", "-1" and blank text do not. It decides which
// row markers count as item numbers.
bool PreviewWholeNumber(const std::string& text) {
  const std::string value = Trim(text);
  if (value.empty()) return false;
  return std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Empty text gives false, since all_of alone would call it a full line of c.
bool AllOf(const std::string& text, char c) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [c](char x) { return x == c; });
}

bool IsRowMarker(const std::string& mark) { return mark == "B" || mark == "S" || mark == "T"; }

}  // namespace

// Works on byte positions: blanks in over let value show through, other characters replace what
// stands there. "ABCDE" under " x" gives "AxCDE". The result is as long as the longer of the two.
std::string OverlayNonBlankText(std::string value, const std::string& over) {
  if (value.size() < over.size()) value.append(over.size() - value.size(), ' ');
  std::vector<bool> covered(value.size(), false);
  for (std::size_t at = 0; at < over.size();) {
    // Stepping by whole characters keeps both bytes of a two-byte character together, and a blank
    // counts only when it is a character of its own.
    const std::size_t size = Big5CharSize(over, at);
    if (!(size == 1 && over[at] == ' '))
      for (std::size_t i = at; i < at + size && i < covered.size(); ++i) covered[i] = true;
    at += size;
  }
  // Characters of the value that are covered in part or whole give way.
  for (std::size_t at = 0; at < value.size();) {
    const std::size_t size = Big5CharSize(value, at);
    bool hit = false;
    for (std::size_t i = at; i < at + size && i < value.size(); ++i) hit = hit || covered[i];
    // A two-byte character of which one byte is covered is blanked whole, or its other half would
    // stay behind as a stray byte. The length does not change, so later positions still hold; the
    // min handles a lead byte cut off at the end.
    if (hit) value.replace(at, std::min(size, value.size() - at), std::min(size, value.size() - at), ' ');
    at += size;
  }
  for (std::size_t at = 0; at < over.size();) {
    const std::size_t size = Big5CharSize(over, at);
    if (!(size == 1 && over[at] == ' ')) value.replace(at, size, over, at, size);
    at += size;
  }
  return value;
}

// How many lines of an entry to print from line e when c lines fit. Marks are ascending line
// indexes before which the entry may be parted. With marks 5, 10, 15, e 0, c 12 and total 20 the
// next mark past the limit is 15, so the one before it, 10, ends the page. An entry without marks
// that does not fit gives 0 and so waits whole for the next page.
int LinesAtBreakMarks(const std::vector<int>& marks, int e, int c, int total, bool atBodyTop) {
  const int remaining = std::max(total - e, 0);
  c = std::max(c, 0);
  int count = 0;
  const auto found = std::find_if(marks.begin(), marks.end(), [&](int m) { return m >= e + c; });
  if (found != marks.end()) {
    if (found != marks.begin()) count = *found == e + c ? c : *std::prev(found) - e;
  } else if (remaining <= c) {
    // The rest of the entry fits, so no mark is needed.
    count = remaining;
  } else if (!marks.empty()) {
    count = marks.back() - e;
  }
  // The mark found may lie before e: with marks 5 and 20, e 8 and c 4, the result would be 5 - 8 =
  // -3, which becomes 0.
  count = std::clamp(count, 0, remaining);
  // At the top of a body there is no emptier page to wait for, so the entry is cut where the space
  // ends. Without this it would print nothing and Paginate would stop at that page.
  if (count == 0 && atBodyTop) count = std::min(c, remaining);
  return count;
}

// Lets the last few rows run below the body instead of opening a page for them. With AddItemLineNo
// 2, three rows left go to the next page, while two are printed here.
bool RowPrintsBelowBody(int addItemLineNo, int rowsLeft) {
  return addItemLineNo > 0 && rowsLeft <= addItemLineNo;
}

// Half the rows rounded up, plus one, when that half fits a column: 10 rows left give n = 5 and a
// first column of 6, leaving 4 for the second. More rows than two columns hold give full columns.
// The result may exceed perColumn; DrawBody tests the height as well.
int FirstColumnRows(int rowsLeft, int perColumn, int addItemLineNo) {
  const int n = (rowsLeft - 1) / 2 + 1;
  return n <= perColumn + addItemLineNo ? n + 1 : perColumn;
}

// Parts the lines from e on over up to the given number of columns, each ending at a break mark or
// at the end of the entry. The counts may add up to less than the rest of the entry; what is left
// belongs to the next page.
std::vector<int> ColumnLines(const std::vector<int>& marks, int e, int total, int height, int columns,
                             bool atBodyTop) {
  std::vector<int> counts;
  for (int c = 0; c < columns && e < total; ++c) {
    // Only the first column may be cut without a mark. A later column that reaches no mark ends
    // the list instead.
    const int count = LinesAtBreakMarks(marks, e, height, total, atBodyTop && c == 0);
    if (count <= 0) break;
    counts.push_back(count);
    e += count;
  }
  return counts;
}

// Looks for a lower column height at which the entry still ends on this page. Twelve lines with a
// mark at every second line, 3 columns and 10 rows: height 10 gives 10 and 2, height 7 gives 6 and
// 6, height 5 gives 4, 4 and 4, and the search stops at 5. Without marks the columns are simply
// filled to the given rows.
int BalancedColumnHeight(const std::vector<int>& marks, int e, int total, int rows, int columns,
                         int addBodyLineNo) {
  if (marks.empty() || rows <= 0) return rows;
  // Passes false for the body top, so a height counts as fitting only when the columns part at
  // marks.
  auto fitsAll = [&](int height) {
    const std::vector<int> counts = ColumnLines(marks, e, total, height, columns, false);
    int sum = 0;
    for (int count : counts) sum += count;
    return e + sum >= total;
  };
  // When the entry does not end within the rows, the extra lines allowed below the body are tried
  // once. If they do not help either, the columns keep to the normal height and the entry goes on
  // overleaf.
  if (!fitsAll(rows)) return addBodyLineNo > 0 && fitsAll(rows + addBodyLineNo) ? rows + addBodyLineNo : rows;
  int height = rows;
  for (int h = rows; h >= 1 && fitsAll(h); --h) {
    height = h;
    const std::vector<int> counts = ColumnLines(marks, e, total, h, columns, false);
    // Needs at least one column, which holds as long as e is less than total; FlowGroup calls this
    // only with lines left.
    const int tallest = *std::max_element(counts.begin(), counts.end());
    // Stops once each column is in use and the last is at least half as high as the tallest.
    if (static_cast<int>(counts.size()) == columns && 2 * counts.back() >= tallest) break;
  }
  return height;
}

// The text mode "4" prints for one field of one row. The field's print state comes in through on
// and is changed here; DrawBody keeps it in the cursors, so it runs on over rows and pages. A
// blank value prints nothing and leaves the state alone.
std::string MarkedBodyValue(const std::string& part, bool& on, const std::string& value, bool marked,
                            bool totalRow, const std::string& nextValue) {
  const std::string lead = TrimLeft(value);
  if (lead.empty()) return {};
  const bool atSign = lead[0] == '@';
  // The "@" becomes a blank instead of being removed, so that the characters behind it keep their
  // columns.
  auto blankFirstAt = [](std::string text) {
    const std::size_t at = text.find('@');
    if (at != std::string::npos) text[at] = ' ';
    return text;
  };
  if (part == "S") {
    if (totalRow) return value;
    // In part "S" a leading "@" ends the run and the value of the next row is printed in its
    // place.
    if (atSign) {
      on = false;
      return nextValue;
    }
    // Part "S" prints a row with a marker of its own, or one that follows while the state is on.
    // An unmarked value met while it is off prints nothing but switches it on for the next.
    const bool print = marked || on;
    on = true;
    return print ? blankFirstAt(value) : std::string();
  }
  const bool toggles = part == "T" || part == "&" || ((part == "Q" || part == "@") && !totalRow);
  // Parts "Q" and "@" are left empty on total rows; parts not named here pass through unchanged.
  if (!toggles) return (part == "Q" || part == "@") ? std::string() : value;
  // A leading "@" or a marked row switches on whatever the state was, and other values flip it.
  // After a marked row, the second value is thus hidden, the third printed, the fourth hidden.
  on = atSign || marked ? true : !on;
  if (!on) return {};
  std::string text = blankFirstAt(value);
  // Sets an "@" before the amount: in place of the first "#", or else in the blank just before the
  // first character. "@ 12" has become "  12" by now and ends as " @12".
  if ((part == "&" || part == "@") && !totalRow) {
    const std::size_t hash = text.find('#');
    const std::size_t first = text.find_first_not_of(' ');
    if (hash != std::string::npos) {
      text[hash] = '@';
    } else if (first != std::string::npos && first > 0) {
      text[first - 1] = '@';
    }
  }
  return text;
}

// Joins each "B" heading row with the first item after it: the item's values and number move up to
// the heading row and the item row becomes a continuation line. Markers B, blank, 1, blank, 2
// become 1, blank, blank, blank, 2. Marks and values must be parallel, and the work stops at the
// first "T" row.
void ReorderHeadingRows(std::vector<std::string>& marks, std::vector<std::vector<std::string>>& values,
                        std::size_t descriptionColumn) {
  // A heading equal to marks.size() means that none is waiting for an item.
  std::size_t heading = marks.size();
  for (std::size_t r = 0; r < marks.size() && marks[r] != "T"; ++r) {
    const std::string& mark = marks[r];
    if (mark.empty() || mark == "S") continue;
    if (mark == "B") {
      // A second heading before an item takes over; the earlier one keeps its "B".
      heading = r;
      continue;
    }
    if (heading == marks.size()) continue;
    // A marker that is no item number would split the heading from its item, so the row is made a
    // continuation line.
    if (!PreviewWholeNumber(mark)) {
      marks[r].clear();
      continue;
    }
    // The item's values move up to the heading's line.
    std::vector<std::string>& target = values[heading];
    std::vector<std::string>& source = values[r];
    for (std::size_t c = 0; c < source.size() && c < target.size(); ++c) {
      // The description stays on its own row, so the heading's text is followed by the item's. The
      // other columns are overwritten even where the item's value is blank.
      if (c == descriptionColumn) continue;
      target[c] = source[c];
      source[c].clear();
    }
    marks[heading] = mark;
    marks[r].clear();
    heading = marks.size();
  }
}

// A loaded entry: its template, its fitted lines and the lines where it may
// break across pages.
struct FormPreviewPages::Entry {
  // Points into templates_->Entries and owns nothing, so that list must not change while the entry
  // lives. SwapLayouts moves templates and entries together for the same reason.
  const EntryTemplate* Template = nullptr;
  std::vector<std::string> Lines;
  // Ascending indexes into Lines, each the first line of a part that may start a new page or
  // column.
  std::vector<int> Marks;
  FontSpec Font;
};

// Where a page starts: header and footer switches and every cursor.
struct FormPreviewPages::Cursors {
  bool Header = true, Footer = false;
  std::size_t Row = 0;
  // For each "N" entry, the next line to print.
  std::vector<std::size_t> NLine;
  // For each group, the entry being printed and the next line within it.
  std::array<std::size_t, 4> GroupEntry{}, GroupLine{};
  std::size_t ShipLine = 0;
  // The lines of each A/P entry printed at its own place on page 1.
  std::vector<std::size_t> APDone;
  // The page is laid out by the next form.
  bool NextForm = false;
  // Mode "2": the first line of row Row still to print (1: the whole row).
  int ContLine = 1;
  // Mode "4": each body field's print state.
  std::vector<char> MarkedOn;
  // Mode "5": the lines carried over from item to item.
  std::vector<std::string> Carried;
  // Compares positions only. Switches and print states are left out, so a page that changed
  // nothing else counts as standing still and ends Paginate.
  bool operator==(const Cursors& other) const {
    return Row == other.Row && ContLine == other.ContLine && NLine == other.NLine &&
           GroupEntry == other.GroupEntry && GroupLine == other.GroupLine && ShipLine == other.ShipLine;
  }
};

// One drawing of a page: its cursors as they move, and the output (none
// while measuring).
struct FormPreviewPages::Run {
  // A copy of the page's start; after RenderPage it holds the start of the page that follows.
  Cursors Cur;
  int Page = 1, Pages = 1;
  PreviewDrawing* Out = nullptr;
  // Millimetres from the top of the form, before HOffset and VOffset. Pos is the next free line
  // below what has been laid out so far.
  double BodyTop = 0, BodyHeight = 0, Pos = 0;
  double ShipTop = 0;
  // Opens the way for the flowing entries, which have to wait until the last body row is out.
  bool BodyDone = false;
};

// The templates are built on *graphics_. Members are initialised in the order of their
// declaration, so graphics_ has to be declared ahead of templates_.
FormPreviewPages::FormPreviewPages()
    : graphics_(std::make_unique<ComposerGraphics>()),
      templates_(std::make_unique<FormTemplates>(*graphics_)),
      measurer_(std::make_unique<FixedCellTextMeasurer>()) {}

// The mode "7" copy of the body is a table on disk and goes with the object.
FormPreviewPages::~FormPreviewPages() { DropTempBody(); }

// The other of the two forms a preview may page through (the form and its
// NextFormName form), kept aside while the other one is in use.
struct FormPreviewPages::Layout {
  // Holds one partner for each member that SwapLayouts exchanges; a new member that belongs to one
  // form has to be added in both places. The entry texts are not among them, as both forms read
  // them from the same Entry table.
  std::unique_ptr<FormTemplates> Templates;
  std::vector<BodyRow> Rows;
  bool HasBody = false;
  std::vector<std::unique_ptr<Entry>> NEntries;
  std::vector<std::unique_ptr<Entry>> Groups[4];
  std::unique_ptr<Entry> ShipMark;
  double LeftmostBodyX = 0;
};

// Needs other_ to be set. Calling it twice restores the first state, which Load relies on while it
// reads the second form.
void FormPreviewPages::SwapLayouts() {
  Layout& other = *other_;
  std::swap(templates_, other.Templates);
  std::swap(rows_, other.Rows);
  std::swap(hasBody_, other.HasBody);
  std::swap(nEntries_, other.NEntries);
  for (int g = 0; g < 4; ++g) std::swap(groups_[g], other.Groups[g]);
  std::swap(shipMark_, other.ShipMark);
  std::swap(leftmostBodyX_, other.LeftmostBodyX);
}

// nextActive_ records which form is in the members, so asking for the one already there does
// nothing. Without a second form this never swaps.
void FormPreviewPages::UseForm(bool next) {
  if (!other_ || next == nextActive_) return;
  SwapLayouts();
  nextActive_ = next;
}

// Reads the main form, then the next form if one is named, and pages through both. Pages and the
// second form of an earlier load are dropped first. False comes back only when the main form
// cannot be loaded.
bool FormPreviewPages::Load(const std::string& formLine, const std::string& sourceFolder,
                            const std::string& workFolder) {
  workFolder_ = workFolder;
  pages_.clear();
  other_.reset();
  nextActive_ = false;
  if (!LoadForm(formLine, sourceFolder)) return false;
  // Copied now because templates_ may hold either form after paging.
  formName_ = templates_->Form.FormName;
  formDesc_ = templates_->Form.FormDesc;
  mainParams_ = templates_->Params;
  // Every page after the first is laid out by the next form, when named.
  const std::string next = Trim(templates_->Params.NextFormName);
  // The first swap parks the main form and leaves empty members for LoadForm to fill. Both
  // branches swap back, so the main form is in use again before paging starts. When the next form
  // cannot be loaded, the main form lays out all the pages alone.
  if (!next.empty()) {
    other_ = std::make_unique<Layout>();
    SwapLayouts();
    if (LoadForm(next, sourceFolder)) {
      SwapLayouts();
    } else {
      SwapLayouts();
      other_.reset();
    }
  }
  Paginate();
  // Paging may end with the next form in use; the main form is put back.
  UseForm(false);
  return true;
}

// Fills the members of the form in use. The order matters: field definitions and parameters come
// first, ReadBody gives the rows that MeasureBodyValues measures, and GatherEntries fits texts
// with the fonts from the parameters.
bool FormPreviewPages::LoadForm(const std::string& formLine, const std::string& sourceFolder) {
  templates_ = std::make_unique<FormTemplates>(*graphics_);
  // This preview has no added print and reports no missing fonts.
  templates_->FirstAddedPrintReading = false;
  templates_->FontCheck = false;
  if (!templates_->Resolve(formLine, sourceFolder, "CB20", workFolder_)) return false;
  try {
    // A form not found and a database error end the same way, with one message and false.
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
  templates_->LoadFieldDefinitions(workFolder_);
  // Fields the form does not print have no unit.
  for (FieldDefinition& def : templates_->FieldDefs) {
    const bool placed = std::any_of(templates_->Fields.begin(), templates_->Fields.end(),
                                    [&](const BodyFieldParam& f) { return f.FieldNo == def.FieldNo; });
    if (!placed) def.UnitPosition = "X";
  }
  leftmostBodyX_ = 0;
  // The smallest positive HPos, or 0 when no field has one. FlowGroup sets flowing "A" and "P"
  // entries at this place.
  for (const BodyFieldParam& field : templates_->Fields) {
    if (field.HPos > 0 && (leftmostBodyX_ == 0 || field.HPos < leftmostBodyX_)) leftmostBodyX_ = field.HPos;
  }
  ReadBody();
  MeasureBodyValues();
  GatherEntries();
  return true;
}

// Does nothing when there is no copy. Clearing the name keeps a second call from deleting again.
void FormPreviewPages::DropTempBody() {
  if (!tempBody_.empty()) DeleteParadoxTable(tempBody_);
  tempBody_.clear();
}

// Reads the body table into rows_, one string per field of the form in the order of
// templates_->Fields, plus the row's own marker at the end. A missing table or a database error
// leaves rows_ empty, even if some rows had been read.
void FormPreviewPages::ReadBody() {
  rows_.clear();
  DropTempBody();
  const FormParameters& p = templates_->Params;
  // A form without a body entry, or with all of them switched off by "*", reads no rows.
  hasBody_ = std::any_of(templates_->Entries.begin(), templates_->Entries.end(),
                         [](const EntryTemplate& e) { return e.Attribute == "B" && Trim(e.Adjust) != "*"; });
  if (!hasBody_) return;
  const char* itemCode = p.FormType == "I" ? "IV00" : p.FormType == "P" ? "PK00" : "ST20";
  const std::string markColumn = Global.Roles.BodyField(itemCode);
  std::string tableName = BodyTypeTableName(p.FormType);
  // Mode "7" prints from a copy of the body whose heading rows take the
  // values of their first item; the copy lives while the pages do.
  if (p.BodyPrintMode == "7") {
    const std::string copy = AddPathBackslash(workFolder_) + "PrevFrmTempDB.DB";
    // If the copy cannot be made, the original table is read. The rows are rearranged in memory
    // further down, so the result does not depend on the copy.
    if (CopyParadoxTable(AddPathBackslash(workFolder_) + tableName + ".DB", copy)) {
      tempBody_ = copy;
      tableName = "PrevFrmTempDB";
    }
  }
  std::vector<std::string> marks;
  std::vector<std::vector<std::string>> values;
  // An index equal to the number of fields means that the form does not print that column.
  std::size_t markIndex = templates_->Fields.size(), descriptionIndex = templates_->Fields.size();
  const std::string descriptionColumn = Global.Roles.BodyField(p.FormType == "I"   ? "IV03"
                                                               : p.FormType == "P" ? "PK02"
                                                                                   : "ST21");
  // With PMValue the invoice's goods description carries the additional-
  // charge description laid over it.
  const std::string chargeColumn = p.PMValue ? Global.Roles.BodyField("IV58") : std::string();
  const std::string goodsColumn = p.PMValue ? Global.Roles.BodyField("IV03") : std::string();
  for (std::size_t f = 0; f < templates_->Fields.size(); ++f) {
    const std::string column = "F" + std::to_string(templates_->Fields[f].FieldNo);
    if (column == markColumn && markIndex == templates_->Fields.size()) markIndex = f;
    if (column == descriptionColumn && descriptionIndex == templates_->Fields.size()) descriptionIndex = f;
  }
  try {
    Table body(tableName, workFolder_);
    body.SetOpenMode(OpenMode::ReadOnly);
    if (!body.Exists()) return;
    body.Open();
    const Field* mark = markColumn.empty() ? nullptr : body.FindField(markColumn);
    for (body.First(); !body.Eof(); body.Next()) {
      marks.push_back(mark ? Trim(mark->AsString()) : std::string());
      std::vector<std::string>& row = values.emplace_back();
      row.reserve(templates_->Fields.size());
      const Field* charge = chargeColumn.empty() ? nullptr : body.FindField(chargeColumn);
      for (const BodyFieldParam& field : templates_->Fields) {
        const std::string name = "F" + std::to_string(field.FieldNo);
        const Field* column = body.FindField(name);
        std::string value = column ? column->AsString() : std::string();
        // Done on the text as read, before trimming, because the overlay goes by column position.
        if (charge && name == goodsColumn) value = OverlayNonBlankText(value, charge->AsString());
        row.push_back(value);
      }
    }
  } catch (const DbError&) {
    return;
  }
  // Must come before the markers are handed down, since it turns item rows into continuation rows.
  if (p.BodyPrintMode == "7") ReorderHeadingRows(marks, values, descriptionIndex);
  // A row without a marker takes the one of the row above: markers 1, blank, T, blank become 1, 1,
  // T, T. Continuation rows of a total are therefore left out with it when totals are not printed.
  std::string inherited;
  for (std::size_t r = 0; r < marks.size(); ++r) {
    BodyRow row;
    const std::string& raw = marks[r];
    if (!raw.empty()) inherited = raw;
    row.Mark = inherited;
    if (!p.PrintTotal && row.Mark == "T") continue;
    row.Values = std::move(values[r]);
    // Only item numbers are printed in the marker column; letters such as "B" or "T" steer the
    // layout and are blanked.
    if (markIndex < row.Values.size() && !PreviewWholeNumber(row.Values[markIndex]))
      row.Values[markIndex].clear();
    // A row with its own marker starts an item (or a heading or total).
    row.Values.push_back(raw);
    // The untouched marker pushed last sits at index Fields.size(), which the drawing methods read
    // as rawIndex. Blank there means that the row continues the one above, while Mark also holds
    // an inherited marker.
    rows_.push_back(std::move(row));
  }
}

// A blank name or a size of 0 or less falls back to the form's font. The style is a sum of bits: 5
// is 1 + 4, bold and underlined.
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

// The form's own font keeps the fixed line pitch. Another font takes its measured height plus a
// twelfth, rounded to whole dots: 50 dots give 50 + 4 = 54, then converted to millimetres.
double FormPreviewPages::FontLineHeight(const FontSpec& font) const {
  const FormParameters& p = templates_->Params;
  if (font.Name == p.FontName && font.Size == p.FontSize) return kPreviewLineMM;
  const double height = measurer_->Metrics(font).LineHeight;
  return (height + std::round(height / 12)) / kDotsPerMm;
}

// Other fonts are counted by the width of "W", so wrapping reckons with wide letters.
double FormPreviewPages::FontCharWidth(const FontSpec& font) const {
  const FormParameters& p = templates_->Params;
  if (font.Name == p.FontName && font.Size == p.FontSize) return kPreviewCellMM;
  return measurer_->TextWidth(font, "W") / kDotsPerMm;
}

// Turns an entry's text into printable lines: split, prepared, wrapped to the print width and, if
// asked, cut to the print height.
std::vector<std::string> FormPreviewPages::FitText(const std::string& text, const EntryTemplate& entry,
                                                   bool wrap, bool cutToHeight) {
  const FontSpec font = FontOf(entry.FontName, entry.FontSize, entry.FontStyle, entry.FontColor);
  std::vector<std::string> source = PreviewSplitLines(text);
  PrepareEntryLines(source, entry.Combine);
  // Whole characters only: a width of 50 mm with 2.1 mm characters gives 23 columns. The lower
  // limit of 0.01 avoids a division by zero.
  const int columns = static_cast<int>(entry.PrintWidth / std::max(FontCharWidth(font), 0.01));
  std::vector<std::string> lines;
  // A print width too small for one character, such as 0, means no wrapping, not an empty result.
  if (!wrap || columns < 1) {
    for (const std::string& line : source) lines.push_back(TrimRight(line));
  } else {
    WrapLinesToColumns(source, columns, entry.WordWrap, lines);
  }
  if (cutToHeight) {
    const int rows = static_cast<int>(entry.PrintHeight / FontLineHeight(font));
    // A print height of less than one line does not cut at all.
    if (rows > 0 && static_cast<int>(lines.size()) > rows) lines.resize(static_cast<std::size_t>(rows));
  }
  return lines;
}

// Loads the texts of all entries by number, then keeps the ones that flow over pages, in template
// order. Entries at a fixed place are left to DrawFixedItems, which looks their text up in
// entryTexts_ when it draws.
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
    // "N" needs a place of its own; "S", "A" and "P" always flow; "D", "M" and "L" flow only when
    // they depend on the body. A "D" entry with its own place is drawn as a fixed item.
    const bool flowing = kind == "N" ? !entry.VDepend && entry.VPosSet
                                     : kind == "S" || kind == "A" || kind == "P" ||
                                           ((kind == "D" || kind == "M" || kind == "L") && entry.VDepend);
    // Only the first "S" entry with data is used.
    if (!flowing || (kind == "S" && shipMark_)) continue;
    const int e = ResolveEntryReference(entry.EntryNo, entry.RefEntryNo);
    const auto data =
        std::find_if(entryTexts_.begin(), entryTexts_.end(), [e](const auto& row) { return row.first == e; });
    // An entry without data takes no room, not even a blank line.
    if (data == entryTexts_.end()) continue;
    auto loaded = std::make_unique<Entry>();
    loaded->Template = &entry;
    loaded->Font = FontOf(entry.FontName, entry.FontSize, entry.FontStyle, entry.FontColor);
    // "M" entries keep their source lines unwrapped and uncut. Of the others, "D" and "L" are also
    // cut to the print height; the rest run on over pages.
    if (kind == "M") {
      loaded->Lines = FitText(data->second, entry, false, false);
    } else {
      loaded->Lines = FitText(data->second, entry, true, kind == "D" || kind == "L");
    }
    // A "~" at the start of a line marks a place to break and is not printed. This comes after
    // fitting, so the indexes count fitted lines. "S" entries lose the sign but keep no mark, and
    // "N" entries print it as text.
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

// Whether anything is still to print after a page that ended at c. The form that laid out that
// page must be in use, since the cursors are indexed by its entries.
bool FormPreviewPages::MorePages(const Cursors& c) const {
  if (c.Row < rows_.size()) return true;
  // Mode "5" draws no entries.
  if (templates_->Params.BodyPrintMode == "5") return false;
  for (std::size_t i = 0; i < nEntries_.size(); ++i) {
    if (c.NLine[i] < nEntries_[i]->Lines.size()) return true;
  }
  if (shipMark_ && c.ShipLine < shipMark_->Lines.size()) return true;
  for (int g = 0; g < 4; ++g) {
    if (c.GroupEntry[g] < groups_[g].size()) return true;
  }
  return false;
}

// A page's cursors sized to the entries and fields of the form in use.
void FormPreviewPages::FitCursors(Cursors& cursors) const {
  // resize keeps the counts already there, so when the next form takes over, its first "N" entry
  // goes on at the line where the main form's first one stopped. Added places start at 0.
  cursors.NLine.resize(nEntries_.size(), 0);
  cursors.APDone.resize(groups_[kAPGroup].size(), 0);
  cursors.MarkedOn.resize(templates_->Fields.size(), 0);
}

// Renders each page without an output and takes the cursors where it ended as the start of the
// next. The loop ends when nothing is left, when a page moved nothing on, or at the page limit.
void FormPreviewPages::Paginate() {
  Cursors first;
  first.Header = true;
  // Footer types as used here: "F" the first page, "E" every page, "L" the last.
  first.Footer = templates_->Params.TailerType == "F" || templates_->Params.TailerType == "E";
  FitCursors(first);
  pages_.push_back(first);
  Run run;
  run.Cur = first;
  RenderPage(run);
  while (MorePages(run.Cur) && static_cast<int>(pages_.size()) < kMostPreviewPages) {
    // A page that moved nothing on would repeat for ever.
    if (run.Cur == pages_.back()) break;
    // Taken over whole, so print states, carried lines and the lines printed at an entry's own
    // place reach the next page too.
    Cursors next = run.Cur;
    // With a next form, every page but the first uses it.
    next.NextForm = other_ != nullptr;
    UseForm(next.NextForm);
    const FormParameters& p = templates_->Params;
    // Pages of the next form show its header regardless of TitleType. On later pages of the main
    // form only "1" does.
    next.Header = next.NextForm || p.TitleType == "1";
    next.Footer = p.TailerType == "E" || (next.NextForm && p.TailerType == "F");
    FitCursors(next);
    pages_.push_back(next);
    run = Run{};
    run.Cur = next;
    // Must be set before rendering: DrawNEntries and DrawOwnPlaceEntries print differently on
    // pages 1 and 2.
    run.Page = static_cast<int>(pages_.size());
    RenderPage(run);
  }
  const FormParameters& last = templates_->Params;
  // The last page is known only now. A single page shows the footer whatever the type.
  if (last.TailerType == "E" || last.TailerType == "L" || pages_.size() == 1) pages_.back().Footer = true;
}

int FormPreviewPages::PageCount() const { return static_cast<int>(pages_.size()); }

// Pages count from 1; a number outside the range gives false.
bool FormPreviewPages::HeaderOn(int page) const {
  return page >= 1 && page <= PageCount() && pages_[static_cast<std::size_t>(page - 1)].Header;
}

bool FormPreviewPages::FooterOn(int page) const {
  return page >= 1 && page <= PageCount() && pages_[static_cast<std::size_t>(page - 1)].Footer;
}

// The page's form is put in use before its parameters are read, so each page gets the size of its
// own form. A page out of range gives an empty drawing in the size of the form in use.
PreviewDrawing FormPreviewPages::Draw(int page) {
  if (page >= 1 && page <= PageCount()) UseForm(pages_[static_cast<std::size_t>(page - 1)].NextForm);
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
  // Works on a copy, so pages can be drawn repeatedly and in any order.
  run.Cur = pages_[static_cast<std::size_t>(page - 1)];
  run.Page = page;
  run.Pages = PageCount();
  run.Out = &drawing;
  RenderPage(run);
  return drawing;
}

// Finds the top of the body and, besides its result, sets run.ShipTop. The first active "B" entry
// decides; without one the shipping marks' place is taken.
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
    // A negative result is a code for horizontal alignment, not a height, so the entry's own VPos
    // stands.
    const double moved = AdjustCodeToHPos(Trim(entry.Adjust), entry.VPos);
    return moved < 0 ? entry.VPos : moved;
  };
  run.ShipTop = shipMark_ ? adjusted(*shipMark_->Template) : 0;
  double top = body ? adjusted(*body) : run.ShipTop;
  if (top > p.FormHeight) top = 0;
  return top;
}

// Lays out one page, for measuring and for drawing alike. The body comes first because it sets Pos
// and BodyDone, which the flowing entries, the continuation line and the items below the body
// depend on.
void FormPreviewPages::RenderPage(Run& run) {
  const FormParameters& p = templates_->Params;
  run.BodyTop = BodyTopOf(run);
  run.BodyHeight = p.BodyHeight;
  const double room = p.FormHeight - run.BodyTop - 5;
  // A height that is unset or reaches too far down is replaced by what is left above a 5 mm
  // margin. The line for the continuation text has to be taken off again, since the replaced
  // height no longer has it deducted.
  if (run.BodyHeight <= 0 || run.BodyHeight > room) {
    run.BodyHeight = room;
    if (p.Continued && p.BodyPrintMode != "3" && p.BodyPrintMode != "7") run.BodyHeight -= kPreviewLineMM;
  }
  // Marks that would start within the body, or less than a line below it, go to its top instead
  // and run beside it. Body top 100, height 120 and a 4 mm line reach 224: a place at 210 becomes
  // 100, one at 230 stays.
  if (shipMark_ && run.BodyTop + run.BodyHeight + kPreviewLineMM >= run.ShipTop) run.ShipTop = run.BodyTop;
  run.Pos = run.BodyTop;
  DrawBody(run);
  if (p.BodyPrintMode != "5") {
    DrawNEntries(run);
    DrawFlowingEntries(run);
  }
  // Printed only when drawing, since the number of pages is not known while measuring. It moves
  // neither Pos nor a cursor.
  if (run.Out && run.Page < run.Pages && p.Continued && p.BodyPrintMode != "3" && p.BodyPrintMode != "7") {
    const std::string text = " Page No : " + std::to_string(run.Page) + "  << to be continued >> ";
    PreviewLine line;
    line.Text = text;
    line.Underline.assign(text.size(), ' ');
    line.Font = FontOf({}, 0, 0, 0);
    line.X = p.HOffset + std::max((p.FormWidth - static_cast<double>(text.size()) * kPreviewCellMM) / 2, 0.0);
    // Normally just below the body; when the content ran further down, one line below that.
    line.Y = std::max(run.BodyTop + run.BodyHeight + p.VOffset,
                      run.Pos + (p.LineHeight > 0 ? p.LineHeight : kPreviewLineMM));
    run.Out->Lines.push_back(std::move(line));
  }
  DrawFixedItems(run);
}

// Draws nothing while measuring, so callers move Pos and their cursors themselves. HOffset and
// VOffset are added here and must not be in x or y already. The markup state belongs to the
// caller, who decides whether markup may run on into the next call.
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
    // The first character of the filler is repeated under the whole text, once per byte. Blank
    // lines get none.
    if (!filler.empty() && !Trim(line.Text).empty()) {
      line.Filler.assign(line.Text.size(), filler[0]);
      line.FillerBelow = filler[0] != '_';
    }
    run.Out->Lines.push_back(std::move(line));
  }
}

// Prints body rows from the cursor on until the space ends. Modes "2", "3", "5" and "7" have
// methods of their own; the loop here serves the rest, with marked values in mode "4" and two
// columns in mode "6".
void FormPreviewPages::DrawBody(Run& run) {
  const FormParameters& p = templates_->Params;
  const std::vector<BodyFieldParam>& fields = templates_->Fields;
  const std::size_t n = rows_.size();
  if (!hasBody_ || run.Cur.Row >= n) {
    run.BodyDone = true;
    return;
  }
  // Without a set line height, the tallest font among the fields decides, but never less than the
  // fixed pitch.
  double rowHeight = p.LineHeight;
  if (rowHeight <= 0) {
    rowHeight = kPreviewLineMM;
    for (const BodyFieldParam& field : fields)
      rowHeight = std::max(rowHeight, FontLineHeight(FontOf(field.FontName, field.FontSize, 0, 0)));
  }
  if (p.BodyPrintMode == "2") return DrawFieldLines(run, rowHeight);
  if (p.BodyPrintMode == "3" || p.BodyPrintMode == "7") return DrawItemBlocks(run, rowHeight);
  if (p.BodyPrintMode == "5") return DrawItemPage(run);
  const bool marked = p.BodyPrintMode == "4";
  const double bottom = run.BodyTop + run.BodyHeight;
  const bool twoColumns = p.BodyPrintMode == "6";
  // The second column repeats the fields half a form further right, less 1 mm.
  const double shift = twoColumns ? p.FormWidth / 2 - 1 : 0;
  const int perColumn = static_cast<int>(std::lround(run.BodyHeight / rowHeight));
  const std::size_t rawIndex = fields.size();

  // The previous item's values of each field that prints repeats as a
  // ditto mark; the first item of a page, and the first after a heading,
  // subtotal or total row, always prints its own.
  std::vector<std::vector<std::string>> previous(fields.size());
  bool comparable = false;
  std::vector<bool> suppressed(fields.size(), false);
  // An item's value is the text of its first row and its continuation rows together, without blank
  // rows at the end, so items are compared over their whole text.
  auto itemValues = [&](std::size_t start, std::size_t f) {
    std::vector<std::string> values;
    for (std::size_t r = start; r < n && (r == start || rows_[r].Values[rawIndex].empty()); ++r)
      values.push_back(TrimRight(rows_[r].Values[f]));
    while (!values.empty() && values.back().empty()) values.pop_back();
    return values;
  };

  // A reference into the cursors: moving i moves the start of the next page.
  std::size_t& i = run.Cur.Row;
  int column = 0, inColumn = 0;
  int cap = twoColumns ? FirstColumnRows(static_cast<int>(n - i), perColumn, p.AddItemLineNo) : 0;
  double lowest = run.Pos;
  bool itemStart = false;
  while (i < n) {
    const BodyRow& row = rows_[i];
    const std::string& raw = row.Values[rawIndex];
    // A row may pass the bottom by up to 1 mm, so rounding does not push the last row off the
    // page.
    const bool fits = bottom + 1 >= run.Pos + rowHeight;
    const bool full = twoColumns && column == 0 && inColumn >= cap;
    if (!fits || full) {
      // Goes to the top of the second column and tries the same row again. lowest remembers how
      // far down the first column reached.
      if (twoColumns && column == 0) {
        column = 1;
        inColumn = 0;
        lowest = std::max(lowest, run.Pos);
        run.Pos = run.BodyTop;
        continue;
      }
      if (fits || !RowPrintsBelowBody(p.AddItemLineNo, static_cast<int>(n - i))) break;
    }
    // The second column keeps to the same number of rows as the first, even if there is room for
    // more.
    if (twoColumns && column == 1 && inColumn >= cap && fits) break;
    // Repeats are judged once per item, on its first row.
    itemStart = !raw.empty();
    if (itemStart) {
      const bool item = !IsRowMarker(raw);
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].Attribute != "S") continue;
        // A heading, subtotal or total row prints its values, and through comparable the item
        // after it prints its own as well.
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
      // Marked printing leaves heading rows alone. The state goes back into the cursors after each
      // value.
      if (marked && row.Mark != "B") {
        bool on = run.Cur.MarkedOn[f] != 0;
        value = MarkedBodyValue(fields[f].Part, on, value, !raw.empty(), row.Mark == "T",
                                i + 1 < n ? rows_[i + 1].Values[f] : std::string());
        run.Cur.MarkedOn[f] = on ? 1 : 0;
      }
      // A repeated value prints its ditto sign on the item's first row only; on continuation rows
      // it is left out.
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
    // A continuation row that held nothing but repeats takes no line on the page. The first row of
    // an item always has its ditto sign and is kept.
    if (anySuppressed && !anyShown) {
      ++i;
      continue;
    }
    for (auto& [f, value] : shown)
      DrawBodyValue(run, f, value, fields[f].HPos + (column == 1 ? shift : 0), run.Pos, rowHeight);
    run.Pos += rowHeight;
    ++inColumn;
    ++i;
  }
  // The entries below the body start under the longer of the two columns.
  run.Pos = std::max(lowest, run.Pos);
  run.BodyDone = i >= n;
}

// Prints one field value at x, moved as its placement asks. Blank values draw nothing.
void FormPreviewPages::DrawBodyValue(Run& run, std::size_t f, const std::string& value, double x, double y,
                                     double rowHeight) {
  if (Trim(value).empty()) return;
  const BodyFieldParam& field = templates_->Fields[f];
  const FieldDefinition* def = templates_->FieldDefinitionOf(field.FieldNo);
  const FontSpec font = FontOf(field.FontName, field.FontSize, field.FontStyle, field.FontColor);
  const FormParameters& p = templates_->Params;
  const bool fontDiffers = font.Name != p.FontName || font.Size != p.FontSize;
  const PreviewValuePlacement placed = PlacePreviewValue(def, field, fontDiffers, value);
  // A value aligned at its end moves right by the difference of two widths: 20 mm for EndZeros and
  // 14 mm for EndAgainst give 6 mm. Other values move left by the width of ShiftLeft.
  if (placed.AlignEnd)
    x += TextWidthIn(font, placed.EndZeros) - TextWidthIn(font, placed.EndAgainst);
  else
    x -= TextWidthIn(font, placed.ShiftLeft);
  // A new state for each value, so markup left open in one does not reach the next.
  MarkupState state;
  DrawLines(run, {placed.Text}, 0, 1, x, y, rowHeight, font, {}, state);
}

// The measured lengths of the body fields, read once per loaded form over
// the rows the form prints.
void FormPreviewPages::MeasureBodyValues() {
  // Runs after ReadBody, on rows already freed of unprinted totals, so a total that is not printed
  // does not widen a column.
  std::vector<FieldDefinition>& defs = templates_->FieldDefs;
  std::vector<std::size_t> columnOf(defs.size(), templates_->Fields.size());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    for (std::size_t f = 0; f < templates_->Fields.size(); ++f) {
      if (templates_->Fields[f].FieldNo == defs[i].FieldNo) {
        columnOf[i] = f;
        break;
      }
    }
  }
  std::vector<std::vector<std::string>> values;
  values.reserve(rows_.size());
  for (const BodyRow& row : rows_) {
    // Rearranges each row from the order of the form's fields to the order of the definitions,
    // which is how MeasureUnitFields receives them.
    std::vector<std::string>& byDef = values.emplace_back(defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i) {
      if (columnOf[i] < row.Values.size()) byDef[i] = row.Values[columnOf[i]];
    }
  }
  MeasureUnitFields(defs, values);
}

// In the form's font each byte takes one cell, so a two-byte character takes two. Other fonts are
// measured.
double FormPreviewPages::TextWidthIn(const FontSpec& font, const std::string& text) const {
  if (text.empty()) return 0;
  const FormParameters& p = templates_->Params;
  if (font.Name == p.FontName && font.Size == p.FontSize)
    return static_cast<double>(text.size()) * kPreviewCellMM;
  return measurer_->TextWidth(font, text) / kDotsPerMm;
}

// Mode "2": each field on line VLine of its row; a field whose line falls
// below the body goes, with the fields below it, to the next page's top.
void FormPreviewPages::DrawFieldLines(Run& run, double rowHeight) {
  const std::vector<BodyFieldParam>& fields = templates_->Fields;
  const std::size_t n = rows_.size(), rawIndex = fields.size();
  const double bottom = run.BodyTop + run.BodyHeight;
  std::size_t& i = run.Cur.Row;
  double rowStart = run.BodyTop, lowest = run.BodyTop;
  bool first = true;
  while (i < n) {
    const std::string& raw = rows_[i].Values[rawIndex];
    // A new item starts below everything the one before printed. A continuation row starts just
    // one line below its predecessor and may stand beside that row's lower fields.
    if (!raw.empty() && !first) rowStart = std::max(rowStart, lowest);
    if (bottom + 1 < rowStart + rowHeight) break;
    // Only the first row of a page can be one that was begun on the page before.
    const int from = first ? run.Cur.ContLine : 1;
    int missing = 0;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      // Total and subtotal rows put all fields on one line, whatever their VLine.
      const int line = raw == "T" || raw == "S" ? 1 : std::max(fields[f].VLine, 1);
      if (line < from || Trim(rows_[i].Values[f]).empty()) continue;
      const double y = rowStart + (line - from) * rowHeight;
      if (bottom + 1 < y + rowHeight) {
        // The smallest line that did not fit. Deeper lines do not fit either, so the next page can
        // print from this line on without repeating a field.
        if (missing == 0 || line < missing) missing = line;
        continue;
      }
      DrawBodyValue(run, f, rows_[i].Values[f], fields[f].HPos, y, rowHeight);
      lowest = std::max(lowest, y + rowHeight);
    }
    // The row stays current and BodyDone stays false, so the next page comes back to it.
    if (missing > 0) {
      run.Cur.ContLine = missing;
      run.Pos = bottom;
      return;
    }
    run.Cur.ContLine = 1;
    rowStart += rowHeight;
    first = false;
    ++i;
  }
  run.Pos = std::max(rowStart, lowest);
  run.BodyDone = i >= n;
}

// Modes "3" and "7": every item a block of four lines, its fields on their
// VLine; a total block gathers the "T" rows at the end.
void FormPreviewPages::DrawItemBlocks(Run& run, double rowHeight) {
  const std::vector<BodyFieldParam>& fields = templates_->Fields;
  const std::size_t n = rows_.size(), rawIndex = fields.size();
  const double bottom = run.BodyTop + run.BodyHeight;
  std::size_t& i = run.Cur.Row;
  // Lines count from the body's top; blockStart is the first line of the current item's block.
  int line = 0, blockStart = 0;
  std::string previous;  // the marker of the row before
  auto yOf = [&](int l) { return run.BodyTop + l * rowHeight; };
  while (i < n) {
    const std::string& raw = rows_[i].Values[rawIndex];
    // Subtotal rows are not printed in these modes.
    if (raw == "S") {
      ++i;
      continue;
    }
    if (rows_[i].Mark == "T" && raw == "T") {
      // The total block starts on a block boundary like an item.
      line = (line + 3) / 4 * 4;
      run.Pos = yOf(line);
      // Either the totals wait for the next page, or the cursor has moved past them and the loop
      // goes on.
      if (!DrawTotalBlock(run, rowHeight)) break;
      continue;
    }
    if (!raw.empty()) {
      line = (line + 3) / 4 * 4;
      const bool needsBlock = raw != "B" || previous != "B";
      // An item starts only where its four lines fit. At the top of the body it starts anyway, or
      // a low body would never print it. A heading right after a heading is let through without
      // the test.
      if (needsBlock && line > 0 && bottom + 1 < yOf(line + 4)) break;
      blockStart = line;
    } else if (!previous.empty() && previous != "B") {
      // Applies to the first continuation row only. Later ones find an empty marker before them
      // and run on from the line reached.
      line = blockStart + 2;  // an item's continuation prints from its third line
    }
    for (int v = 1; v <= 4; ++v) {
      bool printed = false;
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (std::max(fields[f].VLine, 1) != v || Trim(rows_[i].Values[f]).empty()) continue;
        DrawBodyValue(run, f, rows_[i].Values[f], fields[f].HPos, yOf(line), rowHeight);
        printed = true;
      }
      // An item row uses up its four lines even when some are blank; heading and continuation rows
      // use only the lines they print on.
      if ((!raw.empty() && raw != "B") || printed) ++line;
    }
    previous = raw;
    ++i;
    run.Pos = yOf(line);
    // An item's first continuation row goes back into the block, to its third line, so it is still
    // printed when no line is free below.
    const bool continues = i < n && rows_[i].Values[rawIndex].empty() && !raw.empty() && raw != "B";
    if (bottom + 1 < yOf(line + 1) && !continues) break;
  }
  // A total block drawn ends the body below itself.
  run.Pos = std::max(run.Pos, yOf(line));
  run.BodyDone = i >= n;
}

// The total block of modes "3" and "7" from the "T" rows at row i on: the
// values of each HField group line by line under a "Total :" rule, a line
// of "v" under each group. False when it waits for the next page.
bool FormPreviewPages::DrawTotalBlock(Run& run, double rowHeight) {
  const std::vector<BodyFieldParam>& fields = templates_->Fields;
  const std::size_t n = rows_.size();
  std::size_t& i = run.Cur.Row;
  // Totals are printed only at the very end of the body.
  const bool onlyTotals = std::all_of(rows_.begin() + static_cast<std::ptrdiff_t>(i), rows_.end(),
                                      [](const BodyRow& row) { return row.Mark == "T"; });
  if (!onlyTotals) {
    // Totals followed by other rows are left out.
    while (i < n && rows_[i].Mark == "T") ++i;
    return true;
  }
  // Keyed by HField, with the values ordered by VLine first and by row second, so each group reads
  // downwards as one column.
  std::map<int, std::vector<std::pair<std::size_t, std::string>>> groups;
  for (int v = 1; v <= 4; ++v) {
    for (std::size_t r = i; r < n; ++r) {
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (std::max(fields[f].VLine, 1) != v) continue;
        const std::string value = Trim(rows_[r].Values[f]);
        // Lines of "v" are skipped, as the block draws its own; a line of "-" also ends the
        // reading of that row for this VLine.
        if (value.empty() || AllOf(value, 'v')) continue;
        if (AllOf(value, '-')) break;
        groups[fields[f].HField].emplace_back(f, rows_[r].Values[f]);
      }
    }
  }
  std::size_t longest = 0;
  for (const auto& [group, values] : groups) longest = std::max(longest, values.size());
  const double bottom = run.BodyTop + run.BodyHeight;
  // The block needs the longest group plus two lines, one for the rule and one for the "v" line:
  // groups of 3 and 1 values need 5. At the top of the body it is drawn even when too high, since
  // the next page would offer no more room.
  if (run.Pos > run.BodyTop + 0.01 && bottom + 1 < run.Pos + static_cast<double>(longest + 2) * rowHeight)
    return false;
  MarkupState state;
  DrawLines(run, {"Total :" + std::string(17, ' ') + std::string(58, '-')}, 0, 1, 32, run.Pos, rowHeight,
            FontOf({}, 0, 0, 0), {}, state);
  for (const auto& [group, values] : groups) {
    double y = run.Pos + rowHeight;
    for (const auto& [f, value] : values) {
      DrawBodyValue(run, f, value, fields[f].HPos, y, rowHeight);
      y += rowHeight;
    }
    const std::size_t f = values.back().first;
    // The "v" line is as wide as the field's defined length, or as its last value when no length
    // is known.
    const FieldDefinition* def = templates_->FieldDefinitionOf(fields[f].FieldNo);
    const std::size_t width = def && def->FieldLength > 0 ? static_cast<std::size_t>(def->FieldLength)
                                                          : values.back().second.size();
    DrawBodyValue(run, f, std::string(width, 'v'), fields[f].HPos, y, rowHeight);
  }
  run.Pos += static_cast<double>(longest + 2) * rowHeight;
  // Ends the body: the rows from here on were all totals.
  i = n;
  return true;
}

// Mode "5": one item a page. The first body field prints the lines carried
// over from item to item, the second and third their first value on the
// line after those, every later field its first value at its own place.
void FormPreviewPages::DrawItemPage(Run& run) {
  const std::vector<BodyFieldParam>& fields = templates_->Fields;
  const std::size_t n = rows_.size(), rawIndex = fields.size();
  std::size_t& i = run.Cur.Row;
  // Goes by the inherited marker, so continuation rows of headings and totals are passed over too.
  auto skipped = [&](std::size_t r) { return IsRowMarker(rows_[r].Mark); };
  while (i < n && skipped(i)) ++i;
  if (i >= n) {
    run.BodyDone = true;
    return;
  }
  // For each field, the values of the item's rows that are not blank, in order.
  std::vector<std::vector<std::string>> lists(fields.size());
  std::size_t r = i;
  // The first row belongs to the item in any case; the rows after it belong as long as they have
  // no marker of their own.
  do {
    if (!skipped(r)) {
      for (std::size_t f = 0; f < fields.size(); ++f) {
        const std::string value = TrimRight(rows_[r].Values[f]);
        if (!value.empty()) lists[f].push_back(value);
      }
    }
    ++r;
  } while (r < n && rows_[r].Values[rawIndex].empty());
  std::vector<std::string>& carried = run.Cur.Carried;
  // An item with five or more lines in the first field replaces the carried ones. One with fewer
  // prints the earlier lines again, unless there are none yet. They live in the cursors, so Draw
  // finds them for a page drawn on its own.
  if (!fields.empty() && (lists[0].size() >= 5 || carried.empty())) carried = lists[0];
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const BodyFieldParam& field = fields[f];
    const double step = FontLineHeight(FontOf(field.FontName, field.FontSize, 0, 0));
    if (f == 0) {
      for (const std::string& line : carried) {
        DrawBodyValue(run, f, line, field.HPos, run.Pos, step);
        run.Pos += step;
      }
    } else if (!lists[f].empty()) {
      // Fields two and three use the line below the carried text, the rest their own VPos.
      DrawBodyValue(run, f, lists[f].front(), field.HPos, f <= 2 ? run.Pos : field.VPos, step);
    }
  }
  i = r;
  while (i < n && skipped(i)) ++i;
  // Trailing heading and total rows were passed over just before, so they do not open an empty
  // page.
  run.BodyDone = i >= n;
  // The next item starts a new page.
  if (!run.BodyDone) run.Pos = run.BodyTop + run.BodyHeight;
}

// Each "N" entry is a block at a fixed place that shows its next lines on every page, independent
// of the body.
void FormPreviewPages::DrawNEntries(Run& run) {
  const FormParameters& p = templates_->Params;
  for (std::size_t k = 0; k < nEntries_.size(); ++k) {
    Entry& entry = *nEntries_[k];
    const EntryTemplate& t = *entry.Template;
    std::size_t& next = run.Cur.NLine[k];
    if (next >= entry.Lines.size()) continue;
    const double step = p.LineHeight > 0 ? p.LineHeight : FontLineHeight(entry.Font);
    int block = static_cast<int>(std::lround(t.PrintHeight / step));
    // Without a print height the block reaches down to 5 mm above the foot of the form.
    if (block <= 0) block = static_cast<int>((p.FormHeight - 5 - t.VPos) / step);
    block = std::max(block, 1);
    double y = t.VPos;
    MarkupState state;
    // The note heads the block on page 2 only and uses one of its lines. This happens while
    // measuring too, so the count of lines agrees.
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

int FormPreviewPages::ColumnsOf(const Entry& entry, double left, bool narrowToPrintWidth,
                                double& columnWidth) const {
  const FormParameters& p = templates_->Params;
  const EntryTemplate& t = *entry.Template;
  double width = p.FormWidth - left - 2;
  double printWidth = t.PrintWidth;
  // Without a print width the longest line decides.
  if (printWidth <= 0) {
    std::size_t widest = 0;
    for (const std::string& line : entry.Lines) widest = std::max(widest, TrimRight(line).size());
    printWidth = static_cast<double>(widest) * FontCharWidth(entry.Font);
  } else if (narrowToPrintWidth && printWidth <= width) {
    // Leaves one column: the print width divided by itself plus 2 mm never rounds to two. Callers
    // that narrow therefore get several columns only for entries without a print width.
    width = printWidth;
  }
  int columns = static_cast<int>(std::lround(width / (printWidth + 2)));
  if (columns < 2 || width <= 0) {
    columnWidth = printWidth;
    return 1;
  }
  columnWidth = width / columns;
  return columns;
}

// Called twice per page by DrawFlowingEntries: first for marks beside the body, then for what is
// left once the body and the "D" entries are done. The cursor keeps the second call from printing
// lines again.
void FormPreviewPages::DrawShipMarks(Run& run) {
  if (!shipMark_ || run.Cur.ShipLine >= shipMark_->Lines.size()) return;
  const FormParameters& p = templates_->Params;
  const Entry& marks = *shipMark_;
  const double step = p.LineHeight > 0 ? p.LineHeight : FontLineHeight(marks.Font);
  const double bottom = run.BodyTop + run.BodyHeight;
  // Beside the body the marks run down from their own place; once the body
  // is done the rest is spread over columns below where the body ended.
  const bool after = run.BodyDone && run.Cur.GroupEntry[kDGroup] >= groups_[kDGroup].size();
  double columnWidth = 0;
  const int columns = after ? ColumnsOf(marks, marks.Template->HPos, false, columnWidth) : 1;
  std::size_t& next = run.Cur.ShipLine;
  double lowest = run.Pos;
  MarkupState state;
  for (int column = 0; column < columns && next < marks.Lines.size(); ++column) {
    // The first column goes on from the marks' place, the others start a
    // row below where the body ended.
    const double y = column == 0 ? (after ? std::max(run.Pos, run.ShipTop) : run.ShipTop) : run.Pos + step;
    const int fit = static_cast<int>(std::lround((bottom - y) / step));
    // A place below the bottom gives a negative fit, which counts as none.
    std::size_t count = std::min(marks.Lines.size() - next, static_cast<std::size_t>(std::max(fit, 0)));
    // At the top of the body at least one line is printed, so a body lower than a line still moves
    // on.
    if (count == 0 && column == 0 && y <= run.BodyTop + 0.01)
      count = std::min<std::size_t>(marks.Lines.size() - next, 1);
    if (count == 0) break;
    DrawLines(run, marks.Lines, next, count, marks.Template->HPos + column * columnWidth, y, step, marks.Font,
              marks.Template->Character, state);
    next += count;
    lowest = std::max(lowest, y + static_cast<double>(count) * step);
  }
  // Marks beside the body leave Pos alone; only those below it push the following entries down.
  if (after) run.Pos = lowest;
}

// Prints the entries of one group below each other from Pos on. False means that the page is full
// and the cursors stand at the next line; true means that the group is finished.
bool FormPreviewPages::FlowGroup(Run& run, int group) {
  const FormParameters& p = templates_->Params;
  const double bottom = run.BodyTop + run.BodyHeight;
  std::size_t& index = run.Cur.GroupEntry[group];
  std::size_t& next = run.Cur.GroupLine[group];
  while (index < groups_[group].size()) {
    const Entry& entry = *groups_[group][index];
    // What printed at the entry's own place does not flow again.
    if (group == kAPGroup && next < run.Cur.APDone[index]) next = run.Cur.APDone[index];
    // An entry already printed in full is passed over without a gap.
    if (next >= entry.Lines.size()) {
      ++index;
      next = 0;
      continue;
    }
    const EntryTemplate& t = *entry.Template;
    const double step = p.LineHeight > 0 ? p.LineHeight : FontLineHeight(entry.Font);
    const int total = static_cast<int>(entry.Lines.size());
    // Blank lines go before the start of an entry only, not before its continuation and not at the
    // top of the body.
    if (next == 0 && run.Pos > run.BodyTop + 0.01) run.Pos += p.SpaceLines * step;
    const bool atTop = run.Pos <= run.BodyTop + 0.01;
    const int e = static_cast<int>(next);
    const int fit = static_cast<int>(std::lround((bottom - run.Pos) / step));
    int count = LinesAtBreakMarks(entry.Marks, e, fit, total, atTop);
    // If the rest of the entry would end within the extra lines allowed, it is printed below the
    // body instead of on a new page. With 10 lines left, room for 8 and AddBodyLineNo 2, all 10
    // are printed.
    if (e + count < total && p.AddBodyLineNo > 0) {
      const int more = LinesAtBreakMarks(entry.Marks, e, fit + p.AddBodyLineNo, total, atTop);
      if (e + more >= total) count = more;
    }
    double x = t.HPos;
    if (group == kAPGroup && leftmostBodyX_ > 0) x = leftmostBodyX_;
    MarkupState state;
    // The note stands where the entry starts to flow, and is left out when part of it was already
    // printed at its own place.
    if (group == kAPGroup && next == 0 && run.Cur.APDone[index] == 0 && !Trim(t.Note).empty()) {
      DrawLines(run, {t.Note}, 0, 1, x, run.Pos, step, entry.Font, t.Character, state);
      run.Pos += step;
    }
    double columnWidth = 0;
    // "D" and "L" entries keep to one column.
    const int columns = group == kMGroup || group == kAPGroup ? ColumnsOf(entry, x, true, columnWidth) : 1;
    if (columns > 1) {
      // The rest of the entry side by side, in balanced columns.
      const int height = BalancedColumnHeight(entry.Marks, e, total, fit, columns, p.AddBodyLineNo);
      int tallest = 0, column = 0;
      for (int lines : ColumnLines(entry.Marks, e, total, height, columns, atTop)) {
        DrawLines(run, entry.Lines, next, static_cast<std::size_t>(lines), x + column * columnWidth, run.Pos,
                  step, entry.Font, t.Character, state);
        next += static_cast<std::size_t>(lines);
        tallest = std::max(tallest, lines);
        ++column;
      }
      // The next entry starts below the tallest column.
      run.Pos += tallest * step;
    } else {
      DrawLines(run, entry.Lines, next, static_cast<std::size_t>(count), x, run.Pos, step, entry.Font,
                t.Character, state);
      run.Pos += count * step;
      next += static_cast<std::size_t>(count);
    }
    // Lines left over mean that the page is full. next stays where it is for the following page.
    if (static_cast<int>(next) < total) return false;
    ++index;
    next = 0;
  }
  return true;
}

// Prints "A" and "P" entries at their own place on page 1 and notes in APDone how much was
// printed, so that FlowGroup goes on from there. It must run before FlowGroup, while measuring as
// well as drawing.
void FormPreviewPages::DrawOwnPlaceEntries(Run& run) {
  if (run.Page != 1) return;
  const FormParameters& p = templates_->Params;
  for (std::size_t k = 0; k < groups_[kAPGroup].size(); ++k) {
    const Entry& entry = *groups_[kAPGroup][k];
    const EntryTemplate& t = *entry.Template;
    const double step = p.LineHeight > 0 ? p.LineHeight : FontLineHeight(entry.Font);
    // A print height of less than half a line gives no rows, and the whole entry flows.
    const std::size_t rows = static_cast<std::size_t>(std::max(std::lround(t.PrintHeight / step), 0L));
    double columnWidth = 0;
    const auto columns = static_cast<std::size_t>(ColumnsOf(entry, t.HPos, true, columnWidth));
    // An "A" entry prints here only whole; a "P" entry what fits.
    std::size_t count = std::min(rows * columns, entry.Lines.size());
    // An "A" entry that does not fit whole prints nothing here and flows from its first line.
    if (t.Attribute == "A" && count < entry.Lines.size()) count = 0;
    const double moved = AdjustCodeToHPos(Trim(t.Adjust), t.VPos);
    MarkupState state;
    // Fills column after column: 25 lines with 10 rows give 10, 10 and 5.
    for (std::size_t column = 0, drawn = 0; drawn < count; ++column) {
      const std::size_t lines = std::min(rows, count - drawn);
      DrawLines(run, entry.Lines, drawn, lines, t.HPos + static_cast<double>(column) * columnWidth,
                moved < 0 ? t.VPos : moved, step, entry.Font, t.Character, state);
      drawn += lines;
    }
    run.Cur.APDone[k] = count;
  }
}

// Fixes the order of what follows the body. Each step waits until the one before is finished, and
// a page that fills up ends the chain; the next page takes it up again from the cursors.
void FormPreviewPages::DrawFlowingEntries(Run& run) {
  DrawOwnPlaceEntries(run);
  DrawShipMarks(run);
  // Marks may run beside an unfinished body, which is why they come before this test; the groups
  // may not.
  if (!run.BodyDone) return;
  if (!FlowGroup(run, kDGroup)) return;
  DrawShipMarks(run);
  // "M", "A", "P" and "L" entries wait until the last shipping mark is printed.
  if (shipMark_ && run.Cur.ShipLine < shipMark_->Lines.size()) return;
  for (int group : {kMGroup, kAPGroup, kLGroup}) {
    if (!FlowGroup(run, group)) return;
  }
}

// The text of a fixed item: the entry's name for type "F", a page number for three reserved entry
// numbers, otherwise the entry's data, or nothing when it has none.
std::string FormPreviewPages::ItemText(const EntryTemplate& entry, int page) const {
  if (entry.Type == "F") return entry.EntryName;
  const int e = ResolveEntryReference(entry.EntryNo, entry.RefEntryNo);
  const RoleFieldNumbers& roles = Global.Roles;
  const int pages = PageCount();
  // The test against 0 keeps an entry without a number from matching a reserved number that is not
  // set.
  if (e != 0 && e == roles.EY[51]) return std::to_string(page);
  if (e != 0 && e == roles.EY[52]) return std::to_string(pages);
  if (e != 0 && e == roles.EY[53]) return "Page " + std::to_string(page) + " of " + std::to_string(pages);
  const auto data =
      std::find_if(entryTexts_.begin(), entryTexts_.end(), [e](const auto& row) { return row.first == e; });
  return data == entryTexts_.end() ? std::string() : data->second;
}

// Needs run.Out, which DrawFixedItems checks before it calls.
void FormPreviewPages::DrawItem(Run& run, const EntryTemplate& entry, bool followsBody) {
  const double y = followsBody ? run.Pos : entry.VPos;
  if (entry.Type == "B") {
    const int e = ResolveEntryReference(entry.EntryNo, entry.RefEntryNo);
    std::string file;
    const auto data =
        std::find_if(entryTexts_.begin(), entryTexts_.end(), [e](const auto& row) { return row.first == e; });
    // The first line of the data names the picture. A bare name is looked for in the user's image
    // folder, and if that file is missing the template's picture takes its place.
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
  // One state for all lines of the item, so markup may run from one line into the next.
  MarkupState state;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    double x = entry.HPos;
    const double width = static_cast<double>(TrimRight(lines[i]).size()) * charWidth;
    // Code -2 centres and -3 aligns right within the print width: at 20 mm, with a width of 100
    // and a text of 40, the line starts at 50 or at 80.
    if (adjusted == -2) x = entry.HPos + (entry.PrintWidth - width) / 2;
    if (adjusted == -3) x = entry.HPos + entry.PrintWidth - width;
    // A result of 0 or more is the height to print at; a negative code leaves the item at y.
    const double top = adjusted < 0 ? y : adjusted;
    DrawLines(run, lines, i, 1, x, top + static_cast<double>(i) * step, step, font, entry.Character, state);
  }
}

// Comes last in RenderPage because items that depend on the body are placed at the final Pos. They
// move no cursor, so measuring can leave them out.
void FormPreviewPages::DrawFixedItems(Run& run) {
  if (!run.Out) return;
  for (const EntryTemplate& entry : templates_->Entries) {
    if (Trim(entry.Adjust) == "*") continue;
    const std::string& kind = entry.Attribute;
    // Headers and footers follow the switches Paginate stored with the page. A "D" item with its
    // own place prints on each page.
    const bool show = (kind == "H" && run.Cur.Header) || (kind == "T" && run.Cur.Footer) ||
                      (kind == "D" && !entry.VDepend && entry.VPosSet);
    if (show) DrawItem(run, entry, entry.VDepend);
  }
}

}  // namespace vyr
