/*
 * Drives the about box and the splash form as live Qt widgets and checks caption, pictures, keys
 * and clicks. SetUp points Global at a test folder holding a red 40 by 30 logo before a form is
 * made. Child widgets are looked up by object name, so renaming one in a form breaks the lookup
 * here.
 */
#include "shell/about/ui/AboutFrm.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <filesystem>

#include "common/Global.h"
#include "common/files/ReadWriteLog.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/about/ui/FormSplash.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class AboutFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    test::ProgramTest::SetUp();
    Global.ProgramPath = Folder();
    Global.ProductTitle = "VYR"_b5;
    Global.LogoName = "MYLOGO";
    std::filesystem::create_directories(FolderPath() / "Image");
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // A failure here is fatal in SetUp, and gtest then leaves out the test body, so no test runs
    // without its logo.
    ASSERT_TRUE(logo.save(QString::fromStdString((FolderPath() / "Image" / "MYLOGO.BMP").string()), "BMP"));
  }
};

TEST_F(AboutFrmTest, CaptionLogoAndIconsAreSetOnShowing) {
  Global.DatabaseMode = 1;
  TAboutFrm form;
  // A missing file has an empty stamp, so the caption falls back to the built-in date whatever the
  // age of the test binary. It has to be set before show(), which makes the caption.
  form.ProgramFile = Folder() + "missing";
  form.show();
  EXPECT_EQ(form.windowTitle().toStdString(), "VYR(MySQL版) (版本日期 : " + ProgramVersionDate() + ")");
  EXPECT_FALSE(form.findChild<QLabel*>("LogoImage")->pixmap().isNull());
  EXPECT_TRUE(form.findChild<QLabel*>("VYRIcon")->isVisible());
  EXPECT_FALSE(form.findChild<QLabel*>("JRWIcon")->isVisible());
  EXPECT_FALSE(form.findChild<QLabel*>("SmallImage")->pixmap().isNull());
}

TEST_F(AboutFrmTest, AltXClosesAndXAloneDoesNothing) {
  TAboutFrm form;
  form.show();
  QTest::keyClick(&form, Qt::Key_X);
  EXPECT_TRUE(form.isVisible());
  QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(AboutFrmTest, ClickingAPanelOrItsControlsSwitchesToTheOther) {
  TAboutFrm form;
  form.show();
  auto* big = form.findChild<QFrame*>("BigPanel");
  auto* agent = form.findChild<QFrame*>("AgentPanel");
  // This click lands on a label inside the panel, the next one on the panel itself; both ways must
  // switch.
  QTest::mouseClick(form.findChild<QLabel*>("InfoLabel2"), Qt::LeftButton);
  EXPECT_FALSE(big->isVisible());
  EXPECT_TRUE(agent->isVisible());
  QTest::mouseClick(agent, Qt::LeftButton);
  EXPECT_TRUE(big->isVisible());
  EXPECT_FALSE(agent->isVisible());
}

TEST_F(AboutFrmTest, SplashShowsTheLogoAndGivesTheProgramItsIcon) {
  auto splash = ShowSplashForm();
  EXPECT_TRUE(splash->isVisible());
  // The size of the logo saved in SetUp, so the picture is shown unscaled.
  EXPECT_EQ(splash->ImageBox()->pixmap().size(), QSize(40, 30));
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_FALSE(splash->VYRImage()->isVisible());
}

}  // namespace
}  // namespace vyr
