// The form page of the master-form editor: its option list over the flags of
// the current form and the class filter of the form list.
#include <gtest/gtest.h>

#include <QComboBox>

#include "common/Global.h"
#include "design/MasterFormFixture.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/FormOptionList.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Each row fixes one answer of IsFormOptionEnabled for an option index, a body type and a print
// mode; the stream text names the row that failed, since the loop goes on after a mismatch.
TEST(FormOptionRule, ItemsFollowTheBodyTypeAndPrintMode) {
  struct Case {
    int Item;
    const char* Type;
    const char* Mode;
    bool Enabled;
  };
  const Case cases[] = {
      {0, "", "", true},     {8, "P", "5", true},   {2, "I", "6", true},   {2, "I", "3", false},
      {3, "I", "1", true},   {3, "I", "2", false},  {5, "P", "2", true},   {10, "I", "6", true},
      {10, "I", "2", false}, {12, "X", "1", true},  {12, "P", "1", false}, {17, "S", "1", true},
      {17, "X", "1", false}, {21, "I", "D", false}, {13, "I", "9", true},  {13, "I", "1", false},
      {23, "P", "D", false}, {27, "S", "E", true},  {27, "I", "3", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsFormOptionEnabled(c.Item, c.Type, c.Mode), c.Enabled)
        << "item " << c.Item << " type " << c.Type << " mode " << c.Mode;
}

class FormPageTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    // Form 1 carries a null flag and a set flag, so the list has both a grey and a checked item to
    // show.
    AddRow("CB20", {{"FormNo", 1},
                    {"FormName", "INV"},
                    {"FormType", "I"},
                    {"BodyPrintMode", "1"},
                    {"Class", "標準"_b5},
                    {"Continued", Variant()},
                    {"PrintV", true}});
    // PrintV is left out here; the first page test expects it to show unchecked, not grey, once
    // this form is current.
    AddRow("CB20", {{"FormNo", 2},
                    {"FormName", "PKG"},
                    {"FormType", "P"},
                    {"BodyPrintMode", "5"},
                    {"Class", "報單"_b5}});
    // This number must stay out of both the form list and the class list: the filter test expects
    // two forms and two classes.
    AddRow("CB20", {{"FormNo", 88888}, {"FormName", "TMP"}, {"Class", "暫存"_b5}});
  }
};

TEST_F(FormPageTest, TheOptionListShowsAndStoresTheFlagsOfTheCurrentForm) {
  TEditTableFrm editor(nullptr);
  auto* options = editor.findChild<TFormOptionList*>("OptionCListBox");
  ASSERT_NE(options, nullptr);
  Table& forms = editor.PageTable(TEditTableFrm::FormPage);
  ASSERT_EQ(forms.FieldByName("FormNo").AsInteger(), 1);
  // A null tri-state column shows grey; a set flag checked.
  EXPECT_EQ(options->item(8)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(options->item(7)->checkState(), Qt::Checked);
  EXPECT_TRUE(options->item(3)->flags() & Qt::ItemIsEnabled);
  // Grey stores true on an ordinary item and null on a tri-state one.
  options->item(2)->setCheckState(Qt::PartiallyChecked);
  options->item(24)->setCheckState(Qt::PartiallyChecked);
  options->item(7)->setCheckState(Qt::Unchecked);
  // StoreAll comes before Refresh, so the checks below read the values that reached the table and
  // not the editor's pending ones.
  ASSERT_TRUE(editor.StoreAll());
  forms.Refresh();
  EXPECT_TRUE(forms.FieldByName("NotSpace").AsBoolean());
  EXPECT_TRUE(forms.FieldByName("CombineB").IsNull());
  EXPECT_FALSE(forms.FieldByName("PrintV").AsBoolean());
  // Item 8 was never touched, so storing must bring its grey state back as null and not turn it
  // into true or false.
  EXPECT_TRUE(forms.FieldByName("Continued").IsNull());
  EXPECT_TRUE(editor.EditorChanged);
  // The next form's mode disables the single-line options.
  forms.Next();
  EXPECT_EQ(forms.FieldByName("FormNo").AsInteger(), 2);
  EXPECT_FALSE(options->item(3)->flags() & Qt::ItemIsEnabled);
  EXPECT_EQ(options->item(7)->checkState(), Qt::Unchecked);
}

TEST_F(FormPageTest, TheClassFilterListsTheClassesAndShowsOnlyTheirForms) {
  TEditTableFrm editor(nullptr);
  auto* classes = editor.findChild<QComboBox*>("ClassCBox");
  ASSERT_NE(classes, nullptr);
  // "全部", then the classes in order; the hidden form's class is not offered.
  ASSERT_EQ(classes->count(), 3);
  // The rows were added in the opposite order, so this list is sorted and does not follow the
  // table. The item data holds the class as Big5 bytes.
  EXPECT_EQ(classes->itemData(1).toByteArray().toStdString(), "報單"_b5);
  EXPECT_EQ(classes->itemData(2).toByteArray().toStdString(), "標準"_b5);
  Table& forms = editor.PageTable(TEditTableFrm::FormPage);
  // Walks the rows the filter lets through and leaves the cursor at the end of the table.
  const auto formNumbers = [&forms] {
    std::vector<std::int64_t> numbers;
    for (forms.First(); !forms.Eof(); forms.Next())
      numbers.push_back(forms.FieldByName("FormNo").AsInteger());
    return numbers;
  };
  classes->setCurrentIndex(1);
  EXPECT_EQ(formNumbers(), (std::vector<std::int64_t>{2}));
  // Index 0 lifts the class filter, yet form 88888 still stays out.
  classes->setCurrentIndex(0);
  EXPECT_EQ(formNumbers(), (std::vector<std::int64_t>{1, 2}));
}

}  // namespace
}  // namespace vyr
