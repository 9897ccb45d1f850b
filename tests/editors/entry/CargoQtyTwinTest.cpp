// The dBASE twin of the container quantities: a declaration's rows replaced
// in place beside other declarations' rows, and read back for a look-up.
#include "editors/entry/CargoQtyTwin.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/entry/InputWindowLists.h"
#include "platform/legacy/DbaseWriter.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// Points the database path at the test's own folder, where the twin file is then written and read.
class CargoQtyTwinTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.DatabasePath = Folder();
  }
  // Only the container, quantity and unit vary between rows. Style and By are fixed, as no check
  // here depends on them.
  static ContainerRow Row(const std::string& container, double qty, const std::string& unit) {
    ContainerRow row;
    row.Container = container;
    row.Style = "22G1";
    row.By = "1";
    row.Qty = qty;
    row.QtyUnit = unit;
    return row;
  }
};

TEST_F(CargoQtyTwinTest, ReplacesTheDeclarationsRowsAndKeepsOthers) {
  EXPECT_FALSE(CargoQtyTwinHere());
  DbaseTableData table;
  table.Columns = {{"APPNO", 'C', 14, 0}, {"CONTAINER", 'C', 12, 0}, {"STYLE", 'C', 4, 0},
                   {"BY", 'C', 1, 0},     {"QTY", 'N', 10, 2},       {"QTYUNIT", 'C', 8, 0}};
  std::string error;
  // Writes a table with columns but no rows, giving the saves below a file to work on.
  ASSERT_TRUE(SaveDbaseTableData(CargoQtyTwinPath(), table, clock->Now(), error)) << error;
  ASSERT_TRUE(CargoQtyTwinHere());

  // Saved first, so that the later saves have another declaration's row to preserve.
  ASSERT_TRUE(SaveCargoQtyTwin("OTHER", {Row("ZZZU0000001", 1, "CTN")}, error)) << error;
  ASSERT_TRUE(SaveCargoQtyTwin("AA11223333BBBB",
                               {Row("ABCU1234567", 10, "PKG"), Row("XYZU7654321", 2.5, "CTN")}, error))
      << error;
  ASSERT_TRUE(SaveCargoQtyTwin("AA11223333BBBB", {Row("ABCU1234567", 12, "PKG")}, error)) << error;

  ASSERT_TRUE(LoadDbaseTableData(CargoQtyTwinPath(), table, error)) << error;
  // The file goes from one row to three and then to two: OTHER's row and the single row of the
  // last save.
  EXPECT_EQ(table.Rows.size(), 2u) << "the second save replaced the declaration's two rows by one";
  double qty = 0;
  std::string unit;
  ASSERT_TRUE(LookUpCargoQtyTwin("AA11223333BBBB", "ABCU1234567", qty, unit));
  EXPECT_DOUBLE_EQ(qty, 12);
  EXPECT_EQ(unit, "PKG");
  // This container was in the first save but not the second, so it must be gone.
  EXPECT_FALSE(LookUpCargoQtyTwin("AA11223333BBBB", "XYZU7654321", qty, unit));
  EXPECT_TRUE(LookUpCargoQtyTwin("OTHER", "ZZZU0000001", qty, unit));
  // The first 14 characters, the width of APPNO, equal a stored number. The look-up must not cut
  // the longer key down to a match.
  EXPECT_FALSE(LookUpCargoQtyTwin("AA11223333BBBB-TOO-LONG", "ABCU1234567", qty, unit));
}

}  // namespace
}  // namespace vyr::test
