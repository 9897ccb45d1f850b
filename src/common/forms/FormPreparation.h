// What preparing a form does to each kind of control: the user's colour
// scheme, the display font that replaces the screen fonts, the text Booleans
// of data-aware check boxes in the shared (SQL server) mode and the mainland
// wording outside Taiwan. The front end walks its controls and asks here.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// The kinds of controls form preparation tells apart. A control counts as the
// first kind in this list it is; kinds it does not name are Other.
enum class FormControlKind {
  Other,
  Edit,
  DataEdit,
  Memo,
  DataMemo,
  ComboBox,
  DataComboBox,
  ListBox,
  CheckListBox,
  Label,
  Button,
  BitmapButton,
  SpeedButton,
  CheckBox,
  DataCheckBox,
  RadioButton,
  RadioGroup,
  GroupBox,
  Panel,
  PageControl,
  TabSheet,
  TreeView,
  ColourButton,
  ProgramDBGrid,  // the program's own DB grid class TDBGrid
  OtherDBGrid,
  MKGrid,
  StringGrid,
  DataControlGrid,
  MenuItem,
  ToolButton,
  DBNavigator,
  FileDialog,
};

struct PrepareFormOptions {
  bool Colourise = true;
  bool ColourPanels = true;
  bool SetFonts = true;
};

// A platform colour number (0x00BBGGRR); kNoColour leaves the colour as designed.
inline constexpr int kNoColour = -1;
inline constexpr int kBlackColour = 0x000000;

struct ControlColours {
  int Colour = kNoColour;
  int FixedColour = kNoColour;  // title cells of grids
  int FontColour = kNoColour;
};

// The colours of the user's scheme for a control (colourPanels: panels take
// the panel colour too).
ControlColours ControlColoursFor(FormControlKind kind, bool colourPanels);

// Character set 136: Big5, the traditional Chinese font character set.
inline constexpr int kBig5Charset = 136;

// Whether the screen fonts are replaced: the form asks for it and the user's
// setting SetDisplayDefaultFont is on.
bool ReplacesFonts(const PrepareFormOptions& options);
// Whether the control's font is one that the display font replaces.
bool HasReplaceableFont(FormControlKind kind);
// The font name a font takes when fonts are replaced: its own name, except
// for the screen fonts Fixedsys, MS Sans Serif, 細明體 and 新細明體 (and for grid
// columns every name), which take DisplayDefaultFont, or Fixedsys when that
// setting is empty.
std::string ReplacementFontName(std::string_view fontName, bool gridColumn = false);

// In the shared mode Booleans are "T"/"F" texts: data-aware check boxes take
// these checked and unchecked values.
bool UsesTextBooleans();
inline constexpr const char* kTextTrueValues = "True;T";
inline constexpr const char* kTextFalseValues = "False;F";

// Whether the wording step runs: in every locale but Taiwan's ("886").
bool LocalizesForms();

// What the wording step does to a control.
struct WordingAction {
  bool SetCharset = false;    // its font gets the Big5 character set
  bool Caption = false;       // caption localised
  bool Hint = false;          // hint localised
  bool Items = false;         // list items (and a radio group's items)
  bool ColumnTitles = false;  // grid column titles, and the grid font's character set
  bool ButtonHints = false;   // navigator button hints
  bool DialogTexts = false;   // file dialog: title, filter and file name
  bool Nodes = false;         // tree nodes
};
WordingAction WordingActionFor(FormControlKind kind);

// A text that a form shows (UTF-8) in the user's wording: in mainland mode
// with mainland terms and simplified characters, elsewhere unchanged.
std::string LocalizeShownText(std::string_view utf8);

}  // namespace vyr
