#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/Global.h"
#include "common/search/SearchResults.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DataFileBytes.h"
#include "filemgr/ui/SearchDataFileFrm.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class SearchDataFileFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.IEType = "I";
    Global.CanAgent = true;
    Global.OPName = "ANN";
    Register("lower case file", "I", {{10020, "Steel Bolts"}, {16004, "AA  1234567890"}});
    Register("EXPORT", "E", {{10020, "steel bolts"}});
  }
  void Register(const std::string& name, const std::string& type,
                const std::vector<std::pair<int, std::string>>& entries) {
    test::DataFileBytes file;
    file.Entries(entries);
    // Both forms end in the one below, which takes a file already built and so allows body tables
    // too.
    Register(name, type, file);
  }
  void Register(const std::string& name, const std::string& type, const test::DataFileBytes& file) {
    // The file and its row go together: the row names the folder and the bare name, and the
    // extension is added for the file alone.
    WriteFile(name + ".DBD", file.bytes);
    Table rows("FileMgr");
    rows.Open();
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.FieldByName("FileName").SetAsString(name);
    rows.FieldByName("OPName").SetAsString("ANN");
    rows.FieldByName("IEType").SetAsString(type);
    rows.Post();
  }
};

TEST_F(SearchDataFileFrmTest, FindsTheTextInTheRegisteredFilesOfTheTypeAndPicksAHit) {
  TSearchDataFileFrm form;
  // The first search text is still empty, so the run stops with a message and the window stays
  // usable for the next search.
  form.findChild<QPushButton*>("ExecBtn")->click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "第一個搜尋字串必須輸入 !");

  // Case and blanks do not count: "steel b olts" finds "Steel Bolts", and the hit is shown without
  // its blank.
  form.findChild<QLineEdit*>("Search1Edit")->setText("steel b olts");
  form.ExecBtnClick();
  const std::vector<std::string> lines = form.ResultLines();
  // The export file is of another type.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], Folder() + "lower case file.DBD");
  EXPECT_EQ(lines[1], "    在表頭尾的 <10020>。"_b5);
  EXPECT_EQ(lines[2], "      [SteelBolts]");

  // The line picked is the found text, the third of its block, and it still leads back to the file
  // and entry 10020.
  form.PickLine(2);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.PickedFile, Folder() + "lower case file.DBD");
  EXPECT_EQ(form.PickedKind, 1);
  EXPECT_EQ(form.PickedNumber, 10020);
}

// "表身只搜尋 [F4]": a declaration item's hit carries the tariff number read
// so far, empty before any; hits in the other bodies carry none.
TEST_F(SearchDataFileFrmTest, OnlyItemHitsCarryTheTariffLine) {
  test::DataFileBytes file;
  // BOLT A stands in the first item row, whose F9 is empty; 7318.15 comes one row later, too late
  // for that hit. The packing row has 9999 beside its match, which must not appear.
  file.Entries({{10020, "X"}})
      .Table("Item.DB", {"F4", "F9"}, {{"BOLT A", ""}, {"NUT", "7318.15"}})
      .Table("Packing.DB", {"F4", "F9"}, {{"BOLT P", "9999"}})
      .Table("Statis.DB", {}, {})
      .Table("eTrade.DB", {}, {})
      .Table("Body.DB", {}, {});
  Register("ITEMS", "I", file);
  TSearchDataFileFrm form;
  for (const char* box : {"InvoiceCBox", "PackingCBox", "F4OnlyCBox"})
    form.findChild<QCheckBox*>(box)->setChecked(true);
  form.findChild<QCheckBox*>("EntryCBox")->setChecked(false);
  form.findChild<QLineEdit*>("Search1Edit")->setText("bolt");
  form.ExecBtnClick();
  const std::vector<std::string> lines = form.ResultLines();
  const std::string path = Folder() + "ITEMS.DBD";
  EXPECT_EQ(lines, (std::vector<std::string>{path, "    稅則號列："_b5, "    在報單表身的第 [1] 行。"_b5,
                                             "      [BOLTA]", path, "    在裝箱單表身的第 [1] 行。"_b5,
                                             "      [BOLTP]"}));
}

// F1 opens the search's help page.
TEST_F(SearchDataFileFrmTest, F1OpensTheSearchHelpPage) {
  std::vector<int> pages;
  InstallHelpPageHook([&pages](int page) { pages.push_back(page); });
  TSearchDataFileFrm form;
  form.show();
  QTest::keyClick(&form, Qt::Key_F1);
  // The hook captures a local vector, so it is removed before the test ends.
  InstallHelpPageHook(nullptr);
  EXPECT_EQ(pages, std::vector<int>{1228});
}

}  // namespace
}  // namespace vyr
