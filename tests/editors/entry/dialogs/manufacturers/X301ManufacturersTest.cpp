/*
 * Saves X301 rows as numbered caption lines, reads them back, and checks the two header fields fed
 * on the way. The fixture binds role ED 21 to the names field 10821 and ED 20 to the codes field
 * 10820. Addresses travel in the lines alone, so reading from the header gives back just names and
 * codes.
 */
#include "editors/entry/dialogs/manufacturers/X301Manufacturers.h"

#include <gtest/gtest.h>

#include "common/declaration/ManufacturerRecords.h"
#include "common/messages/XNoMapFields.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/dialogs/manufacturers/X301FieldMap.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

class X301ManufacturersTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    test::UseX301FieldMap({{{1, 40}, {42, 10}, {53, 60}}});
    Global.Roles.ED[20] = 10820;
    Global.Roles.ED[21] = 10821;
  }
  void TearDown() override {
    XNoMapPositionHook() = QueryXNoMapPosition;
    FormulaFixture::TearDown();
  }
};

// The blank middle row is dropped and the numbering closes up: BETA, third in the input, is saved
// with caption number 2.
TEST_F(X301ManufacturersTest, CaptionLinesAndTheNameAndCodeEntries) {
  const std::vector<X301Manufacturer> rows{
      {"甲廠"_b5, "A1", "台北"_b5}, {"", "", ""}, {"BETA", "", "KAOHSIUNG"}};
  const Lines lines = SaveX301Manufacturers(rows);
  EXPECT_EQ(lines, (Lines{"製造商名稱：甲廠"_b5, "製造商代號：A1"_b5, "製造商地址：台北"_b5,
                          "製造商名稱2：BETA"_b5, "製造商代號2："_b5, "製造商地址2：KAOHSIUNG"_b5}));
  EXPECT_EQ(Data(10821), "甲廠\r\nBETA\r\n"_b5);
  EXPECT_EQ(Data(10820), "A1\r\n");
  const std::vector<X301Manufacturer> back = ReadX301Manufacturers(lines);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Address, "台北"_b5);
  EXPECT_EQ(back[1].Name, "BETA");
  EXPECT_EQ(back[1].Address, "KAOHSIUNG");
}

// Names and codes pair by position: C1 joins ONE, and TWO, with no second code line, gets an empty
// code.
TEST_F(X301ManufacturersTest, AnEmptyEntryTakesTheNamesAndCodesOfTheHeader) {
  Put(10821, "ONE\r\nTWO\r\n");
  Put(10820, "C1\r\n");
  const std::vector<X301Manufacturer> rows = ReadX301Manufacturers({});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Code, "C1");
  EXPECT_EQ(rows[1].Name, "TWO");
  EXPECT_EQ(rows[1].Code, "");

  // The fault reports a zero-based row, 1 here; a wholly blank row counts as no fault.
  int row = -1;
  EXPECT_EQ(X301ManufacturerFault({{"A", "", ""}, {"", "", "ADDRESS ONLY"}}, row),
            "製造商代號：\r\n製造商名稱必須輸入 !"_b5);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(X301ManufacturerFault({{"A", "", ""}, {"", "", ""}}, row), "");
}

}  // namespace
}  // namespace vyr
