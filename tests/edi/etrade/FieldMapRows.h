// Field-map rows for the check suites: one row of a message mode that
// places a key in a header entry ("E15") or a body column ("X1").
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "edi/etrade/FieldMap.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

inline FieldMapRow MapRowOf(const std::string& mode, int key, const std::string& ref,
                            const std::string& type = "A") {
  FieldMapRow row;
  row.Mode = mode;
  row.VYRNo = key;
  row.CName = Utf8ToBig5("欄位");
  row.FNo = ref;
  row.DType = type;
  return row;
}

// Saves the row, replacing the one of its key when there is one.
inline void SaveMapRow(FieldMapRow row) {
  std::string error;
  ASSERT_TRUE(SaveFieldMapRow(row, row.VYRNo, error)) << error;
}

}  // namespace vyr::test
