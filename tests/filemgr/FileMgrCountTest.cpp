// The registry window on the screen shows its first rows before it counts
// the listing: the count comes right after the first screen, and whatever
// needs it earlier (Ctrl+End, the scroll bar's end, a new listing, a closed
// window asked for it) gets the listing's own total.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/RegistryDbTest.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/PagedStatement.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;

// More rows than the first page, every other one sent (also more than a page).
constexpr int kListedRows = 300;
constexpr int kSentRows = kListedRows / 2;
static_assert(kSentRows > PagedStatement::kFirstPage);

class FileMgrCountTest : public test::RegistryDbTest {
 protected:
  void SetUp() override {
    RegistryDbTest::SetUp();
    if (IsSkipped()) return;
    // Each closing window leaves its filters for the next one.
    ForgetFileMgrFilters();
    Global.DatabaseMode = Shared() ? 1 : 2;
    Global.CanAgent = Global.CanUpdate = true;
    Global.OPName = "ANN";
    Global.Settings.Texts["GlobalSortFName"] = "FileName";
    AddRows(0, kListedRows);
  }
  void TearDown() override {
    ForgetFileMgrFilters();
    RegistryDbTest::TearDown();
  }

  // Rows F<first> … in one folder, by name the listing's order.
  static void AddRows(int first, int count) {
    Table rows("FileMgr");
    rows.Open();
    for (int i = first; i < first + count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%03d", i);
      rows.Append();
      rows.FieldByName("FilePath").SetAsString("/a/");
      rows.FieldByName("FileName").SetAsString(name);
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.FieldByName("Customer").SetAsString("C1");
      rows.FieldByName("IEType").SetAsString("I");
      rows.FieldByName("Times").SetAsInteger(i % 2);
      rows.Post();
    }
  }

  // The window shown; its first listing is read, its count not yet taken.
  std::unique_ptr<TFileMgrQueryFrm> ShowWindow() {
    auto form = Shared() ? std::make_unique<TFileMgrQueryFrm>(0) : std::make_unique<TFileManagerFrm>(0);
    form->show();
    return form;
  }

  static QString CountText(TFileMgrQueryFrm& form) { return form.findChild<QLabel*>("CountPanel")->text(); }
  static QString Total(int rows) { return QtFromBig5("共 "_b5 + std::to_string(rows) + " 筆"_b5); }
  static int GridRows(TFileMgrQueryFrm& form) { return form.Grid()->model()->rowCount(); }

  // Handles events until the window shows a count (a few rounds: the paint,
  // then the count queued after it).
  static void LetTheCountCome(TFileMgrQueryFrm& form) {
    for (int round = 0; round < 20 && CountText(form).isEmpty(); ++round) QApplication::processEvents();
  }
};

// Notes whether the grid's first paint with rows came before the count was shown.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget* viewport, const QLabel* count) : viewport_(viewport), count_(count) {
    viewport->installEventFilter(this);
  }
  bool painted = false, countShownThen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == viewport_ && event->type() == QEvent::Paint && !painted) {
      painted = true;
      countShownThen = !count_->text().isEmpty();
    }
    return false;
  }

 private:
  QWidget* viewport_;
  const QLabel* count_;
};

TEST_P(FileMgrCountTest, TheCountComesAfterTheFirstScreenWithTheListingsTotal) {
  auto form = Shared() ? std::make_unique<TFileMgrQueryFrm>(0) : std::make_unique<TFileManagerFrm>(0);
  const FirstPaint paint(form->Grid()->viewport(), form->findChild<QLabel*>("CountPanel"));
  form->show();
  // Until the count comes the grid is sized by the rows read so far.
  EXPECT_TRUE(CountText(*form).isEmpty());
  EXPECT_LT(GridRows(*form), kListedRows);
  LetTheCountCome(*form);
  EXPECT_TRUE(paint.painted);
  EXPECT_FALSE(paint.countShownThen);
  EXPECT_EQ(CountText(*form), Total(kListedRows));
  EXPECT_EQ(GridRows(*form), kListedRows);
  EXPECT_EQ(form->RowCount(), kListedRows);

  // A window closed before its count came counts when asked.
  auto closed = ShowWindow();
  closed->reject();
  QApplication::processEvents();
  EXPECT_TRUE(CountText(*closed).isEmpty());
  EXPECT_EQ(closed->RowCount(), kListedRows);
  EXPECT_EQ(CountText(*closed), Total(kListedRows));
}

TEST_P(FileMgrCountTest, CtrlEndOrTheScrollBarsEndBeforeTheCountReachTheLastRow) {
  for (const bool key : {true, false}) {
    SCOPED_TRACE(key ? "Ctrl+End" : "scroll bar");
    auto form = ShowWindow();
    ASSERT_TRUE(CountText(*form).isEmpty());
    if (key) {
      form->Grid()->setFocus();
      QTest::keyClick(form->Grid(), Qt::Key_End, Qt::ControlModifier);
      EXPECT_EQ(form->Rows().RecNo(), kListedRows);
      EXPECT_EQ(form->Rows().FieldByName("FileName").AsString(), "F" + std::to_string(kListedRows - 1));
    } else {
      QScrollBar* bar = form->Grid()->verticalScrollBar();
      bar->triggerAction(QAbstractSlider::SliderToMaximum);
      EXPECT_EQ(bar->value(), bar->maximum());
      EXPECT_EQ(form->Grid()->rowAt(form->Grid()->viewport()->height() - 1), kListedRows - 1);
    }
    EXPECT_EQ(GridRows(*form), kListedRows);
    EXPECT_EQ(CountText(*form), Total(kListedRows));
  }
}

TEST_P(FileMgrCountTest, AFilterChangeOrRefreshBeforeTheCountRanShowsTheNewTotal) {
  // The filter change last: the closing window keeps its filters.
  for (const bool filter : {false, true}) {
    SCOPED_TRACE(filter ? "filter change" : "refresh");
    auto form = ShowWindow();
    ASSERT_TRUE(CountText(*form).isEmpty());
    if (filter) {
      form->findChild<QCheckBox*>("SendEDICBox")->click();
    } else {
      AddRows(kListedRows, 5);
      form->RefreshFileList();
    }
    // The rows the refresh found stay: F301 and F303 are sent.
    const int total = filter ? kSentRows + 2 : kListedRows + 5;
    LetTheCountCome(*form);
    EXPECT_EQ(CountText(*form), Total(total));
    EXPECT_EQ(GridRows(*form), total);
    EXPECT_EQ(form->RowCount(), total);
    form->reject();
  }
}

// A user without the right to change the registry gets the same first
// screen: read page by page, not the whole listing first, and not editable.
TEST_P(FileMgrCountTest, AReadOnlyUsersListingIsReadAsTheGridScrolls) {
  Global.CanAgent = Global.CanUpdate = Global.Supervisor = false;
  auto form = ShowWindow();
  EXPECT_TRUE(CountText(*form).isEmpty());
  EXPECT_LT(GridRows(*form), kListedRows);
  EXPECT_FALSE(form->Rows().CanModify());
  LetTheCountCome(*form);
  EXPECT_EQ(CountText(*form), Total(kListedRows));
  form->Grid()->setFocus();
  QTest::keyClick(form->Grid(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(form->Rows().FieldByName("FileName").AsString(), "F" + std::to_string(kListedRows - 1));
}

INSTANTIATE_TEST_SUITE_P(Engines, FileMgrCountTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
