/*
 * Takes the designer hub through opening, choosing files and closing, and checks the global paths,
 * the work tables and a log of the data file hooks. The fixture loads master form A and names
 * D.DBD as the open data file. OpenDesignerHub gives a session, the hub functions then replace the
 * master form or library through the globals, and CloseDesignerHub uses the session to bring A
 * back and to decide whether the data file is rebuilt. The forms are numbered 1 in A and 2 in B,
 * so the rows of CB20 tell which one is loaded. Answers to dialogs and questions are set before
 * the call that asks.
 */
#include "design/DesignerHub.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/RoleFields.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/masterform/MasterFormWriter.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "session/workfiles/MasterForms.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// Two master forms written by the program's writer, A loaded as the data
// file's master form; the data file's work tables and its writer are
// recording fakes.
class DesignerHubTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    const std::pair<std::string*, const char*> folders[] = {{&Global.WorkMainPath, "main/"},
                                                            {&Global.WorkDataPath, "data/"},
                                                            {&Global.WorkLibraryPath, "lib/"},
                                                            {&Global.WorkSourcePath, "source/"}};
    for (const auto& [folder, name] : folders) {
      *folder = Folder() + name;
      // LoadMasterForm below fills tables under WorkMainPath, so the folders must be set and
      // created before it runs.
      fs::create_directories(ToFsPath(*folder));
    }
    formA_ = MasterForm("A.DBT", 1);
    formB_ = MasterForm("B.DBT", 2);
    ASSERT_TRUE(LoadMasterForm(state_, formA_));
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "D.DBD";
    Global.OpenDataPath = Folder() + "D.DBD";
    // The content is not a real data file. The read hook installed below only records the name and
    // reports success without opening it.
    ASSERT_TRUE(WriteFileAtomically(Global.OpenDataPath, "data").Ok);
    // The hooks look at makeOk_ and writeOk_ when they are called, so a test may change the
    // outcome after SetUp. Each one appends its word and a blank, which is why the expected logs
    // end in a blank.
    hooks_.Install(&DataFileHooks::MakeWorkTables, [this](const std::string&, bool, bool) {
      events_ += "make ";
      return makeOk_;
    });
    hooks_.Install(&DataFileHooks::ReadDBDToFolder,
                   [this](const std::string& path, const std::string&, bool, bool) {
                     events_ += "read " + NameOfPathText(path) + " ";
                     return true;
                   });
    hooks_.Install(&DataFileHooks::WriteDBDFile,
                   [this](const std::string&, const std::string& path, bool, bool, bool, bool, bool, bool) {
                     events_ += "write " + NameOfPathText(path) + " ";
                     return writeOk_;
                   });
  }
  void TearDown() override {
    // The hooks hold a pointer to this fixture and must be gone before it is destroyed. The open
    // dialog is taken out as well, so that paths left over from one test cannot answer the next.
    hooks_.Reset();
    InstallOpenDialog(nullptr);
    MainDatabaseTest::TearDown();
  }
  // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole text is returned.
  static std::string NameOfPathText(const std::string& path) { return path.substr(path.rfind('/') + 1); }

  // A master form whose only form has that number.
  std::string MasterForm(const std::string& name, int formNo) {
    // Each master form is built in a folder of its own, so the tables of A and B do not mix.
    const std::string source = Folder() + "make-" + name + "/";
    fs::create_directories(ToFsPath(source));
    CreateDBTTables(source);
    FillCB2F0Defaults(source);
    Table forms("CB20", source);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(formNo);
    forms.FieldByName("FormName").SetAsString("F" + std::to_string(formNo));
    forms.Post();
    // Closed before SaveDBTFile packs the tables of the same folder into the file.
    forms.Close();
    const std::string path = Folder() + name;
    // EXPECT is needed here because the ASSERT macros can be used only in functions that return
    // void.
    EXPECT_TRUE(SaveDBTFile(source, path, false));
    return path;
  }
  // The form numbers of the loaded master form's work tables.
  std::vector<int> LoadedForms() {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    std::vector<int> numbers;
    for (forms.First(); !forms.Eof(); forms.Next())
      numbers.push_back(forms.FieldByName("FormNo").AsInteger());
    return numbers;
  }
  static int LibraryForms() {
    Table forms("CB20L", Global.WorkLibraryPath);
    forms.Open();
    return forms.RecordCount();
  }
  void AnswerOpenDialogs(std::vector<std::string> paths) {
    // The lambda is mutable because next has to advance from one dialog to the next. Once the
    // paths are used up it answers with an empty path. Installing a new list replaces the old one
    // and starts again at its first path.
    InstallOpenDialog([paths, next = std::size_t{0}](const OpenDialogRequest&) mutable {
      return OpenDialogAnswer(next < paths.size() ? paths[next++] : std::string());
    });
  }

  MainWindowState state_;
  test::ScopedHooks hooks_;
  std::string formA_, formB_;
  std::string events_;
  bool makeOk_ = true;
  bool writeOk_ = true;
};

TEST_F(DesignerHubTest, ClosingRestoresTheMasterFormAndAsksBeforeRebuildingUnsavedWork) {
  const struct {
    const char* Name;
    bool Saved;
    int Answer;  // to the save question, 0 when none is expected
    bool WriteOk;
    bool Rebuilt;
    const char* Events;
  } cases[] = {
      {"saved work", true, 0, true, true, "make read D.DBD "},
      {"Yes saves first", false, mrYes, true, true, "write D.DBD make read D.DBD "},
      {"No keeps the work", false, mrNo, true, false, ""},
      {"a failed save rebuilds nothing", false, mrYes, false, false, "write D.DBD "},
  };
  // Every round relies on the one before having put form A back, which the last two checks of the
  // loop confirm even when nothing was rebuilt.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    events_.clear();
    writeOk_ = c.WriteOk;
    Global.WorkFileSaved = c.Saved;
    // Opened while A is still loaded; B is read only afterwards, so closing has a form to return
    // to.
    DesignerHubSession session = OpenDesignerHub();
    ASSERT_TRUE(ReadHubMasterForm(formB_));
    EXPECT_EQ(Global.MasterFormName, "B.DBT");
    EXPECT_EQ(LoadedForms(), std::vector<int>{2});
    // An answer is set only where a question is expected, because saved work is rebuilt without
    // asking.
    if (c.Answer != 0) ui->Answer(c.Answer);
    EXPECT_EQ(CloseDesignerHub(session, state_), c.Rebuilt);
    EXPECT_EQ(events_, c.Events);
    EXPECT_EQ(Global.MasterFormFile, formA_);
    EXPECT_EQ(LoadedForms(), std::vector<int>{1});
  }
}

TEST_F(DesignerHubTest, AnUnchangedHubRebuildsNothingAndAnEditedOneDoes) {
  DesignerHubSession session = OpenDesignerHub();
  EXPECT_FALSE(CloseDesignerHub(session, state_));
  EXPECT_EQ(events_, "");
  // The first session has been closed, so the second closing needs a fresh one.
  session = OpenDesignerHub();
  session.Reload = true;  // as the master-form editor reports a change
  EXPECT_TRUE(CloseDesignerHub(session, state_));
  EXPECT_EQ(events_, "make read D.DBD ");
}

TEST_F(DesignerHubTest, WorkTablesThatCannotBeBuiltForgetTheDataFileAndTheMasterForm) {
  makeOk_ = false;
  DesignerHubSession session = OpenDesignerHub();
  // Reading another master form is what makes the closing attempt a rebuild. An unchanged hub
  // would never reach the failing hook.
  ASSERT_TRUE(ReadHubMasterForm(formB_));
  EXPECT_FALSE(CloseDesignerHub(session, state_));
  EXPECT_TRUE(Global.OpenDataPath.empty());
  EXPECT_TRUE(Global.MasterFormName.empty());
}

TEST_F(DesignerHubTest, AMasterFormThatCannotBeReadLeavesThePreviousOne) {
  const std::string broken = Folder() + "BROKEN.DBT";
  // The file exists but holds no master form, so the failure comes from reading it and not from a
  // missing path.
  ASSERT_TRUE(WriteFileAtomically(broken, "not a master form").Ok);
  EXPECT_FALSE(ReadHubMasterForm(broken));
  EXPECT_EQ(Global.MasterFormFile, formA_);
  // The tables are checked besides the path, because a half-finished read could leave the global
  // right and the rows wrong.
  EXPECT_EQ(LoadedForms(), std::vector<int>{1});

  // Chosen through the dialog the editor still opens, on the previous form.
  AnswerOpenDialogs({broken});
  EXPECT_TRUE(ChooseHubMasterForm());
  EXPECT_EQ(Global.MasterFormFile, formA_);
}

TEST_F(DesignerHubTest, CancelledDialogsAndRefusedNewFilesChangeNothing) {
  // The default dialog answers as a cancelled one.
  EXPECT_FALSE(ChooseHubMasterForm());
  EXPECT_EQ(ChooseHubLibrary(), HubLibraryChoice::Unchanged);
  EXPECT_FALSE(EnsureLibraryLoaded());
  // NEW.DBT does not exist, and the No refuses to create it, so A stays loaded in both the globals
  // and the tables.
  AnswerOpenDialogs({Folder() + "NEW.DBT"});
  ui->Answer(mrNo);
  EXPECT_FALSE(ChooseHubMasterForm());
  EXPECT_EQ(Global.MasterFormFile, formA_);
  EXPECT_EQ(LoadedForms(), std::vector<int>{1});
  AnswerOpenDialogs({Folder() + "MISSING.DBL"});
  EXPECT_FALSE(EnsureLibraryLoaded());
  DesignerHubSession session = OpenDesignerHub();
  EXPECT_FALSE(CloseDesignerHub(session, state_));
}

TEST_F(DesignerHubTest, LibrariesAreCreatedReadAgainOnlyWhenAnotherAndUnloadedOnNo) {
  const std::string library = Folder() + "L.DBL";
  AnswerOpenDialogs({library});
  // The library does not exist yet; Yes lets it be created and opened.
  ui->Answer(mrYes);
  EXPECT_EQ(ChooseHubLibrary(), HubLibraryChoice::Opened);
  EXPECT_EQ(HubLibraryLabel(), library);
  {
    // The block ends the table's life before the library file is written from the same folder.
    Table forms("CB20L", Global.WorkLibraryPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(1);
    forms.FieldByName("FormName").SetAsString("SUB");
    forms.Post();
  }
  ASSERT_TRUE(SaveDBLFile(Global.WorkLibraryPath, library));

  // The loaded library opens as it stands, without reading the file.
  {
    // Deleting the row makes the two sources differ: the file still holds one form, the work
    // tables none. A count of 0 after choosing the same library proves that the file was not read
    // again.
    Table forms("CB20L", Global.WorkLibraryPath);
    forms.Open();
    forms.First();
    forms.Delete();
  }
  AnswerOpenDialogs({library});
  EXPECT_EQ(ChooseHubLibrary(), HubLibraryChoice::Opened);
  EXPECT_EQ(LibraryForms(), 0);

  AnswerOpenDialogs({Folder() + "OTHER.DBL"});
  // Refusing to create another library does not fall back to the one loaded before: the result is
  // Unloaded and the label is empty.
  ui->Answer(mrNo);
  EXPECT_EQ(ChooseHubLibrary(), HubLibraryChoice::Unloaded);
  EXPECT_EQ(HubLibraryLabel(), "");

  // Printing asks for a library and reads it.
  AnswerOpenDialogs({library});
  EXPECT_TRUE(EnsureLibraryLoaded());
  // The row deleted above is back, so this time the tables were filled from the file.
  EXPECT_EQ(LibraryForms(), 1);
  EXPECT_EQ(Global.LibraryFilePath, library);
}

}  // namespace
}  // namespace vyr
