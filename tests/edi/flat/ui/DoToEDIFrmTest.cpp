/*
 * Checks the dialog that converts and sends the open declaration, from the choice of message code
 * to the folder or box it is sent to. The fixture sets the open file and two header entries
 * through globals, which the form reads when it is built, so the tests set their globals first and
 * build a new form after a change. The last test runs the editor's command and sees which modal
 * window it opens.
 */
#include "edi/flat/ui/DoToEDIFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "edi/flat/FlatConversion.h"
#include "edi/flat/FlatEDIFixture.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// The file type decides first: "I" gives IMP even in mode "E". "X" takes its own code only in mode
// "I" and "Y" only in mode "E"; otherwise, as for an empty or unknown type, the mode chooses
// between IMP and EXP.
TEST(PickMessageByFileTypeTest, CodeByTheFileTypeAndTheProgramMode) {
  const std::array<std::string, 5> codes{"IMP", "XIMP", "TRN", "YEXP", "EXP"};
  struct Case {
    const char *dataType, *mode, *code;
  } const cases[] = {{"I", "E", "IMP"},  {"T", "E", "TRN"}, {"E", "I", "EXP"},
                     {"X", "I", "XIMP"}, {"X", "E", "EXP"}, {"Y", "E", "YEXP"},
                     {"Y", "I", "IMP"},  {"", "I", "IMP"},  {"Z", "E", "EXP"}};
  for (const Case& c : cases)
    EXPECT_EQ(PickMessageByFileType(codes, c.dataType, c.mode), c.code) << c.dataType << c.mode;
}

class DoToEDIFrmTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    Global.WorkDataPath = data;
    Global.OpenDataName = "DECL1.DBD";
    // Each role number points to the header entry that holds its value: entry 40 supplies the
    // customer name shown on the form, and entry 83 the box number.
    Global.Roles.EY[40] = 40;
    Global.Roles.EY[83] = 83;
    PutEntry(40, "大同貿易"_b5);
    PutEntry(83, "123");
    Global.DataIEType = Global.IEType = "I";
  }
};

TEST_F(DoToEDIFrmTest, NamesTheMessageOfTheOpenFile) {
  Global.EDIPaths = {"", "/edi/one/", "/edi/two/"};
  for (const bool airA : {true, false}) {
    Global.Settings.Switches["AirEDIAMode"] = airA;
    TDoToEDIFrm form;
    EXPECT_EQ(form.findChild<QLabel*>("FileNameLabel")->text(), QString::fromUtf8("資料檔名稱：DECL1"));
    EXPECT_EQ(form.findChild<QLabel*>("CustomerLabel")->text(), QString::fromUtf8("進出口商名稱：大同貿易"));
    auto* folders = form.findChild<QComboBox*>("EDIPathCBox");
    // The empty path is not offered, so three settings give two choices, with the first real
    // folder preselected.
    EXPECT_EQ(folders->count(), 2);
    EXPECT_EQ(folders->currentText(), "/edi/one/");
    form.findChild<QPushButton*>("OkBtn")->click();
    EXPECT_EQ(ui->Texts().back(), std::string(airA ? "5105A" : "5105") + " 目前沒有提供直接傳送 !");
  }
}

TEST_F(DoToEDIFrmTest, BoxModeAsksForABoxTheHeaderDoesNotName) {
  Global.EDIUseCompanyEDI = true;
  Global.CompanyEdiPaths[0] = {"/box/999/", "EDI.EXE", "999", "Other"};
  Global.CompanyEdiCount = 1;
  TDoToEDIFrm form;
  EXPECT_EQ(form.findChild<QLabel*>("EDIPathLabel")->text(), QString::fromUtf8("EDI 箱號："));
  // The header names box 123 and only 999 is configured, so nothing is preselected and OK is
  // refused. Once box 123 is added, a new form selects it.
  EXPECT_EQ(form.findChild<QComboBox*>("EDIPathCBox")->currentIndex(), -1);
  form.findChild<QPushButton*>("OkBtn")->click();
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"沒有選擇箱號 !"}));
  Global.CompanyEdiPaths[1] = {"/box/123/", "EDI.EXE", "123", "Own"};
  Global.CompanyEdiCount = 2;
  TDoToEDIFrm chosen;
  EXPECT_EQ(chosen.findChild<QComboBox*>("EDIPathCBox")->currentText(), "123  Own");
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST_F(DoToEDIFrmTest, TheEditorsCommandSendsWithTheSwitchAndChecksWithout) {
  for (const bool sends : {true, false}) {
    Global.Settings.Switches["F5_DoToEDI"] = sends;
    std::string shown;
    // The command blocks in a modal loop, so the timer is queued beforehand. It fires inside that
    // loop, notes the window's name and closes it, which lets the command return.
    QTimer::singleShot(0, [&shown] {
      if (QWidget* window = QApplication::activeModalWidget()) {
        shown = window->objectName().toStdString();
        window->close();
      }
    });
    OpenEditorsEDICommand();
    EXPECT_EQ(shown, sends ? "DoToEDIFrm" : "LogicalCheckFrm");
  }
}

}  // namespace
}  // namespace vyr
