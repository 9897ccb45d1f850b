// The new-table form offscreen: rows typed into its work table become the
// table, an untouched last row is dropped, and the work table goes away.
#include "dbadmin/ui/NewDBaseFrm.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "common/Global.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class NewDBaseFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder();
  }
  static void AddRow(Table& rows, const char* name, const char* type, int size, bool key) {
    rows.Append();
    rows.FieldByName("FieldName").SetAsString(name);
    rows.FieldByName("Type").SetAsString(type);
    if (size > 0) rows.FieldByName("Size").SetAsInteger(size);
    rows.FieldByName("Key").SetAsBoolean(key);
    rows.Post();
  }
};

TEST_F(NewDBaseFrmTest, TypedRowsBecomeTheTable) {
  {
    TNewDBaseFrm form;
    form.show();
    ASSERT_TRUE(form.Rows().Active());
    AddRow(form.Rows(), "Code", "a", 8, true);
    AddRow(form.Rows(), "Price", "N", 99, false);
    form.Rows().Append();  // an untouched new row
    form.DBaseEdit->setText(QStringLiteral("Prices"));
    form.OKBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.CreatedName, Global.DatabasePath + "Prices.DB");
  }
  const TableSchema schema = ReadTableSchema(*db, "Prices");
  ASSERT_EQ(schema.Columns.size(), 2u);
  EXPECT_EQ(schema.Columns[0].Size, 8);
  EXPECT_EQ(schema.Columns[1].Kind, FieldKind::Float);
  EXPECT_EQ(schema.PrimaryKey, (std::vector<std::string>{"Code"}));
  EXPECT_FALSE(FindDatabase(Global.WorkDataPath)->TableExists("DBStruct")) << "the work table is gone";
}

TEST_F(NewDBaseFrmTest, AFaultyRowKeepsTheFormOpen) {
  TNewDBaseFrm form;
  form.show();
  AddRow(form.Rows(), "Code", "A", 0, true);
  form.DBaseEdit->setText(QStringLiteral("Prices"));
  form.OKBtnClick();
  EXPECT_NE(form.result(), QDialog::Accepted);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "字串型態的資料長度需在 1 至 255 之間 !");
  EXPECT_FALSE(db->TableExists("Prices"));
}

}  // namespace
}  // namespace vyr::test
