#include "edi/singlewindow/sender/PlugInTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/sender/ScopedDataHome.h"
#include "platform/db/Database.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;
namespace fs = std::filesystem;

TEST(PlugInToolsTest, AttachmentSizesTurnToMegabytesAtOneMegabyte) {
  EXPECT_EQ(AttachmentSizeText(1048576), "1,048,576 Bytes (1.00 MB)");
  EXPECT_EQ(AttachmentSizeText(1048575), "1,048,575 Bytes (1024.00 KB)");
  EXPECT_EQ(AttachmentSizeText(512), "512 Bytes (0.50 KB)");
}

// The tools are stand-in scripts in the plug-in's tool folder.
class PlugInToolRunTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    dataHome_ = std::make_unique<ScopedDataHome>(Folder() + "data");
    Global.PlugInPath = Folder() + "plugin/";
    Global.PlugInLogFile = Folder() + "run.log";
    fs::create_directories(FolderPath() / "plugin/Tool");
    ForgetPlugInVersion();
  }
  void TearDown() override {
    ForgetPlugInVersion();
    dataHome_.reset();
    MainDatabaseTest::TearDown();
  }
  void Tool(const std::string& name, const std::string& body) {
    const std::string path = WriteFile("plugin/Tool/" + name, "#!/bin/sh\n" + body);
    fs::permissions(ToFsPath(path), fs::perms::owner_all);
  }
  ScopedHooks hooks;

 private:
  std::unique_ptr<ScopedDataHome> dataHome_;
};

// Today is 2026-12-13: past the due day, within 30 days of it, or further.
TEST_F(PlugInToolRunTest, CertificateValidityTexts) {
  EXPECT_EQ(Big5ToUtf8(CertificateValidityText("C1", "20261212")),
            "憑證代碼：C1\r\n有效日期：2026/12/12\r\n\r\n憑證已到期");
  EXPECT_EQ(Big5ToUtf8(CertificateValidityText("C1", "20270111")),
            "憑證代碼：C1\r\n有效日期：2027/01/11\r\n\r\n憑證將到期");
  EXPECT_EQ(Big5ToUtf8(CertificateValidityText("C1", "20270112")), "憑證代碼：C1\r\n有效日期：2027/01/12");
  EXPECT_EQ(Big5ToUtf8(CertificateValidityText("C1", "2027XX12")), "憑證代碼：C1\r\n有效日期：2027XX12");
  EXPECT_EQ(CertificateValidityText("", "20270112"), "");
}

// Only the first line's "validate sucess" passes a file.
TEST_F(PlugInToolRunTest, ValidationPassesOnTheFirstLineOnly) {
  Tool("ValidateXML.bat", "cp \"$2\" \"$3\"\n");
  WriteFile("ok.xml", "validate sucess\n");
  WriteFile("bad.xml", "validate fail\nvalidate sucess\n");
  std::vector<std::string> lines;
  EXPECT_TRUE(ValidateXMLByPlugIn("NX101", Folder() + "ok.xml", lines));
  EXPECT_NE(Big5ToUtf8(lines.back()).find("通過檢查("), std::string::npos);
  lines.clear();
  EXPECT_FALSE(ValidateXMLByPlugIn("NX101", Folder() + "bad.xml", lines));
  EXPECT_EQ(Big5ToUtf8(lines[1]), "    利用 Plug-In 檢查時發現錯誤：");
}

// The plug-in's findings: the file and the message kind of the first line
// go on lines of their own, every line wrapped to 57 bytes; a tool that
// cannot run is a warning.
TEST_F(PlugInToolRunTest, ValidationFindingsAreSplitAndWrapped) {
  Tool("ValidateXML.bat", "cp \"$2\" \"$3\"\n");
  const std::string longLine = "The value " + std::string(60, 'x') + " is not valid";
  WriteFile("bad.xml", "Schema error 檔案：bad.xml 訊息類別：NX101\n" + longLine + "\n");
  std::vector<std::string> lines;
  EXPECT_FALSE(ValidateXMLByPlugIn("NX101", Folder() + "bad.xml", lines));
  std::vector<std::string> shown;
  for (const std::string& line : lines) shown.push_back(Big5ToUtf8(line));
  shown.erase(shown.begin());
  EXPECT_EQ(shown, (std::vector<std::string>{"    利用 Plug-In 檢查時發現錯誤：", "    Schema error",
                                             "    檔案：bad.xml", "    訊息類別：NX101", "    The value",
                                             "    " + std::string(57, 'x'), "    xxx is not valid"}));
  EXPECT_TRUE(ui->Messages().empty());
  fs::remove(FolderPath() / "plugin/Tool/ValidateXML.bat");
  lines.clear();
  EXPECT_FALSE(ValidateXMLByPlugIn("NX101", Folder() + "bad.xml", lines));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "檢查 XML 格式時呼叫 Plug-IN 沒有成功 !");
}

// The findings are worded in Chinese unless TranslateToChinese is "No".
TEST_F(PlugInToolRunTest, FindingsAreTranslatedUnlessTurnedOff) {
  Tool("ValidateXML.bat", "cp \"$2\" \"$3\"\n");
  WriteFile("bad.xml", "cvc-type.3.1.3: Value 'x' is not valid.\n");
  for (const char* setting : {"", "No"}) {
    ASSERT_TRUE(WriteSystemINI("System", "TranslateToChinese", setting, true));
    std::vector<std::string> lines;
    EXPECT_FALSE(ValidateXMLByPlugIn("NX101", Folder() + "bad.xml", lines));
    EXPECT_EQ(Big5ToUtf8(lines.back()), *setting ? "    Value 'x' is not valid." : "    內容 'x' 不正確。")
        << setting;
  }
}

// The certificate's text file gives code and due date; the password goes
// only to the tool, never into the command kept for a run by hand.
TEST_F(PlugInToolRunTest, CertificateCodeAndDueDate) {
  fs::create_directories(FolderPath() / "cert");
  const std::string certificate = WriteFile("cert/my cert.pfx", "pfx");
  Tool("GetCertInfo.Bat",
       "[ \"$3\" = s3cret ] && printf 'RID:ABC123\\nDUE_DATE:20271231\\n' > \"$4\"\nexit 0\n");
  std::string code, due, error;
  EXPECT_FALSE(CheckCertificateDueDate(certificate, "wrong", code, due, error));
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(Global.PlugInPath + "Tool/GetCert.Bat", kept));
  EXPECT_EQ(kept.find("wrong"), std::string::npos);
  EXPECT_NE(kept.find("<password>"), std::string::npos);
  EXPECT_EQ(Big5ToUtf8(error), "無法讀取憑證檔 !\r\n\r\n您可以用 cmd (命令提示字元) 到資料夾 " +
                                   Global.PlugInPath + "Tool/\r\n執行 GetCert.Bat，就可以產生憑證的文字檔。");
  EXPECT_TRUE(ui->Messages().empty());
  ASSERT_TRUE(CheckCertificateDueDate(certificate, "s3cret", code, due, error)) << Big5ToUtf8(error);
  EXPECT_EQ(code, "ABC123");
  EXPECT_EQ(due, "20271231");
  EXPECT_FALSE(CheckCertificateDueDate("", "", code, due, error));
  EXPECT_EQ(Big5ToUtf8(error), "沒有設定憑證檔檔名 !");
}

// The tool's own reasons in its log are shown, each from "Error Code:" up
// to the next "^"; the log goes after that.
TEST_F(PlugInToolRunTest, CertificateToolErrorsAreShown) {
  fs::create_directories(FolderPath() / "cert");
  const std::string certificate = WriteFile("cert/a.pfx", "pfx");
  Tool("GetCertInfo.Bat",
       "printf 'start\\n20240105^E^Error Code: 5003 wrong password^more\\n"
       "Error Code: 5010 no key\\n' > \"$5\"\nexit 0\n");
  std::string code, due, error;
  EXPECT_FALSE(CheckCertificateDueDate(certificate, "pw", code, due, error));
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].Text,
            "呼叫 Plug-IN(GetCertInfo) 沒有成功 !\r\nError Code: 5003 wrong password");
  EXPECT_EQ(ui->Messages()[1].Text, "呼叫 Plug-IN(GetCertInfo) 沒有成功 !\r\nError Code: 5010 no key");
  EXPECT_FALSE(fs::exists(FolderPath() / "cert/a.log"));
  EXPECT_EQ(Big5ToUtf8(error).rfind("無法讀取憑證檔 !", 0), 0u);
}

// The version comes from the tool's output, else from the release notes;
// it is kept for the run and serves the message writers.
TEST_F(PlugInToolRunTest, VersionSources) {
  EXPECT_EQ(DetectPlugInVersion(), "01.00.24");
  WriteFile("plugin/RELEASE-NOTE.txt", "Version: 01.05.02\r\nnotes\r\nVersion: 01.01.03\r\n");
  EXPECT_EQ(DetectPlugInVersion(), "01.02.01");
  Tool("PlugInGetVersion.Bat", "echo PlugIn\necho 01.25.01\n");
  EXPECT_EQ(DetectPlugInVersion(), "01.25.01");
  Tool("PlugInGetVersion.Bat", "echo PlugIn\necho a much longer line\n");
  EXPECT_EQ(DetectPlugInVersion(), "01.02.01");
  EXPECT_TRUE(ui->Messages().empty()) << "told in debug mode only";
  // In debug mode the unreadable line and the old version are told, and
  // the tool runs under the note that Java is starting.
  Global.VYRDebugMode = true;
  int waits = 0;
  ScopedHooks hooks;
  hooks.Install(&JavaWaitHooks::Show, [&waits] { waits += 10; });
  hooks.Install(&JavaWaitHooks::Close, [&waits] { waits -= 9; });
  EXPECT_EQ(DetectPlugInVersion(), "01.02.01");
  EXPECT_EQ(waits, 1) << "shown once and closed once";
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].Text, "讀取 PlugIn 版本時發生錯誤 !\r\na much longer line");
  EXPECT_EQ(ui->Messages()[1].Text, "PlugIn 不是最新的版本 !");
  Global.VYRDebugMode = false;
  InstallPlugInTools();
  EXPECT_EQ(PlugInVersion(), "01.02.01");
  Tool("PlugInGetVersion.Bat", "echo PlugIn\necho 01.30.00\n");
  EXPECT_EQ(PlugInVersion(), "01.02.01") << "kept for the run";
  InstallHook(&PlugInVersionHooks::Version, {});
}

// The map takes the rows with codes of more than three characters; with the
// extended characters mapped by the code page only FA40 to FA63.
TEST_F(PlugInToolRunTest, RareCharacterMap) {
  Global.PlugInTurnBigFile = Folder() + "TurnBig.txt";
  db->Conn().Execute(
      "CREATE TABLE `DXBigMap` (`Big5` VARCHAR(4), `Big5Code` VARCHAR(10), `CNS` VARCHAR(10), `WUTF16` "
      "VARCHAR(10))");
  db->Conn().Execute(
      "INSERT INTO `DXBigMap` VALUES ('\xEE\x80\x80', 'FA40', '1-2121', 'E000'), ('\xEE\x80\xA4', 'FA64', "
      "'1-2122', 'E024'), ('\xEE\x80\x81', 'FA41', '123', 'E001')");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(MapRareCharacters("XML"), text));
  EXPECT_EQ(text, "Code      CNS\r\nE000      1-2121    \r\nE024      1-2122    \r\n");
  Global.ExtendedBig5 = true;
  ASSERT_TRUE(ReadWholeFile(MapRareCharacters("UDF"), text));
  EXPECT_EQ(text, "Code      CNS\r\nFA40      1-2121    \r\n");
}

// Packets left unsent are kept in a dated error folder, the prepared files
// of the last message go.
TEST_F(PlugInToolRunTest, ClearingMovesUnsentPackets) {
  Global.XMLEDISenderPath = Folder() + "sender/";
  Global.PlugInSendTargetPath = Folder() + "plugin/Data/SendTarget/";
  Global.PlugInOutboxPath = Folder() + "plugin/outbox/";
  Global.PlugInSendErrPath = Folder() + "plugin/Data/SendErr/";
  for (const char* folder : {"sender", "plugin/Data/SendTarget", "plugin/outbox"})
    fs::create_directories(FolderPath() / folder);
  WriteFile("sender/old.xml", "x");
  WriteFile("plugin/Data/SendTarget/a.packet", "x");
  WriteFile("plugin/outbox/b.packet", "x");
  const auto moved = ClearPlugInSendFolders();
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_TRUE(fs::is_empty(FolderPath() / "sender"));
  EXPECT_TRUE(fs::exists(FolderPath() / "plugin/Data/SendErr/VYR20261213/120000/a.packet"));
}

}  // namespace
}  // namespace vyr::test
