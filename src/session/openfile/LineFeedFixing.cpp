#include "session/openfile/LineFeedFixing.h"

#include "common/files/TextFiles.h"
#include "platform/system/AtomicFile.h"

namespace vyr {

bool LoadTextFixingLineFeeds(const std::string& file, std::vector<std::string>& lines) {
  lines.clear();
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) return false;
  bool changed = false;
  // LF and CR are below 0x40 and never the second byte of a Big5 character.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      bytes[i] = '\x1B';
      changed = true;
    }
  }
  if (changed && !WriteFileAtomically(file, bytes).Ok) return false;
  lines = SplitTextLines(bytes);
  return true;
}

}  // namespace vyr
