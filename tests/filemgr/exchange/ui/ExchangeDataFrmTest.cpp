// The exchange window driven by its controls: the source data file and master
// form chosen through their buttons, the parts ticked, OK filling and saving
// the open data file.
#include "filemgr/exchange/ui/ExchangeDataFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "common/OpenDialog.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "exchange/import/counterpart/ExchangeFormsFixture.h"
#include "filemgr/DateDefaults.h"
#include "filemgr/FilterMemory.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/text/render/QtText.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;

// The open data file is saved through the program's own writer.
class ExchangeDataFrmTest : public ExchangeFormsTest {
 protected:
  void SetUp() override {
    ExchangeFormsTest::SetUp();
    InstallDataFileServices();
  }
  void TearDown() override {
    ResetDataFileServices();
    ExchangeFormsTest::TearDown();
  }
};

TEST_F(ExchangeDataFrmTest, TheChosenFilesFillOnlyTheTickedPartsAndTheOpenFileIsSaved) {
  Load(importForm, "I");
  WriteEntryFieldIn(Global.WorkDataPath, 10001, "台北市"_b5);
  AddRow(Global.WorkDataPath, "Item", {{1, "    1"}, {2, "DESKTOP COMPUTER"}, {3, "  1,234.50"}});
  const std::string importFile = Folder() + "IMPORT.DBD";
  Save(Global.WorkDataPath, importFile);

  Load(exportForm, "E");
  AddRow(Global.WorkDataPath, "Item", {{3, "KEPT"}});
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "EXPORT.DBD";
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    return OpenDialogAnswer(request.DefaultExtension == ".DBD" ? importFile : importForm);
  });
  TExchangeDataFrm form;
  form.show();
  QTest::mouseClick(form.OpenDataFileSBtn, Qt::LeftButton);
  QTest::mouseClick(form.SelectDBTSBtn, Qt::LeftButton);
  InstallOpenDialog(nullptr);
  EXPECT_EQ(Big5FromQt(form.DataNameEdit->text()), importFile);
  EXPECT_EQ(Big5FromQt(form.DBTNameEdit->text()), importForm);
  form.ImportICBox->click();
  ASSERT_FALSE(form.ImportICBox->isChecked());
  auto* ok = form.findChild<QPushButton*>("OKSBtn");
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);

  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 20001), "台北市"_b5);
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 3), (std::vector<std::string>{"KEPT"}))
      << "the items were not ticked: neither emptied nor filled";
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "EXPORT.DBD"))) << "the open file is saved";
  EXPECT_TRUE(form.EmptyICBox->isVisible()) << "the choices come back after the run";
}

TEST_F(ExchangeDataFrmTest, OKWithoutASourceSaysSoAndLeavesTheOpenFile) {
  Load(exportForm, "E");
  AddRow(Global.WorkDataPath, "Item", {{3, "KEPT"}});
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "EXPORT.DBD";
  TExchangeDataFrm form;
  form.show();
  form.DataNameEdit->clear();
  QTest::mouseClick(form.findChild<QPushButton*>("OKSBtn"), Qt::LeftButton);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "必須先輸入要轉入的資料檔名稱 !");
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 3), (std::vector<std::string>{"KEPT"}));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "EXPORT.DBD")));
}

// The registry's filter starts on the files of the other kind, on the side
// of the program's air or sea mode where the registry keeps them apart.
TEST_F(ExchangeDataFrmTest, TheFilterStartsOnTheOtherKindInTheProgramsMode) {
  Load(exportForm, "E");
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "EXPORT.DBD";
  struct Case {
    bool split, air;
    const char* shown;
  };
  for (const Case& c :
       {Case{false, true, "進口"}, Case{true, false, "海運進口"}, Case{true, true, "空運進口"}}) {
    Global.FileMgrHas.SeaAir = c.split;
    Global.AirEdition = c.air;
    Global.IEType = "E";
    TExchangeDataFrm form;
    auto* filter = form.findChild<QComboBox*>("IETypeCBox");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->currentText().toStdString(), c.shown) << c.split << c.air;
  }
}

// A missing file is told before anything runs; a missing master form takes
// the focus to its name.
TEST_F(ExchangeDataFrmTest, AMissingFileIsToldAndAMissingMasterFormTakesTheFocus) {
  Load(exportForm, "E");
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "EXPORT.DBD";
  const std::string importFile = Folder() + "IMPORT.DBD";
  Save(Global.WorkDataPath, importFile);
  struct Case {
    std::string data, dbt, text;
    bool dbtFocused;
  };
  for (const Case& c :
       {Case{Folder() + "NONE.DBD", importForm, "資料檔 [" + Folder() + "NONE.DBD] 不存在 !", false},
        Case{importFile, Folder() + "NONE.DBT", "找不到主表單檔名稱 !\r\n" + Folder() + "NONE.DBT", true},
        Case{importFile, "", "必須先輸入要轉入資料的主表單檔名稱 !", true}}) {
    TExchangeDataFrm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.DataNameEdit->setText(QtFromBig5(c.data));
    form.DBTNameEdit->setText(QtFromBig5(c.dbt));
    form.DataNameEdit->setFocus();
    QTest::mouseClick(form.findChild<QPushButton*>("OKSBtn"), Qt::LeftButton);
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_EQ(ui->Texts().back(), c.text);
    EXPECT_EQ(form.DBTNameEdit->hasFocus(), c.dbtFocused) << c.text;
    EXPECT_TRUE(form.EmptyICBox->isVisible());
  }
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "EXPORT.DBD")));
}

// The source master form offered first: the one used last for the loaded
// kind, else the first default master form of the other kind; F1 opens the
// window's page, and the list chooses one file at a time.
TEST_F(ExchangeDataFrmTest, TheSourceMasterFormIsTheLastUsedOrTheOtherKindsDefault) {
  Load(exportForm, "E");
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "EXPORT.DBD";
  struct Case {
    const char* stored;
    const char* defaults;
    const char* shown;
  };
  for (const Case& c : {Case{"", " VYRI.DBT ; OTHER.DBT", "VYRI.DBT"}, Case{"", "ONLY.DBT", "ONLY.DBT"},
                        Case{"LAST.DBT", "VYRI.DBT;OTHER.DBT", "LAST.DBT"}}) {
    ASSERT_TRUE(WriteSystemINI("System", "ExchangeImport", c.stored, true));
    ASSERT_TRUE(WriteSystemINI("進口"_b5, "DefaultTable", c.defaults, true));
    TExchangeDataFrm form;
    EXPECT_EQ(Big5FromQt(form.DBTNameEdit->text()), c.shown) << c.stored << c.defaults;
  }
  std::vector<int> pages;
  InstallHelpPageHook([&](int page) { pages.push_back(page); });
  TExchangeDataFrm form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.Grid()->setFocus();
  QTest::keyClick(form.Grid(), Qt::Key_F1);
  InstallHelpPageHook(nullptr);
  EXPECT_EQ(pages, std::vector<int>{1135});
  EXPECT_FALSE(form.Grid()->MultiSelect);
}

// The exchange list starts afresh: the filters left in the last file list
// (another customer's files, a date range) do not come with it.
TEST_F(ExchangeDataFrmTest, TheListStartsFromTheDefaultFiltersNotTheLastFileLists) {
  Load(exportForm, "E");
  Global.Settings.Switches["DoShowAppDate"] = true;
  Global.Settings.Switches["SAppDateDefaultToday"] = true;
  FileMgrFilterMemory& kept = RememberedFileMgrFilters();
  kept.Saved = true;
  kept.Texts["FileToEdit"] = "C";
  kept.Texts["AppDateFromEdit"] = "115/03/01";
  kept.Checks["SendEDICBox"] = true;
  TExchangeDataFrm form;
  EXPECT_EQ(form.findChild<QLineEdit*>("FileToEdit")->text(), "");
  EXPECT_EQ(Big5FromQt(form.findChild<QLineEdit*>("AppDateFromEdit")->text()),
            InitialFilterDateRange("App").From);
  EXPECT_FALSE(form.findChild<QCheckBox*>("SendEDICBox")->isChecked());
  ForgetFileMgrFilters();
}

}  // namespace
}  // namespace vyr::test
