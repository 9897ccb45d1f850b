// The reply readers' tests: the catalogued tables in a fresh main database,
// registry rows of two declarations, and reply files written in the test
// folder with a change time of the last week.
#pragma once

#include <string>
#include <vector>

#include "common/tables/RegistryTables.h"
#include "edi/flat/replies/SegmentLines.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

inline const std::string kDeclNo = "AA  BB12345678";
inline const std::string kOtherDeclNo = "AA  BB87654321";

class ReplyStoreTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Table rows("FileMgr");
    rows.Open();
    const std::pair<const char*, const std::string*> files[] = {
        {"A1", &kDeclNo}, {"A2", &kDeclNo}, {"B1", &kOtherDeclNo}};
    for (const auto& [name, number] : files) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString("/data/");
      rows.FieldByName("FileName").SetAsString(name);
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.FieldByName("AppNo").SetAsString(*number);
      rows.FieldByName("IEType").SetAsString("I");
      rows.Post();
    }
  }

  // A reply file changed two days before the test's now.
  std::string WriteReply(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = WriteFile(name, ReplyFileBytes(lines));
    SetFileChangeTime(FolderPath() / name, kTestNow - 2);
    return path;
  }

  // One column of the rows of a table in key order, joined by "|".
  static std::string Column(const std::string& sql, const char* column) {
    Query query("");
    query.SetSQL(sql);
    query.Open();
    std::string out;
    for (query.First(); !query.Eof(); query.Next())
      out += (query.RecNo() > 1 ? "|" : "") + query.FieldByName(column).AsString();
    return out;
  }
  static int Count(const std::string& table) {
    Query query("");
    query.SetSQL("Select Count(*) As `N` From `" + table + "`");
    query.Open();
    return static_cast<int>(query.FieldByName("N").AsInteger());
  }
};

}  // namespace vyr::test
