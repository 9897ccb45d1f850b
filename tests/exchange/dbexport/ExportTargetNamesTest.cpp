// Target names of database export formats: date tokens, fixed names, the
// first free serial in a folder or a database, and the refusals.
#include "exchange/dbexport/ExportTargetNames.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

class ExportTargetNamesTest : public ProgramTest {};

// Without a folder argument DefaultFolder stays empty, which suits the database kinds, whose names
// are not paths.
TargetNameRequest Request(std::string dataName, ExportTargetKind kind, TargetNaming naming,
                          std::string folder = {}) {
  TargetNameRequest request;
  request.DataName = std::move(dataName);
  request.Kind = kind;
  request.Naming = naming;
  request.DefaultFolder = std::move(folder);
  return request;
}

TEST_F(ExportTargetNamesTest, DateTokensFollowTheRocYearAndMonth) {
  // [E] gives the last digit of the ROC year and [M] the month as one character, in either letter
  // case. 2024 - 1911 = 113 gives 3 and December gives C, so "D[E][M]" becomes "D3C"; October
  // gives A.
  struct Case {
    TDateTime Now;
    std::string Name;
    std::string Expected;
  } cases[] = {
      {EncodeDate(2024, 12, 5), "D[E][M]", "D3C"},       // ROC 113, December
      {EncodeDate(2025, 3, 5), "D[e][m]", "D43"},        // ROC 114, March
      {EncodeDate(2025, 3, 5), "X[yymmdd]", "X250305"},  // any other text is a date pattern
      {EncodeDate(2025, 10, 1), "[M]", "A"},
      {EncodeDate(2025, 3, 5), "NOBRACKET]", "NOBRACKET]"},
      {EncodeDate(2025, 3, 5), "Q['[']yy]", "Q[yy]"},  // a value with brackets is not read again
  };
  for (const Case& c : cases) {
    TargetNameRequest request = Request(c.Name, ExportTargetKind::MariaDb, TargetNaming::ByDate);
    EXPECT_EQ(BuildTargetName(request, c.Now).Name, c.Expected) << c.Name;
  }
}

TEST_F(ExportTargetNamesTest, FileTargetsTakeTheDefaultFolderAndCsvItsEnding) {
  // A bare file name gets the default folder, and one with a path keeps its own. ".CSV" is added
  // only where the name has no ending, Paradox names stay without one, and a database table name
  // is just trimmed.
  struct Case {
    ExportTargetKind Kind;
    TargetNaming Naming;
    std::string Name;
    std::string Expected;
  } cases[] = {
      {ExportTargetKind::Csv, TargetNaming::Fixed, "OUT", Folder() + "OUT.CSV"},
      {ExportTargetKind::Csv, TargetNaming::Fixed, "/x/OUT.txt", "/x/OUT.txt"},
      {ExportTargetKind::Paradox, TargetNaming::Fixed, "FIXED", Folder() + "FIXED"},
      {ExportTargetKind::Dbase, TargetNaming::ByDate, "/d[1]/N[E]",
       "/d[1]/N5"},  // the folder keeps its brackets
      {ExportTargetKind::MariaDb, TargetNaming::Fixed, " T1 ", "T1"},
  };
  for (const Case& c : cases) {
    TargetNameRequest request = Request(c.Name, c.Kind, c.Naming, Folder());
    EXPECT_EQ(BuildTargetName(request, kTestNow).Name, c.Expected) << c.Name;
  }
}

TEST_F(ExportTargetNamesTest, SerialTakesTheFirstFreeTableInTheFolder) {
  // The taken names are files ending in .DB, while the names handed back carry no ending.
  WriteFile("EXP01.DB");
  WriteFile("EXP02.DB");
  TargetNameRequest request =
      Request("EXP[序號.2]"_b5, ExportTargetKind::Paradox, TargetNaming::ByPattern, Folder());
  // The 2 in the token is the number of digits: 01 and 02 are taken, so 03 is the first free one.
  EXPECT_EQ(BuildTargetName(request, kTestNow).Name, Folder() + "EXP03");

  // Without a width the serial has three digits. EXP01 and EXP02 are then different names, and 001
  // is free.
  request.DataName = "EXP[序號]"_b5;
  EXPECT_EQ(BuildTargetName(request, kTestNow).Name, Folder() + "EXP001");

  request.DataName = "[檔案名稱]-[序號.1]"_b5;
  // The file name token takes the data file's name without folder and ending, here A1150001.
  request.DataFileName = "/data/A1150001.DBD";
  WriteFile("A1150001-1.DB");  // the serial is sought among the names the data file gives
  EXPECT_EQ(BuildTargetName(request, kTestNow).Name, Folder() + "A1150001-2");
}

TEST_F(ExportTargetNamesTest, SerialOfADatabaseTableAsksTheConnectionAndRefusesWhenAllAreTaken) {
  std::set<std::string> tables{"T1", "T2"};
  // The set is captured by reference, so the tables added further down are seen by the same
  // function.
  const TargetTableExists exists = [&](const std::string& name) { return tables.count(name) > 0; };
  TargetNameRequest request = Request("T[序號.1]"_b5, ExportTargetKind::MariaDb, TargetNaming::ByPattern);
  EXPECT_EQ(BuildTargetName(request, kTestNow, exists).Name, "T3");

  // With T3 to T9 added, the single digit has no free serial left. The result is then an error
  // that names T9, the last candidate, rather than a name already in use.
  for (int n = 3; n <= 9; ++n) tables.insert("T" + std::to_string(n));
  const TargetNameResult full = BuildTargetName(request, kTestNow, exists);
  EXPECT_FALSE(full.Ok());
  EXPECT_NE(full.Error.find("T9"), std::string::npos);

  // Widths of 0 and 10 digits are refused, even though the connection can be asked.
  for (const std::string& name : {"T[序號.0]"_b5, "T[序號.10]"_b5}) {
    request.DataName = name;
    EXPECT_FALSE(BuildTargetName(request, kTestNow, exists).Ok()) << Big5ToUtf8(name);
  }
  request.DataName = "T[序號.1]"_b5;
  // Without the lookup function a database serial is refused, since a name nobody checked might
  // belong to an existing table.
  EXPECT_FALSE(BuildTargetName(request, kTestNow).Ok()) << "no way to look at the database";
}

}  // namespace
}  // namespace vyr::test
