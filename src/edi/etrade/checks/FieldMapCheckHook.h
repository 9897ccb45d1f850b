// The field-map check of single keys as the sender's checks reach it: the
// key's mode read from XNoMap2 and the key checked against the open data
// file in the work folders of the program.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;

// The program's own value services: the main database's code tables, the
// work folder's send and the master form's number switch (FI54).
bool CheckFieldOfOpenFile(const std::string& key, bool strict, CheckMemo& memo);

// Installs CheckFieldOfOpenFile as ETradeCheckHooks::CheckField.
void InstallFieldMapCheck();

}  // namespace vyr
