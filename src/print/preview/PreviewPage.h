// The page shown in the preview, read from the page table: its size, page
// count and default font from the description row, its texts and pictures
// as components, its background picture and the back-side picture named
// with it. The components carry their page positions at 100 %; the window
// scales them for the screen, so that edits are written back unscaled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/composer/PageTable.h"

namespace vyr {

// A text of the page with its row's place and look.
struct PageText {
  std::string Type = "A";  // "A" text, "_" underline text, "v" underline characters
  int GroupNo = kModeText;
  std::string Text;
  int Top = 0, Left = 0, Width = 0, Height = 0;
  FontSpec Font;
  std::string CombineID;
  bool IsItemRow = false;
  // A line-item value shown without its leading blanks, keeping the right
  // edge the padded text had.
  bool RightAligned = false;
  bool Visible = true;
  bool Selected = false;
};

struct PagePicture {
  std::string FileName;
  bool Transparent = true;
  int Top = 0, Left = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool Selected = false;
};

struct PageBackground {
  std::string FileName;
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct ShownPage {
  bool HasDescription = false;
  bool Landscape = false;
  int Width = 0, Height = 0;
  int PageCount = 1;
  std::string FormDesc;
  std::string FontName;
  int FontSize = 0;
  int FixHeight = 0;
  int BodyTop = 0, BodyBottom = 0;
  std::vector<PageText> Texts;
  std::vector<PagePicture> Pictures;
  bool HasBackground = false;
  PageBackground Background;
  // The back-side ("加印") picture named on page 1, and whether a blank sheet
  // goes behind every later page.
  std::string AddPrintName;
  bool BlankBacks = false;
  // The next free underline group number.
  int NextGroupNo = kModeFirstGroup;
};

// Where the preview stands beside the layout adjuster: at the right edge of
// the screen, as wide as the paper and its frame (at most 700 on a screen
// of 800 pixels or less, never wider than the screen), as high as the
// adjuster, at the top.
struct WindowPlace {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
WindowPlace BesideLayoutAdjuster(int paperWidth, int screenWidth, int adjusterHeight);

// Whether a picture file can be loaded.
using PictureExists = std::function<bool(const std::string&)>;

// Reads page `page` of data file d and form f from the page table of the
// folder, in key order. A page without a description row keeps the size,
// page count and font the ShownPage had. Rows that cannot be read are left
// out. False when the table cannot be read.
bool LoadShownPage(const std::string& pageFolder, int dataFile, int form, int page, ShownPage& shown,
                   const PictureExists& exists);

// The background row's text on page 1: the picture before the first "+",
// then the back-side picture; a doubled "+" asks for blank backs. When the
// picture does not load, the next part is joined to its name with "+" and
// tried again (a name may hold a "+").
void SplitBackgroundName(const std::string& data, const PictureExists& exists, std::string& picture,
                         std::string& addPrintName, bool& blankBacks);

// A line-item value ("I" origin) whose text begins with a blank and whose
// alignment code (the last character of the origin) is not "L" nor "W" is
// right-aligned: true, and the text loses its leading blanks.
bool RightAlignItemText(const std::string& combineId, std::string& text);

// The navigation buttons' states for a page of a form.
struct PageNavigation {
  bool First = false, Prior = false, Next = false, Last = false;
};
PageNavigation NavigationFor(int currentPage, int pageCount);

// The zoom after a Ctrl + wheel step: 10 % up to 200 or down to 50.
int NextZoom(int zoomPercent, bool up);
// A length shown at zoom back at 100 %, and the other way.
int Unzoomed(int shown, int zoomPercent);
int Zoomed(int length, int zoomPercent);

// The components to write back with SavePageComponents: shown texts with
// their fonts and pictures, at 100 %.
std::vector<TextComponent> TextComponentsOf(const ShownPage& page);
std::vector<PictureComponent> PictureComponentsOf(const ShownPage& page);

}  // namespace vyr
