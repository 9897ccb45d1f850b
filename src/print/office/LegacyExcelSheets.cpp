#include "print/office/LegacyExcelSheets.h"

#include <freexl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "formats/spreadsheet/XlsCells.h"
#include "formats/spreadsheet/XlsContainer.h"
#include "formats/spreadsheet/XlsDates.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "print/office/ExcelFormats.h"
#include "print/office/ExcelPictures.h"
#include "print/office/LegacyExcelFormulas.h"
#include "print/office/LegacyExcelPictures.h"

namespace vyr {

namespace {

// The cell as the export's definitions hold it; false for an empty cell.
bool LegacyCell(const XlsCell& read, ExcelCell& cell) {
  switch (read.Type) {
    case FREEXL_CELL_INT:
      cell.IsNumber = true;
      cell.Number = static_cast<double>(read.Integer);
      return true;
    case FREEXL_CELL_DOUBLE:
      cell.IsNumber = true;
      cell.Number = read.Number;
      return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      cell.Text = Utf8ToBig5(read.Text);
      cell.KeepAsText = true;
      return true;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      cell.IsNumber = true;
      cell.Number = XlsDateTextSerial(read.Text.c_str(), read.Type);
      return true;
    default: return false;
  }
}

// The look of an old workbook's sheets from its BIFF records: the cells'
// formats (fonts, fills, borders, alignment, number formats, also of cells
// without a value), merged ranges, column widths, fixed row heights, the
// page setup and the pictures.

std::uint16_t BiffWord(const std::string& bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t BiffLong(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(BiffWord(bytes, at)) | static_cast<std::uint32_t>(BiffWord(bytes, at + 2))
                                                               << 16;
}

double BiffDouble(const std::string& bytes, std::size_t at) {
  double value = 0;
  if (at + 8 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 8);
  return value;
}

unsigned BiffByte(const std::string& bytes, std::size_t at) {
  return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
}

// A BIFF8 string at at: its length (one or two bytes), the option byte and
// the characters, one byte each or UTF-16.
std::u16string BiffText16(const std::string& bytes, std::size_t at, bool wordLength) {
  const std::size_t count = wordLength ? BiffWord(bytes, at) : BiffByte(bytes, at);
  at += wordLength ? 2 : 1;
  const unsigned options = BiffByte(bytes, at++);
  if (options & 0x08) at += 2;  // rich text runs
  if (options & 0x04) at += 4;  // far-east data
  std::u16string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (options & 0x01) {
      if (at + 2 > bytes.size()) break;
      text += static_cast<char16_t>(BiffWord(bytes, at));
      at += 2;
    } else {
      if (at >= bytes.size()) break;
      text += static_cast<char16_t>(BiffByte(bytes, at++));
    }
  }
  return text;
}

std::string BiffText(const std::string& bytes, std::size_t at, bool wordLength) {
  return Utf16ToBig5(BiffText16(bytes, at, wordLength));
}

struct BiffFont {
  std::string Name;
  double Size = 0;
  bool Bold = false, Italic = false, Underline = false, Strikeout = false;
  unsigned Color = 0x7FFF;
};

// The cell format of cells, rows and columns without one of their own.
constexpr unsigned kDefaultXF = 15;

struct BiffRecord {
  unsigned Type = 0;
  std::string Body;
};

// A built-in name of a sheet: its print areas (code 6) or the rows and
// columns printed on every page (code 7), as the ranges of its formula.
struct BiffSheetName {
  unsigned Sheet = 0;  // the sheet's place in the workbook, from 1
  unsigned Code = 0;
  std::vector<ExcelMerge> Ranges;
};

// The NAME record of a built-in print name, with the ranges its formula
// lists (a list of 3-D areas or references, joined by unions); false for
// any other name.
bool ReadBiffSheetName(const std::string& b, BiffSheetName& name) {
  if (!(BiffWord(b, 0) & 0x0020) || BiffByte(b, 3) != 1) return false;
  const std::size_t formulaLength = BiffWord(b, 4);
  name.Sheet = BiffWord(b, 8);
  const bool wide = BiffByte(b, 14) & 0x01;
  name.Code = wide ? BiffWord(b, 15) : BiffByte(b, 15);
  if (name.Sheet == 0 || (name.Code != 6 && name.Code != 7)) return false;
  std::size_t at = 15 + (wide ? 2 : 1);
  const std::size_t end = std::min(b.size(), at + formulaLength);
  while (at < end) {
    const unsigned token = BiffByte(b, at);
    if (token == 0x29 || token == 0x49 || token == 0x69) {  // tMemFunc: the list follows
      at += 3;
    } else if (token == 0x26 || token == 0x46 || token == 0x66) {  // tMemArea
      at += 7;
    } else if (token == 0x10) {  // tList: a union of the ranges before
      at += 1;
    } else if ((token == 0x3B || token == 0x5B || token == 0x7B) && at + 11 <= end) {  // tArea3d
      name.Ranges.push_back({BiffWord(b, at + 3) + 1, (BiffWord(b, at + 7) & 0x00FF) + 1,
                             BiffWord(b, at + 5) + 1, (BiffWord(b, at + 9) & 0x00FF) + 1});
      at += 11;
    } else if ((token == 0x3A || token == 0x5A || token == 0x7A) && at + 7 <= end) {  // tRef3d
      const int row = BiffWord(b, at + 3) + 1, column = (BiffWord(b, at + 5) & 0x00FF) + 1;
      name.Ranges.push_back({row, column, row, column});
      at += 7;
    } else {
      break;
    }
  }
  return !name.Ranges.empty();
}

// The print areas and print titles of the names into their sheets' page
// setups: title ranges over whole rows repeat those rows, over whole
// columns those columns.
void ApplyBiffSheetNames(const std::vector<BiffSheetName>& names,
                         const std::vector<std::pair<std::string, std::uint32_t>>& offsets,
                         std::vector<ExcelSheet>& sheets) {
  for (const BiffSheetName& name : names) {
    if (name.Sheet > offsets.size()) continue;
    const std::string& sheetName = offsets[name.Sheet - 1].first;
    for (ExcelSheet& sheet : sheets) {
      if (sheet.Name != sheetName) continue;
      ExcelPageSetup& page = sheet.PageSetup;
      for (const ExcelMerge& range : name.Ranges) {
        if (name.Code == 6) {
          page.PrintAreas.push_back(range);
        } else if (range.FirstColumn == 1 && range.LastColumn >= 256) {
          page.TitleFirstRow = range.FirstRow, page.TitleLastRow = range.LastRow;
        } else if (range.FirstRow == 1 && range.LastRow >= 65536) {
          page.TitleFirstColumn = range.FirstColumn, page.TitleLastColumn = range.LastColumn;
        }
      }
      page.Present = true;
    }
  }
}

// A text of the shared-string table written in several fonts: its
// characters and, from each run's first character on, the run's font.
struct BiffRichText {
  std::u16string Text;
  std::vector<std::pair<unsigned, unsigned>> Runs;  // first character, font
};

// The shared-string table from its SST record and the CONTINUE records
// after it (parts), for the fonts of its rich texts: a text whose
// characters go on in the next record starts there with its option byte
// again. The texts without runs stay empty.
std::vector<BiffRichText> ReadBiffRichTexts(const std::vector<std::string>& parts) {
  std::size_t part = 0, at = 8;
  const auto byte = [&](unsigned& value) {
    while (part < parts.size() && at >= parts[part].size()) ++part, at = 0;
    if (part >= parts.size()) return false;
    value = BiffByte(parts[part], at++);
    return true;
  };
  const auto word = [&](unsigned& value) {
    unsigned low = 0, high = 0;
    if (!byte(low) || !byte(high)) return false;
    value = low | high << 8;
    return true;
  };
  std::vector<BiffRichText> texts;
  const std::size_t count = parts.empty() ? 0 : BiffLong(parts[0], 4);
  for (std::size_t n = 0; n < count && texts.size() < kMaxExcelWorkbookCells; ++n) {
    unsigned length = 0, options = 0, runs = 0, extra = 0, extraLow = 0, extraHigh = 0;
    if (!word(length) || !byte(options)) break;
    if ((options & 0x08) && !word(runs)) break;
    if ((options & 0x04) && !(word(extraLow) && word(extraHigh))) break;
    extra = extraLow | extraHigh << 16;
    BiffRichText text;
    bool wide = options & 0x01, whole = true;
    for (unsigned i = 0; i < length && whole; ++i) {
      if (part < parts.size() && at >= parts[part].size()) {
        unsigned again = 0;
        ++part, at = 0;
        whole = byte(again);
        wide = again & 0x01;
      }
      unsigned low = 0, high = 0;
      whole = whole && byte(low) && (!wide || byte(high));
      text.Text += static_cast<char16_t>(low | high << 8);
    }
    for (unsigned i = 0; i < runs && whole; ++i) {
      unsigned first = 0, font = 0;
      whole = word(first) && word(font);
      text.Runs.emplace_back(first, font);
    }
    for (unsigned i = 0, skipped = 0; i < extra && whole; ++i) whole = byte(skipped);
    if (!whole) break;
    if (text.Runs.empty()) text.Text.clear();
    texts.push_back(std::move(text));
  }
  return texts;
}

class BiffLooks {
 public:
  BiffLooks(std::string stream, bool keepFormulas) : stream_(std::move(stream)), keepFormulas_(keepFormulas) {
    std::copy(std::begin(kExcelPalette), std::end(kExcelPalette), palette_.begin());
  }

  // False, with the sheets' pictures dropped, when the pictures pass what a
  // workbook may hold (passed says which bound).
  bool Read(std::vector<ExcelSheet>& sheets, ExcelPictureLimit& passed) {
    std::size_t at = 0;
    std::vector<std::pair<std::string, std::uint32_t>> offsets;
    std::vector<BiffSheetName> names;
    std::string drawingGroup;
    std::vector<std::string> sheetNames;
    std::vector<std::array<unsigned, 3>> references;  // book, first sheet, last sheet
    unsigned books = 0, ownBook = ~0u;
    unsigned previous = 0;
    std::vector<std::string> stringParts;
    for (BiffRecord record; Next(at, record) && record.Type != 0x000A; previous = record.Type) {
      const std::string& b = record.Body;
      // The shared strings, continued likewise.
      if (record.Type == 0x00FC || (record.Type == 0x003C && previous == 0x00FC)) {
        stringParts.push_back(b);
        record.Type = 0x00FC;
        continue;
      }
      // The workbook's images, continued in as many records as they need.
      if (record.Type == 0x00EB || (record.Type == 0x003C && previous == 0x00EB)) {
        drawingGroup += b;
        record.Type = 0x00EB;
        continue;
      }
      switch (record.Type) {
        case 0x0031: {  // FONT
          BiffFont font;
          font.Size = BiffWord(b, 0) / 20.0;
          font.Italic = BiffWord(b, 2) & 0x02;
          font.Strikeout = BiffWord(b, 2) & 0x08;
          font.Color = BiffWord(b, 4);
          font.Bold = BiffWord(b, 6) >= 700;
          font.Underline = BiffByte(b, 10) != 0;
          font.Name = BiffText(b, 14, false);
          fonts_.push_back(font);
          break;
        }
        case 0x041E: formats_[BiffWord(b, 0)] = Utf16ToUtf8(BiffText16(b, 2, true)); break;  // FORMAT
        case 0x00E0: xfs_.push_back(b); break;                                               // XF
        case 0x0092:                                                                         // PALETTE
          for (std::size_t i = 0; i < BiffWord(b, 0) && 8 + i < palette_.size(); ++i) {
            const std::size_t c = 2 + 4 * i;
            palette_[8 + i] =
                static_cast<int>(BiffByte(b, c) << 16 | BiffByte(b, c + 1) << 8 | BiffByte(b, c + 2));
          }
          break;
        case 0x0085:  // BOUNDSHEET
          offsets.emplace_back(BiffText(b, 6, false), BiffLong(b, 0));
          sheetNames.push_back(Utf16ToUtf8(BiffText16(b, 6, false)));
          break;
        case 0x01AE:  // SUPBOOK: the one of this workbook's own sheets is marked 0x0401
          if (b.size() == 4 && BiffWord(b, 2) == 0x0401) ownBook = books;
          ++books;
          break;
        case 0x0017:  // EXTERNSHEET: the sheets that 3-D references name
          for (std::size_t i = 0; i < BiffWord(b, 0) && 2 + 6 * i + 6 <= b.size(); ++i)
            references.push_back({BiffWord(b, 2 + 6 * i), BiffWord(b, 4 + 6 * i), BiffWord(b, 6 + 6 * i)});
          break;
        case 0x0018:  // NAME
          if (BiffSheetName name; ReadBiffSheetName(b, name)) names.push_back(std::move(name));
          break;
        default: break;
      }
    }
    images_ = ReadBiffImageStore(drawingGroup);
    richTexts_ = ReadBiffRichTexts(stringParts);
    for (const auto& [book, first, last] : references) {
      const bool own = book == ownBook && first < sheetNames.size() && last < sheetNames.size();
      referenced_.push_back(!own            ? std::string()
                            : first == last ? sheetNames[first]
                                            : sheetNames[first] + ":" + sheetNames[last]);
    }
    for (const auto& [name, offset] : offsets)
      for (ExcelSheet& sheet : sheets)
        if (sheet.Name == name) ReadSheet(offset, sheet);
    ApplyBiffSheetNames(names, offsets, sheets);
    passed = placedBytes_ > kMaxExcelWorkbookPictureBytes ? ExcelPictureLimit::Bytes
             : placed_ > kMaxExcelWorkbookPictures        ? ExcelPictureLimit::Count
                                                          : ExcelPictureLimit::None;
    if (passed == ExcelPictureLimit::None) return true;
    for (ExcelSheet& sheet : sheets) sheet.Pictures.clear();
    return false;
  }

 private:
  bool Next(std::size_t& at, BiffRecord& record) const {
    if (at + 4 > stream_.size()) return false;
    record.Type = BiffWord(stream_, at);
    const std::size_t length = BiffWord(stream_, at + 2);
    if (at + 4 + length > stream_.size()) return false;
    record.Body.assign(stream_, at + 4, length);
    at += 4 + length;
    return true;
  }

  int Colour(unsigned index) const { return index < palette_.size() ? palette_[index] : -1; }

  void ApplyFont(unsigned fontIndex, ExcelCellFormat& format) const {
    // The fourth font is never written: indexes above it count one less.
    const std::size_t font = fontIndex < 4 ? fontIndex : fontIndex - 1;
    if (font >= fonts_.size()) return;
    const BiffFont& f = fonts_[font];
    format.FontName = f.Name;
    format.FontSize = f.Size;
    format.Bold = f.Bold;
    format.Italic = f.Italic;
    format.Underline = f.Underline;
    format.Strikeout = f.Strikeout;
    format.FontColor = Colour(f.Color);
  }

  // The fonts of the runs of a shared string in several fonts into its
  // cell, each from the byte of the cell's Big5 text its run starts at.
  void ApplyRuns(ExcelSheet& sheet, unsigned row, unsigned column, std::size_t index) const {
    if (index >= richTexts_.size() || richTexts_[index].Runs.empty()) return;
    ExcelCell* cell = FindCell(sheet, row, column);
    if (!cell || cell->IsNumber) return;
    const BiffRichText& rich = richTexts_[index];
    cell->Runs.clear();
    for (const auto& [first, font] : rich.Runs) {
      ExcelTextRun run{
          Utf16ToBig5(rich.Text.substr(0, std::min<std::size_t>(first, rich.Text.size()))).size(),
          cell->Format};
      ApplyFont(font, run.Font);
      if (run.Start < cell->Text.size()) cell->Runs.push_back(std::move(run));
    }
  }

  ExcelCellFormat FormatOf(unsigned xfIndex) const {
    ExcelCellFormat format;
    if (xfIndex >= xfs_.size()) return format;
    const std::string& x = xfs_[xfIndex];
    ApplyFont(BiffWord(x, 0), format);
    const unsigned number = BiffWord(x, 2);
    if (const auto custom = formats_.find(number); custom != formats_.end() && number >= 164)
      format.NumberFormat = custom->second;
    else if (number < 164)
      format.NumberFormatId = static_cast<int>(number);
    const unsigned protection = BiffWord(x, 4);
    format.Unlocked = !(protection & 0x01);
    format.Hidden = protection & 0x02;
    static const char* const horizontals[] = {"",     "left",    "center",           "right",
                                              "fill", "justify", "centerContinuous", "distributed"};
    static const char* const verticals[] = {"top", "center", "", "justify", "distributed", "", "", ""};
    const unsigned align = BiffByte(x, 6);
    format.Horizontal = horizontals[align & 0x07];
    format.Wrap = align & 0x08;
    format.Vertical = verticals[(align >> 4) & 0x07];
    const unsigned rotation = BiffByte(x, 7);
    format.Rotation = rotation <= 180 ? static_cast<int>(rotation) : 0;
    format.Indent = static_cast<int>(BiffByte(x, 8) & 0x0F);
    format.ShrinkToFit = BiffByte(x, 8) & 0x10;
    static const char* const borders[] = {"",
                                          "thin",
                                          "medium",
                                          "dashed",
                                          "dotted",
                                          "thick",
                                          "double",
                                          "hair",
                                          "mediumDashed",
                                          "dashDot",
                                          "mediumDashDot",
                                          "dashDotDot",
                                          "mediumDashDotDot",
                                          "slantDashDot",
                                          "",
                                          ""};
    const std::uint32_t lines = BiffLong(x, 10), more = BiffLong(x, 14);
    format.BorderLeft = borders[lines & 0x0F];
    format.BorderRight = borders[(lines >> 4) & 0x0F];
    format.BorderTop = borders[(lines >> 8) & 0x0F];
    format.BorderBottom = borders[(lines >> 12) & 0x0F];
    if (!format.BorderLeft.empty()) format.BorderLeftColor = Colour((lines >> 16) & 0x7F);
    if (!format.BorderRight.empty()) format.BorderRightColor = Colour((lines >> 23) & 0x7F);
    if (!format.BorderTop.empty()) format.BorderTopColor = Colour(more & 0x7F);
    if (!format.BorderBottom.empty()) format.BorderBottomColor = Colour((more >> 7) & 0x7F);
    const unsigned pattern = (more >> 26) & 0x3F;
    if (pattern > 0 && pattern < std::size(kExcelPatternNames)) {
      format.Pattern = kExcelPatternNames[pattern];
      format.FillColor = Colour(BiffWord(x, 18) & 0x7F);
      format.BackColor = Colour((BiffWord(x, 18) >> 7) & 0x7F);
    }
    return format;
  }

  void Format(ExcelSheet& sheet, unsigned row, unsigned column, unsigned xf) {
    const int r = static_cast<int>(row) + 1, c = static_cast<int>(column) + 1;
    const auto line = sheet.Rows.find(r);
    const bool known = line != sheet.Rows.end() && line->second.count(c);
    // Formatted empty cells count against the workbook's bound as cells do.
    if (!known && ++cells_ > kMaxExcelWorkbookCells) return;
    sheet.Rows[r][c].Format = FormatOf(xf);
    sheet.LastRow = std::max(sheet.LastRow, r);
    sheet.LastColumn = std::max(sheet.LastColumn, c);
  }

  void ReadSheet(std::uint32_t offset, ExcelSheet& sheet) {
    std::string drawing;
    BiffSheetGrid grid;
    shared_.clear();
    sharing_.clear();
    ReadSheetRecords(offset, sheet, drawing, grid);
    // A cell of a shared formula names the first cell of the range, whose
    // SHRFMLA record comes after that cell's FORMULA record.
    for (const SharingCell& cell : sharing_)
      for (const SharedFormula& formula : shared_)
        if (formula.FirstRow == cell.FirstRow && formula.FirstColumn == cell.FirstColumn)
          if (ExcelCell* found = FindCell(sheet, cell.Row, cell.Column))
            found->Formula = BiffFormulaText(formula.Tokens, {referenced_, cell.Row, cell.Column});
    if (drawing.empty() || images_.empty()) return;
    ReadBiffSheetPictures(drawing, images_, grid, sheet.Pictures);
    for (const ExcelPicture& picture : sheet.Pictures) placedBytes_ += picture.Image.size();
    placed_ += sheet.Pictures.size();
  }

  static ExcelCell* FindCell(ExcelSheet& sheet, unsigned row, unsigned column) {
    const auto line = sheet.Rows.find(static_cast<int>(row) + 1);
    if (line == sheet.Rows.end()) return nullptr;
    const auto cell = line->second.find(static_cast<int>(column) + 1);
    return cell == line->second.end() ? nullptr : &cell->second;
  }

  // A FORMULA record's formula into its cell, with the value Excel last
  // computed: a number, or a text in the STRING record that follows. A
  // formula that cannot be written keeps that value alone.
  void ReadFormula(ExcelSheet& sheet, const std::string& b) {
    const unsigned row = BiffWord(b, 0), column = BiffWord(b, 2);
    ExcelCell* cell = FindCell(sheet, row, column);
    if (!cell || b.size() < 22) return;
    const std::string tokens = b.substr(22, BiffWord(b, 20));
    if (BiffWord(b, 12) != 0xFFFF) {
      cell->IsNumber = true;
      cell->Number = BiffDouble(b, 6);
      cell->Text.clear();
    } else if (BiffByte(b, 6) == 0) {
      cell->IsNumber = false;
      textResult_.emplace(row, column);
    } else if (BiffByte(b, 6) == 1) {
      cell->IsNumber = true;
      cell->Number = BiffByte(b, 8);
    } else {
      cell->IsNumber = false;
      cell->Text.clear();
    }
    // tExp: the formula is shared with the cells of a range (an array
    // formula or a table is kept as its value).
    if (!tokens.empty() && BiffByte(tokens, 0) == 0x01) {
      if (tokens.size() >= 5) sharing_.push_back({row, column, BiffWord(tokens, 1), BiffWord(tokens, 3)});
      return;
    }
    cell->Formula = BiffFormulaText(tokens, {referenced_, row, column});
  }

  // The sheet's records up to its end: the look into the sheet, its
  // drawing's records joined, and its columns' and rows' sizes in pixels.
  void ReadSheetRecords(std::uint32_t offset, ExcelSheet& sheet, std::string& drawing, BiffSheetGrid& grid) {
    std::size_t at = offset;
    int depth = 0;
    ExcelPageSetup& page = sheet.PageSetup;
    unsigned previous = 0;
    bool frozen = false;
    for (BiffRecord record; Next(at, record); previous = record.Type) {
      // The drawing comes in pieces between the records of its objects;
      // a piece too long for one record goes on in the next ones.
      if (depth == 1 && (record.Type == 0x00EC || (record.Type == 0x003C && previous == 0x00EC))) {
        drawing += record.Body;
        record.Type = 0x00EC;
        continue;
      }
      const std::string& b = record.Body;
      const unsigned row = BiffWord(b, 0), column = BiffWord(b, 2);
      // The runs of MULRK and MULBLANK end with their last column.
      const std::size_t runEnd = b.size() >= 2 ? b.size() - 2 : 0;
      switch (record.Type) {
        case 0x0809: ++depth; break;  // BOF, also of an embedded chart
        case 0x000A:
          if (--depth <= 0) return;
          break;
        case 0x0201:  // BLANK
        case 0x0203:  // NUMBER
        case 0x027E:  // RK
        case 0x00FD:  // LABELSST
          if (depth != 1) break;
          Format(sheet, row, column, BiffWord(b, 4));
          ApplyRuns(sheet, row, column, BiffLong(b, 6));
          break;
        case 0x0204:  // LABEL
        case 0x0205:  // BOOLERR
          if (depth == 1) Format(sheet, row, column, BiffWord(b, 4));
          break;
        case 0x0006:  // FORMULA
          if (depth != 1) break;
          Format(sheet, row, column, BiffWord(b, 4));
          if (keepFormulas_) ReadFormula(sheet, b);
          break;
        case 0x04BC:  // SHRFMLA: the tokens of cells that share one formula
          if (depth == 1 && b.size() >= 10)
            shared_.push_back({BiffWord(b, 0), BiffByte(b, 4), b.substr(10, BiffWord(b, 8))});
          break;
        case 0x0207:  // STRING: the text a formula gave, after its cell
          if (depth == 1 && previous == 0x0006 && textResult_)
            if (ExcelCell* cell = FindCell(sheet, textResult_->first, textResult_->second)) {
              cell->Text = BiffText(b, 0, true);
              cell->KeepAsText = true;
            }
          textResult_.reset();
          break;
        case 0x00BD:  // MULRK
          for (std::size_t i = 0; depth == 1 && 4 + 6 * i + 6 <= runEnd; ++i)
            Format(sheet, row, column + static_cast<unsigned>(i), BiffWord(b, 4 + 6 * i));
          break;
        case 0x00BE:  // MULBLANK
          for (std::size_t i = 0; depth == 1 && 4 + 2 * i + 2 <= runEnd; ++i)
            Format(sheet, row, column + static_cast<unsigned>(i), BiffWord(b, 4 + 2 * i));
          break;
        case 0x00E5:  // MERGEDCELLS
          for (std::size_t i = 0; depth == 1 && i < BiffWord(b, 0) && 2 + 8 * i + 8 <= b.size(); ++i) {
            const std::size_t m = 2 + 8 * i;
            sheet.Merges.push_back(
                {BiffWord(b, m) + 1, BiffWord(b, m + 4) + 1, BiffWord(b, m + 2) + 1, BiffWord(b, m + 6) + 1});
          }
          break;
        case 0x007D:  // COLINFO
          for (unsigned c = row; depth == 1 && c <= std::min(column, 255u); ++c) {
            sheet.ColumnWidths[static_cast<int>(c) + 1] = BiffWord(b, 4) / 256.0;
            if (BiffWord(b, 8) & 0x01) sheet.HiddenColumns.insert(static_cast<int>(c) + 1);
            // A format of the whole column beside the default one (15).
            if (const unsigned xf = BiffWord(b, 6); xf != kDefaultXF && xf < xfs_.size())
              sheet.ColumnFormats[static_cast<int>(c) + 1] = FormatOf(xf);
            // Widths count characters of seven pixels, the margins within.
            grid.ColumnPixels[static_cast<int>(c)] =
                (BiffWord(b, 8) & 0x01) ? 0 : static_cast<int>(std::lround(BiffWord(b, 4) * 7 / 256.0));
          }
          break;
        case 0x0055:  // DEFCOLWIDTH: characters without the margins, drawn in eights of pixels
          if (depth == 1) grid.DefaultColumnPixels = (BiffWord(b, 0) * 7 + 5 + 7) / 8 * 8;
          break;
        case 0x0225:  // DEFAULTROWHEIGHT, in twips
          if (depth == 1) grid.DefaultRowPixels = static_cast<int>(std::lround(BiffWord(b, 2) / 15.0));
          break;
        case 0x0208:  // ROW: a height of its own, a format of the whole row, hidden
          if (depth == 1 && (BiffWord(b, 12) & 0x40))
            sheet.RowHeights[static_cast<int>(row) + 1] = (BiffWord(b, 6) & 0x7FFF) / 20.0;
          if (const unsigned xf = BiffWord(b, 14) & 0x0FFF;
              depth == 1 && (BiffWord(b, 12) & 0x80) && xf != kDefaultXF && xf < xfs_.size())
            sheet.RowFormats[static_cast<int>(row) + 1] = FormatOf(xf);
          if (depth == 1 && (BiffWord(b, 12) & 0x20)) sheet.HiddenRows.insert(static_cast<int>(row) + 1);
          if (depth == 1)
            grid.RowPixels[static_cast<int>(row)] =
                (BiffWord(b, 12) & 0x20) ? 0
                                         : static_cast<int>(std::lround((BiffWord(b, 6) & 0x7FFF) / 15.0));
          break;
        case 0x00A1:  // SETUP
          if (depth != 1) break;
          page.Present = true;
          if (!(BiffWord(b, 10) & 0x04)) {
            page.PaperSize = BiffWord(b, 0);
            page.Landscape = !(BiffWord(b, 10) & 0x02);
            page.Scale = BiffWord(b, 2);
            page.PagesWide = BiffWord(b, 6);
            page.PagesTall = BiffWord(b, 8);
          }
          if (BiffWord(b, 10) & 0x80) page.FirstPageNumber = BiffWord(b, 4);
          page.AcrossThenDown = BiffWord(b, 10) & 0x01;
          page.Header = BiffDouble(b, 16);
          page.Footer = BiffDouble(b, 24);
          page.HasMargins = true;
          break;
        case 0x0026: page.Left = BiffDouble(b, 0), page.HasMargins = true; break;
        case 0x0027: page.Right = BiffDouble(b, 0), page.HasMargins = true; break;
        case 0x0028: page.Top = BiffDouble(b, 0), page.HasMargins = true; break;
        case 0x0029: page.Bottom = BiffDouble(b, 0), page.HasMargins = true; break;
        case 0x0014:
          if (!b.empty()) page.HeaderText = BiffText(b, 0, true);
          break;
        case 0x0015:
          if (!b.empty()) page.FooterText = BiffText(b, 0, true);
          break;
        case 0x0081:  // WSBOOL: printed to fit so many pages
          if (depth == 1) page.FitToPages = BiffWord(b, 0) & 0x0100;
          break;
        case 0x0083: page.CenterHorizontally = BiffWord(b, 0) != 0; break;
        case 0x0084: page.CenterVertically = BiffWord(b, 0) != 0; break;
        case 0x002A: page.Headings = BiffWord(b, 0) != 0; break;
        case 0x002B: page.Gridlines = BiffWord(b, 0) != 0; break;
        case 0x023E:  // WINDOW2: what the sheet shows
          if (depth != 1) break;
          sheet.View.HideGridlines = !(BiffWord(b, 0) & 0x0002);
          sheet.View.HideZeros = !(BiffWord(b, 0) & 0x0010);
          sheet.View.RightToLeft = BiffWord(b, 0) & 0x0040;
          frozen = BiffWord(b, 0) & 0x0008;
          break;
        case 0x00A0:  // SCL: the zoom as a fraction
          if (depth == 1 && BiffWord(b, 2) > 0) sheet.View.Zoom = BiffWord(b, 0) * 100 / BiffWord(b, 2);
          break;
        case 0x0041:  // PANE: the columns and rows frozen at the top left
          if (depth == 1 && frozen)
            sheet.View.FrozenColumns = BiffWord(b, 0), sheet.View.FrozenRows = BiffWord(b, 2);
          break;
        default: break;
      }
    }
  }

  struct SharedFormula {
    unsigned FirstRow = 0, FirstColumn = 0;
    std::string Tokens;
  };
  struct SharingCell {
    unsigned Row = 0, Column = 0, FirstRow = 0, FirstColumn = 0;
  };

  std::string stream_;
  bool keepFormulas_ = false;
  std::vector<std::string> referenced_;  // the sheet names of the EXTERNSHEET entries
  std::vector<SharedFormula> shared_;
  std::vector<SharingCell> sharing_;
  std::vector<BiffRichText> richTexts_;
  std::optional<std::pair<unsigned, unsigned>> textResult_;  // the cell whose text the next STRING holds
  std::vector<BiffFont> fonts_;
  std::map<unsigned, std::string> formats_;
  std::vector<std::string> xfs_;
  std::array<int, 64> palette_{};
  std::size_t cells_ = 0;
  std::vector<PictureBytes> images_;
  std::size_t placed_ = 0, placedBytes_ = 0;
};

}  // namespace

bool ReadLegacyExcelSheets(const std::string& path, std::vector<ExcelSheet>& sheets, std::string* why,
                           bool keepFormulas) {
  std::vector<XlsSheetCells> read;
  if (!ReadXlsWorkbookCells(path, read)) return false;
  sheets.clear();
  for (const XlsSheetCells& readSheet : read) {
    ExcelSheet sheet;
    sheet.Name = Utf8ToBig5(readSheet.Name);
    for (const XlsCell& readCell : readSheet.Cells) {
      ExcelCell cell;
      if (!LegacyCell(readCell, cell)) continue;
      const int r = static_cast<int>(readCell.Row) + 1, c = readCell.Column + 1;
      sheet.Rows[r][c] = std::move(cell);
      sheet.LastRow = std::max(sheet.LastRow, r);
      sheet.LastColumn = std::max(sheet.LastColumn, c);
    }
    sheets.push_back(std::move(sheet));
  }
  std::string bytes;
  if (ReadWholeFile(path, bytes))
    if (std::string stream = XlsWorkbookStream(bytes); !stream.empty()) {
      ExcelPictureLimit passed = ExcelPictureLimit::None;
      if (!BiffLooks(std::move(stream), keepFormulas).Read(sheets, passed)) {
        sheets.clear();
        if (why) *why = ExcelPictureLimitText(passed);
        return false;
      }
    }
  return true;
}

}  // namespace vyr
