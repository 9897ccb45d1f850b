// The main menu as the window is built with it: every top-level menu,
// submenu, entry and separator in order, with its name, caption, shortcut and
// whether it starts hidden or disabled. Settings, tables and rights change
// these states later through MainWindowState.
#pragma once

#include <string_view>
#include <vector>

namespace vyr {

enum class MainMenuKind { Menu, Entry, Separator };

struct MainMenuItem {
  MainMenuKind Kind;
  // The menu or submenu holding it; empty for a top-level menu.
  std::string_view Parent;
  std::string_view Name;
  // UTF-8 caption as on the form; "&" marks the hot key.
  std::string_view Caption;
  std::string_view Shortcut;
  bool Hidden = false;
  bool Disabled = false;
  bool Checked = false;
};

// Every item in menu order; a parent is always listed before its children.
const std::vector<MainMenuItem>& MainMenuLayout();

// The suffix of the twin entries of the hidden second copy of the special
// data submenu ("ExportEDI304MenuItem" has the twin "ExportEDI304MenuItem_A").
inline constexpr std::string_view kSpecialTwinSuffix = "_A";

}  // namespace vyr
