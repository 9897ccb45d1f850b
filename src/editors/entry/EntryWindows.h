// The special input windows of header entries (//E<kind>): which window a
// kind opens, what it is handed and what is read back. The windows are the
// header editor's forms, reached through one hook.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

namespace formula {
struct FormulaLine;
}

// Modal results the windows give.
inline constexpr int kWindowOk = 1;
inline constexpr int kWindowCancel = 2;
inline constexpr int kWindowRetry = 4;
inline constexpr int kWindowYes = 6;

// What one window is handed: its form class, caption and settings.
struct EntryWindowRequest {
  std::string Form;                   // "TContainerFrm" ...
  std::string Caption;                // the window's own caption
  std::string Code;                   // the attached-document window's code ("X201_7")
  int Mode = 0;                       // its mode (1 to 3)
  int Width = 0;                      // its code width
  std::vector<std::string> Captions;  // further captions of that window
  std::string MessageKind;            // "NXEDI", "NX201" ...
  std::vector<int> Numbers;           // the quota window's three numbers
  bool PassesLines = true;            // false: the window gets no lines
  // The window shows "儲存並回原項次" (Yes): the header editor opened it on its
  // own and waits to go back to the line items.
  bool ReturnShown = false;
};

struct EntryWindowHooks {
  // Shows the window; lines (the entry's lines) and values (the seven special
  // declaration entries, or the code of the attached-document window) are
  // edited in place. Returns the modal result. Not installed: Cancel.
  std::function<int(const EntryWindowRequest& request, std::vector<std::string>& lines,
                    std::vector<std::string>& values)>
      InputWindow;
  // The block picker (TSelectBlockNameFrm, "選擇區塊名稱"): the name comes
  // in preselected and goes out chosen; false on cancel.
  std::function<bool(std::string& name)> PickBlockName;
};
template <>
HookSet<EntryWindowHooks>& HooksOf<EntryWindowHooks>();
const EntryWindowHooks& InstalledEntryWindowHooks();

// The //E command at s of the line: opens the window and leaves its lines as
// the entry's lines. True when the window closed with OK.
bool EntryWindowCommand(formula::FormulaLine& line, std::size_t s);

}  // namespace vyr
