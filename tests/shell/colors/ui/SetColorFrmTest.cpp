// The screen colours dialog on screen: built over an empty work folder, the
// ready schemes with OK and Cancel, the picker, the miniature grids and keys.
#include "shell/colors/ui/SetColorFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <vector>

#include "common/search/SearchResults.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "shell/colors/ui/ColorSamples.h"
#include "shell/colors/ui/SetColorDialog.h"
#include "shell/settings/SettingsTestSupport.h"
#include "shell/startup/UserTempSettings.h"

namespace vyr {
namespace {

// Adds one row and sets just the named fields. An empty list still posts a row, which
// GridsDrawAndPickByRow uses for its blank line item.
void Append(Table& table, const std::vector<std::pair<std::string, Variant>>& values) {
  table.Append();
  for (const auto& [name, value] : values) table.FieldByName(name).SetValue(value);
  table.Post();
}

// Gives the dialog real rate tables and an empty work folder, and keeps what the replaced colour
// picker saw in the members at the end, where the tests read it after a click.
class SetColorFrmTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    // The base must run first: the steps below use the database and the folder helper it provides.
    test::SettingsTest::SetUp();
    Global.PasswordSystem = false;
    Global.WorkMainPath = MakeFolder("work/Main");
    Global.WorkDataPath = MakeFolder("work/Data");
    ApplyColorStartValues();
    // Both rate tables must exist before a form is built, since the dialog fails to open without
    // them.
    db->CreateTable(*TableCatalogue().Find("Currency"));
    db->CreateTable(*TableCatalogue().Find("CurrPool"));
    Table currency("Currency");
    currency.Open();
    Append(currency, {{"Currency", "USD"}, {"ChnName", Utf8ToBig5("美金")}});
    Table pool("CurrPool");
    pool.Open();
    // Three daily rates for USD, 31, 32 and 33, so the rate grid has three rows, including the
    // second one, whose colour is special.
    for (int day = 1; day <= 3; ++day)
      Append(pool, {{"Currency", "USD"},
                    {"SDate", Variant::Date(EncodeDate(2026, 12, day))},
                    {"BuyingRate", 30.0 + day}});
  }
  template <typename W>
  static W* Control(QWidget* form, const char* name) {
    // findChild gives null if the name is unknown or the widget has another type. EXPECT is used
    // because gtest's ASSERT needs a function that returns void; the failure message then carries
    // the name.
    W* widget = form->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Pages count from 0. The tests bring page 2 to the front before clicking the line-item grid and
  // page 1 before clicking the rates, so that the clicked cells are on screen.
  static void PageControlTo(TSetColorFrm& form, int page) {
    Control<QTabWidget>(&form, "PageControl")->setCurrentIndex(page);
  }
  std::string ColorValue(const std::string& key) {
    // A new IniFile for each call reads the settings as they stand at that moment, after OK for
    // instance.
    return IniFile(SystemINIPath()).ReadValue("VYRColor", key);
  }
  // Records each colour asked for and answers with the queued colour.
  void ChooseWith(TSetColorFrm& form, std::optional<std::int32_t> answer) {
    // Runs in place of the system picker, in the middle of the click. That is the moment to read
    // the banner, which is hidden again once the picker has answered. The form is held by
    // reference and must outlive the chooser; the answer is copied. With nullopt the picker counts
    // as cancelled, and the click just leaves its colour in asked.
    form.SetColorChooser([this, &form, answer](std::int32_t current, const auto& custom) {
      asked.push_back(current);
      customA = custom[0];
      banner = Control<QLabel>(&form, "SetLabel")->text().toStdString();
      bannerShown = Control<QWidget>(&form, "SetPanel")->isVisible();
      return answer;
    });
  }
  // Grows over the whole test, also across several ChooseWith calls, so the expected sizes count
  // up from the first click.
  std::vector<std::int32_t> asked;
  // Stays -1 until the chooser has run, a value that is no colour.
  std::int32_t customA = -1;
  std::string banner;
  bool bannerShown = false;
};

TEST_F(SetColorFrmTest, BuildsOverAnEmptyWorkFolderWithEmptyMiniatures) {
  TSetColorFrm form;
  form.show();
  EXPECT_EQ(form.windowTitle().toStdString(), "設定螢幕顏色");
  EXPECT_EQ(Control<QTabWidget>(&form, "PageControl")->count(), 4);
  EXPECT_EQ(Control<QTabWidget>(&form, "PageControl")->currentIndex(), 0);
  for (const char* grid : {"FormNoDBGrid", "ItemDBGrid", "EntryFormNoDBGrid", "EntryDBGrid"})
    EXPECT_EQ(Control<QTableWidget>(&form, grid)->rowCount(), 0) << grid;
  // The rate grids do not depend on the work folder: one currency and its three rates from SetUp
  // are shown although the work tables are missing.
  EXPECT_EQ(Control<QTableWidget>(&form, "CurrencyDBGrid")->rowCount(), 1);
  EXPECT_EQ(Control<QTableWidget>(&form, "CurrPoolDBGrid")->rowCount(), 3);
  EXPECT_FALSE(Control<QWidget>(&form, "SetPanel")->isVisible());

  // A click on the empty line-item grid picks the grid colour.
  ChooseWith(form, std::nullopt);
  PageControlTo(form, 2);
  // Without a position QTest clicks the middle of the widget. The viewport is the target because
  // item views take their mouse events there. With no rows the point lies on no cell.
  QTest::mouseClick(Control<QTableWidget>(&form, "ItemDBGrid")->viewport(), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], Global.BodyDataGridColor);
}

TEST_F(SetColorFrmTest, SchemeThenCancelKeepsEveryColourAndStoresNothing) {
  // Taken before the form exists, so it holds the colours as they were before the dialog could
  // touch them.
  const ColorWorkingCopy before = [] {
    ColorWorkingCopy copy;
    copy.LoadFromGlobal();
    return copy;
  }();
  const std::string settings = SystemINIText();
  TSetColorFrm form;
  form.show();
  auto* schemes = Control<QComboBox>(&form, "SelectColorCBox");
  ASSERT_EQ(schemes->count(), 8);
  EXPECT_EQ(schemes->itemText(5).toStdString(), "鐵黑系列");
  // The answer has to be queued before the call, because the question is asked and answered inside
  // SelectColorCBoxClick. After No the copy keeps its start colour 0x366636.
  ui->Answer(mrNo);
  form.SelectColorCBoxClick(5);
  EXPECT_EQ(form.WorkingCopy().Value(ScreenColor::MainBackColor), 0x366636);
  ui->Answer(mrYes);
  form.SelectColorCBoxClick(5);
  // Both choices asked, the refused one too, so two texts are recorded.
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts().back(), "全部使用 [鐵黑系列] 的顏色嗎 ?");
  // The scheme reaches the working copy at once, while Global and the settings file wait for OK;
  // the checks after Cancel rely on this.
  EXPECT_EQ(form.WorkingCopy().Value(ScreenColor::MainBackColor), 0x808084);
  QTest::mouseClick(Control<QPushButton>(&form, "CancelBtn"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  // The offset of an entry from the start of the table serves as its ScreenColor: the third entry
  // has offset 2. This needs the table to keep the order of the enum.
  for (const auto& setting : kScreenColors)
    EXPECT_EQ(Global.*setting.Value, before.Value(static_cast<ScreenColor>(&setting - kScreenColors.data())))
        << setting.Key;
  EXPECT_EQ(SystemINIText(), settings);
}

TEST_F(SetColorFrmTest, PickerChangesTheCopyAndOkStoresTheColours) {
  TSetColorFrm form;
  form.show();
  ChooseWith(form, 0x0000FF);
  QTest::mouseClick(Control<QWidget>(&form, "BodyIsMColorPanel"), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  // The picker opens on the current colour. It is the start value, pure red, and equals the queued
  // answer, so this first pick leaves the colour unchanged.
  EXPECT_EQ(asked[0], 0x0000FF);
  // The first custom colour offered to the picker is the main window background.
  EXPECT_EQ(customA, Global.MainBackColor);
  EXPECT_TRUE(bannerShown);
  EXPECT_EQ(banner, "選取要更改的顏色是 [表身的必要欄位]");
  // The banner shows just while the picker is open.
  EXPECT_FALSE(Control<QWidget>(&form, "SetPanel")->isVisible());

  // The line-item miniature's tool buttons pick the base panels' colour.
  ChooseWith(form, 0x00FF00);
  QTest::mouseClick(Control<QWidget>(&form, "BodyToolButton1"), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], Global.BodyBaseColor);

  ChooseWith(form, 0x123456);
  QTest::mouseClick(Control<QWidget>(&form, "MainBackColorLabel"), Qt::LeftButton);
  EXPECT_EQ(Global.MainBackColor, 0x366636) << "nothing is current before OK";
  // Alt+O works as the OK button. Before it the new background lives in the working copy alone;
  // after it the colour is in Global and in the settings file.
  QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Global.MainBackColor, 0x123456);
  EXPECT_EQ(ColorValue("Defined"), "Yes");
  EXPECT_EQ(ColorValue("MainBackColor"), "$00123456");
  EXPECT_EQ(ColorValue("BodyIsMColor"), "$000000FF");
  EXPECT_EQ(Global.PreviewBackColor, Global.SysBackColor);
}

TEST_F(SetColorFrmTest, GridsDrawAndPickByRow) {
  // Set before the form is built. The second rate row is expected below in the transferred-row
  // colour, which the shared mode does not show.
  Global.DatabaseMode = 2;
  // Defined by hand with three fields, so the dialog must manage with an item table that lacks the
  // other columns.
  TableDef item;
  item.Name = "Item";
  item.Field("F1", FieldKind::String, 5)
      .Field("F4", FieldKind::String, 40)
      .Field("F5", FieldKind::String, 10);
  Table items("Item", Global.WorkDataPath);
  // The definition has to be in place before CreateTable, which builds the table from it.
  items.Definition = item;
  items.CreateTable();
  items.Open();
  // The four rows cover the row kinds: an item number in F1, a text without a number, nothing at
  // all, and again a number.
  Append(items, {{"F1", "1"}, {"F4", "BOLTS"}});
  Append(items, {{"F4", "M6"}});
  Append(items, {});
  Append(items, {{"F1", "2"}, {"F5", "10"}});
  items.Close();
  Table currency("Currency");
  currency.Open();
  // EUR is appended after USD but comes first in the currency grid: the form starts with the
  // single EUR rate, and moving to row 1 brings the three USD rates.
  Append(currency, {{"Currency", "EUR"}});
  Table pool("CurrPool");
  pool.Open();
  Append(pool, {{"Currency", "EUR"}, {"SDate", Variant::Date(EncodeDate(2026, 12, 1))}});

  TSetColorFrm form;
  form.show();
  auto* grid = Control<QTableWidget>(&form, "ItemDBGrid");
  ASSERT_EQ(grid->rowCount(), 4);
  // Reads the brush set on the cell and turns it into the number form that Global uses, so the two
  // can be compared.
  const auto drawn = [&](int row, int column) {
    return PlatformColor(grid->item(row, column)->background().color());
  };
  EXPECT_EQ(drawn(0, 0), Global.BodyHasItemNoColor);
  EXPECT_EQ(drawn(1, 0), Global.BodyItemDataColor);
  EXPECT_EQ(drawn(2, 0), Global.BodyEmptyDataColor);
  // The mark belongs to the cell and wins over the row's colour: column 0 of the same blank row
  // keeps BodyEmptyDataColor.
  EXPECT_EQ(drawn(2, 1), Global.BodyMarkColor);
  EXPECT_EQ(drawn(3, 2), Global.BodyMarkColor);
  EXPECT_EQ(drawn(3, 0), Global.BodyHasItemNoColor);
  // The rates of another currency take the colours too.
  auto* rates = Control<QTableWidget>(&form, "CurrPoolDBGrid");
  EXPECT_EQ(rates->rowCount(), 1);
  Control<QTableWidget>(&form, "CurrencyDBGrid")->setCurrentCell(1, 0);
  ASSERT_EQ(rates->rowCount(), 3);
  // Grid rows count from 0, so row 1 is the second rate, the one in the transferred-row colour.
  EXPECT_EQ(PlatformColor(rates->item(1, 0)->background().color()), Global.SysGridDoneColor);
  EXPECT_EQ(PlatformColor(rates->item(2, 0)->background().color()), Global.SysEditColor);

  ChooseWith(form, std::nullopt);
  PageControlTo(form, 2);
  const auto click = [](QTableWidget* on, int row, int column) {
    // The cell's rectangle is in viewport coordinates, as the click needs. It is only meaningful
    // for a cell that is laid out, hence the page change before the clicks.
    QTest::mouseClick(on->viewport(), Qt::LeftButton, {},
                      on->visualRect(on->model()->index(row, column)).center());
  };
  click(grid, 1, 0);
  click(grid, 3, 1);
  PageControlTo(form, 1);
  click(rates, 1, 1);
  // The colours appear in click order: a text row without a number, a marked cell, then the second
  // rate.
  EXPECT_EQ(asked, (std::vector<std::int32_t>{Global.BodyItemDataColor, Global.BodyMarkColor,
                                              Global.SysGridDoneColor}));
}

TEST_F(SetColorFrmTest, MissingRateTablesStopTheDialogWithADatabaseError) {
  // SetUp created this table; without it, building the form throws. ShowSetColorDialog must catch
  // that, show one message naming the step that failed, and return false.
  db->DeleteTable("CurrPool");
  EXPECT_FALSE(ShowSetColorDialog(nullptr, QPixmap()));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("SetColorFrm.FormCreate"), std::string::npos) << ui->Texts()[0];
}

TEST_F(SetColorFrmTest, KeysHelpAndEscape) {
  int helpPage = 0;
  InstallHelpPageHook([&](int page) { helpPage = page; });
  TSetColorFrm form;
  form.show();
  // F1 is pressed in the combo box, not on the form, so the key must reach the dialog's help from
  // a control that has its own key handling.
  QTest::keyClick(Control<QComboBox>(&form, "SelectColorCBox"), Qt::Key_F1);
  EXPECT_EQ(helpPage, 1165);
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_TRUE(SystemINIText().find("VYRColor") == std::string::npos);
  // The hook writes to a local variable by reference, so it has to be removed before the test
  // ends.
  InstallHelpPageHook(nullptr);
}

}  // namespace
}  // namespace vyr
