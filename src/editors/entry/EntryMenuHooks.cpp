/*
 * Keeps the editor's run-long settings and window hooks in function-local statics, created on
 * first call and handed out by reference, and builds the caption that tells whether the form list
 * is shown.
 */
#include "editors/entry/EntryMenuHooks.h"

#include "platform/text/Big5.h"

namespace vyr {

template <>
HookSet<EntryMenuHooks>& HooksOf<EntryMenuHooks>() {
  static HookSet<EntryMenuHooks> hooks;
  return hooks;
}

const EntryMenuHooks& InstalledEntryMenuHooks() { return HooksOf<EntryMenuHooks>().Installed(); }

EntryListOrder& EntryQueryOrder() {
  static EntryListOrder order;
  return order;
}

bool& EntryFormListShown() {
  static bool shown = true;
  return shown;
}

std::string FormListCaption(const std::string& caption, bool listShown, int formNo,
                            const std::string& formName) {
  std::string plain = caption;
  const std::size_t open = Big5Find(plain, "[");
  if (open != std::string::npos) {
    const std::size_t close = Big5Find(plain, "]", open);
    if (close != std::string::npos) {
      // The byte before "[" goes too, being the blank put there when the list is hidden: "Edit [3
      // Sea] A" becomes "Edit A".
      const std::size_t from = open > 0 ? open - 1 : open;
      plain.erase(from, close + 1 - from);
    }
  }
  if (listShown) return plain;
  const std::string head(Big5SafeHead(plain, 14));
  return head + " [" + std::to_string(formNo) + " " + formName + "]" + plain.substr(head.size());
}

}  // namespace vyr
