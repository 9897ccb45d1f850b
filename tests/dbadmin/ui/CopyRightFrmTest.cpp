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
  // Table Notes with one name in Big5.
  void MakeNotes() {
    TableDef def{"Notes", {}, {}};
    def.Field("Name", FieldKind::String, 20);
    db->CreateTable(def);
    Table notes("Notes");
    notes.Open();
    notes.Append();
    notes.FieldByName("Name").SetAsString("資料庫"_b5);
    notes.Post();
    notes.Close();
  }
};

TEST_F(CopyRightFrmTest, OnlyYesConvertsAndACompleteConversionEndsSilently) {
  Global.LocaleCountryCode = "86";
  MakeNotes();

  TCopyRightFrm form;
  QLabel* label = form.findChild<QLabel*>("DatabaseMaintainerLabel");
  ASSERT_NE(label, nullptr);
  ui->Answer(mrNo);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(Name(), "資料庫"_b5);

  ui->Answer(mrYes);
  const std::size_t asked = ui->Messages().size();
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(Name(), Utf8ToGb2312("数据库"));
  // A conversion of every table ends without a closing message.
  ASSERT_EQ(ui->Messages().size(), asked + 1);
  EXPECT_EQ(ui->Messages().back().DialogType, mtConfirmation);
}

// An error of the engine stops the conversion at its table: the tables
// after it stay as they were, and the error is shown.
TEST_F(CopyRightFrmTest, AnEngineErrorStopsAtItsTableAndIsShown) {
  Global.LocaleCountryCode = "86";
  // The work copy of a table of 60 letters would need a name longer than
  // the engine takes.
  TableDef first{std::string(60, 'A'), {}, {}};
  first.Field("Name", FieldKind::String, 20, true).PrimaryKey("Name");
  db->CreateTable(first);
  MakeNotes();

  TCopyRightFrm form;
  ui->Answer(mrYes);
  QTest::mouseClick(form.findChild<QLabel*>("DatabaseMaintainerLabel"), Qt::LeftButton);
  EXPECT_EQ(Name(), "資料庫"_b5);
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Messages().back().DialogType, mtError);
  EXPECT_NE(ui->Messages().back().Text.find(std::string(60, 'A')), std::string::npos);
}

}  // namespace
}  // namespace vyr
