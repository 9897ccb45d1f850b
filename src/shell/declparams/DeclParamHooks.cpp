#include "shell/declparams/DeclParamHooks.h"

namespace vyr {

DeclParamHooks& DeclParamServices() {
  static DeclParamHooks hooks;
  return hooks;
}

void RunSumTotalItemBody(const std::string& ieType, bool on, bool check) {
  if (DeclParamServices().SumTotalItemBody) DeclParamServices().SumTotalItemBody(ieType, on, check);
}

bool RunExtraValueDialog(const std::vector<std::string>& lines, int decimalsMode) {
  return DeclParamServices().ExtraValueDialog && DeclParamServices().ExtraValueDialog(lines, decimalsMode);
}

}  // namespace vyr
