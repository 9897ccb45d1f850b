/*
 * Drives the filter window of a user report through its controls and checks both ends of the round
 * trip. Saving writes the filter into the settings text stored with the report, and the next
 * window on that report must rebuild its controls and the query from this text. The fixture
 * supplies the stored report "R" and one query that the windows share.
 */
#include "filemgr/reports/ui/ReportFilterFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/reports/ReportChooser.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class ReportFilterFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.CanAgent = true;
    Table report("FileRepM", MainDatabaseName());
    report.Open();
    report.Append();
    report.FieldByName("ReportName").SetAsString("R");
    // The report starts with a section of its own and no filter; saving a filter must leave this
    // section intact.
    report.FieldByName("SQL").SetAsString("[Formular]\r\n1=[X]=1\r\n");
    report.Post();
  }
  // Sets the query back to its plain form, so a condition found afterwards was put there by the
  // window just opened. The report and the query are assigned before show().
  void Fill(TFilterManagerFrm& form) {
    rows.SetSQL("Select * From `FileMgr`");
    form.ReportKind = kReportKindUser;
    form.ReportCaption = "R";
    form.FilterQuery = &rows;
    form.show();
  }
  // The lookup needs both the name and the widget type to match. EXPECT is used because ASSERT
  // can't stand in a function that returns a value.
  template <class T>
  T* Control(TFilterManagerFrm& form, const char* name) {
    T* control = form.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // Gives the field's place in the combo box, one past its place in the list: the first field is
  // item 1. An unlisted name gives -1.
  int FieldItem(const char* name) {
    const auto fields = ListReportFilterFields("FileMgr", true);
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].Name == name) return static_cast<int>(i) + 1;
    return -1;
  }
  Query rows{""};
};

// The filter a user saves with a report is kept as the query's lines and
// parameters, and comes back into the rows and the query at the next
// opening; one kept as rows by an earlier version loads too.
TEST_F(ReportFilterFrmTest, ASavedFilterComesBackAtTheNextOpening) {
  {
    TFilterManagerFrm form;
    Fill(form);
    EXPECT_FALSE(Control<QCheckBox>(form, "SaveQueryCBox")->isChecked());
    Control<QComboBox>(form, "Field01CBox")->setCurrentIndex(FieldItem("Customer"));
    Control<QComboBox>(form, "OP01ACBox")->setCurrentIndex(kFilterOpEqual);
    Control<QLineEdit>(form, "Value01AEdit")->setText("ABC");
    Control<QPushButton>(form, "SaveBtn")->click();
  }
  const std::string settings = ReadUserReport("R").Settings;
  EXPECT_NE(settings.find("[Formular]\r\n1=[X]=1\r\n"), std::string::npos);
  // Row 01 becomes a condition with the parameter r01a, and the value ABC is kept on a line of its
  // own instead of inside the SQL.
  EXPECT_NE(settings.find("SQL01=Where (`Customer` = :r01a)\r\nParams(r01a)=ABC\r\n"), std::string::npos)
      << settings;
  {
    TFilterManagerFrm form;
    Fill(form);
    EXPECT_TRUE(Control<QCheckBox>(form, "SaveQueryCBox")->isChecked());
    EXPECT_EQ(Control<QComboBox>(form, "Field01CBox")->currentIndex(), FieldItem("Customer"));
    EXPECT_EQ(Control<QLineEdit>(form, "Value01AEdit")->text(), "ABC");
    EXPECT_NE(rows.SQL().find("(`Customer` = :r01a)"), std::string::npos);
  }
  // The row-by-row form of the settings, with one row on Customer. Its value B differs from the
  // ABC saved before, so a leftover of the earlier filter would show.
  StoreUserReportSettings("R",
                          "[DataSQL]\r\nIncludeClosed=Yes\r\nRow01Field=Customer\r\nRow01Join=And\r\n"
                          "Row01OpA=5\r\nRow01ValueA=B\r\nRow01OpB=0\r\nRow01ValueB=\r\nRows=1\r\n");
  TFilterManagerFrm form;
  Fill(form);
  EXPECT_TRUE(Control<QCheckBox>(form, "SaveQueryCBox")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(form, "Value01AEdit")->text(), "B");
}

}  // namespace
}  // namespace vyr
