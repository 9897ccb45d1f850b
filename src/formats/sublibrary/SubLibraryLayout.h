// The record layout of the sub-form library file (.DBL): for each of its three
// tables the fields in file order, in the master-form file's vocabulary of
// encodings, format dates, defaults for older files and store rules. The
// reader and the writer both walk this one description.
#pragma once

#include <string_view>
#include <vector>

#include "formats/masterform/MasterFormLayout.h"

namespace vyr {

// "MORVEKLIB": the signature written; "MKUTF8LIB": the same layout whose
// marked texts hold UTF-8, read only.
inline constexpr std::string_view kLibrarySignature = "MORVEKLIB";
inline constexpr std::string_view kLibraryUtf8Signature = "MKUTF8LIB";

// The three layouts in file order: CB20L, CB23L, CB24L.
const std::vector<DbtTableLayout>& SubLibraryLayouts();

}  // namespace vyr
