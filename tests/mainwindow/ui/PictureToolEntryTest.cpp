// 工具 › 其他... › 轉換 BMP 與 TIF 圖檔 opens the picture library tool,
// which converts the image folder it proposes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ui/BMP2TIFFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Puts one small bitmap in the image folder, opens the conversion tool from the menu and runs it
// there. A timer drives the tool while its window is modal, and the results are checked after it
// closes.
class PictureToolEntryTest : public test::ProgramTest {};

TEST_F(PictureToolEntryTest, TheMenuEntryOpensTheToolOnTheImageFolder) {
  Global.WindowsPath = Folder();
  Global.UserImagePath = Folder() + "images/";
  std::filesystem::create_directories(FolderPath() / "images");
  QImage scan(16, 16, QImage::Format_RGB32);
  scan.fill(Qt::white);
  // The program's paths are held in Big5, so the folder is converted to UTF-8 before Qt gets it.
  ASSERT_TRUE(scan.save(QString::fromStdString(Big5ToUtf8(Global.UserImagePath)) + "form.bmp", "BMP"));
  TVYRFrm window;
  window.State().Entry("BMP2TIF").Enabled = true;
  window.DrawState();
  QAction* entry = window.MenuEntry("BMP2TIF");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isEnabled());
  std::string opened, proposed, summary;
  QTimer::singleShot(0, [&] {
    auto* tool = dynamic_cast<TBMP2TIFFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(tool, nullptr);
    opened = tool->objectName().toStdString();
    proposed = tool->UserImagePathEdit->text().toStdString();
    QTest::mouseClick(tool->OkBtn, Qt::LeftButton);
    // The last line of the memo is read straight after the click, so the conversion has to finish
    // within the click's handler.
    summary = tool->DirMemo->toPlainText().split('\n').last().toStdString();
    EXPECT_FALSE(tool->AbortBtn->isVisible());
    QTest::mouseClick(tool->Button2, Qt::LeftButton);
  });
  entry->trigger();
  EXPECT_EQ(opened, "TBMP2TIFFrm");
  EXPECT_EQ(proposed, Big5ToUtf8(Global.UserImagePath));
  EXPECT_EQ(summary, "轉換完成，共處理了 1 個檔案。");
  // form.bmp becomes form.TIF; the capitals in the extension count where file names are
  // case-sensitive.
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "images" / "form.TIF"));
  EXPECT_TRUE(ui->Texts().empty());
}

}  // namespace
}  // namespace vyr
