// Windows of the header/footer editor's menus that come with other work:
// each installed on its own; until then its menu entry shows greyed.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

struct EntryMenuHooks {
  // The clearance-status and manifest query of the data file, given its
  // path and the values of header entries 16005 and 16009.
  std::function<void(const std::string& dataFile, const std::string& entry16005,
                     const std::string& entry16009)>
      ManifestQuery;
  // The window that suspends formulas of the data file; true after OK.
  std::function<bool()> StopFormulas;
};
template <>
HookSet<EntryMenuHooks>& HooksOf<EntryMenuHooks>();
const EntryMenuHooks& InstalledEntryMenuHooks();

// Whether the form list of the header/footer editor is shown; F7 toggles
// it for the rest of the program run.
bool& EntryFormListShown();

// The order of the editor's entry list for the rest of the program run:
// by name, or in the form's own order with or without ordering by number.
struct EntryListOrder {
  bool ByName = false;
  bool ByNumber = false;
};
EntryListOrder& EntryQueryOrder();

// The editor's caption with the form list shown (bracketed part removed) or
// hidden: its first 14 bytes (a Chinese character kept whole), " [" form
// number, a blank, the form name "]" and the rest of the caption.
std::string FormListCaption(const std::string& caption, bool listShown, int formNo,
                            const std::string& formName);

}  // namespace vyr
