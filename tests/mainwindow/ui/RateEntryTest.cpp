// The main window's F2 on a new import data file: the exchange-rate window
// picks a currency, which goes into the header and the saved data file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/entry/dialogs/RateTables.h"
#include "editors/entry/dialogs/ui/SetCurrencyFrm.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

class RateEntryTest : public test::FirstStartTest {};

TEST_F(RateEntryTest, F2PicksTheCurrencyAndSavesItIntoTheDataFile) {
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + "A1150001.DBD");
  if (HasFatalFailure()) return;
  StoreRatePeriods(ReadRatePeriods({"title", "EUR 115 12 2 33.1 33.4"}, RateFileKind::Text));
  // The starter import form: 10012 currency, 10000 rate, 16020 the date.
  WriteWorkEntryField(16020, "115/12/13");
  const std::filesystem::path file = ToFsPath(Global.OpenDataFolder + Global.OpenDataName);
  const auto written = std::filesystem::last_write_time(file);
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    auto* form = dynamic_cast<TSetCurrencyFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    shown = true;
    ASSERT_TRUE(form->SelectCurrency("EUR"));
    form->findChild<QPushButton*>("OKBtn")->click();
  });
  QTest::keyClick(&window, Qt::Key_F2);
  ASSERT_TRUE(shown);
  EXPECT_EQ(ReadWorkEntryField(10012), "EUR");
  EXPECT_EQ(ReadWorkEntryField(10000), "33.4");
  EXPECT_NE(std::filesystem::last_write_time(file), written);
}

}  // namespace
}  // namespace vyr
