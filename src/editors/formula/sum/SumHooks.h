// What the sum pass asks of other parts of the program: the carton-mode
// dialog of packing lists and the renumbering of the items. Each is
// installed on its own; without one the dialog answers Cancel and the items
// keep their numbers.
#pragma once

#include <functional>

#include "common/HookSet.h"

namespace vyr {

class BodyEditor;

inline constexpr int kCartonModeOK = 1;

// How a packing list's carton numbers are counted, asked before the sum.
struct CartonModeDialog {
  bool SecondReading = false;  // "AA1-3" is one carton with the prefix "AA1"
  bool SameAsOne = true;       // the same carton number counts once
  bool ByHeading = false;      // counted apart under each heading "B"
};

struct SumHooks {
  std::function<int(CartonModeDialog&)> CartonMode;
  std::function<void(BodyEditor&)> RenumberItems;
};
template <>
HookSet<SumHooks>& HooksOf<SumHooks>();
const SumHooks& InstalledSumHooks();

int ShowCartonModeDialog(CartonModeDialog& dialog);

}  // namespace vyr
