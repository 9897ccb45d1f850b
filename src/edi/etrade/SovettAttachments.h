// The extra files that go with a Sovett loading order: chosen by the user,
// copied beside the order's XML under numbered names, and remembered in the
// data file's header (one path a line) for the next send.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The header field that keeps the chosen paths.
inline constexpr int kAttachedFilesField = 21604;

// The remembered paths of the data file in workFolder whose files exist and
// are not among listed, in their order.
std::vector<std::string> LoadAttachedFiles(const std::string& workFolder,
                                           const std::vector<std::string>& listed);

// Copies each extra entry (from the third; the first two are the XML and
// its PDF) into the XML's folder as the XML's name + "_" + two-digit number
// (01 for the third) + the file's extension, replaces the entry by its copy
// and remembers the chosen paths in the header. False at the first copy
// that fails, its path in failed; nothing is remembered then.
bool CopyAttachedFiles(const std::string& workFolder, std::vector<std::string>& entries, std::string& failed);

}  // namespace vyr
