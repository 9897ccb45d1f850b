// The maintenance hub offscreen: the index, the rights over the tables it
// opens, the rows a user of a VAN account sees, and registering a new table.
#include "dbadmin/ui/DatabaseFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "dbadmin/FieldReplace.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

class DatabaseFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder();
    Global.VANID = "V1";
    Global.GoodsHasVanId = true;  // as the start-up finds it
    db->CreateTable(*TableCatalogue().Find("DBIndex"));
    TableDef goods;
    goods.Name = "Goods";
    goods.Field("Code", FieldKind::String, 10, true)
        .Field("Name", FieldKind::String, 20)
        .Field("VANID", FieldKind::String, 5);
    goods.PrimaryKey("Code");
    db->CreateTable(goods);
    TableDef company;
    company.Name = "Company";
    company.Field("Code", FieldKind::String, 5, true).PrimaryKey("Code");
    db->CreateTable(company);
    TableDef users;
    users.Name = "VYRPSW";
    users.Field("ID", FieldKind::String, 10, true).PrimaryKey("ID");
    db->CreateTable(users);
    Table rows("Goods");
    rows.Open();
    for (const auto& [code, van] :
         std::vector<std::pair<std::string, std::string>>{{"A1", "V1"}, {"B2", "V2"}}) {
      rows.Append();
      rows.FieldByName("Code").SetAsString(code);
      rows.FieldByName("Name").SetAsString("Item " + code);
      rows.FieldByName("VANID").SetAsString(van);
      rows.Post();
    }
    Table index("DBIndex");
    index.Open();
    int seq = 0;
    for (const char* path : {"Goods.DB", "Company.DB", "[VYR]VYRPSW", "Missing.DB"}) {
      index.Append();
      index.FieldByName("SEQ").SetAsInteger(seq += 10);
      index.FieldByName("FilePath").SetAsString(path);
      index.FieldByName("Description").SetAsString(std::string("Table ") + path);
      index.Post();
    }
  }
  // Selects the index row (0-based) and returns the message strip's text.
  std::string Select(TDatabaseFrm& hub, int row) {
    hub.IndexTable().SetRecNo(row + 1);
    return Big5FromQt(hub.MessagePanel->text());
  }
};

TEST_F(DatabaseFrmTest, APlainUserBrowsesHisRowsAndIsKeptFromCompanyAndUsers) {
  Global.Supervisor = false;
  Global.CanDBase = false;
  TDatabaseFrm hub;
  hub.show();
  ASSERT_TRUE(hub.IndexTable().Active());
  EXPECT_EQ(hub.IndexTable().RecordCount(), 4);
  EXPECT_FALSE(hub.NewDBSBtn->isEnabled());
  EXPECT_FALSE(hub.ExportSBtn->isEnabled());
  EXPECT_FALSE(hub.CompanyBtn->isEnabled());

  EXPECT_EQ(Select(hub, 0), "");
  ASSERT_TRUE(hub.DataTable().Active());
  EXPECT_FALSE(hub.DataEditable());
  EXPECT_EQ(hub.DataTable().RecordCount(), 1) << "only the rows of his VAN account";
  EXPECT_EQ(hub.DataTable().FieldByName("Code").AsString(), "A1");
  EXPECT_FALSE(hub.DBDataMKGrid->Columns()[2].Visible) << "no VANID column";

  EXPECT_EQ(Select(hub, 1), "必須是最高管理員才有開啟的權限。"_b5);
  EXPECT_FALSE(hub.DataTable().Active());
  EXPECT_EQ(Select(hub, 2), "VYRPSW 是系統資料庫，不可開啟。"_b5);
  EXPECT_FALSE(hub.DataTable().Active());
  EXPECT_EQ(hub.FieldCLBox->count(), 0);
  EXPECT_EQ(Select(hub, 3), "["_b5 + Global.DatabasePath + "Missing.DB] 檔案不存在 !"_b5);
}

TEST_F(DatabaseFrmTest, ASupervisorEditsEveryRowAndTheCompanyButNeverTheUsers) {
  Global.Supervisor = true;
  TDatabaseFrm hub;
  hub.show();
  EXPECT_TRUE(hub.NewDBSBtn->isEnabled());
  EXPECT_TRUE(hub.ExportSBtn->isEnabled());
  Select(hub, 0);
  ASSERT_TRUE(hub.DataEditable());
  EXPECT_EQ(hub.DataTable().RecordCount(), 2);
  EXPECT_TRUE(hub.DBDataMKGrid->Columns()[2].Visible);
  Table& goods = hub.DataTable();
  goods.Last();
  goods.Edit();
  goods.FieldByName("Name").SetAsString("Changed");
  goods.Post();
  EXPECT_EQ(Select(hub, 1), "");
  EXPECT_TRUE(hub.DataTable().Active()) << "the company opens for a supervisor";
  EXPECT_EQ(Select(hub, 2), "VYRPSW 是系統資料庫，不可開啟。"_b5);

  Table check("Goods");
  check.Open();
  ASSERT_TRUE(check.Locate("Code", {Variant(std::string("B2"))}));
  EXPECT_EQ(check.FieldByName("Name").AsString(), "Changed");
}

TEST_F(DatabaseFrmTest, TheFieldSelectorHidesColumns) {
  Global.Supervisor = true;
  TDatabaseFrm hub;
  hub.show();
  Select(hub, 0);
  ASSERT_EQ(hub.FieldCLBox->count(), 3);
  hub.FieldCLBox->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(hub.DBDataMKGrid->Columns()[1].Visible);
  EXPECT_TRUE(hub.DBDataMKGrid->Columns()[0].Visible);
}

}  // namespace
}  // namespace vyr::test
