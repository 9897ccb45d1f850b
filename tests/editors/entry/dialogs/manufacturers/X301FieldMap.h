// The X301 manufacturer items of the trade-facilitation field map, as the
// tests lay them: name, code and address at the positions given.
#pragma once

#include <array>
#include <string>

#include "common/declaration/ManufacturerRecords.h"

namespace vyr::test {

inline void UseX301FieldMap(const std::array<ManufacturerItem, 3>& items) {
  XNoMapPositionHook() = [items](const std::string& key, int& startPos, int& dataLen) {
    const char* const keys[] = {"X301192", "X301193", "X301194"};
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (key != keys[i]) continue;
      startPos = items[i].StartPos;
      dataLen = items[i].DataLen;
      return true;
    }
    return false;
  };
}

}  // namespace vyr::test
