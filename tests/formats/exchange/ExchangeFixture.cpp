/*
 * Sets up what the exchange tests share and carries declarations to disk and back. SetUp makes the
 * master form, the folders, a registered database and finally the working set in work;
 * FillDeclaration puts known rows in a set, SaveDataFile writes one out, and LoadDataFile reads
 * one into a folder of its own, so both sides can be compared.
 */
#include "formats/exchange/ExchangeFixture.h"

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "common/tables/RegistryTables.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/SharedSaveGuard.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

using namespace literals;

void ExchangeTest::SetUp() {
  DataFileTest::SetUp();
  MakeMasterForm(StandardFields());
  source = SubFolder("source");
  data = SubFolder("data files");
  out = SubFolder("out");
  Global.WorkSourcePath = source;
  Global.IEType = "I";
  DatabaseParams params;
  params.Folder = SubFolder("db");
  // The database has to be registered before FindDatabase can hand it out, and its tables have to
  // exist before their columns are detected.
  RegisterDatabase("VYR", params);
  FindDatabase("")->CreateCataloguedTables();
  DetectRegistryColumns();
  ASSERT_TRUE(datafile::MakeWorkTables(work, false, false));
}

void ExchangeTest::FillDeclaration(const std::string& folder) {
  PutEntry(folder, 10001, "台北市"_b5);
  PutEntry(folder, 10016, "EXW & FOB <CIF>");
  PutEntry(folder, 10900, "line one\r\nline two");
  // The values stand as their fields keep them (marks right-aligned, amounts
  // with their decimals), which is the form an imported value is given.
  AppendRow(folder, "Item", {"    1", "電腦主機板"_b5, "  1,234.50"});
  AppendRow(folder, "Item", {"", "MODEL X-1", ""});
  AppendRow(folder, "Item", {"    2", "螢幕"_b5, "     99.00"});
  AppendRow(folder, "Packing", {"     1-2", "        13"});
}

void ExchangeTest::SaveDataFile(const std::string& folder, const std::string& path) {
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(WriteDataFile(folder, path));
}

std::string ExchangeTest::LoadDataFile(const std::string& path) {
  // The counter gives each load its own folder, loaded1, then loaded2, so an earlier result stays
  // readable. The checks below use EXPECT because ASSERT cannot return from a function with a
  // result.
  const std::string folder = SubFolder("loaded" + std::to_string(++loads));
  EXPECT_TRUE(datafile::MakeWorkTables(folder, false, false));
  EXPECT_TRUE(datafile::ReadDBDFile(path, folder, false, false)) << path;
  return folder;
}

void ExchangeTest::SaveLines(const std::vector<std::string>& lines, const std::string& path) {
  std::string error;
  ASSERT_TRUE(SaveTextLines(lines, path, error)) << error;
}

std::vector<std::string> ExchangeTest::FilesIn(const std::string& folder) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder)))
    if (entry.is_regular_file() && entry.path().filename() != datasave::kSaveLockFileName &&
        entry.path().filename() != datasave::kSaveTurnsFileName)
      names.push_back(FromFsPath(entry.path().filename()));
  // directory_iterator promises no order, so sorting lets the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vyr::test
