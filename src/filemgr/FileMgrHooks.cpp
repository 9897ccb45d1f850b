/*
 * Supplies the default hooks, so the commands can run without an installed front end.
 */
#include "filemgr/FileMgrHooks.h"

namespace vyr {

template <>
HookSet<FileMgrHooks>& HooksOf<FileMgrHooks>() {
  // Initialised by position, so the order must match the fields of FileMgrHooks. BatchPrintForms
  // is the nullptr entry, and callers must test it before calling.
  static HookSet<FileMgrHooks> hooks(FileMgrHooks{
      [](const OpenDialogRequest&, int&) { return std::vector<std::string>(); },
      [](const std::string&, const std::string&) { return std::string(); },
      [](const std::string&, const std::string&, std::string&) { return false; },
      [](DataSet&) { return DataFileSearchHit(); },
      [](DataSet&, const std::string&, std::string&) { return false; },
      [](const std::vector<std::string>&) { return std::string(); },
      [](const std::string&) { return false; },
      [] {},
      nullptr,
      [](const std::string&, const std::vector<std::string>&) { return false; },
  });
  return hooks;
}

const FileMgrHooks& InstalledFileMgrHooks() { return HooksOf<FileMgrHooks>().Installed(); }

}  // namespace vyr
