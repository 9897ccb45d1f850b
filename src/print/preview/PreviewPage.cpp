/*
 * Loads one stored page of a form into a ShownPage and turns the page back into component lists
 * after editing. LoadShownPage sorts the rows of PrevTempView by type into texts, a background,
 * pictures and a description of the form. Some of what it sets belongs to the whole form and
 * outlasts a single page, so the same ShownPage is meant to be reused from page to page, starting
 * at page 1. The remaining functions are small calculations for page buttons, zoom and window
 * position.
 */
#include "print/preview/PreviewPage.h"

#include <algorithm>
#include <cmath>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// There is at least one part, even for empty text, and empty parts are kept: "a++b" gives "a", ""
// and "b". SplitBackgroundName depends on both.
std::vector<std::string> SplitAtPlus(const std::string& text) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '+')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

}  // namespace

// A file name may itself contain "+", so parts are joined until a picture exists. With
// "a+b.bmp++c.bmp" and an existing "a+b.bmp", the picture is "a+b.bmp", the empty part sets
// blankBacks and addPrintName is "c.bmp". Parts after that are ignored.
void SplitBackgroundName(const std::string& data, const PictureExists& exists, std::string& picture,
                         std::string& addPrintName, bool& blankBacks) {
  const std::vector<std::string> parts = SplitAtPlus(data);
  // Index of the first part not yet used for the picture's name.
  std::size_t next = 1;
  picture = parts[0];
  while (next < parts.size() && !(exists && exists(picture))) picture += "+" + parts[next++];
  if (!(exists && exists(picture)) && next == parts.size()) {
    // Nothing loads: the first part stays the picture (shown empty).
    picture = parts[0];
    // Going back to 1 lets the parts after the first still be read as the blank mark and the
    // additional name.
    next = 1;
  }
  blankBacks = false;
  addPrintName.clear();
  if (next < parts.size() && parts[next].empty()) {
    blankBacks = true;
    ++next;
  }
  if (next < parts.size()) addPrintName = parts[next];
}

// The text is changed only when the answer is true. It needs an origin starting with "I" and not
// ending in "L" or "W", and a text with a leading blank.
bool RightAlignItemText(const std::string& combineId, std::string& text) {
  if (combineId.empty() || combineId[0] != 'I' || text.empty() || text[0] != ' ') return false;
  const char code = combineId.back();
  if (code == 'L' || code == 'W') return false;
  text = TrimLeft(text);
  return true;
}

// With a single page all four flags are false.
PageNavigation NavigationFor(int currentPage, int pageCount) {
  PageNavigation nav;
  nav.Prior = nav.First = currentPage > 1;
  nav.Next = nav.Last = currentPage < pageCount;
  return nav;
}

// The clamp also brings in uneven values: 195 goes up to 200, not 205.
int NextZoom(int zoomPercent, bool up) { return std::clamp(zoomPercent + (up ? 10 : -10), 50, 200); }

// Undoes Zoomed only up to rounding: 33 at 50 percent shows as 17, which comes back as 34. The
// lower bound of 1 avoids dividing by zero.
int Unzoomed(int shown, int zoomPercent) {
  return static_cast<int>(std::lround(shown * 100.0 / std::max(zoomPercent, 1)));
}

int Zoomed(int length, int zoomPercent) {
  return static_cast<int>(std::lround(length * zoomPercent / 100.0));
}

// The page is emptied before the query, so a false result leaves it without texts or pictures. A
// page that has no rows still returns true.
bool LoadShownPage(const std::string& pageFolder, int dataFile, int form, int page, ShownPage& shown,
                   const PictureExists& exists) {
  shown.Texts.clear();
  shown.Pictures.clear();
  shown.HasBackground = false;
  shown.Background = {};
  shown.NextGroupNo = kModeFirstGroup;
  // Only the background of page 1 sets these two, so they are cleared there alone and stay in
  // force on later pages. Loading page 1 first is therefore required.
  if (page == 1) {
    shown.AddPrintName.clear();
    shown.BlankBacks = false;
  }
  Query rows(pageFolder);
  try {
    rows.SetSQL(
        "SELECT * FROM `PrevTempView` WHERE `DBDIndex` = :d AND `FormIndex` = :f AND `PageNo` = :p"
        " ORDER BY `VPos`, `HPos`, `Mode`, `Type`, `Seq`");
    rows.ParamByName("d").SetAsInteger(dataFile);
    rows.ParamByName("f").SetAsInteger(form);
    rows.ParamByName("p").SetAsInteger(page);
    rows.Open();
  } catch (const DbError&) {
    return false;
  }
  for (; !rows.Eof(); rows.Next()) {
    // The handler sits inside the loop so that one bad row does not end the page. A text is added
    // only after all its columns have been read, so no half-filled text remains.
    try {
      const std::string type = rows.FieldByName("Type").AsString();
      const std::string data = rows.FieldByName("Data").AsString();
      const std::string combine = rows.FieldByName("CombineID").AsString();
      const int mode = static_cast<int>(rows.FieldByName("Mode").AsInteger());
      const int top = static_cast<int>(rows.FieldByName("VPos").AsInteger());
      const int left = static_cast<int>(rows.FieldByName("HPos").AsInteger());
      const int width = static_cast<int>(rows.FieldByName("Width").AsInteger());
      const int height = static_cast<int>(rows.FieldByName("Height").AsInteger());
      if (type == "A" || type == "_" || type == "v") {
        PageText text;
        text.Type = type;
        text.GroupNo = mode;
        text.Text = data;
        text.Top = top;
        text.Left = left;
        text.Width = width;
        text.Height = height;
        text.Font.Name = rows.FieldByName("FontName").AsString();
        text.Font.Size = static_cast<double>(rows.FieldByName("FontSize").AsInteger());
        text.Font.Color = static_cast<int>(rows.FieldByName("FontColor").AsInteger());
        ApplyFontStyleBits(static_cast<int>(rows.FieldByName("FontStyle").AsInteger()), text.Font);
        text.CombineID = combine;
        text.IsItemRow = !combine.empty() && combine[0] == 'I';
        // The stripping works on a scratch copy. The stored text keeps its leading blanks, and
        // only the flag records that it is to be right-aligned.
        std::string shownText = data;
        text.RightAligned = RightAlignItemText(combine, shownText);
        // Keeps the next free number above every group seen: after a text with group 7, the next
        // new group is at least 8.
        if (mode >= shown.NextGroupNo) shown.NextGroupNo = mode + 1;
        shown.Texts.push_back(std::move(text));
      } else if (type == "B" && combine == "Background") {
        shown.HasBackground = true;
        shown.Background = {data, left, top, width, height};
        if (page == 1) {
          // Replaces the file name set just above with the part that names the picture; on other
          // pages the whole data text stays as the name.
          SplitBackgroundName(data, exists, shown.Background.FileName, shown.AddPrintName, shown.BlankBacks);
        }
      } else if (type == "B") {
        shown.Pictures.push_back({data, true, top, left, width, height});
      } else {
        // Any type not matched above is taken as the description row, whose position columns carry
        // other values.
        shown.HasDescription = true;
        shown.Landscape = type == "H";
        shown.Width = width;
        shown.Height = height;
        shown.FormDesc = data;
        // The page count is the difference of two columns: an HPos of 7 and a VPos of 4 mean 3
        // pages.
        shown.PageCount =
            static_cast<int>(rows.FieldByName("HPos").AsInteger() - rows.FieldByName("VPos").AsInteger());
        shown.FontName = rows.FieldByName("FontName").AsString();
        shown.FontSize = static_cast<int>(rows.FieldByName("FontSize").AsInteger());
        shown.FixHeight = static_cast<int>(rows.FieldByName("FixHeight").AsInteger());
        // The description row keeps the body area in its font columns.
        shown.BodyTop = static_cast<int>(rows.FieldByName("FontColor").AsInteger());
        shown.BodyBottom = static_cast<int>(rows.FieldByName("FontStyle").AsInteger());
      }
    } catch (const DbError&) {
      // A row that cannot be read is left out of the page.
    }
  }
  return true;
}

std::vector<TextComponent> TextComponentsOf(const ShownPage& page) {
  std::vector<TextComponent> texts;
  for (const PageText& text : page.Texts) {
    // ChangePageText removes underline rows by hiding them, and this test is what keeps them out
    // of the result.
    if (!text.Visible) continue;
    TextComponent component;
    component.Type = text.Type;
    component.Mode = text.GroupNo;
    component.Text = text.Text;
    component.Top = text.Top;
    component.Left = text.Left;
    component.Font = text.Font;
    component.CombineID = text.CombineID;
    texts.push_back(std::move(component));
  }
  return texts;
}

std::vector<PictureComponent> PictureComponentsOf(const ShownPage& page) {
  std::vector<PictureComponent> pictures;
  for (const PagePicture& picture : page.Pictures) {
    if (!picture.Visible) continue;
    // The values are matched by position, and height comes before width here, unlike in the
    // picture list that LoadShownPage fills.
    pictures.push_back({picture.FileName, picture.Top, picture.Left, picture.Height, picture.Width, true});
  }
  return pictures;
}

// The window sits against the right edge of the screen: paper 900 wide on a screen of 1024 gives a
// width of 936 and a left of 88. On a screen of 800 the width is held to 700 and the left is 100.
WindowPlace BesideLayoutAdjuster(int paperWidth, int screenWidth, int adjusterHeight) {
  WindowPlace place;
  place.Width = paperWidth + 36;
  if (screenWidth <= 800) place.Width = std::min(place.Width, 700);
  // Never wider than the screen, so that no part stands off its left edge.
  place.Width = std::min(place.Width, std::max(screenWidth, 1));
  place.Height = adjusterHeight;
  place.Left = screenWidth - place.Width;
  return place;
}

}  // namespace vyr
