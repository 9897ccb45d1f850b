/*
 * Holds one optional flag for the whole run, filled from the settings on the first request after
 * start or reset.
 */
#include "common/forms/EditorScreenModes.h"

#include <optional>

#include "common/Global.h"

namespace vyr {

namespace {

std::optional<bool>& BodyFormListState() {
  static std::optional<bool> shown;
  return shown;
}

}  // namespace

bool& BodyFormListShown() {
  std::optional<bool>& shown = BodyFormListState();
  if (!shown) shown = !Global.Settings.On("EditBodyFullSize");
  // Callers change the mode by assigning through this reference; fetch it anew after
  // ForgetEditorScreenModes, which destroys the value.
  return *shown;
}

void ForgetEditorScreenModes() { BodyFormListState().reset(); }

}  // namespace vyr
