/*
 * Runs ConvertUDFToXML against real temporary folders and a test database, and checks the files,
 * database rows and user messages it leaves behind. The fixture points the Global paths at those
 * folders. Each test then passes in a message kind, its lines and a format, and reads the outcome
 * from prepared and from disk. XML lines are written directly, while UDF lines pass through an
 * external converter script. Attachments queued in run are copied along with the message. The
 * failing cases check that a refused send leaves no message file behind.
 */
#include "edi/singlewindow/sender/MessagePreparation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/system/SettingsFiles.h"
#include "edi/singlewindow/sender/ScopedDataHome.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// The folders as a configured plug-in has them, with a space in the path.
class MessagePreparationTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    dataHome_ = std::make_unique<ScopedDataHome>(Folder() + "data");
    // The tests insert into DXMsgNo and read DXLog directly, so both tables must exist before the
    // first conversion.
    for (const char* table : {"DXMsgNo", "DXLog"})
      if (!db->TableExists(table)) db->CreateTable(*TableCatalogue().Find(table));
    // Every folder path ends in a slash because file names are appended to it by plain
    // concatenation.
    Global.PlugInPath = Folder() + "plug in/";
    Global.XMLEDIOutputPath = Folder() + "out/";
    Global.XMLEDISenderPath = Folder() + "plug in/Sender/";
    Global.XMLEDIAttachPath = Folder() + "plug in/Sender/Attach/";
    for (const char* folder : {"out", "plug in/Sender/Attach", "plug in/Tool", "my files"})
      fs::create_directories(FolderPath() / folder);
    run.SenderBusinessID = "12345678";
  }
  void TearDown() override {
    // Released before the base teardown, the reverse of the order in SetUp.
    dataHome_.reset();
    MainDatabaseTest::TearDown();
  }
  std::string Read(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
  }
  DXWorkSet run{""};
  PreparedMessage prepared;

 private:
  std::unique_ptr<ScopedDataHome> dataHome_;
};

TEST_F(MessagePreparationTest, XMLMessagesAreWrittenInUTF8ExceptThePreparedKinds) {
  const std::string big5 = "  <Name>報關</Name>  "_b5;
  // Without the setting the files are saved the short way too.
  ASSERT_TRUE(ConvertUDFToXML(run, "NX401", {big5, "<End/>"}, "XML", {}, prepared));
  // The name is the kind, a dot, the sender's business ID 12345678 and the date 20261213; only
  // this prefix is compared.
  EXPECT_EQ(NameOfPath(prepared.FileName).rfind("NX401.1234567820261213", 0), 0u) << prepared.FileName;
  EXPECT_EQ(Read(prepared.FileName), "<Name>報關</Name>\n<End/>\n") << "trimmed, line feeds, UTF-8";
  EXPECT_EQ(Read(Global.XMLEDISenderPath + NameOfPath(prepared.FileName)), Read(prepared.FileName));
  ASSERT_TRUE(WriteSystemINI("System", "XMLSaveMoneyMode", "Yes", true));
  ASSERT_TRUE(ConvertUDFToXML(run, "NX401", {big5, "<End/>"}, "XML", {}, prepared));
  EXPECT_EQ(Read(prepared.FileName), "<Name>報關</Name>\n<End/>\n");

  ASSERT_TRUE(WriteSystemINI("System", "XMLSaveMoneyMode", "No", true));
  ASSERT_TRUE(ConvertUDFToXML(run, "X101", {big5}, "XML", {}, prepared));
  // The bytes pass through unchanged: leading blanks stay, the line ends in CR LF, and no
  // conversion from Big5 takes place.
  EXPECT_EQ(Read(prepared.FileName), big5 + "\r\n") << "X101 is built in UTF-8 already";
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(MessagePreparationTest, ASendWithoutAFileNumberOfItsOwnWritesNothing) {
  Query set;
  // Today's counter row already stands at 999, so no further file number can be drawn for this
  // date.
  set.SetSQL("Insert Into `DXMsgNo` (`CDate`, `Area`, `No`) Values (:d, 0, 999)");
  set.ParamByName("d").SetAsDate(Today());
  set.ExecSQL();
  EXPECT_FALSE(ConvertUDFToXML(run, "NX401", {"<End/>"}, "XML", {}, prepared));
  EXPECT_TRUE(fs::is_empty(FolderPath() / "out"));
  EXPECT_TRUE(fs::is_empty(ToFsPath(Global.XMLEDISenderPath + "Attach/")));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("今天的檔案編號已經用完"), std::string::npos);
}

// The stand-in converter writes the XML and a log line, as the plug-in's
// UDF2XML does; the log goes into DXLog and is deleted.
TEST_F(MessagePreparationTest, UDFTextsGoThroughTheConverter) {
  // The arguments are the message kind, the input file, the XML to write and the log to write. Any
  // kind but NX5105 exits before writing anything, which the failing case below relies on.
  const std::string converter = WriteFile("plug in/Tool/UDF2XML.bat",
                                          "#!/bin/sh\n"
                                          "[ \"$1\" = NX5105 ] || exit 1\n"
                                          "{ echo '<xml>'; cat \"$2\"; } > \"$3\"\n"
                                          "echo '20261213101500^I^I0001^converted' > \"$4\"\n");
  // The script is started as a program, so it needs the execute permission.
  fs::permissions(ToFsPath(converter), fs::perms::owner_all);
  ASSERT_TRUE(ConvertUDFToXML(run, "NX5105", {"UDF LINE"}, "UDF", {"12", "B1", "D1"}, prepared));
  // The first line ends in the script's own line feed, the second in the CR LF of the input file
  // it copies.
  EXPECT_EQ(Read(prepared.FileName), "<xml>\nUDF LINE\r\n");
  EXPECT_EQ(Read(prepared.FileName + ".TXT"), "UDF LINE\r\n");
  EXPECT_FALSE(fs::exists(ToFsPath(prepared.FileName + ".log")));
  Query rows;
  rows.SetSQL("Select `DeclNo`, `XMLType` From `DXLog`");
  rows.Open();
  ASSERT_FALSE(rows.Eof());
  // D1 is the last of the three values passed in with the call.
  EXPECT_EQ(rows.FieldByName("DeclNo").AsString(), "D1");
  EXPECT_EQ(rows.FieldByName("XMLType").AsString(), "NX5105");

  // A converter that leaves no log fails the preparation and leaves no file.
  ASSERT_FALSE(ConvertUDFToXML(run, "NX5106", {"UDF LINE"}, "UDF", {}, prepared));
  // The NX5105 files were kept, so these checks also need prepared.FileName to have moved on from
  // that run.
  EXPECT_FALSE(fs::exists(ToFsPath(prepared.FileName + ".TXT")));
  EXPECT_FALSE(fs::exists(ToFsPath(prepared.FileName)));
}

TEST_F(MessagePreparationTest, AttachmentsAreCopiedAndNoted) {
  // The two sizes sit on either side of 1 MB (1,048,576 bytes) to test the choice of unit.
  const std::string big = WriteFile("my files/scan.pdf", std::string(1048576, 'p'));
  const std::string small = WriteFile("my files/note.txt", std::string(1048575, 'n'));
  run.AttachmentFiles = {{"1234567800261213"
                          "0001",
                          "NX101.B.one.pdf", big},
                         {"1234567800261213"
                          "0001",
                          "NX101.B.two.txt", small}};
  ASSERT_TRUE(ConvertUDFToXML(run, "NX101", {"<x/>"}, "XML", {}, prepared));
  // With attachments, the name takes the ID stored with them instead of the business ID and date.
  EXPECT_EQ(prepared.FileName, Global.XMLEDIOutputPath + "NX101.12345678002612130001");
  // A successful send empties the list, so each later send must fill it again.
  EXPECT_TRUE(run.AttachmentFiles.empty());
  for (const std::string& folder : {Global.XMLEDIOutputPath, Global.XMLEDIAttachPath})
    EXPECT_EQ(Read(folder + "NX101.B.two.txt").size(), 1048575u);
  ASSERT_EQ(prepared.AttachedCount, 2);
  // Four notes for each of the two files plus one total make nine; the size is the last note of
  // each group, at 3 and 7.
  ASSERT_EQ(prepared.AttachmentNotes.size(), 9u);
  EXPECT_EQ(Big5ToUtf8(prepared.AttachmentNotes[3]), "　檔案大小為：1,048,576 Bytes (1.00 MB)");
  // The unit is chosen before rounding: one byte short of 1 MB stays in KB, and 1023.999 rounds to
  // 1024.00.
  EXPECT_EQ(Big5ToUtf8(prepared.AttachmentNotes[7]), "　檔案大小為：1,048,575 Bytes (1024.00 KB)");
  EXPECT_EQ(Big5ToUtf8(prepared.AttachmentNotes[8]),
            "檔案個數 2，全部的檔案大小為 2,097,151 Bytes (2.00 MB)");

  // A single attachment adds no total; a missing one fails the send.
  run.AttachmentFiles = {{"B2", "NX101.B2.one.pdf", big}};
  ASSERT_TRUE(ConvertUDFToXML(run, "NX101", {"<x/>"}, "XML", {}, prepared));
  EXPECT_EQ(prepared.AttachmentNotes.size(), 4u);
  run.AttachmentFiles = {{"B3", "NX101.B3.gone.pdf", Folder() + "gone.pdf"}};
  EXPECT_FALSE(ConvertUDFToXML(run, "NX101", {"<x/>"}, "XML", {}, prepared));
  // The missing attachment also keeps the message file itself from remaining in the output folder.
  EXPECT_FALSE(fs::exists(ToFsPath(Global.XMLEDIOutputPath + "NX101.B3")));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "檢附檔案 [" + Folder() + "gone.pdf] 不存在 !");
}

}  // namespace
}  // namespace vyr::test
