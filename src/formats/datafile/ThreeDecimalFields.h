// The import item fields whose decimals the data-file reader forces to 3
// while the master form keeps import taxes to three decimals
// (Global.ThreeDecimalMode).
#pragma once

#include <vector>

namespace vyr::datafile {

// Field numbers of the tax roles the loaded master form has, and field 90.
std::vector<int> ThreeDecimalFieldList();

}  // namespace vyr::datafile
