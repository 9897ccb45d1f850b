// The settings text of the advanced table transfer ("[ToDBaseSetting]"): the
// source, target, switches, field lists and pair lists, one item per line.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct TransferSetup {
  std::string AliasName;
  std::string SourceDBase;
  std::string ObjectDBase;
  bool SourceIsCSV = false;
  bool AddByKey = false;
  bool EmptyDBase = false;
  bool AddNewKey = false;
  std::vector<std::string> SourceKeys, ObjectKeys, KeyMap;
  std::vector<std::string> SourceFields, ObjectFields, FieldMap;
};

// False when the source, target or pair list is empty (nothing to save).
bool TransferSetupComplete(const TransferSetup& setup);
// The lines joined by CR LF, each line ended by it.
std::string TransferSettingsText(const TransferSetup& setup);
// The switches by their exact "Yes" lines, source, target and the two pair
// lists; the four field lists are rebuilt by the form and left empty here.
TransferSetup ReadTransferSettings(const std::string& text);

}  // namespace vyr
