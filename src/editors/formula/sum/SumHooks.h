// What the sum pass asks of other parts of the program: the carton-mode
// dialog of packing lists, the simple-sum dialog and the renumbering of the
// items. Each is
// installed on its own; without one the dialog answers Cancel and the items
// keep their numbers.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

class BodyEditor;

inline constexpr int kCartonModeOK = 1;
inline constexpr int kSimpleSumOK = 1;

// How a packing list's carton numbers are counted, asked before the sum.
struct CartonModeDialog {
  bool SecondReading = false;  // "AA1-3" is one carton with the prefix "AA1"
  bool SameAsOne = true;       // the same carton number counts once
  bool ByHeading = false;      // counted apart under each heading "B"
};

// The groups a simple sum runs, shown with the settings and ticked anew by
// the user; the packing list has no duties nor values to apportion, so its
// last two boxes stay as they are.
struct SimpleSumDialog {
  std::string BodyType;
  bool ReItemNo = true, ReCalculate = false, SumTotal = true, ReDuty = true, ReDistribute = true;
};

struct SumHooks {
  std::function<int(CartonModeDialog&)> CartonMode;
  std::function<int(SimpleSumDialog&)> SimpleSumOptions;
  std::function<void(BodyEditor&)> RenumberItems;
};
template <>
HookSet<SumHooks>& HooksOf<SumHooks>();
const SumHooks& InstalledSumHooks();

int ShowCartonModeDialog(CartonModeDialog& dialog);
// kSimpleSumOK when the user confirmed; 0 without an installed form.
int ShowSimpleSumDialog(SimpleSumDialog& dialog);

}  // namespace vyr
