// A check both legacy readers share: a table's memo reads from its memo file,
// and once that file is gone the reading fails and says so.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/legacy/LegacyTable.h"
#include "platform/system/FileSystem.h"

namespace vyr::test {

inline void ExpectMemoReadThenMissing(const std::string& tablePath, const std::string& memoPath,
                                      const std::string& field, const std::string& expected) {
  std::string error;
  auto table = OpenLegacyTable(tablePath, error);
  ASSERT_TRUE(table) << error;
  std::string read;
  EXPECT_TRUE(table->ForEachRow([&](const LegacyRow& row) {
    read = row.Text(field);
    return true;
  })) << table->LastError();
  EXPECT_EQ(read, expected);

  std::filesystem::remove(ToFsPath(memoPath));
  table = OpenLegacyTable(tablePath, error);
  ASSERT_TRUE(table) << error;
  EXPECT_FALSE(table->ForEachRow([](const LegacyRow&) { return true; }));
  EXPECT_NE(table->LastError().find("memo file missing"), std::string::npos) << table->LastError();
}

}  // namespace vyr::test
