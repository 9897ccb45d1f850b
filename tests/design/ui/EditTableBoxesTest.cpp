// The edit boxes of the master-form editor: a typed value goes into the row
// and is stored, codes the lists lack stay stored, the second panels, the
// panels a placed field's form needs, the font notice and the style boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include "common/Global.h"
#include "design/MasterFormFixture.h"
#include "design/ui/EditTableFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;

// The tests type and pick in the master-form editor's boxes, found by object name, over one form
// with two entries and one placed field. A value goes from the box into the current row of a
// page's table, and StoreAll writes it to the database; the other way, a moved, cancelled or
// refused row is shown in the boxes again. Rows are therefore written before the editor is
// constructed. Picks in a combo box need their activated signal sent by hand, as Qt emits it for a
// user's pick and not for a changed index.
class EditTableBoxesTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    AddRow("CB20", {{"FormNo", 1}, {"FormName", "INV"}, {"FormType", "I"}, {"BodyPrintMode", "2"}});
    AddRow("CB21", {{"EntryNo", 21700}, {"EntryName", "收貨人"_b5}});
    // This is the one field definition, so number 12 can be looked up and 13 cannot. It gets no
    // Decimal, which leaves that value null for the decimals box.
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 12}, {"FieldName", "品名"_b5}, {"FieldLength", 40}});
    // Adjust holds "?", a code the box does not list, for the test of unlisted codes.
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", 10},
                    {"EntryNo", 21700},
                    {"EntryName", "收貨人"_b5},
                    {"Type", "E"},
                    {"Attribute", "H"},
                    {"Adjust", "?"}});
    // This entry has the form's own body type, I, and is the one the placed field below belongs
    // to.
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", 20},
                    {"EntryNo", 11001},
                    {"EntryName", "<Item>"},
                    {"Type", "I"},
                    {"Attribute", "B"}});
    // The font is one the system will not have, so the notice shows, and style 5 is 1 + 4, which
    // ticks bold and underline but not italic.
    AddRow("CB24", {{"FormNo", 1},
                    {"EntryNo", 11001},
                    {"SEQ", 10},
                    {"Type", "I"},
                    {"FieldNo", 12},
                    {"FieldName", "品名"_b5},
                    {"Attribute", "F"},
                    {"FontName", "No Such Font 9"},
                    {"FontStyle", 5}});
  }
  template <typename T>
  static T* Box(TEditTableFrm& editor, const char* name) {
    auto* box = editor.findChild<T*>(name);
    // The function returns a value, so it cannot use ASSERT: a missing box is reported by name and
    // comes back as null, and a caller that goes on to use it has to check.
    EXPECT_NE(box, nullptr) << name;
    return box;
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    // setText alone does not count as a finished edit; the Return key ends it, and the box then
    // passes its text on.
    QTest::keyClick(edit, Qt::Key_Return);
  }
};

TEST_F(EditTableBoxesTest, ATypedValueIsStoredAndANumberLooksUpItsName) {
  TEditTableFrm editor(nullptr);
  auto* description = Box<QLineEdit>(editor, "FormFormDescEdit");
  ASSERT_NE(description, nullptr);
  Type(description, QString::fromUtf8("商業發票"));
  auto* width = Box<QLineEdit>(editor, "FormFormWidthEdit");
  Type(width, "210.456");
  // Rounding is for display alone: the box shows 210.46 while the row keeps 210.456, as the stored
  // value below shows.
  EXPECT_EQ(width->text(), "210.46");
  // Not a number: the box shows the stored value again.
  Type(width, "abc");
  EXPECT_EQ(width->text(), "210.46");
  // The values are stored first, because the check reads them through a second table and not
  // through the editor's own.
  ASSERT_TRUE(editor.StoreAll());
  EXPECT_TRUE(editor.EditorChanged);
  Table forms("CB20", Work());
  forms.Open();
  EXPECT_EQ(forms.FieldByName("FormDesc").AsString(), "商業發票"_b5);
  EXPECT_DOUBLE_EQ(forms.FieldByName("FormWidth").AsFloat(), 210.456);

  // A placed field's number names it from the dictionary; an unknown one is refused.
  Table& fields = editor.PageTable(TEditTableFrm::FormFieldPage);
  auto* name = Box<QLineEdit>(editor, "BodyFieldNameEdit");
  // A name the dictionary does not have is typed first, so a lookup would be seen to replace it.
  Type(name, "X");
  Type(Box<QLineEdit>(editor, "BodyFieldNoEdit"), "12");
  EXPECT_EQ(fields.FieldByName("FieldName").AsString(), "X");  // unchanged number: nothing looked up
  Type(Box<QLineEdit>(editor, "BodyFieldNoEdit"), "13");
  EXPECT_EQ(ui->Texts().back(), "沒有這個欄位號碼 !");
  // The same 12 that looked nothing up before now brings the name, because after the refused 13 it
  // counts as a new number.
  Type(Box<QLineEdit>(editor, "BodyFieldNoEdit"), "12");
  EXPECT_EQ(name->text(), QString::fromUtf8("品名"));
}

// Lengths show with two decimals and 0 as blank; a field's print width
// shows whole when it has no fraction.
TEST_F(EditTableBoxesTest, LengthsShowWithTwoDecimalsAndZeroAsBlank) {
  // Width belongs to PrintWidth, Place to VPos and Picture to ImageWidth. A whole 12 shows as "12"
  // for the print width, but a whole 7 shows as "7.00" for the place.
  const struct {
    double PrintWidth, VPos, ImageWidth;
    const char *Width, *Place, *Picture;
  } cases[] = {
      {12, 3.456, 25.4, "12", "3.46", "25.40"}, {12.5, 0, 0, "12.50", "", ""}, {0, 7, 1, "", "7.00", "1.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    {
      // These changes are stored and the tables closed before the editor is built, so its boxes
      // show the new values from the start.
      Table fields("CB24", Work());
      fields.Open();
      fields.First();
      fields.Edit();
      fields.FieldByName("PrintWidth").SetAsFloat(c.PrintWidth);
      fields.FieldByName("VPos").SetAsFloat(c.VPos);
      fields.Post();
      Table entries("CB23", Work());
      entries.Open();
      entries.First();
      entries.Edit();
      entries.FieldByName("ImageWidth").SetAsFloat(c.ImageWidth);
      entries.Post();
    }
    TEditTableFrm editor(nullptr);
    // The image width was written to the first entry, so the entry page has to stand on that row.
    editor.PageTable(TEditTableFrm::FormEntryPage).First();
    EXPECT_EQ(Box<QLineEdit>(editor, "BodyPrintWidthEdit")->text(), c.Width);
    EXPECT_EQ(Box<QLineEdit>(editor, "BodyVPosEdit")->text(), c.Place);
    EXPECT_EQ(Box<QLineEdit>(editor, "EntryImageWidthEdit")->text(), c.Picture);
  }
}

TEST_F(EditTableBoxesTest, AnUnlistedCodeShowsBlankAndStaysStored) {
  TEditTableFrm editor(nullptr);
  Table& entries = editor.PageTable(TEditTableFrm::FormEntryPage);
  entries.First();
  auto* adjust = Box<QComboBox>(editor, "EntryAdjustCBox");
  ASSERT_NE(adjust, nullptr);
  // An index of -1 means that nothing is picked: the box shows blank and does not fall back on its
  // first item.
  EXPECT_EQ(adjust->currentIndex(), -1);
  // Another column of the same row is changed, so the row really is written. A box that wrote its
  // blank back would lose the "?" here.
  Type(Box<QLineEdit>(editor, "EntryEntryNameEdit"), "B");
  ASSERT_TRUE(editor.StoreAll());
  // The row is read anew, so the check sees what was stored and not what the editor still held.
  entries.Refresh();
  EXPECT_EQ(entries.FieldByName("Adjust").AsString(), "?");
  // Picking a body kind for the entry takes the form's own.
  entries.Next();
  auto* kind = Box<QComboBox>(editor, "EntryTypeCBox");
  kind->setCurrentIndex(2);  // <Pakg>
  emit kind->activated(2);
  EXPECT_EQ(entries.FieldByName("Type").AsString(), "I");
  EXPECT_EQ(entries.FieldByName("EntryName").AsString(), "<Item>");
}

TEST_F(EditTableBoxesTest, PanelsFollowTheOtherButtonsAndTheFormsPrintMode) {
  TEditTableFrm editor(nullptr);
  editor.show();
  auto* panels = Box<QStackedWidget>(editor, "FormPanels");
  ASSERT_NE(panels, nullptr);
  EXPECT_FALSE(editor.OtherPanelShown(TEditTableFrm::FormPage));
  // The two buttons work as a pair: the first brings the second panel up, the other puts it away.
  Box<QPushButton>(editor, "FormOther1SBtn")->click();
  EXPECT_TRUE(editor.OtherPanelShown(TEditTableFrm::FormPage));
  Box<QPushButton>(editor, "FormOther2SBtn")->click();
  EXPECT_FALSE(editor.OtherPanelShown(TEditTableFrm::FormPage));

  const auto shown = [&editor](const char* name) {
    QWidget* box = editor.findChild<QWidget*>(name);
    // The panel around the box is what gets hidden, so the parent is asked. isHidden is used
    // because isVisible would also be false for a panel on a page that is not in front.
    return box != nullptr && !box->parentWidget()->isHidden();
  };
  // A multi-line form: lines and columns; a fixed-text field: its condition.
  EXPECT_TRUE(shown("BodyVLineEdit"));
  EXPECT_FALSE(shown("BodyPartCBox"));
  EXPECT_FALSE(shown("BodyPrintLinesCheck"));
  EXPECT_TRUE(shown("BodyConditionCBox"));
  EXPECT_FALSE(shown("BodyImageWidthEdit"));
  // A packing-list mode chosen for the form switches the panels at once.
  auto* mode = Box<QComboBox>(editor, "FormBodyPrintModeCBox");
  mode->setCurrentIndex(11);  // 4 單行裝箱單
  // Nothing is stored between the pick and the checks, so the panels follow the value in the row
  // and do not wait for StoreAll.
  emit mode->activated(11);
  EXPECT_TRUE(shown("BodyPartCBox"));
  EXPECT_FALSE(shown("BodyVLineEdit"));
  // The entry's shift behind the body only for the modes that move text there.
  Table& entries = editor.PageTable(TEditTableFrm::FormEntryPage);
  entries.First();
  // The first entry has attribute H, which does not move text behind the body, so its shift box
  // starts hidden.
  EXPECT_FALSE(shown("EntryHOffsetEdit"));
  auto* attribute = Box<QComboBox>(editor, "EntryAttributeCBox");
  attribute->setCurrentIndex(11);  // A
  emit attribute->activated(11);
  EXPECT_TRUE(shown("EntryHOffsetEdit"));
}

TEST_F(EditTableBoxesTest, FontNoticeAndStyleBoxesShowTheRowAndCancelRestoresThem) {
  TEditTableFrm editor(nullptr);
  editor.show();
  Table& fields = editor.PageTable(TEditTableFrm::FormFieldPage);
  fields.First();
  EXPECT_FALSE(Box<QLabel>(editor, "BodyFontNameNotice")->isHidden());
  // The boxes stand for the bits 1, 2 and 4 of FontStyle in this order, so ticking italic turns 5
  // into 5 + 2 = 7.
  auto* bold = Box<QCheckBox>(editor, "BodyFontStyleCheck0");
  auto* italic = Box<QCheckBox>(editor, "BodyFontStyleCheck1");
  auto* underline = Box<QCheckBox>(editor, "BodyFontStyleCheck2");
  EXPECT_TRUE(bold->isChecked());
  EXPECT_FALSE(italic->isChecked());
  EXPECT_TRUE(underline->isChecked());
  italic->click();
  EXPECT_EQ(fields.FieldByName("FontStyle").AsInteger(), 7);
  // Cancel drops the change before it is stored. The boxes have to read the row again, or italic
  // would stay ticked beside a style of 5.
  fields.Cancel();
  EXPECT_FALSE(italic->isChecked());
  EXPECT_EQ(fields.FieldByName("FontStyle").AsInteger(), 5);
  // The empty font is always offered and needs no notice.
  auto* font = Box<QComboBox>(editor, "BodyFontNameCBox");
  font->setCurrentIndex(0);
  emit font->activated(0);
  // The empty font is kept as null, not as an empty text.
  EXPECT_TRUE(fields.FieldByName("FontName").IsNull());
  EXPECT_TRUE(Box<QLabel>(editor, "BodyFontNameNotice")->isHidden());
}

TEST_F(EditTableBoxesTest, TheFourthDecimalFollowsTheRoundingSwitchAndANullDecimalPicksNothing) {
  // The switch row is added before the editor is built, so the extra entry is in the list from the
  // start.
  AddRow("CB2F0", {{"Code", "FI12"}, {"Type", "F"}, {"FieldNo", 100}, {"DoIt", true}});
  TEditTableFrm editor(nullptr);
  auto* decimals = Box<QComboBox>(editor, "DefDecimalCBox");
  ASSERT_NE(decimals, nullptr);
  EXPECT_EQ(decimals->currentIndex(), -1);
  // Item 17 is the extra entry after the 17 fixed ones, 0 to 16. Its name follows the switch's
  // FieldNo: 100 gives this text, and 110 the one checked further down.
  EXPECT_EQ(decimals->itemText(17), QString::fromUtf8("四位45"));
  // The switch changes on the formula page; the field page names the entry anew.
  Table& codes = editor.PageTable(TEditTableFrm::CodePage);
  editor.ShowFormulaSubPage(TEditTableFrm::SwitchSubPage);
  ASSERT_TRUE(codes.Locate("Code", {Variant("FI12")}));
  codes.Edit();
  codes.FieldByName("FieldNo").SetAsInteger(110);
  ASSERT_TRUE(editor.StoreAll());
  editor.findChild<QTabWidget*>("PageControl")->setCurrentIndex(TEditTableFrm::FieldPage);
  EXPECT_EQ(decimals->itemText(17), QString::fromUtf8("四位入"));
  // The signal alone is enough, since the item comes with it. Item 17 stores 191, so the position
  // in the list is not the value kept.
  emit decimals->activated(17);
  EXPECT_EQ(editor.PageTable(TEditTableFrm::FieldPage).FieldByName("Decimal").AsInteger(), 191);
  // Switched off, the entry goes; a field that keeps 191 shows blank.
  ASSERT_TRUE(editor.StoreAll());
  ASSERT_TRUE(codes.Locate("Code", {Variant("FI12")}));
  codes.Edit();
  codes.FieldByName("DoIt").SetAsBoolean(false);
  ASSERT_TRUE(editor.StoreAll());
  // No page is changed here: the field page is already in front, and storing the switch alone
  // takes the list from 18 entries to 17.
  EXPECT_EQ(decimals->count(), 17);
  EXPECT_EQ(decimals->currentIndex(), -1);
  // The blank box does not write back, so 191 stays in the field although no item stands for it
  // now.
  EXPECT_EQ(editor.PageTable(TEditTableFrm::FieldPage).FieldByName("Decimal").AsInteger(), 191);
}

TEST_F(EditTableBoxesTest, TheFourthDecimalIsNotOfferedWhileTheRoundingSwitchIsOff) {
  AddRow("CB2F0", {{"Code", "FI12"}, {"Type", "F"}, {"FieldNo", 100}, {"DoIt", false}});
  TEditTableFrm editor(nullptr);
  auto* decimals = Box<QComboBox>(editor, "DefDecimalCBox");
  ASSERT_NE(decimals, nullptr);
  EXPECT_EQ(decimals->count(), 17);
  // The count is taken before and after the field page opens, because opening it is a moment at
  // which the list is brought up to date.
  editor.findChild<QTabWidget*>("PageControl")->setCurrentIndex(TEditTableFrm::FieldPage);
  EXPECT_EQ(decimals->count(), 17);
}

}  // namespace
}  // namespace vyr
