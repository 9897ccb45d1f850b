// The hub's table-file transfer (轉檔): dBase files into tables in the local
// mode, Paradox or dBase files into the server database otherwise.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace vyr {

// Shows the transfer form of the current database mode. The caller closes
// any table it shows before and reopens it after, since a transfer may
// overwrite it. Fills createdTables with the tables made; true when the user
// ran the transfer with OK and the transfer option checked, so that the
// caller registers them.
bool ShowTableFileTransfer(QWidget* parent, std::vector<std::string>& createdTables);

}  // namespace vyr
