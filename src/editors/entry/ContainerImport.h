// Container numbers taken over from another system's table: a dBASE or
// Paradox file whose rows name a declaration (by its number, or by its
// clearance and shipping-order numbers) and its containers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editors/entry/InputWindowLists.h"

namespace vyr {

// The file and the names of its fields, kept in section System of the
// settings file (CTN_DBase, CTN_AppNo ...); an empty name is a field the
// file does not have.
struct ContainerImportSettings {
  std::string DBase;
  std::string AppNo;
  std::string RegCode;
  std::string SONo;
  std::string Container;
  std::string Style;
  std::string By;
  std::string Qty;
  std::string QtyUnit;
};

ContainerImportSettings ReadContainerImportSettings();

// Checks the settings as the settings window's OK does (every value
// trimmed): with a file, the declaration-number and container fields are
// needed and the file must exist. Empty when they may be stored, else the
// message; field tells which edit takes the focus ("AppNo", "Container").
std::string CheckContainerImportSettings(ContainerImportSettings& settings, std::string& field);
// Stores the settings for the program and in the settings file.
void StoreContainerImportSettings(const ContainerImportSettings& settings);

// The declaration the containers are looked for: its number (role EY39),
// clearance number (16005) and shipping-order number (11138) in the open
// data file's header.
struct ContainerDeclarationKeys {
  std::string DeclarationNo;
  std::string ClearanceNo;
  std::string ShippingOrderNo;
};
ContainerDeclarationKeys ReadContainerDeclarationKeys();

// The containers of the declaration that listed does not hold yet, in the
// file's order. When listed was not empty each new one is asked for. Does
// nothing without the settings it needs; reports every failure and returns
// what it found before it. post, when given, stores each new row as it is
// found (after the question); false from it ends the import there, the row
// not taken.
std::vector<ContainerRow> ImportContainerNumbers(const ContainerImportSettings& settings,
                                                 const ContainerDeclarationKeys& keys,
                                                 const std::vector<std::string>& listed,
                                                 const std::function<bool(ContainerRow&)>& post = {});

}  // namespace vyr
