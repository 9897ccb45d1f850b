// The installed system clipboard.
#include "platform/interaction/SystemClipboard.h"

namespace vyr {

namespace {

std::shared_ptr<SystemClipboard>& InstalledClipboard() {
  static std::shared_ptr<SystemClipboard> clipboard = std::make_shared<MemoryClipboard>();
  return clipboard;
}

}  // namespace

SystemClipboard& CurrentClipboard() { return *InstalledClipboard(); }

// Replacing null here lets CurrentClipboard dereference without a check. A reference obtained from
// it earlier can dangle once the old clipboard loses its last owner.
void InstallClipboard(std::shared_ptr<SystemClipboard> clipboard) {
  InstalledClipboard() = clipboard ? std::move(clipboard) : std::make_shared<MemoryClipboard>();
}

}  // namespace vyr
