// A work folder for the declaration data parameters dialog: the folder is
// main, master-form and data folder at once, the given role codes point at
// header entries from 20000 on, and the header table exists.
#pragma once

#include <initializer_list>
#include <string>

#include "../../common/WorkTables.h"
#include "common/Global.h"

namespace vyr::test {

inline void PrepareDeclParamsFolder(const std::string& folder, std::initializer_list<const char*> codes) {
  Global.DatabasePath = folder;
  Global.WorkDataPath = folder;
  Global.WorkMainPath = folder;
  Global.CanUpdate = true;
  Global.WorkFileSlots[0].ReadOnlySetting = false;
  int number = 20000;
  for (const char* code : codes) *Global.Roles.NumberRole(code) = number++;
  CreateEntry(folder);
}

}  // namespace vyr::test
