// The report-data editor's columns: hiding one moves to its neighbour, all
// can be shown again, the layout the user stored comes back (widths as
// dragged) and "還原框架" returns to one plain column per field.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/reports/ui/ReportDataFrms.h"
#include "platform/db/Query.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class EditReportDataFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    Global.ProgramPath = Folder();
    Global.UsageWindowsDir = false;
    Global.RemoteDesktopMode = false;
    for (const char* name : {"A", "B", "C"}) {
      Query insert(MainDatabaseName());
      insert.SetSQL("Insert Into `FileXRep` (`FilePath`, `FileName`, `OPName`) Values ('/d/', :n, 'ANN')");
      insert.ParamByName("n").SetAsString(name);
      insert.ExecSQL();
    }
  }
  static TMKGrid* Grid(TEditReportDataFrm& form) { return form.findChild<TMKGrid*>("FileXRepDBGrid"); }
  static std::vector<bool> Shown(TEditReportDataFrm& form) {
    std::vector<bool> shown;
    for (const TMKGridColumn& column : Grid(form)->Columns()) shown.push_back(column.Visible);
    return shown;
  }
  static void Press(TEditReportDataFrm& form, const char* name) {
    form.findChild<QPushButton*>(name)->click();
  }
};

TEST_F(EditReportDataFrmTest, HidingMovesToTheNextShownColumnAndShowAllBringsThemBack) {
  TEditReportDataFrm form;
  form.show();
  TMKGrid* grid = Grid(form);
  ASSERT_EQ(form.Rows().RecordCount(), 3);
  const int last = static_cast<int>(grid->Columns().size()) - 1;
  ASSERT_GT(last, 3);
  // Right of the hidden column when there is one shown there, else left.
  grid->SetSelectedIndex(1);
  form.findChild<QAction*>("HideFieldMenuItem")->trigger();
  EXPECT_FALSE(Shown(form)[1]);
  EXPECT_EQ(grid->SelectedIndex(), 2);
  grid->SetSelectedIndex(last);
  form.HideFieldMenuItemClick();
  EXPECT_FALSE(Shown(form)[static_cast<std::size_t>(last)]);
  EXPECT_EQ(grid->SelectedIndex(), last - 1);
  form.findChild<QAction*>("ShowAllMenuItem")->trigger();
  EXPECT_EQ(Shown(form), std::vector<bool>(static_cast<std::size_t>(last + 1), true));
}

TEST_F(EditReportDataFrmTest, TheStoredLayoutKeepsDraggedWidthsAndHiddenColumnsUntilRestored) {
  {
    TEditReportDataFrm form;
    form.show();
    TMKGrid* grid = Grid(form);
    grid->setColumnWidth(0, 137);
    // Hiding another column keeps the width just dragged.
    grid->SetSelectedIndex(2);
    form.HideFieldMenuItemClick();
    EXPECT_EQ(grid->columnWidth(0), 137);
    Press(form, "SaveBtn");
  }
  TEditReportDataFrm form;
  form.show();
  TMKGrid* grid = Grid(form);
  EXPECT_EQ(grid->Columns()[0].Width, 137);
  EXPECT_EQ(grid->columnWidth(0), 137);
  EXPECT_FALSE(Shown(form)[2]);
  EXPECT_TRUE(grid->isColumnHidden(2));

  // Restoring gives every field its plain column; the stored layout stays
  // until it is saved again.
  Press(form, "RefreshBtn");
  EXPECT_TRUE(Shown(form)[2]);
  EXPECT_EQ(grid->Columns()[0].Width, 0);
  EXPECT_EQ(form.Rows().RecordCount(), 3);
  TEditReportDataFrm again;
  again.show();
  EXPECT_FALSE(Shown(again)[2]);
}

// A filter keeps the columns as the user left them, hidden and widened,
// without their being stored.
TEST_F(EditReportDataFrmTest, AFilterKeepsTheColumnsAsLeft) {
  TEditReportDataFrm form;
  form.show();
  TMKGrid* grid = Grid(form);
  grid->setColumnWidth(0, 151);
  grid->SetSelectedIndex(2);
  form.HideFieldMenuItemClick();
  QTimer::singleShot(0, [] {
    if (auto* filter = qobject_cast<QDialog*>(QApplication::activeModalWidget())) filter->accept();
  });
  Press(form, "FilterBtn");
  EXPECT_FALSE(Shown(form)[2]);
  EXPECT_TRUE(grid->isColumnHidden(2));
  EXPECT_EQ(grid->columnWidth(0), 151);
  EXPECT_EQ(form.Rows().RecordCount(), 3);
}

TEST_F(EditReportDataFrmTest, RestoringWithoutItsTableLeavesTheGridEmpty) {
  TEditReportDataFrm form;
  form.show();
  form.Rows().Close();
  db->DeleteTable("FileXRep");
  db->ForgetSchema();
  Press(form, "RefreshBtn");
  EXPECT_FALSE(form.Rows().Active());
  EXPECT_EQ(Grid(form)->Columns().size(), 0u);
}

// A row the database refuses stays in edit with the engine's message; it is
// not dropped unseen.
TEST_F(EditReportDataFrmTest, ARefusedRowIsSaidAndStaysInEdit) {
  TEditReportDataFrm form;
  form.show();
  Query& rows = form.Rows();
  Press(form, "InsertBtn");
  ASSERT_EQ(rows.State(), DataSetState::Insert);
  rows.FieldByName("FilePath").SetAsString("/d/");
  rows.FieldByName("FileName").SetAsString("A");
  rows.FieldByName("OPName").SetAsString("ANN");
  Press(form, "PostBtn");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(rows.State(), DataSetState::Insert);
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "A");
  // Restoring the columns waits for the row as well.
  Press(form, "RefreshBtn");
  EXPECT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(rows.State(), DataSetState::Insert);
  Press(form, "CancelBtn");
  EXPECT_EQ(rows.RecordCount(), 3);
}

// The sort field orders the rows on the shared database; the local one
// shows them in their stored order.
TEST_F(EditReportDataFrmTest, TheSortFieldOrdersOnlyOutsideTheLocalDatabase) {
  for (const int mode : {1, 2}) {
    Global.DatabaseMode = mode;
    TEditReportDataFrm form;
    form.DataSortField = "FileName";
    form.DataSortAscending = false;
    form.show();
    EXPECT_EQ(form.Rows().SQL().find("Order By") != std::string::npos, mode == 1) << mode;
  }
}

}  // namespace
}  // namespace vyr
