// The user's choice of what prints with the goods names and the other
// declaration items, kept in the data file under header entry 10902: a
// first line "直接列印：" with a mode letter, then one line per choice.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "print/composer/FormTemplates.h"

namespace vyr {

inline constexpr int kAddedPrintEntry = 10902;

using AddedPrintChecks = std::array<int, kAddedPrintCount>;  // 0 off, 1 on, kSwitchGrey

// The fourteen choices in list order (Big5).
const std::vector<std::string>& AddedPrintChoiceTexts();

// What a stored selection asks for.
struct SavedAddedPrint {
  // 1 use the checks without asking, 2 ask, -1 keep the form's own.
  int Result = 2;
  // The stored mode letter: 'Y', 'N', 'X', or 0 when nothing is stored.
  char Mode = 0;
  // A "Y" selection that no longer matches the choices: asked again.
  bool Outdated = false;
};

// Applies the stored lines to the checks: each named choice is set from its
// letter (Y on, N off, G grey); the old label "貨品名稱加印牌名" names the
// brand choice.
SavedAddedPrint ApplySavedAddedPrint(const std::vector<std::string>& lines, AddedPrintChecks& checks);

// The lines stored for the mode letter and the checks.
std::vector<std::string> AddedPrintLines(char mode, const AddedPrintChecks& checks);

// The message before a selection that no longer matches is asked again.
std::string OutdatedAddedPrintMessage();

// Stores the lines as entry 10902 in the composer's work folder and saves
// the work folder into the data file (when one is named).
void SaveAddedPrintChoice(const std::string& workFolder, const std::string& dataFilePath,
                          const std::vector<std::string>& lines);

// The added-print switch may be changed, except by the firm Kestrane for
// any type but exports.
bool AddedPrintSwitchMayChange();

}  // namespace vyr
