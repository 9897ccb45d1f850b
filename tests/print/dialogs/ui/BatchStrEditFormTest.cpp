/*
 * Drives the list editor through its widgets, found by object name, and checks the outcome in the
 * customer's database row. The forms on offer come from the master form table, the list from that
 * row, and saving joins the edited parts with the notes the editor does not show. The mode and the
 * customer code are set before show, because title, list and buttons are expected to be ready
 * right after it.
 */
#include "print/dialogs/ui/BatchStrEditForm.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>

#include "common/Global.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// A customer's list edited from the master form's forms INV and PKG.
class BatchStrEditFormTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    Global.WorkMainPath = Folder() + "main/";
    Global.WorkLibraryPath = Folder() + "lib/";
    // The folders must exist before CreateDBTTables puts its tables into the first of them.
    for (const std::string& folder : {Global.WorkMainPath, Global.WorkLibraryPath})
      std::filesystem::create_directories(ToFsPath(folder));
    ASSERT_TRUE(CreateDBTTables(Global.WorkMainPath));
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    // INV lands on row 0 of the form grid and PKG on row 1, which the test relies on when it picks
    // by row.
    for (const auto& [no, name] : {std::pair{1, "INV"}, std::pair{2, "PKG"}}) {
      forms.Append();
      forms.FieldByName("FormNo").SetAsInteger(no);
      forms.FieldByName("FormName").SetAsString(name);
      forms.FieldByName("PrintForm").SetAsBoolean(true);
      forms.Post();
    }
    Query insert;
    insert.SetSQL("Insert Into `Customer` (`Code`, `ToDoList`) Values ('C1', :list)");
    // The stored list lacks the import and export headings, so the test sees the editor add them.
    insert.ParamByName("list").SetAsString("[列印表單]\r\nINV\r\n\r\n[工作附記]\r\nnote"_b5);
    insert.ExecSQL();
  }
  std::string CustomerList() {
    Query query;
    query.SetSQL("Select `ToDoList` From `Customer` Where `Code` = 'C1'");
    query.Open();
    return query.FieldByName("ToDoList").AsString();
  }
};

TEST_F(BatchStrEditFormTest, AFormAddedIsSavedIntoTheCustomersList) {
  TBatchStrEditForm form;
  form.CustomerMode = true;
  form.CustomerCode = "C1";
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("編輯工作計劃表的[列印表單] (客戶：C1)"));
  // Blank lines and the "[工作附記]" part are left out of the list being edited.
  EXPECT_EQ(form.List().Items,
            (std::vector<std::string>{"[列印表單]"_b5, "INV", "[進口表單]"_b5, "[出口表單]"_b5}));
  EXPECT_TRUE(form.findChild<QPushButton*>("AddToCustomBtn")->isEnabled());
  // Without the file manager's rows nothing can be written to them.
  EXPECT_FALSE(form.findChild<QPushButton*>("SelectFileBtn")->isEnabled());

  form.findChild<QTableWidget*>("FormDBGrid")->setCurrentCell(1, 0);
  // A form is added above the selected line. Row 2 is "[進口表單]", so PKG goes in after INV and still
  // belongs to the print part.
  form.findChild<QListWidget*>("BatchLBox")->setCurrentRow(2);
  form.AddBtnClick();
  EXPECT_TRUE(form.Changed());
  form.SaveBtnClick();
  EXPECT_FALSE(form.Changed());
  // Saving puts a blank line after each part and brings back the note, now ending in a line break.
  EXPECT_EQ(CustomerList(),
            "[列印表單]\r\nINV\r\nPKG\r\n\r\n[進口表單]\r\n\r\n[出口表單]\r\n\r\n[工作附記]\r\nnote\r\n"_b5);
  form.close();

  // A customer still undecided has no files to push to, so the button enabled above for C1 is off
  // here.
  TBatchStrEditForm undecided;
  undecided.CustomerMode = true;
  undecided.CustomerCode = "未定"_b5;
  undecided.show();
  EXPECT_FALSE(undecided.findChild<QPushButton*>("AddToCustomBtn")->isEnabled());
  undecided.close();
}

}  // namespace
}  // namespace vyr
