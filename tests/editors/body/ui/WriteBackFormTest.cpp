// The editor's write-back command offscreen over the starter import master
// form: the messages name the field by its column title in the grid.
#include <gtest/gtest.h>

#include <QAction>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/body/RefTableSetup.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using WriteBackFormTest = test::StarterFormTest;

TEST_F(WriteBackFormTest, TheMessagesNameTheColumnTitle) {
  test::ScopedHooks hooks;
  InstallEditBodyForms();
  test::UseLocalMainDatabase(Folder());
  TableDef parts;
  parts.Name = "PARTS";
  parts.Field("Code", FieldKind::String, 12).Field("CName", FieldKind::String, 40).PrimaryKey("Code");
  FindDatabase("")->CreateTable(parts);
  // The key: the first column the form shows after the item number that
  // the master form defines, with a lookup that fills another field.
  const std::string mark = Global.Roles.BodyField("IV00");
  std::string code, target;
  {
    TEditBodyFrm probe;
    ASSERT_TRUE(probe.LoadLayoutTables());
    for (const TMKGridColumn& column : probe.findChild<TMKGrid*>("DataMKGrid")->Columns())
      if (column.Visible && column.FieldName != mark) (code.empty() ? code : target) = column.FieldName;
  }
  ASSERT_FALSE(code.empty());
  ASSERT_FALSE(target.empty());
  {
    Table defs("CB22", Global.WorkMainPath);
    defs.Open();
    test::SetLookup(defs, std::stoi(code.substr(1)), "PARTS", "Code",
                    {{"CName", std::stoi(target.substr(1))}});
  }
  Global.CanDBase = true;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  Table* item = form.Tables().Body();
  ASSERT_NE(item, nullptr);
  item->Append();
  item->FieldByName(mark).SetAsString("1");
  item->FieldByName(target).SetAsString("BOLT");
  item->Post();
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  std::string title;
  for (int i = 0; i < static_cast<int>(grid->Columns().size()); ++i)
    if (grid->Columns()[static_cast<std::size_t>(i)].FieldName == code && title.empty()) {
      title = grid->Columns()[static_cast<std::size_t>(i)].Title;
      grid->SetSelectedIndex(i);
    }
  ASSERT_FALSE(title.empty()) << "the form shows no column of the data number";
  form.Tables().Editor()->CurFieldName = code;
  // The item has no data number yet: the title names what is missing.
  form.findChild<QAction*>("WriteBackupMenuItem")->trigger();
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "[" + Big5ToUtf8(title) + "] 必須有值。");
  // From a row under a note row the item's key is its numbered row's.
  item->First();
  item->Edit();
  item->FieldByName(code).SetAsString("P1");
  item->Post();
  for (const char* rowMark : {"N", ""}) {
    item->Append();
    item->FieldByName(mark).SetAsString(rowMark);
    item->FieldByName(target).SetAsString("NOTE");
    item->Post();
  }
  item->SetRecNo(3);
  grid->DataChanged();
  form.Tables().Editor()->CurFieldName = code;
  const std::size_t shown = ui->Texts().size();
  ui->Answer(mrYes);  // [...] 新增此筆資料 (P1) ?
  form.findChild<QAction*>("WriteBackupMenuItem")->trigger();
  for (std::size_t i = shown; i < ui->Texts().size(); ++i)
    EXPECT_EQ(ui->Texts()[i].find("必須有值"), std::string::npos) << ui->Texts()[i];
  Table written("PARTS", "");
  written.Open();
  ASSERT_TRUE(written.Locate("Code", {Variant(std::string("P1"))}));
  EXPECT_EQ(written.FieldByName("CName").AsString(), "BOLT");
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

}  // namespace
}  // namespace vyr
