/*
 * Keeps the one program-wide set of report hooks the chooser reads, created on first use.
 */
#include "filemgr/reports/ReportHooks.h"

namespace vyr {

template <>
HookSet<FileMgrReportHooks>& HooksOf<FileMgrReportHooks>() {
  static HookSet<FileMgrReportHooks> hooks;
  return hooks;
}

const FileMgrReportHooks& InstalledFileMgrReportHooks() { return HooksOf<FileMgrReportHooks>().Installed(); }

}  // namespace vyr
