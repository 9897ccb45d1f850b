/*
 * Decides for each kind of control what form preparation changes, without touching a control:
 * colours, flags and texts are returned for the caller to apply. The user's settings are read from
 * Global at each call, so a changed setting takes effect with the next one. For fonts,
 * ReplacesFonts answers for the form, HasReplaceableFont for the control, and ReplacementFontName
 * then gives the name. Kinds that a switch does not list get the defaults, which change nothing.
 */
#include "common/forms/FormPreparation.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

ControlColours ControlColoursFor(FormControlKind kind, bool colourPanels) {
  using K = FormControlKind;
  ControlColours colours;
  switch (kind) {
    case K::Edit:
    case K::DataEdit:
    case K::DataMemo:
    case K::DataComboBox:
    case K::ListBox:
    case K::CheckListBox:
    case K::Memo:
    case K::ComboBox: colours.Colour = Global.SysEditColor; break;
    case K::BitmapButton:
    // Buttons get black text whatever the scheme, and their background stays as designed.
    case K::SpeedButton: colours.FontColour = kBlackColour; break;
    case K::ProgramDBGrid:
    case K::OtherDBGrid:
    case K::MKGrid:
    case K::StringGrid:
      colours.Colour = Global.SysEditColor;
      colours.FixedColour = Global.SysGridTitleColor;
      break;
    case K::DataControlGrid: colours.Colour = Global.SysPanelColor; break;
    case K::Panel:
      // Only plain panels depend on colourPanels; a DataControlGrid takes the panel colour in
      // either case.
      if (colourPanels) colours.Colour = Global.SysPanelColor;
      break;
    default: break;
  }
  return colours;
}

bool ReplacesFonts(const PrepareFormOptions& options) {
  return options.SetFonts && Global.SetDisplayDefaultFont;
}

bool HasReplaceableFont(FormControlKind kind) {
  using K = FormControlKind;
  switch (kind) {
    case K::Label:
    case K::Button:
    case K::Panel:
    case K::SpeedButton:
    case K::BitmapButton:
    case K::CheckBox:
    case K::DataCheckBox:
    case K::RadioButton:
    case K::PageControl:
    case K::TabSheet:
    case K::ComboBox:
    case K::DataComboBox:
    case K::ColourButton:
    case K::TreeView:
    case K::RadioGroup:
    case K::GroupBox:
    case K::ListBox:
    case K::CheckListBox:
    case K::Edit:
    case K::DataEdit:
    case K::Memo:
    case K::DataMemo:
    case K::MKGrid:
    case K::ProgramDBGrid: return true;
    // OtherDBGrid, StringGrid and DataControlGrid end here: they take the scheme's colours but
    // keep their fonts.
    default: return false;
  }
}

std::string ReplacementFontName(std::string_view fontName, bool gridColumn) {
  static const std::string kScreenFonts[] = {"Fixedsys", "MS Sans Serif", "細明體"_b5, "新細明體"_b5};
  bool screenFont = gridColumn;
  // The comparison is exact, including case, and the Chinese names are Big5 bytes, so fontName has
  // to come in Big5 to match them. A grid column starts as true and is replaced under any name.
  for (const std::string& name : kScreenFonts) screenFont = screenFont || fontName == name;
  if (!screenFont) return std::string(fontName);
  // With an empty setting "MS Sans Serif" becomes "Fixedsys", while "Arial" was already returned
  // unchanged above, unless it is a grid column's font.
  return Global.DisplayDefaultFont.empty() ? std::string("Fixedsys") : Global.DisplayDefaultFont;
}

bool UsesTextBooleans() { return Global.DatabaseMode != 2; }

bool LocalizesForms() { return Global.LocaleCountryCode != "886"; }

WordingAction WordingActionFor(FormControlKind kind) {
  using K = FormControlKind;
  WordingAction action;
  switch (kind) {
    case K::Label:
    case K::BitmapButton:
    case K::Button:
    case K::Panel:
    case K::SpeedButton:
    case K::CheckBox:
    case K::DataCheckBox:
    case K::RadioButton:
    case K::TabSheet: action.SetCharset = action.Caption = action.Hint = true; break;
    case K::MenuItem:
    // Menu items and tool buttons get new texts but no character set.
    case K::ToolButton: action.Caption = action.Hint = true; break;
    case K::MKGrid:
    // SetCharset stays false for these grids, because ColumnTitles already covers the grid font's
    // character set.
    case K::ProgramDBGrid: action.ColumnTitles = true; break;
    case K::DBNavigator: action.ButtonHints = true; break;
    case K::ComboBox:
    case K::DataComboBox:
    case K::CheckListBox:
    case K::ListBox: action.SetCharset = action.Items = true; break;
    case K::FileDialog: action.DialogTexts = true; break;
    case K::ColourButton:
    case K::GroupBox: action.SetCharset = action.Caption = true; break;
    case K::TreeView: action.SetCharset = action.Nodes = true; break;
    case K::RadioGroup: action.SetCharset = action.Caption = action.Items = true; break;
    default: break;
  }
  return action;
}

std::string LocalizeShownText(std::string_view utf8) {
  if (!IsMainlandMode()) return std::string(utf8);
  // The wording is replaced in Big5 text and the characters are converted in UTF-8 text, hence the
  // conversion there and back between the two steps.
  return ToMainlandText(Big5ToUtf8(LocalizeWording(Utf8ToBig5(utf8))));
}

}  // namespace vyr
