/*
 * Surrounds the work-file tests with fakes: settings in Global, folders on disk, and hooks that
 * replace the data-file reader, the writer and the open dialog. DataFile puts text on disk, the
 * fake reader loads it into work, and the fake writer stores work under a path and notes that path
 * in written. DataName.SYS links the two, since the reader writes it and the writer checks it.
 * InstallFakes needs the base fixture's database and folder, so the base SetUp runs first;
 * teardown goes in the opposite order.
 */
#include "session/workfiles/WorkFilesFixture.h"

#include <unistd.h>

#include <filesystem>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/RoleFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "session/workfiles/WorkFileHooks.h"

namespace vyr::test {

namespace fs = std::filesystem;

void WorkFileFakes::InstallFakes(Database& db, const std::string& testFolder) {
  db.CreateTable(*TableCatalogue().Find("FileMgr"));
  Global.OPName = "ANN";
  Global.IEType = "E";
  Global.WorkMainPath = testFolder + "Main/";
  Global.WorkDataPath = testFolder + "Data/";
  fs::create_directories(ToFsPath(Global.WorkMainPath));
  fs::create_directories(ToFsPath(Global.WorkDataPath));
  // Process id and counter together keep the folder apart from those of other test processes and
  // of earlier tests in this one, as in /tmp/vyrwf4711-2/. Process ids come round again, so
  // anything already under that name is removed first.
  static int serial = 0;
  short_ = "/tmp/vyrwf" + std::to_string(getpid()) + "-" + std::to_string(++serial) + "/";
  fs::remove_all(ToFsPath(short_));
  fs::create_directories(ToFsPath(short_));
  Global.StartupComplete = true;
  Global.MainWindowReady = true;

  hooks.Install(&DataSaveServices::MakeWorkTables, [this](const std::string&, bool, bool) {
    work.clear();
    return true;
  });
  // The file's text doubles as its import/export type: a file made by DataFile(name, "E") sets
  // DataIEType to "E". The writer's check sees the note only if folder is the work data folder,
  // because DataNameLine reads it there.
  hooks.Install(&DataSaveServices::ReadDBDFile,
                [this](const std::string& path, const std::string& folder, bool, bool) {
                  ReadWholeFile(path, work);
                  Global.DataIEType = work;
                  WriteLineFile(AddPathBackslash(folder) + "DataName.SYS", {path});
                  return true;
                });
  hooks.Install(&DataFileHooks::WriteDBDFile, [this](const std::string&, const std::string& path, bool, bool,
                                                     bool, bool, bool, bool) {
    // Only the file names count, without folder or case: a note of /a/X.DAT lets /b/x.dat through.
    // With no note, refuseWrites alone decides.
    const std::string note = DataNameLine();
    if (refuseWrites || (!note.empty() && Big5UpperCase(NameOfPath(note)) != Big5UpperCase(NameOfPath(path))))
      return false;
    written.push_back(path);
    return WriteFileAtomically(path, work).Ok;
  });
  InstallOpenDialog([this](const OpenDialogRequest& request) {
    OpenDialogAnswer answer;
    answer.FilterIndex = request.FilterIndex;
    if (!openAnswers.empty()) {
      answer.Path = openAnswers.front();
      openAnswers.erase(openAnswers.begin());
    }
    return answer;
  });
}

void WorkFileFakes::RemoveFakes() {
  hooks.Reset();
  InstallOpenDialog(nullptr);
  std::error_code error;
  fs::remove_all(ToFsPath(short_), error);
}

void WorkFilesTest::SetUp() {
  MainDatabaseTest::SetUp();
  InstallFakes(*db, Folder());
}

void WorkFilesTest::TearDown() {
  RemoveFakes();
  MainDatabaseTest::TearDown();
}

void WorkFilesEngineTest::SetUp() {
  DbEngineTest::SetUp();
  // InstallFakes dereferences db, so it is left out when the base SetUp has skipped the test.
  // TearDown still runs then, which means RemoveFakes has to cope without a prior InstallFakes.
  if (!IsSkipped()) InstallFakes(*db, Folder());
}

void WorkFilesEngineTest::TearDown() {
  RemoveFakes();
  DbEngineTest::TearDown();
}

std::string WorkFilesTest::MasterForm(const std::string& name,
                                      const std::function<void(const std::string& folder)>& edit) {
  const std::string source = Folder() + "form-source/";
  fs::create_directories(ToFsPath(source));
  CreateDBTTables(source);
  FillCB2F0Defaults(source);
  // The edit comes after the defaults, so its changes win, and before the save, so they reach the
  // file.
  if (edit) edit(source);
  const std::string path = Folder() + name;
  EXPECT_TRUE(SaveDBTFile(source, path, false));
  return path;
}

std::string WorkFileFakes::DataFile(const std::string& name, const std::string& ieType) {
  const std::string path = short_ + name;
  EXPECT_TRUE(WriteFileAtomically(path, ieType).Ok);
  return path;
}

void WorkFileFakes::Register(const std::string& path, const std::string& customer) {
  Table registry("FileMgr");
  registry.Open();
  registry.Append();
  registry.FieldByName("FilePath").SetAsString(FolderOfPath(path));
  registry.FieldByName("FileName").SetAsString(RemoveFileExt(NameOfPath(path)));
  registry.FieldByName("Customer").SetAsString(customer);
  // BOB is not the operator ANN that InstallFakes signs on, so the row belongs to somebody else.
  registry.FieldByName("OPName").SetAsString("BOB");
  registry.FieldByName("IEType").SetAsString("E");
  registry.FieldByName("Note").SetAsString("note");
  registry.Post();
}

std::string WorkFileFakes::DataNameLine() const {
  std::vector<std::string> lines;
  ReadLineFile(Global.WorkDataPath + "DataName.SYS", lines);
  return lines.empty() ? std::string() : lines[0];
}

std::string WorkFilesTest::Shown() const {
  std::string text;
  for (const std::string& message : ui->Texts()) text += (text.empty() ? "" : " | ") + message;
  return text;
}

void WorkFileFakes::AnswerOpenDialogs(std::vector<std::string> paths) { openAnswers = std::move(paths); }

}  // namespace vyr::test
