/*
 * Runs OpenDataFile over data files, exchange files and sources that need a conversion table,
 * which may be split into several data files. The string work plays the work data folder: making
 * tables empties it, reading a data file replaces it, an import adds to it and a save writes it
 * out. The contents of the files in dbd/ therefore show which imports reached which file and in
 * what order. Conversion tables are rows of Transfer that point to keyword files, and the save
 * dialog takes its answers from a list filled beforehand.
 */
#include "session/openfile/OpenFile.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/files/TextFiles.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "session/datafile/DataFileLoading.h"
#include "session/openfile/DataImportHooks.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// The data files a run leaves, by name, with the lines imported into each.
using Files = std::map<std::string, std::string>;

class OpenFileTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // Transfer is where OpenDataFile finds the conversion tables, and FileMgr takes the rows that
    // register the data files made. Both have to exist before a test opens anything.
    db->CreateTable(*TableCatalogue().Find("Transfer"));
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    Global.OPName = "ANN";
    Global.WorkDataPath = Folder() + "Data/";
    Global.DefaultDataPath = Folder() + "dbd/";
    fs::create_directories(FolderPath() / "dbd");
    fs::create_directories(FolderPath() / "Data");

    hooks.Install(&DataSaveServices::MakeWorkTables, [this](const std::string&, bool, bool) {
      work.clear();
      return true;
    });
    hooks.Install(&DataSaveServices::ReadDBDFile,
                  [this](const std::string& path, const std::string&, bool, bool) {
                    std::string bytes;
                    ReadWholeFile(path, bytes);
                    // Replaces what was there instead of adding to it. Old contents can get into
                    // work by this way alone, so finding them in a saved file proves that the file
                    // was read first.
                    work = bytes;
                    reads.push_back(NameOfFile(path));
                    return true;
                  });
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [this](const std::string&, const std::string& path, bool, bool, bool, bool, bool, bool) {
                    return WriteFileAtomically(path, work).Ok;
                  });
    hooks.Install(
        &DataImportHooks::ImportDataFileHeadless,
        [this](const std::string& source, std::string&, int keyColumn, const std::string& groupKey, bool) {
          std::string bytes;
          ReadWholeFile(source, bytes);
          imports.push_back(NameOfFile(source) + " key=" + groupKey + " column=" + std::to_string(keyColumn));
          // The bytes of a workbook would be of no use in a comparison, so in sheet mode the
          // group's key stands for its rows.
          work += Global.MultiFileSheetMode ? "rows of " + groupKey : bytes;
          // Plays an import that finds a name for the data file in the data. It runs even when the
          // import is set to fail, so a proposed name by itself must not lead to a save.
          if (nameFromData) Global.ImportedDataName = nameFromData(bytes);
          return importSucceeds;
        });
    InstallSaveDialog([this](const SaveDialogRequest& request) {
      dialogs.push_back(request.Title + "|" + request.FileName);
      // With no answer left the dialog returns an empty path. The request is noted before that, so
      // an unexpected dialog can still be seen in dialogs.
      if (dialogAnswers.empty()) return std::string();
      const std::string answer = dialogAnswers.front();
      dialogAnswers.erase(dialogAnswers.begin());
      return answer;
    });
  }
  void TearDown() override {
    hooks.Reset();
    // The dialog is not among the hooks that Reset clears, and its lambda captures this fixture,
    // so it has to be taken out separately.
    InstallSaveDialog(nullptr);
    MainDatabaseTest::TearDown();
  }
  // "dbd/A.DBD" gives "A.DBD". Without a slash rfind returns npos, and npos + 1 wraps to 0, so the
  // whole text comes back.
  static std::string NameOfFile(const std::string& path) { return path.substr(path.rfind('/') + 1); }

  // A conversion table visible to the user, with the keyword lines given.
  void AddConversionTable(const std::string& owner, const std::string& name, const std::string& keywords) {
    // The row holds the path of the keyword file, not the keywords, so the file has to be there
    // when the table is used.
    const std::string file = WriteFile(name + ".DTX", keywords);
    Table transfer("Transfer");
    transfer.Open();
    transfer.Append();
    transfer.FieldByName("OPName").SetAsString(owner);
    transfer.FieldByName("CName").SetAsString(name);
    transfer.FieldByName("FilePath").SetAsString(file);
    transfer.Post();
  }
  // The data files in the folder dbd/ and what each holds.
  Files DataFiles() const {
    Files files;
    // A file too many fails the comparison as surely as a missing one. The map sorts by name, so
    // the order in which the folder is listed does not matter.
    for (const auto& entry : fs::directory_iterator(FolderPath() / "dbd")) {
      std::string bytes;
      ReadWholeFile(FromFsPath(entry.path()), bytes);
      files[FromFsPath(entry.path().filename())] = bytes;
    }
    return files;
  }

  std::string work;  // what the work data folder holds
  std::vector<std::string> reads, imports, dialogs, dialogAnswers;
  std::function<std::string(const std::string&)> nameFromData;
  bool importSucceeds = true;
  test::ScopedHooks hooks;
};

TEST_F(OpenFileTest, DataFileIsLoaded) {
  const std::string path = WriteFile("dbd/A.DBD", std::string("\x0A\x00MORVEKDATA", 12));
  EXPECT_TRUE(OpenDataFile(path, dfkDataFile, false, "", true, true));
  EXPECT_EQ(Global.OpenDataPath, path);
  EXPECT_EQ(reads, std::vector<std::string>{"A.DBD"});
  EXPECT_EQ(Global.LastLoadedName, "A");
}

TEST_F(OpenFileTest, ExchangeFileIsUnpackedAndItsDataFileOpened) {
  std::vector<std::string> calls;
  // A set of hooks of its own, so that the exchange readers can be reset half way through while
  // the fixture's hooks stay. It comes after calls, which its lambda writes to, and so is
  // destroyed before it.
  test::ScopedHooks readers;
  readers.Install(&ExchangeReaders::ReadVYRTextFile,
                  [&](const std::string& file, const std::string& target, bool registerFiles, bool summary) {
                    calls.push_back(NameOfFile(file) + " > " + NameOfFile(target) +
                                    (registerFiles ? " reg" : "") + (summary ? " summary" : ""));
                    // Unpacking leaves a data file beside the exchange file, and that is the file
                    // OpenDataFile must go on to open.
                    WriteFile("dbd/B.DBD", std::string("\x0A\x00MORVEKDATA", 12));
                    return true;
                  });
  readers.Install(&ExchangeReaders::ReadVYRXMLFile,
                  [&](const std::string&, const std::string&, bool, bool) { return false; });
  EXPECT_TRUE(OpenDataFile(Folder() + "dbd/B.txt", dfkVYRText, false, "", true, true));
  EXPECT_EQ(calls, std::vector<std::string>{"B.TXT > B.txt reg"});
  EXPECT_EQ(Global.OpenDataPath, Folder() + "dbd/B.DBD");
  // A file the reader refuses opens nothing.
  EXPECT_FALSE(OpenDataFile(Folder() + "dbd/C.xml", dfkVYRXML, false, "", true, true));
  EXPECT_EQ(Global.OpenDataPath, Folder() + "dbd/B.DBD");

  // The program's own readers: a file that is no VYRText file says so.
  readers.Reset();
  EXPECT_FALSE(OpenDataFile(WriteFile("dbd/D.TXT", "no head line\r\n"), dfkVYRText, false, "", true, true));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("不是正確的 VYRText 檔。"), std::string::npos);
  EXPECT_EQ(Global.OpenDataPath, Folder() + "dbd/B.DBD");
}

// The user is ANN, so bob's table is passed over and the one owned by 全部 ("all") becomes the first
// conversion, although its row comes second.
TEST_F(OpenFileTest, SingleConversionSavesTheChosenDataFile) {
  AddConversionTable("bob", "Hidden", "");
  AddConversionTable("全部"_b5, "Text", "* a comment\n");
  const std::string source = WriteFile("inv.txt", "line 1\r\nline 2\r\n");
  // The answer has no extension; the file is saved as inv.DBD all the same.
  dialogAnswers = {Folder() + "dbd/inv"};
  // The second row is the first the user may see.
  ASSERT_TRUE(OpenDataFile(source, dfkFirstConversion, false, "", true, true));
  EXPECT_EQ(Global.TransferFilePath, Folder() + "Text.DTX");
  // The proposed name is that of the source, inv.txt, with the extension changed.
  EXPECT_EQ(dialogs, std::vector<std::string>{"確定 VYR 資料檔 (*.DBD) 的檔名及位置...|inv.DBD"_b5});
  EXPECT_EQ(DataFiles(), (Files{{"inv.DBD", "line 1\r\nline 2\r\n"}}));
  EXPECT_EQ(Global.OpenDataPath, Folder() + "dbd/inv.DBD");
  EXPECT_EQ(Global.LastLoadedName, "inv");

  // A same name asks; Cancel keeps the file and opens nothing.
  ui->Answer(mrCancel);
  // A path in the fourth argument takes the place of the dialog. inv.DBD exists from the first
  // conversion, so its name leads to the question.
  EXPECT_FALSE(OpenDataFile(source, dfkFirstConversion, false, Folder() + "dbd/inv.DBD", true, true));
  EXPECT_NE(ui->Messages().back().Text.find("已有同名的檔案存在 !"), std::string::npos);
  EXPECT_EQ(Global.OpenDataPath, "");

  EXPECT_FALSE(OpenDataFile(Folder() + "none.txt", dfkFirstConversion, false, "", true, true));
  EXPECT_EQ(ui->Messages().back().Text, "資料檔 [" + Folder() + "none.txt] 不存在 !");
  // One past the single table ANN may see: no row is found, which is why the brackets in the
  // message are empty.
  EXPECT_FALSE(OpenDataFile(source, dfkFirstConversion + 1, false, "", true, true));
  EXPECT_EQ(ui->Messages().back().Text, "轉換表檔 [] 不存在 !");
}

// The lead id "a" is taken as "A", so the six lines make two groups, at "A1 first" and at "A2
// second"; the blank line is dropped from the first. Each group is imported, named and saved
// before the next one.
TEST_F(OpenFileTest, LeadIdGroupsBecomeDataFilesInTheChosenFolder) {
  AddConversionTable("ANN", "Multi", "::TYPE::L\n::LEADID::a\n");
  const std::string source = WriteFile("many.txt", "A1 first\r\nx\r\n\r\nx\r\nA2 second\r\nx\r\n");
  // The import proposes names found in the data: a path of its own must not
  // take the data file out of the chosen folder.
  nameFromData = [](const std::string& bytes) {
    return bytes.compare(0, 2, "A1") == 0 ? std::string("../../A1") : std::string("sub/A2");
  };
  // The dialog serves to choose a folder here: the folder of the answer is used and its file name
  // is not.
  dialogAnswers = {Folder() + "dbd/選擇資料夾後直接按存檔.DBD"_b5};
  ASSERT_TRUE(OpenDataFile(source, dfkFirstConversion, false, "", true, true));
  EXPECT_EQ(dialogs, std::vector<std::string>{"確定 VYR 資料檔 (*.DBD) 的位置...|選擇資料夾後直接按存檔"_b5});
  // In "../../A1" each ".." and each "/" becomes one "_", four in all, which gives "____A1";
  // "sub/A2" becomes "sub_A2". Both files thus stay directly in dbd/.
  EXPECT_EQ(DataFiles(),
            (Files{{"____A1.DBD", "A1 first\r\nx\r\nx\r\n"}, {"sub_A2.DBD", "A2 second\r\nx\r\n"}}));
  // In line mode the import reads each group from the same temporary file, and -1 says that there
  // is no key column.
  EXPECT_EQ(imports,
            (std::vector<std::string>{"TempText.Src key=A column=-1", "TempText.Src key=A column=-1"}));
  // The last group's file is open.
  EXPECT_EQ(Global.OpenDataPath, Folder() + "dbd/sub_A2.DBD");
  EXPECT_EQ(Global.MultiFileKey, "A");
  Table registry("FileMgr");
  registry.Open();
  // One row for each data file made.
  EXPECT_EQ(registry.RecordCount(), 2);
}

// Column 2 holds the key, and its values K1, K1, 許/2, K1 make three groups. The line feed inside
// the cell "c\nd" must not split its row, or the groups would come out differently.
TEST_F(OpenFileTest, SheetKeysGiveOneSafeDataFileEach) {
  AddConversionTable("ANN", "Sheet",
                     "::TYPE::CL\n::LEADID::2\n::SHEET::\"Lines\"\n::OVERWRITEDBDFILE::YES\n");
  const std::string book = Folder() + "book.xlsx";
  lxw_workbook* workbook = workbook_new(ToFsPath(book).string().c_str());
  workbook_add_worksheet(workbook, "Cover");
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Lines");
  const char* rows[][2] = {{"a", "K1"}, {"b", "K1"}, {"c\nd", "許/2"}, {"e", "K1"}};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 2; ++column)
      worksheet_write_string(sheet, row, column, Big5ToUtf8(Utf8ToBig5(rows[row][column])).c_str(), nullptr);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  // A file of this name is there before the run. With OVERWRITEDBDFILE set it is taken without a
  // question, and the new rows are added to its contents.
  WriteFile("dbd/K1.DBD", "old K1;");
  // Of the path given here the folder matters; no x.DBD is made, since each file is named after
  // its key.
  ASSERT_TRUE(OpenDataFile(book, dfkFirstConversion, false, Folder() + "dbd/x.DBD", false, true));
  // The key changes three times; the group of K1 coming back merges into the
  // file of the first without a question. A "\" inside a two-byte character
  // stays, the "/" goes.
  EXPECT_EQ(imports, (std::vector<std::string>{"book.xlsx key=K1 column=2", "book.xlsx key=許/2 column=2"_b5,
                                               "book.xlsx key=K1 column=2"}));
  // K1.DBD is read as "old K1;", saved with the first group's rows, then read again and saved with
  // those of the third group.
  EXPECT_EQ(DataFiles(),
            (Files{{"K1.DBD", "old K1;rows of K1rows of K1"}, {"許_2.DBD"_b5, "rows of 許/2"_b5}}));
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(fs::exists(FolderPath() / "dbd" / "TempText.Src"));
}

// "HDR,4,3" starts a group at a line beginning with HDR and names it by the three characters from
// position 4, so "HDR001" gives 001. The line before the first header belongs to no group, and the
// second HDR001 is skipped with its "z", because 001 has been used.
TEST_F(OpenFileTest, SplitLinesWithSkipSameFile) {
  AddConversionTable("ANN", "Split", "::TYPE::L\n::SPLITID::HDR,4,3\n::SKIPSAMEFILE::YES\n");
  const std::string source = WriteFile("split.txt", "junk\r\nHDR001\r\nx\r\nHDR002\r\ny\r\nHDR001\r\nz\r\n");
  ASSERT_TRUE(OpenDataFile(source, dfkFirstConversion, false, Folder() + "dbd/x.DBD", false, true));
  EXPECT_EQ(DataFiles(), (Files{{"001.DBD", "HDR001\r\nx\r\n"}, {"002.DBD", "HDR002\r\ny\r\n"}}));
}

TEST_F(OpenFileTest, FailedImportStopsTheWalk) {
  AddConversionTable("ANN", "Keys", "::TYPE::L\n::LEADID::1,2\n");
  const std::string source = WriteFile("keys.txt", "AAx\r\nBBx\r\n");
  nameFromData = [](const std::string& bytes) { return bytes.substr(0, 2); };
  importSucceeds = false;
  EXPECT_FALSE(OpenDataFile(source, dfkFirstConversion, false, Folder() + "dbd/x.DBD", false, true));
  EXPECT_EQ(imports.size(), 1u);
  EXPECT_TRUE(DataFiles().empty());
  EXPECT_EQ(Global.LastLoadedName, "");
}

}  // namespace
}  // namespace vyr
