// A click on the maintainer's line asks first, then converts the database and
// says what it converted.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "common/Global.h"
#include "dbadmin/ui/CopyRightFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class CopyRightFrmTest : public test::MainDatabaseTest {
 protected:
  std::string Name() {
    Query query;
    query.SetSQL("Select `Name` From `Notes`");
    query.Open();
    return query.Fields(0).AsString();
  }
};

TEST_F(CopyRightFrmTest, OnlyYesConvertsAndTheResultIsShown) {
  Global.LocaleCountryCode = "86";
  TableDef def{"Notes", {}, {}};
  def.Field("Name", FieldKind::String, 20);
  db->CreateTable(def);
  Table notes("Notes");
  notes.Open();
  notes.Append();
  notes.FieldByName("Name").SetAsString("資料庫"_b5);
  notes.Post();
  notes.Close();

  TCopyRightFrm form;
  QLabel* label = form.findChild<QLabel*>("DatabaseMaintainerLabel");
  ASSERT_NE(label, nullptr);
  ui->Answer(mrNo);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(Name(), "資料庫"_b5);

  ui->Answer(mrYes);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(Name(), Utf8ToGb2312("数据库"));
  ASSERT_FALSE(ui->Messages().empty());
  // In mainland mode the message is shown in simplified characters.
  EXPECT_EQ(ui->Messages().back().DialogType, mtInformation);
  EXPECT_NE(ui->Messages().back().Text.find(" 1 "), std::string::npos);
}

}  // namespace
}  // namespace vyr
