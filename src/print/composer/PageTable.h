// The page table PrevTempView: every printed item of every composed page, and
// one description row per page, as rows of one table in the page folder. The
// layouts append rows; the preview, printing and every export read them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/TextMeasurer.h"

namespace vyr {

class Database;
class RowAppender;

// Font style bits of a row's FontStyle.
inline constexpr int kStyleBold = 1;
inline constexpr int kStyleItalic = 2;
inline constexpr int kStyleUnderline = 4;
inline constexpr int kStyleStrikeOut = 8;

// Row modes: the page description row, text, picture; 4 and up number the
// groups of an underlined text with its underline rows.
inline constexpr int kModePageDesc = 1;
inline constexpr int kModeText = 2;
inline constexpr int kModePicture = 3;
inline constexpr int kModeFirstGroup = 4;

// The description row of a page: its frame and the form it belongs to.
struct PageDescription {
  bool Landscape = false;
  int Width = 0, Height = 0;  // paper, pixels
  int FixHeight = 0;          // the form's line height, pixels (0: none)
  int BodyTop = 0, BodyBottom = 0;
  std::string FormDesc;
  std::string FontName;
  int FontSize = 0;
};

// What the preview shows of an edited page, written back in place of the
// page's rows.
struct TextComponent {
  std::string Type = "A";
  int Mode = kModeText;
  std::string Text;
  int Top = 0, Left = 0;
  FontSpec Font;
  std::string CombineID;
  bool Visible = true;
};
struct PictureComponent {
  std::string FileName;
  int Top = 0, Left = 0, Height = 0, Width = 0;
  bool Visible = true;
};

int FontStyleBits(const FontSpec& font);
void ApplyFontStyleBits(int bits, FontSpec& font);

class PageTable {
 public:
  explicit PageTable(TextMeasurer& measurer);
  ~PageTable();

  // The page folder; the table and the barcode pictures live there.
  void SetFolder(const std::string& folder) { folder_ = folder; }
  const std::string& Folder() const { return folder_; }

  // Replaces the table with an empty one (emptied when it cannot be made
  // anew), opens it exclusively and restarts the barcode count. The width of
  // Data is the setting MaxPreviewData (160 when not above 0). A failure of
  // both raises the database error.
  void Create();
  bool IsOpen() const;
  void Close();
  void Open();

  // Where new rows go. While the shown page is edited, text and picture
  // rows go to the shown page's indexes instead (SetEditedPage).
  int DataFileIndex = 0;
  int FormIndex = 0;
  int PageNo = 1;
  std::string CombineMark;
  FontSpec Font;  // the form's default font until a layout sets one

  // Appends rows. A row whose key is taken is tried again with the next Seq
  // up to 9 and then dropped; any other database error is raised. An image
  // row with a blank file name is not written.
  void InsertPageDescRow(const PageDescription& page);
  void InsertTextRow(const std::string& type, int mode, const std::string& text, int vPos, int hPos);
  void InsertImageRow(int hPos, int vPos, const std::string& fileName, int height, int width);

  // Text measured in the current font, whole pixels.
  int TextWidthPx(const std::string& text);
  int TextHeightPx();

  // Sets the underline bit of each text row that an underline row of
  // underscores covers exactly (same page, place, size and origin, as many
  // bytes), and deletes that underline row.
  void MergeUnderlineRows();

  // Replaces the rows of one page, but its description row and background
  // picture, with the components shown.
  void SavePageComponents(int dataFileIndex, int formIndex, int pageNo,
                          const std::vector<TextComponent>& texts,
                          const std::vector<PictureComponent>& pictures);

  // The next barcode picture's file name in the page folder, counted.
  std::string NextBarcodeFile();
  int BarcodeCount() const { return barcodes_; }

  // Closes and deletes the table and the barcode pictures made; errors are
  // not reported.
  void Remove();

 private:
  // The columns a row is written through, in the order of kPageColumns.
  enum Column {
    kDBDIndex,
    kFormIndex,
    kPageNo,
    kVPos,
    kHPos,
    kMode,
    kType,
    kSeq,
    kWidth,
    kHeight,
    kData,
    kFontName,
    kFontSize,
    kFontStyle,
    kFontColor,
    kCombineID,
    kFixHeight,
  };
  // Starts the transaction of the rows unless it runs.
  void StartRowTransaction();
  // Starts a row: opens the table when closed and empties the row.
  RowAppender& BeginRow();
  // Writes the row begun, trying the next Seq while its key is taken.
  void WriteRow();
  // The key fields but Seq of a new row on the current page.
  void SetPlace(int vPos, int hPos, int mode, const std::string& type);

  TextMeasurer& measurer_;
  std::string folder_;
  // The rows go in through one prepared insert while the table is open.
  std::unique_ptr<RowAppender> rows_;
  // The page folder's database while the table is open, holding the
  // transaction of its rows.
  std::shared_ptr<Database> database_;
  int barcodes_ = 0;
  // False while the table is known to hold no underline rows ("_" or "v"):
  // from Create until the first one is written. A table found in the page
  // folder may hold some.
  bool underlineRows_ = true;
};

}  // namespace vyr
