/*
 * Draws application and serial numbers from their counter tables and checks their form, when they
 * restart, and what happens when two connections draw at once or a counter table is unusable. The
 * tests run once for each database engine named at the end. The fixture's clock decides the year
 * or date part, so it is set before drawing wherever the expected number contains one.
 */
#include "editors/entry/DeclarationNumbers.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class DeclarationNumbersTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp only leaves that function, so without this check the code below
    // would go on without a usable database.
    if (IsSkipped()) return;
    Global.WorkDataPath = Folder() + "Data/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    test::CreateEntry(Global.WorkDataPath);
    for (const char* name : {"X2SP_No", "VYRSNo"}) db->CreateTable(*TableCatalogue().Find(name));
  }
  // The digits argument is the width of the running number: 3 gives 001, and 0 leaves the number
  // out altogether.
  void DefineSerial(const std::string& mode, const std::string& fix1, const std::string& date,
                    const std::string& fix2, int digits) {
    Table serial("VYRSNo");
    serial.Open();
    test::AppendRow(serial, {{"Kind", "0"},
                             {"Mode", mode},
                             {"FixStr1", fix1},
                             {"DateStr", date},
                             {"FixStr2", fix2},
                             {"SNo", digits}});
  }
};

// The number is made of the type letter (a blank if none is given), entry 15908 filled to 5
// characters, T, the year less 1911 and a count of 6 digits: 2026 gives 115. The table keeps the
// calendar year 2026 with the last number drawn, and drawing for 2027 leaves that row alone.
TEST_P(DeclarationNumbersTest, ApplicationNumbersCountPerCalendarYear) {
  WriteWorkEntryField(15908, "ABC");
  clock->Set(EncodeDate(2026, 12, 31) + 0.5);
  EXPECT_EQ(NewApplicationNo("I"), "IABC  T115000001");
  EXPECT_EQ(NewApplicationNo("I"), "IABC  T115000002");
  clock->Set(EncodeDate(2027, 1, 1) + 0.5);
  EXPECT_EQ(NewApplicationNo(""), " ABC  T116000001");
  Table rows("X2SP_No");
  rows.Open();
  ASSERT_TRUE(rows.Locate("Year", {2026}));
  EXPECT_EQ(rows.FieldByName("No").AsInteger(), 2);
}

TEST_P(DeclarationNumbersTest, SerialNumbersRestartWithTheirDatePart) {
  DefineSerial("SO", "SO", "yymmdd", "-", 3);
  DefineSerial("FIX", "F", "", "", 0);
  clock->Set(EncodeDate(2026, 12, 13) + 0.5);
  // The part after the dot selects the definition by its Mode; without one, or with an unknown
  // one, the result is empty.
  EXPECT_EQ(NextSerialNo("序號.SO"_b5), "SO261213-001");
  EXPECT_EQ(NextSerialNo("序號.SO"_b5), "SO261213-002");
  clock->Set(EncodeDate(2026, 12, 14) + 0.5);
  EXPECT_EQ(NextSerialNo("序號.SO"_b5), "SO261214-001");
  EXPECT_EQ(NextSerialNo("序號.FIX"_b5), "F");
  EXPECT_EQ(NextSerialNo("序號"_b5), "");
  EXPECT_EQ(NextSerialNo("序號.NONE"_b5), "");
}

TEST_P(DeclarationNumbersTest, TwoWorkstationsNeverDrawTheSameNumber) {
  auto first = SecondConnection();
  auto second = SecondConnection();
  std::vector<std::int64_t> a, b;
  // Each thread has its own connection and vector, and the vectors are read only after both joins.
  // Application numbers land on even positions and serial numbers on odd ones.
  auto draw = [](Database& database, std::vector<std::int64_t>& out) {
    for (int i = 0; i < 500; ++i) {
      out.push_back(DrawApplicationNumber(database, 2026));
      out.push_back(DrawSerialNumber(database, "FIX", "F", "", ""));
    }
  };
  std::thread one(draw, std::ref(*first), std::ref(a));
  std::thread two(draw, std::ref(*second), std::ref(b));
  one.join();
  two.join();
  std::set<std::int64_t> applications, serials;
  for (const auto* list : {&a, &b})
    for (std::size_t i = 0; i < list->size(); i += 2) {
      applications.insert((*list)[i]);
      serials.insert((*list)[i + 1]);
    }
  // The sets swallow duplicates, so 2 times 500 draws leave 1000 members only if no number came
  // twice. With 1000 as the highest, the application numbers also have no gaps.
  EXPECT_EQ(applications.size(), 1000u);
  EXPECT_EQ(*applications.rbegin(), 1000);
  EXPECT_EQ(serials.size(), 1000u);
}

TEST_P(DeclarationNumbersTest, AMissingCounterTableGivesNoNumber) {
  db->DeleteTable("X2SP_No");
  EXPECT_EQ(NewApplicationNo("E"), "");
  ASSERT_EQ(ui->Messages().size(), 1u);
}

// A counter that cannot be written says whether the year's row was to be
// started or counted on.
TEST_P(DeclarationNumbersTest, AFailedCountNamesWhatFailed) {
  db->DeleteTable("X2SP_No");
  // The table has Last where the counter is No, so the row for 2026 can be neither started nor
  // counted on. The first call finds no row; the one inserted by hand sends the second call down
  // the other path.
  TableDef broken;
  broken.Name = "X2SP_No";
  broken.Field("Year", FieldKind::Integer).Field("Last", FieldKind::Integer).PrimaryKey("Year");
  db->CreateTable(broken);
  clock->Set(EncodeDate(2026, 6, 1));
  EXPECT_EQ(NewApplicationNo("I"), "");
  Query add;
  add.SetSQL("Insert into `X2SP_No` (`Year`, `Last`) values (2026, 7)");
  add.ExecSQL();
  EXPECT_EQ(NewApplicationNo("I"), "");
  const std::vector<std::string> texts = ui->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "產生新申請編號時發生錯誤 !");
  EXPECT_EQ(texts[1], "寫入新申請編號時發生錯誤 !");
}

INSTANTIATE_TEST_SUITE_P(Engines, DeclarationNumbersTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
