// The windows the single-window sender's template and partner messages use:
// their builders, and the comparison of a re-issued certificate with its
// earlier application.
#pragma once

namespace vyr {

void InstallTemplateMessageWindows();

}  // namespace vyr
