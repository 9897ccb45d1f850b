#include "edi/etrade/transport/ui/ShowXMLFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <optional>

#include "common/Global.h"
#include "edi/etrade/transport/ScopedDataHome.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

class ShowXMLFrmTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    dataHome_.emplace((FolderPath() / "data").string());
  }
  void TearDown() override {
    dataHome_.reset();
    ProgramTest::TearDown();
  }

  template <typename T>
  T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // A message as the sender writes it: UTF-8, one element a line.
  const std::string kMessage = "<Msg>\r\n<Name>臺北</Name>\r\n</Msg>\r\n";

 private:
  std::optional<ScopedDataHome> dataHome_;
};

// The file's folder and name, the text converted and indented; the reader
// is named beside the folder; confirm and cancel give the dialog's result.
TEST_F(ShowXMLFrmTest, ShowsTheFileAndConfirmsOrCancels) {
  fs::create_directories(FolderPath() / "out box");
  const std::string file = WriteFile("out box/X101 a.xml", kMessage);
  for (const bool confirm : {true, false}) {
    TShowXMLFrm form({file, false, confirm ? Utf8ToBig5("王小明") : std::string(), {}, {}, {}, false});
    form.LoadFile();
    EXPECT_EQ(Child<QLabel>(form, "XMLFileNameLabel")->text(), "X101 a.xml");
    const QString folder = Child<QLabel>(form, "XMLFilePathLabel")->text();
    EXPECT_TRUE(folder.startsWith(QtFromBig5(Folder() + "out box/")));
    EXPECT_EQ(folder.contains(QString::fromUtf8("王小明")), confirm);
    EXPECT_EQ(Child<QPlainTextEdit>(form, "DataMemo")->toPlainText(),
              QString::fromUtf8("<Msg>\n    <Name>臺北</Name>\n</Msg>\n"));
    EXPECT_TRUE(Child<QPushButton>(form, "OKBtn")->isVisibleTo(&form));
    Child<QPushButton>(form, confirm ? "OKBtn" : "ExitBtn")->click();
    EXPECT_EQ(form.result(), confirm ? QDialog::Accepted : QDialog::Rejected);
  }
  EXPECT_TRUE(ui->Texts().empty());
}

// View-only with a missing file: no confirm button, the exit button reads
// "leave", the file is reported, the open button goes and the expand button
// reports the file instead of starting the editor.
TEST_F(ShowXMLFrmTest, ViewOnlyWithAMissingFile) {
  TShowXMLFrm form({Folder() + "gone.xml", true, {}, {}, {}, {}, false});
  form.LoadFile();
  EXPECT_FALSE(Child<QPushButton>(form, "OKBtn")->isVisibleTo(&form));
  EXPECT_EQ(Child<QPushButton>(form, "ExitBtn")->text(), QString::fromUtf8("離  開 (&X)"));
  EXPECT_FALSE(Child<QPushButton>(form, "CallNotepadBtn")->isVisibleTo(&form));
  EXPECT_TRUE(Child<QPushButton>(form, "ExpandSBtn")->isVisibleTo(&form));
  EXPECT_TRUE(Child<QPlainTextEdit>(form, "DataMemo")->toPlainText().isEmpty());
  Child<QPushButton>(form, "ExpandSBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[0], "找不到 " + Folder() + "gone.xml 檔 !");
  EXPECT_NE(ui->Texts()[1].find("gone.xml"), std::string::npos);
  EXPECT_FALSE(fs::exists(FolderPath() / "data/vyr/tempXMLFileForNotepad.XML"));
}

// A caller's caption and labels; the editor buttons hidden on request.
TEST_F(ShowXMLFrmTest, CallerRelabelsTheWindow) {
  const std::string file = WriteFile("s.txt", "line\r\n");
  TShowXMLFrm form(
      {file, true, {}, Utf8ToBig5("匯出"), Utf8ToBig5("匯出檔資料夾："), Utf8ToBig5("匯出檔案名稱："), true});
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("匯出"));
  EXPECT_EQ(Child<QLabel>(form, "Label1")->text(), QString::fromUtf8("匯出檔資料夾："));
  EXPECT_EQ(Child<QLabel>(form, "Label2")->text(), QString::fromUtf8("匯出檔案名稱："));
  for (const char* name : {"CallNotepadBtn", "ExpandSBtn", "OKBtn"})
    EXPECT_FALSE(Child<QPushButton>(form, name)->isVisibleTo(&form)) << name;
}

// The expanded copy is the stored bytes re-indented, written in the user's
// data folder, and the editor (a program on PATH) is started on it. Without
// an installed window nothing counts as confirmed.
TEST_F(ShowXMLFrmTest, ExpandWritesAnIndentedCopyForTheEditor) {
  WriteFile("VYR.INI", "[System]\r\nXMLEditor=true\r\n");
  const std::string file = WriteFile("a.xml", kMessage);
  TShowXMLFrm form({file, false, {}, {}, {}, {}, false});
  Child<QPushButton>(form, "ExpandSBtn")->click();
  std::string copy;
  ASSERT_TRUE(ReadWholeFile(Folder() + "data/vyr/tempXMLFileForNotepad.XML", copy));
  EXPECT_EQ(copy, "<Msg>\r\n    <Name>臺北</Name>\r\n</Msg>\r\n");
  EXPECT_TRUE(ui->Texts().empty());
  EXPECT_TRUE(OpenInTextEditor(file));
  EXPECT_FALSE(ShowXMLFile({file, false, {}, {}, {}, {}, false}));
}

}  // namespace
}  // namespace vyr::test
