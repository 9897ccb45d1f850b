// The master-form editor's list pairs Data1 to Data12, its picture-file
// buttons and the boxes naming the entry of the current placed field.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <fstream>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "design/MasterFormFixture.h"
#include "design/ui/EditTableFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Fills a work folder with one form, one body entry and one placed field, then drives the editor's
// widgets by object name and reads the results back from its page tables. Input goes through a
// line edit or button into the pending row, StoreAll stores it, and the checks look at the columns
// or at boxes that mirror them. With a single row in each table, the current row needs no
// positioning. Rows must be added before an editor is constructed, since each test expects the
// editor to start on them.
class EditTableListPagesTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    AddRow("CB20", {{"FormNo", 1}, {"FormName", "INV"}, {"FormType", "I"}, {"BodyPrintMode", "2"}});
    AddRow("CB21", {{"EntryNo", 21700}, {"EntryName", "收貨人"_b5}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 12}, {"FieldName", "品名"_b5}, {"FieldLength", 40}});
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", 20},
                    {"EntryNo", 11001},
                    {"EntryName", "<Item>"},
                    {"Type", "I"},
                    {"Attribute", "B"},
                    {"VPos", 95.5}});
    // FormNo 1 and EntryNo 11001 match the CB23 row above, so the placed field leads to an entry
    // whose number and VPos can be displayed.
    AddRow("CB24", {{"FormNo", 1}, {"EntryNo", 11001}, {"SEQ", 10}, {"Type", "I"}, {"FieldNo", 12}});
  }
  void TearDown() override {
    // The installed handler captures locals of a test body by reference; left in place, it could
    // be called by a later test after those locals are gone.
    InstallOpenDialog(nullptr);
    MasterFormFixture::TearDown();
  }
  // setText alone does not emit editingFinished, so Return is pressed to commit the text as a user
  // would. A missing box ends this helper, not the calling test.
  static void Type(TEditTableFrm& editor, const char* name, const QString& text) {
    auto* edit = editor.findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
};

TEST_F(EditTableListPagesTest, EveryListPairIsStoredInItsOwnColumns) {
  struct Case {
    TEditTableFrm::Page Page;
    const char* Tabs;
    const char* FieldBox;
    const char* NumberBox;
    const char* Table;
    const char* FieldColumn;
    const char* NumberColumn;
  };
  const Case cases[] = {
      {TEditTableFrm::EntryPage, "DictListPages", "DictListField12Edit", "DictListEntryNo12Edit", "CB21",
       "ListField12", "ListEntryNo12"},
      // CB22 spells the numbers of pairs 3 and 9 with a small f.
      {TEditTableFrm::FieldPage, "DefListPages", "DefListField3Edit", "DefListfieldNo3Edit", "CB22",
       "ListField3", "ListfieldNo3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Table);
    // A new editor for each case keeps the page and tab chosen for one dictionary from carrying
    // over to the next.
    TEditTableFrm editor(nullptr);
    auto* pages = editor.findChild<QTabWidget*>("PageControl");
    auto* tabs = editor.findChild<QTabWidget*>(c.Tabs);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 12);
    EXPECT_EQ(tabs->tabText(11), "Data12");
    pages->setCurrentIndex(c.Page);
    // Index 5 is Data6, neither the first tab nor the one of the pair typed into; the return to
    // index 0 below therefore shows a real reset.
    tabs->setCurrentIndex(5);
    Type(editor, c.FieldBox, "CName");
    Type(editor, c.NumberBox, "21700");
    ASSERT_TRUE(editor.StoreAll());
    Table& table = editor.PageTable(c.Page);
    EXPECT_EQ(table.FieldByName(c.FieldColumn).AsString(), "CName");
    EXPECT_EQ(table.FieldByName(c.NumberColumn).AsInteger(), 21700);
    // Coming back to the page shows the first pair.
    pages->setCurrentIndex(TEditTableFrm::FormPage);
    pages->setCurrentIndex(c.Page);
    EXPECT_EQ(tabs->currentIndex(), 0);
  }
}

TEST_F(EditTableListPagesTest, ThePictureButtonsStoreAPictureAndRefuseOtherFiles) {
  Global.UserImagePath = Folder();
  // Each temporary stream closes at once, so both files are on disk before a dialog names them.
  // Their content is a bare "x", so form.JPG has to be accepted without being readable as an
  // image.
  for (const char* name : {"form.JPG", "note.TXT"}) std::ofstream(Folder() + name) << "x";
  std::string next;
  std::string askedFolder;
  // The answer is read from next at each call, so changing next before a click chooses the file
  // without installing another handler.
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    askedFolder = request.InitialFolder;
    return OpenDialogAnswer(next);
  });
  struct Case {
    const char* Button;
    TEditTableFrm::Page Page;
  };
  for (const Case& c :
       {Case{"FOpenSBtn", TEditTableFrm::FormPage}, Case{"EOpenSBtn", TEditTableFrm::FormEntryPage}}) {
    SCOPED_TRACE(c.Button);
    TEditTableFrm editor(nullptr);
    auto* button = editor.findChild<QPushButton*>(c.Button);
    ASSERT_NE(button, nullptr);
    next = Folder() + "note.TXT";
    // The answer is queued before the click because the message is answered while click() is still
    // running.
    ui->Answer(mrOk);  // the refusal of a file that is no picture
    button->click();
    EXPECT_TRUE(editor.PageTable(c.Page).FieldByName("ImageFile").AsString().empty());
    next = Folder() + "form.JPG";
    button->click();
    EXPECT_EQ(askedFolder, Folder());
    ASSERT_TRUE(editor.StoreAll());
    // A picture in the image folder is stored by its name alone.
    EXPECT_EQ(editor.PageTable(c.Page).FieldByName("ImageFile").AsString(), "form.JPG");
  }
}

TEST_F(EditTableListPagesTest, TheFieldPageNamesTheEntryOfTheCurrentFieldReadOnly) {
  TEditTableFrm editor(nullptr);
  auto* number = editor.findChild<QLineEdit*>("BodyEntryNoEdit");
  auto* vpos = editor.findChild<QLineEdit*>("BodyEntryVPosEdit");
  ASSERT_NE(number, nullptr);
  ASSERT_NE(vpos, nullptr);
  EXPECT_TRUE(number->isReadOnly());
  EXPECT_EQ(number->text(), "11001");
  // The stored 95.5 is displayed with two decimals, hence "95.50".
  EXPECT_EQ(vpos->text(), "95.50");
  // The entry moves: the field page follows once it is stored.
  Table& entries = editor.PageTable(TEditTableFrm::FormEntryPage);
  // The edit goes to the entry table directly, not through a box, so the new text can come only
  // from the field page following the stored row.
  entries.Edit();
  entries.FieldByName("VPos").SetAsFloat(101.25);
  ASSERT_TRUE(editor.StoreAll());
  EXPECT_EQ(vpos->text(), "101.25");
}

}  // namespace
}  // namespace vyr
