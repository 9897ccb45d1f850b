#include <gtest/gtest.h>

#include <QTableWidget>

#include "common/Global.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Table.h"
#include "print/composer/ComposerFixture.h"
#include "print/dialogs/PrintableForms.h"
#include "print/dialogs/ui/PrintForm.h"

namespace vyr {
namespace {

using test::ColumnValues;

// Printable forms INVOICE (class 商業) and PACK drawing on library EXTRA of
// sub-forms PL1 (printed) and PL2 (not); HIDDEN is not printable.
class PrintFormTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    Global.WorkMainPath = master;
    Global.WorkLibraryPath = SubFolder("libwork");
    AddForm(1, "INVOICE", {{"Class", Variant(std::string("A"))}});
    AddForm(2, "PACK",
            {{"LibraryName", Variant(std::string("EXTRA"))}, {"Class", Variant(std::string("B"))}});
    AddForm(3, "HIDDEN", {{"PrintForm", Variant(false)}});
    const std::string folder = SubFolder("library");
    CreateDBLTables(folder);
    Table forms("CB20L", folder);
    forms.Open();
    for (const auto& [name, printed] : {std::pair{"PL1", true}, std::pair{"PL2", false}}) {
      forms.Append();
      forms.FieldByName("FormName").SetAsString(name);
      forms.FieldByName("FormNo").SetAsInteger(1);
      forms.FieldByName("PrintForm").SetAsBoolean(printed);
      forms.Post();
    }
    forms.Close();
    Global.LibraryFileDate = Global.LibraryFormatDate;
    ASSERT_TRUE(SaveDBLFile(folder, Folder() + "EXTRA.DBL"));
  }
};

TEST_F(PrintFormTest, PrintableFormsByClassAndTheSubFormsOfTheirLibrary) {
  const std::vector<PrintableForm> all = ListPrintableForms(master, "CB20");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].FormName, "INVOICE");
  EXPECT_EQ(all[1].LibraryName, "EXTRA");
  EXPECT_EQ(ListPrintableForms(master, "CB20", "B").size(), 1u);
  EXPECT_EQ(PrintableFormClasses(all), (std::vector<std::string>{"A", "B"}));
  // A name that is not one of the form tables reads nothing.
  EXPECT_TRUE(ListPrintableForms(master, "CB23").empty());

  TPrintForm form;
  form.show();
  auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
  auto* subGrid = form.findChild<QTableWidget*>("SubFormDBGrid");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_FALSE(subGrid->isVisibleTo(&form));
  EXPECT_EQ(form.FormList(), std::vector<std::string>{"INVOICE"});
  // A form on a library shows its printed sub-forms; the sub-form chosen
  // there joins the reference.
  grid->setCurrentCell(1, 0);
  ASSERT_TRUE(subGrid->isVisibleTo(&form));
  ASSERT_EQ(subGrid->rowCount(), 1);
  EXPECT_EQ(form.FormList(), std::vector<std::string>{"PACK"});
  emit subGrid->cellClicked(0, 0);
  EXPECT_EQ(form.FormList(), std::vector<std::string>{"PACK.PL1"});
  // An empty batch list composes nothing and says so.
  form.SetBatchMode(true);
  form.PreviewSBtnClick();
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"沒有設定批次表單"});
  form.close();
}

}  // namespace
}  // namespace vyr
