/*
 * Puts the sheet question of a spreadsheet through a real Qt input box and checks how the answer
 * becomes a sheet index or a message. Each answer is queued with AnswerBox first; ChooseSheet then
 * opens the box and waits in it until the queued answer arrives.
 */
#include "session/openfile/ui/SheetNameBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include "formats/spreadsheet/SheetCsvText.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class SheetNameBoxTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    InstallSheetNameQuery(nullptr);
    ProgramTest::TearDown();
  }
  // Answers the open input box with text (accepts) or cancels it.
  void AnswerBox(const QString& text, bool accept) {
    // A zero timer runs only when an event loop does, here the one of the waiting box. Called
    // after ChooseSheet, it would come too late and the box would stay open.
    QTimer::singleShot(0, [this, text, accept] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QInputDialog*>(widget);
        if (box == nullptr || box->objectName() != "SheetNameBox" || !box->isVisible()) continue;
        caption = box->windowTitle() + "|" + box->labelText();
        box->setTextValue(text);
        accept ? box->accept() : box->reject();
      }
    });
  }
  QString caption;
};

TEST_F(SheetNameBoxTest, AnswerNamesTheSheet) {
  InstallSheetNameBox();
  const std::vector<std::string> sheets = {"Cover", "報單"_b5};
  int index = -1;
  std::string message;
  AnswerBox(QString::fromUtf8("報單"), true);
  EXPECT_TRUE(spreadsheet::ChooseSheet("?", sheets, index, message));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(caption, QString::fromUtf8("輸入工作表 (Sheet) 名稱或號碼|工作表名稱或號碼：　"));
  // Cancelling discards the typed "Cover", which is why the message below has nothing between its
  // brackets.
  AnswerBox("Cover", false);
  EXPECT_FALSE(spreadsheet::ChooseSheet("?", sheets, index, message));
  EXPECT_EQ(message, "找不到工作表 () 名稱或號碼 !"_b5);
}

}  // namespace
}  // namespace vyr
