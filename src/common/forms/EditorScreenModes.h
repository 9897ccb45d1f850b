// Screen modes of the editors that hold for the rest of the run once chosen,
// started from the settings when an editor first asks.
#pragma once

namespace vyr {

// Whether the line-item editor's grid screen shows its form list: at first
// the opposite of the setting EditBodyFullSize.
bool& BodyFormListShown();

// Forgets the modes chosen, so that the settings start them again.
void ForgetEditorScreenModes();

}  // namespace vyr
