#include "print/composer/ui/SelCarNoForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/printing/PageCounts.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/ComposerService.h"
#include "print/composer/FormTemplates.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// A vehicle certificate of three cars, composed without a preview as the
// file manager's batch export and the page count compose it.
class SelCarNoFormTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    AddThreeCarCertificate();
    Global.Roles.AF[0] = 1;
    InstallCarPicker();
    InstallFormPageComposer(nullptr, nullptr);
  }
  void TearDown() override {
    InstallPageComposerFactory(nullptr);
    InstallHook(&ComposerChoiceHooks::ChooseVehicles, nullptr);
    ComposerTest::TearDown();
  }
  // The page count, with act run on the car picker when it shows.
  std::string Pages(std::function<void(TSelCarNoForm&)> act, bool& shown) {
    shown = false;
    QTimer::singleShot(0, [&shown, act] {
      auto* form = dynamic_cast<TSelCarNoForm*>(QApplication::activeModalWidget());
      if (!form) return;
      shown = true;
      act(*form);
    });
    std::string pages;
    ComputeTotalPages("A", work, Folder() + "A.DBD", 1, pages);
    QApplication::processEvents();
    return pages;
  }
  test::ScopedHooks hooks;
};

TEST_F(SelCarNoFormTest, ComposingWithoutAPreviewLetsTheUserChooseTheCars) {
  bool shown = false;
  EXPECT_EQ(Pages(
                [this](TSelCarNoForm& form) {
                  EXPECT_EQ(Utf8ToBig5(form.windowTitle().toStdString()), "選擇 CAR 表單的車輛車身號碼"_b5);
                  ASSERT_EQ(form.CarNoLBox->count(), 3);
                  EXPECT_FALSE(form.PrtCarNoCBox->isChecked());
                  // OK without a car keeps the dialog open.
                  form.OKBitBtn->click();
                  EXPECT_TRUE(form.isVisible());
                  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"請選取要列印的車輛車身號碼"});
                  form.CarNoLBox->item(0)->setSelected(true);
                  form.CarNoLBox->item(2)->setSelected(true);
                  form.OKBitBtn->click();
                },
                shown),
            "2");
  EXPECT_TRUE(shown);
  // Cancel composes nothing.
  EXPECT_EQ(Pages([](TSelCarNoForm& form) { form.CancelBitBtn->click(); }, shown), "0");
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace vyr
