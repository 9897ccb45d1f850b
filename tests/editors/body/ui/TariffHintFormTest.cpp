// The tariff hints of the line-item editor offscreen, over a small master
// form of the test's own and a local main database with its tariff table:
// the strip above the grid follows the current row, and a lookup of the
// tariff code opens the notice panel.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/declaration/TariffNotes.h"
#include "common/forms/ui/MKGrid.h"
#include "common/search/SearchResults.h"
#include "common/text/CodeTexts.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/RefTableSetup.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/SmallItemForm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/RefDataForms.h"
#include "shell/startup/StartupSettings.h"
#include "support/ScopedHooks.h"
#include "support/ScriptedUiPort.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class TariffHintFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildSmallItemWork(Folder());
    if (HasFatalFailure()) return;
    test::UseLocalMainDatabase(Folder());
    auto db = FindDatabase("");
    db->CreateTable(*TableCatalogue().Find("CCCode"));
    db->CreateTable(*TableCatalogue().Find("Recovery"));
    TariffNotes() = TariffNoteState{};
    TariffNotes().ControlRules = {{"I", "MP", 2, "IMPORT PERMIT NEEDED"}};
    AddTariff("84713000008", "B", {"MP1", "F01"});
    Table recovery("Recovery");
    recovery.Open();
    recovery.Append();
    recovery.FieldByName("CCCode").SetAsString("84713000008");
    recovery.FieldByName("Recovery").SetAsString("Y");
    recovery.FieldByName("Goods").SetAsString("M");
    recovery.Post();
  }
  void TearDown() override {
    for (const std::string& text : ui->Texts()) ADD_FAILURE() << text;
    TariffNotes() = TariffNoteState{};
    ProgramTest::TearDown();
  }
  // A tariff row valid since 2009 with its inspection mode and import
  // control codes.
  static void AddTariff(const char* code, const char* mode, const std::vector<const char*>& controls) {
    Table tariff("CCCode");
    tariff.Open();
    tariff.Append();
    tariff.FieldByName("CCCode").SetAsString(code);
    tariff.FieldByName("StartDate").SetAsFloat(40000);
    tariff.FieldByName("Mode").SetAsString(mode);
    for (std::size_t i = 0; i < controls.size(); ++i)
      tariff.FieldByName("ImportControl" + std::to_string(i + 1)).SetAsString(controls[i]);
    tariff.Post();
  }
  void AddRows(const std::vector<std::pair<const char*, const char*>>& rows) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const auto& [mark, code] : rows) {
      item.Append();
      item.FieldByName("F1").SetAsString(mark);
      item.FieldByName("F9").SetAsString(code);
      item.Post();
    }
  }
  // A code of the master form: a switch on, or the number of a role.
  static void SetCode(const char* code, int fieldNo) {
    Table codes("CB2F0", Global.WorkMainPath);
    codes.Open();
    if (codes.Locate("Code", {Variant(code)})) {
      codes.Edit();
    } else {
      codes.Append();
      codes.FieldByName("Code").SetAsString(code);
    }
    codes.FieldByName("FieldNo").SetAsInteger(fieldNo);
    codes.FieldByName("DoIt").SetAsBoolean(true);
    codes.Post();
  }
  // FI45 on, and the tariff code looked up in CCCode.
  static void SwitchNoticesOn() {
    SetCode("FI45", 0);
    Table defs("CB22", Global.WorkMainPath);
    defs.Open();
    test::SetLookup(defs, 9, "CCCode", "CCCode", {{"Mode", 4}});
  }
  static std::string Text(TEditBodyFrm& form, const char* edit) {
    return Big5FromQt(form.findChild<QLineEdit*>(edit)->text());
  }
  static std::vector<std::string> Lines(TEditBodyFrm& form, const char* list) {
    std::vector<std::string> lines;
    const auto* box = form.findChild<QListWidget*>(list);
    for (int i = 0; i < box->count(); ++i) lines.push_back(Big5ToUtf8(Big5FromQt(box->item(i)->text())));
    return lines;
  }
  static bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// With ShowCCCodeNote the strip shows the row's tariff controls, recycling
// marks, mode and notes, and empties on a row without a code; without the
// setting it does not show.
TEST_F(TariffHintFormTest, TheStripFollowsTheCurrentRowsTariffCode) {
  Global.Settings.Switches["ShowCCCodeNote"] = true;
  AddRows({{"1", "84713000008"}, {"2", ""}});
  {
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    auto* strip = form.findChild<QFrame*>("TopPanel");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(Text(form, "CCCode01Edit"), "MP1");
    EXPECT_EQ(Text(form, "CCCode02Edit"), "F01");
    EXPECT_EQ(Text(form, "CCCode03Edit"), "");
    EXPECT_EQ(Text(form, "RecoveryEdit"), "Y M");
    EXPECT_EQ(Text(form, "ModeEdit"), "B");
    EXPECT_TRUE(HasLine(Lines(form, "HintLBox"), "IMPORT PERMIT NEEDED"));

    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(form.Tables().Body()->RecNo(), 2);
    EXPECT_EQ(Text(form, "CCCode01Edit"), "");
    EXPECT_EQ(Text(form, "ModeEdit"), "");
    EXPECT_TRUE(Lines(form, "HintLBox").empty());
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(Text(form, "CCCode01Edit"), "MP1");
    form.close();
  }
  Global.Settings.Switches["ShowCCCodeNote"] = false;
  TEditBodyFrm form;
  ASSERT_NE(test::OpenActiveEditor(form), nullptr);
  EXPECT_FALSE(form.findChild<QFrame*>("TopPanel")->isVisible());
  EXPECT_EQ(Text(form, "CCCode01Edit"), "");
  form.close();
}

// On the declaration-style screen the strip shows above the centred panel,
// as wide as it and 70 pixels high, and follows the item; the grid screen's
// strip hides meanwhile. A screen of 800 pixels has no room for it.
TEST_F(TariffHintFormTest, TheDeclarationScreenHasItsOwnStripAboveThePanel) {
  Global.Settings.Switches["ShowCCCodeNote"] = true;
  Global.Roles.AF[0] = test::kSmallItemForm;
  struct WidthHook {
    WidthHook() {
      InstallScreenWidthHook([] { return 1280; });
    }
    ~WidthHook() { InstallScreenWidthHook(nullptr); }
  } wide;
  AddRows({{"1", "84713000008"}, {"2", ""}});
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  form.resize(1000, 900);
  QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
  ASSERT_TRUE(form.DeclarationScreen);
  form.layout()->activate();
  auto* strip = form.findChild<QFrame*>("TopsPanel");
  auto* panel = form.findChild<QFrame*>("ISpecialEditPanel");
  auto* special = form.findChild<QFrame*>("SpecialMainPanel");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->isVisible());
  EXPECT_FALSE(form.findChild<QFrame*>("TopPanel")->isVisible());
  EXPECT_EQ(panel->size(), QSize(787, 542));
  EXPECT_EQ(strip->height(), 70);
  EXPECT_EQ(strip->geometry().bottom() + 1, panel->geometry().top());
  EXPECT_EQ(strip->x(), panel->x());
  EXPECT_EQ(strip->width(), panel->width());
  EXPECT_LE(std::abs(panel->geometry().center().y() - special->height() / 2), 1) << "the panel stays centred";
  EXPECT_EQ(Text(form, "CCCode01Edits"), "MP1");
  EXPECT_EQ(Text(form, "RecoveryEdits"), "Y M");
  EXPECT_EQ(Text(form, "ModeEdits"), "B");
  EXPECT_TRUE(HasLine(Lines(form, "HintLBoxs"), "IMPORT PERMIT NEEDED"));
  form.findChild<QPushButton*>("NavNext")->click();
  ASSERT_EQ(form.Tables().Body()->RecNo(), 2);
  EXPECT_EQ(Text(form, "CCCode01Edits"), "");

  // Back on the grid screen its own strip shows the first row again.
  QTest::keyClick(form.findChild<TMKGrid*>("ISEditMKGrid"), Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_TRUE(form.findChild<QFrame*>("TopPanel")->isVisible());
  EXPECT_EQ(Text(form, "CCCode01Edit"), "MP1");

  InstallScreenWidthHook([] { return 800; });
  QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_TRUE(form.DeclarationScreen);
  EXPECT_FALSE(strip->isVisible());
  Global.Settings.Switches["EditBodyFixForm"] = Global.EditBodyFixForm = false;
  form.close();
}

// On the import screen Alt+Z is the notice's "暫時不再提示 (&Z)" while the
// notice shows, else the screen's "保稅 &Z", which opens the header editor.
TEST_F(TariffHintFormTest, OnTheImportScreenAltZIsTheNoticesWhileItShows) {
  SwitchNoticesOn();
  AddRows({{"1", ""}, {"2", ""}});
  int headerVisits = 0;
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::OpenEntryEditor, [&headerVisits] {
    ++headerVisits;
    return 0;
  });
  Global.EditBodyFixForm = true;
  TEditBodyFrm form;
  ASSERT_NE(test::OpenActiveEditor(form), nullptr);
  auto* code = form.findChild<QLineEdit*>("F9_15");
  auto* notice = form.findChild<QFrame*>("CCCodeHintPanel");
  ASSERT_TRUE(code != nullptr && code->isVisible() && notice != nullptr);
  code->setFocus();
  QTest::keyClick(code, Qt::Key_Z, Qt::AltModifier);
  EXPECT_EQ(headerVisits, 1);
  // The code typed and left: the lookup brings the notice.
  code->setFocus();
  QTest::keyClicks(code, "84713000008");
  form.findChild<QLineEdit*>("F8_11")->setFocus();
  ASSERT_TRUE(notice->isVisible());
  // Across the middle of the screen, 48 pixels below the top of its panel.
  const auto* panel = form.findChild<QFrame*>("ISpecialEditPanel");
  EXPECT_EQ(notice->y(), panel->mapTo(&form, QPoint(0, 0)).y() + 48);
  EXPECT_LE(std::abs(notice->geometry().center().x() - form.width() / 2), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
  EXPECT_FALSE(notice->isVisible());
  EXPECT_FALSE(form.Tables().Switches().Active("FI45"));
  EXPECT_EQ(headerVisits, 1);
  EXPECT_EQ(QApplication::focusWidget(), form.findChild<QLineEdit*>("F8_11")) << "the focus goes back";
  Global.EditBodyFixForm = false;
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Without the strip, FI45 makes a lookup of the tariff code open the notice
// panel with the tariff's rules; it stays over the next row move and closes
// on the one after; "暫時不再提示" closes it and switches FI45 off for the
// editor's life.
TEST_F(TariffHintFormTest, ALookedUpTariffOpensTheNoticePanel) {
  SwitchNoticesOn();
  AddRows({{"1", ""}, {"2", ""}, {"3", ""}});
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  auto* notice = form.findChild<QFrame*>("CCCodeHintPanel");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->isVisible());
  // The code typed and left by Tab: the lookup runs on the row itself.
  const auto typeCode = [&](int row) {
    grid->setCurrentIndex(grid->model()->index(row, 2));
    QTest::keyClicks(QApplication::focusWidget(), "84713000008");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  };
  typeCode(0);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_TRUE(HasLine(Lines(form, "CCCodeHintLBox"), "IMPORT PERMIT NEEDED"));
  grid->setCurrentIndex(grid->model()->index(1, 2));
  EXPECT_TRUE(notice->isVisible()) << "the move after the lookup keeps it";
  grid->setCurrentIndex(grid->model()->index(2, 2));
  EXPECT_FALSE(notice->isVisible()) << "the next move closes it";
  // Alt+X, also the key of the notice's 關閉, closes an open notice only.
  notice->show();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
  EXPECT_FALSE(notice->isVisible());
  EXPECT_TRUE(form.isVisible());

  form.findChild<QPushButton*>("NoneCCCodeHintBtn")->click();
  EXPECT_FALSE(notice->isVisible());
  EXPECT_FALSE(form.Tables().Switches().Active("FI45"));
  EXPECT_FALSE(form.Tables().Editor()->Switches.Active("FI45")) << "FI45 is off until the editor opens again";
  form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// FM48: a looked-up tariff that bears goods tax asks at once for inspection
// mode 8, also when no hint strip shows; Yes writes it into the header.
TEST_F(TariffHintFormTest, ALookedUpGoodsTaxTariffAsksForInspectionMode8) {
  SwitchNoticesOn();
  SetCode("FM48", 0);
  SetCode("EZ75", 10075);
  ASSERT_TRUE(LoadFieldCodes(Global.WorkMainPath));
  AddTariff("22030000001", "T", {});
  AddRows({{"1", ""}});
  auto asked = std::make_shared<test::ScriptedUiPort>();
  InstallUiPort(asked);
  asked->Answer(mrYes);
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  grid->setCurrentIndex(grid->model()->index(0, 2));
  QTest::keyClicks(QApplication::focusWidget(), "22030000001");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  InstallUiPort(ui);
  ASSERT_EQ(asked->Texts().size(), 1u);
  EXPECT_NE(asked->Texts()[0].find("申請審驗方式應為 8"), std::string::npos) << asked->Texts()[0];
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  ASSERT_TRUE(entry.Locate("EntryNo", {Variant(std::int64_t{10075})}));
  EXPECT_EQ(Trim(entry.FieldByName("Data").AsString()), "8");
  form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Windows that come up modal while the test drives the editor: each is
// counted by its title and cancelled.
class ModalWatch {
 public:
  ModalWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        Titles.push_back(dialog->windowTitle().toStdString());
        dialog->reject();
      }
    });
    timer_.start(0);
  }
  std::vector<std::string> Titles;

 private:
  QTimer timer_;
};

// The editor's lookup windows and the reference editors installed for a
// test; the reference editors go again at its end.
struct LookupWindows {
  LookupWindows() {
    InstallEditBodyForms();
    InstallRefDataForms();
  }
  ~LookupWindows() { InstallSearchRowEditHook(nullptr); }
};

// A missing key: leaving the field opens the search window, and only that
// one even when adding is allowed too; the lookup commands open none and
// report the key not found.
TEST_F(TariffHintFormTest, AMissingKeyOpensOneWindowOnExitAndNoneFromTheCommands) {
  LookupWindows windows;
  SwitchNoticesOn();
  Global.Settings.Switches["BodyLookupTableAutoFind"] = true;
  Global.Settings.Switches["BodyLookupTableAutoEdit"] = true;
  Global.CanDBase = true;
  AddRows({{"1", ""}, {"2", "1234"}});
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  {
    ModalWatch watch;
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClicks(QApplication::focusWidget(), "8471");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(watch.Titles.size(), 1u) << "a cancelled search opens nothing more";
    EXPECT_NE(QString::fromStdString(watch.Titles[0]).indexOf("CCCODE", 0, Qt::CaseInsensitive), -1);
  }
  if (form.Tables().Body()->State() != DataSetState::Browse) form.Tables().Body()->Post();
  auto reported = std::make_shared<test::ScriptedUiPort>();
  InstallUiPort(reported);
  reported->Answer(mrOk);
  reported->Answer(mrOk);
  {
    ModalWatch watch;
    grid->setCurrentIndex(grid->model()->index(0, 2));
    form.findChild<QAction*>("AllLookUp_Alt_Shift_D")->trigger();
    EXPECT_TRUE(watch.Titles.empty());
  }
  InstallUiPort(ui);
  ASSERT_EQ(reported->Texts().size(), 2u);
  for (const std::string& text : reported->Texts())
    EXPECT_NE(text.find("找不到參考資料"), std::string::npos) << text;
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// A code with no row valid on the import date, with adding on and the
// search off: the tariff window opens on the code's row for that date (its
// last row here), and the row the user picks there fills the item whatever
// its dates, the code written with its dots.
TEST_F(TariffHintFormTest, TheTariffWindowOpensOnTheImportDateAndItsPickedRowFillsTheItem) {
  LookupWindows windows;
  Global.Settings.Switches["BodyLookupTableAutoFind"] = false;
  Global.Settings.Switches["BodyLookupTableAutoEdit"] = true;
  Global.CanDBase = true;
  // The window lists the periods that ended too.
  Global.Settings.Switches["ShowOverdueCCCode"] = true;
  *Global.Roles.NumberRole("EY37") = 10037;
  FindDatabase("")->CreateTable(*TableCatalogue().Find("CCCName"));
  const std::string code = "8471410000" + CCCCodeCheckDigit("8471410000");
  {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    ASSERT_TRUE(WriteEntryField(entry, 10037, "2025/06/01"));
    Table defs("CB22", Global.WorkMainPath);
    defs.Open();
    test::SetLookup(defs, 9, "CCCode", "CCCode", {{"Mode", 4}});
    Table tariff("CCCode");
    tariff.Open();
    for (const auto& [start, end, mode] :
         {std::tuple{EncodeDate(2020, 1, 1), EncodeDate(2020, 12, 31), "A"},
          std::tuple{EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), "C"}}) {
      tariff.Append();
      tariff.FieldByName("CCCode").SetAsString(code);
      tariff.FieldByName("StartDate").SetAsDateTime(start);
      tariff.FieldByName("EndDate").SetAsDateTime(end);
      tariff.FieldByName("Mode").SetAsString(mode);
      tariff.Post();
    }
  }
  struct Case {
    bool pickEarlier;
    const char* mode;
  };
  for (const Case& c : {Case{false, "C"}, Case{true, "A"}}) {
    SCOPED_TRACE(c.mode);
    {
      Table item("Item", Global.WorkDataPath);
      item.Open();
      item.EmptyTable();
    }
    AddRows({{"1", ""}});
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    std::string shownStart;
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
      QWidget* window = QApplication::activeModalWidget();
      if (window == nullptr || window->objectName() != "SetCCCodeFrm") return;
      picker.stop();
      shownStart = Big5FromQt(window->findChild<QLineEdit*>("StartDateDBEdit")->text());
      if (c.pickEarlier) QTest::keyClick(window->findChild<TMKGrid*>("CCCodeDBGrid"), Qt::Key_Up);
      window->findChild<QPushButton*>("SelectOneBtn")->click();
      if (window->isVisible()) {
        ADD_FAILURE() << "the pick did not close the window";
        static_cast<QDialog*>(window)->reject();
      }
    });
    picker.start(0);
    // The code's dates are told first.
    auto warned = std::make_shared<test::ScriptedUiPort>();
    InstallUiPort(warned);
    warned->Answer(mrOk);
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(code));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    InstallUiPort(ui);
    ASSERT_EQ(warned->Texts().size(), 1u);
    EXPECT_NE(warned->Texts()[0].find("不在稅則的有效期間"), std::string::npos) << warned->Texts()[0];
    EXPECT_EQ(shownStart, "2024/01/01");
    DataSet& body = *form.Tables().Body();
    EXPECT_EQ(Trim(body.FieldByName("F4").AsString()), c.mode);
    EXPECT_EQ(Trim(body.FieldByName("F9").AsString()).rfind("8471.41.00.00", 0), 0u)
        << body.FieldByName("F9").AsString();
    if (body.State() != DataSetState::Browse) body.Cancel();
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
}

// A tariff code not found opens the search on the Chinese descriptions when
// the site asks for it: from the start of the description, with the typed
// code in the first search edit; the chosen row's code goes into the field.
TEST_F(TariffHintFormTest, AMissingTariffIsSearchedByItsDescription) {
  test::ScopedHooks hooks;
  InstallEditBodyForms();
  SwitchNoticesOn();
  Global.Settings.Switches["BodyLookupTableAutoFind"] = true;
  Global.Settings.Switches["CCCodeDefaultCName"] = true;
  auto db = FindDatabase("");
  db->CreateTable(*TableCatalogue().Find("CCCName"));
  {
    Table names("CCCName");
    names.Open();
    names.Append();
    names.FieldByName("CCCode").SetAsString("84713000008");
    names.FieldByName("CName").SetAsString(Utf8ToBig5("筆記型電腦"));
    names.Post();
  }
  AddRows({{"1", ""}});
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  bool searched = false;
  QTimer::singleShot(0, [&searched] {
    QWidget* search = QApplication::activeModalWidget();
    ASSERT_NE(search, nullptr);
    EXPECT_NE(search->windowTitle().indexOf("CCCNAME", 0, Qt::CaseInsensitive), -1)
        << search->windowTitle().toStdString();
    EXPECT_TRUE(search->findChild<QRadioButton*>("PerfixRBtn")->isChecked());
    EXPECT_EQ(search->findChild<QLineEdit*>("Str1Edit")->text(), "8471");
    searched = true;
    search->findChild<QPushButton*>("OKBBtn")->click();
  });
  grid->setCurrentIndex(grid->model()->index(0, 2));
  QTest::keyClicks(QApplication::focusWidget(), "8471");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(searched);
  // The chosen code with its dots, as far as the field holds it.
  EXPECT_EQ(Trim(form.Tables().Body()->FieldByName("F9").AsString()).rfind("8471.30.00.00", 0), 0u);
  form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

}  // namespace
}  // namespace vyr
