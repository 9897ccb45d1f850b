/*
 * Checks how a file name pattern becomes an export path: tokens and keywords are replaced from the
 * clock, the header entries and database tables, the values are stripped of path characters, and a
 * running number is added. The fixture writes the header entries that the patterns refer to, and
 * keeps the work folder and the output folder apart. Most checks go through Name, which asks for
 * the bare file name; those that need the folder or a real running number call BuildExportFileName
 * directly. The suite runs once for each database engine.
 */
#include "common/files/ExportFileNames.h"

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileNameReferences.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

constexpr int kDeclNo = 16004;
constexpr int kDeclDate = 16020;
constexpr int kBox = 16083;
constexpr int kDeclType = 16027;
constexpr int kCustomer = 16093;
constexpr int kFree = 10001;

class ExportFileNamesTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it uses the database.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    db->CreateCataloguedTables();
    work = Folder() + "work/";
    out = Folder() + "out/";
    std::filesystem::create_directories(ToFsPath(work));
    // The output folder starts empty and holds no work files, which the first running number of
    // 001 relies on.
    std::filesystem::create_directories(ToFsPath(out));
    Global.WorkDataPath = work;
    Global.ProgramPath = Folder() + "prog/";
    Global.IEType = "I";
    Global.OpenDataName = "AB123.DBD";
    // The roles map a fixed index to the entry number that holds the value, so keywords find their
    // data through this table, while tokens such as <16027> name the entry directly.
    Global.Roles.EY[39] = kDeclNo;
    Global.Roles.EY[23] = kDeclDate;
    Global.Roles.EY[83] = kBox;
    Global.Roles.EY[27] = kDeclType;
    Global.Roles.EY[93] = kCustomer;
    test::CreateEntry(work);
    Put(kDeclNo, "CA1234567890");
    // An ROC date: year 115 is 1911 years behind, so this is 2026-03-05.
    Put(kDeclDate, "1150305");
    Put(kBox, "B1234");
    Put(kDeclType, "G");
    Put(kCustomer, "ACME");
  }
  // A failed ASSERT ends only this helper; the calling test goes on with the entry unset.
  void Put(int entryNo, const std::string& data) { ASSERT_TRUE(WriteEntryFieldIn(work, entryNo, data)); }
  void Touch(const std::string& name) { WriteFile("out/" + name); }
  // The true argument gives the name without its folder and leaves a running number as "*". A date
  // of 0 means that the caller has none, so the header's date is used.
  std::string Name(const std::string& pattern, int mode = 1, TDateTime date = 0) {
    return BuildExportFileName(mode, out, pattern, "1", "", true, date);
  }

  std::string work, out;
};

TEST_P(ExportFileNamesTest, TokensAndKeywords) {
  struct Case {
    std::string Pattern;
    int Mode;
    std::string Expected;
  };
  // In the first token case 2026 gives 6, ROC year 115 gives 5, and month 12 and day 13 become the
  // single characters C and D. Mode 0 leaves the declaration number out. The keyword for the
  // declaration type pads "G" to two characters, while <16027> inserts the bare value. An entry
  // that is not a number, or is 0, yields nothing, and single quotes are dropped.
  const Case cases[] = {
      {"plain.pdf", 1, "plain.pdf"},
      // December 13th of ROC year 115.
      {"[Y][E][M][D]", 1, "65CD"},
      {"匯出檔.pdf"_b5, 1, "AB123.pdf"},
      {"[報單號碼]"_b5, 1, "CA__1234567890"},
      {"[報單號碼.S]"_b5, 1, "CA  1234567890"},
      {"[報單號碼.s]"_b5, 1, "CA1234567890"},
      {"[報單號碼.+]"_b5, 1, "CA++1234567890"},
      {"[報單號碼]X"_b5, 0, "X"},
      {"[報關日期.eee年mm月dd日]"_b5, 1, "115年03月05日"_b5},
      {"[報關日期]"_b5, 1, "20260305"},
      // The last option of a keyword serves its first occurrence.
      {"[箱號]-[箱號.2]"_b5, 1, "B1-箱號"_b5},
      {"報單類別|"_b5, 1, "G |"},
      {"客戶簡稱_進出口別"_b5, 1, "ACME_I"},
      {"[進口.I][出口.E]"_b5, 1, "I"},
      {"[項次.16083]<16027>"_b5, 1, "B1234G"},
      {"[項次.x]<0>.txt"_b5, 1, ".txt"},
      {"A'B'.pdf", 1, "AB.pdf"},
      {"[yyyy-mm][MMM]", 1, "2026-12DEC"},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(c.Pattern, c.Mode), c.Expected) << c.Pattern;

  // The caller's date wins over the header's.
  EXPECT_EQ(Name("[報關日期.yyyy]"_b5, 1, EncodeDate(2020, 1, 2)), "2020");
  // Export work keeps only the export side.
  Global.IEType = "E";
  // The import token vanishes but the literal "-" beside it stays.
  EXPECT_EQ(Name("[進口.IMP]-[出口.EXP]"_b5), "-EXP");
  // The folder gets its delimiter and the program folder.
  EXPECT_EQ(BuildExportFileName(1, "[系統資料夾]"_b5, "x", "1", "", false, 0), Global.ProgramPath + "x");
}

TEST_P(ExportFileNamesTest, HeaderValuesNeverLeaveTheFolder) {
  // Slashes, colons and parent folder steps in the data must not steer the path; the next entry
  // tries the same with backslashes.
  Put(kFree, "../../etc/pass:wd");
  Put(kCustomer, "..\\..\\evil");
  db->CreateTable([] {
    TableDef def;
    def.Name = "Consignor";
    def.Field("Code", FieldKind::String, 20).Field("CName", FieldKind::String, 40);
    return def;
  }());
  Table customers("Consignor");
  customers.Open();
  test::AppendRow(customers, {{"Code", Variant(std::string("../../etc/pass:wd"))},
                              {"CName", Variant(std::string("X/../Y"))}});
  customers.Close();

  for (const std::string& pattern :
       std::vector<std::string>{"[項次.10001].pdf"_b5, "<10001>.pdf", "客戶簡稱.pdf"_b5}) {
    const std::string path = BuildExportFileName(1, out, pattern, "1", "", false, 0);
    EXPECT_EQ(path.find(".."), std::string::npos) << path;
    // The output folder ends in a delimiter, so its parent_path is the folder itself, and the two
    // sides match only if the file lies directly in it.
    EXPECT_EQ(ToFsPath(path).parent_path(), ToFsPath(out).parent_path()) << path;
  }
  EXPECT_EQ(Name("[項次.10001]"_b5), "etcpasswd");
  // The lookup token first replaces #10001# by this entry's value, then finds the row whose Code
  // is K1 and inserts its CName, XY.
  Put(kFree, "K1");
  customers.Open();
  test::AppendRow(customers, {{"Code", Variant(std::string("K1"))}, {"CName", Variant(std::string("XY"))}});
  customers.Close();
  // The token is resolved wherever it stands among the other bracketed tokens.
  const std::pair<std::string, std::string> cases[] = {
      {"A_[DBase.Consignor.Code.#10001#.CName]_B", "A_XY_B"},
      {"[項次.10001]_[DBase.Consignor.Code.#10001#.CName]"_b5, "K1_XY"},
      {"[出口.E][進口.I]_[DBase.Consignor.Code.#10001#.CName].pdf"_b5, "I_XY.pdf"},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(Name(pattern), expected) << pattern;
  // No row has this code. A failed lookup yields an empty text and leaves the rest of the name
  // alone, as does a key that is no entry number.
  Put(kFree, "none");
  EXPECT_EQ(Name("A_[DBase.Consignor.Code.#10001#.CName]_B"), "A__B");
  EXPECT_EQ(Name("A_[DBase.Consignor.Code.#x#.CName]_B"), "A__B");
  // A table name that is no plain name never reaches the database.
  EXPECT_EQ(Name("A_[DBase.Consignor;drop.Code.#10001#.CName]_B"), "A__B");
  // A Chinese character whose trail byte is "\" or "|" stays whole.
  EXPECT_EQ(SafeFileNamePart("許功蓋"_b5), "許功蓋"_b5);
  // A run of dots is removed completely, whereas the single dot of an extension survives in the
  // names above.
  EXPECT_EQ(SafeFileNamePart("a....b"), "ab");
}

TEST_P(ExportFileNamesTest, RunningNumbers) {
  EXPECT_EQ(BuildExportFileName(1, out, "X[序號].pdf"_b5, "1", "", false, 0), out + "X001.pdf");
  EXPECT_EQ(Name("X[序號].pdf"_b5), "X*.pdf");
  Touch("X001.pdf");
  // The extension and prefix differ in case but the file still counts, so the next number is 7 + 1
  // = 008. Y020.pdf has another prefix and is ignored here; the Z pattern further down counts from
  // it.
  Touch("x007.PDF");
  Touch("Y020.pdf");
  EXPECT_EQ(BuildExportFileName(1, out, "X[序號].pdf"_b5, "1", "", false, 0), out + "X008.pdf");
  // Five digits after the prefix: "001.p" of X001.pdf is no number.
  EXPECT_EQ(BuildExportFileName(1, out, "X[序號.5].pdf"_b5, "1", "", false, 0), out + "X00001.pdf");
  // Counted among the stem pattern's files.
  EXPECT_EQ(BuildExportFileName(1, out, "Z[序號.<Y[序號].pdf>].txt"_b5, "1", "", false, 0), out + "Z021.txt");

  // Kind "2" numbers by the registry.
  Table registry("FileMgr");
  registry.Open();
  // No R003 file exists in the folder, so the 004 below can come only from this row.
  test::AppendRow(registry, {{"FilePath", Variant(out)},
                             {"FileName", Variant(std::string("R003"))},
                             {"OPName", Variant(std::string("A"))}});
  registry.Close();
  EXPECT_EQ(BuildExportFileName(1, out, "R[序號]"_b5, "2", "", false, 0), out + "R004");
  // Without a matching registered name the count starts at 1, padded to the three digits asked
  // for.
  EXPECT_EQ(NextFileMgrNumber("Q%", 3), "001");

  // Registered names are issued once, even when the file was never written.
  Global.IsWelmarTaiwan = true;
  EXPECT_EQ(BuildExportFileName(1, out, "W[序號]"_b5, "1", "", false, 0), out + "W001");
  EXPECT_EQ(BuildExportFileName(1, out, "W[序號]"_b5, "1", "", false, 0), out + "W002");
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportFileNamesTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
