// Services of other parts of the program that the declaration data
// parameters dialog calls, each installed on its own with InstallHook; until
// they are installed, they do nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

// The line-item editor's headless sum total of the open data file's item
// body: import/export type ("I" or "E"), switch, check switch.
using SumTotalItemBodyFn = std::function<void(const std::string& ieType, bool on, bool check)>;
// The fee-details dialog: the lines of header entry EZ42 and the foreign
// decimals mode; true after OK, when the details and fee totals are in the
// header entries.
using ExtraValueDialogFn = std::function<bool(const std::vector<std::string>& lines, int decimalsMode)>;

struct DeclParamHooks {
  SumTotalItemBodyFn SumTotalItemBody;
  ExtraValueDialogFn ExtraValueDialog;
};
template <>
HookSet<DeclParamHooks>& HooksOf<DeclParamHooks>();

// Runs the installed sum total; nothing without one.
void RunSumTotalItemBody(const std::string& ieType, bool on, bool check);
// Opens the installed fee-details dialog; false without one.
bool RunExtraValueDialog(const std::vector<std::string>& lines, int decimalsMode);

}  // namespace vyr
