/*
 * Drives the export/import settings dialog through its widgets and checks what reaches the entry
 * fields on disk. The fixture writes known values into the test folder, and ChangeFreight shows
 * the form and edits the freight. The two tests then differ only in the button that ends the
 * dialog: after OK the stored freight is the new value, after Cancel the seeded one.
 */
#include "shell/declparams/ui/SetImportExportFrm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../shell/declparams/DeclParamsTestFolder.h"
#include "common/Global.h"
#include "common/HeaderFields.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SetImportExportFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::PrepareDeclParamsFolder(Folder(), {"EY00", "EY01", "EY02", "EY03", "EY09", "EY23", "EY24", "EY25",
                                             "EY26", "EY27", "EY48", "EY97", "EZ29", "EZ33"});
    WriteEntryFieldIn(Folder(), Role("EY00"), "USD");
    WriteEntryFieldIn(Folder(), Role("EY01"), "30");
    WriteEntryFieldIn(Folder(), Role("EY02"), "USD5");
  }
  int Role(const char* code) const { return Global.Roles.EntryField(code); }
  std::string Freight() const { return ReadEntryFieldIn(Folder(), Role("EY02")); }

  // Leaves the edit pending in the form, so the caller's button click decides its fate. The form
  // must be shown here because isVisible() is false for children of a hidden window.
  void ChangeFreight(TSetImportExportFrm& form) {
    form.show();
    auto* freight = form.findChild<QLineEdit*>("FreightEdit");
    ASSERT_NE(freight, nullptr);
    EXPECT_EQ(freight->text(), "USD5");
    freight->setText("100");
    // setText() does not emit editingFinished, so it is raised by hand; the bare "100" then reads
    // "USD100".
    emit freight->editingFinished();
    EXPECT_EQ(freight->text(), "USD100");
  }
};

TEST_F(SetImportExportFrmTest, OKWritesTheChangedFreight) {
  TSetImportExportFrm form;
  ChangeFreight(form);
  // Without FM04 the container count is hidden; the fees in other
  // currencies show only while they are in use.
  EXPECT_FALSE(form.findChild<QLineEdit*>("ContainerNoEdit")->isVisible());
  EXPECT_FALSE(form.findChild<QLineEdit*>("Plus1Edit")->isVisible());
  EXPECT_TRUE(form.findChild<QLineEdit*>("AppPlusFeeEdit")->isVisible());
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Freight(), "USD100");
}

TEST_F(SetImportExportFrmTest, CancelWritesNothing) {
  TSetImportExportFrm form;
  ChangeFreight(form);
  form.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(Freight(), "USD5");
}

}  // namespace
}  // namespace vyr
