/*
 * Stores composed pages as rows of a database table, written through one appender inside one
 * transaction. A row is begun, given its place from the public index fields, filled, and posted
 * under the first free Seq; the current font and CombineMark are stamped on text rows, so callers
 * set them beforehand. Closing commits the rows. Merging underlines and saving an edited page work
 * through other cursors or queries, so both close the table first and open it again afterwards.
 */
#include "print/composer/PageTable.h"

#include <cmath>
#include <iterator>
#include <map>

#include "common/Global.h"
#include "common/db/TableCopies.h"
#include "common/files/FileHelpers.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowAppender.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kPageTable = "PrevTempView";
constexpr int kMaxSeq = 9;
constexpr int kDefaultDataWidth = 160;
// The names of the columns rows are written through, in the order of
// PageTable::Column.
constexpr const char* kPageColumns[] = {"DBDIndex",  "FormIndex", "PageNo",   "VPos",      "HPos",
                                        "Mode",      "Type",      "Seq",      "Width",     "Height",
                                        "Data",      "FontName",  "FontSize", "FontStyle", "FontColor",
                                        "CombineID", "FixHeight"};

// Seq is the last part of the primary key, so that several items of the same type and mode can
// share one place on a page.
TableDef PageTableDef() {
  const int dataWidth = Global.MaxPreviewData > 0 ? Global.MaxPreviewData : kDefaultDataWidth;
  TableDef def;
  def.Name = kPageTable;
  def.Field("DBDIndex", FieldKind::SmallInt)
      .Field("FormIndex", FieldKind::SmallInt)
      .Field("PageNo", FieldKind::SmallInt)
      .Field("VPos", FieldKind::SmallInt)
      .Field("HPos", FieldKind::SmallInt)
      .Field("Mode", FieldKind::SmallInt)
      .Field("Type", FieldKind::String, 1)
      .Field("Seq", FieldKind::SmallInt)
      .Field("Width", FieldKind::SmallInt)
      .Field("Height", FieldKind::SmallInt)
      .Field("Data", FieldKind::String, dataWidth)
      .Field("FontName", FieldKind::String, 30)
      .Field("FontSize", FieldKind::Integer)
      .Field("FontStyle", FieldKind::Integer)
      .Field("FontColor", FieldKind::Integer)
      .Field("CombineID", FieldKind::String, 12)
      .Field("FixHeight", FieldKind::SmallInt)
      .PrimaryKey("DBDIndex;FormIndex;PageNo;VPos;HPos;Mode;Type;Seq");
  return def;
}

bool UnderscoresOnly(const std::string& text) {
  return !text.empty() && text.find_first_not_of('_') == std::string::npos;
}

}  // namespace

// Bold and underlined together give 1 | 4 = 5.
int FontStyleBits(const FontSpec& font) {
  return (font.Bold ? kStyleBold : 0) | (font.Italic ? kStyleItalic : 0) |
         (font.Underline ? kStyleUnderline : 0) | (font.StrikeOut ? kStyleStrikeOut : 0);
}

// All four flags are overwritten: a bit that is not set turns its style off.
void ApplyFontStyleBits(int bits, FontSpec& font) {
  font.Bold = (bits & kStyleBold) != 0;
  font.Italic = (bits & kStyleItalic) != 0;
  font.Underline = (bits & kStyleUnderline) != 0;
  font.StrikeOut = (bits & kStyleStrikeOut) != 0;
}

PageTable::PageTable(TextMeasurer& measurer) : measurer_(measurer) {
  Font.Name = "細明體"_b5;
  Font.Size = 11;
}

PageTable::~PageTable() {
  // Close commits and may raise a database error, which must not leave a destructor.
  try {
    Close();
  } catch (const DbError&) {
  }
}

void PageTable::Create() {
  barcodes_ = 0;
  Close();
  const auto db = FindDatabase(folder_);
  try {
    if (db->TableExists(kPageTable)) db->DeleteTable(kPageTable);
    db->CreateTable(PageTableDef());
  } catch (const DbError&) {
    // If the old table cannot be dropped or the new one made, the existing table is emptied
    // instead. It then keeps its old definition, including the width of Data.
    db->EmptyTable(kPageTable);
  }
  // Set only after the table is known to be empty; MergeUnderlineRows relies on it to skip its
  // work.
  underlineRows_ = false;
  Open();
}

bool PageTable::IsOpen() const { return rows_ != nullptr; }

void PageTable::Close() {
  // The appender goes before the commit. Calling this on a closed table does nothing, so other
  // methods may call it without checking.
  rows_.reset();
  if (database_) {
    database_->Commit();
    database_.reset();
  }
}

void PageTable::Open() {
  if (IsOpen()) return;
  const std::vector<std::string> columns(std::begin(kPageColumns), std::end(kPageColumns));
  // A transaction already running, as after MergeUnderlineRows, is carried on by the call below
  // rather than started anew.
  rows_ = std::make_unique<RowAppender>(FindDatabase(folder_), kPageTable, columns, true);
  StartRowTransaction();
}

void PageTable::StartRowTransaction() {
  // database_ also tells whether the transaction runs: it is set here and cleared by Close after
  // the commit.
  if (database_) return;
  // The rows of a composition go in as one transaction, committed when the
  // table closes: a commit a row would cost a disk write each.
  database_ = FindDatabase(folder_);
  database_->StartTransaction();
}

int PageTable::TextWidthPx(const std::string& text) {
  return static_cast<int>(std::lround(measurer_.TextWidth(Font, text)));
}

int PageTable::TextHeightPx() {
  const FontMetrics metrics = measurer_.Metrics(Font);
  return static_cast<int>(std::lround(metrics.Ascent + metrics.Descent));
}

// Emptying the row keeps values of the previous item out of columns that the next one does not
// set, such as the font columns of a picture.
RowAppender& PageTable::BeginRow() {
  Open();
  rows_->Clear();
  return *rows_;
}

void PageTable::WriteRow() {
  // The row's other values stay in place between attempts. A second item with the same key gets
  // Seq 2, and a tenth finds 1 to 9 taken and is dropped below.
  for (int seq = 1; seq <= kMaxSeq; ++seq) {
    rows_->SetInteger(kSeq, seq);
    try {
      rows_->Post();
      return;
    } catch (const DbError& error) {
      // Only a taken key moves on to the next Seq; anything else is a fault
      // of the page table that must stop the run rather than lose rows.
      if (error.Kind() != DbErrorKind::KeyViolation) throw;
    }
  }
  rows_->Clear();
}

void PageTable::SetPlace(int vPos, int hPos, int mode, const std::string& type) {
  // The appender must be open, so BeginRow comes first. Seq is left to WriteRow.
  RowAppender& row = *rows_;
  row.SetInteger(kDBDIndex, DataFileIndex);
  row.SetInteger(kFormIndex, FormIndex);
  row.SetInteger(kPageNo, PageNo);
  row.SetInteger(kVPos, vPos);
  row.SetInteger(kHPos, hPos);
  row.SetInteger(kMode, mode);
  row.SetText(kType, type);
}

void PageTable::InsertPageDescRow(const PageDescription& page) {
  RowAppender& row = BeginRow();
  // Page count and extra pages go into VPos and HPos when the form is finished.
  SetPlace(0, 0, kModePageDesc, page.Landscape ? "H" : "V");
  row.SetInteger(kWidth, page.Width);
  row.SetInteger(kHeight, page.Height);
  row.SetText(kData, page.FormDesc);
  row.SetText(kFontName, page.FontName);
  row.SetInteger(kFontSize, page.FontSize);
  // Description rows reuse the font style and colour columns for the bottom and top of the body,
  // so these two must not be read as a font here.
  row.SetInteger(kFontStyle, page.BodyBottom);
  row.SetInteger(kFontColor, page.BodyTop);
  // SavePageComponents spares rows with this mark when it clears a page.
  row.SetText(kCombineID, "FormDesc");
  row.SetInteger(kFixHeight, page.FixHeight);
  WriteRow();
}

void PageTable::InsertTextRow(const std::string& type, int mode, const std::string& text, int vPos,
                              int hPos) {
  const int width = TextWidthPx(text);
  const int height = TextHeightPx();
  // Noted before the row is written, so that a later merge does not skip the table.
  if (type == "_" || type == "v") underlineRows_ = true;
  RowAppender& row = BeginRow();
  SetPlace(vPos, hPos, mode, type);
  row.SetInteger(kWidth, width);
  // The height gets a twelfth more, rounded: 20 pixels become 20 + 2 = 22. The width is stored as
  // measured.
  row.SetInteger(kHeight, height + static_cast<int>(RoundHalfAway(height / 12.0)));
  row.SetText(kData, text);
  row.SetText(kFontName, Font.Name);
  row.SetInteger(kFontSize, static_cast<int>(std::lround(Font.Size)));
  row.SetInteger(kFontStyle, FontStyleBits(Font));
  row.SetInteger(kFontColor, Font.Color);
  row.SetText(kCombineID, CombineMark);
  WriteRow();
}

// The horizontal position comes first here, while InsertTextRow takes the vertical one first.
void PageTable::InsertImageRow(int hPos, int vPos, const std::string& fileName, int height, int width) {
  if (Trim(fileName).empty()) return;
  RowAppender& row = BeginRow();
  SetPlace(vPos, hPos, kModePicture, "B");
  row.SetInteger(kWidth, width);
  row.SetInteger(kHeight, height);
  row.SetText(kData, fileName);
  row.SetText(kCombineID, CombineMark);
  WriteRow();
}

void PageTable::MergeUnderlineRows() {
  // Reading every row back costs as much as writing them: a composition
  // without underlines has nothing to merge.
  if (!underlineRows_) return;
  // Closing commits the appended rows and releases the appender before the table is read through
  // another cursor.
  Close();
  // Key holds all eight primary key fields, so that FindKey can find the row again.
  struct Row {
    std::vector<Variant> Key;
    std::string Type, Data, CombineID;
    std::int64_t Width = 0, Height = 0;
  };
  std::vector<Row> rows;
  {
    Table table(kPageTable, folder_);
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      Row row;
      for (const char* name : {"DBDIndex", "FormIndex", "PageNo", "VPos", "HPos", "Mode", "Type", "Seq"})
        row.Key.push_back(table.FieldByName(name).Value());
      row.Type = table.FieldByName("Type").AsString();
      row.Data = table.FieldByName("Data").AsString();
      row.CombineID = table.FieldByName("CombineID").AsString();
      row.Width = table.FieldByName("Width").AsInteger();
      row.Height = table.FieldByName("Height").AsInteger();
      rows.push_back(std::move(row));
    }
  }
  // The text row under an underline row: same page, place (the first five
  // key fields), size and origin; the first in key order counts.
  auto place = [](const Row& row) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += row.Key[i].AsString() + "|";
    // The separators keep neighbouring numbers apart: 1 and 23 must not look like 12 and 3.
    return text + std::to_string(row.Width) + "|" + std::to_string(row.Height) + "|" + row.CombineID;
  };
  // The map points into the vector above, which must not grow from here on.
  std::map<std::string, const Row*> textRows;
  for (const Row& row : rows) {
    if (row.Type == "A") textRows.emplace(place(row), &row);
  }
  // The few rows merged are edited through a cursor of their own, in the
  // transaction the page table keeps while it is open.
  StartRowTransaction();
  {
    Table table(kPageTable, folder_);
    table.SetOpenMode(OpenMode::Exclusive);
    table.Open();
    for (const Row& line : rows) {
      if ((line.Type != "_" && line.Type != "v") || !UnderscoresOnly(line.Data)) continue;
      const auto found = textRows.find(place(line));
      const Row* text = found == textRows.end() ? nullptr : found->second;
      // Lengths are compared in bytes: "AB" merges with "__" but not with "___", and a two-byte
      // Big5 character needs two underscores.
      if (!text || Trim(text->Data).empty() || text->Data.size() != line.Data.size()) continue;
      if (!table.FindKey(text->Key)) continue;
      try {
        table.Edit();
        table.FieldByName("FontStyle")
            .SetAsInteger(table.FieldByName("FontStyle").AsInteger() | kStyleUnderline);
        table.Post();
      } catch (const DbError&) {
        // When the text row cannot be changed its underline row is kept, so the underline is not
        // lost.
        table.Cancel();
        continue;
      }
      // The underline row goes only after the text row has been posted with its new style.
      if (table.FindKey(line.Key)) table.Delete();
    }
  }
  Open();
}

void PageTable::SavePageComponents(int dataFileIndex, int formIndex, int pageNo,
                                   const std::vector<TextComponent>& texts,
                                   const std::vector<PictureComponent>& pictures) {
  // The rows appended so far must be committed before the query deletes from the same table.
  Close();
  Query remove(folder_);
  remove.SetSQL(
      "DELETE FROM `PrevTempView` WHERE `DBDIndex` = :d AND `FormIndex` = :f AND `PageNo` = :p"
      " AND `CombineID` <> 'FormDesc' AND `CombineID` <> 'Background'");
  remove.ParamByName("d").SetAsInteger(dataFileIndex);
  remove.ParamByName("f").SetAsInteger(formIndex);
  remove.ParamByName("p").SetAsInteger(pageNo);
  remove.ExecSQL();
  Open();
  // The insert methods take page, font and mark from these fields, so the caller's values are put
  // aside and restored at the end.
  const int keptData = DataFileIndex, keptForm = FormIndex, keptPage = PageNo;
  const FontSpec keptFont = Font;
  const std::string keptMark = CombineMark;
  DataFileIndex = dataFileIndex;
  FormIndex = formIndex;
  PageNo = pageNo;
  for (const TextComponent& text : texts) {
    // Hidden components are not written; as the page's old rows are already deleted, they vanish
    // from the table.
    if (!text.Visible) continue;
    Font = text.Font;
    CombineMark = text.CombineID;
    InsertTextRow(text.Type, text.Mode, text.Text, text.Top, text.Left);
  }
  // Pictures written back carry this mark rather than "Background", so the next save of the page
  // deletes and replaces them.
  CombineMark = "Graphic";
  for (const PictureComponent& picture : pictures) {
    if (picture.Visible)
      InsertImageRow(picture.Left, picture.Top, picture.FileName, picture.Height, picture.Width);
  }
  DataFileIndex = keptData;
  FormIndex = keptForm;
  PageNo = keptPage;
  Font = keptFont;
  CombineMark = keptMark;
}

std::string PageTable::NextBarcodeFile() {
  ++barcodes_;
  // The name is joined directly to the folder, which must therefore end with a separator. The
  // first name after Create has the number 1.
  return folder_ + "PrevTempBarcode" + std::to_string(barcodes_) + ".BMP";
}

void PageTable::Remove() {
  Close();
  try {
    const auto db = FindDatabase(folder_);
    if (db->TableExists(kPageTable)) db->DeleteTable(kPageTable);
  } catch (const DbError&) {
  }
  // The pictures are deleted even if dropping the table failed. The count covers the names given
  // out since the last Create or Remove.
  for (int n = 1; n <= barcodes_; ++n)
    ForceDeleteFile(folder_ + "PrevTempBarcode" + std::to_string(n) + ".BMP");
  barcodes_ = 0;
}

}  // namespace vyr
