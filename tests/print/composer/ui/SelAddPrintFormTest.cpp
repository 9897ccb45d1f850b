/*
 * Drives the dialog that chooses the added print options while a form is being composed. Compose
 * runs the composer and lets a callback act as the user if the dialog appears, and its result
 * tells whether it did. A choice made in the dialog can be stored in the working set, and the
 * tests compose a second time to see whether the question comes again.
 */
#include "print/composer/ui/SelAddPrintForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

class SelAddPrintFormTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    AddTwoItemForms();
    AddItem(work, {"1", "GOODS"});
    Global.Settings.Switches["PrintOneOfAdding"] = true;
    InstallAddedPrintChooser();
  }
  // Composes the goods form; act runs on the choice if it is shown.
  bool Compose(std::function<void(TSelAddPrintForm&)> act) {
    bool shown = false;
    // The timer is set before composing because the dialog blocks inside ComposePages, and its own
    // event loop then fires the timer. If no dialog opens, processEvents below fires it while
    // shown is still alive. It then finds no active dialog and leaves shown false.
    QTimer::singleShot(0, [&shown, act] {
      auto* form = dynamic_cast<TSelAddPrintForm*>(QApplication::activeModalWidget());
      if (!form) return;
      shown = true;
      act(*form);
    });
    auto composer = NewComposer({"INV"});
    EXPECT_TRUE(composer->ComposePages());
    QApplication::processEvents();
    return shown;
  }
  std::vector<std::string> Stored() {
    std::vector<std::string> lines;
    ReadEntryLinesIn(work, kAddedPrintEntry, lines, true);
    return lines;
  }
  test::ScopedHooks hooks;
};

TEST_F(SelAddPrintFormTest, AStoredChoiceIsUsedWithoutAskingAgain) {
  EXPECT_TRUE(Compose([](TSelAddPrintForm& form) {
    EXPECT_TRUE(form.PrintOneOfAddingCBox->isChecked());
    form.SelectionListBox->item(kAddBrand)->setCheckState(Qt::Checked);
    form.SelectionListBox->item(kCombineB)->setCheckState(Qt::PartiallyChecked);
    form.Save2RBtn->setChecked(true);
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  }));
  const std::vector<std::string> stored = Stored();
  // One line for direct printing comes first, then 14 lines of choices, which is why an option's
  // line is found at 1 plus its index. The last byte tells the state: Y for checked, G for
  // partially checked.
  ASSERT_EQ(stored.size(), 15u);
  EXPECT_EQ(stored[0], "直接列印：Y"_b5);
  EXPECT_EQ(stored[1 + kAddBrand].back(), 'Y');
  EXPECT_EQ(stored[1 + kCombineB].back(), 'G');
  // The next print takes the stored choice and asks nothing.
  EXPECT_FALSE(Compose([](TSelAddPrintForm& form) { form.reject(); }));
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(SelAddPrintFormTest, UntickingTheSwitchTurnsTheChoiceOffForLaterPrints) {
  EXPECT_TRUE(Compose([](TSelAddPrintForm& form) {
    form.PrintOneOfAddingCBox->setChecked(false);
    form.Save2RBtn->setChecked(true);
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  }));
  // Turning the switch off changes the setting itself and stores no choice, so the next print has
  // nothing to ask.
  EXPECT_FALSE(Global.Settings.On("PrintOneOfAdding"));
  EXPECT_TRUE(Stored().empty());
  EXPECT_FALSE(Compose([](TSelAddPrintForm& form) { form.reject(); }));

  // The firm Kestrane cannot switch it off but for exports.
  struct Case {
    const char* firm;
    const char* type;
    bool enabled;
  };
  for (const Case& c :
       {Case{"Kestrane", "I", false}, Case{"Kestrane", "E", true}, Case{"Other", "I", true}}) {
    // The dialog is built without being shown. Firm and type are set first, because the check box
    // is examined right after construction.
    Global.OwnCompanyName = c.firm;
    Global.IEType = c.type;
    EXPECT_EQ(TSelAddPrintForm(work, "").PrintOneOfAddingCBox->isEnabled(), c.enabled) << c.firm << c.type;
  }
}

}  // namespace
}  // namespace vyr
