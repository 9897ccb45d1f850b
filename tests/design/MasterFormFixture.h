// A master-form work folder with empty tables under the test folder (beside
// the main database that reading a master form needs), and a way to add rows
// to it column by column.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

using Columns = std::vector<std::pair<std::string, Variant>>;

class MasterFormFixture : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    work_ = Folder() + "main/";
    std::filesystem::create_directories(ToFsPath(work_));
    CreateDBTTables(work_);
  }
  const std::string& Work() const { return work_; }

  void AddRow(const std::string& table, const Columns& columns) {
    Table open(table, work_);
    open.Open();
    open.Append();
    for (const auto& [name, value] : columns) open.FieldByName(name).SetValue(value);
    open.Post();
  }
  // The values of one column of the rows the SQL selects, as integers.
  std::vector<std::int64_t> IntColumn(const std::string& sql) {
    Query query(work_);
    query.SetSQL(sql);
    query.Open();
    std::vector<std::int64_t> numbers;
    for (query.First(); !query.Eof(); query.Next()) numbers.push_back(query.Fields(0).AsInteger());
    return numbers;
  }

 private:
  std::string work_;
};

}  // namespace vyr::test
